// Page layout and column sequences: the handlers of layout.cpp, and the codes they are assigned.
#pragma once

#include "seqscan/dispatch.h"

namespace seqscan::core {

void FONT(), COLOR(), HARDPAGE(), SOFTPAGE(), NEED(), PAGENUM(), PGNMFORM(), SOFTCOL(), HARDCOL(), NCOL(), EVENPOFF(),
    ODDPOFF(), HEADOFF(), FOOTOFF(), COLUMNS(), LPERPAGE(), HEIGHT(), TRAY(), LEV1NUM();

// clang-format off
inline constexpr Assigned layout_codes[] = {
    // code  handler   name
    {0x1C, FONT,     "FONT"},
    {0x1D, COLOR,    "COLOR"},
    {0x47, HARDPAGE, "HARDPAGE"},
    {0x48, SOFTPAGE, "SOFTPAGE"},
    {0x49, NEED,     "NEED"},
    {0x4A, PAGENUM,  "PAGENUM"},
    {0x57, PGNMFORM, "PGNMFORM"},
    {0x58, SOFTCOL,  "SOFTCOL"},
    {0x59, HARDCOL,  "HARDCOL"},
    {0x5A, NCOL,     "NCOL"},
    {0x5C, EVENPOFF, "EVENPOFF"},
    {0x5D, ODDPOFF,  "ODDPOFF"},
    {0x5E, HEADOFF,  "HEADOFF"},
    {0x5F, FOOTOFF,  "FOOTOFF"},
    {0x60, COLUMNS,  "COLUMNS"},
    {0x61, LPERPAGE, "LPERPAGE"},
    {0x69, HEIGHT,   "HEIGHT"},
    {0x6A, TRAY,     "TRAY"},
    {0x74, LEV1NUM,  "LEV1NUM"},
};
// clang-format on

}  // namespace seqscan::core
