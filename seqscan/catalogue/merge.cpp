// Merge-print and cross-reference sequences: instructions for printing
// (data files, variables, prompts, messages, conditions, repeats, copies)
// and page marks, page references and index entries.  Neither program
// carries them out; each is read and described.  Strings hold their blanks
// as 0xFF; only the strings marked "spaced" get them back.
#include "merge.h"

#include "shapes.h"

namespace {

// clang-format off
constexpr Strings MERGE[] = {
    // code  name        class  format      need  size  spaced     description                shown
    {0x0B, "MARKPAGE",   2,     "%s ",      1,    128,  SPUPTO(1), "MARK PAGE %s",            INLINE},
    {0x0C, "REFER",      2,     "%s ",      1,    128,  SPUPTO(1), "REFER TO PAGE %s",        INLINE},
    {0x12, "INDEX",      1,     "%s %s %s", 3,    128,  SPUPTO(3), nullptr,                   INLINE},
    {0x4B, "READV",      2,     "%s ",      1,    128,  SPUPTO(1), "LOAD DATA %s",            ALONE},
    {0x4C, "DATAF",      2,     "%s ",      1,    64,   SPNONE,    "SELECT DATA FILE %s",     ALONE},
    {0x4D, "SETV",       2,     "%s %s ",   2,    128,  SPNONE,    "USE %s FOR %s",           ALONE},
    {0x4E, "REPEAT",     2,     "%s ",      1,    6,    SPNONE,    "REPEAT %s TIMES",         ALONE},
    {0x50, "DISP",       2,     "%s ",      1,    128,  SPUPTO(1), "MESSAGE %s",              ALONE},
    {0x51, "INSERTF",    2,     "%s ",      1,    64,   SPNONE,    "INSERT DOCUMENT %s",      ALONE},
    {0x52, "CNDSHN",     2,     "%s ",      1,    128,  SPUPTO(1), "CONDITION %s",            ALONE},
};
// clang-format on
static_assert(ROWSOK(MERGE, Describe::TEXT), "a merge row's description does not fit what its shape passes");

// clang-format off
constexpr Fixed CONTROLS[] = {
    // code  name        class  description      shown   body check
    {0x0E, "PAUSE",      2,     "PAUSE",         ALONE,  false},
    {0x53, "OTHRWIS",    2,     "OTHERWISE",     ALONE,  false},
    {0x54, "ENDCND",     2,     "END CONDITION", INLINE, false},
    {0x55, "NXTCPY",     2,     "NEXT COPY",     ALONE,  false},
};
// clang-format on
static_assert(ROWSOK(CONTROLS, Describe::LITERAL), "a merge control's description does not fit what its shape passes");

// clang-format off
constexpr Mixed ASKING[] = {
    // code  name     class  format      need  description                                     shown
    {0x4F, "ASKV",    2,     "%s %s %d", 3,    "ASK FOR %s WITH PROMPT %s MAXIMUM LENGTH %d",  ALONE},
};
// clang-format on
static_assert(MIXEDOK(ASKING), "a prompt row's description has more slots than its format reads fields");

}  // namespace

void MARKPAGE() { STRINGS<MERGE, 0x0B>(); }
void REFER() { STRINGS<MERGE, 0x0C>(); }
void READV() { STRINGS<MERGE, 0x4B>(); }
void DATAF() { STRINGS<MERGE, 0x4C>(); }
void SETV() { STRINGS<MERGE, 0x4D>(); }
void DISP() { STRINGS<MERGE, 0x50>(); }
void INSERTF() { STRINGS<MERGE, 0x51>(); }
void CNDSHN() { STRINGS<MERGE, 0x52>(); }
void PAUSE() { SHORTSEQ<CONTROLS, 0x0E>(); }
void OTHRWIS() { SHORTSEQ<CONTROLS, 0x53>(); }
void ENDCND() { SHORTSEQ<CONTROLS, 0x54>(); }
void NXTCPY() { SHORTSEQ<CONTROLS, 0x55>(); }

// An index entry: the entry, a subentry (none when its first byte is 0x00)
// and a flag (boldface when its first byte is 0x01).
void INDEX() {
    static constexpr Describe WITHSUB = "INDEX ENTRY %s SUBENTRY %s%s", ENTRYONLY = "INDEX ENTRY %s%s";
    auto got = TEXTFIELDS<MERGE, 0x12>();
    if (!SHOWING()) return;
    const char* bold = got.at(2) == 0x01 ? " BOLDFACE" : "";
    if (got.at(1) != 0)
        SHOWDESC<WITHSUB, INLINE>(FIELD<MERGE, 0x12>(got, 0), FIELD<MERGE, 0x12>(got, 1), bold);
    else
        SHOWDESC<ENTRYONLY, INLINE>(FIELD<MERGE, 0x12>(got, 0), bold);
}

// A count, or '$' first for "until the end of the data".
void REPEAT() {
    static constexpr Describe TEXT = ROW(MERGE, 0x4E).text, UNTILEND = "REPEAT UNTIL END OF DATA";
    auto got = TEXTFIELDS<MERGE, 0x4E>();
    if (!SHOWING()) return;
    if (got.at(0) == '$')
        SHOWDESC<UNTILEND, ALONE>();
    else
        SHOWDESC<TEXT, ALONE>(FIELD<MERGE, 0x4E>(got, 0));
}

// Two strings and a number; only the prompt gets its blanks back.
void ASKV() {
    constexpr const Mixed& row = ROW(ASKING, 0x4F);
    static constexpr Describe TEXT = row.text;
    SETWHITE(row.wordclass);
    Payload<row.format> got;
    READPAY<!COUNTER>(got, row.code, row.name, row.need);
    int16_t length = 0;
    STORE(length, got.number[2]);
    if (!SHOWING()) return;
    SHOWDESC<TEXT, row.shown>(TEXTARG(got, 0, false), TEXTARG(got, 1, true), length);
}
