// Toggle settings: the handlers of toggles.cpp, and the codes they are assigned.
#pragma once

#include "seqscan/dispatch.h"

namespace seqscan::core {

void TFORMFEE(), TJUSTIFY(), TSPELL(), THYPHEN(), TUNDGAPS(), TPAGEBRE(), TNOTES();

// clang-format off
inline constexpr Assigned toggles_codes[] = {
    // code  handler   name
    {0x18, TFORMFEE, "TFORMFEED"},
    {0x62, TJUSTIFY, "TJUSTIFY"},
    {0x63, TSPELL,   "TSPELL"},
    {0x65, THYPHEN,  "THYPHEN"},
    {0x66, TUNDGAPS, "TUNDGAPS"},
    {0x67, TPAGEBRE, "TPAGEBREAK"},
    {0x68, TNOTES,   "TNOTES"},
};
// clang-format on

}  // namespace seqscan::core
