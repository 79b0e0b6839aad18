// Whole-program cases for the page layout and column sequences: fonts,
// colours, heights and trays, page and column marks, keep-together, page
// numbers and their styles, column settings, offsets and lines per page.
#include "expect.h"

using namespace expecttest;

namespace {

// Five groups of cases share this empty fixture, so each group needs a name of its own:
// Descriptions, Offsets, PageNumberStyles, Options and Fatal. The cases use designated
// initializers, which must follow the member order of Case, with what first, then args, input and
// expected. Numbers in the expected text follow from fixed field widths and 16-bit storage.
// HARDPAGE reads 1234567890123 as 123, 4567, 8901 and 2, and the thirteenth digit is skipped.
// SOFTCOL shows 40000 as 40000 - 65536 = -25536, and page number style 65538 becomes 2, which is
// Upper Case Roman. Styles outside 2 to 5 are listed as Arabic.
class LayoutListing : public testing::TestWithParam<Case> {};
// Runs once for each case, with seqshow as the program. A listing ends with ENDLINE, but the -s
// cases and the runs that end in an error have none, so their expected output stops at the last
// text written. Output from before a bad sequence stays: "x" ahead of an LPERPAGE with no number
// is still expected, along with the error and status 1. A warning differs from an error: COLUMNS
// after TOP fills err, yet the sequence is listed and no failing status is named. With -s the
// description goes but the warning remains.
TEST_P(LayoutListing, ListsByteForByte) { expectrun(runtest::seqshow(), GetParam()); }

// clang-format off
INSTANTIATE_TEST_SUITE_P(Descriptions, LayoutListing, testing::Values(
    Case{.what = "FONT is shown inline", .input = doc("a", seq(0x1C, "1 2"), "b"),
         .expected = {.out = "a[FONT FROM 1 TO 2]b" + ENDLINE}},
    Case{.what = "COLOR is shown inline, signs read", .input = doc("a", seq(0x1D, "-3 +4"), "b"),
         .expected = {.out = "a[COLOR FROM -3 TO 4]b" + ENDLINE}},
    Case{.what = "HEIGHT stands on a line of its own", .input = doc("a", seq(0x69, "10 12"), "b"),
         .expected = {.out = std::string("a") + alone("HEIGHT FROM 10 TO 12") + "b" + ENDLINE}},
    Case{.what = "TRAY stands on a line of its own", .input = doc(seq(0x6A, "1 2")),
         .expected = {.out = alone("TRAY FROM 1 TO 2") + ENDLINE}},
    Case{.what = "FONT keeps two digits; the digit after them is skipped to the closing",
         .input = doc(seq(0x1C, "1 234")), .expected = {.out = "[FONT FROM 1 TO 23]" + ENDLINE}},
    Case{.what = "HARDPAGE is described as PAGE", .input = doc(seq(0x47, "1 2 3 4")),
         .expected = {.out = alone("PAGE (1 2 3 4)") + ENDLINE}},
    Case{.what = "SOFTPAGE", .input = doc(seq(0x48, "1 2 3 4")),
         .expected = {.out = alone("SOFTPAGE (1 2 3 4)") + ENDLINE}},
    Case{.what = "HARDPAGE digits run together split at the widths 3 4 4 1", .input = doc(seq(0x47, "1234567890123")),
         .expected = {.out = alone("PAGE (123 4567 8901 2)") + ENDLINE}},
    Case{.what = "NEED shows its value as read", .input = doc(seq(0x49, "-3")),
         .expected = {.out = alone("KEEP NEXT -3 LINES TOGETHER") + ENDLINE}},
    Case{.what = "PAGENUM; bytes after the field are skipped to the closing", .input = doc(seq(0x4A, "12 junk"), "x"),
         .expected = {.out = alone("PAGE NUMBER 12") + "x" + ENDLINE}},
    Case{.what = "SOFTCOL: nine fields; a five-digit field keeps its low 16 bits",
         .input = doc(seq(0x58, "1 2 3 4 40000 6 7 8 9")),
         .expected = {.out = alone("SOFTCOL (1 2 3 4 -25536 6 7 8 9)") + ENDLINE}},
    Case{.what = "HARDCOL", .input = doc(seq(0x59, "1 2 3 4 5 6 7 8 9")),
         .expected = {.out = alone("HARDCOL (1 2 3 4 5 6 7 8 9)") + ENDLINE}},
    Case{.what = "NCOL digits run together split at the widths 1 1 5 3 5 5 3 1 1",
         .input = doc(seq(0x5A, "1212345678123452345678912")),
         .expected = {.out = alone("NCOL (1 2 12345 678 12345 23456 789 1 2)") + ENDLINE}},
    Case{.what = "COLUMNS before TOP: no warning", .input = doc(seq(0x60, "2 3 4")),
         .expected = {.out = alone("2 INITIAL COLUMNS; 2-column gutter:3; 3-column gutter:4") + ENDLINE}},
    Case{.what = "COLUMNS after TOP: warned about, still listed", .input = doc(TOP, seq(0x60, "2 3 4"), "x"),
         .expected = {.out = TOPLINE + alone("2 INITIAL COLUMNS; 2-column gutter:3; 3-column gutter:4") + "x" + ENDLINE, .err = inbody("COLUMNS")}},
    Case{.what = "HARDPAGE and LEV1NUM after TOP: no warning",
         .input = doc(TOP, seq(0x47, "1 2 3 4"), seq(0x74, "3")),
         .expected = {.out = TOPLINE + alone("PAGE (1 2 3 4)") + alone("NUMBER FOR LEVEL-1 SECTION IS 3") + ENDLINE}}));
// clang-format on

// The five offsets take one value or two; the count read picks the words.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Offsets, LayoutListing, testing::Values(
    Case{.what = "EVENPOFF one value", .input = doc(seq(0x5C, "3")),
         .expected = {.out = alone("EVEN PAGE OFFSET 3 COLUMNS") + ENDLINE}},
    Case{.what = "EVENPOFF two values: lower-case from and to", .input = doc(seq(0x5C, "3 8")),
         .expected = {.out = alone("EVEN PAGE OFFSET from 3 to 8 COLUMNS") + ENDLINE}},
    Case{.what = "EVENPOFF: a second field that is no number gives the one-value form",
         .input = doc(seq(0x5C, "3 x")), .expected = {.out = alone("EVEN PAGE OFFSET 3 COLUMNS") + ENDLINE}},
    Case{.what = "ODDPOFF one value", .input = doc(seq(0x5D, "3")),
         .expected = {.out = alone("ODD PAGE OFFSET 3 COLUMNS") + ENDLINE}},
    Case{.what = "ODDPOFF two values: upper-case FROM and TO", .input = doc(seq(0x5D, "3 8")),
         .expected = {.out = alone("ODD PAGE OFFSET FROM 3 TO 8 COLUMNS") + ENDLINE}},
    Case{.what = "HEADOFF one value", .input = doc(seq(0x5E, "5")),
         .expected = {.out = alone("HEADER OFFSET 5 LINES") + ENDLINE}},
    Case{.what = "HEADOFF two values", .input = doc(seq(0x5E, "5 12")),
         .expected = {.out = alone("HEADER OFFSET FROM 5 TO 12 LINES") + ENDLINE}},
    Case{.what = "HEADOFF 1234 splits into 123 and 4", .input = doc(seq(0x5E, "1234")),
         .expected = {.out = alone("HEADER OFFSET FROM 123 TO 4 LINES") + ENDLINE}},
    Case{.what = "HEADOFF 1234 5: the blank and the 5 are skipped to the closing", .input = doc(seq(0x5E, "1234 5")),
         .expected = {.out = alone("HEADER OFFSET FROM 123 TO 4 LINES") + ENDLINE}},
    Case{.what = "FOOTOFF one value", .input = doc(seq(0x5F, "2")),
         .expected = {.out = alone("FOOTER OFFSET 2 LINES") + ENDLINE}},
    Case{.what = "FOOTOFF two values", .input = doc(seq(0x5F, "2 4")),
         .expected = {.out = alone("FOOTER OFFSET FROM 2 TO 4 LINES") + ENDLINE}},
    Case{.what = "LPERPAGE one value, no width", .input = doc(seq(0x61, "1066")),
         .expected = {.out = alone("1066 LINES PER PAGE") + ENDLINE}},
    Case{.what = "LPERPAGE two values", .input = doc(seq(0x61, "60 66")),
         .expected = {.out = alone("FROM 60 TO 66 LINES PER PAGE") + ENDLINE}},
    Case{.what = "offsets after TOP: no warning", .input = doc(TOP, seq(0x5C, "1"), seq(0x61, "2")),
         .expected = {.out = TOPLINE + alone("EVEN PAGE OFFSET 1 COLUMNS") + alone("2 LINES PER PAGE") + ENDLINE}}));
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(PageNumberStyles, LayoutListing, testing::Values(
    Case{.what = "style 1: Arabic", .input = doc(seq(0x57, "1")),
         .expected = {.out = alone("PAGE NUMBERS in Arabic") + ENDLINE}},
    Case{.what = "style 2", .input = doc(seq(0x57, "2")),
         .expected = {.out = alone("PAGE NUMBERS in Upper Case Roman") + ENDLINE}},
    Case{.what = "style 3", .input = doc(seq(0x57, "3")),
         .expected = {.out = alone("PAGE NUMBERS in Lower Case Roman") + ENDLINE}},
    Case{.what = "style 4", .input = doc(seq(0x57, "4")),
         .expected = {.out = alone("PAGE NUMBERS in Upper Case Letter") + ENDLINE}},
    Case{.what = "style 5", .input = doc(seq(0x57, "5")),
         .expected = {.out = alone("PAGE NUMBERS in Lower Case Letter") + ENDLINE}},
    Case{.what = "style 0: Arabic", .input = doc(seq(0x57, "0")),
         .expected = {.out = alone("PAGE NUMBERS in Arabic") + ENDLINE}},
    Case{.what = "style 6: Arabic", .input = doc(seq(0x57, "6")),
         .expected = {.out = alone("PAGE NUMBERS in Arabic") + ENDLINE}},
    Case{.what = "style -1: Arabic", .input = doc(seq(0x57, "-1")),
         .expected = {.out = alone("PAGE NUMBERS in Arabic") + ENDLINE}},
    Case{.what = "style 65538 wraps to 2", .input = doc(seq(0x57, "65538")),
         .expected = {.out = alone("PAGE NUMBERS in Upper Case Roman") + ENDLINE}}));
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(Options, LayoutListing, testing::Values(
    Case{.what = "-s: no description, the text stays", .args = {"-s"},
         .input = doc("a", seq(0x69, "1 2"), seq(0x1C, "1 2"), "b"), .expected = {.out = "ab"}},
    Case{.what = "-t: descriptions without the text", .args = {"-t"},
         .input = doc("a", seq(0x1C, "1 2"), seq(0x5E, "5"), "b"),
         .expected = {.out = std::string("[FONT FROM 1 TO 2]") + alone("HEADER OFFSET 5 LINES") + ENDLINE}},
    Case{.what = "-s: COLUMNS in the body still warns", .args = {"-s"}, .input = doc(TOP, seq(0x60, "1 2 3")),
         .expected = {.out = "", .err = inbody("COLUMNS")}}));
// clang-format on

// What ends the run, and with which name.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Fatal, LayoutListing, testing::Values(
    Case{.what = "LPERPAGE with no number", .input = doc("x", seq(0x61, "")),
         .expected = {.out = "x", .err = symerror("LPERPAGE"), .status = 1}},
    Case{.what = "EVENPOFF with no number", .input = doc(seq(0x5C, " ")),
         .expected = {.out = "", .err = symerror("EVENPOFF"), .status = 1}},
    Case{.what = "FONT with one number", .input = doc(seq(0x1C, "1")),
         .expected = {.out = "", .err = symerror("FONT"), .status = 1}},
    Case{.what = "COLOR with one number", .input = doc(seq(0x1D, "1")),
         .expected = {.out = "", .err = symerror("COLOR"), .status = 1}},
    Case{.what = "HEIGHT with one number", .input = doc(seq(0x69, "1")),
         .expected = {.out = "", .err = symerror("HEIGHT"), .status = 1}},
    Case{.what = "TRAY with one number", .input = doc(seq(0x6A, "1")),
         .expected = {.out = "", .err = symerror("TRAY"), .status = 1}},
    Case{.what = "HARDPAGE with three numbers", .input = doc(seq(0x47, "1 2 3")),
         .expected = {.out = "", .err = symerror("HARDPAGE"), .status = 1}},
    Case{.what = "SOFTCOL with eight fields", .input = doc(seq(0x58, "1 2 3 4 5 6 7 8")),
         .expected = {.out = "", .err = symerror("SOFTCOL"), .status = 1}},
    Case{.what = "HARDCOL with eight fields", .input = doc(seq(0x59, "1 2 3 4 5 6 7 8")),
         .expected = {.out = "", .err = symerror("HARDCOL"), .status = 1}},
    Case{.what = "NCOL with eight fields", .input = doc(seq(0x5A, "1 2 3 4 5 6 7 8")),
         .expected = {.out = "", .err = symerror("NCOL"), .status = 1}},
    Case{.what = "COLUMNS with two fields", .input = doc(seq(0x60, "1 2")),
         .expected = {.out = "", .err = symerror("COLUMNS"), .status = 1}},
    Case{.what = "PGNMFORM with a letter", .input = doc(seq(0x57, "x")),
         .expected = {.out = "", .err = symerror("PGNMFORM"), .status = 1}},
    Case{.what = "the document ends right after the code byte", .input = doc("ab", byte(0x7F), byte(0x4A)),
         .expected = {.out = "ab", .err = symerror("PAGENUM"), .status = 1}},
    Case{.what = "the document ends after the fields, before the closing code",
         .input = doc("ab", byte(0x7F), byte(0x1C), "1 2"),
         .expected = {.out = "ab", .err = symerror("FONT"), .status = 1}},
    Case{.what = "the document ends after the closing code, before the escape",
         .input = doc("ab", byte(0x7F), byte(0x74), "3", byte(0x74)),
         .expected = {.out = "ab", .err = fatal("Missing Trailing Escape : LEV1NUM"), .status = 1}},
    Case{.what = "earlier sequences stay listed", .input = doc(seq(0x49, "2"), "a", seq(0x47, "1 2")),
         .expected = {.out = alone("KEEP NEXT 2 LINES TOGETHER") + "a", .err = symerror("HARDPAGE"), .status = 1}}));
// clang-format on

// Word classes: each sequence between "abc" and "def" either ends the word
// (two words) or is transparent (one word).  Every run starts afresh, so
// each sequence is the first of its run.
class LayoutWordClass : public testing::TestWithParam<WordClass> {};
// The last value of each WordClass is the expected number of words: 1 when the sequence lets
// "abcdef" run on, 2 when it splits it. How a sequence is listed does not decide this. HEIGHT,
// TRAY and NEED stand on their own line in the listing and still leave one word, while COLUMNS
// stands alone and gives two. SOFTCOL and HARDCOL end the word, but NCOL, with the same nine
// fields, does not. The payloads must be complete, because a field too few would end the run with
// an error before there is a count to compare.
TEST_P(LayoutWordClass, EndsTheWordOrNot) { expectwordclass(GetParam()); }

// A complete payload for SOFTCOL, HARDCOL and NCOL, which each need nine fields; with eight the
// run ends in a sequence error. The blanks matter, since digits that run together are split by
// field width. NCOL has the widths 1 1 5 3 5 5 3 1 1, so nine ones without blanks would be used up
// as 1, 1, 11111 and 11, only four fields. The values themselves play no part in the word counts,
// and the blanks between them are not counted as text.
const std::string NINE = "1 1 1 1 1 1 1 1 1";

// clang-format off
INSTANTIATE_TEST_SUITE_P(Layout, LayoutWordClass, testing::Values(
    WordClass{"FONT", seq(0x1C, "1 2"), 1}, WordClass{"COLOR", seq(0x1D, "1 2"), 1},
    WordClass{"HARDPAGE ends a word", seq(0x47, "1 2 3 4"), 2},
    WordClass{"SOFTPAGE ends a word", seq(0x48, "1 2 3 4"), 2},
    WordClass{"NEED", seq(0x49, "1"), 1}, WordClass{"PAGENUM", seq(0x4A, "1"), 1},
    WordClass{"PGNMFORM", seq(0x57, "1"), 1},
    WordClass{"SOFTCOL ends a word, also as the first sequence of the run", seq(0x58, NINE), 2},
    WordClass{"HARDCOL ends a word", seq(0x59, NINE), 2}, WordClass{"NCOL", seq(0x5A, NINE), 1},
    WordClass{"EVENPOFF", seq(0x5C, "1"), 1}, WordClass{"ODDPOFF", seq(0x5D, "1"), 1},
    WordClass{"HEADOFF", seq(0x5E, "1"), 1}, WordClass{"FOOTOFF", seq(0x5F, "1"), 1},
    WordClass{"COLUMNS ends a word", seq(0x60, "1 2 3"), 2}, WordClass{"LPERPAGE", seq(0x61, "1"), 1},
    WordClass{"HEIGHT", seq(0x69, "1 2"), 1}, WordClass{"TRAY", seq(0x6A, "1 2"), 1},
    WordClass{"LEV1NUM ends a word", seq(0x74, "1"), 2}));
// clang-format on

class LayoutCount : public testing::TestWithParam<Case> {};
// Runs seqcount, whose output is the sign-on followed by lines, words and characters, in the order
// counts takes them. In the first case "ab", "cd" and "ef" give 0 lines and 6 characters. FONT
// joins the first two parts and SOFTCOL cuts off the third, so there are 2 words. This covers a
// SOFTCOL that is not the first sequence of its run, which the word class cases leave out. A
// warning does not stop the count, but a malformed sequence does: the sign-on stays, no counts
// follow even though "abc" was read, and the status is 1.
TEST_P(LayoutCount, CountsAndMessages) { expectrun(runtest::seqcount(), GetParam()); }

// clang-format off
INSTANTIATE_TEST_SUITE_P(Counter, LayoutCount, testing::Values(
    Case{.what = "a SOFTCOL after a class-2 sequence still ends the word",
         .input = doc("ab", seq(0x1C, "1 2"), "cd", seq(0x58, NINE), "ef"),
         .expected = {.out = SIGNON + counts(0, 2, 6)}},
    Case{.what = "COLUMNS in the body warns in the counter too", .input = doc(TOP, "a", seq(0x60, "1 2 3"), "b"),
         .expected = {.out = SIGNON + counts(0, 2, 2), .err = inbody("COLUMNS")}},
    Case{.what = "a malformed sequence ends the count", .input = doc("abc", seq(0x58, "1 2 3 4 5 6 7 8")),
         .expected = {.out = SIGNON, .err = symerror("SOFTCOL"), .status = 1}}));
// clang-format on

}  // namespace
