// Page layout and column sequences: the handlers of layout.cpp, and the codes they are assigned.
#pragma once

#include "seqscan/dispatch.h"

void FONT(), COLOR(), HARDPAGE(), SOFTPAGE(), NEED(), PAGENUM(), PGNMFORM(), SOFTCOL(), HARDCOL(), NCOL(), EVENPOFF(),
    ODDPOFF(), HEADOFF(), FOOTOFF(), COLUMNS(), LPERPAGE(), HEIGHT(), TRAY(), LEV1NUM();

// clang-format off
inline constexpr Assigned layout_codes[] = {
    // code  handler
    {0x1C, FONT},
    {0x1D, COLOR},
    {0x47, HARDPAGE},
    {0x48, SOFTPAGE},
    {0x49, NEED},
    {0x4A, PAGENUM},
    {0x57, PGNMFORM},
    {0x58, SOFTCOL},
    {0x59, HARDCOL},
    {0x5A, NCOL},
    {0x5C, EVENPOFF},
    {0x5D, ODDPOFF},
    {0x5E, HEADOFF},
    {0x5F, FOOTOFF},
    {0x60, COLUMNS},
    {0x61, LPERPAGE},
    {0x69, HEIGHT},
    {0x6A, TRAY},
    {0x74, LEV1NUM},
};
// clang-format on
