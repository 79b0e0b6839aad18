// Whole-program cases for the framing, the dispatch and the two drivers.
#include <memory>

#include "expect.h"

using namespace expecttest;

namespace runtest {
// Readable failures: the three parts of a result, escaped.
static void PrintTo(const Result& r, std::ostream* os) {
    *os << "{out " << testing::PrintToString(r.out) << ", err " << testing::PrintToString(r.err)
        << ", status " << r.status << "}";
}
}  // namespace runtest

namespace {

const std::string BOLD = mark(0x05);
const std::string UNASSIGNED = mark(0x99);
const std::string FILEID = seq(0x20, "id pdf 1");
const std::string WRITEERROR = fatal("Write Error : standard output");

class Seqshow : public testing::TestWithParam<Case> {};
TEST_P(Seqshow, ListsByteForByte) { expectrun(runtest::seqshow(), GetParam()); }

INSTANTIATE_TEST_SUITE_P(Listing, Seqshow, testing::Values(
    Case{"empty input: the end line alone", {}, "", {ENDLINE, "", 0}},
    Case{"LF line ends become CR LF", {}, "one\ntwo\n", {"one\r\ntwo\r\n" + ENDLINE, "", 0}},
    Case{"a bold mark between two words", {}, doc("a", mark(0x05), "b"), {"a[B]b" + ENDLINE, "", 0}},
    Case{"a reserved code on a line of its own", {}, doc(byte(0x7F), byte(0x00), byte(0x7F)),
         {"\r\n[Reserved Sequence]\r\n" + ENDLINE, "", 0}},
    Case{"cut off inside a sequence", {}, doc("ab", byte(0x7F), byte(0x05)),
         {"ab", fatal("Missing Trailing Escape : BOLD"), 1}},
    Case{"CR LF line ends: the CR is copied, the LF becomes CR LF", {}, "one\r\ntwo\r\n",
         {"one\r\r\ntwo\r\r\n" + ENDLINE, "", 0}},
    Case{"CR and 0x1A are copied and do not end the input", {}, "a\rb\x1A" "c\x1A",
         {"a\rb\x1A" "c\x1A" + ENDLINE, "", 0}},
    Case{"a backspace is shown as a mark", {}, "a\bb", {"a[O]b" + ENDLINE, "", 0}},
    Case{"reserved code 0x01", {}, doc("a", mark(0x01), "b"), {"a\r\n[Reserved Sequence]\r\nb" + ENDLINE, "", 0}},
    Case{"an unassigned code in short form", {}, doc("a", UNASSIGNED, "b"),
         {"a\r\n[Invalid Sequence]\r\nb" + ENDLINE, "", 0}},
    Case{"an unassigned code in symmetrical form is skipped whole", {}, doc("a", seq(0x99, "x y"), "b"),
         {"a\r\n[Invalid Sequence]\r\nb" + ENDLINE, "", 0}},
    Case{"an unassigned code whose payload holds an escape: the rest is text", {},
         doc("a", ESC, byte(0x99), "x", ESC, "yz", byte(0x99), BOLD),
         {"a\r\n[Invalid Sequence]\r\nyz\x99[B]" + ENDLINE, "", 0}},
    Case{"two escapes in a row: the second is the unassigned code 0x7F", {}, doc("a", ESC, ESC, "junk", ESC, "b"),
         {"a\r\n[Invalid Sequence]\r\nb" + ENDLINE, "", 0}},
    Case{"an escape as the last byte", {}, doc("ab\n", ESC),
         {"ab\r\n", fatal("Missing Trailing Escape : INVALID"), 1}},
    Case{"cut off inside an unassigned sequence, earlier output kept", {}, doc("a", BOLD, "b\n", ESC, byte(0x99), "xyz"),
         {"a[B]b\r\n", fatal("Missing Trailing Escape : INVALID"), 1}},
    Case{"cut off before a closing code", {}, doc("x", ESC, byte(0x2D), "title"),
         {"x", fatal("Symmetrical Sequence Error : TITLE"), 1}}));

// One document with text, a line feed, a backspace and a sequence, listed
// with the options in every combination and position.
const std::string MIXED = doc("a", BOLD, "b\n\bc");
const std::string ALL = "a[B]b\r\n[O]c" + ENDLINE;
const std::string NOSEQS = "ab\r\n\bc";
const std::string NOTEXT = "[B]\r\n[O]" + ENDLINE;

INSTANTIATE_TEST_SUITE_P(Options, Seqshow, testing::Values(
    Case{"no options", {}, MIXED, {ALL, "", 0}},
    Case{"-s", {"-s"}, MIXED, {NOSEQS, "", 0}},
    Case{"-t", {"-t"}, MIXED, {NOTEXT, "", 0}},
    Case{"-s -t: nothing at all", {"-s", "-t"}, MIXED, {"", "", 0}},
    Case{"-t -s: nothing at all", {"-t", "-s"}, MIXED, {"", "", 0}},
    Case{"-s twice", {"-s", "-s"}, MIXED, {NOSEQS, "", 0}},
    Case{"-t twice", {"-t", "-t"}, MIXED, {NOTEXT, "", 0}},
    Case{"-s second, after another word", {"x", "-s"}, MIXED, {NOSEQS, "", 0}},
    Case{"-t second, after another word", {"x", "-t"}, MIXED, {NOTEXT, "", 0}},
    Case{"-s third: ignored", {"x", "y", "-s"}, MIXED, {ALL, "", 0}},
    Case{"-t third: ignored", {"-s", "x", "-t"}, MIXED, {NOSEQS, "", 0}},
    Case{"options only when exact", {"-S", "-st"}, MIXED, {ALL, "", 0}},
    Case{"an option with more after it", {"-s ", "--t"}, MIXED, {ALL, "", 0}},
    Case{"-s on an empty input: nothing", {"-s"}, "", {"", "", 0}},
    Case{"-t on an empty input: the end line", {"-t"}, "", {ENDLINE, "", 0}},
    Case{"-s -t still report a malformed sequence", {"-s", "-t"}, doc("ab\n", ESC, byte(0x05)),
         {"", fatal("Missing Trailing Escape : BOLD"), 1}}));

class Seqcount : public testing::TestWithParam<Case> {};
TEST_P(Seqcount, CountsByteForByte) { expectrun(runtest::seqcount(), GetParam()); }

Result fromstdin(long lines, long words, long chars) { return {SIGNON + counts(lines, words, chars), "", 0}; }

INSTANTIATE_TEST_SUITE_P(Counting, Seqcount, testing::Values(
    Case{"empty standard input: sign-on and zero counts", {}, "", fromstdin(0, 0, 0)},
    Case{"two words and a line feed", {}, "abc def\n", fromstdin(1, 2, 8)},
    Case{"CR LF: both bytes are characters, one line", {}, "ab\r\ncd\r\n", fromstdin(2, 2, 8)},
    Case{"every separator ends a word", {}, "a\tb\fc\rd e\nf", fromstdin(1, 6, 11)},
    Case{"a run of 0xFF is one word", {}, "\xFF\xFF\xFF", fromstdin(0, 1, 3)},
    Case{"a run of 0x1A is one word and does not end the input", {}, "\x1A\x1A\x1A\x1A\nx", fromstdin(1, 2, 6)},
    Case{"control bytes and bytes from 0x80 up are word bytes", {}, doc("\xFF \x1A\v\b", byte(0), " \x80"),
         fromstdin(0, 3, 8)},
    Case{"a bold mark inside a word: one word, no characters", {}, doc("ab", BOLD, "cd"), fromstdin(0, 1, 4)},
    Case{"a large count widens its column", {}, std::string(1234567, 'x'),
         {SIGNON + "  Lines:            0\r\n  Words:            1\r\n  Characters:  1234567\r\n", "", 0}},
    Case{"an escape as the last byte", {}, doc("ab", ESC),
         {SIGNON, fatal("Missing Trailing Escape : INVALID"), 1}},
    Case{"cut off inside a short sequence: no report", {}, doc("ab\n", ESC, byte(0x05)),
         {SIGNON, fatal("Missing Trailing Escape : BOLD"), 1}},
    Case{"an option is taken for a file name", {"-s"}, "abc", {SIGNON, fatal("-s: can't open\r\n"), 1}}));

// INVALID and RESERVED are of class 2: they neither end nor begin a word,
// and their bytes are no characters.
INSTANTIATE_TEST_SUITE_P(WordClasses, Seqcount, testing::Values(
    Case{"unassigned code inside a word", {}, doc("ab", UNASSIGNED, "cd"), fromstdin(0, 1, 4)},
    Case{"unassigned codes around a word", {}, doc(UNASSIGNED, "ab", UNASSIGNED), fromstdin(0, 1, 2)},
    Case{"unassigned code between separators", {}, doc("ab ", UNASSIGNED, " cd"), fromstdin(0, 2, 6)},
    Case{"reserved code inside a word", {}, doc("ab", mark(0x00), "cd"), fromstdin(0, 1, 4)},
    Case{"unassigned code in symmetrical form inside a word", {}, doc("ab", seq(0x99, "x y"), "cd"),
         fromstdin(0, 1, 4)},
    Case{"two escapes in a row inside a word", {}, doc("a", ESC, ESC, "junk", ESC, "b"), fromstdin(0, 1, 2)},
    Case{"an escape in an unassigned payload: what follows is text", {},
         doc("ab", ESC, byte(0x99), "p", ESC, "q r", byte(0x99), BOLD), fromstdin(0, 2, 6)},
    Case{"a class-1 sequence splits a word", {}, doc("ab", TOP, "cd"), fromstdin(0, 2, 4)},
    Case{"class 2 after class 1 does not join again", {}, doc("ab", TOP, UNASSIGNED, "cd"), fromstdin(0, 2, 4)},
    Case{"class 1 after class 2 still splits", {}, doc("ab", UNASSIGNED, TOP, "cd"), fromstdin(0, 2, 4)}));

// Text before FILE_ID counts, text between FILE_ID and TOP does not, text
// after TOP does; unassigned codes count in none of them.
INSTANTIATE_TEST_SUITE_P(CountingCondition, Seqcount, testing::Values(
    Case{"before, inside and after a history header", {},
         doc("a b", UNASSIGNED, "c\n", FILEID, "x y\n", UNASSIGNED, "z", TOP, "d", UNASSIGNED, "e f\n"),
         fromstdin(2, 4, 10)},
    Case{"a header without TOP counts nothing after FILE_ID", {}, doc("ab ", FILEID, "cd\nef"), fromstdin(0, 1, 3)},
    Case{"a header with nothing after TOP but two words", {}, doc(FILEID, "hidden text\n", TOP, "a b"),
         fromstdin(0, 2, 3)}));

// ---------------------------------------------------------------------------
// seqcount on named files

struct Input {
    enum Kind { FILE, MISSING, DIRECTORY } kind;
    std::string content = {};
    long lines = 0, words = 0, chars = 0;
};

struct FilesCase {
    const char* what;
    std::vector<Input> inputs;
};

void PrintTo(const FilesCase& c, std::ostream* os) { *os << c.what; }

class SeqcountFiles : public testing::TestWithParam<FilesCase> {};

// Each file is named with a "/./" in its path, which the report must
// repeat exactly as typed.
TEST_P(SeqcountFiles, ReportsEachFileOrStopsAtTheFirstThatCannotBeOpened) {
    const FilesCase& c = GetParam();
    std::vector<std::unique_ptr<runtest::TempFile>> files;
    std::vector<std::string> args;
    Result expected{SIGNON, "", 0};
    bool stopped = false;
    for (const Input& in : c.inputs) {
        files.push_back(std::make_unique<runtest::TempFile>(in.content));
        const runtest::TempFile& f = *files.back();
        std::string name = in.kind == Input::FILE      ? f.dir() + "/./doc"
                           : in.kind == Input::MISSING ? f.dir() + "/missing"
                                                       : f.dir();
        args.push_back(name);
        if (stopped) continue;
        if (in.kind == Input::FILE) {
            expected.out += name + ":\r\n" + counts(in.lines, in.words, in.chars);
        } else {
            expected.err = fatal(name + ": can't open\r\n");
            expected.status = 1;
            stopped = true;
        }
    }
    EXPECT_EQ(run(runtest::seqcount(), args, "standard input is not read"), expected) << c.what;
}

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

// ---------------------------------------------------------------------------
// Standard output that fails, and the order of the two streams

// Runs `program` through the shell, followed by `line` (redirections and
// further words, with $1, $2... standing for `words`).
Result shell(const std::string& program, const std::string& line, const std::string& input,
             const std::vector<std::string>& words = {}) {
    std::vector<std::string> args{"-c", "exec \"$0\" " + line, program};
    args.insert(args.end(), words.begin(), words.end());
    return run("/bin/sh", args, input);
}

TEST(WriteFailure, LostListingIsFatal) {
    EXPECT_EQ(shell(runtest::seqshow(), ">/dev/full", "abc"), (Result{"", WRITEERROR, 1}));
}

TEST(WriteFailure, LostReportIsFatal) {
    EXPECT_EQ(shell(runtest::seqcount(), ">/dev/full", ""), (Result{"", WRITEERROR, 1}));
}

// The message of the malformed sequence is not lost to the failed flush.
TEST(WriteFailure, BothMessagesWhenTheFlushOfAFatalEndFails) {
    EXPECT_EQ(shell(runtest::seqshow(), ">/dev/full", doc("ab", ESC, byte(0x05))),
              (Result{"", fatal("Missing Trailing Escape : BOLD") + WRITEERROR, 1}));
}

TEST(WriteFailure, NothingToWriteIsNoFailure) {
    EXPECT_EQ(shell(runtest::seqshow(), "-s -t >/dev/full", "abc\n"), (Result{"", "", 0}));
}

// With both streams on one pipe, a message stands after everything that
// was written before it.
TEST(StreamOrder, FatalMessageFollowsTheListingSoFar) {
    EXPECT_EQ(shell(runtest::seqshow(), "2>&1", doc("ab", BOLD, "c", ESC, byte(0x05))),
              (Result{"ab[B]c" + fatal("Missing Trailing Escape : BOLD"), "", 1}));
}

TEST(StreamOrder, WarningStandsWhereItArose) {
    EXPECT_EQ(shell(runtest::seqshow(), "2>&1", doc("a", TOP, "b", mark(0x75), "c")),
              (Result{"a\r\n[----- TOP OF FILE -----]\r\nb\a\r\nHISTBOT sequence in document body\r\n"
                      "\r\n[End Document History]\r\nc" + ENDLINE, "", 0}));
}

TEST(StreamOrder, ReportsBeforeTheMessageOfAMissingFile) {
    runtest::TempFile f("x\n");
    const std::string missing = f.path() + ".none";
    EXPECT_EQ(shell(runtest::seqcount(), "\"$1\" \"$2\" 2>&1", "", {f.path(), missing}),
              (Result{SIGNON + f.path() + ":\r\n" + counts(1, 1, 2) + fatal(missing + ": can't open\r\n"), "", 1}));
}

}  // namespace
