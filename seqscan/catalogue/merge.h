// Merge-print and cross-reference sequences: the handlers of merge.cpp, and the codes they are assigned.
#pragma once

#include "seqscan/dispatch.h"

void MARKPAGE(), REFER(), PAUSE(), INDEX(), READV(), DATAF(), SETV(), REPEAT(), ASKV(), DISP(), INSERTF(), CNDSHN(),
    OTHRWIS(), ENDCND(), NXTCPY();

// clang-format off
inline constexpr Assigned merge_codes[] = {
    // code  handler
    {0x0B, MARKPAGE},
    {0x0C, REFER},
    {0x0E, PAUSE},
    {0x12, INDEX},
    {0x4B, READV},
    {0x4C, DATAF},
    {0x4D, SETV},
    {0x4E, REPEAT},
    {0x4F, ASKV},
    {0x50, DISP},
    {0x51, INSERTF},
    {0x52, CNDSHN},
    {0x53, OTHRWIS},
    {0x54, ENDCND},
    {0x55, NXTCPY},
};
// clang-format on
