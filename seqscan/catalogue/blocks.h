// Block sequences: the handlers of blocks.cpp, and the codes they are assigned.
#pragma once

#include "seqscan/dispatch.h"

void FOOTNOTE(), HEADEVEN(), HEADODD(), HEADBOTH(), FOOTEVEN(), FOOTODD(), FOOTBOTH(), COMMENT(), LEVEL1(), LEVEL2(),
    LEVEL3(), LEVEL4(), APPENDIX(), CONTENTS(), FIGURE(), TABLE();

// clang-format off
inline constexpr Assigned blocks_codes[] = {
    // code  handler
    {0x1A, FOOTNOTE},
    {0x40, HEADEVEN},
    {0x41, HEADODD},
    {0x42, HEADBOTH},
    {0x43, FOOTEVEN},
    {0x44, FOOTODD},
    {0x45, FOOTBOTH},
    {0x46, COMMENT},
    {0x6B, LEVEL1},
    {0x6C, LEVEL2},
    {0x6D, LEVEL3},
    {0x6E, LEVEL4},
    {0x6F, APPENDIX},
    {0x70, CONTENTS},
    {0x71, FIGURE},
    {0x72, TABLE},
};
// clang-format on
