// Whole-program cases for the document history header: FILE_ID, the
// history sequences, HISTBOT and TOP, as seqshow lists them and as they
// steer what seqcount counts.
#include "expect.h"

using namespace expecttest;

namespace {

// The header's sequences as the editor writes them: blanks inside strings
// stored as 0xFF, white space after the last string before the closing code.
std::string fileid(const std::string& id, const std::string& pdf, const std::string& number) {
    // stored() keeps an id such as "my doc" in one field, since a plain blank would end it. No
    // blank is added after the number, because the code 0x20 is itself a blank: the first one
    // after the number is already taken for the closing code, as the cut case "x y 1 " shows by
    // asking for the escape next. The number goes in as given, so cases can pass "-42" or seven
    // digits.
    return seq(0x20, stored(id) + " " + stored(pdf) + " " + number);  // closing code: a blank
}
// The blank after the text ends the string. Without it the closing code 0x21, a printable '!',
// would be read as one more character of the text. The listing leaves the stored blanks as 0xFF
// here: "v 1.0" comes out as "v\xFF" "1.0".
std::string release(const std::string& text) { return seq(0x21, stored(text) + " "); }
// Takes year, month and day, and is listed as month, day and year less 1900: "1987 3 9" gives
// 03/09/87. No blank is needed at the end, as the closing code 0x2A is no digit and so ends the
// day by itself.
std::string create(const std::string& date) { return seq(0x2A, date); }
// Laid out like CREATE. The year is not cut to two digits: "2001 12 31" gives 12/31/101.
std::string lastmod(const std::string& date) { return seq(0x2B, date); }
// Needs the blank at the end for the same reason as RELEASE, but its stored blanks are turned back
// in the listing, so "A long day" reads as typed. At most 127 characters are kept; the rest is
// still consumed, so that the text after the sequence is listed normally.
std::string title(const std::string& text) { return seq(0x2D, stored(text) + " "); }
// Does not switch counting back on: in the first Header case "more\n" stands between it and TOP
// and is not counted. After TOP it draws a warning but is listed all the same.
const std::string HISTBOT = mark(0x75);

// ---------------------------------------------------------------------------
// seqshow: the listing, the warnings and the exit status

class HistoryListing : public testing::TestWithParam<Listing> {};
// The last member of a Listing holds the warnings expected on the error output and may be left
// out. After TOP, FILE_ID, RELEASE and HISTBOT warn in the order they stand in the document, while
// TITLE, CREATE, KEYSTROKES and a second TOP do not. The options silence the listing, not the
// warnings.
TEST_P(HistoryListing, ListsByteForByte) { expectlisting(GetParam()); }

// Longer than the 127 characters kept of a string. In FILE_ID two limits apply in turn: both
// strings are cut to 127, which makes 8 + 127 + 7 + 127 + 2 = 271 characters, and that text is
// then cut to 255. With 115 characters in each string the sum is 247, so nothing is lost.
const std::string X200(200, 'x');
// RELEASE is not held to the 127 characters of a TITLE: 255 of these 300 are kept, and the "z"
// behind the sequence must still be listed.
const std::string R300(300, 'r');
// A different letter for each entry, so that one lost, repeated or out of order shows in the
// comparison.
const std::string E100[] = {std::string(100, 'a'), std::string(100, 'b'), std::string(100, 'c'), std::string(100, 'd'),
                            std::string(100, 'e')};

// The description before any cut, 538 characters long; the case that uses it takes the first 255.
// The heading with its line end is 15, the first entry 103, the second 105, which makes 223. The
// line end and "3. " bring it to 228, so 27 of the 100 letters "c" remain and the last two entries
// are gone.
std::string distribution() {
    return "Distribution:\r\n1. " + E100[0] + "\r\n2. " + E100[1] + "\r\n3. " + E100[2] + "\r\n4. " + E100[3] +
           "\r\n5. " + E100[4];
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Sequences, HistoryListing, testing::Values(
    Listing{"FILE_ID inline, its blanks back, two blanks before PDF:", {},
            doc("a", fileid("my doc", "p d", "42"), "b"),
            "a[FILE ID my doc  PDF: p d 42]b" + ENDLINE},
    Listing{"FILE_ID number of seven digits: six taken, the seventh skipped", {},
            fileid("x", "y", "1234567"), "[FILE ID x  PDF: y 123456]" + ENDLINE},
    Listing{"FILE_ID negative number", {}, fileid("x", "y", "-42"),
            "[FILE ID x  PDF: y -42]" + ENDLINE},
    Listing{"RELEASE keeps its stored blanks 0xFF", {}, release("v 1.0"),
            alone("v\xFF" "1.0") + ENDLINE},
    Listing{"CREATE 87 years past 1900", {}, create("1987 3 9"), alone("CREATED: 03/09/87") + ENDLINE},
    Listing{"CREATE 5 years past 1900: blank-padded", {}, create("1905 1 2"),
            alone("CREATED: 01/02/ 5") + ENDLINE},
    Listing{"LAST_MOD 101 years past 1900: not reduced", {}, lastmod("2001 12 31"),
            alone("LAST MODIFIED: 12/31/101") + ENDLINE},
    Listing{"CREATE before 1900: negative", {}, create("1899 7 4"), alone("CREATED: 07/04/-1") + ENDLINE},
    Listing{"CREATE year 0", {}, create("0 10 20"), alone("CREATED: 10/20/-1900") + ENDLINE},
    Listing{"KEYSTROKES with eight digits", {}, seq(0x2C, "12345678 99"),
            alone("KEYSTROKES: total: 12345678, last session: 99") + ENDLINE},
    Listing{"KEYSTROKES nine digits: the ninth is the last session, the rest skipped", {},
            seq(0x2C, "123456789 5"), alone("KEYSTROKES: total: 12345678, last session: 9") + ENDLINE},
    Listing{"TITLE gets its blanks back", {}, title("A long day"), alone("TITLE: A long day") + ENDLINE},
    Listing{"AUTHOR", {}, seq(0x2E, stored("J Smith") + " "), alone("AUTHOR: J Smith") + ENDLINE},
    Listing{"OPERATOR", {}, seq(0x2F, "op\n"), alone("OPERATOR: op") + ENDLINE},
    Listing{"HCOMMENT", {}, seq(0x32, stored("first draft") + " "), alone("COMMENTS: first draft") + ENDLINE},
    Listing{"DISTRIBUTION on six lines", {}, seq(0x30, "ann bob " + stored("c d") + " dan eve "),
            "\r\n[Distribution:\r\n1. ann\r\n2. bob\r\n3. c d\r\n4. dan\r\n5. eve]\r\n" + ENDLINE},
    Listing{"KEYWORDS holding the closing code '1'", {}, seq(0x31, "k1 1 11x a b "),
            "\r\n[Keywords:\r\n1. k1\r\n2. 1\r\n3. 11x\r\n4. a\r\n5. b]\r\n" + ENDLINE},
    Listing{"HISTBOT and TOP before the body", {}, doc(HISTBOT, TOP, "body\n"),
            alone("End Document History") + alone("----- TOP OF FILE -----") + "body\r\n" + ENDLINE},
    Listing{"a whole header: no warning", {},
            doc(fileid("d", "p", "1"), release("r"), create("1990 1 1"), title("t"), HISTBOT, TOP, "x"),
            "[FILE ID d  PDF: p 1]" + alone("r") + alone("CREATED: 01/01/90") + alone("TITLE: t") +
                alone("End Document History") + alone("----- TOP OF FILE -----") + "x" + ENDLINE},
    Listing{"-s: the header's text, no descriptions", {"-s"},
            doc("a", fileid("d", "p", "1"), "h", HISTBOT, TOP, "b"), "ahb"}));
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(InBody, HistoryListing, testing::Values(
    Listing{"FILE_ID, RELEASE and HISTBOT after TOP: warned, still shown", {},
            doc(TOP, fileid("d", "p", "1"), release("r"), HISTBOT),
            alone("----- TOP OF FILE -----") + "[FILE ID d  PDF: p 1]" + alone("r") +
                alone("End Document History") + ENDLINE,
            inbody("FILE_ID") + inbody("RELEASE") + inbody("HISTBOT")},
    Listing{"the other history sequences and a second TOP after TOP: no warning", {},
            doc(TOP, title("t"), create("1990 1 1"), seq(0x2C, "1 2"), TOP),
            alone("----- TOP OF FILE -----") + alone("TITLE: t") + alone("CREATED: 01/01/90") +
                alone("KEYSTROKES: total: 1, last session: 2") + alone("----- TOP OF FILE -----") +
                ENDLINE},
    Listing{"-s -t: the warning alone", {"-s", "-t"}, doc(TOP, HISTBOT), "", inbody("HISTBOT")}));
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(OverLong, HistoryListing, testing::Values(
    Listing{"TITLE of 127 characters: kept whole", {}, doc(title(std::string(127, 'x')), "z"),
            alone("TITLE: " + std::string(127, 'x')) + "z" + ENDLINE},
    Listing{"TITLE of 128 characters: the last dropped", {}, doc(title(std::string(128, 'x')), "z"),
            alone("TITLE: " + std::string(127, 'x')) + "z" + ENDLINE},
    Listing{"TITLE of 200 characters: consumed whole, 127 kept", {}, doc(title(X200), "z", TOP),
            alone("TITLE: " + X200.substr(0, 127)) + "z" + alone("----- TOP OF FILE -----") + ENDLINE},
    Listing{"RELEASE of 300 characters: 255 kept", {}, doc(release(R300), "z"),
            alone(R300.substr(0, 255)) + "z" + ENDLINE},
    Listing{"DISTRIBUTION of five long entries: cut to 255 characters", {},
            doc(seq(0x30, E100[0] + " " + E100[1] + " " + E100[2] + " " + E100[3] + " " + E100[4] + " "), "z"),
            alone(distribution().substr(0, 255)) + "z" + ENDLINE},
    Listing{"FILE_ID of two long strings: cut to 255 characters", {},
            doc(fileid(X200, X200, "7"), "z"),
            "[" + ("FILE ID " + X200.substr(0, 127) + "  PDF: " + X200.substr(0, 127) + " 7").substr(0, 255) +
                "]z" + ENDLINE},
    Listing{"FILE_ID of two strings that could make it longer than 255 characters but do not: whole", {},
            doc(fileid(X200.substr(0, 115), X200.substr(0, 115), "7"), "z"),
            "[FILE ID " + X200.substr(0, 115) + "  PDF: " + X200.substr(0, 115) + " 7]z" + ENDLINE}));
// clang-format on

// ---------------------------------------------------------------------------
// Fatal errors: the same message from both programs, what was listed stays

class HistoryFatal : public testing::TestWithParam<Broken> {};
// The message tells how far the sequence got. A missing field or closing code is a "Symmetrical
// Sequence Error"; a closing code without the escape behind it is a "Missing Trailing Escape". So
// FILE_ID cut after "x y 1" gives the first, and cut after "x y 1 " the second. The third member
// is the listing up to the broken sequence, with no end line.
TEST_P(HistoryFatal, EndsTheRun) { expectfatal(GetParam()); }

// clang-format off
INSTANTIATE_TEST_SUITE_P(Malformed, HistoryFatal, testing::Values(
    Broken{"FILE_ID with two fields", doc("ab", seq(0x20, "x y")), "ab",
           "Symmetrical Sequence Error : FILE_ID"},
    Broken{"FILE_ID cut after its number", doc(ESC, byte(0x20), "x y 1"), "",
           "Symmetrical Sequence Error : FILE_ID"},
    Broken{"FILE_ID cut after its closing blank", doc(ESC, byte(0x20), "x y 1 "), "",
           "Missing Trailing Escape : FILE_ID"},
    Broken{"RELEASE cut before its field", doc(ESC, byte(0x21), " "), "",
           "Symmetrical Sequence Error : RELEASE"},
    Broken{"CREATE with two numbers", seq(0x2A, "1987 3"), "", "Symmetrical Sequence Error : CREATE"},
    Broken{"LAST_MOD cut after its closing", doc(ESC, byte(0x2B), "1987 3 9", byte(0x2B)), "",
           "Missing Trailing Escape : LAST_MOD"},
    Broken{"KEYSTROKES with one number", seq(0x2C, "5"), "", "Symmetrical Sequence Error : KEYSTROKES"},
    Broken{"KEYSTROKES cut after its numbers", doc(ESC, byte(0x2C), "1 2"), "",
           "Symmetrical Sequence Error : KEYSTROKES"},
    Broken{"KEYSTROKES cut after its closing", doc(ESC, byte(0x2C), "1 2", byte(0x2C)), "",
           "Missing Trailing Escape : KEYSTROKES"},
    Broken{"TITLE cut inside its string", doc(ESC, byte(0x2D), "abc"), "", "Symmetrical Sequence Error : TITLE"},
    Broken{"DISTRIBUTION cut after four entries", doc(ESC, byte(0x30), "a b c d "), "",
           "Symmetrical Sequence Error : DISTRIBUTION"},
    // The closing '0' and the escape run into the missing fifth entry, so
    // the search for the closing code meets the end of the input.
    Broken{"DISTRIBUTION of four entries: the closing taken for the fifth", doc(seq(0x30, "a b c d "), "text"),
           "", "Symmetrical Sequence Error : DISTRIBUTION"},
    Broken{"KEYWORDS cut before its closing", doc(ESC, byte(0x31), "a b c d e "), "",
           "Symmetrical Sequence Error : KEYWORDS"},
    Broken{"HCOMMENT with no string", doc(ESC, byte(0x32)), "", "Symmetrical Sequence Error : HCOMMENT"},
    Broken{"HISTBOT cut before its escape", doc("x", ESC, byte(0x75)), "x", "Missing Trailing Escape : HISTBOT"},
    Broken{"TOP cut before its escape", doc(ESC, byte(0x76), "ab"), "", "Missing Trailing Escape : TOP"},
    // The body check follows the closing, so a cut sequence never reaches it.
    Broken{"FILE_ID after TOP cut before its closing: no body warning", doc(TOP, ESC, byte(0x20), "x y 1"),
           alone("----- TOP OF FILE -----"), "Symmetrical Sequence Error : FILE_ID"},
    Broken{"RELEASE after TOP cut after its closing: no body warning", doc(TOP, ESC, byte(0x21), "r !"),
           alone("----- TOP OF FILE -----"), "Missing Trailing Escape : RELEASE"},
    Broken{"HISTBOT after TOP cut: no body warning", doc(TOP, ESC, byte(0x75)), alone("----- TOP OF FILE -----"),
           "Missing Trailing Escape : HISTBOT"}));
// clang-format on

// ---------------------------------------------------------------------------
// seqcount: the header is not counted, the text before it and the body are

class HistoryCount : public testing::TestWithParam<Counting> {};
// History sequences add no characters and do not split a word; TOP does split one. In the case
// without FILE_ID the text left over is "abcdef gh": 2 words and 9 characters. In the first case
// "one " gives 4 characters and "two three\n" gives 10, hence 1 line, 3 words and 14 characters.
// The last member, where given, is the expected warnings.
TEST_P(HistoryCount, Counts) { expectcount(GetParam()); }

// clang-format off
INSTANTIATE_TEST_SUITE_P(Header, HistoryCount, testing::Values(
    Counting{"text before FILE_ID counted, the header not, the body after TOP counted",
             doc("one ", fileid("id", "p", "1"), "head er\n", title("t"), HISTBOT, "more\n", TOP, "two three\n"),
             1, 3, 14},
    Counting{"a header and two one-letter words after TOP", doc(fileid("id", "p", "1"), HISTBOT, TOP, "a b"), 0, 2, 3},
    Counting{"FILE_ID without TOP: nothing after it counted", doc("a ", fileid("id", "p", "1"), "b c\n"), 0, 1, 2},
    Counting{"history sequences without FILE_ID: the text counted, the sequences transparent",
             doc("ab", title("t"), "cd", create("1987 3 9"), "ef ", release("r"), "g", HISTBOT, "h"), 0, 2, 9},
    Counting{"TOP ends a word", doc("ab", TOP, "cd"), 0, 2, 4},
    Counting{"an over-long TITLE leaves the framing as it is", doc("a ", title(X200), " b"), 0, 2, 4},
    Counting{"header sequences after TOP warn in seqcount too", doc(TOP, "a", HISTBOT, release("r"), "b"), 0, 1, 2,
             inbody("HISTBOT") + inbody("RELEASE")}));
// clang-format on

}  // namespace
