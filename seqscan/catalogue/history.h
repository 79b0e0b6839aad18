// Document history header: the handlers of history.cpp, and the codes they are assigned.
#pragma once

#include "seqscan/dispatch.h"

void FILEID(), RELEASE(), CREATE(), LAST_MOD(), KEYSTROK(), TITLE(), AUTHOR(), OPERATOR(), DISTRIBU(), KEYWORDS(),
    HCOMMENT(), HISTBOT(), TOP();

// clang-format off
inline constexpr Assigned history_codes[] = {
    // code  handler
    {0x20, FILEID},
    {0x21, RELEASE},
    {0x2A, CREATE},
    {0x2B, LAST_MOD},
    {0x2C, KEYSTROK},
    {0x2D, TITLE},
    {0x2E, AUTHOR},
    {0x2F, OPERATOR},
    {0x30, DISTRIBU},
    {0x31, KEYWORDS},
    {0x32, HCOMMENT},
    {0x75, HISTBOT},
    {0x76, TOP},
};
// clang-format on
