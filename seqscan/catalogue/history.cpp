// The document history header: FILE_ID, the history sequences, HISTBOT,
// then TOP, after which the body begins.  FILE_ID marks the document as
// one with a header (FORMATTE), TOP marks the body (INBODY); the word
// counter counts neither the header's sequences nor its text.
#include "catalogue.h"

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

void DATE(const Numbers& row) {
    SETWHITE(row.wordclass);
    NUMFIELDS(row.code, row.name, row.format, row.need);
    if (!SHOWING()) return;
    SHOWDESC(row.shown, row.text, {I2, I3, I1 - 1900});
}

}  // namespace

void TITLE() { STRINGS(ROW(HISTORY, 0x2D)); }
void AUTHOR() { STRINGS(ROW(HISTORY, 0x2E)); }
void OPERATOR() { STRINGS(ROW(HISTORY, 0x2F)); }
void DISTRIBU() { STRINGS(ROW(HISTORY, 0x30)); }
void KEYWORDS() { STRINGS(ROW(HISTORY, 0x31)); }
void HCOMMENT() { STRINGS(ROW(HISTORY, 0x32)); }
void CREATE() { DATE(ROW(DATES, 0x2A)); }
void LAST_MOD() { DATE(ROW(DATES, 0x2B)); }
void HISTBOT() { SHORTSEQ(ROW(BOUNDS, 0x75)); }

// The header starts here: from this sequence on, seqcount counts nothing
// until TOP.  Its closing code 0x20 is a blank; the fields are read before
// the closing is looked for, so the blanks between them are not taken for it.
void FILEID() {
    if constexpr (COUNTER) FORMATTE = 1;
    SETWHITE(2);
    Text id, pdf;
    int32_t number = 0;
    if (GETFLDS("%s %s %6D", {id, pdf, number}) < 3) SYMERROR("FILE_ID");
    GETEND(0x20, "FILE_ID");
    HDRCHK("FILE_ID");
    SPACE(id);
    SPACE(pdf);
    if (!SHOWING()) return;
    static constexpr Describe TEXT = "FILE ID %s  PDF: %s %ld";
    SHOWDESC(INLINE, TEXT, {id, pdf, static_cast<long>(number)});
}

// The release string is read straight into SEQ and shown as read, its
// stored blanks 0xFF included.
void RELEASE() {
    SETWHITE(2);
    if (GETFLDS("%s ", {SEQ}) < 1) SYMERROR("RELEASE");
    GETEND(0x21, "RELEASE");
    HDRCHK("RELEASE");
    PUTALONE(SEQ);
}

void KEYSTROK() {
    SETWHITE(2);
    int32_t total = 0, last = 0;
    if (GETFLDS("%8ld %8ld", {total, last}) < 2) SYMERROR("KEYSTROKES");
    GETEND(0x2C, "KEYSTROKES");
    if (!SHOWING()) return;
    static constexpr Describe TEXT = "KEYSTROKES: total: %ld, last session: %ld";
    SHOWDESC(ALONE, TEXT, {static_cast<long>(total), static_cast<long>(last)});
}

// The body begins after TOP's closing.
void TOP() {
    const Fixed& row = ROW(BOUNDS, 0x76);
    SETWHITE(row.wordclass);
    GETESC(row.name);
    INBODY = 1;
    SHOWDESC(row.shown, row.text, {});
}
