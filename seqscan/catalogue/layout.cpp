// Page layout and column sequences: font, colour, height and tray changes,
// page and column marks, keep-together, page numbers, column settings,
// offsets and lines per page.  Decimal fields only; nothing is laid out and
// no value is tested for range.
#include "layout.h"

#include "shapes.h"

namespace {

// A soft column break ends a word, as the hard one and both page breaks do.
// clang-format off
constexpr Numbers LAYOUT[] = {
    // code  name        class  format                                   need  description                                                   shown
    {0x1C, "FONT",       2,     "%2d %2d",                                2,   "FONT FROM %d TO %d",                                          INLINE},
    {0x1D, "COLOR",      2,     "%2d %2d",                                2,   "COLOR FROM %d TO %d",                                         INLINE},
    {0x47, "HARDPAGE",   1,     "%3d %4d %4d %1d",                        4,   "PAGE (%d %d %d %d)",                                          ALONE},
    {0x48, "SOFTPAGE",   1,     "%3d %4d %4d %1d",                        4,   "SOFTPAGE (%d %d %d %d)",                                      ALONE},
    {0x49, "NEED",       2,     "%d",                                     1,   "KEEP NEXT %d LINES TOGETHER",                                 ALONE},
    {0x4A, "PAGENUM",    2,     "%d",                                     1,   "PAGE NUMBER %d",                                              ALONE},
    {0x57, "PGNMFORM",   2,     "%d",                                     1,   "PAGE NUMBERS in %s",                                          ALONE},
    {0x58, "SOFTCOL",    1,     "%3d %4d %4d %2d %5d %5d %5d %3d %1d",    9,   "SOFTCOL (%d %d %d %d %d %d %d %d %d)",                        ALONE},
    {0x59, "HARDCOL",    1,     "%3d %4d %4d %2d %5d %5d %5d %3d %1d",    9,   "HARDCOL (%d %d %d %d %d %d %d %d %d)",                        ALONE},
    {0x5A, "NCOL",       2,     "%1d %1d %5d %3d %5d %5d %3d %1d %1d",    9,   "NCOL (%d %d %d %d %d %d %d %d %d)",                           ALONE},
    {0x60, "COLUMNS",    1,     "%1d %2d %2d",                            3,   "%d INITIAL COLUMNS; 2-column gutter:%d; 3-column gutter:%d",  ALONE},
    {0x69, "HEIGHT",     2,     "%2d %2d",                                2,   "HEIGHT FROM %d TO %d",                                        ALONE},
    {0x6A, "TRAY",       2,     "%2d %2d",                                2,   "TRAY FROM %d TO %d",                                          ALONE},
    {0x74, "LEV1NUM",    1,     "%d",                                     1,   "NUMBER FOR LEVEL-1 SECTION IS %d",                            ALONE},
};
// clang-format on
// PGNMFORM (0x57) shows the name of its style, which its handler passes.
static_assert(ROWSOK(LAYOUT, Describe::NUMBER, {0x57}),
              "a layout row's description does not fit what its shape passes");

// The offset sequences carry one value or two; the count converted, kept
// in I3, picks the form of the description.  All leave class 2.
struct Offset {
    uint8_t code;
    const char* name;
    Format format;
    Describe one;  // one value: I1
    Describe two;  // two values: I1, I2
};

// clang-format off
constexpr Offset OFFSETS[] = {
    // code  name        format     one value                      two values
    {0x5C, "EVENPOFF",   "%d %d",   "EVEN PAGE OFFSET %d COLUMNS", "EVEN PAGE OFFSET from %d to %d COLUMNS"},
    {0x5D, "ODDPOFF",    "%d %d",   "ODD PAGE OFFSET %d COLUMNS",  "ODD PAGE OFFSET FROM %d TO %d COLUMNS"},
    {0x5E, "HEADOFF",    "%3d %3d", "HEADER OFFSET %d LINES",      "HEADER OFFSET FROM %d TO %d LINES"},
    {0x5F, "FOOTOFF",    "%3d %3d", "FOOTER OFFSET %d LINES",      "FOOTER OFFSET FROM %d TO %d LINES"},
    {0x61, "LPERPAGE",   "%d %d",   "%d LINES PER PAGE",           "FROM %d TO %d LINES PER PAGE"},
};
// clang-format on
static_assert(
    [] {
        for (const Offset& o : OFFSETS)
            if (SLOTS(o.one, Describe::NUMBER) != 1 || SLOTS(o.two, Describe::NUMBER) != 2) return false;
        return true;
    }(),
    "an offset row's descriptions do not fit its one value and its two");

template <const auto& GROUP, int CODE>
void OFFSET() {
    constexpr const Offset& row = ROW(GROUP, CODE);
    static constexpr Describe ONE = row.one, TWO = row.two;
    SETWHITE(2);
    NUMFIELDS<row.format, true>(row.code, row.name, 1);
    if (!SHOWING()) return;
    if (I3 == 2)
        SHOWDESC<TWO, ALONE>(I1, I2);
    else
        SHOWDESC<ONE, ALONE>(I1);
}

// Page-number styles by number; every other number is Arabic.
const char* STYLE(int style) {
    switch (style) {
        case 2: return "Upper Case Roman";
        case 3: return "Lower Case Roman";
        case 4: return "Upper Case Letter";
        case 5: return "Lower Case Letter";
        default: return "Arabic";
    }
}

}  // namespace

void FONT() { NUMBERS<LAYOUT, 0x1C>(); }
void COLOR() { NUMBERS<LAYOUT, 0x1D>(); }
void HARDPAGE() { NUMBERS<LAYOUT, 0x47>(); }
void SOFTPAGE() { NUMBERS<LAYOUT, 0x48>(); }
void NEED() { NUMBERS<LAYOUT, 0x49>(); }
void PAGENUM() { NUMBERS<LAYOUT, 0x4A>(); }
void SOFTCOL() { NUMBERS<LAYOUT, 0x58>(); }
void HARDCOL() { NUMBERS<LAYOUT, 0x59>(); }
void NCOL() { NUMBERS<LAYOUT, 0x5A>(); }
void HEIGHT() { NUMBERS<LAYOUT, 0x69>(); }
void TRAY() { NUMBERS<LAYOUT, 0x6A>(); }
void LEV1NUM() { NUMBERS<LAYOUT, 0x74>(); }

void EVENPOFF() { OFFSET<OFFSETS, 0x5C>(); }
void ODDPOFF() { OFFSET<OFFSETS, 0x5D>(); }
void HEADOFF() { OFFSET<OFFSETS, 0x5E>(); }
void FOOTOFF() { OFFSET<OFFSETS, 0x5F>(); }
void LPERPAGE() { OFFSET<OFFSETS, 0x61>(); }

void PGNMFORM() {
    constexpr const Numbers& row = ROW(LAYOUT, 0x57);
    static constexpr Describe TEXT = row.text;
    SETWHITE(row.wordclass);
    NUMFIELDS<row.format>(row.code, row.name, row.need);
    if (!SHOWING()) return;
    SHOWDESC<TEXT, ALONE>(STYLE(I1));
}

// Column settings belong before the body; met after TOP they are warned
// about once read whole, and still shown.
void COLUMNS() {
    constexpr const Numbers& row = ROW(LAYOUT, 0x60);
    SETWHITE(row.wordclass);
    NUMFIELDS<row.format>(row.code, row.name, row.need);
    HDRCHK(row.name);
    DESCRIBE<LAYOUT, 0x60>();
}
