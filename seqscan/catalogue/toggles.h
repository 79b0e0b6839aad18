// Toggle settings: the handlers of toggles.cpp, and the codes they are assigned.
#pragma once

#include "seqscan/dispatch.h"

void TFORMFEE(), TJUSTIFY(), TSPELL(), THYPHEN(), TUNDGAPS(), TPAGEBRE(), TNOTES();

// clang-format off
inline constexpr Assigned toggles_codes[] = {
    // code  handler
    {0x18, TFORMFEE},
    {0x62, TJUSTIFY},
    {0x63, TSPELL},
    {0x65, THYPHEN},
    {0x66, TUNDGAPS},
    {0x67, TPAGEBRE},
    {0x68, TNOTES},
};
// clang-format on
