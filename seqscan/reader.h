// The reading rules of a sequence's payload and closing, each written once
// over a byte source.
//
// A byte source yields the payload's bytes in order.  There are two:
//
//   BlockSource   the bytes already in the buffer, [p, e).  The byte at e
//                 is the block's stop byte (stop_byte, stream.h): neither
//                 white space, nor a digit, nor a sign, so a field read
//                 stops there by itself, and the rules ask past() where it
//                 matters whether the byte they read was the block's own.
//                 Past the block it cannot tell what follows: the rule
//                 says NotHere, and whoever reads through the block then
//                 leaves the sequence to the stream source, having moved
//                 nothing.
//   StreamSource  the document stream itself, refilled block by block; it
//                 says doc_end at the end of the data.
//
// Both hold the position in registers for the length of one read (through
// the global in_pos every byte read would wait for the store of the one
// before) and share the bulk searches: each holds its bytes as [p, e).
//
// The rules: white space before a field (skip_white: after_blank, then
// more_white), a number field (read_number, its digits read_digits) and
// its stores (store), a string field (read_text) and what of it is kept
// (kept_len), the count of a read (counted), the skip to a byte (skip_to)
// and the closing (closing).
// GETFLDS, GETESC, GETEND and every row of the catalogue read through
// these and nothing else.
#pragma once

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "seqscan/fatal.h"
#include "seqscan/fields.h"
#include "seqscan/format.h"
#include "seqscan/inline.h"
#include "seqscan/stream.h"

namespace seqscan::core {

struct BlockSource {
    static constexpr bool refills = false;
    const uint8_t* p;
    const uint8_t* e;
    int get() { return *p++; }
    bool past() const { return p > e; }  // the last byte read was the stop byte
    void unget() { --p; }
    bool refill() { return false; }  // what follows the block is not known here
};

// The next block of the stream, taken where the position p has consumed
// the last one.  Out of line and by value, so that the source's position
// stays in registers around it.
struct Bytes {
    const uint8_t* p;
    const uint8_t* e;  // p == e: the end of the data
};
Bytes next_bytes(const uint8_t* p);

struct StreamSource {
    static constexpr bool refills = true;
    const uint8_t* p = sc().in_pos;
    const uint8_t* e = sc().in_end;
    bool refill() {
        Bytes b = next_bytes(p);
        p = b.p;
        e = b.e;
        return p < e;
    }
    int get() {
        if (p == e && !refill()) return doc_end;
        return *p++;
    }
    static constexpr bool past() { return false; }
    void unget() { --p; }
    void done() { sc().in_pos = p; }  // the stream goes on where the read stopped
};

// ---------------------------------------------------------------------------
// Fields

// How one field read went.  A field that is stored counts; one stored or
// failed at the end of the data ends the read.
enum class Got : uint8_t { Stored, StoredAtEnd, Failed, FailedAtEnd, NotHere };

constexpr bool is_digit(int c) { return static_cast<unsigned>(c - '0') <= 9; }

// Skips white space; yields the first other byte, or what the source says
// at its edge.  The one blank that most often stands before a field is
// taken first, with one compare (after_blank), where the test of all five
// bytes takes a compare, a mask made in a register, a bit test and two
// branches; then any more white space (more_white), whose loop has the
// first read ahead of it and turns only over white space (as a do-while,
// every turn also copied the position and jumped back).
template <class Src>
SEQSCAN_INLINE int after_blank(Src& in) {
    int c = in.get();
    if (c == ' ') c = in.get();
    return c;
}
template <class Src>
SEQSCAN_INLINE int more_white(Src& in, int c) {
    while (is_space(c)) c = in.get();
    return c;
}
template <class Src>
SEQSCAN_INLINE int skip_white(Src& in) {
    return more_white(in, after_blank(in));
}

// The digits of a number from c, the first, on: at most `width` of them,
// the value held in 32 bits and wrapping around.  c is left holding the
// byte after the last digit taken.
template <class Src>
SEQSCAN_INLINE uint32_t read_digits(Src& in, int& c, int width) {
    uint32_t v = 0;
    for (int taken = 0; is_digit(c) && taken < width; ++taken) {
        v = v * 10u + static_cast<uint32_t>(c - '0');
        c = in.get();
    }
    return v;
}

// A number field of at most `width` digits (a sign before them is not
// counted).  The byte that ends it, the first non-digit or the digit after
// the last one taken, is given back; a byte that makes it fail is given
// back too, a sign before it stays consumed.  Most fields have no sign:
// their digits are read on a way of their own, which never negates.  Most
// have their first digit right after the one blank, and a digit there is
// taken with no test for more white space, which no digit is.
template <class Src>
SEQSCAN_INLINE Got read_number(Src& in, int width, uint32_t& value) {
    int c = after_blank(in);
    uint32_t v;
    if (is_digit(c) || is_digit(c = more_white(in, c))) {
        v = read_digits(in, c, width);
    } else {
        bool negative = c == '-';
        if (c == '-' || c == '+') c = in.get();
        if (!is_digit(c)) {
            if (in.past()) return Got::NotHere;
            if (c == doc_end) return Got::FailedAtEnd;
            in.unget();
            return Got::Failed;
        }
        v = read_digits(in, c, width);
        if (negative) v = 0u - v;
    }
    if (in.past()) return Got::NotHere;
    value = v;
    if (c == doc_end) return Got::StoredAtEnd;
    in.unget();
    return Got::Stored;
}

// A 16-bit destination takes the low 16 bits of the value, as a signed
// number; a 32-bit destination takes all 32.
inline void store(int16_t& to, uint32_t value) { to = static_cast<int16_t>(value); }
inline void store(int32_t& to, uint32_t value) { to = static_cast<int32_t>(value); }

// A zero byte or white space ends a string field, but for its first byte.
constexpr bool ends_text(int b) { return static_cast<unsigned>(b) <= ' ' && ((space_mask | 1) >> b & 1); }

// The bytes of x in the other order (std::byteswap, before C++23).
constexpr uint64_t swapped(uint64_t x) {
    x = (x & 0x00FF00FF00FF00FFu) << 8 | (x >> 8 & 0x00FF00FF00FF00FFu);
    x = (x & 0x0000FFFF0000FFFFu) << 16 | (x >> 16 & 0x0000FFFF0000FFFFu);
    return x << 32 | x >> 32;
}
static_assert(swapped(0x0102030405060708u) == 0x0807060504030201u);

// The first byte of [q, e) that ends a string field, or e.  Eight bytes
// at a time: every byte that ends a field is below 0x21, and the lowest
// byte that the word's test flags as below 0x21 is one (flags above it may
// be borrows), so each flagged byte is checked and the search goes on
// after it when it ends nothing (0x01, say, or 0x0B).
inline const uint8_t* text_end(const uint8_t* q, const uint8_t* e) {
    constexpr uint64_t ones = 0x0101010101010101, tops = 0x80 * ones;
    // The last place a word may start, as an integer (in a block shorter
    // than a word it lies before the block's start): one compare a word,
    // and the same for every field of a sequence.
    const uintptr_t last = reinterpret_cast<uintptr_t>(e) - 8;
    while (reinterpret_cast<uintptr_t>(q) <= last) {
        uint64_t x;
        std::memcpy(&x, q, 8);
        if constexpr (std::endian::native == std::endian::big) x = swapped(x);  // q[0] in the low byte
        uint64_t below = (x - 0x21 * ones) & ~x & tops;
        if (below == 0) {
            q += 8;
            continue;
        }
        q += static_cast<unsigned>(std::countr_zero(below)) / 8;
        if (*q == ' ' || ends_text(*q)) return q;  // (a blank, most often)
        ++q;
    }
    while (q < e && !ends_text(*q)) ++q;
    return q;
}

// 0x80 in every byte of x that is zero.
constexpr uint64_t zero_bytes(uint64_t x) {
    constexpr uint64_t low7 = 0x7F7F7F7F7F7F7F7F;
    return ~(((x & low7) + low7) | x | low7);
}

// The stored blanks 0xFF of the n bytes at p written back as blanks, eight
// bytes a step: in each byte that is 0xFF, 0xFF ^ 0xDF is the blank.
inline void blanks(char* p, size_t n) {
    constexpr uint64_t flip = 0xFF ^ ' ';
    for (; n >= 8; p += 8, n -= 8) {
        uint64_t x;
        std::memcpy(&x, p, 8);
        uint64_t stored = zero_bytes(~x) >> 7;  // 0x01 in each byte that is 0xFF, in any byte order
        if (stored == 0) continue;
        x ^= stored * flip;
        std::memcpy(p, &x, 8);
    }
    for (; n > 0; ++p, --n)
        if (static_cast<uint8_t>(*p) == 0xFF) *p = ' ';
}

// Whether the byte that ends a string field is given back: white space
// is (most often a blank ends it, which is asked first), a zero byte is
// not.
constexpr bool gives_back(int c) { return c == ' ' || is_space(c); }

// A string field: every byte from the first that is not white space up to
// the first white space or zero byte after it (the first byte belongs to
// the field whatever it is), or the end of the data.  keep(from, n) takes
// the field's bytes where they lie, a piece at a time (one from the block;
// from the stream, one for each block it spans).  White space that ends it
// is given back; a zero byte that ends it stays consumed.  Most fields
// start right after the one blank, with a byte above the blank: neither
// white space nor the stop byte nor the end of the data, none of which is
// then asked.
template <class Src, class Keep>
SEQSCAN_INLINE Got read_text(Src& in, Keep&& keep) {
    int c = after_blank(in);
    if (c <= ' ') {
        c = more_white(in, c);
        if (in.past()) return Got::NotHere;
        if (c == doc_end) return Got::FailedAtEnd;
    }
    const uint8_t* from = in.p - 1;
    for (;;) {
        const uint8_t* q = text_end(in.p, in.e);
        keep(from, static_cast<size_t>(q - from));
        in.p = q;
        if (q < in.e) {  // text_end found the byte that ends the field, and it stays here if given back
            if (!gives_back(*q)) ++in.p;
            return Got::Stored;
        }
        c = in.get();  // what follows the piece, from the next block if need be
        if (in.past()) return Got::NotHere;
        if (c == doc_end || ends_text(c)) break;
        from = in.p - 1;
    }
    if (gives_back(c)) in.unget();
    return Got::Stored;
}

// What a handler keeps of a string field of n bytes at `text`, as its
// zero-terminated buffer of most+1 bytes holds it: at most `most` bytes,
// and nothing when the first byte is a zero byte.  (A string field holds
// one byte at least: its first, whatever it is.)
inline size_t kept_len(const uint8_t* text, size_t n, size_t most) { return text[0] == 0 ? 0 : std::min(n, most); }

// The count after a field: a stored one counts; false when the read ends
// with it: a failed field, or the end of the data.  A read whose first
// field meets the end of the data counts -1.
SEQSCAN_INLINE bool counted(Got got, int16_t& count) {
    switch (got) {
        case Got::Stored: ++count; return true;
        case Got::StoredAtEnd: ++count; return false;
        case Got::Failed: return false;
        case Got::FailedAtEnd:
            if (count == 0) count = -1;
            return false;
        case Got::NotHere: return false;
    }
    return false;
}

// Where the fields of a read go: number(i, value) for a number,
// keep(i, from, n) for each piece of a string and kept(i) after its last.
// This one drops them all; a destination takes what it needs from it and
// writes the rest of its own.
struct Drop {
    void number(int, uint32_t) {}
    void keep(int, const uint8_t*, size_t) {}
    void kept(int) {}
};

// One conversion of a format read into `into`, a destination as Drop is.
template <class Src, class Into>
SEQSCAN_INLINE Got convert(Src& in, Format::Conversion conv, int i, Into& into) {
    if (conv.text) {
        Got got = read_text(in, [&](const uint8_t* from, size_t n) { into.keep(i, from, n); });
        if (got == Got::Stored) into.kept(i);
        return got;
    }
    uint32_t value = 0;
    Got got = read_number(in, conv.width, value);
    if (got == Got::Stored || got == Got::StoredAtEnd) into.number(i, value);
    return got;
}

// The fields of a format known when the program is compiled, in order,
// each conversion with its own code; the count as counted keeps it.
// Returns how the last field read went (NotHere: the block could not tell).
template <Format F, class Src, class Into, size_t... I>
SEQSCAN_INLINE Got read_format(Src& in, Into& into, int16_t& count, std::index_sequence<I...>) {
    count = 0;
    Got last = Got::Stored;
    ((last = convert(in, F.conv[I], static_cast<int>(I), into), counted(last, count)) && ...);
    return last;
}
template <Format F, class Src, class Into>
SEQSCAN_INLINE Got read_format(Src& in, Into& into, int16_t& count) {
    return read_format<F>(in, into, count, std::make_index_sequence<F.n>{});
}

// The fields of a format given when the program runs (GETFLDS's), the
// same way, a conversion at a time.
template <class Src, class Into>
inline Got read_fields(Src& in, const Format& format, Into& into, int16_t& count) {
    count = 0;
    Got last = Got::Stored;
    for (int i = 0; i < format.n; ++i)
        if (!counted(last = convert(in, format.conv[i], i, into), count)) break;
    return last;
}

// ---------------------------------------------------------------------------
// Framing

// Consumes the source up to and including the next byte equal to c; false
// when the source has no such byte (the block ends, or the data).  The
// byte is most often the very next one (a short sequence's trailing
// escape, a closing code right after the last field) or the one after it
// (after the blank that a format of strings ends with), so those two are
// looked at first; then the next eight as one word, where the source
// holds them, before the bytes are searched.  The block source holds its
// stop byte at e, and p never stands past it here (a read that took the
// stop byte has said NotHere), so that for any c but the stop byte the
// next byte is looked at with no test of p against e, and the one after
// it with one test fewer: what stands at e is never c.
template <class Src>
inline bool skip_to(Src& in, int c) {
    const bool stop_at_e = !Src::refills && c != stop_byte;
    if ((stop_at_e || in.p < in.e) && *in.p == c) {
        ++in.p;
        return true;
    }
    if ((stop_at_e ? in.p < in.e : in.e - in.p >= 2) && in.p[1] == c) {
        in.p += 2;
        return true;
    }
    if (in.e - in.p >= 8) {
        uint64_t x;
        std::memcpy(&x, in.p, 8);
        if constexpr (std::endian::native == std::endian::big) x = swapped(x);  // in.p[0] in the low byte
        if (uint64_t found = zero_bytes(x ^ uint64_t{0x0101010101010101} * static_cast<uint8_t>(c))) {
            in.p += static_cast<unsigned>(std::countr_zero(found)) / 8 + 1;
            return true;
        }
        in.p += 8;
    }
    do {
        if (const void* at = std::memchr(in.p, c, static_cast<size_t>(in.e - in.p))) {
            in.p = static_cast<const uint8_t*>(at) + 1;
            return true;
        }
        in.p = in.e;
    } while (in.refill());
    return false;
}

// The closing of a symmetrical sequence: everything up to and including
// the closing code, then up to and including the trailing escape.
enum class Closed : uint8_t { Whole, NoCode, NoEscape, NotHere };

template <class Src>
inline Closed closing(Src& in, int code) {
    constexpr bool from_block = !Src::refills;
    if (!skip_to(in, code)) return from_block ? Closed::NotHere : Closed::NoCode;
    if (!skip_to(in, escape_byte)) return from_block ? Closed::NotHere : Closed::NoEscape;
    return Closed::Whole;
}

}  // namespace seqscan::core
