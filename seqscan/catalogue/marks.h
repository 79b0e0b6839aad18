// Inline character and line marks: the handlers of marks.cpp, and the codes they are assigned.
#pragma once

#include "seqscan/dispatch.h"

namespace seqscan::core {

void SOFTSPAC(), SOFTLINE(), ITALIC(), BOLD(), UNDERLIN(), DOUBLE(), SUBSCRIP(), SUPERSCR(), STRIKEOU(), NONBREAK(),
    OVERPRIN(), CENTER(), LINDENT(), BINDENT(), LUNDENT(), BUNDENT(), SOFTHYPH(), IHYPHEN(), HINDENT(), PINDENT();

// clang-format off
inline constexpr Assigned marks_codes[] = {
    // code  handler   name
    {0x02, SOFTSPAC, "SOFTSPACE"},
    {0x03, SOFTLINE, "SOFTLINE"},
    {0x04, ITALIC,   "ITALIC"},
    {0x05, BOLD,     "BOLD"},
    {0x06, UNDERLIN, "UNDERLINE"},
    {0x07, DOUBLE,   "DOUBLE"},
    {0x08, SUBSCRIP, "SUB"},
    {0x09, SUPERSCR, "SUPER"},
    {0x0A, STRIKEOU, "STRIKEOUT"},
    {0x10, NONBREAK, "NONBREAK"},
    {0x11, OVERPRIN, "OVERPRINT"},
    {0x13, CENTER,   "CENTER"},
    {0x14, LINDENT,  "LINDENT"},
    {0x15, BINDENT,  "BINDENT"},
    {0x16, LUNDENT,  "LUNDENT"},
    {0x17, BUNDENT,  "BUNDENT"},
    {0x1E, SOFTHYPH, "SOFTHYPHEN"},
    {0x1F, IHYPHEN,  "IHYPHEN"},
    {0x28, HINDENT,  "HINDENT"},
    {0x29, PINDENT,  "PINDENT"},
};
// clang-format on

}  // namespace seqscan::core
