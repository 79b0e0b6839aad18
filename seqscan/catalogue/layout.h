// Page layout and column sequences: the handlers of layout.cpp, and the codes they are assigned.
#pragma once

#include "seqscan/dispatch.h"

namespace seqscan::core {

// Ties the page and column codes to their handlers, which read decimal fields, keep the word class
// their row or shape sets, and show a description. Each handler picks its row in layout.cpp by a
// code repeated there, so the two must change together. Kind::Break marks the four page and column
// breaks; it is not the same as word class 1, which COLUMNS and LEV1NUM also have. The five
// sequences from EVENPOFF to FOOTOFF and LPERPAGE name "from to" but need one value: 5 alone shows
// "EVEN PAGE OFFSET 5 COLUMNS", 5 and 8 show "from 5 to 8". Nine fields, as in NCOL, stay within
// catalogue.h's limit of twelve.
void FONT(), COLOR(), HARDPAGE(), SOFTPAGE(), NEED(), PAGENUM(), PGNMFORM(), SOFTCOL(), HARDCOL(), NCOL(), EVENPOFF(),
    ODDPOFF(), HEADOFF(), FOOTOFF(), COLUMNS(), LPERPAGE(), HEIGHT(), TRAY(), LEV1NUM();

// clang-format off
inline constexpr Assigned layout_codes[] = {
    // code  handler   name        kind          role                   fields
    {0x1C, FONT,     "FONT",     Kind::Layout, Role::Font,            "from to"},
    {0x1D, COLOR,    "COLOR",    Kind::Layout, Role::Color,           "from to"},
    {0x47, HARDPAGE, "HARDPAGE", Kind::Break,  Role::HardPage,        "value1 value2 value3 value4"},
    {0x48, SOFTPAGE, "SOFTPAGE", Kind::Break,  Role::SoftPage,        "value1 value2 value3 value4"},
    {0x49, NEED,     "NEED",     Kind::Layout, Role::KeepTogether,    "lines"},
    {0x4A, PAGENUM,  "PAGENUM",  Kind::Layout, Role::PageNumber,      "number"},
    {0x57, PGNMFORM, "PGNMFORM", Kind::Layout, Role::PageNumberStyle, "style"},
    {0x58, SOFTCOL,  "SOFTCOL",  Kind::Break,  Role::SoftColumn,      "value1 value2 value3 value4 value5 value6 value7 value8 value9"},
    {0x59, HARDCOL,  "HARDCOL",  Kind::Break,  Role::HardColumn,      "value1 value2 value3 value4 value5 value6 value7 value8 value9"},
    {0x5A, NCOL,     "NCOL",     Kind::Layout, Role::ColumnLayout,    "value1 value2 value3 value4 value5 value6 value7 value8 value9"},
    {0x5C, EVENPOFF, "EVENPOFF", Kind::Layout, Role::EvenPageOffset,  "from to"},
    {0x5D, ODDPOFF,  "ODDPOFF",  Kind::Layout, Role::OddPageOffset,   "from to"},
    {0x5E, HEADOFF,  "HEADOFF",  Kind::Layout, Role::HeaderOffset,    "from to"},
    {0x5F, FOOTOFF,  "FOOTOFF",  Kind::Layout, Role::FooterOffset,    "from to"},
    {0x60, COLUMNS,  "COLUMNS",  Kind::Layout, Role::InitialColumns,  "columns gutter2 gutter3"},
    {0x61, LPERPAGE, "LPERPAGE", Kind::Layout, Role::LinesPerPage,    "from to"},
    {0x69, HEIGHT,   "HEIGHT",   Kind::Layout, Role::Height,          "from to"},
    {0x6A, TRAY,     "TRAY",     Kind::Layout, Role::Tray,            "from to"},
    {0x74, LEV1NUM,  "LEV1NUM",  Kind::Layout, Role::Level1Number,    "number"},
};
// clang-format on

}  // namespace seqscan::core
