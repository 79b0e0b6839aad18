// Inline character and line marks: attributes, spacing and line marks,
// centering and indents.  All are shown inline.  Class 1 ends a word
// (SOFTSPACE, SOFTLINE, NONBREAK, CENTER); class 2 is transparent, so a
// word with an attribute change or a soft hyphen in it stays one word.
#include "marks.h"

#include "shapes.h"

namespace {

// clang-format off
constexpr Fixed MARKS[] = {
    // code  name          class  description    shown   body check
    {0x03, "SOFTLINE",     1,     "SL",          INLINE, false},
    {0x04, "ITALIC",       2,     "I",           INLINE, false},
    {0x05, "BOLD",         2,     "B",           INLINE, false},
    {0x06, "UNDERLINE",    2,     "U",           INLINE, false},
    {0x07, "DOUBLE",       2,     "E",           INLINE, false},
    {0x08, "SUB",          2,     "-",           INLINE, false},
    {0x09, "SUPER",        2,     "+",           INLINE, false},
    {0x0A, "STRIKEOUT",    2,     "S",           INLINE, false},
    {0x10, "NONBREAK",     1,     "W",           INLINE, false},
    {0x11, "OVERPRINT",    2,     "NO NEW LINE", INLINE, false},
    {0x13, "CENTER",       1,     "CENTER",      INLINE, false},
    {0x14, "LINDENT",      2,     "TI",          INLINE, false},
    {0x15, "BINDENT",      2,     "TB",          INLINE, false},
    {0x16, "LUNDENT",      2,     "TO",          INLINE, false},
    {0x1E, "SOFTHYPHEN",   2,     "HYPHEN",      INLINE, false},
    {0x1F, "IHYPHEN",      2,     "-",           INLINE, false},
    {0x28, "HINDENT",      2,     "TH",          INLINE, false},
    {0x29, "PINDENT",      2,     "TP",          INLINE, false},
};
// clang-format on
static_assert(ROWSOK(MARKS, Describe::LITERAL), "a mark's description does not fit what its shape passes");

// clang-format off
constexpr Numbers INDENTS[] = {
    // code  name       class  format     need  description    shown
    {0x17, "BUNDENT",   2,     "%2d %2d", 2,    "TU (%d %d)",  INLINE},
};
// clang-format on
static_assert(ROWSOK(INDENTS, Describe::NUMBER), "an indent row's description does not fit what its shape passes");

}  // namespace

void ITALIC() { SHORTSEQ<MARKS, 0x04>(); }
void BOLD() { SHORTSEQ<MARKS, 0x05>(); }
void UNDERLIN() { SHORTSEQ<MARKS, 0x06>(); }
void DOUBLE() { SHORTSEQ<MARKS, 0x07>(); }
void SUBSCRIP() { SHORTSEQ<MARKS, 0x08>(); }
void SUPERSCR() { SHORTSEQ<MARKS, 0x09>(); }
void STRIKEOU() { SHORTSEQ<MARKS, 0x0A>(); }
void CENTER() { SHORTSEQ<MARKS, 0x13>(); }
void LINDENT() { SHORTSEQ<MARKS, 0x14>(); }
void BINDENT() { SHORTSEQ<MARKS, 0x15>(); }
void LUNDENT() { SHORTSEQ<MARKS, 0x16>(); }
void SOFTHYPH() { SHORTSEQ<MARKS, 0x1E>(); }
void IHYPHEN() { SHORTSEQ<MARKS, 0x1F>(); }
void HINDENT() { SHORTSEQ<MARKS, 0x28>(); }
void PINDENT() { SHORTSEQ<MARKS, 0x29>(); }
void BUNDENT() { NUMBERS<INDENTS, 0x17>(); }

// The dot count is 14 bits in two raw payload bytes, bit 0 of each unused:
// the third byte gives bits 13..7, the second bits 6..0.  The four bytes
// are taken by position, so a 0x02 or 0x7F among them is payload; from
// the block only where it holds all four.
namespace {

template <class Src>
void DOTBYTES(Src& in, int& low, int& high) {
    in.get();
    low = in.get();
    high = in.get();
    in.get();
}

}  // namespace

void SOFTSPAC() {
    SETWHITE(1);
    int low, high;
    BlockSource block{INPOS, INEND};
    if (FASTSEQS && block.e - block.p >= 4 && (DOTBYTES(block, low, high), CLOSING(block, 0x02) == Closed::CLOSED)) {
        INPOS = block.p;
    } else {
        StreamSource stream;
        DOTBYTES(stream, low, high);
        stream.done();
        GETEND(0x02, "SOFTSPACE");  // a payload cut short ends the run here
    }
    if (!SHOWING()) return;
    static constexpr Describe TEXT = "SOFTSPACE %d DOTS";
    SHOWDESC<TEXT, INLINE>(((high & 0xFE) << 6) + (low >> 1));
}

// A soft line end counts a line once the body has begun, and stands for a
// line end of the text in the listing.
void SOFTLINE() {
    constexpr const Fixed& row = ROW(MARKS, 0x03);
    static constexpr Describe TEXT = row.text;
    SETWHITE(row.wordclass);
    if constexpr (COUNTER)
        if (INBODY) ++LINES;
    CLOSESHORT(row.name);
    SHOWDESC<TEXT, INLINE>();
    if (SHOWTEXT) PUT("\r\n", 2);
}

// A non-breaking space is listed as [W], or as the blank it stands for
// when descriptions are off and text is on.
void NONBREAK() {
    constexpr const Fixed& row = ROW(MARKS, 0x10);
    static constexpr Describe TEXT = row.text;
    SETWHITE(row.wordclass);
    CLOSESHORT(row.name);
    if (SHOWING())
        SHOWDESC<TEXT, INLINE>();
    else if (SHOWTEXT)
        PUTBYTE(' ');
}

// Overprinting ends the listed line, as a line feed of the text does.
void OVERPRIN() {
    SHORTSEQ<MARKS, 0x11>();
    if (SHOWSEQS || SHOWTEXT) PUT("\r\n", 2);
}
