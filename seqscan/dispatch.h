// Dispatch: a handler for every code byte, and the display services that
// handlers share.
#pragma once

#include <array>
#include <cstdint>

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
int16_t ENVCHANG(int n);
void PUTALONE(const char* text);  // "\r\n[%s]\r\n" while SHOWSEQS
void PUTSEQ(const char* text);    // "[%s]" while SHOWSEQS

}  // namespace seqscan::core
