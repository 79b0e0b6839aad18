// Ruler line: the handlers of ruler.cpp, and the codes they are assigned.
#pragma once

#include "seqscan/dispatch.h"

namespace seqscan::core {

void RULER();

// clang-format off
inline constexpr Assigned ruler_codes[] = {
    // code  handler name     kind         role             fields
    {0x5B, RULER, "RULER", Kind::Ruler, Role::RulerLine, "image1:text image2:text"},
};
// clang-format on

}  // namespace seqscan::core
