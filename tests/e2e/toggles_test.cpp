// Whole-program cases for the toggle settings: justification, spell check,
// hyphenation, continuous underlining, page-break display, footnote
// placement and form feeds, each described as ON and OFF states.
#include "expect.h"

using namespace expecttest;

namespace {

// The listing of one toggle sequence alone in a document.
std::string shown(const std::string& text) { return alone(text) + ENDLINE; }

// One body serves the three tables below, which pin down the wording, the placement warnings and
// the fatal errors; a new case is a new row in one of them. The listing and the messages are
// compared separately, so a misplaced toggle shows up in both: after TOP, mark(0x18) still lists
// FORM FEEDS OFF in out, while inbody("TFORMFEED") goes to err. A fatal case keeps what was listed
// before the bad sequence and gets no closing ENDLINE: "x" followed by TJUSTIFY with the single
// state 1 gives out "x", the symmetry error and status 1. GoogleTest needs a different prefix for
// each table of this fixture.
class ToggleListing : public testing::TestWithParam<Case> {};
TEST_P(ToggleListing, ListsByteForByte) { expectrun(runtest::seqshow(), GetParam()); }

// clang-format off
INSTANTIATE_TEST_SUITE_P(Wording, ToggleListing, testing::Values(
    Case{.what = "TJUSTIFY 1 0, on a line of its own", .input = doc("a", seq(0x62, "10"), "b"),
         .expected = {.out = "a"s + alone("JUSTIFY FROM ON TO OFF") + "b" + ENDLINE}},
    Case{.what = "TJUSTIFY with a blank between the digits", .input = seq(0x62, "0 1"),
         .expected = {.out = shown("JUSTIFY FROM OFF TO ON")}},
    Case{.what = "TJUSTIFY: any digit but 0 is on", .input = seq(0x62, "70"),
         .expected = {.out = shown("JUSTIFY FROM ON TO OFF")}},
    Case{.what = "TJUSTIFY: a third digit is skipped to the closing", .input = seq(0x62, "101"),
         .expected = {.out = shown("JUSTIFY FROM ON TO OFF")}},
    Case{.what = "TJUSTIFY: a sign before the digit is taken", .input = seq(0x62, "-1-0"),
         .expected = {.out = shown("JUSTIFY FROM ON TO OFF")}},
    Case{.what = "TSPELL writes a lower-case to", .input = seq(0x63, "01"),
         .expected = {.out = shown("SPELLING CHECK FROM OFF to ON")}},
    Case{.what = "THYPHEN with one state closed at once", .input = seq(0x65, "1"),
         .expected = {.out = shown("HYPHENATION ON")}},
    Case{.what = "THYPHEN with one state, then bytes that are no digit", .input = seq(0x65, "0 x"),
         .expected = {.out = shown("HYPHENATION OFF")}},
    Case{.what = "THYPHEN with two states", .input = seq(0x65, "01"),
         .expected = {.out = shown("HYPHENATION FROM OFF TO ON")}},
    Case{.what = "TUNDGAPS with one state", .input = seq(0x66, "0"),
         .expected = {.out = shown("CONTINUOUS UNDERLINING OFF")}},
    Case{.what = "TUNDGAPS with two states", .input = seq(0x66, "1 0"),
         .expected = {.out = shown("CONTINUOUS UNDERLINING FROM ON TO OFF")}},
    Case{.what = "TPAGEBREAK 12 is on", .input = seq(0x67, "12"), .expected = {.out = shown("PAGE BREAK DISPLAY ON")}},
    Case{.what = "TPAGEBREAK 0 is off", .input = seq(0x67, "0"), .expected = {.out = shown("PAGE BREAK DISPLAY OFF")}},
    Case{.what = "TPAGEBREAK 65536 wraps to 0: off", .input = seq(0x67, "65536"),
         .expected = {.out = shown("PAGE BREAK DISPLAY OFF")}},
    Case{.what = "TNOTES 1 0: end of page", .input = seq(0x68, "10"),
         .expected = {.out = shown("FOOTNOTES AT END OF PAGE")}},
    Case{.what = "TNOTES 0 1: end of document", .input = seq(0x68, "01"),
         .expected = {.out = shown("FOOTNOTES AT END OF DOCUMENT")}},
    Case{.what = "TNOTES looks only at the second state", .input = seq(0x68, "05"),
         .expected = {.out = shown("FOOTNOTES AT END OF DOCUMENT")}},
    Case{.what = "TFORMFEED before TOP: no warning", .input = doc("a", mark(0x18), "b"),
         .expected = {.out = "a"s + alone("FORM FEEDS OFF") + "b" + ENDLINE}},
    Case{.what = "TFORMFEED with stray bytes before its escape",
         .input = doc(byte(0x7F), byte(0x18), "xy", byte(0x7F), "b"),
         .expected = {.out = alone("FORM FEEDS OFF") + "b" + ENDLINE}}));
// clang-format on

// Only TFORMFEED and TPAGEBREAK check their place.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Body, ToggleListing, testing::Values(
    Case{.what = "TFORMFEED after TOP: warned about, still listed", .input = doc(TOP, mark(0x18)),
         .expected = {.out = TOPLINE + shown("FORM FEEDS OFF"), .err = inbody("TFORMFEED")}},
    Case{.what = "TPAGEBREAK after TOP: warned about, still listed", .input = doc(TOP, seq(0x67, "1")),
         .expected = {.out = TOPLINE + shown("PAGE BREAK DISPLAY ON"), .err = inbody("TPAGEBREAK")}},
    Case{.what = "the other toggles after TOP: no warning",
         .input = doc(TOP, seq(0x62, "10"), seq(0x63, "10"), seq(0x65, "1"), seq(0x66, "1"), seq(0x68, "10")),
         .expected = {.out = TOPLINE + alone("JUSTIFY FROM ON TO OFF") + alone("SPELLING CHECK FROM ON to OFF") + alone("HYPHENATION ON") + alone("CONTINUOUS UNDERLINING ON") + shown("FOOTNOTES AT END OF PAGE")}},
    Case{.what = "-s: the warning alone", .args = {"-s"}, .input = doc(TOP, "a", mark(0x18), seq(0x67, "0")),
         .expected = {.out = "a", .err = inbody("TFORMFEED") + inbody("TPAGEBREAK")}}));
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(Fatal, ToggleListing, testing::Values(
    Case{.what = "TJUSTIFY with one state", .input = doc("x", seq(0x62, "1")),
         .expected = {.out = "x", .err = symerror("TJUSTIFY"), .status = 1}},
    Case{.what = "TSPELL with one state", .input = seq(0x63, "1"),
         .expected = {.out = "", .err = symerror("TSPELL"), .status = 1}},
    Case{.what = "TNOTES with one state", .input = seq(0x68, "0"),
         .expected = {.out = "", .err = symerror("TNOTES"), .status = 1}},
    Case{.what = "THYPHEN with no state", .input = seq(0x65, " "),
         .expected = {.out = "", .err = symerror("THYPHEN"), .status = 1}},
    Case{.what = "TUNDGAPS with a letter for its state", .input = seq(0x66, "x1"),
         .expected = {.out = "", .err = symerror("TUNDGAPS"), .status = 1}},
    Case{.what = "TPAGEBREAK with no state: the sequence's long name", .input = seq(0x67, ""),
         .expected = {.out = "", .err = symerror("TPAGEBREAK"), .status = 1}},
    Case{.what = "TPAGEBREAK cut off before its closing code", .input = doc(byte(0x7F), byte(0x67), "1"),
         .expected = {.out = "", .err = symerror("TPAGEBREAK"), .status = 1}},
    Case{.what = "TPAGEBREAK cut off before its trailing escape",
         .input = doc(byte(0x7F), byte(0x67), "1", byte(0x67)),
         .expected = {.out = "", .err = escerror("TPAGEBREAK"), .status = 1}},
    Case{.what = "TFORMFEED cut off before its trailing escape", .input = doc("x", byte(0x7F), byte(0x18), "ab"),
         .expected = {.out = "x", .err = escerror("TFORMFEED"), .status = 1}},
    Case{.what = "THYPHEN cut off right after the code byte", .input = doc(byte(0x7F), byte(0x65)),
         .expected = {.out = "", .err = symerror("THYPHEN"), .status = 1}}));
// clang-format on

// Every toggle is transparent to word counting.
class ToggleWordClass : public testing::TestWithParam<WordClass> {};
// The seven rows use the same codes as the listing cases, and their states must be valid, since a
// sequence with too few states ends the run before there is anything to count. That is why
// TJUSTIFY, TSPELL and TNOTES are given "10", while "1" is enough for THYPHEN and TPAGEBREAK;
// TFORMFEED takes no state and is a bare mark. The table is written out by hand, so a new toggle
// is checked here only once it has its own row. The last field is 1 in each row: a toggle that
// split the word would need a different value.
TEST_P(ToggleWordClass, WordRunsOn) { expectwordclass(GetParam()); }

// clang-format off
INSTANTIATE_TEST_SUITE_P(Toggles, ToggleWordClass, testing::Values(
    WordClass{"TFORMFEED", mark(0x18), 1}, WordClass{"TJUSTIFY", seq(0x62, "10"), 1},
    WordClass{"TSPELL", seq(0x63, "10"), 1}, WordClass{"THYPHEN", seq(0x65, "1"), 1},
    WordClass{"TUNDGAPS", seq(0x66, "10"), 1}, WordClass{"TPAGEBREAK", seq(0x67, "1"), 1},
    WordClass{"TNOTES", seq(0x68, "10"), 1}));
// clang-format on

class ToggleCount : public testing::TestWithParam<Case> {};
// These cases run the counter instead of the lister, to show that both report the same problems
// while their output differs. In the first, ab, cd and ef stand around two toggles and count as
// one word of six characters, so neither the sequences' own bytes nor the state digit 1 add to the
// totals; the two warnings come in document order and the count still finishes. In the second, the
// error stops the run before any totals are written: out holds SIGNON alone, although abc came
// before the bad sequence, where the lister would already have written its text.
TEST_P(ToggleCount, CountsAndMessages) { expectrun(runtest::seqcount(), GetParam()); }

// clang-format off
INSTANTIATE_TEST_SUITE_P(Counter, ToggleCount, testing::Values(
    Case{.what = "TFORMFEED and TPAGEBREAK in the body warn in the counter too; the word runs on",
         .input = doc(TOP, "ab", mark(0x18), "cd", seq(0x67, "1"), "ef"),
         .expected = {.out = SIGNON + counts(0, 1, 6), .err = inbody("TFORMFEED") + inbody("TPAGEBREAK")}},
    Case{.what = "a toggle with too few states ends the count", .input = doc("abc", seq(0x62, "1")),
         .expected = {.out = SIGNON, .err = symerror("TJUSTIFY"), .status = 1}}));
// clang-format on

}  // namespace
