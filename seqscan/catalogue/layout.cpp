// Page layout and column sequences: font, colour, height and tray changes,
// page and column marks, keep-together, page numbers, column settings,
// offsets and lines per page.  Decimal fields only; nothing is laid out and
// no value is tested for range.
#include "layout.h"

#include "shapes.h"

namespace seqscan::core {

namespace {

// A soft column break ends a word, as the hard one and both page breaks do.
// clang-format off
constexpr FieldsRow layout[] = {
    // code  name        class  format                                   need  description                                                   shown
    {0x1C, "FONT",       2,     "%2d %2d",                                2,   "FONT FROM %d TO %d",                                          Inline},
    {0x1D, "COLOR",      2,     "%2d %2d",                                2,   "COLOR FROM %d TO %d",                                         Inline},
    {0x47, "HARDPAGE",   1,     "%3d %4d %4d %1d",                        4,   "PAGE (%d %d %d %d)",                                          Alone},
    {0x48, "SOFTPAGE",   1,     "%3d %4d %4d %1d",                        4,   "SOFTPAGE (%d %d %d %d)",                                      Alone},
    {0x49, "NEED",       2,     "%d",                                     1,   "KEEP NEXT %d LINES TOGETHER",                                 Alone},
    {0x4A, "PAGENUM",    2,     "%d",                                     1,   "PAGE NUMBER %d",                                              Alone},
    {0x57, "PGNMFORM",   2,     "%d",                                     1,   "PAGE NUMBERS in %s",                                          Alone},
    {0x58, "SOFTCOL",    1,     "%3d %4d %4d %2d %5d %5d %5d %3d %1d",    9,   "SOFTCOL (%d %d %d %d %d %d %d %d %d)",                        Alone},
    {0x59, "HARDCOL",    1,     "%3d %4d %4d %2d %5d %5d %5d %3d %1d",    9,   "HARDCOL (%d %d %d %d %d %d %d %d %d)",                        Alone},
    {0x5A, "NCOL",       2,     "%1d %1d %5d %3d %5d %5d %3d %1d %1d",    9,   "NCOL (%d %d %d %d %d %d %d %d %d)",                           Alone},
    {0x60, "COLUMNS",    1,     "%1d %2d %2d",                            3,   "%d INITIAL COLUMNS; 2-column gutter:%d; 3-column gutter:%d",  Alone},
    {0x69, "HEIGHT",     2,     "%2d %2d",                                2,   "HEIGHT FROM %d TO %d",                                        Alone},
    {0x6A, "TRAY",       2,     "%2d %2d",                                2,   "TRAY FROM %d TO %d",                                          Alone},
    {0x74, "LEV1NUM",    1,     "%d",                                     1,   "NUMBER FOR LEVEL-1 SECTION IS %d",                            Alone},
};
// clang-format on
// PGNMFORM (0x57) shows the name of its style, which its handler passes.
static_assert(rows_ok(layout, Describe::Number, {0x57}),
              "a layout row's description does not fit what its shape passes");

// The offset sequences carry one value or two; the count converted, kept
// in I3, picks the form of the description.  All leave class 2.
struct OffsetRow {
    uint8_t code;
    const char* name;
    Format format;
    Describe one;  // one value: I1
    Describe two;  // two values: I1, I2
};

// clang-format off
constexpr OffsetRow offsets[] = {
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
        for (const OffsetRow& o : offsets)
            if (slots_of(o.one, Describe::Number) != 1 || slots_of(o.two, Describe::Number) != 2) return false;
        return true;
    }(),
    "an offset row's descriptions do not fit its one value and its two");

template <const auto& Group, int Code>
void offset_seq() {
    constexpr const OffsetRow& row = row_of(Group, Code);
    static constexpr Describe one_desc = row.one, two_desc = row.two;
    set_white(2);
    number_fields<row.format, true>(row.code, row.name, 1);
    if (!showing()) return;
    if (sc().I3 == 2)
        show_desc<two_desc, Alone>(sc().I1, sc().I2);
    else
        show_desc<one_desc, Alone>(sc().I1);
}

// Page-number styles by number; every other number is Arabic.
const char* style(int style) {
    switch (style) {
        case 2: return "Upper Case Roman";
        case 3: return "Lower Case Roman";
        case 4: return "Upper Case Letter";
        case 5: return "Lower Case Letter";
        default: return "Arabic";
    }
}

}  // namespace

void FONT() { numbers_seq<layout, 0x1C>(); }
void COLOR() { numbers_seq<layout, 0x1D>(); }
void HARDPAGE() { numbers_seq<layout, 0x47>(); }
void SOFTPAGE() { numbers_seq<layout, 0x48>(); }
void NEED() { numbers_seq<layout, 0x49>(); }
void PAGENUM() { numbers_seq<layout, 0x4A>(); }
void SOFTCOL() { numbers_seq<layout, 0x58>(); }
void HARDCOL() { numbers_seq<layout, 0x59>(); }
void NCOL() { numbers_seq<layout, 0x5A>(); }
void HEIGHT() { numbers_seq<layout, 0x69>(); }
void TRAY() { numbers_seq<layout, 0x6A>(); }
void LEV1NUM() { numbers_seq<layout, 0x74>(); }

void EVENPOFF() { offset_seq<offsets, 0x5C>(); }
void ODDPOFF() { offset_seq<offsets, 0x5D>(); }
void HEADOFF() { offset_seq<offsets, 0x5E>(); }
void FOOTOFF() { offset_seq<offsets, 0x5F>(); }
void LPERPAGE() { offset_seq<offsets, 0x61>(); }

void PGNMFORM() {
    constexpr const FieldsRow& row = row_of(layout, 0x57);
    static constexpr Describe desc = row.text;
    set_white(row.word_class);
    number_fields<row.format>(row.code, row.name, row.need);
    if (!showing()) return;
    show_desc<desc, Alone>(style(sc().I1));
}

// Column settings belong before the body; met after TOP they are warned
// about once read whole, and still shown.
void COLUMNS() {
    constexpr const FieldsRow& row = row_of(layout, 0x60);
    set_white(row.word_class);
    number_fields<row.format>(row.code, row.name, row.need);
    HDRCHK(row.name);
    describe_numbers<layout, 0x60>();
}

}  // namespace seqscan::core
