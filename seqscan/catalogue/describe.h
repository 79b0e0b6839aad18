// A description as a row writes it, compiled into pieces, and the writing
// of it into the output.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "seqscan/output.h"
#include "seqscan/reader.h"
#include "seqscan/state.h"

namespace seqscan::core {

// How a description is shown: inline among the text, or on a line of its own.
enum Shown : uint8_t { Inline, Alone };

// A description as it is written in a row ("EVEN HEADER (%d %d %d %d %d)"),
// taken apart when the program is compiled into literal pieces and slots:
// "%d" and "%ld" a number, "%2d" and "%02d" one at least two wide (padded
// with blanks or zeros), "%s" a text.  The slots take their values in order.
struct Describe {
    static constexpr int most_pieces = 20;   // pieces, literals and slots together
    static constexpr int number_chars = 20;  // a long's characters, sign included
    enum Kind : uint8_t { Literal, Number, Text };
    struct Piece {
        const char* text = nullptr;  // a literal's bytes
        uint8_t len = 0;             // a literal's length
        Kind kind = Literal;
        uint8_t width = 0;   // a number's least width
        bool zeros = false;  // padded with zeros rather than blanks
        uint8_t slot = 0;    // a slot's place among the values passed
    };
    Piece piece[most_pieces] = {};
    uint8_t n = 0;
    bool given = false;   // a row without this description holds nullptr
    uint16_t fixed = 0;   // the literals' length, and the widths of the slots
    uint16_t most = 0;    // with no text slot: the longest the description can be
    bool texts = false;   // it has a text slot
    uint8_t slots = 0;    // its slots, numbers and texts
    uint8_t numbers = 0;  // its number slots

    consteval Describe(const char* text) {
        if (!text) return;
        given = true;
        const char* lit = text;
        auto literal = [&](const char* end) {
            if (end > lit) piece[n++] = {lit, static_cast<uint8_t>(end - lit), Literal, 0, false, 0};
            fixed = static_cast<uint16_t>(fixed + (end - lit));
        };
        const char* f = text;
        while (*f) {
            if (*f != '%') {
                ++f;
                continue;
            }
            literal(f);
            ++f;
            Piece slot;
            if (*f == '0') {
                slot.zeros = true;
                ++f;
            }
            while (*f >= '0' && *f <= '9') slot.width = static_cast<uint8_t>(slot.width * 10 + (*f++ - '0'));
            if (*f == 'l') ++f;
            if (*f == 's')
                slot.kind = Text;
            else if (*f == 'd')
                slot.kind = Number;
            else
                throw "a description holds only %d, %ld, %Nd, %0Nd and %s";
            ++f;
            slot.slot = slots++;
            piece[n++] = slot;
            fixed = static_cast<uint16_t>(fixed + slot.width);
            if (slot.kind == Text) texts = true;
            numbers += slot.kind == Number;
            lit = f;
        }
        literal(f);
        most = static_cast<uint16_t>(fixed + number_chars * numbers);
    }
};

// ---------------------------------------------------------------------------
// Writing a description

// A value for one slot of a description: a number, or a text and its
// length.  A text may be a field where it lies in the block, its stored
// blanks 0xFF not yet turned back: `spaced` has them written as blanks.
struct Arg {
    const char* text;
    long value;  // the number, or the text's length
    bool spaced = false;
    Arg(long v) : text(nullptr), value(v) {}
    Arg(int v) : text(nullptr), value(v) {}
    Arg(const char* t) : text(t), value(static_cast<long>(std::strlen(t))) {}
    Arg(const char* t, size_t n, bool blanks) : text(t), value(static_cast<long>(n)), spaced(blanks) {}
};

// The document reader (seqscan/document.h) keeps the values of every
// description shown through keep_values (scan.h); the programs leave it
// at nullptr.

inline constexpr size_t most_desc = sizeof sc().SEQ - 1;  // a description's characters, at most

// The digits of u, two a step, written backwards so that the last one
// stands right before `end`.
inline constexpr char digit_pairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

inline void put_digits(char* end, unsigned long u) {
    char* p = end;
    while (u >= 100) {
        unsigned d = static_cast<unsigned>(u % 100) * 2;
        u /= 100;
        *--p = digit_pairs[d + 1];
        *--p = digit_pairs[d];
    }
    if (u >= 10) {
        *--p = digit_pairs[u * 2 + 1];
        *--p = digit_pairs[u * 2];
    } else {
        *--p = static_cast<char>('0' + u);
    }
}

// A number's characters at `to`: the padding its slot asks for (blanks
// before the sign, or zeros after it), the sign, the digits.  Returns the
// position after them.  `to` has room for number_chars and the width.
SEQSCAN_INLINE char* put_number(char* to, long v, int width, bool zeros) {
    if (width == 0 && v >= 0 && v < 10000) {  // most numbers of a document: one to four digits
        auto u = static_cast<unsigned>(v);
        if (u < 10) {
            *to = static_cast<char>('0' + u);
            return to + 1;
        }
        if (u < 100) {
            std::memcpy(to, digit_pairs + 2 * u, 2);
            return to + 2;
        }
        unsigned high = u / 100, low = u % 100;
        if (high < 10) {
            *to = static_cast<char>('0' + high);
            std::memcpy(to + 1, digit_pairs + 2 * low, 2);
            return to + 3;
        }
        std::memcpy(to, digit_pairs + 2 * high, 2);
        std::memcpy(to + 2, digit_pairs + 2 * low, 2);
        return to + 4;
    }
    unsigned long u = v < 0 ? 0ul - static_cast<unsigned long>(v) : static_cast<unsigned long>(v);
    size_t digits = u < 10 ? 1 : u < 100 ? 2 : u < 1000 ? 3 : 4;
    for (unsigned long t = u / 10000; t > 0; t /= 10) ++digits;
    size_t n = digits + (v < 0);
    size_t pad = n < static_cast<size_t>(width) ? static_cast<size_t>(width) - n : 0;
    char* at = to;
    if (!zeros)
        for (size_t k = 0; k < pad; ++k) *at++ = ' ';
    if (v < 0) *at++ = '-';
    if (zeros)
        for (size_t k = 0; k < pad; ++k) *at++ = '0';
    put_digits(at + digits, u);
    return at + digits;
}

// Copies n bytes where the destination has 16 bytes to spare after them:
// a few overlapping moves of fixed size, no call, and nothing read past
// the source.
inline void copy_short(char* to, const char* from, size_t n) {
    if (n >= 16) {
        for (; n > 16; n -= 16, to += 16, from += 16) std::memcpy(to, from, 16);
        std::memcpy(to + n - 16, from + n - 16, 16);
    } else if (n >= 8) {
        std::memcpy(to, from, 8);
        std::memcpy(to + n - 8, from + n - 8, 8);
    } else if (n >= 4) {
        std::memcpy(to, from, 4);
        std::memcpy(to + n - 4, from + n - 4, 4);
    } else if (n > 0) {
        to[0] = from[0];
        to[n / 2] = from[n / 2];
        to[n - 1] = from[n - 1];
    }
}

// One piece of a description at `at`, which has room for it and 16 bytes
// more: a literal, or a slot with its value; a text longer than `most` is
// cut there.  Inlined with a piece known when the program is compiled, it
// is a move of known length or the writing of one value.
SEQSCAN_INLINE char* put_piece(char* at, const Describe::Piece& piece, const Arg* args, size_t most) {
    if (piece.kind == Describe::Literal) {
        std::memcpy(at, piece.text, piece.len);
        return at + piece.len;
    }
    const Arg& a = args[piece.slot];
    if (piece.kind == Describe::Number) return put_number(at, a.value, piece.width, piece.zeros);
    size_t n = std::min(static_cast<size_t>(a.value), most);
    copy_short(at, a.text, n);
    if (a.spaced) blanks(at, n);  // (the 16 bytes to spare are not looked at)
    return at + n;
}

// The whole description at `at`; returns its end.
template <const Describe& D, size_t... I>
SEQSCAN_INLINE char* fill_desc(char* at, [[maybe_unused]] const Arg* args, [[maybe_unused]] size_t most,
                               std::index_sequence<I...>) {
    ((at = put_piece(at, D.piece[I], args, most)), ...);
    return at;
}
template <const Describe& D>
SEQSCAN_INLINE char* fill_desc(char* at, const Arg* args, size_t most) {
    return fill_desc<D>(at, args, most, std::make_index_sequence<D.n>{});
}

// The most characters that the text slots of D take with these values.
template <const Describe& D, size_t... I>
SEQSCAN_INLINE size_t text_lens([[maybe_unused]] const Arg* args, std::index_sequence<I...>) {
    return (size_t{0} + ... +
            (D.piece[I].kind == Describe::Text ? static_cast<size_t>(args[D.piece[I].slot].value) : 0));
}

// What stands before a description and after it: square brackets, and
// a line end on either side of one shown on a line of its own.
constexpr size_t frame_len(Shown how) { return how == Inline ? 1 : 3; }
constexpr const char* desc_before(Shown how) { return how == Inline ? "[" : "\r\n["; }
inline constexpr char desc_after[] = "]\r\n";

// Description D in its frame at `at`, which has room for it and 16 bytes
// more; returns the end.  Each text is cut to 255 characters.
template <const Describe& D, Shown How>
SEQSCAN_INLINE char* fill_framed(char* at, const Arg* args) {
    constexpr size_t open = frame_len(How);
    std::memcpy(at, desc_before(How), open);
    at = fill_desc<D>(at + open, args, most_desc);
    std::memcpy(at, desc_after, open);
    return at + open;
}

// The rare description that may be longer than 255 characters: made
// aside, cut to 255 characters (as SEQ would hold it), and put through
// the output buffer.  The cut leaves the first 255 as they were.
template <const Describe& D, Shown How>
SEQSCAN_OUTOFLINE void show_aside(const Arg* args) {
    constexpr size_t open = frame_len(How);
    char aside[3 + Describe::most_pieces * (most_desc + Describe::number_chars) + 3 + 16];
    char* end = fill_framed<D, How>(aside, args);
    if (static_cast<size_t>(end - aside) > open + most_desc + open) {
        std::memcpy(aside + open + most_desc, desc_after, open);
        end = aside + open + most_desc + open;
    }
    put(aside, static_cast<size_t>(end - aside));
}

// The values of description D handed to the document reader: made apart
// from the values the description is written with, so that those stay
// where the compiler keeps them.
template <const Describe& D, class... Values>
SEQSCAN_OUTOFLINE void keep_desc_values(Values... values) {
    const Arg args[sizeof...(Values) + 1] = {Arg(values)..., Arg(0)};
    sc().keep_values(args, D.slots);
}

// Writes description D in square brackets, inline or on a line of its
// own, while SHOWSEQS is set; the values fill its slots in order.  A
// description that cannot be longer than 255 characters is written in
// place, in the room the output buffer makes for its longest, without a
// check of its length; any other is made aside (show_aside).
template <const Describe& D, Shown How, class... Values>
SEQSCAN_INLINE void show_desc(const Values&... values) {
    static_assert(sizeof...(Values) >= D.slots, "a description has more slots than its handler passes values");
    if (!showing()) return;
    if constexpr (parser_build) {
        sc().shown_alone = How == Alone;
        if (sc().keep_values) keep_desc_values<D>(values...);
    }
    const Arg args[sizeof...(Values) + 1] = {Arg(values)..., Arg(0)};
    constexpr size_t open = frame_len(How);
    if constexpr (!D.texts && D.most <= most_desc) {
        out_done(fill_framed<D, How>(out_room(open + D.most + open + 16), args));
    } else {
        size_t bound =
            D.fixed + Describe::number_chars * D.numbers + text_lens<D>(args, std::make_index_sequence<D.n>{});
        if (bound <= most_desc)
            out_done(fill_framed<D, How>(out_room(open + bound + open + 16), args));
        else
            show_aside<D, How>(args);
    }
}

}  // namespace seqscan::core
