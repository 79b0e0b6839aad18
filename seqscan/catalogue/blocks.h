// Block sequences: the handlers of blocks.cpp, and the codes they are assigned.
#pragma once

#include "seqscan/dispatch.h"

namespace seqscan::core {

// Ties each block sequence's code to its handler, name, kind, role and field names. The codes and
// names repeat those of the table in blocks.cpp, where a handler finds its own row by code at
// compile time, so a new block needs a row in both tables as well as a handler. block_code goes
// the other way, from an environment number to a code, and returns -1 when no row uses that
// number. FOOTNOTE lists six fields because its handler shows a running note number before the
// five values; the other fifteen list five.
void FOOTNOTE(), HEADEVEN(), HEADODD(), HEADBOTH(), FOOTEVEN(), FOOTODD(), FOOTBOTH(), COMMENT(), LEVEL1(), LEVEL2(),
    LEVEL3(), LEVEL4(), APPENDIX(), CONTENTS(), FIGURE(), TABLE();

// The code of the block sequence that uses environment `env` (0 to 15).
int block_code(int env);

// clang-format off
inline constexpr Assigned blocks_codes[] = {
    // code  handler   name        kind         role              fields
    {0x1A, FOOTNOTE, "FOOTNOTE", Kind::Block, Role::Footnote,   "number:note value1 value2 value3 value4 value5"},
    {0x40, HEADEVEN, "HEADEVEN", Kind::Block, Role::HeaderEven, "value1 value2 value3 value4 value5"},
    {0x41, HEADODD,  "HEADODD",  Kind::Block, Role::HeaderOdd,  "value1 value2 value3 value4 value5"},
    {0x42, HEADBOTH, "HEADBOTH", Kind::Block, Role::HeaderBoth, "value1 value2 value3 value4 value5"},
    {0x43, FOOTEVEN, "FOOTEVEN", Kind::Block, Role::FooterEven, "value1 value2 value3 value4 value5"},
    {0x44, FOOTODD,  "FOOTODD",  Kind::Block, Role::FooterOdd,  "value1 value2 value3 value4 value5"},
    {0x45, FOOTBOTH, "FOOTBOTH", Kind::Block, Role::FooterBoth, "value1 value2 value3 value4 value5"},
    {0x46, COMMENT,  "COMMENT",  Kind::Block, Role::Comment,    "value1 value2 value3 value4 value5"},
    {0x6B, LEVEL1,   "LEVEL1",   Kind::Block, Role::Level1,     "value1 value2 value3 value4 value5"},
    {0x6C, LEVEL2,   "LEVEL2",   Kind::Block, Role::Level2,     "value1 value2 value3 value4 value5"},
    {0x6D, LEVEL3,   "LEVEL3",   Kind::Block, Role::Level3,     "value1 value2 value3 value4 value5"},
    {0x6E, LEVEL4,   "LEVEL4",   Kind::Block, Role::Level4,     "value1 value2 value3 value4 value5"},
    {0x6F, APPENDIX, "APPENDIX", Kind::Block, Role::Appendix,   "value1 value2 value3 value4 value5"},
    {0x70, CONTENTS, "CONTENTS", Kind::Block, Role::Contents,   "value1 value2 value3 value4 value5"},
    {0x71, FIGURE,   "FIGURE",   Kind::Block, Role::Figure,     "value1 value2 value3 value4 value5"},
    {0x72, TABLE,    "TABLE",    Kind::Block, Role::Table,      "value1 value2 value3 value4 value5"},
};
// clang-format on

}  // namespace seqscan::core
