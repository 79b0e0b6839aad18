// Whole-program cases for the framing, the dispatch and the two drivers.
#include <memory>

#include "expect.h"

using namespace expecttest;

namespace runtest {
// Readable failures: the three parts of a result, escaped.
static void PrintTo(const Result& r, std::ostream* os) {
    *os << "{out " << testing::PrintToString(r.out) << ", err " << testing::PrintToString(r.err) << ", status "
        << r.status << "}";
}
}  // namespace runtest

namespace {

// MIXED below is built from this string, and the two are initialised in order of definition, so
// this one must stay above it. The listing shows it as "[B]". To the counter it is transparent:
// "ab", BOLD, "cd" gives one word of four characters.
const std::string BOLD = mark(0x05);
// In the listing this becomes "[Invalid Sequence]" on a line of its own, while the counter passes
// over it: "ab", UNASSIGNED, "cd" is still one word of four characters.
const std::string UNASSIGNED = mark(0x99);
// Switches counting off until TOP. In the first CountingCondition case "a b", UNASSIGNED, "c\n"
// before it gives 1 line, 2 words and 5 characters. After TOP, "d", UNASSIGNED, "e f\n" gives the
// same again, hence the expected 2, 4 and 10.
const std::string FILEID = seq(0x20, "id pdf 1");
// Both programs must end with this same text and status 1 when their output is lost. After a
// malformed sequence it comes second, behind the message of the sequence.
const std::string WRITEERROR = fatal("Write Error : standard output");
// A read block of the document and the output buffer are both this size
// (in_block and out_block), and a document in a file is read a block at a time.
const size_t BLOCK = 256 * 1024;

// Holds no state of its own. The Listing suite runs it without options, the Options suite with the
// same document under varying arguments.
class Seqshow : public testing::TestWithParam<Case> {};
// Members a case leaves out take their defaults, and the ones it names must keep the order what,
// args, input, expected, as designated initialisers demand. ENDLINE belongs to a run that reached
// the end of its input: the cases cut off inside a sequence expect the text so far and no end
// line.
TEST_P(Seqshow, ListsByteForByte) { expectrun(runtest::seqshow(), GetParam()); }

// clang-format off
INSTANTIATE_TEST_SUITE_P(Listing, Seqshow, testing::Values(
    Case{.what = "empty input: the end line alone", .input = "", .expected = {.out = ENDLINE}},
    Case{.what = "LF line ends become CR LF", .input = "one\ntwo\n", .expected = {.out = "one\r\ntwo\r\n" + ENDLINE}},
    Case{.what = "a bold mark between two words", .input = doc("a", mark(0x05), "b"),
         .expected = {.out = "a[B]b" + ENDLINE}},
    Case{.what = "a reserved code on a line of its own", .input = doc(byte(0x7F), byte(0x00), byte(0x7F)),
         .expected = {.out = "\r\n[Reserved Sequence]\r\n" + ENDLINE}},
    Case{.what = "cut off inside a sequence", .input = doc("ab", byte(0x7F), byte(0x05)),
         .expected = {.out = "ab", .err = fatal("Missing Trailing Escape : BOLD"), .status = 1}},
    Case{.what = "CR LF line ends: the CR is copied, the LF becomes CR LF", .input = "one\r\ntwo\r\n",
         .expected = {.out = "one\r\r\ntwo\r\r\n" + ENDLINE}},
    Case{.what = "CR and 0x1A are copied and do not end the input", .input = "a\rb\x1A" "c\x1A",
         .expected = {.out = "a\rb\x1A" "c\x1A" + ENDLINE}},
    Case{.what = "a backspace is shown as a mark", .input = "a\bb", .expected = {.out = "a[O]b" + ENDLINE}},
    Case{.what = "reserved code 0x01", .input = doc("a", mark(0x01), "b"),
         .expected = {.out = "a\r\n[Reserved Sequence]\r\nb" + ENDLINE}},
    Case{.what = "an unassigned code in short form", .input = doc("a", UNASSIGNED, "b"),
         .expected = {.out = "a\r\n[Invalid Sequence]\r\nb" + ENDLINE}},
    Case{.what = "an unassigned code in symmetrical form is skipped whole", .input = doc("a", seq(0x99, "x y"), "b"),
         .expected = {.out = "a\r\n[Invalid Sequence]\r\nb" + ENDLINE}},
    Case{.what = "an unassigned code whose payload holds an escape: the rest is text",
         .input = doc("a", ESC, byte(0x99), "x", ESC, "yz", byte(0x99), BOLD),
         .expected = {.out = "a\r\n[Invalid Sequence]\r\nyz\x99[B]" + ENDLINE}},
    Case{.what = "two escapes in a row: the second is the unassigned code 0x7F",
         .input = doc("a", ESC, ESC, "junk", ESC, "b"), .expected = {.out = "a\r\n[Invalid Sequence]\r\nb" + ENDLINE}},
    Case{.what = "an escape as the last byte", .input = doc("ab\n", ESC),
         .expected = {.out = "ab\r\n", .err = fatal("Missing Trailing Escape : INVALID"), .status = 1}},
    Case{.what = "cut off inside an unassigned sequence, earlier output kept",
         .input = doc("a", BOLD, "b\n", ESC, byte(0x99), "xyz"),
         .expected = {.out = "a[B]b\r\n", .err = fatal("Missing Trailing Escape : INVALID"), .status = 1}},
    Case{.what = "cut off before a closing code", .input = doc("x", ESC, byte(0x2D), "title"),
         .expected = {.out = "x", .err = fatal("Symmetrical Sequence Error : TITLE"), .status = 1}},
    Case{.what = "a backspace mark once the text has filled the output buffer", .input = rep(BLOCK, 'a') + "\b",
         .expected = {.out = rep(BLOCK, 'a') + "[O]" + ENDLINE}},
    Case{.what = "a whole block of text when the output buffer is full: written straight through, none lost",
         .input = rep(2 * BLOCK, 'a'), .expected = {.out = rep(2 * BLOCK, 'a') + ENDLINE}}));
// clang-format on

// One document with text, a line feed, a backspace and a sequence, listed
// with the options in every combination and position.
const std::string MIXED = doc("a", BOLD, "b\n\bc");
// MIXED step by step: "a", the bold mark as "[B]", "b", the line feed as CR LF, the backspace as
// "[O]", "c", then the end line. The option cases expect this same text when an option is misspelt
// or stands third or later.
const std::string ALL = "a[B]b\r\n[O]c" + ENDLINE;
// With -s the bold mark and the end line go, but the backspace is not dropped with them: it comes
// out as the raw byte instead of "[O]".
const std::string NOSEQS = "ab\r\n\bc";
// With -t the letters go, yet the line feed still gives CR LF and the backspace keeps its "[O]".
// The line feed thus survives either option alone and disappears only under both, where the
// expected output is empty.
const std::string NOTEXT = "[B]\r\n[O]" + ENDLINE;

// clang-format off
INSTANTIATE_TEST_SUITE_P(Options, Seqshow, testing::Values(
    Case{.what = "no options", .input = MIXED, .expected = {.out = ALL}},
    Case{.what = "-s", .args = {"-s"}, .input = MIXED, .expected = {.out = NOSEQS}},
    Case{.what = "-t", .args = {"-t"}, .input = MIXED, .expected = {.out = NOTEXT}},
    Case{.what = "-s -t: nothing at all", .args = {"-s", "-t"}, .input = MIXED, .expected = {.out = ""}},
    Case{.what = "-t -s: nothing at all", .args = {"-t", "-s"}, .input = MIXED, .expected = {.out = ""}},
    Case{.what = "-s twice", .args = {"-s", "-s"}, .input = MIXED, .expected = {.out = NOSEQS}},
    Case{.what = "-t twice", .args = {"-t", "-t"}, .input = MIXED, .expected = {.out = NOTEXT}},
    Case{.what = "-s second, after another word", .args = {"x", "-s"}, .input = MIXED, .expected = {.out = NOSEQS}},
    Case{.what = "-t second, after another word", .args = {"x", "-t"}, .input = MIXED, .expected = {.out = NOTEXT}},
    Case{.what = "-s third: ignored", .args = {"x", "y", "-s"}, .input = MIXED, .expected = {.out = ALL}},
    Case{.what = "-t third: ignored", .args = {"-s", "x", "-t"}, .input = MIXED, .expected = {.out = NOSEQS}},
    Case{.what = "options only when exact", .args = {"-S", "-st"}, .input = MIXED, .expected = {.out = ALL}},
    Case{.what = "an option with more after it", .args = {"-s ", "--t"}, .input = MIXED, .expected = {.out = ALL}},
    Case{.what = "-s on an empty input: nothing", .args = {"-s"}, .input = "", .expected = {.out = ""}},
    Case{.what = "-t on an empty input: the end line", .args = {"-t"}, .input = "", .expected = {.out = ENDLINE}},
    Case{.what = "-s -t still report a malformed sequence", .args = {"-s", "-t"},
         .input = doc("ab\n", ESC, byte(0x05)),
         .expected = {.out = "", .err = fatal("Missing Trailing Escape : BOLD"), .status = 1}}));
// clang-format on

class Seqcount : public testing::TestWithParam<Case> {};
// The sign-on is part of the expected output even in the failing cases, but the counts are not: a
// malformed sequence leaves SIGNON alone on standard output, with no partial report.
TEST_P(Seqcount, CountsByteForByte) { expectrun(runtest::seqcount(), GetParam()); }

// The expected result of a good run on standard input, where no name line stands before the
// counts, unlike the report on a named file. For "a\tb\fc\rd e\nf" that is one line feed, six
// one-letter words and 11 bytes, so fromstdin(1, 6, 11). The case with the large count spells its
// report out instead, which pins the column layout without the help of counts().
Result fromstdin(long lines, long words, long chars) { return {SIGNON + counts(lines, words, chars), "", 0}; }

// clang-format off
INSTANTIATE_TEST_SUITE_P(Counting, Seqcount, testing::Values(
    Case{.what = "empty standard input: sign-on and zero counts", .input = "", .expected = fromstdin(0, 0, 0)},
    Case{.what = "two words and a line feed", .input = "abc def\n", .expected = fromstdin(1, 2, 8)},
    Case{.what = "CR LF: both bytes are characters, one line", .input = "ab\r\ncd\r\n",
         .expected = fromstdin(2, 2, 8)},
    Case{.what = "every separator ends a word", .input = "a\tb\fc\rd e\nf", .expected = fromstdin(1, 6, 11)},
    Case{.what = "a run of 0xFF is one word", .input = "\xFF\xFF\xFF", .expected = fromstdin(0, 1, 3)},
    Case{.what = "a run of 0x1A is one word and does not end the input", .input = "\x1A\x1A\x1A\x1A\nx",
         .expected = fromstdin(1, 2, 6)},
    Case{.what = "control bytes and bytes from 0x80 up are word bytes",
         .input = doc("\xFF \x1A\v\b", byte(0), " \x80"), .expected = fromstdin(0, 3, 8)},
    Case{.what = "a bold mark inside a word: one word, no characters", .input = doc("ab", BOLD, "cd"),
         .expected = fromstdin(0, 1, 4)},
    Case{.what = "a large count widens its column", .input = std::string(1234567, 'x'),
         .expected = {.out = SIGNON + "  Lines:            0\r\n  Words:            1\r\n  Characters:  1234567\r\n"}},
    Case{.what = "an escape as the last byte", .input = doc("ab", ESC),
         .expected = {.out = SIGNON, .err = fatal("Missing Trailing Escape : INVALID"), .status = 1}},
    Case{.what = "cut off inside a short sequence: no report", .input = doc("ab\n", ESC, byte(0x05)),
         .expected = {.out = SIGNON, .err = fatal("Missing Trailing Escape : BOLD"), .status = 1}},
    Case{.what = "an option is taken for a file name", .args = {"-s"}, .input = "abc",
         .expected = {.out = SIGNON, .err = fatal("-s: can't open\r\n"), .status = 1}}));
// clang-format on

// INVALID and RESERVED are of class 2: they neither end nor begin a word,
// and their bytes are no characters.
// clang-format off
INSTANTIATE_TEST_SUITE_P(WordClasses, Seqcount, testing::Values(
    Case{.what = "unassigned code inside a word", .input = doc("ab", UNASSIGNED, "cd"),
         .expected = fromstdin(0, 1, 4)},
    Case{.what = "unassigned codes around a word", .input = doc(UNASSIGNED, "ab", UNASSIGNED),
         .expected = fromstdin(0, 1, 2)},
    Case{.what = "unassigned code between separators", .input = doc("ab ", UNASSIGNED, " cd"),
         .expected = fromstdin(0, 2, 6)},
    Case{.what = "reserved code inside a word", .input = doc("ab", mark(0x00), "cd"), .expected = fromstdin(0, 1, 4)},
    Case{.what = "unassigned code in symmetrical form inside a word", .input = doc("ab", seq(0x99, "x y"), "cd"),
         .expected = fromstdin(0, 1, 4)},
    Case{.what = "two escapes in a row inside a word", .input = doc("a", ESC, ESC, "junk", ESC, "b"),
         .expected = fromstdin(0, 1, 2)},
    Case{.what = "an escape in an unassigned payload: what follows is text",
         .input = doc("ab", ESC, byte(0x99), "p", ESC, "q r", byte(0x99), BOLD), .expected = fromstdin(0, 2, 6)},
    Case{.what = "a class-1 sequence splits a word", .input = doc("ab", TOP, "cd"), .expected = fromstdin(0, 2, 4)},
    Case{.what = "class 2 after class 1 does not join again", .input = doc("ab", TOP, UNASSIGNED, "cd"),
         .expected = fromstdin(0, 2, 4)},
    Case{.what = "class 1 after class 2 still splits", .input = doc("ab", UNASSIGNED, TOP, "cd"),
         .expected = fromstdin(0, 2, 4)}));
// clang-format on

// Text before FILE_ID counts, text between FILE_ID and TOP does not, text
// after TOP does; unassigned codes count in none of them.
// clang-format off
INSTANTIATE_TEST_SUITE_P(CountingCondition, Seqcount, testing::Values(
    Case{.what = "before, inside and after a history header",
         .input = doc("a b", UNASSIGNED, "c\n", FILEID, "x y\n", UNASSIGNED, "z", TOP, "d", UNASSIGNED, "e f\n"),
         .expected = fromstdin(2, 4, 10)},
    Case{.what = "a header without TOP counts nothing after FILE_ID", .input = doc("ab ", FILEID, "cd\nef"),
         .expected = fromstdin(0, 1, 3)},
    Case{.what = "a header with nothing after TOP but two words", .input = doc(FILEID, "hidden text\n", TOP, "a b"),
         .expected = fromstdin(0, 2, 3)}));
// clang-format on

// ---------------------------------------------------------------------------
// seqcount on named files

struct Input {
    // Has no default, so an entry must begin with its kind. MISSING and DIRECTORY lead to the same
    // outcome, a fatal "can't open"; they differ in the path the test builds.
    enum Kind { FILE, MISSING, DIRECTORY } kind;
    // Bytes written to the temporary file. For MISSING and DIRECTORY it stays empty, and a file is
    // made all the same, for the sake of its directory.
    std::string content = {};
    // What this file alone should report, not a running total. The values go unused when the entry
    // is not a FILE or stands after one that could not be opened.
    long lines = 0, words = 0, chars = 0;
};

// One command line. Its names are temporary paths that exist only once the test runs, so the table
// holds contents and counts and the test body puts the expected text together.
struct FilesCase {
    const char* what;
    // In command line order, which is also the order of the expected reports.
    std::vector<Input> inputs;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FilesCase. Without it a failure would print the parameter as raw bytes.
void PrintTo(const FilesCase& c, std::ostream* os) { *os << c.what; }

class SeqcountFiles : public testing::TestWithParam<FilesCase> {};

// Each file is named with a "/./" in its path, which the report must
// repeat exactly as typed.
TEST_P(SeqcountFiles, ReportsEachFileOrStopsAtTheFirstThatCannotBeOpened) {
    const FilesCase& c = GetParam();
    // Keeps the temporary files alive until the program has run, since args holds nothing but
    // their paths. When the vector grows it moves the pointers and leaves the TempFile objects in
    // place.
    std::vector<std::unique_ptr<runtest::TempFile>> files;
    std::vector<std::string> args;
    // Starts with the sign-on, which is all the output left when the first name cannot be opened.
    Result expected{SIGNON, "", 0};
    bool stopped = false;
    for (const Input& in : c.inputs) {
        // Made for all three kinds: the missing name and the directory are both derived from where
        // this file lies.
        files.push_back(std::make_unique<runtest::TempFile>(in.content));
        const runtest::TempFile& f = *files.back();
        std::string name = in.kind == Input::FILE      ? f.dir() + "/./doc"
                           : in.kind == Input::MISSING ? f.dir() + "/missing"
                                                       : f.dir();
        // Must come before the test of stopped. Names after the failing one still go on the
        // command line, which is how the case shows that they get no report.
        args.push_back(name);
        if (stopped) continue;
        if (in.kind == Input::FILE) {
            // Adds one report per readable file. With "x" followed by a missing file, the output
            // ends after the first name and counts(0, 1, 1), and the rest goes to the error
            // output.
            expected.out += name + ":\r\n" + counts(in.lines, in.words, in.chars);
        } else {
            // The name appears in the message as it was passed, and the run ends here with status
            // 1. Reports already added to the output stay expected.
            expected.err = fatal(name + ": can't open\r\n");
            expected.status = 1;
            stopped = true;
        }
    }
    // The text on standard input is a trap: if the program counted it, 5 words and 26 characters
    // would turn up in the output.
    EXPECT_EQ(run(runtest::seqcount(), args, "standard input is not read"), expected) << c.what;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Files, SeqcountFiles, testing::Values(
    FilesCase{"one file", {{Input::FILE, "abc def\n", 1, 2, 8}}},
    FilesCase{"an empty file", {{Input::FILE, ""}}},
    FilesCase{"two files, each with its own counts",
              {{Input::FILE, "a b\n", 1, 2, 4}, {Input::FILE, "one\ntwo\nthree", 2, 3, 13}}},
    FilesCase{"the second file missing", {{Input::FILE, "x", 0, 1, 1}, {Input::MISSING}}},
    FilesCase{"the first file missing: no report, no later file",
              {{Input::MISSING}, {Input::FILE, "x", 0, 1, 1}}},
    FilesCase{"a directory", {{Input::DIRECTORY}}},
    FilesCase{"a directory after a file", {{Input::FILE, "x y", 0, 2, 3}, {Input::DIRECTORY}}},
    FilesCase{"a word open at the end does not run into the next file",
              {{Input::FILE, "ab", 0, 1, 2}, {Input::FILE, "cd", 0, 1, 2}}},
    FilesCase{"a body reached in the file before: the next header is still not counted",
              {{Input::FILE, doc(FILEID, "hidden", TOP, "ab cd"), 0, 2, 5},
               {Input::FILE, doc(FILEID, "hidden words\n", TOP, "x"), 0, 1, 1}}},
    FilesCase{"a header left open in the file before: the next file counts from its start",
              {{Input::FILE, doc("a ", FILEID, "hidden"), 0, 1, 2}, {Input::FILE, "ab\n", 1, 1, 3}}}));
// clang-format on

// ---------------------------------------------------------------------------
// Standard output that fails, and the order of the two streams

// Runs `program` through the shell, followed by `line` (redirections and
// further words, with $1, $2... standing for `words`).
Result shell(const std::string& program, const std::string& line, const std::string& input,
             const std::vector<std::string>& words = {}) {
    // The shell takes the word after the script as $0, so the program's path needs no quoting of
    // its own. With exec the program replaces the shell, and the status returned is the program's.
    // The line is pasted in as shell source, so callers must quote their own "$1".
    std::vector<std::string> args{"-c", "exec \"$0\" " + line, program};
    args.insert(args.end(), words.begin(), words.end());
    return run("/bin/sh", args, input);
}

TEST(WriteFailure, LostListingIsFatal) {
    // /dev/full refuses whatever is written to it. Three letters and the end line fit in the
    // buffer, so the loss comes to light when the buffer is flushed at the end.
    EXPECT_EQ(shell(runtest::seqshow(), ">/dev/full", "abc"), (Result{"", WRITEERROR, 1}));
}

TEST(WriteFailure, LostReportIsFatal) {
    // Even an empty input has a sign-on and zero counts to write, so there is something to lose.
    EXPECT_EQ(shell(runtest::seqcount(), ">/dev/full", ""), (Result{"", WRITEERROR, 1}));
}

// The message of the malformed sequence is not lost to the failed flush.
TEST(WriteFailure, BothMessagesWhenTheFlushOfAFatalEndFails) {
    // "ab" is still in the buffer when the sequence breaks off. The order matters: first the
    // message of the sequence, then that of the failed flush, with status 1 for both.
    EXPECT_EQ(shell(runtest::seqshow(), ">/dev/full", doc("ab", ESC, byte(0x05))),
              (Result{"", fatal("Missing Trailing Escape : BOLD") + WRITEERROR, 1}));
}

// The first block of the listing fills the output buffer, which is
// written when the second comes; the second is written straight through,
// and the file size limit stops it (the signal of the limit ignored, the
// write fails instead).  The limit is counted in 512-byte blocks.
TEST(WriteFailure, LostBlockWrittenStraightThroughIsFatal) {
    runtest::TempFile listing("");
    // 3 * 262144 / 2 / 512 is 768 blocks, or 393216 bytes: one and a half times BLOCK. The first
    // block fits and the second crosses the limit. An ignored signal stays ignored across exec, so
    // the trap set here holds for the program too, and && keeps it from running if the limit could
    // not be set.
    const std::string limited =
        "trap '' XFSZ; ulimit -f " + std::to_string(3 * BLOCK / 2 / 512) + " && exec \"$0\" >\"$1\"";
    EXPECT_EQ(run("/bin/sh", {"-c", limited, runtest::seqshow(), listing.path()}, rep(2 * BLOCK, 'a')),
              (Result{"", WRITEERROR, 1}));
}

TEST(WriteFailure, NothingToWriteIsNoFailure) {
    // With both options there is no output at all, not even the end line, so no write is tried and
    // the status must stay 0 although the device is full.
    EXPECT_EQ(shell(runtest::seqshow(), "-s -t >/dev/full", "abc\n"), (Result{"", "", 0}));
}

// With both streams on one pipe, a message stands after everything that
// was written before it.
TEST(StreamOrder, FatalMessageFollowsTheListingSoFar) {
    // Both streams arrive in the first part of the result, so the second is empty. "ab[B]c" has to
    // be flushed before the message is written; otherwise the message would come first.
    EXPECT_EQ(shell(runtest::seqshow(), "2>&1", doc("ab", BOLD, "c", ESC, byte(0x05))),
              (Result{"ab[B]c" + fatal("Missing Trailing Escape : BOLD"), "", 1}));
}

TEST(StreamOrder, WarningStandsWhereItArose) {
    // The warning stands between "b", which came before the sequence, and the description of the
    // sequence itself. Since it is no fatal error, "c" and the end line follow and the status is
    // 0.
    EXPECT_EQ(shell(runtest::seqshow(), "2>&1", doc("a", TOP, "b", mark(0x75), "c")),
              (Result{"a\r\n[----- TOP OF FILE -----]\r\nb\a\r\nHISTBOT sequence in document body\r\n"
                      "\r\n[End Document History]\r\nc" +
                          ENDLINE,
                      "", 0}));
}

TEST(StreamOrder, ReportsBeforeTheMessageOfAMissingFile) {
    runtest::TempFile f("x\n");
    const std::string missing = f.path() + ".none";
    // The sign-on and the report on the first file, 1 line, 1 word and 2 characters for "x\n",
    // must be out before the message. The quotes around $1 and $2 keep a path with blanks in one
    // piece.
    EXPECT_EQ(shell(runtest::seqcount(), "\"$1\" \"$2\" 2>&1", "", {f.path(), missing}),
              (Result{SIGNON + f.path() + ":\r\n" + counts(1, 1, 2) + fatal(missing + ": can't open\r\n"), "", 1}));
}

}  // namespace
