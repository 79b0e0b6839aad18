// Merge-print and cross-reference sequences: the handlers of merge.cpp, and the codes they are assigned.
#pragma once

#include "seqscan/dispatch.h"

namespace seqscan::core {

void MARKPAGE(), REFER(), PAUSE(), INDEX(), READV(), DATAF(), SETV(), REPEAT(), ASKV(), DISP(), INSERTF(), CNDSHN(),
    OTHRWIS(), ENDCND(), NXTCPY();

// clang-format off
inline constexpr Assigned merge_codes[] = {
    // code  handler   name
    {0x0B, MARKPAGE, "MARKPAGE"},
    {0x0C, REFER,    "REFER"},
    {0x0E, PAUSE,    "PAUSE"},
    {0x12, INDEX,    "INDEX"},
    {0x4B, READV,    "READV"},
    {0x4C, DATAF,    "DATAF"},
    {0x4D, SETV,     "SETV"},
    {0x4E, REPEAT,   "REPEAT"},
    {0x4F, ASKV,     "ASKV"},
    {0x50, DISP,     "DISP"},
    {0x51, INSERTF,  "INSERTF"},
    {0x52, CNDSHN,   "CNDSHN"},
    {0x53, OTHRWIS,  "OTHRWIS"},
    {0x54, ENDCND,   "ENDCND"},
    {0x55, NXTCPY,   "NXTCPY"},
};
// clang-format on

}  // namespace seqscan::core
