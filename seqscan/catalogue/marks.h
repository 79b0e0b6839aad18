// Inline character and line marks: the handlers of marks.cpp, and the codes they are assigned.
#pragma once

#include "seqscan/dispatch.h"

void SOFTSPAC(), SOFTLINE(), ITALIC(), BOLD(), UNDERLIN(), DOUBLE(), SUBSCRIP(), SUPERSCR(), STRIKEOU(), NONBREAK(),
    OVERPRIN(), CENTER(), LINDENT(), BINDENT(), LUNDENT(), BUNDENT(), SOFTHYPH(), IHYPHEN(), HINDENT(), PINDENT();

// clang-format off
inline constexpr Assigned marks_codes[] = {
    // code  handler
    {0x02, SOFTSPAC},
    {0x03, SOFTLINE},
    {0x04, ITALIC},
    {0x05, BOLD},
    {0x06, UNDERLIN},
    {0x07, DOUBLE},
    {0x08, SUBSCRIP},
    {0x09, SUPERSCR},
    {0x0A, STRIKEOU},
    {0x10, NONBREAK},
    {0x11, OVERPRIN},
    {0x13, CENTER},
    {0x14, LINDENT},
    {0x15, BINDENT},
    {0x16, LUNDENT},
    {0x17, BUNDENT},
    {0x1E, SOFTHYPH},
    {0x1F, IHYPHEN},
    {0x28, HINDENT},
    {0x29, PINDENT},
};
// clang-format on
