// The document history header: FILE_ID, the history sequences, HISTBOT,
// then TOP, after which the body begins.  FILE_ID marks the document as
// one with a header (FORMATTE), TOP marks the body (INBODY); the word
// counter counts neither the header's sequences nor its text.
#include "history.h"

#include "shapes.h"

namespace seqscan::core {

namespace {

// clang-format off
constexpr StringsRow history[] = {
    // code  name            class  format              need  size  spaced     description                                                    shown
    {0x2D, "TITLE",          2,     "%s ",              1,    128,  spaced_upto(1), "TITLE: %s",                                                   Alone},
    {0x2E, "AUTHOR",         2,     "%s ",              1,    128,  spaced_upto(1), "AUTHOR: %s",                                                  Alone},
    {0x2F, "OPERATOR",       2,     "%s ",              1,    128,  spaced_upto(1), "OPERATOR: %s",                                                Alone},
    {0x30, "DISTRIBUTION",   2,     "%s %s %s %s %s ",  5,    128,  spaced_upto(5), "Distribution:\r\n1. %s\r\n2. %s\r\n3. %s\r\n4. %s\r\n5. %s",  Alone},
    {0x31, "KEYWORDS",       2,     "%s %s %s %s %s ",  5,    128,  spaced_upto(5), "Keywords:\r\n1. %s\r\n2. %s\r\n3. %s\r\n4. %s\r\n5. %s",      Alone},
    {0x32, "HCOMMENT",       2,     "%s ",              1,    128,  spaced_upto(1), "COMMENTS: %s",                                                Alone},
};
// clang-format on
static_assert(rows_ok(history, Describe::Text), "a history row's description does not fit what its shape passes");

// Dates: year, month, day; shown month/day/year with the year less 1900.
// clang-format off
constexpr FieldsRow dates[] = {
    // code  name        class  format         need  description                        shown
    {0x2A, "CREATE",     2,     "%4d %2d %2d", 3,    "CREATED: %02d/%02d/%2d",          Alone},
    {0x2B, "LAST_MOD",   2,     "%4d %2d %2d", 3,    "LAST MODIFIED: %02d/%02d/%2d",    Alone},
};
// clang-format on
static_assert(rows_ok(dates, Describe::Number), "a date row's description does not fit what its shape passes");

// clang-format off
constexpr ShortRow bounds[] = {
    // code  name       class  description                shown  body check
    {0x75, "HISTBOT",   2,     "End Document History",    Alone, true},
    {0x76, "TOP",       1,     "----- TOP OF FILE -----", Alone, false},
};
// clang-format on
static_assert(rows_ok(bounds, Describe::Literal), "a history mark's description does not fit what its shape passes");

// clang-format off
constexpr FieldsRow header[] = {
    // code  name          class  format          need  description                                    shown
    {0x20, "FILE_ID",      2,     "%s %s %6D",    3,    "FILE ID %s  PDF: %s %ld",                     Inline},
    {0x21, "RELEASE",      2,     "%s ",          1,    "%s",                                          Alone},
    {0x2C, "KEYSTROKES",   2,     "%8ld %8ld",    2,    "KEYSTROKES: total: %ld, last session: %ld",   Alone},
};
// clang-format on
static_assert(fields_fit(header), "a header row's description has more slots than its format reads fields");

template <const auto& Group, int Code>
void date_seq() {
    constexpr const FieldsRow& row = row_of(Group, Code);
    static constexpr Describe desc = row.text;
    set_white(row.word_class);
    number_fields<row.format>(row.code, row.name, row.need);
    if (!showing()) return;
    show_desc<desc, row.shown>(sc().I2, sc().I3, sc().I1 - 1900);
}

}  // namespace

void TITLE() { strings_seq<history, 0x2D>(); }
void AUTHOR() { strings_seq<history, 0x2E>(); }
void OPERATOR() { strings_seq<history, 0x2F>(); }
void DISTRIBU() { strings_seq<history, 0x30>(); }
void KEYWORDS() { strings_seq<history, 0x31>(); }
void HCOMMENT() { strings_seq<history, 0x32>(); }
void CREATE() { date_seq<dates, 0x2A>(); }
void LAST_MOD() { date_seq<dates, 0x2B>(); }
void HISTBOT() { short_seq<bounds, 0x75>(); }

// The header starts here: from this sequence on, seqcount counts nothing
// until TOP.  Its closing code 0x20 is a blank; the fields are read before
// the closing is looked for, so the blanks between them are not taken for it.
void FILEID() {
    static constexpr Describe desc = row_of(header, 0x20).text;
    if constexpr (counter_build || parser_build) sc().FORMATTE = 1;  // (the reader: the header's text)
    auto got = row_fields<header, 0x20>();
    HDRCHK(row_of(header, 0x20).name);
    if (!showing()) return;
    int32_t number = 0;
    store(number, got.number[2]);
    show_desc<desc, row_of(header, 0x20).shown>(text_arg(got, 0, true), text_arg(got, 1, true),
                                                static_cast<long>(number));
}

// The release string is kept in SEQ and shown as read, its stored blanks
// 0xFF included.
void RELEASE() {
    static constexpr Describe desc = row_of(header, 0x21).text;
    auto got = row_fields<header, 0x21, sizeof sc().SEQ>();
    HDRCHK(row_of(header, 0x21).name);
    if (!showing()) return;
    std::memcpy(sc().SEQ, got.text[0], got.len[0]);
    sc().SEQ[got.len[0]] = 0;
    show_desc<desc, row_of(header, 0x21).shown>(Arg(sc().SEQ, got.len[0], false));
}

void KEYSTROK() {
    static constexpr Describe desc = row_of(header, 0x2C).text;
    auto got = row_fields<header, 0x2C>();
    if (!showing()) return;
    int32_t total = 0, last = 0;
    store(total, got.number[0]);
    store(last, got.number[1]);
    show_desc<desc, row_of(header, 0x2C).shown>(static_cast<long>(total), static_cast<long>(last));
}

// The body begins after TOP's closing.
void TOP() {
    constexpr const ShortRow& row = row_of(bounds, 0x76);
    static constexpr Describe desc = row.text;
    set_white(row.word_class);
    close_short(row.name);
    sc().INBODY = 1;
    show_desc<desc, row.shown>();
}

}  // namespace seqscan::core
