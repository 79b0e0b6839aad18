// Document history header: the handlers of history.cpp, and the codes they are assigned.
#pragma once

#include "seqscan/dispatch.h"

namespace seqscan::core {

void FILEID(), RELEASE(), CREATE(), LAST_MOD(), KEYSTROK(), TITLE(), AUTHOR(), OPERATOR(), DISTRIBU(), KEYWORDS(),
    HCOMMENT(), HISTBOT(), TOP();

// clang-format off
inline constexpr Assigned history_codes[] = {
    // code  handler   name
    {0x20, FILEID,   "FILE_ID"},
    {0x21, RELEASE,  "RELEASE"},
    {0x2A, CREATE,   "CREATE"},
    {0x2B, LAST_MOD, "LAST_MOD"},
    {0x2C, KEYSTROK, "KEYSTROKES"},
    {0x2D, TITLE,    "TITLE"},
    {0x2E, AUTHOR,   "AUTHOR"},
    {0x2F, OPERATOR, "OPERATOR"},
    {0x30, DISTRIBU, "DISTRIBUTION"},
    {0x31, KEYWORDS, "KEYWORDS"},
    {0x32, HCOMMENT, "HCOMMENT"},
    {0x75, HISTBOT,  "HISTBOT"},
    {0x76, TOP,      "TOP"},
};
// clang-format on

}  // namespace seqscan::core
