// Block sequences: the handlers of blocks.cpp, and the codes they are assigned.
#pragma once

#include "seqscan/dispatch.h"

namespace seqscan::core {

void FOOTNOTE(), HEADEVEN(), HEADODD(), HEADBOTH(), FOOTEVEN(), FOOTODD(), FOOTBOTH(), COMMENT(), LEVEL1(), LEVEL2(),
    LEVEL3(), LEVEL4(), APPENDIX(), CONTENTS(), FIGURE(), TABLE();

// The name of the block sequence that uses environment `env` (0 to 15).
const char* block_name(int env);

// clang-format off
inline constexpr Assigned blocks_codes[] = {
    // code  handler   name
    {0x1A, FOOTNOTE, "FOOTNOTE"},
    {0x40, HEADEVEN, "HEADEVEN"},
    {0x41, HEADODD,  "HEADODD"},
    {0x42, HEADBOTH, "HEADBOTH"},
    {0x43, FOOTEVEN, "FOOTEVEN"},
    {0x44, FOOTODD,  "FOOTODD"},
    {0x45, FOOTBOTH, "FOOTBOTH"},
    {0x46, COMMENT,  "COMMENT"},
    {0x6B, LEVEL1,   "LEVEL1"},
    {0x6C, LEVEL2,   "LEVEL2"},
    {0x6D, LEVEL3,   "LEVEL3"},
    {0x6E, LEVEL4,   "LEVEL4"},
    {0x6F, APPENDIX, "APPENDIX"},
    {0x70, CONTENTS, "CONTENTS"},
    {0x71, FIGURE,   "FIGURE"},
    {0x72, TABLE,    "TABLE"},
};
// clang-format on

}  // namespace seqscan::core
