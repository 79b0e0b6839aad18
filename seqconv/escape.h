// Text written for a format: each byte through one 256-entry table that
// holds both its conversion from the document's character set and its
// escaping, and runs of bytes that need neither copied in bulk.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

struct Table {
    Entry entry[256];
    // The bytes the bulk copy stops at besides those below 0x20, those
    // above plain_last and those from 0x80 up; scalar: the copy goes byte
    // by byte.
    char specials[8];  // unused ones 0
    // Each special sixteen times over, the rows the bulk copy compares with.
    alignas(16) char special_rows[8][16];
    uint8_t plain_last;  // the last byte of the range copied as it is: 0x7E, or less
    bool scalar;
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

// The largest entry, for the room a run takes.
inline constexpr size_t most_per_byte = 14;

// Writes [p, p+n) through the table; each byte of a bad entry is handed
// to bad(index) after it is written.
template <class Bad>
void put_escaped(Sink& sink, const Table& t, const uint8_t* p, size_t n, Bad&& bad);

// ---------------------------------------------------------------------------

namespace detail {

// The first of 16 bytes that stops the copy, or 16: a byte outside 0x20
// to plain_last (moved by 0x60, the bytes of that range are the signed
// bytes -128 to plain_last + 0x60 - 256, and every other is above them),
// or one of the specials (unused ones are 0, which stops the copy anyway).
#ifdef __SSE2__
// Every x86-64 processor has SSE2: one mask of the 16 bytes, its first bit.
inline unsigned first_stop(const uint8_t* p, const Table& t) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const auto top = static_cast<char>(t.plain_last + 0x60 - 256);
    __m128i m = _mm_cmpgt_epi8(_mm_add_epi8(v, _mm_set1_epi8(0x60)), _mm_set1_epi8(top));
    for (const auto& row : t.special_rows)
        m = _mm_or_si128(m, _mm_cmpeq_epi8(v, _mm_load_si128(reinterpret_cast<const __m128i*>(row))));
    unsigned bits = static_cast<unsigned>(_mm_movemask_epi8(m));
    return bits ? static_cast<unsigned>(std::countr_zero(bits)) : 16;
}
#else
using Signed16 = int8_t __attribute__((vector_size(16)));
using Unsigned16 = uint8_t __attribute__((vector_size(16)));

inline unsigned first_stop(const uint8_t* p, const Table& t) {
    Signed16 v;
    std::memcpy(&v, p, 16);
    Unsigned16 u;
    std::memcpy(&u, p, 16);
    Signed16 m = (u - 0x20) >= static_cast<uint8_t>(t.plain_last - 0x1F);
    for (char s : t.specials) m |= v == static_cast<int8_t>(s);
    uint64_t half[2];
    std::memcpy(half, &m, 16);
    for (unsigned k = 0; k < 2; ++k) {
        if (half[k] == 0) continue;
        int bits = std::endian::native == std::endian::little ? std::countr_zero(half[k]) : std::countl_zero(half[k]);
        return 8 * k + static_cast<unsigned>(bits) / 8;
    }
    return 16;
}
#endif

}  // namespace detail

template <class Bad>
void put_escaped(Sink& sink, const Table& t, const uint8_t* p, size_t n, Bad&& bad) {
    const uint8_t* const start = p;
    const uint8_t* const end = p + n;
    while (p < end) {
        // Room for a part of the run at the largest entry, the slack for whole stores.
        if (sink.free() < 64 * most_per_byte) sink.flush();
        size_t part = std::min(static_cast<size_t>(end - p), sink.free() / most_per_byte);
        const uint8_t* const part_end = p + part;
        char* out = sink.room(0);
        if (!t.scalar && part >= 16) {
            // Bytes from `plain` on have been copied one for one.
            const uint8_t* plain = p;
            for (;;) {
                if (part_end - p < 16) {
                    // The last 16 bytes, over those already copied one for one.
                    if (p == part_end || part_end - 16 < plain) break;
                    size_t back = static_cast<size_t>(p - (part_end - 16));
                    p -= back;
                    out -= back;
                }
                std::memcpy(out, p, 16);
                unsigned k = detail::first_stop(p, t);
                p += k;
                out += k;
                if (k == 16) continue;
                const Entry& e = t.entry[*p];
                std::memcpy(out, &e, sizeof e);
                out += e.size;
                if (e.bad) bad(static_cast<size_t>(p - start));
                plain = ++p;
            }
        }
        for (; p < part_end; ++p) {
            const Entry& e = t.entry[*p];
            std::memcpy(out, &e, sizeof e);
            out += e.size;
            if (e.bad) bad(static_cast<size_t>(p - start));
        }
        sink.done(out);
    }
}

}  // namespace seqconv
