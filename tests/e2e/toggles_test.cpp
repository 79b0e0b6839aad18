// Whole-program cases for the toggle settings: justification, spell check,
// hyphenation, continuous underlining, page-break display, footnote
// placement and form feeds, each described as ON and OFF states.
#include "expect.h"

using namespace expecttest;

namespace {

// The listing of one toggle sequence alone in a document.
std::string shown(const std::string& text) { return alone(text) + ENDLINE; }

class ToggleListing : public testing::TestWithParam<Case> {};
TEST_P(ToggleListing, ListsByteForByte) { expectrun(runtest::seqshow(), GetParam()); }

INSTANTIATE_TEST_SUITE_P(Wording, ToggleListing, testing::Values(
    Case{"TJUSTIFY 1 0, on a line of its own", {}, doc("a", seq(0x62, "10"), "b"),
         {"a"s + alone("JUSTIFY FROM ON TO OFF") + "b" + ENDLINE, "", 0}},
    Case{"TJUSTIFY with a blank between the digits", {}, seq(0x62, "0 1"),
         {shown("JUSTIFY FROM OFF TO ON"), "", 0}},
    Case{"TJUSTIFY: any digit but 0 is on", {}, seq(0x62, "70"), {shown("JUSTIFY FROM ON TO OFF"), "", 0}},
    Case{"TJUSTIFY: a third digit is skipped to the closing", {}, seq(0x62, "101"),
         {shown("JUSTIFY FROM ON TO OFF"), "", 0}},
    Case{"TJUSTIFY: a sign before the digit is taken", {}, seq(0x62, "-1-0"),
         {shown("JUSTIFY FROM ON TO OFF"), "", 0}},
    Case{"TSPELL writes a lower-case to", {}, seq(0x63, "01"), {shown("SPELLING CHECK FROM OFF to ON"), "", 0}},
    Case{"THYPHEN with one state closed at once", {}, seq(0x65, "1"), {shown("HYPHENATION ON"), "", 0}},
    Case{"THYPHEN with one state, then bytes that are no digit", {}, seq(0x65, "0 x"),
         {shown("HYPHENATION OFF"), "", 0}},
    Case{"THYPHEN with two states", {}, seq(0x65, "01"), {shown("HYPHENATION FROM OFF TO ON"), "", 0}},
    Case{"TUNDGAPS with one state", {}, seq(0x66, "0"), {shown("CONTINUOUS UNDERLINING OFF"), "", 0}},
    Case{"TUNDGAPS with two states", {}, seq(0x66, "1 0"),
         {shown("CONTINUOUS UNDERLINING FROM ON TO OFF"), "", 0}},
    Case{"TPAGEBREAK 12 is on", {}, seq(0x67, "12"), {shown("PAGE BREAK DISPLAY ON"), "", 0}},
    Case{"TPAGEBREAK 0 is off", {}, seq(0x67, "0"), {shown("PAGE BREAK DISPLAY OFF"), "", 0}},
    Case{"TPAGEBREAK 65536 wraps to 0: off", {}, seq(0x67, "65536"), {shown("PAGE BREAK DISPLAY OFF"), "", 0}},
    Case{"TNOTES 1 0: end of page", {}, seq(0x68, "10"), {shown("FOOTNOTES AT END OF PAGE"), "", 0}},
    Case{"TNOTES 0 1: end of document", {}, seq(0x68, "01"), {shown("FOOTNOTES AT END OF DOCUMENT"), "", 0}},
    Case{"TNOTES looks only at the second state", {}, seq(0x68, "05"),
         {shown("FOOTNOTES AT END OF DOCUMENT"), "", 0}},
    Case{"TFORMFEED before TOP: no warning", {}, doc("a", mark(0x18), "b"),
         {"a"s + alone("FORM FEEDS OFF") + "b" + ENDLINE, "", 0}},
    Case{"TFORMFEED with stray bytes before its escape", {}, doc(byte(0x7F), byte(0x18), "xy", byte(0x7F), "b"),
         {alone("FORM FEEDS OFF") + "b" + ENDLINE, "", 0}}));

// Only TFORMFEED and TPAGEBREAK check their place.
INSTANTIATE_TEST_SUITE_P(Body, ToggleListing, testing::Values(
    Case{"TFORMFEED after TOP: warned about, still listed", {}, doc(TOP, mark(0x18)),
         {TOPLINE + shown("FORM FEEDS OFF"), inbody("TFORMFEED"), 0}},
    Case{"TPAGEBREAK after TOP: warned about, still listed", {}, doc(TOP, seq(0x67, "1")),
         {TOPLINE + shown("PAGE BREAK DISPLAY ON"), inbody("TPAGEBREAK"), 0}},
    Case{"the other toggles after TOP: no warning", {},
         doc(TOP, seq(0x62, "10"), seq(0x63, "10"), seq(0x65, "1"), seq(0x66, "1"), seq(0x68, "10")),
         {TOPLINE + alone("JUSTIFY FROM ON TO OFF") + alone("SPELLING CHECK FROM ON to OFF") +
              alone("HYPHENATION ON") + alone("CONTINUOUS UNDERLINING ON") +
              shown("FOOTNOTES AT END OF PAGE"),
          "", 0}},
    Case{"-s: the warning alone", {"-s"}, doc(TOP, "a", mark(0x18), seq(0x67, "0")),
         {"a", inbody("TFORMFEED") + inbody("TPAGEBREAK"), 0}}));

INSTANTIATE_TEST_SUITE_P(Fatal, ToggleListing, testing::Values(
    Case{"TJUSTIFY with one state", {}, doc("x", seq(0x62, "1")), {"x", symerror("TJUSTIFY"), 1}},
    Case{"TSPELL with one state", {}, seq(0x63, "1"), {"", symerror("TSPELL"), 1}},
    Case{"TNOTES with one state", {}, seq(0x68, "0"), {"", symerror("TNOTES"), 1}},
    Case{"THYPHEN with no state", {}, seq(0x65, " "), {"", symerror("THYPHEN"), 1}},
    Case{"TUNDGAPS with a letter for its state", {}, seq(0x66, "x1"), {"", symerror("TUNDGAPS"), 1}},
    Case{"TPAGEBREAK with no state: the sequence's long name", {}, seq(0x67, ""), {"", symerror("TPAGEBREAK"), 1}},
    Case{"TPAGEBREAK cut off before its closing code", {}, doc(byte(0x7F), byte(0x67), "1"),
         {"", symerror("TPAGEBREAK"), 1}},
    Case{"TPAGEBREAK cut off before its trailing escape", {}, doc(byte(0x7F), byte(0x67), "1", byte(0x67)),
         {"", escerror("TPAGEBREAK"), 1}},
    Case{"TFORMFEED cut off before its trailing escape", {}, doc("x", byte(0x7F), byte(0x18), "ab"),
         {"x", escerror("TFORMFEED"), 1}},
    Case{"THYPHEN cut off right after the code byte", {}, doc(byte(0x7F), byte(0x65)),
         {"", symerror("THYPHEN"), 1}}));

// Every toggle is transparent to word counting.
class ToggleWordClass : public testing::TestWithParam<WordClass> {};
TEST_P(ToggleWordClass, WordRunsOn) { expectwordclass(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Toggles, ToggleWordClass, testing::Values(
    WordClass{"TFORMFEED", mark(0x18), 1}, WordClass{"TJUSTIFY", seq(0x62, "10"), 1},
    WordClass{"TSPELL", seq(0x63, "10"), 1}, WordClass{"THYPHEN", seq(0x65, "1"), 1},
    WordClass{"TUNDGAPS", seq(0x66, "10"), 1}, WordClass{"TPAGEBREAK", seq(0x67, "1"), 1},
    WordClass{"TNOTES", seq(0x68, "10"), 1}));

class ToggleCount : public testing::TestWithParam<Case> {};
TEST_P(ToggleCount, CountsAndMessages) { expectrun(runtest::seqcount(), GetParam()); }

INSTANTIATE_TEST_SUITE_P(Counter, ToggleCount, testing::Values(
    Case{"TFORMFEED and TPAGEBREAK in the body warn in the counter too; the word runs on", {},
         doc(TOP, "ab", mark(0x18), "cd", seq(0x67, "1"), "ef"),
         {SIGNON + counts(0, 1, 6), inbody("TFORMFEED") + inbody("TPAGEBREAK"), 0}},
    Case{"a toggle with too few states ends the count", {}, doc("abc", seq(0x62, "1")),
         {SIGNON, symerror("TJUSTIFY"), 1}}));

}  // namespace
