// Document history header: the handlers of history.cpp, and the codes they are assigned.
#pragma once

#include "seqscan/dispatch.h"

namespace seqscan::core {

// Ties the codes of the document history header to the functions that handle them, with the kind,
// role and field names each is known by. The table joins the other groups' in catalogue.h, where a
// code used twice stops the build. A handler finds its row in history.cpp by a code written there
// again, so a changed code must change in both places. Field words need not match the numbers
// read: CREATE reads year, month and day but names one "date:date".
void FILEID(), RELEASE(), CREATE(), LAST_MOD(), KEYSTROK(), TITLE(), AUTHOR(), OPERATOR(), DISTRIBU(), KEYWORDS(),
    HCOMMENT(), HISTBOT(), TOP();

// clang-format off
inline constexpr Assigned history_codes[] = {
    // code  handler   name            kind           role                  fields
    {0x20, FILEID,   "FILE_ID",      Kind::History, Role::FileId,         "file:text pdf:text number"},
    {0x21, RELEASE,  "RELEASE",      Kind::History, Role::Release,        "release:text"},
    {0x2A, CREATE,   "CREATE",       Kind::History, Role::Created,        "date:date"},
    {0x2B, LAST_MOD, "LAST_MOD",     Kind::History, Role::LastModified,   "date:date"},
    {0x2C, KEYSTROK, "KEYSTROKES",   Kind::History, Role::Keystrokes,     "total last_session"},
    {0x2D, TITLE,    "TITLE",        Kind::History, Role::Title,          "title:text"},
    {0x2E, AUTHOR,   "AUTHOR",       Kind::History, Role::Author,         "author:text"},
    {0x2F, OPERATOR, "OPERATOR",     Kind::History, Role::Operator,       "operator:text"},
    {0x30, DISTRIBU, "DISTRIBUTION", Kind::History, Role::Distribution,   "names:list"},
    {0x31, KEYWORDS, "KEYWORDS",     Kind::History, Role::Keywords,       "keywords:list"},
    {0x32, HCOMMENT, "HCOMMENT",     Kind::History, Role::HistoryComment, "comment:text"},
    {0x75, HISTBOT,  "HISTBOT",      Kind::History, Role::HistoryEnd,     ""},
    {0x76, TOP,      "TOP",          Kind::History, Role::Top,            ""},
};
// clang-format on

}  // namespace seqscan::core
