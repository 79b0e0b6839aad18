// Toggle settings: the handlers of toggles.cpp, and the codes they are assigned.
#pragma once

#include "seqscan/dispatch.h"

namespace seqscan::core {

void TFORMFEE(), TJUSTIFY(), TSPELL(), THYPHEN(), TUNDGAPS(), TPAGEBRE(), TNOTES();

// clang-format off
inline constexpr Assigned toggles_codes[] = {
    // code  handler   name          kind          role                     fields
    {0x18, TFORMFEE, "TFORMFEED",  Kind::Toggle, Role::FormFeedsOff,      ""},
    {0x62, TJUSTIFY, "TJUSTIFY",   Kind::Toggle, Role::Justify,           "from:flag to:flag"},
    {0x63, TSPELL,   "TSPELL",     Kind::Toggle, Role::SpellCheck,        "from:flag to:flag"},
    {0x65, THYPHEN,  "THYPHEN",    Kind::Toggle, Role::Hyphenation,       "from:flag to:flag"},
    {0x66, TUNDGAPS, "TUNDGAPS",   Kind::Toggle, Role::UnderlineGaps,     "from:flag to:flag"},
    {0x67, TPAGEBRE, "TPAGEBREAK", Kind::Toggle, Role::PageBreakDisplay,  "on:flag"},
    {0x68, TNOTES,   "TNOTES",     Kind::Toggle, Role::FootnotePlacement, "first:flag at_end:flag"},
};
// clang-format on

}  // namespace seqscan::core
