// Whole-program cases for the ruler line: two raw 64-byte records, each
// drawn as a ruler image and listed between two "RULER LINE" marks.
#include "expect.h"

using namespace expecttest;

namespace {

const std::string MARKLINE = "\r\n[RULER LINE]\r\n";
const std::string RULERERROR = fatal("Symmetrical Sequence Error : RULER");

// ---------------------------------------------------------------------------
// Building ruler records

// One tab slot: its type byte (0xFF empty, 1 or 2 a tab stop) and column byte.
struct Slot {
    int type;
    int column;
};
const Slot EMPTY{0xFF, 0};

// A 64-byte record: the margins, the given slots first and empty ones after
// them up to thirty, then the end marker.
std::string record(int left, int right, const std::vector<Slot>& tabs = {}, int end1 = 0xFF,
                   int end2 = 0xFF) {
    std::string r = byte(left) + byte(right);
    for (size_t i = 0; i < 30; ++i) {
        Slot s = i < tabs.size() ? tabs[i] : EMPTY;
        r += byte(s.type) + byte(s.column);
    }
    return r + byte(end1) + byte(end2);
}

// Thirty slots whose last one is `last`.
std::vector<Slot> lastslot(Slot last) {
    std::vector<Slot> tabs(29, EMPTY);
    tabs.push_back(last);
    return tabs;
}

// The ruler sequence: escape, 0x5B, the two records, 0x5B, escape.
std::string ruler(const std::string& first, const std::string& second) {
    return byte(0x7F) + byte(0x5B) + first + second + byte(0x5B) + byte(0x7F);
}
std::string ruler(const std::string& both) { return ruler(both, both); }

// How seqshow lists a ruler with these two images.
std::string listed(const std::string& first, const std::string& second) {
    return MARKLINE + first + "\r\n" + second + "\r\n" + MARKLINE;
}
std::string listed(const std::string& both) { return listed(both, both); }

// ---------------------------------------------------------------------------

class RulerListing : public testing::TestWithParam<Case> {};
TEST_P(RulerListing, ListsByteForByte) { expectrun(runtest::seqshow(), GetParam()); }

INSTANTIATE_TEST_SUITE_P(Images, RulerListing, testing::Values(
    Case{"margins 1 and 10, tab stops of both types; text goes on after it", {},
         doc("a", ruler(record(1, 10, {{1, 5}, {2, 8}})), "b"),
         {"a"s + listed("L---!--#-R") + "b" + ENDLINE, "", 0}},
    Case{"two different records, drawn in order", {},
         ruler(record(1, 5), record(3, 6, {{2, 4}})), {listed("L---R", "  L#-R") + ENDLINE, "", 0}},
    Case{"margins 3 and 6: blanks before the left margin", {}, ruler(record(3, 6)),
         {listed("  L--R") + ENDLINE, "", 0}},
    Case{"both margins at 5: R wins, no L", {}, ruler(record(5, 5)),
         {listed("    R") + ENDLINE, "", 0}},
    Case{"left margin beyond the right: no L, no dashes, tab stops still seen", {},
         ruler(record(8, 4, {{1, 2}})), {listed(" ! R") + ENDLINE, "", 0}},
    Case{"tab stops at the margins give way, one beyond the right margin is cut off", {},
         ruler(record(2, 6, {{1, 2}, {2, 6}, {1, 9}})), {listed(" L---R") + ENDLINE, "", 0}},
    Case{"a tab stop before the left margin stands among blanks", {},
         ruler(record(5, 10, {{1, 2}})), {listed(" !  L----R") + ENDLINE, "", 0}},
    Case{"a later slot wins over an earlier one at the same column", {},
         ruler(record(1, 10, {{1, 5}, {2, 5}}), record(1, 10, {{2, 5}, {1, 5}})),
         {listed("L---#----R", "L---!----R") + ENDLINE, "", 0}},
    Case{"a tab stop in the last slot is drawn", {}, ruler(record(1, 6, lastslot({2, 3}))),
         {listed("L-#--R") + ENDLINE, "", 0}},
    Case{"right margin 255: 255 columns, a tab stop at 255 gives way to R", {},
         ruler(record(1, 255, {{2, 254}, {1, 255}})),
         {listed("L"s + rep(252, '-') + "#R") + ENDLINE, "", 0}},
    Case{"both margins 255: 254 blanks and R", {}, ruler(record(255, 255)),
         {listed(rep(254, ' ') + "R") + ENDLINE, "", 0}},
    Case{"left margin 0: dashes from column 1, no L", {}, ruler(record(0, 5)),
         {listed("----R") + ENDLINE, "", 0}},
    Case{"a tab stop at column 0 draws nothing", {}, ruler(record(0, 5, {{1, 0}, {2, 3}})),
         {listed("--#-R") + ENDLINE, "", 0}},
    Case{"right margin 0: empty images", {}, ruler(record(0, 0), record(3, 0, {{1, 2}})),
         {listed("", "") + ENDLINE, "", 0}},
    Case{"empty slots are skipped whatever their column byte holds", {},
         ruler(record(1, 4, {{0xFF, 0}, {0xFF, 2}, {0xFF, 0x7F}, {0xFF, 0x5B}, {0xFF, 0xFF}})),
         {listed("L--R") + ENDLINE, "", 0}},
    Case{"0x5B and 0x7F as margins and columns are read by count", {},
         doc("a", ruler(record(0x5B, 0x7F, {{2, 0x5B}, {1, 100}, {1, 0x7F}})), "b"),
         {"a"s + listed(rep(90, ' ') + "L" + rep(8, '-') + "!" + rep(26, '-') + "R") + "b" + ENDLINE, "", 0}},
    Case{"white space bytes as margins and columns", {},
         ruler(record(0x0A, 0x0D, {{1, 0x0C}}), record(0x09, 0x20, {{2, 0x0A}})),
         {listed(rep(9, ' ') + "L-!R", rep(8, ' ') + "L#" + rep(21, '-') + "R") + ENDLINE, "", 0}},
    Case{"bytes between the second record and the closing code are skipped", {},
         doc(byte(0x7F), byte(0x5B), record(1, 3), record(1, 3), "junk\x7F", byte(0x5B), "x",
             byte(0x7F), "b"),
         {listed("L-R") + "b" + ENDLINE, "", 0}}));

INSTANTIATE_TEST_SUITE_P(Options, RulerListing, testing::Values(
    Case{"-s: nothing of the ruler is listed", {"-s"}, doc("a", ruler(record(1, 4)), "b"),
         {"ab", "", 0}},
    Case{"-t: both images and both marks, no text", {"-t"}, doc("a", ruler(record(1, 4)), "b"),
         {listed("L--R") + ENDLINE, "", 0}},
    Case{"-s -t: nothing at all", {"-s", "-t"}, doc("a", ruler(record(1, 4)), "b"), {"", "", 0}},
    Case{"-s: a bad record still ends the run", {"-s"}, doc("a", ruler(record(1, 4, {{3, 2}}))),
         {"a", RULERERROR, 1}}));

// Every failure names RULER; what was listed before it stays listed.
INSTANTIATE_TEST_SUITE_P(Fatal, RulerListing, testing::Values(
    Case{"tab type 0 in the first record: nothing of the ruler shown", {},
         doc("x", ruler(record(1, 9, {{0, 4}}), record(1, 9))), {"x", RULERERROR, 1}},
    Case{"tab type 3 in the first record", {}, ruler(record(1, 9, {{3, 4}}), record(1, 9)),
         {"", RULERERROR, 1}},
    Case{"tab type 0x7F in the first record", {}, ruler(record(1, 9, {{0x7F, 4}}), record(1, 9)),
         {"", RULERERROR, 1}},
    Case{"tab type 3 in the last slot of the second record: the first image is shown", {},
         doc("x", ruler(record(1, 9), record(1, 9, lastslot({3, 4})))),
         {"x" + MARKLINE + "L-------R\r\n", RULERERROR, 1}},
    Case{"end marker 0xFF 0xFE in the first record", {},
         ruler(record(1, 9, {}, 0xFF, 0xFE), record(1, 9)), {"", RULERERROR, 1}},
    Case{"end marker 0xFE 0xFF in the second record", {},
         ruler(record(1, 9), record(1, 9, {}, 0xFE, 0xFF)), {MARKLINE + "L-------R\r\n", RULERERROR, 1}},
    Case{"the document ends inside the first record's margins", {},
         doc("x", byte(0x7F), byte(0x5B), byte(1)), {"x", RULERERROR, 1}},
    Case{"the document ends inside a tab slot", {},
         doc(byte(0x7F), byte(0x5B), record(1, 9).substr(0, 61)), {"", RULERERROR, 1}},
    Case{"the document ends before the end marker", {},
         doc(byte(0x7F), byte(0x5B), record(1, 9).substr(0, 62)), {"", RULERERROR, 1}},
    Case{"the document ends inside the second record", {},
         doc(byte(0x7F), byte(0x5B), record(1, 9), record(1, 9).substr(0, 30)),
         {MARKLINE + "L-------R\r\n", RULERERROR, 1}},
    Case{"the document ends before the closing code: everything shown", {},
         doc(byte(0x7F), byte(0x5B), record(1, 9), record(2, 9)),
         {listed("L-------R", " L------R"), RULERERROR, 1}},
    Case{"the document ends before the trailing escape", {},
         doc(byte(0x7F), byte(0x5B), record(1, 9), record(1, 9), byte(0x5B)),
         {listed("L-------R"), fatal("Missing Trailing Escape : RULER"), 1}}));

class RulerCount : public testing::TestWithParam<Case> {};
TEST_P(RulerCount, CountsAndMessages) { expectrun(runtest::seqcount(), GetParam()); }

INSTANTIATE_TEST_SUITE_P(Counter, RulerCount, testing::Values(
    Case{"a ruler ends a word; its bytes are no text, line feeds and blanks included", {},
         doc("abc", ruler(record(0x0A, 0x20, {{1, 0x0A}, {2, 0x0D}})), "def"),
         {SIGNON + counts(0, 2, 6), "", 0}},
    Case{"a ruler after a class-2 sequence still ends the word", {},
         doc("ab", doctest::mark(0x05), "cd", ruler(record(1, 5)), "ef"),
         {SIGNON + counts(0, 2, 6), "", 0}},
    Case{"records are checked although nothing is shown", {},
         doc("abc", ruler(record(1, 9), record(1, 9, {}, 0xFF, 0))), {SIGNON, RULERERROR, 1}}));

// A record is checked byte by byte as it is read: the run ends at the byte
// that is wrong, with nothing after it read.  Through a pipe that stays
// open, a program that waited for more would never end.
struct Stop {
    const char* what;
    std::string input;  // the bytes written; the pipe stays open after them
    std::string listed;  // seqshow's output before the message
};
void PrintTo(const Stop& c, std::ostream* os) { *os << c.what; }

class RulerStops : public testing::TestWithParam<Stop> {};
TEST_P(RulerStops, AtTheWrongByte) {
    const Stop& c = GetParam();
    Result show = runopen(runtest::seqshow(), {}, c.input, 20);
    EXPECT_EQ(show, (Result{c.listed, RULERERROR, 1})) << c.what;
    Result count = runopen(runtest::seqcount(), {}, c.input, 20);
    EXPECT_EQ(count, (Result{SIGNON, RULERERROR, 1})) << c.what;
}

const std::string OPEN = byte(0x7F) + byte(0x5B);

INSTANTIATE_TEST_SUITE_P(OpenPipe, RulerStops, testing::Values(
    Stop{"tab type 0 in the first slot", OPEN + byte(0) + byte(0) + byte(0), ""},
    Stop{"tab type 3 in the third slot", OPEN + record(1, 9, {EMPTY, {1, 3}, {3, 4}}).substr(0, 7), ""},
    Stop{"the first byte of the end marker wrong", OPEN + record(1, 9).substr(0, 62) + byte(0), ""},
    Stop{"the second byte of the end marker wrong", OPEN + record(1, 9).substr(0, 63) + byte(0xFE), ""},
    Stop{"tab type 0x7F in the second record", OPEN + record(1, 9) + byte(1) + byte(9) + byte(0x7F),
         MARKLINE + "L-------R\r\n"}));

}  // namespace
