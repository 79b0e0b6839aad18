// Robustness of both programs, run as a user runs them: documents cut off
// at every byte, standard output that cannot take the output, and named
// files or standard input that cannot be read.  The rule in every case: a
// run ends with exit status 0 having written everything, or with exit
// status 1 and a message on standard error; never a crash, never a hang,
// never a lost byte reported as success.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "expect.h"
#include "launch.h"

using doctest::byte;
using doctest::doc;
using doctest::mark;
using doctest::seq;
using doctest::stored;
using expecttest::counts;
using expecttest::ENDLINE;
using expecttest::escerror;
using expecttest::fatal;
using expecttest::SIGNON;
using runtest::HUNG;
using runtest::In;
using runtest::launch;
using runtest::Launch;
using runtest::Out;
using runtest::Outcome;

namespace {

const std::string WRITEERROR = fatal("Write Error : standard output");
const std::string READERROR = fatal("standard input: can't read\r\n");

bool startswith(const std::string& s, const std::string& head) { return s.compare(0, head.size(), head) == 0; }
bool endswith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// ---------------------------------------------------------------------------
// What standard error may hold: warnings, then at most one fatal message

bool isname(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

// The warnings at the front of standard error, as a length.
size_t warnings(const std::string& err) {
    static const std::string body = " sequence in document body";
    size_t at = 0;
    while (err.compare(at, 3, "\a\r\n") == 0 && err.compare(at, 5, "\a\r\n\r\n") != 0) {
        size_t end = err.find("\r\n", at + 3);
        if (end == std::string::npos) break;
        std::string text = err.substr(at + 3, end - at - 3);
        bool known = text == "Nested environments" ||
                     (endswith(text, body) && isname(text.substr(0, text.size() - body.size())));
        if (!known) break;
        at = end + 2;
    }
    return at;
}

// One of the framing messages, with a sequence's name.
bool isframing(const std::string& s) {
    for (const std::string cause : {"Symmetrical Sequence Error : ", "Missing Trailing Escape : "}) {
        std::string head = "\a\r\n\r\n" + cause;
        if (startswith(s, head) && endswith(s, "\r\n") && s.size() > head.size() + 2 &&
            isname(s.substr(head.size(), s.size() - head.size() - 2)))
            return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// The truncation sweep

// The prefixes that are run: all of them for a document up to ALLCUTS
// bytes, and for a longer one ALLCUTS of them spread over its length, so
// that the sweep stays quick under the sanitizers.
constexpr size_t ALLCUTS = 2048;

std::vector<size_t> cuts(size_t n) {
    std::vector<size_t> at;
    if (n <= ALLCUTS) {
        for (size_t k = 0; k < n; ++k) at.push_back(k);
    } else {
        for (size_t i = 0; i < ALLCUTS; ++i) at.push_back(i * n / ALLCUTS);
    }
    return at;
}

struct Program {
    const char* name;
    std::string path;
};

// Checks one program's runs of the cuts of `document` against its run of
// the whole; returns what went wrong, a line for each of the first few.
// Beyond its exit status and messages, each cut's output is held against
// two others: the whole document's output, of which it must be a prefix
// (a cut read to its end has seqshow's end line after that prefix), and
// the output of the longest shorter cut that was read to its end, which a
// cut ended by a fatal error must begin with (without the end line): what
// was listed before the sequence that the cut breaks is never lost.
std::vector<std::string> sweep(const Program& p, const std::string& document, int* wholestatus) {
    std::vector<std::string> faults;
    Outcome whole = launch({.program = p.path, .input = document});
    *wholestatus = whole.status;
    size_t wholewarn = warnings(whole.err);
    if (!(whole.status == 0 && wholewarn == whole.err.size()) &&
        !(whole.status == 1 && isframing(whole.err.substr(wholewarn))))
        faults.push_back(std::string(p.name) + ", whole document: exit status " + std::to_string(whole.status) +
                         ", standard error " + testing::PrintToString(whole.err));

    std::vector<size_t> at = cuts(document.size());
    std::vector<Outcome> runs(at.size());
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i; (i = next++) < at.size();)
            runs[i] = launch({.program = p.path, .input = document.substr(0, at[i])});
    };
    unsigned n = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    std::vector<std::thread> workers;
    for (unsigned i = 0; i < n; ++i) workers.emplace_back(work);
    for (auto& w : workers) w.join();

    bool lister = p.path == runtest::seqshow();
    std::string listed;  // the output of the last cut read to its end, without the end line
    for (size_t i = 0; i < at.size() && faults.size() < 6; ++i) {
        const Outcome& cut = runs[i];
        size_t warn = warnings(cut.err);
        std::string fault;
        if (cut.status == HUNG)
            fault = "hung";
        else if (cut.status != 0 && cut.status != 1)
            fault = "exit status " + std::to_string(cut.status);
        else if (cut.status == 0 && warn != cut.err.size())
            fault = "exit status 0 with a message";
        else if (cut.status == 1 && !isframing(cut.err.substr(warn)))
            fault = "exit status 1 without exactly one fatal message";
        else if (cut.err.compare(0, warn, whole.err, 0, warn) != 0)
            fault = "warnings that the whole document does not give";
        else if (cut.status == 1 && !startswith(whole.out, cut.out))
            fault = "output that is no prefix of the whole document's";
        else if (cut.status == 1 && !startswith(cut.out, listed))
            fault = "output lost: less than a shorter cut listed";
        else if (cut.status == 0 && lister &&
                 !(endswith(cut.out, ENDLINE) &&
                   startswith(whole.out, cut.out.substr(0, cut.out.size() - ENDLINE.size()))))
            fault = "a listing that is not the whole document's listing cut short, then the end line";
        // (seqcount's report of a document comes after the document, so all
        // that stands before a sequence is the sign-on)
        if (cut.status == 0) listed = lister ? cut.out.substr(0, cut.out.size() - ENDLINE.size()) : SIGNON;
        if (!fault.empty())
            faults.push_back(std::string(p.name) + ", first " + std::to_string(at[i]) + " bytes: " + fault +
                             "; standard error " + testing::PrintToString(cut.err));
    }
    return faults;
}

void sweepboth(const std::string& document, int expected = -1) {
    for (const Program& p : {Program{"seqcount", runtest::seqcount()}, Program{"seqshow", runtest::seqshow()}}) {
        int status = 0;
        for (const std::string& fault : sweep(p, document, &status)) ADD_FAILURE() << fault;
        if (expected >= 0) {
            EXPECT_EQ(status, expected) << p.name << " on the whole document";
        }
    }
}

// A ruler record: margins, tab stops (type 1 or 2 and column), the other
// slots empty, the end marker.
std::string record(int left, int right, const std::vector<std::pair<int, int>>& tabs) {
    std::string r = byte(left) + byte(right);
    for (size_t i = 0; i < 30; ++i)
        r += i < tabs.size() ? byte(tabs[i].first) + byte(tabs[i].second) : byte(0xFF) + byte(0);
    return r + byte(0xFF) + byte(0xFF);
}

struct Document {
    const char* what;
    std::string bytes;
    int status;  // of the whole document in both programs
};

void PrintTo(const Document& d, std::ostream* os) { *os << d.what; }

class RobustSweep : public testing::TestWithParam<Document> {};

TEST_P(RobustSweep, EveryPrefixEndsCleanly) { sweepboth(GetParam().bytes, GetParam().status); }

const std::string HEADER =
    doc(seq(0x20, " " + stored("LETTER 7") + " " + stored("B 2") + " 123456"), seq(0x21, " " + stored("2.1") + " "),
        seq(0x2A, " 1989 12 31"), seq(0x2B, " 1990 1 2"), seq(0x2C, " 12345678 99"),
        seq(0x2D, " " + stored("A title") + " "), seq(0x2E, " " + stored("An author") + " "), seq(0x2F, " op "),
        seq(0x30, " a b c d e "), seq(0x31, " k1 k2 k3 k4 k5 "), seq(0x32, " " + stored("a comment") + " "), mark(0x75),
        "\r\n", mark(0x76));

// clang-format off
INSTANTIATE_TEST_SUITE_P(RobustDocuments, RobustSweep, testing::Values(
    Document{"a history header, then a body with a header sequence in it",
             doc("before\n", HEADER, "The body, with a ", mark(0x05), "bold", mark(0x05), " word.\r\n",
                 seq(0x60, " 2 10 12"), mark(0x75), "end\n"),
             0},
    Document{"inline marks, soft space, soft line, indents, backspace",
             doc("one", mark(0x04), "two", mark(0x04), seq(0x02, byte(0) + byte(0x2A) + byte(0x03) + byte(0)),
                 "soft", mark(0x03), "line", mark(0x10), "x", mark(0x11), seq(0x17, " 3 4"), mark(0x1E),
                 mark(0x13), "over\bstrike\n", mark(0x14), mark(0x28), mark(0x29), "\n"),
             0},
    Document{"blocks opened and closed, nested, footnotes numbered",
             doc(seq(0x42, " 1 2 3 4 5"), "head", seq(0x42, " 1 2 3 4 5"), "text",
                 seq(0x1A, " 1 2 3 4 5"), "note", seq(0x46, " 0 0 0 0 0"), "inner", seq(0x46, " 0 0 0 0 0"),
                 seq(0x1A, " 1 2 3 4 5"), seq(0x6B, " 1 1 1 1 1"), "Heading", seq(0x6B, " 1 1 1 1 1"), "\n"),
             0},
    Document{"page layout, columns, offsets, toggles",
             doc(seq(0x1C, " 1 2"), seq(0x47, " 1 66 54 1"), seq(0x48, " 2 66 54 0"), seq(0x49, " 5"),
                 seq(0x4A, " 3"), seq(0x57, " 2"), seq(0x58, " 1 2 3 4 5 6 7 8 9"), seq(0x59, " 1 2 3 4 5 6 7 8 9"),
                 seq(0x5A, " 1 1 5 3 5 5 3 1 1"), seq(0x5C, " 5 10"), seq(0x5E, " 3"), seq(0x61, " 60 66"),
                 seq(0x69, " 1 2"), seq(0x6A, " 1 2"), seq(0x74, " 4"), seq(0x62, "10"), seq(0x65, "1"),
                 seq(0x67, " 1"), seq(0x68, "01"), mark(0x18), "columns\n"),
             0},
    Document{"merge-print, page marks and references, index entries",
             doc("Dear ", seq(0x4D, " name value "), seq(0x0B, " " + stored("page one") + " "), "see page ",
                 seq(0x0C, " " + stored("page one") + " "), seq(0x12, " entry sub " + byte(1) + " "),
                 seq(0x4C, " data.txt "), seq(0x4B, " record "), seq(0x4E, " $ "),
                 seq(0x4F, " name " + stored("your name") + " 20"), seq(0x50, " msg "), mark(0x0E),
                 seq(0x52, " cond "), mark(0x53), mark(0x54), seq(0x51, " other.doc "), mark(0x55), "\n"),
             0},
    Document{"a ruler line between text",
             doc("Prices\n", seq(0x5B, record(5, 70, {{1, 10}, {2, 20}, {1, 40}}) + record(1, 65, {{2, 30}})),
                 "item\tprice\n"),
             0},
    Document{"framing that is tolerated: unassigned and reserved codes, stray bytes, escapes in payloads",
             doc("a", seq(0x99, "junk"), byte(0x7F), byte(0x00), byte(0x7F), byte(0x7F), byte(0x7F), byte(0x7F), "b",
                 byte(0x7F), byte(0x05), "stray", byte(0x7F), seq(0x49, " 5" + byte(0x7F) + "x"),
                 "\r\x1a\xff\x0b", mark(0x01), "\n"),
             0},
    Document{"an escape as the last byte", doc("text", mark(0x05), "more", byte(0x7F)), 1}));
// clang-format on

// Every sample document of examples/: a file with its description NAME.src
// or an expected output beside it, or a .vdoc file.
TEST(RobustSweepSamples, EveryPrefixOfEverySampleEndsCleanly) {
    namespace fs = std::filesystem;
    std::vector<fs::path> samples;
    if (fs::is_directory(EXAMPLES_DIR))
        for (const auto& e : fs::directory_iterator(EXAMPLES_DIR)) {
            std::string p = e.path().string();
            if (e.is_regular_file() && (e.path().extension() == ".vdoc" || fs::exists(p + ".src") ||
                                        fs::exists(p + ".show") || fs::exists(p + ".count")))
                samples.push_back(e.path());
        }
    if (samples.empty()) GTEST_SKIP() << "no sample documents in " << EXAMPLES_DIR;
    std::sort(samples.begin(), samples.end());
    for (const auto& s : samples) {
        SCOPED_TRACE(s.filename().string());
        std::ifstream f(s, std::ios::binary);
        sweepboth({std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()});
    }
}

// ---------------------------------------------------------------------------
// Standard output that cannot take the output

// A document whose listing is several output blocks long, so that a write
// fails in the middle of the run and not only at its end.  Built when a
// case first needs it, not in every run of the test program.
const std::string& large() {
    static const std::string s = [] {
        std::string d;
        while (d.size() < 3 * 1024 * 1024)
            d += doc("a line of text with a ", mark(0x05), "bold", mark(0x05), " word\n");
        return d;
    }();
    return s;
}
const std::string LARGE = "(large)";  // stands for large() in the table

struct OutputCase {
    const char* what;
    bool seqshow = false;                // else seqcount
    std::vector<std::string> args = {};  // FILE stands for a file holding "one two\n"
    std::string input;                   // LARGE for large()
    Out out;
    bool ignoresigpipe = false;
    int status;                   // expected exit status
    std::string err;              // expected standard error
    bool sigpipeallowed = false;  // death by SIGPIPE is as good
};

void PrintTo(const OutputCase& c, std::ostream* os) { *os << c.what; }

class RobustOutput : public testing::TestWithParam<OutputCase> {};

TEST_P(RobustOutput, FailsWithAMessage) {
    const OutputCase& c = GetParam();
    Launch l{.program = c.seqshow ? runtest::seqshow() : runtest::seqcount(),
             .args = c.args,
             .input = c.input == LARGE ? large() : c.input,
             .out = c.out,
             .ignoresigpipe = c.ignoresigpipe};
    runtest::TempFile file("one two\n");
    for (auto& a : l.args)
        if (a == "FILE") a = file.path();
    Outcome o = launch(l);
    if (c.sigpipeallowed && o.status == 128 + SIGPIPE) return;
    EXPECT_EQ(o.status, c.status);
    EXPECT_EQ(o.err, c.err);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(RobustStdout, RobustOutput, testing::Values(
    OutputCase{.what = "seqcount, standard output on /dev/full", .input = "one two\n", .out = Out::DEVFULL,
               .status = 1, .err = WRITEERROR},
    OutputCase{.what = "seqcount, a named file, standard output on /dev/full", .args = {"FILE"}, .input = "",
               .out = Out::DEVFULL, .status = 1, .err = WRITEERROR},
    OutputCase{.what = "seqshow, standard output on /dev/full", .seqshow = true, .input = "one two\n",
               .out = Out::DEVFULL, .status = 1, .err = WRITEERROR},
    OutputCase{.what = "seqshow, a listing of many blocks on /dev/full", .seqshow = true, .input = LARGE,
               .out = Out::DEVFULL, .status = 1, .err = WRITEERROR},
    OutputCase{.what = "seqshow, a document cut short, on /dev/full: both messages", .seqshow = true,
               .input = doc("ab", byte(0x7F), byte(0x05)), .out = Out::DEVFULL, .status = 1,
               .err = escerror("BOLD") + WRITEERROR},
    OutputCase{.what = "seqshow, a warning while standard output fails", .seqshow = true,
               .input = doc("x", seq(0x42, " 1 2 3 4 5"), seq(0x46, " 1 2 3 4 5")), .out = Out::DEVFULL, .status = 1,
               .err = WRITEERROR},
    OutputCase{.what = "seqshow -s -t writes nothing, so /dev/full does no harm", .seqshow = true,
               .args = {"-s", "-t"}, .input = "one two\n", .out = Out::DEVFULL, .status = 0, .err = ""},
    OutputCase{.what = "seqcount, standard output closed", .input = "one two\n", .out = Out::CLOSED, .status = 1,
               .err = WRITEERROR},
    OutputCase{.what = "seqcount, standard output closed, a named file takes its descriptor", .args = {"FILE"},
               .input = "", .out = Out::CLOSED, .status = 1, .err = WRITEERROR},
    OutputCase{.what = "seqshow, standard output closed", .seqshow = true, .input = "one two\n", .out = Out::CLOSED,
               .status = 1, .err = WRITEERROR},
    OutputCase{.what = "seqshow, a listing of many blocks, standard output closed", .seqshow = true, .input = LARGE,
               .out = Out::CLOSED, .status = 1, .err = WRITEERROR},
    OutputCase{.what = "seqcount, the pipe's reader gone", .input = "one two\n", .out = Out::READERGONE, .status = 1,
               .err = WRITEERROR, .sigpipeallowed = true},
    OutputCase{.what = "seqcount, the pipe's reader gone, SIGPIPE ignored", .input = "one two\n",
               .out = Out::READERGONE, .ignoresigpipe = true, .status = 1, .err = WRITEERROR},
    OutputCase{.what = "seqshow, the pipe's reader gone", .seqshow = true, .input = "one two\n",
               .out = Out::READERGONE, .status = 1, .err = WRITEERROR, .sigpipeallowed = true},
    OutputCase{.what = "seqshow, the pipe's reader gone, SIGPIPE ignored", .seqshow = true, .input = "one two\n",
               .out = Out::READERGONE, .ignoresigpipe = true, .status = 1, .err = WRITEERROR},
    OutputCase{.what = "seqshow, the pipe's reader leaves in the middle", .seqshow = true, .input = LARGE,
               .out = Out::READERLEAVES, .status = 1, .err = WRITEERROR, .sigpipeallowed = true},
    OutputCase{.what = "seqshow, the pipe's reader leaves in the middle, SIGPIPE ignored", .seqshow = true,
               .input = LARGE, .out = Out::READERLEAVES, .ignoresigpipe = true, .status = 1, .err = WRITEERROR}));
// clang-format on

// ---------------------------------------------------------------------------
// Standard streams that a parent left non-blocking: waited on, never failed

struct NonBlockingCase {
    const char* what;
    bool seqshow = false;  // else seqcount
    std::string input;     // LARGE for large()
    In in = In::DOCUMENT;
    Out out = Out::CAUGHT;
};

void PrintTo(const NonBlockingCase& c, std::ostream* os) { *os << c.what; }

class RobustNonBlocking : public testing::TestWithParam<NonBlockingCase> {};

// The run writes what it writes with ordinary streams, and succeeds.
TEST_P(RobustNonBlocking, WritesWhatOrdinaryStreamsGet) {
    const NonBlockingCase& c = GetParam();
    std::string program = c.seqshow ? runtest::seqshow() : runtest::seqcount();
    const std::string& input = c.input == LARGE ? large() : c.input;
    Outcome plain = launch({.program = program, .input = input});
    Outcome o = launch({.program = program, .input = input, .in = c.in, .out = c.out});
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(o.out.size(), plain.out.size());
    EXPECT_TRUE(o.out == plain.out);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(RobustStreams, RobustNonBlocking, testing::Values(
    NonBlockingCase{.what = "seqcount, standard input empty at first", .input = doc("one ", mark(0x05), "two\n"),
                    .in = In::NONBLOCKING},
    NonBlockingCase{.what = "seqshow, standard input empty at first", .seqshow = true,
                    .input = doc("one ", mark(0x05), "two\n"), .in = In::NONBLOCKING},
    NonBlockingCase{.what = "seqshow, a listing of many blocks into a pipe that fills", .seqshow = true,
                    .input = LARGE, .out = Out::NONBLOCKING},
    NonBlockingCase{.what = "seqshow, both streams non-blocking", .seqshow = true, .input = LARGE,
                    .in = In::NONBLOCKING, .out = Out::NONBLOCKING},
    NonBlockingCase{.what = "seqcount, both streams non-blocking", .input = LARGE, .in = In::NONBLOCKING,
                    .out = Out::NONBLOCKING}));
// clang-format on

// ---------------------------------------------------------------------------
// Input that is the output: refused before anything is read or written

struct SelfCase {
    const char* what;
    std::string command;   // for sh -c, run in a folder holding "doc" and "other"; $0 is the program
    bool seqshow = false;  // else seqcount
    int status;
    std::string out = {};  // standard output, where the command leaves it to the test
    std::string err = {};
    std::string docnow;  // what "doc" holds afterwards
};

void PrintTo(const SelfCase& c, std::ostream* os) { *os << c.what; }

const std::string SELFDOC = doc("one ", mark(0x05), "two\n");

class RobustSelf : public testing::TestWithParam<SelfCase> {};

TEST_P(RobustSelf, LeavesTheDocumentAsItWas) {
    const SelfCase& c = GetParam();
    runtest::TempFile file(SELFDOC);
    std::ofstream(file.dir() + "/other", std::ios::binary) << "three\n";
    Outcome o = launch({.program = "/bin/sh",
                        .args = {"-c", c.command, c.seqshow ? runtest::seqshow() : runtest::seqcount()},
                        .cwd = file.dir()});
    std::ifstream f(file.path(), std::ios::binary);
    std::string docnow{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    std::filesystem::remove(file.dir() + "/other");
    EXPECT_EQ(o.status, c.status);
    EXPECT_EQ(o.out, c.out);
    EXPECT_EQ(o.err, c.err);
    EXPECT_EQ(docnow, c.docnow);
}

const std::string STDINISOUT = fatal("standard input: input is output\r\n");
const std::string DOCISOUT = fatal("doc: input is output\r\n");

// clang-format off
INSTANTIATE_TEST_SUITE_P(RobustInputIsOutput, RobustSelf, testing::Values(
    SelfCase{.what = "seqshow < doc >> doc", .command = "exec \"$0\" < doc >> doc", .seqshow = true, .status = 1,
             .err = STDINISOUT, .docnow = SELFDOC},
    SelfCase{.what = "seqshow < doc 1<> doc", .command = "exec \"$0\" < doc 1<> doc", .seqshow = true, .status = 1,
             .err = STDINISOUT, .docnow = SELFDOC},
    SelfCase{.what = "seqshow -s -t < doc >> doc, though it would write nothing",
             .command = "exec \"$0\" -s -t < doc >> doc", .seqshow = true, .status = 1, .err = STDINISOUT,
             .docnow = SELFDOC},
    SelfCase{.what = "seqcount doc >> doc", .command = "exec \"$0\" doc >> doc", .status = 1, .err = DOCISOUT,
             .docnow = SELFDOC},
    SelfCase{.what = "seqcount doc 1<> doc", .command = "exec \"$0\" doc 1<> doc", .status = 1, .err = DOCISOUT,
             .docnow = SELFDOC},
    SelfCase{.what = "seqcount < doc >> doc", .command = "exec \"$0\" < doc >> doc", .status = 1, .err = STDINISOUT,
             .docnow = SELFDOC},
    SelfCase{.what = "seqcount other doc 1<> doc: nothing written over the document, not even the first report",
             .command = "exec \"$0\" other doc 1<> doc", .status = 1, .err = DOCISOUT, .docnow = SELFDOC},
    SelfCase{.what = "seqcount other doc, output elsewhere: both counted", .command = "exec \"$0\" other doc",
             .status = 0, .out = SIGNON + "other:\r\n" + counts(1, 1, 6) + "doc:\r\n" + counts(1, 2, 8),
             .docnow = SELFDOC},
    SelfCase{.what = "seqshow < doc > other: listed", .command = "\"$0\" < doc > other && cat other", .seqshow = true,
             .status = 0, .out = "one [B]two\r\n" + ENDLINE, .docnow = SELFDOC},
    SelfCase{.what = "seqshow < doc > doc: the shell empties it first, so nothing is read back",
             .command = "exec \"$0\" < doc > doc", .seqshow = true, .status = 0, .docnow = ENDLINE},
    SelfCase{.what = "seqcount doc > doc: the shell empties it first", .command = "exec \"$0\" doc > doc",
             .status = 0, .docnow = SIGNON + "doc:\r\n" + counts(0, 0, 0)}));
// clang-format on

// ---------------------------------------------------------------------------
// Named files and standard input that cannot be read

// A folder for seqcount to run in: "good" (one two, a line feed), the
// folder "folder" and the file "locked" that nobody may read.
class Folder {
public:
    Folder() {
        char tmpl[] = "/tmp/seqscan-robust-XXXXXX";
        if (!mkdtemp(tmpl)) throw std::runtime_error("mkdtemp");
        dir_ = tmpl;
        std::ofstream(dir_ + "/good", std::ios::binary) << "one two\n";
        std::ofstream(dir_ + "/locked", std::ios::binary) << "secret\n";
        chmod((dir_ + "/locked").c_str(), 0);
        std::filesystem::create_directory(dir_ + "/folder");
    }
    ~Folder() { std::filesystem::remove_all(dir_); }
    const std::string& dir() const { return dir_; }

private:
    std::string dir_;
};

const std::string GOOD = "good:\r\n" + counts(1, 2, 8);

struct InputCase {
    const char* what;
    bool seqshow = false;                // else seqcount
    std::vector<std::string> args = {};  // run in a Folder
    In in = In::DOCUMENT;                // an empty document
    std::string out;
    std::string err;
    int status;
    bool permissions = false;  // the case rests on file permissions, which do not stop root
};

void PrintTo(const InputCase& c, std::ostream* os) { *os << c.what; }

class RobustInput : public testing::TestWithParam<InputCase> {};

TEST_P(RobustInput, FailsWithTheNameAsTyped) {
    const InputCase& c = GetParam();
    if (c.permissions && geteuid() == 0) GTEST_SKIP() << "permissions do not stop root from reading";
    Folder folder;
    Outcome o = launch({.program = c.seqshow ? runtest::seqshow() : runtest::seqcount(),
                        .args = c.args,
                        .in = c.in,
                        .cwd = folder.dir()});
    EXPECT_EQ(o.status, c.status);
    EXPECT_EQ(o.out, c.out);
    EXPECT_EQ(o.err, c.err);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(RobustFiles, RobustInput, testing::Values(
    InputCase{.what = "a missing file after a good one", .args = {"good", "no such file"}, .out = SIGNON + GOOD,
              .err = fatal("no such file: can't open\r\n"), .status = 1},
    InputCase{.what = "a missing file first: no report follows", .args = {"./gone", "good"}, .out = SIGNON,
              .err = fatal("./gone: can't open\r\n"), .status = 1},
    InputCase{.what = "a folder, named with a slash", .args = {"good", "folder/"}, .out = SIGNON + GOOD,
              .err = fatal("folder/: can't open\r\n"), .status = 1},
    InputCase{.what = "a folder, named plainly", .args = {"good", "./folder"}, .out = SIGNON + GOOD,
              .err = fatal("./folder: can't open\r\n"), .status = 1},
    InputCase{.what = "a file nobody may read", .args = {"good", "locked", "good"}, .out = SIGNON + GOOD,
              .err = fatal("locked: can't open\r\n"), .status = 1, .permissions = true},
    InputCase{.what = "a file that opens but fails to read", .args = {"good", "/proc/self/mem"}, .out = SIGNON + GOOD,
              .err = fatal("/proc/self/mem: can't read\r\n"), .status = 1},
    InputCase{.what = "seqcount, standard input a folder", .in = In::DIRECTORY, .out = SIGNON, .err = READERROR,
              .status = 1},
    InputCase{.what = "seqcount, standard input closed", .in = In::CLOSED, .out = SIGNON, .err = READERROR,
              .status = 1},
    InputCase{.what = "seqcount, standard input closed, a named file read all the same", .args = {"good"},
              .in = In::CLOSED, .out = SIGNON + GOOD, .err = "", .status = 0},
    InputCase{.what = "seqshow, standard input a folder", .seqshow = true, .in = In::DIRECTORY, .out = "",
              .err = READERROR, .status = 1},
    InputCase{.what = "seqshow, standard input closed", .seqshow = true, .in = In::CLOSED, .out = "",
              .err = READERROR, .status = 1}));
// clang-format on

}  // namespace
