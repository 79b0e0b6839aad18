// Inline character and line marks: attributes, spacing and line marks,
// centering and indents.  All are shown inline.  Class 1 ends a word
// (SOFTSPACE, SOFTLINE, NONBREAK, CENTER); class 2 is transparent, so a
// word with an attribute change or a soft hyphen in it stays one word.
#include "marks.h"

#include "shapes.h"

namespace seqscan::core {

namespace {

// clang-format off
constexpr ShortRow marks[] = {
    // code  name          class  description    shown   body check
    {0x03, "SOFTLINE",     1,     "SL",          Inline, false},
    {0x04, "ITALIC",       2,     "I",           Inline, false},
    {0x05, "BOLD",         2,     "B",           Inline, false},
    {0x06, "UNDERLINE",    2,     "U",           Inline, false},
    {0x07, "DOUBLE",       2,     "E",           Inline, false},
    {0x08, "SUB",          2,     "-",           Inline, false},
    {0x09, "SUPER",        2,     "+",           Inline, false},
    {0x0A, "STRIKEOUT",    2,     "S",           Inline, false},
    {0x10, "NONBREAK",     1,     "W",           Inline, false},
    {0x11, "OVERPRINT",    2,     "NO NEW LINE", Inline, false},
    {0x13, "CENTER",       1,     "CENTER",      Inline, false},
    {0x14, "LINDENT",      2,     "TI",          Inline, false},
    {0x15, "BINDENT",      2,     "TB",          Inline, false},
    {0x16, "LUNDENT",      2,     "TO",          Inline, false},
    {0x1E, "SOFTHYPHEN",   2,     "HYPHEN",      Inline, false},
    {0x1F, "IHYPHEN",      2,     "-",           Inline, false},
    {0x28, "HINDENT",      2,     "TH",          Inline, false},
    {0x29, "PINDENT",      2,     "TP",          Inline, false},
};
// clang-format on
static_assert(rows_ok(marks, Describe::Literal), "a mark's description does not fit what its shape passes");

// clang-format off
constexpr FieldsRow indents[] = {
    // code  name       class  format     need  description    shown
    {0x17, "BUNDENT",   2,     "%2d %2d", 2,    "TU (%d %d)",  Inline},
};
// clang-format on
static_assert(rows_ok(indents, Describe::Number), "an indent row's description does not fit what its shape passes");

}  // namespace

void ITALIC() { short_seq<marks, 0x04>(); }
void BOLD() { short_seq<marks, 0x05>(); }
void UNDERLIN() { short_seq<marks, 0x06>(); }
void DOUBLE() { short_seq<marks, 0x07>(); }
void SUBSCRIP() { short_seq<marks, 0x08>(); }
void SUPERSCR() { short_seq<marks, 0x09>(); }
void STRIKEOU() { short_seq<marks, 0x0A>(); }
void CENTER() { short_seq<marks, 0x13>(); }
void LINDENT() { short_seq<marks, 0x14>(); }
void BINDENT() { short_seq<marks, 0x15>(); }
void LUNDENT() { short_seq<marks, 0x16>(); }
void SOFTHYPH() { short_seq<marks, 0x1E>(); }
void IHYPHEN() { short_seq<marks, 0x1F>(); }
void HINDENT() { short_seq<marks, 0x28>(); }
void PINDENT() { short_seq<marks, 0x29>(); }
void BUNDENT() { numbers_seq<indents, 0x17>(); }

// The dot count is 14 bits in two raw payload bytes, bit 0 of each unused:
// the third byte gives bits 13..7, the second bits 6..0.  The four bytes
// are taken by position, so a 0x02 or 0x7F among them is payload; from
// the block only where it holds all four.
namespace {

template <class Src>
void dot_bytes(Src& in, int& low, int& high) {
    in.get();
    low = in.get();
    high = in.get();
    in.get();
}

}  // namespace

void SOFTSPAC() {
    set_white(1);
    int low, high;
    BlockSource block{sc().in_pos, sc().in_end};
    if (fast_seqs && block.e - block.p >= 4 && (dot_bytes(block, low, high), closing(block, 0x02) == Closed::Whole)) {
        sc().in_pos = block.p;
    } else {
        StreamSource stream;
        dot_bytes(stream, low, high);
        stream.done();
        GETEND(0x02, "SOFTSPACE");  // a payload cut short ends the run here
    }
    int dots = ((high & 0xFE) << 6) + (low >> 1);
    if constexpr (parser_build) keep_read_value(dots);
    if (!showing()) return;
    static constexpr Describe desc = "SOFTSPACE %d DOTS";
    show_desc<desc, Inline>(dots);
}

// A soft line end counts a line once the body has begun, and stands for a
// line end of the text in the listing.
void SOFTLINE() {
    constexpr const ShortRow& row = row_of(marks, 0x03);
    static constexpr Describe desc = row.text;
    set_white(row.word_class);
    if constexpr (counter_build)
        if (sc().INBODY) ++sc().LINES;
    close_short(row.name);
    show_desc<desc, Inline>();
    if (sc().SHOWTEXT) put("\r\n", 2);
}

// A non-breaking space is listed as [W], or as the blank it stands for
// when descriptions are off and text is on.
void NONBREAK() {
    constexpr const ShortRow& row = row_of(marks, 0x10);
    static constexpr Describe desc = row.text;
    set_white(row.word_class);
    close_short(row.name);
    if (showing())
        show_desc<desc, Inline>();
    else if (sc().SHOWTEXT)
        put_byte(' ');
}

// Overprinting ends the listed line, as a line feed of the text does.
void OVERPRIN() {
    short_seq<marks, 0x11>();
    if (sc().SHOWSEQS || sc().SHOWTEXT) put("\r\n", 2);
}

}  // namespace seqscan::core
