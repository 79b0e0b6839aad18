// Dispatch: a handler for every code byte, and the display services that
// handlers share.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "seqscan/document.h"
#include "seqscan/stream.h"

namespace seqscan::core {

using seqscan::Kind;
using seqscan::Role;

using SequenceHandler = void (*)();

// A code, the handler the catalogue assigns it, the name its messages
// carry, what it is (seqscan::Kind and Role, the public header's), and
// its fields as the reader hands them over: "name:type" words, in the
// order the handler reads them (a number when no type is given; "text",
// "flag" (a number not 0, or a text whose first byte is 0x01), "date"
// (three numbers: year, month, day), "list" (every text left), "names"
// (one text, split at its blanks and commas) and "note" (a footnote's
// number, which FOOTNOTE counts rather than reads)).
struct Assigned {
    uint8_t code;
    SequenceHandler handler;
    const char* name;
    Kind kind;
    Role role;
    const char* fields;
};
extern const std::array<SequenceHandler, 256> HANDLERS;
// The name of every code's sequence: "INVALID" and "RESERVED" for the
// codes that have none of their own.
extern const std::array<const char*, 256> code_names;

void INVALID();
void RESERVED();

// The driver has read an escape byte and then `code`.  An escape that is the
// last byte of the document has no code byte; it is taken for an unassigned
// code, whose GETESC then meets the end of the stream.
inline void dispatch(int code) { (code == doc_end ? INVALID : HANDLERS[code])(); }

void HDRCHK(const char* name);

// Environment n's flag flipped: returns 1 when this copy of its sequence
// opened the block, 0 when it closed it.  Any other environment open is
// warned about (nested_envs, out of line, one warning for each).  Most
// often none is: the sixteen flags are looked at as four words, n's own
// cleared, before any is looked at one by one.  Inline, so that the
// block handlers' rows give n, and with it the word and the place of its
// flag, when the program is compiled.
void nested_envs(int n);
inline int16_t ENVCHANG(int n) {
    Scan& s = sc();
    uint64_t open[4];
    static_assert(sizeof open == sizeof s.ENV && sizeof s.ENV[0] == 2);
    std::memcpy(open, s.ENV, sizeof open);
    constexpr bool little = std::endian::native == std::endian::little;
    open[n / 4] &= ~(uint64_t{0xFFFF} << 16 * (little ? n % 4 : 3 - n % 4));
    if (open[0] | open[1] | open[2] | open[3]) nested_envs(n);
    s.ENV[n] = s.ENV[n] ? 0 : 1;
    if constexpr (parser_build) s.env_flipped = static_cast<int8_t>(n);
    return s.ENV[n];
}

void PUTALONE(const char* text);  // "\r\n[%s]\r\n" while SHOWSEQS
void PUTSEQ(const char* text);    // "[%s]" while SHOWSEQS

}  // namespace seqscan::core
