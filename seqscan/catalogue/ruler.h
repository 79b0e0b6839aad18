// Ruler line: the handlers of ruler.cpp, and the codes they are assigned.
#pragma once

#include "seqscan/dispatch.h"

namespace seqscan::core {

void RULER();

// clang-format off
inline constexpr Assigned ruler_codes[] = {
    // code  handler name
    {0x5B, RULER, "RULER"},
};
// clang-format on

}  // namespace seqscan::core
