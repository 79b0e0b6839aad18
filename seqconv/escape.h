// Text written for a format: each byte through one 256-entry table that
// holds both its conversion from the document's character set and its
// escaping, and runs of bytes that need neither copied in bulk.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "charset.h"
#include "sink.h"

namespace seqconv {

// What one byte becomes: at most 14 bytes, padded to 16 so that an entry
// is stored whole and the writer moves on by its size.
struct Entry {
    char bytes[14];
    uint8_t size;
    bool bad;  // no character of the set: warned about
};
static_assert(sizeof(Entry) == 16);

enum class Escaping {
    None,      // plain text
    Html,      // & < >
    HtmlAttr,  // & < > and the double quote
    // a backslash before the characters that open or close something in
    // Markdown wherever they stand (emphasis, strikeout, code, links,
    // raw HTML, entities, table cells, escapes); those that do only at a
    // line's start are markdown_line_lead's.  The form feed, and a blank
    // that a byte from 0x80 up became, are character references, so that
    // no line of the text is blank or indented to a Markdown reader.
    Markdown,
    Json,  // the double quote and the backslash; control bytes as \uXXXX
};

// Control bytes (below 0x20 but the tab and the form feed, and DEL): no
// characters of the text (U+FFFD, warned about), or kept as the escaping
// writes them (JSON strings of the library's own descriptions, which hold
// line ends).  Whichever: a byte from 0x80 up is escaped as the character
// the set makes it, and one that the set makes a control character is no
// character of the text.
enum class Controls { Replace, Keep };

struct Table;

// The bulk copy: the bytes of [p, e) that are copied as they are, up to
// the first that is not, stored at `out` (up to 32 bytes past what it
// keeps), and the place of that byte returned, or e.  The bytes from
// `from` to p may be read too (a run's start: a kernel reads a last whole
// vector back over them rather than past e).
using PlainFn = const uint8_t* (*)(const uint8_t* from, const uint8_t* p, const uint8_t* e, char* out, const Table& t);

// The line break of a paragraph's lines, stored whole (16 bytes) and
// moved on by its size.
struct LineTurn {
    char bytes[16];
    size_t size;
};

// The bulk copy of a paragraph's lines: as PlainFn, and past each line
// end it stops at (a line feed, or CR LF) whose next byte, before e,
// begins a line that goes on the paragraph (Table::goes_on): the line end
// becomes the line break,
// `line` the next line's first byte, and the copy goes on there.  `out`
// is moved on to the end of what it wrote; the place of the first byte
// it stops at otherwise is returned, or e.
using LinesFn = const uint8_t* (*)(const uint8_t* from, const uint8_t* p, const uint8_t* e, char*& out, const Table& t,
                                   const LineTurn& turn, const uint8_t*& line);

struct Table {
    Entry entry[256];
    // The bytes the bulk copy stops at besides those below 0x20, those
    // above plain_last and those from 0x80 up.
    char specials[8];  // unused ones 0
    // Each special sixteen times over, the rows the portable copy compares with.
    alignas(16) char special_rows[8][16];
    // The same stops as two tables of 16 bytes: byte b is copied as it is
    // when nibble_low[b & 15] & nibble_high[b >> 4] is 0.  A high
    // nibble of 2 to 7 has a bit of its own, whose bits in nibble_low are
    // the low nibbles where it stops; every other high nibble (controls,
    // and the bytes from 0x80 up) stops at every low one.  Each table
    // twice over, for the two halves of a 32-byte vector.
    alignas(32) uint8_t nibble_low[32];
    alignas(32) uint8_t nibble_high[32];
    bool plain[256];     // the same again, a byte at a time: copied as it is
    uint8_t plain_last;  // the last byte of the range copied as it is: 0x7E, or less
    // A line that begins with this byte goes on the paragraph of the line
    // before it; none does until the table's writer says which (its
    // rendering's rule of a line's start).
    bool goes_on[256];
    PlainFn copy;  // the kernels this processor runs (escape_kernels)
    LinesFn copy_lines;
};

// The table of a format over a character set; nullptr: the text is
// UTF-8 already (names, stored values), bytes from 0x80 up pass.
void make_table(Table& t, const Charset* charset, Escaping escaping, Controls controls);

// Markdown's escaping at a line's start, where a few more characters
// begin a block: the place in [p, p+n) before which a backslash goes, or n
// for none.  A heading's hashes, a block quote's '>', a list's '-' or '+',
// a setext underline's '=' or '-' in the first byte (a table's '|' is
// escaped everywhere); an
// ordered list's '.' or ')' after the digits it begins with.  A heading's
// text is read as a line of text alone: only hashes there would be read as
// its end.
size_t markdown_line_lead(const uint8_t* p, size_t n, bool heading);

// Whether a line of text (not a heading's) that begins with the character
// c begins no block whatever follows: then markdown_line_lead puts no
// backslash before it.
bool markdown_plain_start(uint8_t c);

// The largest entry, for the room a run takes.
inline constexpr size_t most_per_byte = 14;

// Writes [p, p+n) through the table; each byte of a bad entry is handed
// to bad(index) after it is written.
template <class Bad>
void put_escaped(Sink& sink, const Table& t, const uint8_t* p, size_t n, Bad&& bad);

// The same written in place at `out`, which has room for n times
// most_per_byte bytes and the sink's slack after them: returns the end.
// For a writer that takes room for a whole line, short texts and all.
template <class Bad>
char* escape_to(char* out, const Table& t, const uint8_t* p, size_t n, Bad&& bad);

// ---------------------------------------------------------------------------
// The kernels, one list, best first: make_table takes the first that this
// processor runs.

// 16 bytes a step on any processor (SSE2 on x86, the compiler's vectors
// elsewhere), a byte at a time at a run's end.
const uint8_t* copy_plain_portable(const uint8_t* from, const uint8_t* p, const uint8_t* e, char* out, const Table& t);
const uint8_t* copy_lines_portable(const uint8_t* from, const uint8_t* p, const uint8_t* e, char*& out, const Table& t,
                                   const LineTurn& turn, const uint8_t*& line);

#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
#define SEQCONV_HAVE_AVX2 1
// 32 bytes a step, the stops looked up by nibble; only for processors
// with AVX2 and BMI, which has_avx2_bmi asks.
const uint8_t* copy_plain_avx2(const uint8_t* from, const uint8_t* p, const uint8_t* e, char* out, const Table& t);
const uint8_t* copy_lines_avx2(const uint8_t* from, const uint8_t* p, const uint8_t* e, char*& out, const Table& t,
                               const LineTurn& turn, const uint8_t*& line);
bool has_avx2_bmi();
#endif

inline bool runs_anywhere() { return true; }

struct EscapeKernel {
    const char* name;
    PlainFn copy;
    LinesFn copy_lines;
    bool (*runs)();
};

// clang-format off
inline constexpr EscapeKernel escape_kernels[] = {
    // name        copy                  copy_lines            runs where
#ifdef SEQCONV_HAVE_AVX2
    {"avx2",       copy_plain_avx2,      copy_lines_avx2,      has_avx2_bmi},
#endif
    {"portable",   copy_plain_portable,  copy_lines_portable,  runs_anywhere},
};
// clang-format on

const EscapeKernel& pick_escape_kernel();  // the first that runs here, found once

// ---------------------------------------------------------------------------

template <class Bad>
char* escape_to(char* out, const Table& t, const uint8_t* p, size_t n, Bad&& bad) {
    const uint8_t* const start = p;
    const uint8_t* const end = p + n;
    for (;;) {
        const uint8_t* q = t.copy(start, p, end, out, t);
        out += q - p;
        p = q;
        if (p == end) return out;
        const Entry& e = t.entry[*p];
        std::memcpy(out, &e, sizeof e);
        out += e.size;
        if (e.bad) bad(static_cast<size_t>(p - start));
        ++p;
    }
}

template <class Bad>
void put_escaped(Sink& sink, const Table& t, const uint8_t* p, size_t n, Bad&& bad) {
    for (size_t done = 0; done < n;) {
        // Room for a part of the run at the largest entry, the slack for whole stores.
        if (sink.free() < 64 * most_per_byte) sink.flush();
        size_t part = std::min(n - done, sink.free() / most_per_byte);
        sink.done(escape_to(sink.room(0), t, p + done, part, [&](size_t i) { bad(done + i); }));
        done += part;
    }
}

}  // namespace seqconv
