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
// Descriptions are made only while SHOWING() (state.h): in seqcount
// nothing ever shows them, and formatting every sequence of a document
// would cost more than reading it; nor are its texts kept there.
#pragma once

#include <algorithm>
#include <cstring>
#include <utility>

#include "describe.h"
#include "rows.h"
#include "seqscan/dispatch.h"
#include "seqscan/fields.h"
#include "seqscan/reader.h"
#include "seqscan/state.h"
#include "seqscan/stream.h"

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
struct IntoI : Drop {
    void number(int i, uint32_t v) {
        int16_t* const into[] = {&I1, &I2, &I3, &I4, &I5, &I6, &I7, &I8, &I9};
        STORE(*into[i], v);
    }
};

// Field i of a payload as a text slot's value; `spaced`: its stored blanks
// are shown as blanks.
template <class P>
inline Arg TEXTARG(const P& got, int i, bool spaced) {
    if (i >= got.count) return Arg("", 0, false);
    return Arg(reinterpret_cast<const char*>(got.text[i]), got.len[i], spaced);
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
