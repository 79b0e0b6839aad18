// Inline character and line marks: the handlers of marks.cpp, and the codes they are assigned.
#pragma once

#include "seqscan/dispatch.h"

namespace seqscan::core {

// Pairs each code with the handler that reads its sequence, the name, kind and role it is known
// by, and the fields it yields. The handlers take no arguments and return nothing: they work on
// the state reached through sc(), and each has its code written into its body in marks.cpp, so a
// code changed here must change there too. ITALIC, for example, is 0x04 here and short_seq<marks,
// 0x04> there. Field names follow the order of reading: "value1 value2" matches the two numbers of
// BUNDENT's format, and an empty string means no fields. Codes skipped here, such as 0x0B and
// 0x12, are assigned in merge_codes.
void SOFTSPAC(), SOFTLINE(), ITALIC(), BOLD(), UNDERLIN(), DOUBLE(), SUBSCRIP(), SUPERSCR(), STRIKEOU(), NONBREAK(),
    OVERPRIN(), CENTER(), LINDENT(), BINDENT(), LUNDENT(), BUNDENT(), SOFTHYPH(), IHYPHEN(), HINDENT(), PINDENT();

// clang-format off
inline constexpr Assigned marks_codes[] = {
    // code  handler   name          kind             role                   fields
    {0x02, SOFTSPAC, "SOFTSPACE",  Kind::Mark,      Role::SoftSpace,       "dots"},
    {0x03, SOFTLINE, "SOFTLINE",   Kind::Mark,      Role::SoftLine,        ""},
    {0x04, ITALIC,   "ITALIC",     Kind::Attribute, Role::Italic,          ""},
    {0x05, BOLD,     "BOLD",       Kind::Attribute, Role::Bold,            ""},
    {0x06, UNDERLIN, "UNDERLINE",  Kind::Attribute, Role::Underline,       ""},
    {0x07, DOUBLE,   "DOUBLE",     Kind::Attribute, Role::Double,          ""},
    {0x08, SUBSCRIP, "SUB",        Kind::Attribute, Role::Subscript,       ""},
    {0x09, SUPERSCR, "SUPER",      Kind::Attribute, Role::Superscript,     ""},
    {0x0A, STRIKEOU, "STRIKEOUT",  Kind::Attribute, Role::Strikeout,       ""},
    {0x10, NONBREAK, "NONBREAK",   Kind::Mark,      Role::NonBreaking,     ""},
    {0x11, OVERPRIN, "OVERPRINT",  Kind::Mark,      Role::Overprint,       ""},
    {0x13, CENTER,   "CENTER",     Kind::Mark,      Role::Center,          ""},
    {0x14, LINDENT,  "LINDENT",    Kind::Mark,      Role::LeftIndent,      ""},
    {0x15, BINDENT,  "BINDENT",    Kind::Mark,      Role::BothIndent,      ""},
    {0x16, LUNDENT,  "LUNDENT",    Kind::Mark,      Role::LeftUndent,      ""},
    {0x17, BUNDENT,  "BUNDENT",    Kind::Mark,      Role::BothUndent,      "value1 value2"},
    {0x1E, SOFTHYPH, "SOFTHYPHEN", Kind::Mark,      Role::SoftHyphen,      ""},
    {0x1F, IHYPHEN,  "IHYPHEN",    Kind::Mark,      Role::Hyphen,          ""},
    {0x28, HINDENT,  "HINDENT",    Kind::Mark,      Role::HangingIndent,   ""},
    {0x29, PINDENT,  "PINDENT",    Kind::Mark,      Role::ParagraphIndent, ""},
};
// clang-format on

}  // namespace seqscan::core
