// Whole-program cases for the ruler line: two raw 64-byte records, each
// drawn as a ruler image and listed between two "RULER LINE" marks.
#include "expect.h"

using namespace expecttest;

namespace {

// The mark starts and ends with CR LF. In listed() the second image's own CR LF therefore meets
// the one that starts the closing mark, and an empty line stands between them. A case that fails
// within the second record expects one mark, the first image and its CR LF, and no closing mark.
const std::string MARKLINE = "\r\n[RULER LINE]\r\n";
// The same message is expected from seqshow and from seqcount. A document that ends just before
// the trailing escape is the exception: it has a message of its own, spelled out in its case.
const std::string RULERERROR = fatal("Symmetrical Sequence Error : RULER");

// ---------------------------------------------------------------------------
// Building ruler records

// One tab slot: its type byte (0xFF empty, 1 or 2 a tab stop) and column byte.
struct Slot {
    // An int and not an enumeration, so that cases can also write the types a ruler refuses, such
    // as 0, 3 and 0x7F.
    int type;
    // Columns count from 1: a stop at column 5 is the fifth character of the image, and one at
    // column 0 draws nothing.
    int column;
};
// The type byte alone makes a slot empty. The 0 is mere padding, and one case fills the column
// bytes of empty slots with other values to show that they are ignored.
const Slot EMPTY{0xFF, 0};

// A 64-byte record: the margins, the given slots first and empty ones after
// them up to thirty, then the end marker.
std::string record(int left, int right, const std::vector<Slot>& tabs = {}, int end1 = 0xFF, int end2 = 0xFF) {
    // The size is 2 margin bytes, 30 slots of 2 bytes and 2 end bytes, 64 in all. Slot i starts at
    // offset 2 + 2 * i, and the end marker stands at offsets 62 and 63. The cases that cut a
    // record with substr rely on this: the first 61 bytes end between the type and the column of
    // the last slot, the first 62 just before the end marker.
    std::string r = byte(left) + byte(right);
    for (size_t i = 0; i < 30; ++i) {
        // The loop runs to thirty whatever the size of tabs, so a short list is padded and slots
        // past the thirtieth are dropped. The record keeps its 64 bytes either way.
        Slot s = i < tabs.size() ? tabs[i] : EMPTY;
        r += byte(s.type) + byte(s.column);
    }
    return r + byte(end1) + byte(end2);
}

// Thirty slots whose last one is `last`.
std::vector<Slot> lastslot(Slot last) {
    // Twenty-nine empty slots put the given one at index 29, bytes 60 and 61 of the record. That
    // shows whether a reader goes through to the final slot instead of stopping at the first empty
    // one.
    std::vector<Slot> tabs(29, EMPTY);
    tabs.push_back(last);
    return tabs;
}

// Thirty slots, empty but for tab stops at the given places.
std::vector<Slot> stopsat(const std::vector<std::pair<size_t, Slot>>& stops) {
    std::vector<Slot> tabs(30, EMPTY);
    // The index is not checked, so a place must be below 30. For example {10, {2, 10}} puts a stop
    // of type 2 for column 10 into the eleventh slot, with empty slots before it.
    for (const auto& [at, slot] : stops) tabs[at] = slot;
    return tabs;
}

// The ruler sequence: escape, 0x5B, the two records, 0x5B, escape.
std::string ruler(const std::string& first, const std::string& second) {
    // Nothing separates the two records, so a reader can find the second one only by counting 64
    // bytes. That is why 0x5B and 0x7F may stand inside a record as margins or columns. The whole
    // sequence is 132 bytes.
    return byte(0x7F) + byte(0x5B) + first + second + byte(0x5B) + byte(0x7F);
}
// With the same record twice the two images are equal, which suits the one-image form of listed().
std::string ruler(const std::string& both) { return ruler(both, both); }

// How seqshow lists a ruler with these two images.
std::string listed(const std::string& first, const std::string& second) {
    // The images go in as literal text without line ends; those are added here. An empty image
    // still leaves its CR LF, as in the cases with right margin 0.
    return MARKLINE + first + "\r\n" + second + "\r\n" + MARKLINE;
}
std::string listed(const std::string& both) { return listed(both, both); }

// ---------------------------------------------------------------------------

class RulerListing : public testing::TestWithParam<Case> {};
// The three suites Images, Options and Fatal run through this one body. As an example of an image,
// margins 1 and 10 with stops {1, 5} and {2, 8} give L---!--#-R: L in column 1, an exclamation
// mark for type 1 in column 5, a number sign for type 2 in column 8, R in column 10 and dashes
// between.
TEST_P(RulerListing, ListsByteForByte) { expectrun(runtest::seqshow(), GetParam()); }

// clang-format off
INSTANTIATE_TEST_SUITE_P(Images, RulerListing, testing::Values(
    Case{.what = "margins 1 and 10, tab stops of both types; text goes on after it",
         .input = doc("a", ruler(record(1, 10, {{1, 5}, {2, 8}})), "b"),
         .expected = {.out = "a"s + listed("L---!--#-R") + "b" + ENDLINE}},
    Case{.what = "two different records, drawn in order", .input = ruler(record(1, 5), record(3, 6, {{2, 4}})),
         .expected = {.out = listed("L---R", "  L#-R") + ENDLINE}},
    Case{.what = "margins 3 and 6: blanks before the left margin", .input = ruler(record(3, 6)),
         .expected = {.out = listed("  L--R") + ENDLINE}},
    Case{.what = "both margins at 5: R wins, no L", .input = ruler(record(5, 5)),
         .expected = {.out = listed("    R") + ENDLINE}},
    Case{.what = "left margin beyond the right: no L, no dashes, tab stops still seen",
         .input = ruler(record(8, 4, {{1, 2}})), .expected = {.out = listed(" ! R") + ENDLINE}},
    Case{.what = "tab stops at the margins give way, one beyond the right margin is cut off",
         .input = ruler(record(2, 6, {{1, 2}, {2, 6}, {1, 9}})), .expected = {.out = listed(" L---R") + ENDLINE}},
    Case{.what = "a tab stop before the left margin stands among blanks", .input = ruler(record(5, 10, {{1, 2}})),
         .expected = {.out = listed(" !  L----R") + ENDLINE}},
    Case{.what = "a later slot wins over an earlier one at the same column",
         .input = ruler(record(1, 10, {{1, 5}, {2, 5}}), record(1, 10, {{2, 5}, {1, 5}})),
         .expected = {.out = listed("L---#----R", "L---!----R") + ENDLINE}},
    Case{.what = "a tab stop in the last slot is drawn", .input = ruler(record(1, 6, lastslot({2, 3}))),
         .expected = {.out = listed("L-#--R") + ENDLINE}},
    Case{.what = "tab stops among runs of empty slots, each drawn",
         .input = ruler(record(1, 20, stopsat({{3, {1, 5}}, {10, {2, 10}}, {17, {1, 15}}}))),
         .expected = {.out = listed("L---!----#----!----R") + ENDLINE}},
    Case{.what = "right margin 255: 255 columns, a tab stop at 255 gives way to R",
         .input = ruler(record(1, 255, {{2, 254}, {1, 255}})),
         .expected = {.out = listed("L"s + rep(252, '-') + "#R") + ENDLINE}},
    Case{.what = "both margins 255: 254 blanks and R", .input = ruler(record(255, 255)),
         .expected = {.out = listed(rep(254, ' ') + "R") + ENDLINE}},
    Case{.what = "left margin 0: dashes from column 1, no L", .input = ruler(record(0, 5)),
         .expected = {.out = listed("----R") + ENDLINE}},
    Case{.what = "a tab stop at column 0 draws nothing", .input = ruler(record(0, 5, {{1, 0}, {2, 3}})),
         .expected = {.out = listed("--#-R") + ENDLINE}},
    Case{.what = "right margin 0: empty images", .input = ruler(record(0, 0), record(3, 0, {{1, 2}})),
         .expected = {.out = listed("", "") + ENDLINE}},
    Case{.what = "empty slots are skipped whatever their column byte holds",
         .input = ruler(record(1, 4, {{0xFF, 0}, {0xFF, 2}, {0xFF, 0x7F}, {0xFF, 0x5B}, {0xFF, 0xFF}})),
         .expected = {.out = listed("L--R") + ENDLINE}},
    Case{.what = "0x5B and 0x7F as margins and columns are read by count",
         .input = doc("a", ruler(record(0x5B, 0x7F, {{2, 0x5B}, {1, 100}, {1, 0x7F}})), "b"),
         .expected = {.out = "a"s + listed(rep(90, ' ') + "L" + rep(8, '-') + "!" + rep(26, '-') + "R") + "b" + ENDLINE}},
    Case{.what = "white space bytes as margins and columns",
         .input = ruler(record(0x0A, 0x0D, {{1, 0x0C}}), record(0x09, 0x20, {{2, 0x0A}})),
         .expected = {.out = listed(rep(9, ' ') + "L-!R", rep(8, ' ') + "L#" + rep(21, '-') + "R") + ENDLINE}},
    Case{.what = "bytes between the second record and the closing code are skipped",
         .input = doc(byte(0x7F), byte(0x5B), record(1, 3), record(1, 3), "junk\x7F", byte(0x5B), "x", byte(0x7F), "b"),
         .expected = {.out = listed("L-R") + "b" + ENDLINE}}));
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(Options, RulerListing, testing::Values(
    Case{.what = "-s: nothing of the ruler is listed", .args = {"-s"}, .input = doc("a", ruler(record(1, 4)), "b"),
         .expected = {.out = "ab"}},
    Case{.what = "-t: both images and both marks, no text", .args = {"-t"},
         .input = doc("a", ruler(record(1, 4)), "b"), .expected = {.out = listed("L--R") + ENDLINE}},
    Case{.what = "-s -t: nothing at all", .args = {"-s", "-t"}, .input = doc("a", ruler(record(1, 4)), "b"),
         .expected = {.out = ""}},
    Case{.what = "-s: a bad record still ends the run", .args = {"-s"},
         .input = doc("a", ruler(record(1, 4, {{3, 2}}))), .expected = {.out = "a", .err = RULERERROR, .status = 1}}));
// clang-format on

// Every failure names RULER; what was listed before it stays listed.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Fatal, RulerListing, testing::Values(
    Case{.what = "tab type 0 in the first record: nothing of the ruler shown",
         .input = doc("x", ruler(record(1, 9, {{0, 4}}), record(1, 9))),
         .expected = {.out = "x", .err = RULERERROR, .status = 1}},
    Case{.what = "tab type 3 in the first record", .input = ruler(record(1, 9, {{3, 4}}), record(1, 9)),
         .expected = {.out = "", .err = RULERERROR, .status = 1}},
    Case{.what = "tab type 0x7F in the first record", .input = ruler(record(1, 9, {{0x7F, 4}}), record(1, 9)),
         .expected = {.out = "", .err = RULERERROR, .status = 1}},
    Case{.what = "tab type 3 in the last slot of the second record: the first image is shown",
         .input = doc("x", ruler(record(1, 9), record(1, 9, lastslot({3, 4})))),
         .expected = {.out = "x" + MARKLINE + "L-------R\r\n", .err = RULERERROR, .status = 1}},
    Case{.what = "end marker 0xFF 0xFE in the first record",
         .input = ruler(record(1, 9, {}, 0xFF, 0xFE), record(1, 9)),
         .expected = {.out = "", .err = RULERERROR, .status = 1}},
    Case{.what = "end marker 0xFE 0xFF in the second record",
         .input = ruler(record(1, 9), record(1, 9, {}, 0xFE, 0xFF)),
         .expected = {.out = MARKLINE + "L-------R\r\n", .err = RULERERROR, .status = 1}},
    Case{.what = "the document ends inside the first record's margins",
         .input = doc("x", byte(0x7F), byte(0x5B), byte(1)), .expected = {.out = "x", .err = RULERERROR, .status = 1}},
    Case{.what = "the document ends inside a tab slot",
         .input = doc(byte(0x7F), byte(0x5B), record(1, 9).substr(0, 61)),
         .expected = {.out = "", .err = RULERERROR, .status = 1}},
    Case{.what = "the document ends before the end marker",
         .input = doc(byte(0x7F), byte(0x5B), record(1, 9).substr(0, 62)),
         .expected = {.out = "", .err = RULERERROR, .status = 1}},
    Case{.what = "the document ends inside the second record",
         .input = doc(byte(0x7F), byte(0x5B), record(1, 9), record(1, 9).substr(0, 30)),
         .expected = {.out = MARKLINE + "L-------R\r\n", .err = RULERERROR, .status = 1}},
    Case{.what = "the document ends before the closing code: everything shown",
         .input = doc(byte(0x7F), byte(0x5B), record(1, 9), record(2, 9)),
         .expected = {.out = listed("L-------R", " L------R"), .err = RULERERROR, .status = 1}},
    Case{.what = "the document ends before the trailing escape",
         .input = doc(byte(0x7F), byte(0x5B), record(1, 9), record(1, 9), byte(0x5B)),
         .expected = {.out = listed("L-------R"), .err = fatal("Missing Trailing Escape : RULER"), .status = 1}}));
// clang-format on

class RulerCount : public testing::TestWithParam<Case> {};
// In the first case abc and def give 2 words and 6 characters: the ruler parts the words, and its
// 0x0A and 0x20 bytes add nothing. In the second, the mark between ab and cd does not part them,
// so abcd and ef are again 2 words. A bad record leaves the sign-on line without any counts.
TEST_P(RulerCount, CountsAndMessages) { expectrun(runtest::seqcount(), GetParam()); }

// clang-format off
INSTANTIATE_TEST_SUITE_P(Counter, RulerCount, testing::Values(
    Case{.what = "a ruler ends a word; its bytes are no text, line feeds and blanks included",
         .input = doc("abc", ruler(record(0x0A, 0x20, {{1, 0x0A}, {2, 0x0D}})), "def"),
         .expected = {.out = SIGNON + counts(0, 2, 6)}},
    Case{.what = "a ruler after a class-2 sequence still ends the word",
         .input = doc("ab", doctest::mark(0x05), "cd", ruler(record(1, 5)), "ef"),
         .expected = {.out = SIGNON + counts(0, 2, 6)}},
    Case{.what = "records are checked although nothing is shown",
         .input = doc("abc", ruler(record(1, 9), record(1, 9, {}, 0xFF, 0))),
         .expected = {.out = SIGNON, .err = RULERERROR, .status = 1}}));
// clang-format on

// A record is checked byte by byte as it is read: the run ends at the byte
// that is wrong, with nothing after it read.  Through a pipe that stays
// open, a program that waited for more would never end.
struct Stop {
    // The label names the case both in the test listing, through PrintTo, and in the messages of
    // the two comparisons.
    const char* what;
    std::string input;   // the bytes written; the pipe stays open after them
    std::string listed;  // seqshow's output before the message
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Stop.
// Without it a failing case would be shown as a dump of the struct's bytes.
void PrintTo(const Stop& c, std::ostream* os) { *os << c.what; }

// These cases have a fixture of their own because they carry a Stop, not a Case, and need an input
// pipe that stays open.
class RulerStops : public testing::TestWithParam<Stop> {};
TEST_P(RulerStops, AtTheWrongByte) {
    const Stop& c = GetParam();
    Result show = runopen(runtest::seqshow(), {}, c.input, 20);
    // Output, message and exit status are compared together. The parentheses around Result{...}
    // are needed: the macro would otherwise split the braces at their commas into several
    // arguments.
    EXPECT_EQ(show, (Result{c.listed, RULERERROR, 1})) << c.what;
    Result count = runopen(runtest::seqcount(), {}, c.input, 20);
    // seqcount shows no images, so its output is the sign-on line alone in these cases, and the
    // listed field is not used for it.
    EXPECT_EQ(count, (Result{SIGNON, RULERERROR, 1})) << c.what;
}

// This opens a ruler and nothing closes it; the cases append bytes up to the wrong one and stop
// there. For the third slot, seven bytes are enough: two margins, two whole slots and the type
// byte 3 at offset 6.
const std::string OPEN = byte(0x7F) + byte(0x5B);

// clang-format off
INSTANTIATE_TEST_SUITE_P(OpenPipe, RulerStops, testing::Values(
    Stop{"tab type 0 in the first slot", OPEN + byte(0) + byte(0) + byte(0), ""},
    Stop{"tab type 3 in the third slot", OPEN + record(1, 9, {EMPTY, {1, 3}, {3, 4}}).substr(0, 7), ""},
    Stop{"the first byte of the end marker wrong", OPEN + record(1, 9).substr(0, 62) + byte(0), ""},
    Stop{"the second byte of the end marker wrong", OPEN + record(1, 9).substr(0, 63) + byte(0xFE), ""},
    Stop{"tab type 0x7F in the second record", OPEN + record(1, 9) + byte(1) + byte(9) + byte(0x7F),
         MARKLINE + "L-------R\r\n"}));
// clang-format on

}  // namespace
