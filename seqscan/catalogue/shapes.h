// The shapes that the catalogue's rows share, compiled per row.
//
// A handler hands its table and its code to a shape: `NUMBERS<LAYOUT,
// 0x1C>()`.  The shape finds the row when the program is compiled, so the
// row's format becomes one read of its fields in order, each with its own
// code (READFMT, reader.h), and its description one write of literal
// pieces of known length and of its number and text slots (SHOWDESC).
//
// A sequence is read whole from the block where all of it lies there
// (the block source); anywhere else, at a block edge or wherever it is
// malformed, from the stream (the stream source), with the same rules,
// which end the run on a malformed sequence.
//
// Descriptions are made only while SHOWING() (seqscan.h): in seqcount
// nothing ever shows them, and formatting every sequence of a document
// would cost more than reading it; nor are its texts kept there.
#pragma once

#include <algorithm>

#include "catalogue.h"
#include "seqscan/reader.h"

// ---------------------------------------------------------------------------
// Reading a sequence

// A sequence's fields as read: numbers as their 32-bit values, texts where
// they lie (the block, or the copy that the stream path keeps) with the
// length a handler's buffer of SIZE bytes keeps of them (KEPT).
template <Format F, size_t SIZE = sizeof(Text)>
struct Payload {
    static constexpr bool TEXTS = [] {
        for (int i = 0; i < F.n; ++i)
            if (F.conv[i].text) return true;
        return false;
    }();
    // Only the first `count` fields hold anything.
    int16_t count;
    uint32_t number[F.n];
    const uint8_t* text[F.n];
    size_t len[F.n];
    char copy[F.n][TEXTS ? SIZE : 1];  // the stream path's copies; not touched on the block path

    // The first byte of field i as the handler's buffer holds it (0 when empty).
    uint8_t at(int i) const { return i < count && len[i] > 0 ? text[i][0] : 0; }
};

// The block path's destinations: texts are taken where they lie.
template <class P>
struct InBlock {
    P& got;
    void number(int i, uint32_t v) { got.number[i] = v; }
    void keep(int i, const uint8_t* from, size_t n) {
        got.text[i] = from;
        got.len[i] = n;
    }
    void kept(int) {}
};

// The stream path's: texts are copied a piece at a time, as far as the
// buffer has room, and only where they will be used.
template <class P, size_t SIZE, bool KEEP>
struct InStream {
    P& got;
    size_t used[Format::MOST] = {};
    void number(int i, uint32_t v) { got.number[i] = v; }
    void keep(int i, const uint8_t* from, size_t n) {
        if constexpr (KEEP) {
            n = std::min(n, SIZE - 1 - used[i]);
            std::memcpy(got.copy[i] + used[i], from, n);
            used[i] += n;
        }
    }
    void kept(int i) {
        got.text[i] = reinterpret_cast<const uint8_t*>(got.copy[i]);
        got.len[i] = used[i];
    }
};

// What the buffers keep of the texts read.
template <Format F, size_t SIZE, size_t... I>
SEQSCAN_INLINE void KEEPALL(Payload<F, SIZE>& got, std::index_sequence<I...>) {
    ((F.conv[I].text && static_cast<int>(I) < got.count ? void(got.len[I] = KEPT(got.text[I], got.len[I], SIZE - 1))
                                                        : void()),
     ...);
}
template <Format F, size_t SIZE>
SEQSCAN_INLINE void KEEPALL(Payload<F, SIZE>& got) {
    KEEPALL(got, std::make_index_sequence<F.n>{});
}

// Reads a sequence of format F whole: at least `need` fields, the closing
// `code` and the trailing escape, the fields into `block` where all of it
// lies in the block and nothing is wrong with it (INPOS then stands after
// it); otherwise slow() reads it from the stream (READSLOW).  Returns the
// count converted.
template <Format F, class Block, class Slow>
SEQSCAN_INLINE int16_t READSEQ(Block& block, int code, int need, Slow&& slow) {
    if (FASTSEQS) {
        int16_t count;
        BlockSource in{INPOS, INEND};
        if (READFMT<F>(in, block, count) != Got::NOTHERE && count >= need && CLOSING(in, code) == Closed::CLOSED) {
            INPOS = in.p;
            return count;
        }
    }
    return slow();
}

// The same from the stream, into `stream`: too few fields end the run
// with SYMERROR, a missing closing with SYMERROR or ESCERROR.
template <Format F, class Stream>
SEQSCAN_OUTOFLINE int16_t READSLOW(Stream& stream, int code, const char* name, int need) {
    int16_t count;
    StreamSource in;
    READFMT<F>(in, stream, count);
    in.done();
    if (count < need) SYMERROR(name);
    GETEND(code, name);
    return count;
}

// The same into a payload, its format and sizes its own; with KEEP, its
// texts are kept at most SIZE-1 bytes each.
template <bool KEEP, Format F, size_t SIZE>
SEQSCAN_INLINE void READPAY(Payload<F, SIZE>& got, int code, const char* name, int need) {
    InBlock<Payload<F, SIZE>> block{got};
    got.count = READSEQ<F>(block, code, need, [&] {
        // Into a fixed payload of this way's own, so that the block way's
        // never has its address taken and stays in registers.
        static Payload<F, SIZE> slow;
        InStream<Payload<F, SIZE>, SIZE, KEEP> stream{slow};
        slow.count = READSLOW<F>(stream, code, name, need);
        got = slow;
        return slow.count;
    });
    KEEPALL(got);
}

// Numbers straight into I1 to I9, as they are converted.
struct IntoI {
    void number(int i, uint32_t v) {
        int16_t* const into[] = {&I1, &I2, &I3, &I4, &I5, &I6, &I7, &I8, &I9};
        STORE(*into[i], v);
    }
    void keep(int, const uint8_t*, size_t) {}
    void kept(int) {}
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

// Field i of a payload as a text slot's value; `spaced`: its stored blanks
// are shown as blanks.
template <class P>
inline Arg TEXTARG(const P& got, int i, bool spaced) {
    if (i >= got.count) return Arg("", 0, false);
    return Arg(reinterpret_cast<const char*>(got.text[i]), got.len[i], spaced);
}

inline constexpr size_t MOSTDESC = sizeof SEQ - 1;  // a description's characters, at most

// The digits of u, two a step, written backwards so that the last one
// stands right before `end`.
inline constexpr char PAIRS[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

inline void DIGITS(char* end, unsigned long u) {
    char* p = end;
    while (u >= 100) {
        unsigned d = static_cast<unsigned>(u % 100) * 2;
        u /= 100;
        *--p = PAIRS[d + 1];
        *--p = PAIRS[d];
    }
    if (u >= 10) {
        *--p = PAIRS[u * 2 + 1];
        *--p = PAIRS[u * 2];
    } else {
        *--p = static_cast<char>('0' + u);
    }
}

// A number's characters at `to`: the padding its slot asks for (blanks
// before the sign, or zeros after it), the sign, the digits.  Returns the
// position after them.  `to` has room for MOSTNUMBER and the width.
SEQSCAN_INLINE char* PUTNUM(char* to, long v, int width, bool zeros) {
    if (width == 0 && v >= 0 && v < 100) {  // most numbers of a document
        if (v < 10) {
            *to = static_cast<char>('0' + v);
            return to + 1;
        }
        std::memcpy(to, PAIRS + 2 * v, 2);
        return to + 2;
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
    DIGITS(at + digits, u);
    return at + digits;
}

// Copies n bytes where the destination has 16 bytes to spare after them:
// a few overlapping moves of fixed size, no call, and nothing read past
// the source.
inline void COPYSHORT(char* to, const char* from, size_t n) {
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
SEQSCAN_INLINE char* PUTPIECE(char* at, const Describe::Piece& piece, const Arg* args, size_t most) {
    if (piece.kind == Describe::LITERAL) {
        std::memcpy(at, piece.text, piece.len);
        return at + piece.len;
    }
    const Arg& a = args[piece.slot];
    if (piece.kind == Describe::NUMBER) return PUTNUM(at, a.value, piece.width, piece.zeros);
    size_t n = std::min(static_cast<size_t>(a.value), most);
    COPYSHORT(at, a.text, n);
    if (a.spaced) BLANKS(at, n);  // (the 16 bytes to spare are not looked at)
    return at + n;
}

// The whole description at `at`; returns its end.
template <const Describe& D, size_t... I>
SEQSCAN_INLINE char* FILL(char* at, [[maybe_unused]] const Arg* args, [[maybe_unused]] size_t most,
                          std::index_sequence<I...>) {
    ((at = PUTPIECE(at, D.piece[I], args, most)), ...);
    return at;
}
template <const Describe& D>
SEQSCAN_INLINE char* FILL(char* at, const Arg* args, size_t most) {
    return FILL<D>(at, args, most, std::make_index_sequence<D.n>{});
}

// The most characters that the text slots of D take with these values.
template <const Describe& D, size_t... I>
SEQSCAN_INLINE size_t TEXTLENS([[maybe_unused]] const Arg* args, std::index_sequence<I...>) {
    return (size_t{0} + ... +
            (D.piece[I].kind == Describe::TEXT ? static_cast<size_t>(args[D.piece[I].slot].value) : 0));
}

// What stands before a description and after it: square brackets, and
// a line end on either side of one shown on a line of its own.
constexpr size_t FRAME(Shown how) { return how == INLINE ? 1 : 3; }
constexpr const char* BEFORE(Shown how) { return how == INLINE ? "[" : "\r\n["; }
inline constexpr char AFTER[] = "]\r\n";

// A description made aside, cut to 255 characters, and put through the
// output buffer: the rare one that may be longer, or that meets the end
// of the buffer.  Each text cut to 255 characters leaves the first 255 as
// they were.
SEQSCAN_OUTOFLINE inline void SHOWASIDE(const Describe& d, Shown how, const Arg* args) {
    size_t open = FRAME(how);
    char aside[3 + Describe::MOST * (MOSTDESC + Describe::MOSTNUMBER) + 3 + 16];
    std::memcpy(aside, BEFORE(how), open);
    char* at = aside + open;
    for (int i = 0; i < d.n; ++i) at = PUTPIECE(at, d.piece[i], args, MOSTDESC);
    size_t len = std::min(static_cast<size_t>(at - (aside + open)), MOSTDESC);
    std::memcpy(aside + open + len, AFTER, open);
    PUT(aside, open + len + open);
}

// Writes description D in square brackets, inline or on a line of its
// own, while SHOWSEQS is set; the values fill its slots in order.  A
// description that cannot be longer than 255 characters, where the output
// buffer has room for it, is written there in place without a check of its
// length; any other is made aside, cut to 255 characters (as SEQ would
// hold it), and put through the buffer.
template <const Describe& D, Shown HOW, class... Values>
SEQSCAN_INLINE void SHOWDESC(const Values&... values) {
    static_assert(sizeof...(Values) >= D.slots, "a description has more slots than its handler passes values");
    if (!SHOWING()) return;
    const Arg args[sizeof...(Values) + 1] = {Arg(values)..., Arg(0)};
    constexpr size_t OPEN = FRAME(HOW);
    size_t bound = D.most;
    if constexpr (D.texts) {
        bound = D.fixed + Describe::MOSTNUMBER * D.numbers + TEXTLENS<D>(args, std::make_index_sequence<D.n>{});
    }
    if (bound <= MOSTDESC && static_cast<size_t>(OUTLIM - OUTPOS) >= OPEN + bound + OPEN + 16) {
        char* at = OUTPOS;
        std::memcpy(at, BEFORE(HOW), OPEN);
        at = FILL<D>(at + OPEN, args, MOSTDESC);
        std::memcpy(at, AFTER, OPEN);
        OUTPOS = at + OPEN;
        return;
    }
    SHOWASIDE(D, HOW, args);
}

// ---------------------------------------------------------------------------
// The shapes

// The closing of a short sequence: its trailing escape, most often the
// very next byte, looked for in the block first, then by GETESC.
SEQSCAN_INLINE void CLOSESHORT(const char* name) {
    BlockSource in{INPOS, INEND};
    if (SKIPTO(in, ESCAPE))
        INPOS = in.p;
    else
        GETESC(name);
}

// A short sequence with a fixed description: escape, code, escape.
template <const auto& GROUP, int CODE>
inline void SHORTSEQ() {
    constexpr const Fixed& row = ROW(GROUP, CODE);
    static constexpr Describe TEXT = row.text;
    SETWHITE(row.wordclass);
    CLOSESHORT(row.name);
    if (row.hdrchk) HDRCHK(row.name);
    SHOWDESC<TEXT, row.shown>();
}

// The reading step that every sequence of decimal fields shares: the word
// class stored by the caller, the fields into I1 to I9, the count checked
// against the least needed, the closing code and trailing escape found.
// Returns the count converted; with COUNTINI3 it is kept in I3 as well.
template <Format F, bool COUNTINI3 = false>
inline int16_t NUMFIELDS(int code, const char* name, int need) {
    IntoI into;
    int16_t count = READSEQ<F>(into, code, need, [&] { return READSLOW<F>(into, code, name, need); });
    if constexpr (COUNTINI3) I3 = count;
    return count;
}

// Shows a row's description with I1..I9.
template <const auto& GROUP, int CODE>
inline void DESCRIBE() {
    constexpr const Numbers& row = ROW(GROUP, CODE);
    static constexpr Describe TEXT = row.text;
    SHOWDESC<TEXT, row.shown>(I1, I2, I3, I4, I5, I6, I7, I8, I9);
}

template <const auto& GROUP, int CODE>
inline void NUMBERS() {
    constexpr const Numbers& row = ROW(GROUP, CODE);
    SETWHITE(row.wordclass);
    NUMFIELDS<row.format>(row.code, row.name, row.need);
    DESCRIBE<GROUP, CODE>();
}

// The reading step of string sequences: the word class stored, the fields
// read (each kept as far as the row's buffer), the count checked, the
// sequence closed.  The texts are kept only where they are shown.
template <const auto& GROUP, int CODE>
inline auto TEXTFIELDS() {
    constexpr const Strings& row = ROW(GROUP, CODE);
    constexpr size_t SIZE = row.size < sizeof(Text) ? row.size : sizeof(Text);  // never past a buffer
    SETWHITE(row.wordclass);
    Payload<row.format, SIZE> got;
    READPAY<!COUNTER>(got, row.code, row.name, row.need);
    return got;
}

// A row's string field i as a text slot's value, its stored blanks shown
// as blanks where the row says so.
template <const auto& GROUP, int CODE, class P>
inline Arg FIELD(const P& got, int i) {
    return TEXTARG(got, i, (ROW(GROUP, CODE).spaced >> i) & 1);
}

template <const auto& GROUP, int CODE>
inline void STRINGS() {
    constexpr const Strings& row = ROW(GROUP, CODE);
    static constexpr Describe TEXT = row.text;
    static constexpr Shown HOW = row.shown;
    auto got = TEXTFIELDS<GROUP, CODE>();
    if (!SHOWING()) return;
    [&]<size_t... I>(std::index_sequence<I...>) { SHOWDESC<TEXT, HOW>(FIELD<GROUP, CODE>(got, I)...); }
    (std::make_index_sequence<ROW(GROUP, CODE).format.n>{});
}
