// Whole-program cases for the block sequences: their descriptions, the
// footnote numbers, the warnings for nested and overlapping blocks, and
// their word classes.
#include "expect.h"

using namespace expecttest;

namespace {

// Builds documents out of block sequences and checks what seqshow lists and seqcount counts for
// them, malformed blocks included. The small helpers make both the input and the expected text,
// and the tables hand them as Listing, Broken and Counting rows to three parameterized tests. A
// block written a second time closes the first, so many cases come in pairs. times repeats a
// string, mostly to expect several warnings, and gives an empty one for zero or less. The last
// test runs seqcount on two files, to see that open blocks end with their document.
std::string times(int n, const std::string& s) { return n > 0 ? s + times(n - 1, s) : ""; }

// A block sequence with the five numbers 1 to 5.
std::string block(int code) { return seq(code, "1 2 3 4 5"); }

// The remaining codes stand in the cases as plain numbers, such as 0x40 for HEADEVEN. A block's
// code follows its opening escape and comes again before the trailing one; the HEADODD and
// FOOTEVEN cases under Malformed spell this out byte by byte.
const int FOOTNOTE = 0x1A, HEADBOTH = 0x42, COMMENT = 0x46, LEVEL1 = 0x6B, APPENDIX = 0x6F, TABLE = 0x72;

// ---------------------------------------------------------------------------
// seqshow

class BlocksListing : public testing::TestWithParam<Listing> {};
// Runs for every row of the Descriptions, Footnotes and Nesting suites. A row gives its name, a
// member left empty in these tables, the document, the expected listing and, last, the expected
// warnings; rows that expect no warning leave the last one out.
TEST_P(BlocksListing, ListsByteForByte) { expectlisting(GetParam()); }

// The label is the wording of the listing, which can differ from the name in error messages: 0x6D
// is listed as LEVEL-3 but reported as LEVEL3. The letters on both sides show that the text around
// a block is kept.
Listing described(const char* what, int code, const std::string& label) {
    // The numbers in brackets must agree with those that block writes; a change to one needs the
    // same change to the other.
    return {what, {}, doc("a", block(code), "b"), doc("a", alone(label + " (1 2 3 4 5)"), "b", ENDLINE)};
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Descriptions, BlocksListing, testing::Values(
    described("FOOTNOTE", FOOTNOTE, "FOOTNOTE #1"), described("HEADEVEN", 0x40, "EVEN HEADER"),
    described("HEADODD", 0x41, "ODD HEADER"), described("HEADBOTH", HEADBOTH, "HEADER"),
    described("FOOTEVEN", 0x43, "EVEN FOOTER"), described("FOOTODD", 0x44, "ODD FOOTER"),
    described("FOOTBOTH", 0x45, "FOOTER"), described("COMMENT", COMMENT, "COMMENT"),
    described("LEVEL1", LEVEL1, "LEVEL-1"), described("LEVEL2", 0x6C, "LEVEL-2"),
    described("LEVEL3", 0x6D, "LEVEL-3"), described("LEVEL4", 0x6E, "LEVEL-4"),
    described("APPENDIX", APPENDIX, "APPENDIX"), described("CONTENTS", 0x70, "CONTENTS SUMMARY"),
    described("FIGURE", 0x71, "FIGURE"), described("TABLE", TABLE, "TABLE"),
    Listing{"signed numbers", {}, seq(0x40, "-1 -22 +3 -4444 0"), alone("EVEN HEADER (-1 -22 3 -4444 0)") + ENDLINE},
    Listing{"a number wider than its field is split, the last left to the closing search", {},
            seq(0x40, "1234 5 6 7 8"), alone("EVEN HEADER (123 4 5 6 7)") + ENDLINE},
    Listing{"numbers on lines of their own", {}, seq(0x45, "\n1\n2\n3\n4\n5\n"), alone("FOOTER (1 2 3 4 5)") + ENDLINE}));
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(Footnotes, BlocksListing, testing::Values(
    Listing{"two footnotes: #1 open and closed, then #2", {},
            doc(seq(FOOTNOTE, "1 1 1 1 1"), "one", seq(FOOTNOTE, "2 2 2 2 2"), seq(FOOTNOTE, "3 3 3 3 3"), "two",
                seq(FOOTNOTE, "4 4 4 4 4")),
            alone("FOOTNOTE #1 (1 1 1 1 1)") + "one" + alone("FOOTNOTE #1 (2 2 2 2 2)") +
                alone("FOOTNOTE #2 (3 3 3 3 3)") + "two" + alone("FOOTNOTE #2 (4 4 4 4 4)") + ENDLINE},
    Listing{"a third footnote left open", {}, times(5, block(FOOTNOTE)),
            alone("FOOTNOTE #1 (1 2 3 4 5)") + alone("FOOTNOTE #1 (1 2 3 4 5)") + alone("FOOTNOTE #2 (1 2 3 4 5)") +
                alone("FOOTNOTE #2 (1 2 3 4 5)") + alone("FOOTNOTE #3 (1 2 3 4 5)") + ENDLINE}));
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(Nesting, BlocksListing, testing::Values(
    Listing{"the same block twice: no warning", {}, doc(block(TABLE), "t", block(TABLE)),
            alone("TABLE (1 2 3 4 5)") + "t" + alone("TABLE (1 2 3 4 5)") + ENDLINE},
    Listing{"a footnote inside LEVEL1: a warning at its opening and at its closing", {},
            doc(block(LEVEL1), block(FOOTNOTE), block(FOOTNOTE), block(LEVEL1)),
            alone("LEVEL-1 (1 2 3 4 5)") + alone("FOOTNOTE #1 (1 2 3 4 5)") + alone("FOOTNOTE #1 (1 2 3 4 5)") +
                alone("LEVEL-1 (1 2 3 4 5)") + ENDLINE,
            times(2, NESTED)},
    // APPENDIX opens (none), LEVEL1 opens (1), the footnote opens (2) and
    // closes (2), LEVEL1 closes (1), APPENDIX closes (none).
    Listing{"a footnote in LEVEL1 in APPENDIX: two warnings at each of its copies", {},
            doc(block(APPENDIX), block(LEVEL1), block(FOOTNOTE), block(FOOTNOTE), block(LEVEL1), block(APPENDIX)),
            alone("APPENDIX (1 2 3 4 5)") + alone("LEVEL-1 (1 2 3 4 5)") + alone("FOOTNOTE #1 (1 2 3 4 5)") +
                alone("FOOTNOTE #1 (1 2 3 4 5)") + alone("LEVEL-1 (1 2 3 4 5)") + alone("APPENDIX (1 2 3 4 5)") +
                ENDLINE,
            times(6, NESTED)},
    Listing{"overlapping blocks, A B A B: when B opens and when A closes", {},
            doc(block(COMMENT), block(TABLE), block(COMMENT), block(TABLE)),
            alone("COMMENT (1 2 3 4 5)") + alone("TABLE (1 2 3 4 5)") + alone("COMMENT (1 2 3 4 5)") +
                alone("TABLE (1 2 3 4 5)") + ENDLINE,
            times(2, NESTED)},
    Listing{"a block met while three others are open: three warnings", {},
            doc(block(0x40), block(0x41), block(0x43), block(0x70)),
            alone("EVEN HEADER (1 2 3 4 5)") + alone("ODD HEADER (1 2 3 4 5)") + alone("EVEN FOOTER (1 2 3 4 5)") +
                alone("CONTENTS SUMMARY (1 2 3 4 5)") + ENDLINE,
            times(1 + 2 + 3, NESTED)}));
// clang-format on

// ---------------------------------------------------------------------------
// Fatal errors, from both programs

class BlocksFatal : public testing::TestWithParam<Broken> {};
// The third member of a row is what has been listed before the error, such as the "x" ahead of the
// broken TABLE. Bad numbers or a missing closing code give the Symmetrical message; once the
// closing code is found, a missing escape gives the other one, as with FOOTEVEN, where only "ab"
// follows.
TEST_P(BlocksFatal, EndsTheRun) { expectfatal(GetParam()); }

// clang-format off
INSTANTIATE_TEST_SUITE_P(Malformed, BlocksFatal, testing::Values(
    Broken{"TABLE with four numbers", doc("x", seq(TABLE, "1 2 3 4")), "x", "Symmetrical Sequence Error : TABLE"},
    Broken{"LEVEL3 with no numbers", seq(0x6D, " "), "", "Symmetrical Sequence Error : LEVEL3"},
    Broken{"FOOTNOTE with a letter for a number", seq(FOOTNOTE, "1 2 x 4 5"), "",
           "Symmetrical Sequence Error : FOOTNOTE"},
    Broken{"HEADODD cut after its numbers", doc(ESC, byte(0x41), "1 2 3 4 5 "), "",
           "Symmetrical Sequence Error : HEADODD"},
    Broken{"FOOTEVEN cut after its closing", doc(ESC, byte(0x43), "1 2 3 4 5", byte(0x43), "ab"), "",
           "Missing Trailing Escape : FOOTEVEN"},
    Broken{"a block cut inside a nest: the warnings are not reached",
           doc(block(LEVEL1), ESC, byte(APPENDIX), "1 2"), alone("LEVEL-1 (1 2 3 4 5)"),
           "Symmetrical Sequence Error : APPENDIX"}));
// clang-format on

// ---------------------------------------------------------------------------
// seqcount: word classes; warnings; environments per document

class BlocksCount : public testing::TestWithParam<Counting> {};
// The numbers in a row are lines, words and characters, with expected warnings last. A line feed
// counts as one character: "page 1", its line feed and "body" make 6 + 1 + 4 = 11, and the blocks
// around them add nothing.
TEST_P(BlocksCount, Counts) { expectcount(GetParam()); }

// "abc", the block, "def": one word when the block is transparent, two
// when it ends a word.
Counting joins(const char* what, int code, long words) { return {what, doc("abc", block(code), "def"), 0, words, 6}; }

// clang-format off
INSTANTIATE_TEST_SUITE_P(WordClasses, BlocksCount, testing::Values(
    joins("FOOTNOTE ends a word", FOOTNOTE, 2), joins("HEADEVEN ends a word", 0x40, 2),
    joins("HEADODD ends a word", 0x41, 2), joins("HEADBOTH ends a word", HEADBOTH, 2),
    joins("FOOTEVEN ends a word", 0x43, 2), joins("FOOTODD ends a word", 0x44, 2),
    joins("FOOTBOTH ends a word", 0x45, 2), joins("COMMENT is transparent", COMMENT, 1),
    joins("LEVEL1 ends a word", LEVEL1, 2), joins("LEVEL2 ends a word", 0x6C, 2),
    joins("LEVEL3 ends a word", 0x6D, 2), joins("LEVEL4 ends a word", 0x6E, 2),
    joins("APPENDIX is transparent", APPENDIX, 1), joins("CONTENTS is transparent", 0x70, 1),
    joins("FIGURE is transparent", 0x71, 1), joins("TABLE ends a word", TABLE, 2)));
// clang-format on

const int ALLBLOCKS[] = {0x1A, 0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46,
                         0x6B, 0x6C, 0x6D, 0x6E, 0x6F, 0x70, 0x71, 0x72};

// One call opens all sixteen blocks and a second closes them in the same order. The openings give
// 0 + 1 + ... + 15 = 120 warnings and the closings as many, 240 in all, so a code added to
// ALLBLOCKS changes the expected number.
std::string allblocks() {
    std::string s;
    // No text goes between the blocks, which is why the case built from this expects zero lines,
    // words and characters.
    for (int code : ALLBLOCKS) s += block(code);
    return s;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Text, BlocksCount, testing::Values(
    // Each block has an environment of its own: the k-th opening meets k
    // open blocks, and the closings, in the same order, meet 15 down to 0.
    Counting{"all sixteen blocks opened, then closed", doc(allblocks(), allblocks()), 0, 0, 0,
             times(2 * (15 * 16 / 2), NESTED)},
    Counting{"text inside a block is counted, the numbers are not",
             doc(block(HEADBOTH), "page 1\n", block(HEADBOTH), "body"), 1, 3, 11},
    Counting{"nested blocks warn in seqcount too", doc(block(LEVEL1), "a ", block(COMMENT), "b", block(COMMENT)), 0, 2, 3,
             times(2, NESTED)}));
// clang-format on

// An unclosed block is not reported, and the next document starts with
// every environment closed.
TEST(BlocksDocuments, EachStartsWithNoBlockOpen) {
    // LEVEL1 is opened here and left open on purpose. Carried into the second file, it would cause
    // a warning when the footnote opens and another when it closes.
    runtest::TempFile first(doc("a", block(LEVEL1)), "first");
    runtest::TempFile second(doc(block(FOOTNOTE), "b", block(FOOTNOTE)), "second");
    // Both files must go to one process, in this order; separate runs would each start with fresh
    // globals and show nothing about the change of documents.
    runtest::Result r = run(runtest::seqcount(), {first.path(), second.path()}, "");
    // The sign-on comes once, the counts once for each file. One word and one character for the
    // second file also show that its totals start again from zero.
    EXPECT_EQ(r.out, SIGNON + first.path() + ":\r\n" + counts(0, 1, 1) + second.path() + ":\r\n" + counts(0, 1, 1));
    EXPECT_EQ(r.err, "");
    // A block left open at the end of a document does not make the run fail.
    EXPECT_EQ(r.status, 0);
}

}  // namespace
