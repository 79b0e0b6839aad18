// The shapes that the catalogue's rows share, compiled per row.
//
// A handler hands its table and its code to a shape: `numbers_seq<layout,
// 0x1C>()`.  The shape finds the row when the program is compiled, so the
// row's format becomes one read of its fields in order, each with its own
// code (read_format, reader.h), and its description one write of literal
// pieces of known length and of its number and text slots (show_desc).
//
// A sequence is read whole from the block where all of it lies there
// (the block source); anywhere else, at a block edge or wherever it is
// malformed, from the stream (the stream source), with the same rules,
// which end the run on a malformed sequence.
//
// Descriptions are made only while showing() (state.h): in seqcount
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

namespace seqscan::core {

// ---------------------------------------------------------------------------
// Reading a sequence

// A sequence's fields as read: numbers as their 32-bit values, texts where
// they lie (the block, or the copy that the stream path keeps) with the
// length a handler's buffer of Size bytes keeps of them (kept_len).
template <Format F, size_t Size = sizeof(TextBuf)>
struct Payload {
    // Only the first `count` fields hold anything.
    int16_t count;
    uint32_t number[F.n];
    const uint8_t* text[F.n];
    size_t len[F.n];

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

// The stream path's: texts are copied a piece at a time into the Scan's
// room for them (stream_texts, scan.h), as far as the buffer has room, and
// only where they will be used.
template <class P, size_t Size, bool Keep>
struct InStream {
    static_assert(Size <= sizeof Scan::stream_texts[0]);
    P& got;
    size_t used[Format::most_conv] = {};
    void number(int i, uint32_t v) { got.number[i] = v; }
    void keep(int i, const uint8_t* from, size_t n) {
        if constexpr (Keep) {
            n = std::min(n, Size - 1 - used[i]);
            std::memcpy(sc().stream_texts[i] + used[i], from, n);
            used[i] += n;
        }
    }
    void kept(int i) {
        got.text[i] = reinterpret_cast<const uint8_t*>(sc().stream_texts[i]);
        got.len[i] = used[i];
    }
};

// What the buffers keep of the texts read.
template <Format F, size_t Size, size_t... I>
SEQSCAN_INLINE void keep_all(Payload<F, Size>& got, std::index_sequence<I...>) {
    ((F.conv[I].text && static_cast<int>(I) < got.count ? void(got.len[I] = kept_len(got.text[I], got.len[I], Size - 1))
                                                        : void()),
     ...);
}
template <Format F, size_t Size>
SEQSCAN_INLINE void keep_all(Payload<F, Size>& got) {
    keep_all(got, std::make_index_sequence<F.n>{});
}

// Reads a sequence of format F whole: at least `need` fields, the closing
// `code` and the trailing escape, the fields into `block` where all of it
// lies in the block and nothing is wrong with it (in_pos then stands after
// it); otherwise slow() reads it from the stream (read_slow).  Returns the
// count converted.
template <Format F, class Dest, class Slow>
SEQSCAN_INLINE int16_t read_seq(Dest& block, int code, int need, Slow&& slow) {
    if (fast_seqs) {
        int16_t count;
        BlockSource in{sc().in_pos, sc().in_end};
        if (read_format<F>(in, block, count) != Got::NotHere && count >= need && closing(in, code) == Closed::Whole) {
            sc().in_pos = in.p;
            return count;
        }
    }
    return slow();
}

// The same from the stream, into `stream`: too few fields end the run
// with SYMERROR, a missing closing with SYMERROR or ESCERROR.
template <Format F, class Stream>
SEQSCAN_OUTOFLINE int16_t read_slow(Stream& stream, int code, const char* name, int need) {
    int16_t count;
    StreamSource in;
    read_format<F>(in, stream, count);
    in.done();
    if (count < need) SYMERROR(name);
    GETEND(code, name);
    return count;
}

// The same into a payload, its format and sizes its own; with Keep, its
// texts are kept at most Size-1 bytes each.  Without, the fields are read
// and dropped and only the count is set: the counter's build, which reads
// no field back (only a description shows them), so that a string's
// reading does not keep where its pieces lie.
template <bool Keep, Format F, size_t Size>
SEQSCAN_INLINE void read_payload(Payload<F, Size>& got, int code, const char* name, int need) {
    if constexpr (!Keep) {
        Drop drop;
        got.count = read_seq<F>(drop, code, need, [&] { return read_slow<F>(drop, code, name, need); });
        return;
    }
    InBlock<Payload<F, Size>> block{got};
    got.count = read_seq<F>(block, code, need, [&] {
        // Into a payload of this way's own, so that the block way's never
        // has its address taken and stays in registers.
        Payload<F, Size> slow;
        InStream<Payload<F, Size>, Size, Keep> stream{slow};
        slow.count = read_slow<F>(stream, code, name, need);
        got = slow;
        return slow.count;
    });
    keep_all(got);
}

// The fields a handler read, kept for the reader's events (the library's
// build only; out of line, so that the handler's own values stay in
// registers).
template <Format F, size_t Size>
SEQSCAN_OUTOFLINE void keep_read(const Payload<F, Size>& got) {
    Scan& s = sc();
    s.read_kept = true;
    s.read_count = static_cast<uint8_t>(got.count > 0 ? got.count : 0);
    for (int i = 0; i < s.read_count; ++i) {  // (a count is never above F.n)
        Scan::ReadField& f = s.read_fields[i];
        f.text = F.conv[i].text;
        f.at = F.conv[i].text ? got.text[i] : nullptr;
        f.len = F.conv[i].text ? got.len[i] : 0;
        f.number =
            F.conv[i].wide ? long{static_cast<int32_t>(got.number[i])} : long{static_cast<int16_t>(got.number[i])};
    }
}
// A value a handler made of raw bytes (a soft space's dots), or a text
// it drew (a ruler's image, copied, as the next image is drawn where it is).
SEQSCAN_OUTOFLINE inline void keep_read_value(long value) {
    Scan& s = sc();
    s.read_kept = true;
    s.read_fields[s.read_count++] = {false, value, nullptr, 0};  // (a handler keeps two at most)
}
SEQSCAN_OUTOFLINE inline void keep_read_text(const char* text, size_t len) {
    Scan& s = sc();
    s.read_kept = true;
    len = std::min(len, sizeof s.stream_texts[0]);
    std::memcpy(s.stream_texts[s.read_count], text, len);
    s.read_fields[s.read_count] = {true, 0, reinterpret_cast<const uint8_t*>(s.stream_texts[s.read_count]), len};
    ++s.read_count;
}
inline void keep_read_numbers(int16_t count) {  // (the numbers themselves kept as IntoI stored them)
    Scan& s = sc();
    s.read_kept = true;
    s.read_count = static_cast<uint8_t>(count > 0 ? count : 0);
}

// Numbers straight into I1 to I9, as they are converted.
// In the library's build each is kept for the reader's events as well, as
// stored (keep_read_numbers then says how many were read).  The counter's
// build reads no value back (it shows no description), so it stores none:
// its handlers then take each digit for its place alone, the value left
// unmade.
struct IntoI : Drop {
    void number(int i, uint32_t v) {
        if constexpr (counter_build) return;
        int16_t* const into[] = {&sc().I1, &sc().I2, &sc().I3, &sc().I4, &sc().I5,
                                 &sc().I6, &sc().I7, &sc().I8, &sc().I9};
        store(*into[i], v);
        if constexpr (parser_build) sc().read_fields[i] = {false, *into[i], nullptr, 0};
    }
};

// Field i of a payload as a text slot's value; `spaced`: its stored blanks
// are shown as blanks.
template <class P>
inline Arg text_arg(const P& got, int i, bool spaced) {
    if (i >= got.count) return Arg("", 0, false);
    return Arg(reinterpret_cast<const char*>(got.text[i]), got.len[i], spaced);
}

// ---------------------------------------------------------------------------
// The shapes

// The closing of a short sequence: its trailing escape, most often the
// very next byte, looked for in the block first, then by GETESC.
SEQSCAN_INLINE void close_short(const char* name) {
    BlockSource in{sc().in_pos, sc().in_end};
    if (skip_to(in, escape_byte))
        sc().in_pos = in.p;
    else
        GETESC(name);
}

// A short sequence with a fixed description: escape, code, escape.
template <const auto& Group, int Code>
inline void short_seq() {
    constexpr const ShortRow& row = row_of(Group, Code);
    static constexpr Describe desc = row.text;
    set_white(row.word_class);
    close_short(row.name);
    if (row.body_check) HDRCHK(row.name);
    show_desc<desc, row.shown>();
}

// The reading step that every sequence of decimal fields shares: the word
// class stored by the caller, the fields into I1 to I9, the count checked
// against the least needed, the closing code and trailing escape found.
// Returns the count converted; with CountInI3 it is kept in I3 as well.
// Inlined into every handler, where the row's code, name and least count
// are constants: rows of one format would otherwise share one copy, called
// with them as arguments.
template <Format F, bool CountInI3 = false>
SEQSCAN_INLINE int16_t number_fields(int code, const char* name, int need) {
    IntoI into;
    int16_t count = read_seq<F>(into, code, need, [&] { return read_slow<F>(into, code, name, need); });
    if constexpr (parser_build) keep_read_numbers(count);
    if constexpr (CountInI3) sc().I3 = count;
    return count;
}

// Shows a row's description with I1..I9.
template <const auto& Group, int Code>
inline void describe_numbers() {
    constexpr const FieldsRow& row = row_of(Group, Code);
    static constexpr Describe desc = row.text;
    show_desc<desc, row.shown>(sc().I1, sc().I2, sc().I3, sc().I4, sc().I5, sc().I6, sc().I7, sc().I8, sc().I9);
}

template <const auto& Group, int Code>
inline void numbers_seq() {
    constexpr const FieldsRow& row = row_of(Group, Code);
    set_white(row.word_class);
    number_fields<row.format>(row.code, row.name, row.need);
    describe_numbers<Group, Code>();
}

// The reading step of a row of strings, or of strings and numbers: the
// word class stored, the fields read, the count checked, the sequence
// closed.  Each string is kept as far as the row's buffer, or `Size`
// bytes where the row names none, and only where it is shown.
template <const auto& Group, int Code, size_t Size = sizeof(TextBuf)>
inline auto row_fields() {
    constexpr const auto& row = row_of(Group, Code);
    constexpr size_t size = [] {
        if constexpr (requires { row.size; })
            return row.size < Size ? size_t{row.size} : Size;  // never past a buffer
        else
            return Size;
    }();
    set_white(row.word_class);
    Payload<row.format, size> got;
    read_payload<!counter_build>(got, row.code, row.name, row.need);
    if constexpr (parser_build) keep_read(got);
    return got;
}

// A row's string field i as a text slot's value, its stored blanks shown
// as blanks where the row says so.
template <const auto& Group, int Code, class P>
inline Arg field_arg(const P& got, int i) {
    return text_arg(got, i, (row_of(Group, Code).spaced >> i) & 1);
}

template <const auto& Group, int Code>
inline void strings_seq() {
    constexpr const StringsRow& row = row_of(Group, Code);
    static constexpr Describe desc = row.text;
    static constexpr Shown How = row.shown;
    auto got = row_fields<Group, Code>();
    if (!showing()) return;
    [&]<size_t... I>(std::index_sequence<I...>) { show_desc<desc, How>(field_arg<Group, Code>(got, I)...); }
    (std::make_index_sequence<row_of(Group, Code).format.n>{});
}

}  // namespace seqscan::core
