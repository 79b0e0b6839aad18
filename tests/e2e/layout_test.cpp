// Whole-program cases for the page layout and column sequences: fonts,
// colours, heights and trays, page and column marks, keep-together, page
// numbers and their styles, column settings, offsets and lines per page.
#include "expect.h"

using namespace expecttest;

namespace {

class LayoutListing : public testing::TestWithParam<Case> {};
TEST_P(LayoutListing, ListsByteForByte) { expectrun(runtest::seqshow(), GetParam()); }

INSTANTIATE_TEST_SUITE_P(Descriptions, LayoutListing, testing::Values(
    Case{"FONT is shown inline", {}, doc("a", seq(0x1C, "1 2"), "b"),
         {"a[FONT FROM 1 TO 2]b" + ENDLINE, "", 0}},
    Case{"COLOR is shown inline, signs read", {}, doc("a", seq(0x1D, "-3 +4"), "b"),
         {"a[COLOR FROM -3 TO 4]b" + ENDLINE, "", 0}},
    Case{"HEIGHT stands on a line of its own", {}, doc("a", seq(0x69, "10 12"), "b"),
         {std::string("a") + alone("HEIGHT FROM 10 TO 12") + "b" + ENDLINE, "", 0}},
    Case{"TRAY stands on a line of its own", {}, doc(seq(0x6A, "1 2")),
         {alone("TRAY FROM 1 TO 2") + ENDLINE, "", 0}},
    Case{"FONT keeps two digits; the digit after them is skipped to the closing", {},
         doc(seq(0x1C, "1 234")), {"[FONT FROM 1 TO 23]" + ENDLINE, "", 0}},
    Case{"HARDPAGE is described as PAGE", {}, doc(seq(0x47, "1 2 3 4")),
         {alone("PAGE (1 2 3 4)") + ENDLINE, "", 0}},
    Case{"SOFTPAGE", {}, doc(seq(0x48, "1 2 3 4")), {alone("SOFTPAGE (1 2 3 4)") + ENDLINE, "", 0}},
    Case{"HARDPAGE digits run together split at the widths 3 4 4 1", {},
         doc(seq(0x47, "1234567890123")), {alone("PAGE (123 4567 8901 2)") + ENDLINE, "", 0}},
    Case{"NEED shows its value as read", {}, doc(seq(0x49, "-3")),
         {alone("KEEP NEXT -3 LINES TOGETHER") + ENDLINE, "", 0}},
    Case{"PAGENUM; bytes after the field are skipped to the closing", {},
         doc(seq(0x4A, "12 junk"), "x"), {alone("PAGE NUMBER 12") + "x" + ENDLINE, "", 0}},
    Case{"SOFTCOL: nine fields; a five-digit field keeps its low 16 bits", {},
         doc(seq(0x58, "1 2 3 4 40000 6 7 8 9")),
         {alone("SOFTCOL (1 2 3 4 -25536 6 7 8 9)") + ENDLINE, "", 0}},
    Case{"HARDCOL", {}, doc(seq(0x59, "1 2 3 4 5 6 7 8 9")),
         {alone("HARDCOL (1 2 3 4 5 6 7 8 9)") + ENDLINE, "", 0}},
    Case{"NCOL digits run together split at the widths 1 1 5 3 5 5 3 1 1", {},
         doc(seq(0x5A, "1212345678123452345678912")),
         {alone("NCOL (1 2 12345 678 12345 23456 789 1 2)") + ENDLINE, "", 0}},
    Case{"COLUMNS before TOP: no warning", {}, doc(seq(0x60, "2 3 4")),
         {alone("2 INITIAL COLUMNS; 2-column gutter:3; 3-column gutter:4") + ENDLINE, "", 0}},
    Case{"COLUMNS after TOP: warned about, still listed", {}, doc(TOP, seq(0x60, "2 3 4"), "x"),
         {TOPLINE + alone("2 INITIAL COLUMNS; 2-column gutter:3; 3-column gutter:4") + "x" + ENDLINE,
          inbody("COLUMNS"), 0}},
    Case{"HARDPAGE and LEV1NUM after TOP: no warning", {},
         doc(TOP, seq(0x47, "1 2 3 4"), seq(0x74, "3")),
         {TOPLINE + alone("PAGE (1 2 3 4)") + alone("NUMBER FOR LEVEL-1 SECTION IS 3") + ENDLINE, "", 0}}));

// The five offsets take one value or two; the count read picks the words.
INSTANTIATE_TEST_SUITE_P(Offsets, LayoutListing, testing::Values(
    Case{"EVENPOFF one value", {}, doc(seq(0x5C, "3")),
         {alone("EVEN PAGE OFFSET 3 COLUMNS") + ENDLINE, "", 0}},
    Case{"EVENPOFF two values: lower-case from and to", {}, doc(seq(0x5C, "3 8")),
         {alone("EVEN PAGE OFFSET from 3 to 8 COLUMNS") + ENDLINE, "", 0}},
    Case{"EVENPOFF: a second field that is no number gives the one-value form", {},
         doc(seq(0x5C, "3 x")), {alone("EVEN PAGE OFFSET 3 COLUMNS") + ENDLINE, "", 0}},
    Case{"ODDPOFF one value", {}, doc(seq(0x5D, "3")),
         {alone("ODD PAGE OFFSET 3 COLUMNS") + ENDLINE, "", 0}},
    Case{"ODDPOFF two values: upper-case FROM and TO", {}, doc(seq(0x5D, "3 8")),
         {alone("ODD PAGE OFFSET FROM 3 TO 8 COLUMNS") + ENDLINE, "", 0}},
    Case{"HEADOFF one value", {}, doc(seq(0x5E, "5")),
         {alone("HEADER OFFSET 5 LINES") + ENDLINE, "", 0}},
    Case{"HEADOFF two values", {}, doc(seq(0x5E, "5 12")),
         {alone("HEADER OFFSET FROM 5 TO 12 LINES") + ENDLINE, "", 0}},
    Case{"HEADOFF 1234 splits into 123 and 4", {}, doc(seq(0x5E, "1234")),
         {alone("HEADER OFFSET FROM 123 TO 4 LINES") + ENDLINE, "", 0}},
    Case{"HEADOFF 1234 5: the blank and the 5 are skipped to the closing", {},
         doc(seq(0x5E, "1234 5")), {alone("HEADER OFFSET FROM 123 TO 4 LINES") + ENDLINE, "", 0}},
    Case{"FOOTOFF one value", {}, doc(seq(0x5F, "2")),
         {alone("FOOTER OFFSET 2 LINES") + ENDLINE, "", 0}},
    Case{"FOOTOFF two values", {}, doc(seq(0x5F, "2 4")),
         {alone("FOOTER OFFSET FROM 2 TO 4 LINES") + ENDLINE, "", 0}},
    Case{"LPERPAGE one value, no width", {}, doc(seq(0x61, "1066")),
         {alone("1066 LINES PER PAGE") + ENDLINE, "", 0}},
    Case{"LPERPAGE two values", {}, doc(seq(0x61, "60 66")),
         {alone("FROM 60 TO 66 LINES PER PAGE") + ENDLINE, "", 0}},
    Case{"offsets after TOP: no warning", {}, doc(TOP, seq(0x5C, "1"), seq(0x61, "2")),
         {TOPLINE + alone("EVEN PAGE OFFSET 1 COLUMNS") + alone("2 LINES PER PAGE") + ENDLINE, "", 0}}));

INSTANTIATE_TEST_SUITE_P(PageNumberStyles, LayoutListing, testing::Values(
    Case{"style 1: Arabic", {}, doc(seq(0x57, "1")), {alone("PAGE NUMBERS in Arabic") + ENDLINE, "", 0}},
    Case{"style 2", {}, doc(seq(0x57, "2")), {alone("PAGE NUMBERS in Upper Case Roman") + ENDLINE, "", 0}},
    Case{"style 3", {}, doc(seq(0x57, "3")), {alone("PAGE NUMBERS in Lower Case Roman") + ENDLINE, "", 0}},
    Case{"style 4", {}, doc(seq(0x57, "4")), {alone("PAGE NUMBERS in Upper Case Letter") + ENDLINE, "", 0}},
    Case{"style 5", {}, doc(seq(0x57, "5")), {alone("PAGE NUMBERS in Lower Case Letter") + ENDLINE, "", 0}},
    Case{"style 0: Arabic", {}, doc(seq(0x57, "0")), {alone("PAGE NUMBERS in Arabic") + ENDLINE, "", 0}},
    Case{"style 6: Arabic", {}, doc(seq(0x57, "6")), {alone("PAGE NUMBERS in Arabic") + ENDLINE, "", 0}},
    Case{"style -1: Arabic", {}, doc(seq(0x57, "-1")), {alone("PAGE NUMBERS in Arabic") + ENDLINE, "", 0}},
    Case{"style 65538 wraps to 2", {}, doc(seq(0x57, "65538")),
         {alone("PAGE NUMBERS in Upper Case Roman") + ENDLINE, "", 0}}));

INSTANTIATE_TEST_SUITE_P(Options, LayoutListing, testing::Values(
    Case{"-s: no description, the text stays", {"-s"}, doc("a", seq(0x69, "1 2"), seq(0x1C, "1 2"), "b"),
         {"ab", "", 0}},
    Case{"-t: descriptions without the text", {"-t"}, doc("a", seq(0x1C, "1 2"), seq(0x5E, "5"), "b"),
         {std::string("[FONT FROM 1 TO 2]") + alone("HEADER OFFSET 5 LINES") + ENDLINE, "", 0}},
    Case{"-s: COLUMNS in the body still warns", {"-s"}, doc(TOP, seq(0x60, "1 2 3")),
         {"", inbody("COLUMNS"), 0}}));

// What ends the run, and with which name.
INSTANTIATE_TEST_SUITE_P(Fatal, LayoutListing, testing::Values(
    Case{"LPERPAGE with no number", {}, doc("x", seq(0x61, "")), {"x", symerror("LPERPAGE"), 1}},
    Case{"EVENPOFF with no number", {}, doc(seq(0x5C, " ")), {"", symerror("EVENPOFF"), 1}},
    Case{"FONT with one number", {}, doc(seq(0x1C, "1")), {"", symerror("FONT"), 1}},
    Case{"COLOR with one number", {}, doc(seq(0x1D, "1")), {"", symerror("COLOR"), 1}},
    Case{"HEIGHT with one number", {}, doc(seq(0x69, "1")), {"", symerror("HEIGHT"), 1}},
    Case{"TRAY with one number", {}, doc(seq(0x6A, "1")), {"", symerror("TRAY"), 1}},
    Case{"HARDPAGE with three numbers", {}, doc(seq(0x47, "1 2 3")), {"", symerror("HARDPAGE"), 1}},
    Case{"SOFTCOL with eight fields", {}, doc(seq(0x58, "1 2 3 4 5 6 7 8")), {"", symerror("SOFTCOL"), 1}},
    Case{"HARDCOL with eight fields", {}, doc(seq(0x59, "1 2 3 4 5 6 7 8")), {"", symerror("HARDCOL"), 1}},
    Case{"NCOL with eight fields", {}, doc(seq(0x5A, "1 2 3 4 5 6 7 8")), {"", symerror("NCOL"), 1}},
    Case{"COLUMNS with two fields", {}, doc(seq(0x60, "1 2")), {"", symerror("COLUMNS"), 1}},
    Case{"PGNMFORM with a letter", {}, doc(seq(0x57, "x")), {"", symerror("PGNMFORM"), 1}},
    Case{"the document ends right after the code byte", {}, doc("ab", byte(0x7F), byte(0x4A)),
         {"ab", symerror("PAGENUM"), 1}},
    Case{"the document ends after the fields, before the closing code", {},
         doc("ab", byte(0x7F), byte(0x1C), "1 2"), {"ab", symerror("FONT"), 1}},
    Case{"the document ends after the closing code, before the escape", {},
         doc("ab", byte(0x7F), byte(0x74), "3", byte(0x74)), {"ab", fatal("Missing Trailing Escape : LEV1NUM"), 1}},
    Case{"earlier sequences stay listed", {}, doc(seq(0x49, "2"), "a", seq(0x47, "1 2")),
         {alone("KEEP NEXT 2 LINES TOGETHER") + "a", symerror("HARDPAGE"), 1}}));

// Word classes: each sequence between "abc" and "def" either ends the word
// (two words) or is transparent (one word).  Every run starts afresh, so
// each sequence is the first of its run.
class LayoutWordClass : public testing::TestWithParam<WordClass> {};
TEST_P(LayoutWordClass, EndsTheWordOrNot) { expectwordclass(GetParam()); }

const std::string NINE = "1 1 1 1 1 1 1 1 1";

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

class LayoutCount : public testing::TestWithParam<Case> {};
TEST_P(LayoutCount, CountsAndMessages) { expectrun(runtest::seqcount(), GetParam()); }

INSTANTIATE_TEST_SUITE_P(Counter, LayoutCount, testing::Values(
    Case{"a SOFTCOL after a class-2 sequence still ends the word", {},
         doc("ab", seq(0x1C, "1 2"), "cd", seq(0x58, NINE), "ef"), {SIGNON + counts(0, 2, 6), "", 0}},
    Case{"COLUMNS in the body warns in the counter too", {}, doc(TOP, "a", seq(0x60, "1 2 3"), "b"),
         {SIGNON + counts(0, 2, 2), inbody("COLUMNS"), 0}},
    Case{"a malformed sequence ends the count", {}, doc("abc", seq(0x58, "1 2 3 4 5 6 7 8")),
         {SIGNON, symerror("SOFTCOL"), 1}}));

}  // namespace
