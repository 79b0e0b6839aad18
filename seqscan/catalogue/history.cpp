// The document history header: FILE_ID, the history sequences, HISTBOT,
// then TOP, after which the body begins.  FILE_ID marks the document as
// one with a header (FORMATTE), TOP marks the body (INBODY); the word
// counter counts neither the header's sequences nor its text.
#include "history.h"

#include "shapes.h"

namespace {

// clang-format off
constexpr Strings HISTORY[] = {
    // code  name            class  format              need  size  spaced     description                                                    shown
    {0x2D, "TITLE",          2,     "%s ",              1,    128,  SPUPTO(1), "TITLE: %s",                                                   ALONE},
    {0x2E, "AUTHOR",         2,     "%s ",              1,    128,  SPUPTO(1), "AUTHOR: %s",                                                  ALONE},
    {0x2F, "OPERATOR",       2,     "%s ",              1,    128,  SPUPTO(1), "OPERATOR: %s",                                                ALONE},
    {0x30, "DISTRIBUTION",   2,     "%s %s %s %s %s ",  5,    128,  SPUPTO(5), "Distribution:\r\n1. %s\r\n2. %s\r\n3. %s\r\n4. %s\r\n5. %s",  ALONE},
    {0x31, "KEYWORDS",       2,     "%s %s %s %s %s ",  5,    128,  SPUPTO(5), "Keywords:\r\n1. %s\r\n2. %s\r\n3. %s\r\n4. %s\r\n5. %s",      ALONE},
    {0x32, "HCOMMENT",       2,     "%s ",              1,    128,  SPUPTO(1), "COMMENTS: %s",                                                ALONE},
};
// clang-format on
static_assert(ROWSOK(HISTORY, Describe::TEXT), "a history row's description does not fit what its shape passes");

// Dates: year, month, day; shown month/day/year with the year less 1900.
// clang-format off
constexpr Numbers DATES[] = {
    // code  name        class  format         need  description                        shown
    {0x2A, "CREATE",     2,     "%4d %2d %2d", 3,    "CREATED: %02d/%02d/%2d",          ALONE},
    {0x2B, "LAST_MOD",   2,     "%4d %2d %2d", 3,    "LAST MODIFIED: %02d/%02d/%2d",    ALONE},
};
// clang-format on
static_assert(ROWSOK(DATES, Describe::NUMBER), "a date row's description does not fit what its shape passes");

// clang-format off
constexpr Fixed BOUNDS[] = {
    // code  name       class  description                shown  body check
    {0x75, "HISTBOT",   2,     "End Document History",    ALONE, true},
    {0x76, "TOP",       1,     "----- TOP OF FILE -----", ALONE, false},
};
// clang-format on
static_assert(ROWSOK(BOUNDS, Describe::LITERAL), "a history mark's description does not fit what its shape passes");

// clang-format off
constexpr Mixed HEADER[] = {
    // code  name          class  format          need  description                                    shown
    {0x20, "FILE_ID",      2,     "%s %s %6D",    3,    "FILE ID %s  PDF: %s %ld",                     INLINE},
    {0x21, "RELEASE",      2,     "%s ",          1,    "%s",                                          ALONE},
    {0x2C, "KEYSTROKES",   2,     "%8ld %8ld",    2,    "KEYSTROKES: total: %ld, last session: %ld",   ALONE},
};
// clang-format on
static_assert(MIXEDOK(HEADER), "a header row's description has more slots than its format reads fields");

template <const auto& GROUP, int CODE>
void DATE() {
    constexpr const Numbers& row = ROW(GROUP, CODE);
    static constexpr Describe TEXT = row.text;
    SETWHITE(row.wordclass);
    NUMFIELDS<row.format>(row.code, row.name, row.need);
    if (!SHOWING()) return;
    SHOWDESC<TEXT, row.shown>(I2, I3, I1 - 1900);
}

}  // namespace

void TITLE() { STRINGS<HISTORY, 0x2D>(); }
void AUTHOR() { STRINGS<HISTORY, 0x2E>(); }
void OPERATOR() { STRINGS<HISTORY, 0x2F>(); }
void DISTRIBU() { STRINGS<HISTORY, 0x30>(); }
void KEYWORDS() { STRINGS<HISTORY, 0x31>(); }
void HCOMMENT() { STRINGS<HISTORY, 0x32>(); }
void CREATE() { DATE<DATES, 0x2A>(); }
void LAST_MOD() { DATE<DATES, 0x2B>(); }
void HISTBOT() { SHORTSEQ<BOUNDS, 0x75>(); }

// The header starts here: from this sequence on, seqcount counts nothing
// until TOP.  Its closing code 0x20 is a blank; the fields are read before
// the closing is looked for, so the blanks between them are not taken for it.
void FILEID() {
    constexpr const Mixed& row = ROW(HEADER, 0x20);
    static constexpr Describe TEXT = row.text;
    if constexpr (COUNTER) FORMATTE = 1;
    SETWHITE(row.wordclass);
    Payload<row.format> got;
    READPAY<!COUNTER>(got, row.code, row.name, row.need);
    HDRCHK(row.name);
    int32_t number = 0;
    STORE(number, got.number[2]);
    if (!SHOWING()) return;
    SHOWDESC<TEXT, row.shown>(TEXTARG(got, 0, true), TEXTARG(got, 1, true), static_cast<long>(number));
}

// The release string is kept in SEQ and shown as read, its stored blanks
// 0xFF included.
void RELEASE() {
    constexpr const Mixed& row = ROW(HEADER, 0x21);
    static constexpr Describe TEXT = row.text;
    SETWHITE(row.wordclass);
    Payload<row.format, sizeof SEQ> got;
    READPAY<!COUNTER>(got, row.code, row.name, row.need);
    HDRCHK(row.name);
    if (!SHOWING()) return;
    std::memcpy(SEQ, got.text[0], got.len[0]);
    SEQ[got.len[0]] = 0;
    SHOWDESC<TEXT, row.shown>(Arg(SEQ, got.len[0], false));
}

void KEYSTROK() {
    constexpr const Mixed& row = ROW(HEADER, 0x2C);
    static constexpr Describe TEXT = row.text;
    SETWHITE(row.wordclass);
    Payload<row.format> got;
    READPAY<false>(got, row.code, row.name, row.need);
    int32_t total = 0, last = 0;
    STORE(total, got.number[0]);
    STORE(last, got.number[1]);
    if (!SHOWING()) return;
    SHOWDESC<TEXT, row.shown>(static_cast<long>(total), static_cast<long>(last));
}

// The body begins after TOP's closing.
void TOP() {
    constexpr const Fixed& row = ROW(BOUNDS, 0x76);
    static constexpr Describe TEXT = row.text;
    SETWHITE(row.wordclass);
    CLOSESHORT(row.name);
    INBODY = 1;
    SHOWDESC<TEXT, row.shown>();
}
