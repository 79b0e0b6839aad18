// Merge-print and cross-reference sequences: the handlers of merge.cpp, and the codes they are assigned.
#pragma once

#include "seqscan/dispatch.h"

namespace seqscan::core {

// Ties each merge or page-reference code to its handler and names the fields in the order the
// handler's format reads them. Those names must keep step with the rows in merge.cpp, which the
// handlers find by the same code. A suffix tells how a field is taken, and a bare name is a
// number: ASKV reads "%s %s %d", hence two texts and a plain length. REPEAT's count is text
// because it may start with '$' instead of a digit. INDEX lists its third string as a flag, since
// it only selects the wording shown.
void MARKPAGE(), REFER(), PAUSE(), INDEX(), READV(), DATAF(), SETV(), REPEAT(), ASKV(), DISP(), INSERTF(), CNDSHN(),
    OTHRWIS(), ENDCND(), NXTCPY();

// clang-format off
inline constexpr Assigned merge_codes[] = {
    // code  handler   name        kind                 role                  fields
    {0x0B, MARKPAGE, "MARKPAGE", Kind::PageMark,      Role::PageMark,       "mark:text"},
    {0x0C, REFER,    "REFER",    Kind::PageReference, Role::PageReference,  "mark:text"},
    {0x0E, PAUSE,    "PAUSE",    Kind::Merge,         Role::Pause,          ""},
    {0x12, INDEX,    "INDEX",    Kind::IndexEntry,    Role::IndexEntry,     "entry:text subentry:text boldface:flag"},
    {0x4B, READV,    "READV",    Kind::Merge,         Role::LoadVariables,  "variables:names"},
    {0x4C, DATAF,    "DATAF",    Kind::Merge,         Role::DataFile,       "file:text"},
    {0x4D, SETV,     "SETV",     Kind::Merge,         Role::SetVariable,    "value:text variable:text"},
    {0x4E, REPEAT,   "REPEAT",   Kind::Merge,         Role::Repeat,         "count:text"},
    {0x4F, ASKV,     "ASKV",     Kind::Merge,         Role::AskVariable,    "variable:text prompt:text length"},
    {0x50, DISP,     "DISP",     Kind::Merge,         Role::Message,        "message:text"},
    {0x51, INSERTF,  "INSERTF",  Kind::Merge,         Role::InsertDocument, "file:text"},
    {0x52, CNDSHN,   "CNDSHN",   Kind::Merge,         Role::Condition,      "condition:text"},
    {0x53, OTHRWIS,  "OTHRWIS",  Kind::Merge,         Role::Otherwise,      ""},
    {0x54, ENDCND,   "ENDCND",   Kind::Merge,         Role::EndCondition,   ""},
    {0x55, NXTCPY,   "NXTCPY",   Kind::Merge,         Role::NextCopy,       ""},
};
// clang-format on

}  // namespace seqscan::core
