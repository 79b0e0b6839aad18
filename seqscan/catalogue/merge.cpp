// Merge-print and cross-reference sequences: instructions for printing
// (data files, variables, prompts, messages, conditions, repeats, copies)
// and page marks, page references and index entries.  Neither program
// carries them out; each is read and described.  Strings hold their blanks
// as 0xFF; only the strings marked "spaced" get them back.
#include "merge.h"

#include "shapes.h"

namespace seqscan::core {

namespace {

// clang-format off
constexpr StringsRow merge[] = {
    // code  name        class  format      need  size  spaced     description                shown
    {0x0B, "MARKPAGE",   2,     "%s ",      1,    128,  spaced_upto(1), "MARK PAGE %s",            Inline},
    {0x0C, "REFER",      2,     "%s ",      1,    128,  spaced_upto(1), "REFER TO PAGE %s",        Inline},
    {0x12, "INDEX",      1,     "%s %s %s", 3,    128,  spaced_upto(3), nullptr,                   Inline},
    {0x4B, "READV",      2,     "%s ",      1,    128,  spaced_upto(1), "LOAD DATA %s",            Alone},
    {0x4C, "DATAF",      2,     "%s ",      1,    64,   no_spaces,    "SELECT DATA FILE %s",     Alone},
    {0x4D, "SETV",       2,     "%s %s ",   2,    128,  no_spaces,    "USE %s FOR %s",           Alone},
    {0x4E, "REPEAT",     2,     "%s ",      1,    6,    no_spaces,    "REPEAT %s TIMES",         Alone},
    {0x50, "DISP",       2,     "%s ",      1,    128,  spaced_upto(1), "MESSAGE %s",              Alone},
    {0x51, "INSERTF",    2,     "%s ",      1,    64,   no_spaces,    "INSERT DOCUMENT %s",      Alone},
    {0x52, "CNDSHN",     2,     "%s ",      1,    128,  spaced_upto(1), "CONDITION %s",            Alone},
};
// clang-format on
static_assert(rows_ok(merge, Describe::Text), "a merge row's description does not fit what its shape passes");

// clang-format off
constexpr ShortRow controls[] = {
    // code  name        class  description      shown   body check
    {0x0E, "PAUSE",      2,     "PAUSE",         Alone,  false},
    {0x53, "OTHRWIS",    2,     "OTHERWISE",     Alone,  false},
    {0x54, "ENDCND",     2,     "END CONDITION", Inline, false},
    {0x55, "NXTCPY",     2,     "NEXT COPY",     Alone,  false},
};
// clang-format on
static_assert(rows_ok(controls, Describe::Literal), "a merge control's description does not fit what its shape passes");

// clang-format off
constexpr FieldsRow asking[] = {
    // code  name     class  format      need  description                                     shown
    {0x4F, "ASKV",    2,     "%s %s %d", 3,    "ASK FOR %s WITH PROMPT %s MAXIMUM LENGTH %d",  Alone},
};
// clang-format on
static_assert(fields_fit(asking), "a prompt row's description has more slots than its format reads fields");

}  // namespace

void MARKPAGE() { strings_seq<merge, 0x0B>(); }
void REFER() { strings_seq<merge, 0x0C>(); }
void READV() { strings_seq<merge, 0x4B>(); }
void DATAF() { strings_seq<merge, 0x4C>(); }
void SETV() { strings_seq<merge, 0x4D>(); }
void DISP() { strings_seq<merge, 0x50>(); }
void INSERTF() { strings_seq<merge, 0x51>(); }
void CNDSHN() { strings_seq<merge, 0x52>(); }
void PAUSE() { short_seq<controls, 0x0E>(); }
void OTHRWIS() { short_seq<controls, 0x53>(); }
void ENDCND() { short_seq<controls, 0x54>(); }
void NXTCPY() { short_seq<controls, 0x55>(); }

// An index entry: the entry, a subentry (none when its first byte is 0x00)
// and a flag (boldface when its first byte is 0x01).  The flag picks the
// description rather than filling a slot, so that the values a reader is
// handed are the entry and the subentry alone.
void INDEX() {
    static constexpr Describe with_sub = "INDEX ENTRY %s SUBENTRY %s",
                              with_sub_bold = "INDEX ENTRY %s SUBENTRY %s BOLDFACE", entry_only = "INDEX ENTRY %s",
                              entry_bold = "INDEX ENTRY %s BOLDFACE";
    auto got = row_fields<merge, 0x12>();
    if (!showing()) return;
    bool bold = got.at(2) == 0x01;
    if (got.at(1) != 0) {
        if (bold)
            show_desc<with_sub_bold, Inline>(field_arg<merge, 0x12>(got, 0), field_arg<merge, 0x12>(got, 1));
        else
            show_desc<with_sub, Inline>(field_arg<merge, 0x12>(got, 0), field_arg<merge, 0x12>(got, 1));
    } else {
        if (bold)
            show_desc<entry_bold, Inline>(field_arg<merge, 0x12>(got, 0));
        else
            show_desc<entry_only, Inline>(field_arg<merge, 0x12>(got, 0));
    }
}

// A count, or '$' first for "until the end of the data".
void REPEAT() {
    static constexpr Describe desc = row_of(merge, 0x4E).text, until_end = "REPEAT UNTIL END OF DATA";
    auto got = row_fields<merge, 0x4E>();
    if (!showing()) return;
    if (got.at(0) == '$')
        show_desc<until_end, Alone>();
    else
        show_desc<desc, Alone>(field_arg<merge, 0x4E>(got, 0));
}

// Two strings and a number; only the prompt gets its blanks back.
void ASKV() {
    static constexpr Describe desc = row_of(asking, 0x4F).text;
    auto got = row_fields<asking, 0x4F>();
    if (!showing()) return;
    int16_t length = 0;
    store(length, got.number[2]);
    show_desc<desc, row_of(asking, 0x4F).shown>(text_arg(got, 0, false), text_arg(got, 1, true), length);
}

}  // namespace seqscan::core
