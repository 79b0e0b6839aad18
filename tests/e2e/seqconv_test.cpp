// Whole-program cases for seqconv: its options, usage errors and exit
// statuses, its inputs and output, the character sets, the structure it
// writes in each format, malformed documents, and documents made to try
// its escaping.  The checks stay at string level; the documents are built
// with the test support's builder (doc.h).
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "expect.h"
#include "launch.h"

using namespace expecttest;

namespace {

// Each attribute mark is a toggle of three bytes: the first turns the attribute on, the next one
// off. The byte offsets in the expected messages rely on that size.
const std::string BOLD = mark(0x05);
// Attributes may overlap in a document but not in HTML. With bold on, "a", italic on, "b", bold
// off, "c", the writer closes the inner em together with strong and opens em again for "c", which
// in Markdown gives **a*b****c*.
const std::string ITALIC = mark(0x04);
// Left open over an empty line, it is closed at the paragraph's end and opened again in the next.
// Markdown has no mark of its own for it, so the raw u element is expected there too.
const std::string UNDERLINE = mark(0x06);
// It centres a line only if no text of that line came before it. Other marks may: BOLD, CENTER,
// "Title" is centred, while "one ", CENTER, "two" stays an ordinary line.
const std::string CENTER = mark(0x13);
// A line end put in by the layout and not by the writer of the text: HTML and Markdown turn it
// into a blank, plain text keeps it as a new line. After a soft hyphen it joins the two halves of
// the word in HTML and Markdown, with no blank between.
const std::string SOFTLINE = mark(0x03);
// Comes out as U+00A0, the bytes C2 A0, in plain text as well as in the other two formats.
const std::string NONBREAK = mark(0x10);
const std::string BLOCKNUMBERS = " 1 0 0 0 0";
// The result is 28 bytes longer than the inside: two sequences of 14 bytes, ten of them the
// numbers. Offsets after a block, or after a lone opening sequence, are worked out from this.
std::string block(int code, const std::string& inside) {
    return seq(code, BLOCKNUMBERS) + inside + seq(code, BLOCKNUMBERS);
}
// Closing a block also closes those opened inside it, and the inner block's own closing sequence
// is then ignored with a warning. In a TABLE a line is a row and a tab stop a column, so "a\t\tb"
// has an empty second cell, and plain text puts b in column 16.
const int COMMENT = 0x46, FIGURE = 0x71, LEVEL1 = 0x6B, TABLE = 0x72, FOOTNOTE = 0x1A, HEADBOTH = 0x42;
// Compared byte for byte, so a new option in the program's usage line has to be added here as
// well. It is the end of each usage error and the beginning of the help.
const std::string USAGE =
    "usage: seqconv [--to html|md|text|jsonl] [--from CHARSET] [--lang TAG] [-o FILE | -d DIR] [FILE...]\n";
// U+FFFD in UTF-8: one byte of input that is no character becomes these three bytes of output.
const std::string REPLACEMENT = "\xEF\xBF\xBD";
// Made with a count because the literal "\0" alone would give an empty string. An index entry
// built as " x " + NUL + " \x01 " has no subentry but its flag on, and its link comes out in bold;
// with a second NUL in place of \x01 it is an ordinary entry.
const std::string NUL(1, '\0');  // an index entry's empty subentry and its flag off

// A string field as the editor stores it, with the blank before and after.
std::string field(const std::string& text) {
    std::string f(1, ' ');
    f.append(stored(text));
    f.push_back(' ');
    return f;
}

bool has(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }
// A string shorter than the head is no error: compare() takes what there is and finds it unequal.
bool startswith(const std::string& s, const std::string& head) { return s.compare(0, head.size(), head) == 0; }
bool endswith(const std::string& s, const std::string& tail) {
    // The size is tested first because the subtraction is unsigned: with a tail longer than the
    // string it would wrap, and compare() would throw for a position past the end.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// What stands between <main> and </main> in a page.
std::string body(const std::string& page) {
    size_t b = page.find("<main>\n");
    size_t e = page.find("</main>\n");
    // A page without its main element comes back whole behind a marker, so the comparison fails
    // and shows the page. An empty string would pass for the body of an empty document, which is a
    // valid result.
    if (b == std::string::npos || e == std::string::npos) return "NO MAIN IN: " + page;
    // 7 is the length of "<main>\n", so the body begins after that line end and stops just before
    // the closing tag. A "</main>" in a document's text cannot end it early, as text has its <
    // escaped.
    return page.substr(b + 7, e - b - 7);
}

class Seqconv : public testing::Test {
protected:
    // Looks for the program before each test, so a build without iconv reports these tests as
    // skipped and not as failed.
    void SetUp() override {
        if (runtest::seqconv().empty()) GTEST_SKIP() << "seqconv is not built here (no iconv)";
    }
};

// ---------------------------------------------------------------------------
// Options, usage errors, exit statuses

class SeqconvRun : public testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        if (runtest::seqconv().empty()) GTEST_SKIP() << "seqconv is not built here (no iconv)";
    }
};
// The whole result is compared, output, messages and exit status together, so a case that expects
// a usage error also proves that nothing reached standard output.
TEST_P(SeqconvRun, WritesAndExitsAsExpected) { expectrun(runtest::seqconv(), GetParam()); }

// Status 2 is kept for a command line that cannot be used, while a document that cannot be read or
// written gives 1. With "-o needs a value" the expected error text is "seqconv: -o needs a value",
// a line end and the usage line, and the output is empty.
Result usage(const std::string& message) { return {"", "seqconv: " + message + "\n" + USAGE, 2}; }

// clang-format off
INSTANTIATE_TEST_SUITE_P(Options, SeqconvRun, testing::Values(
    Case{.what = "--version", .args = {"--version"}, .input = "", .expected = {"seqconv 1.3.0\n", "", 0}},
    Case{.what = "--version before anything else wins", .args = {"--version", "--to", "xml"}, .input = "",
         .expected = {"seqconv 1.3.0\n", "", 0}},
    Case{.what = "text from standard input", .args = {"--to", "text"}, .input = "one\ntwo\n",
         .expected = {"one\ntwo\n"}},
    Case{.what = "--to=text", .args = {"--to=text"}, .input = "one\n", .expected = {"one\n"}},
    Case{.what = "- is standard input", .args = {"--to", "text", "-"}, .input = "one\n", .expected = {"one\n"}},
    Case{.what = "an unknown format", .args = {"--to", "xml"}, .input = "x",
         .expected = usage("--to xml: the formats are html, md, text and jsonl")},
    Case{.what = "--to without its value", .args = {"--to"}, .input = "", .expected = usage("--to needs a value")},
    Case{.what = "-o without its value", .args = {"-o"}, .input = "", .expected = usage("-o needs a value")},
    Case{.what = "an unknown option", .args = {"--frobnicate"}, .input = "", .expected = usage("unknown option --frobnicate")},
    Case{.what = "a single-letter unknown option", .args = {"-x"}, .input = "", .expected = usage("unknown option -x")},
    Case{.what = "a character set iconv does not know", .args = {"--from", "NO-SUCH-SET"}, .input = "",
         .expected = usage("NO-SUCH-SET: a character set unknown to iconv")},
    Case{.what = "a character set of more than one byte a character", .args = {"--from", "UTF-8"}, .input = "",
         .expected = usage("UTF-8: a character set whose bytes are not one character each cannot be read")},
    Case{.what = "a character set that is not ASCII below 0x80", .args = {"--from", "EBCDIC-US"}, .input = "",
         .expected = usage("EBCDIC-US: a character set that is not ASCII below 0x80 cannot be read")},
    Case{.what = "-o with two inputs", .args = {"-o", "out", "a", "b"}, .input = "",
         .expected = usage("-o writes one document: name at most one FILE with it")},
    Case{.what = "-o twice", .args = {"-o", "a", "-o", "b"}, .input = "", .expected = usage("-o given twice")},
    Case{.what = "-o with its file attached", .args = {"--to", "text", "-o/dev/null"}, .input = "one\n", .expected = {""}},
    Case{.what = "-o= names a file that begins with =, as a short option's value does",
         .args = {"--to", "text", "-o=/no-such/page"}, .input = "one\n",
         .expected = {"", "seqconv: =/no-such/page: can't open for writing: No such file or directory\n", 1}},
    Case{.what = "a file that does not exist", .args = {"--to", "text", "/nonexistent/doc"}, .input = "",
         .expected = {"", "seqconv: /nonexistent/doc: can't open: No such file or directory\n", 1}},
    Case{.what = "a directory", .args = {"--to", "text", "/"}, .input = "", .expected = {"", "seqconv: /: can't open: Is a directory\n", 1}},
    Case{.what = "after -- a name that looks like an option is a file", .args = {"--to", "text", "--", "--x"}, .input = "",
         .expected = {"", "seqconv: --x: can't open: No such file or directory\n", 1}},
    Case{.what = "--to= with no format", .args = {"--to="}, .input = "",
         .expected = usage("--to : the formats are html, md, text and jsonl")},
    Case{.what = "--from without its value", .args = {"--from"}, .input = "", .expected = usage("--from needs a value")},
    Case{.what = "--from= with no name", .args = {"--from="}, .input = "",
         .expected = usage("--from needs the name of a character set")},
    Case{.what = "an option that only begins as a known one", .args = {"--tox"}, .input = "",
         .expected = usage("unknown option --tox")},
    Case{.what = "a stateful character set", .args = {"--from", "UTF-7"}, .input = "",
         .expected = usage("UTF-7: a character set whose bytes are not one character each cannot be read")},
    Case{.what = "a character set's name longer than any iconv knows", .args = {"--from", std::string(80, 'A')}, .input = "",
         .expected = usage(std::string(80, 'A') + ": a character set unknown to iconv")},
    Case{.what = "a character set's name with control bytes is shown escaped", .args = {"--from", "a\tb\x1B"}, .input = "",
         .expected = usage("a\\tb\\e: a character set unknown to iconv")},
    Case{.what = "a file's name with a carriage return is shown escaped", .args = {"--to", "text", "/nonexistent/a\rb"},
         .input = "", .expected = {"", "seqconv: /nonexistent/a\\rb: can't open: No such file or directory\n", 1}},
    // The pages' language: a tag or a usage error; the formats other than
    // HTML have no place for it.
    Case{.what = "--lang with text", .args = {"--to", "text", "--lang", "de"}, .input = "one\n", .expected = {"one\n"}},
    Case{.what = "--lang without its value", .args = {"--lang"}, .input = "", .expected = usage("--lang needs a value")},
    Case{.what = "--lang that is no tag", .args = {"--lang=en GB"}, .input = "",
         .expected = usage("--lang en GB: not a language tag (such as en, en-GB or de-CH-1996)")},
    Case{.what = "--lang that would break out of its attribute", .args = {"--lang", "en\"><script>"}, .input = "",
         .expected = usage("--lang en\"><script>: not a language tag (such as en, en-GB or de-CH-1996)")},
    // Character sets: each byte from 0x80 up as the set has it.
    Case{.what = "--from=ISO-8859-15: the euro sign", .args = {"--to", "text", "--from=ISO-8859-15"}, .input = "\xA4\n",
         .expected = {"\xE2\x82\xAC\n"}},
    Case{.what = "KOI8-R: Cyrillic letters and box drawing", .args = {"--to", "text", "--from", "KOI8-R"},
         .input = "\xC1\xA4\n", .expected = {"\xD0\xB0\xE2\x95\x93\n"}},
    Case{.what = "CP1252: a byte the set leaves undefined is replaced and warned about", .args = {"--to", "text", "--from", "CP1252"},
         .input = "a\x81\x80\n", .expected = {"a\xEF\xBF\xBD\xE2\x82\xAC\n",
                                           "seqconv: standard input: byte 1: byte 0x81 is no character of CP1252\n", 0}}));
// clang-format on

TEST_F(Seqconv, HelpGoesToStandardOutput) {
    Result r = run(runtest::seqconv(), {"--help"}, "");
    // Only the beginning is fixed, so the explanation of the options after the usage line can
    // change without touching this test. Help that was asked for is a success: it leaves standard
    // error empty and exits with 0, unlike the same line after a usage error.
    EXPECT_TRUE(startswith(r.out, USAGE)) << r.out;
    EXPECT_TRUE(has(r.out, "--from CHARSET")) << r.out;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
}

TEST_F(Seqconv, SeveralInputsOneAfterAnotherAndTheRunGoesOnAfterAFailure) {
    TempFile a("first\n", "a.vel");
    TempFile b("second\n", "b.vel");
    // The missing file stands between two good ones, so the test sees both that the run goes on
    // and that the later success does not clear the failure from the exit status. In plain text
    // nothing is put between the documents.
    Result r = run(runtest::seqconv(), {"--to", "text", a.path(), "/nonexistent", b.path()}, "");
    EXPECT_EQ(r.out, "first\nsecond\n");
    EXPECT_EQ(r.err, "seqconv: /nonexistent: can't open: No such file or directory\n");
    EXPECT_EQ(r.status, 1);
}

TEST_F(Seqconv, OutputFileTakesTheDocument) {
    TempFile in("one\n", "doc.vel");
    // The name lies in the input's own temporary directory, so tests that run side by side do not
    // write the same file.
    std::string out = in.dir() + "/out.txt";
    Result r = run(runtest::seqconv(), {"--to", "text", "-o", out, in.path()}, "");
    std::ifstream f(out, std::ios::binary);
    // Reads the file byte by byte with nothing skipped. The extra parentheses around the first
    // iterator are needed, or the line would declare a function.
    std::string written((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // Removed once its content is in memory and before the checks.
    unlink(out.c_str());
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(written, "one\n");
}

TEST_F(Seqconv, OutputThatIsTheInputIsRefusedAndTheDocumentKept) {
    TempFile in("one\n", "doc.vel");
    // Naming one file as both input and output must be noticed before the output is opened for
    // writing, since opening it that way would empty the document before it was read.
    Result r = run(runtest::seqconv(), {"-o", in.path(), in.path()}, "");
    std::ifstream f(in.path(), std::ios::binary);
    std::string kept((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_EQ(r.err, "seqconv: " + in.path() + ": input is output\n");
    // A refusal that depends on the files and not on the form of the command line, hence 1 and not
    // 2.
    EXPECT_EQ(r.status, 1);
    // The message alone would not show that the file survived; its content does.
    EXPECT_EQ(kept, "one\n");
}

TEST_F(Seqconv, AFailedWriteIsReported) {
    // On Linux each write to /dev/full fails as if the disk were full. Even a document this short
    // must have its failure noticed, and the message names the file as it was given.
    Result toFile = run(runtest::seqconv(), {"-o", "/dev/full"}, "text\n");
    EXPECT_EQ(toFile.err, "seqconv: /dev/full: write error: No space left on device\n");
    EXPECT_EQ(toFile.status, 1);
    // Here standard output itself is the full device, which run() has no argument for, so the case
    // goes to launch() directly. The message has to name the stream, as there is no file name.
    Outcome o = launch({.program = runtest::seqconv(), .input = "text\n", .out = Out::DEVFULL});
    EXPECT_EQ(o.err, "seqconv: standard output: write error: No space left on device\n");
    EXPECT_EQ(o.status, 1);
}

TEST_F(Seqconv, EverySampleConvertsInEveryFormat) {
    // Four samples in four formats make sixteen runs. A new sample has to convert without a single
    // warning to be listed here.
    for (const char* sample : {"letter", "report", "formletter", "rulers"})
        for (const char* format : {"html", "md", "text", "jsonl"}) {
            Result r = run(runtest::seqconv(), {"--to", format, std::string(EXAMPLES_DIR) + "/" + sample}, "");
            // Warnings leave the exit status at 0, so a sample that began to cause them would be
            // noticed only here.
            EXPECT_EQ(r.err, "") << sample << " " << format;
            EXPECT_EQ(r.status, 0) << sample << " " << format;
            EXPECT_FALSE(r.out.empty()) << sample << " " << format;
        }
}

// ---------------------------------------------------------------------------
// Structure, in each of the three formats that have it

struct Shape {
    const char* what;
    std::string input;
    // Compared whole, so a stray blank or line end between two elements fails the case.
    std::string html;  // the page's body
    // Its own expected text and not derived from the HTML: hard line ends become a backslash and a
    // line end, and blocks without a Markdown form are raw tags with empty lines around them,
    // which lets their content be read as Markdown.
    std::string md;
    // Attributes vanish here, and a tab is filled up with blanks to its stop, eight columns apart:
    // "a\tb" is a, seven blanks and b.
    std::string text;
    // Stands before err, so a case that expects warnings but has no footnotes must pass an empty
    // string for it.
    std::string notes = "";  // the page's footnotes section, html
    // The messages expected from each of the three runs. A case that sets it still expects the
    // exit status 0.
    std::string err = "";
};

// The test library finds this by the type of its argument, so it has to stay in the namespace of
// Shape. Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const Shape& s, std::ostream* os) { *os << s.what; }

class SeqconvShape : public testing::TestWithParam<Shape> {
protected:
    void SetUp() override {
        if (runtest::seqconv().empty()) GTEST_SKIP() << "seqconv is not built here (no iconv)";
    }
};

TEST_P(SeqconvShape, InEveryFormat) {
    const Shape& s = GetParam();
    // No --to is given here, so these cases also hold HTML as the default format.
    Result html = run(runtest::seqconv(), {}, s.input);
    EXPECT_EQ(body(html.out), s.html) << s.what;
    // With no notes in the case, this requires the page to end right after its main element, so a
    // footnotes section that should not be there fails the test.
    EXPECT_TRUE(endswith(html.out, "</main>\n" + s.notes + "</body>\n</html>\n")) << html.out;
    Result md = run(runtest::seqconv(), {"--to", "md"}, s.input);
    EXPECT_EQ(md.out, s.md) << s.what;
    Result text = run(runtest::seqconv(), {"--to", "text"}, s.input);
    EXPECT_EQ(text.out, s.text) << s.what;
    // What is wrong with a document does not depend on the format it is written in, so the
    // messages must be the same for the three.
    for (const Result* r : {&html, &md, &text}) {
        EXPECT_EQ(r->err, s.err) << s.what;
        EXPECT_EQ(r->status, 0) << s.what;
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Structure, SeqconvShape, testing::Values(
    Shape{"paragraphs of hard lines, an empty line between", "one\ntwo\n\nthree\n",
          "<p>one<br>\ntwo</p>\n<p>three</p>\n", "one\\\ntwo\n\nthree\n", "one\ntwo\n\nthree\n"},
    Shape{"a line of blanks alone is an empty line", "one\n \t \ntwo\n",
          "<p>one</p>\n<p>two</p>\n", "one\n\ntwo\n", "one\n\ntwo\n"},
    Shape{"CR LF line ends", "one\r\ntwo\r\n\r\nthree\r\n",
          "<p>one<br>\ntwo</p>\n<p>three</p>\n", "one\\\ntwo\n\nthree\n", "one\ntwo\n\nthree\n"},
    Shape{"an empty document", "", "", "", ""},
    Shape{"a centred line is a paragraph of its own", doc("one\n", BOLD, CENTER, "Title", BOLD, "\ntwo\n"),
          "<p>one</p>\n<p class=\"center\"><strong>Title</strong></p>\n<p>two</p>\n",
          "one\n\n<div class=\"center\">\n\n**Title**\n\n</div>\n\ntwo\n", "one\n\nTitle\n\ntwo\n"},
    Shape{"CENTER within a line centres nothing", doc("one ", CENTER, "two\n"),
          "<p>one two</p>\n", "one two\n", "one two\n"},
    Shape{"attributes kept well nested", doc(BOLD, "a", ITALIC, "b", BOLD, "c", ITALIC, "\n"),
          "<p><strong>a<em>b</em></strong><em>c</em></p>\n",
          "**a*b****c*\n", "abc\n"},
    Shape{"attributes close at a paragraph's end and reopen in the next", doc(UNDERLINE, "a\n\nb", UNDERLINE, "\n"),
          "<p><u>a</u></p>\n<p><u>b</u></p>\n", "<u>a</u>\n\n<u>b</u>\n", "a\n\nb\n"},
    Shape{"a toggle on and off with no text between opens nothing", doc("a", BOLD, BOLD, "b\n"),
          "<p>ab</p>\n", "ab\n", "ab\n"},
    Shape{"every attribute", doc(mark(0x07), "d", mark(0x07), mark(0x08), "s", mark(0x08), mark(0x09), "p", mark(0x09),
                                 mark(0x0A), "x", mark(0x0A), "\n"),
          "<p><u class=\"double\">d</u><sub>s</sub><sup>p</sup><s>x</s></p>\n",
          "<u class=\"double\">d</u><sub>s</sub><sup>p</sup>~~x~~\n", "dspx\n"},
    Shape{"soft line, soft space, non-breaking space, backspace", doc("a", SOFTLINE, "b", NONBREAK, "c\bd\n"),
          "<p>a b\xC2\xA0" "cd</p>\n", "a b\xC2\xA0" "cd\n", "a\nb\xC2\xA0" "cd\n"},
    // Markdown's form feed is a character reference: alone on a line, a reader takes it for a blank line.
    Shape{"a tab moves to its stop: the text placed there, or blanks; a form feed is text", "a\tb\fc\n",
          "<p>a <span class=\"tab-stop\" style=\"left:8ch\">b\fc</span></p>\n", "a       b&#12;c\n",
          "a       b\fc\n"},
    Shape{"an indent is a tab stop between words; hard and soft hyphens",
          doc("a", mark(0x14), "b", mark(0x1F), "c hy", mark(0x1E), SOFTLINE, "phen so", mark(0x1E), "ft\n"),
          "<p>a<span class=\"tab\">\t</span>b-c hy\xC2\xADphen so\xC2\xAD" "ft</p>\n",
          "a<span class=\"tab\">\t</span>b-c hy\xC2\xADphen so\xC2\xAD" "ft\n", "a       b-c hy-\nphen soft\n"},
    Shape{"a condition's alternatives are blocks of their own, labelled",
          doc("a\n", seq(0x52, field("x>1")), "yes\n", mark(0x53), "no", mark(0x54), "\nb\n"),
          "<p>a</p>\n<div class=\"merge-if\">\n<p class=\"merge-label\">If <code>x&gt;1</code></p>\n<p>yes</p>\n"
          "</div>\n<div class=\"merge-otherwise\">\n<p class=\"merge-label\">Otherwise</p>\n<p>no</p>\n</div>\n"
          "<p>b</p>\n",
          "a\n\n<div class=\"merge-if\">\n\n**If** x>1\n\nyes\n\n</div>\n\n<div class=\"merge-otherwise\">\n\n"
          "**Otherwise**\n\nno\n\n</div>\n\nb\n",
          "a\n\n[If x>1]\n\nyes\n\n[Otherwise]\n\nno\n\n[End if]\n\nb\n"},
    Shape{"merge notes: between paragraphs, or within the line they stand in",
          doc(seq(0x4C, field("D.DAT")), "a ", seq(0x4D, " 30 days "), "b\n", mark(0x0E), "c\n"),
          "<aside class=\"merge\"><span class=\"merge-label\">Data file:</span> D.DAT</aside>\n"
          "<p>a <span class=\"merge\"><span class=\"merge-label\">Set</span> days to 30</span>b</p>\n"
          "<aside class=\"merge\"><span class=\"merge-label\">Pause</span></aside>\n<p>c</p>\n",
          "> **Data file:** D.DAT\n\na \\[**Set** days to 30\\]b\n\n> **Pause**\n\nc\n",
          "[Data file: D.DAT]\n\na [Set days to 30]b\n\n[Pause]\n\nc\n"},
    Shape{"a page reference links to its mark; index entries make an index at the end",
          doc("see ", seq(0x0C, " t"), " and", seq(0x12, " x " + NUL + " \x01 "), "\n\n", seq(0x0B, " t "), CENTER, "T",
              seq(0x12, " x y " + NUL + " "), seq(0x12, " x " + NUL + " " + NUL + " "), "\n"),
          "<p>see <a href=\"#mark-t\">t</a> and<a id=\"ix-1\"></a></p>\n"
          "<p class=\"center\"><a id=\"mark-t\"></a>T<a id=\"ix-2\"></a><a id=\"ix-3\"></a></p>\n"
          "<section class=\"index\">\n<h2 id=\"index\">Index</h2>\n<ul>\n"
          "<li><strong><a href=\"#ix-1\">x</a></strong>, <a href=\"#ix-3\">2</a></li>\n"
          "<li><a href=\"#ix-2\">x, y</a></li>\n</ul>\n</section>\n",
          "see [t](#mark-t) and<a id=\"ix-1\"></a>\n\n"
          "<div class=\"center\">\n\n<a id=\"mark-t\"></a>T<a id=\"ix-2\"></a><a id=\"ix-3\"></a>\n\n</div>\n\n"
          "<section class=\"index\">\n\n## Index\n\n- **[x](#ix-1)**, [2](#ix-3)\n- [x, y](#ix-2)\n\n</section>\n",
          "see [t] and\n\nT\n\nIndex\n\nx\nx, y\n"},
    Shape{"a header block", doc(block(HEADBOTH, "Head\n"), "text\n"),
          "<header class=\"both\">\n<p class=\"block-label\">Header, every page</p>\n<p>Head</p>\n</header>\n<p>text</p>\n",
          "<header class=\"both\">\n\n**Header, every page**\n\nHead\n\n</header>\n\ntext\n",
          "[Header, every page]\n\nHead\n\n[End of header]\n\ntext\n"},
    Shape{"a heading", doc(block(LEVEL1, "1. Summary"), "\ntext\n"),
          "<h1 id=\"h-1\">1. Summary</h1>\n<p>text</p>\n", "# 1. Summary\n\ntext\n", "1. Summary\n\ntext\n"},
    Shape{"a table: a row a line, a cell in the column of its tab stop, the columns it skips empty",
          doc(block(TABLE, "a\t\tb\n\nc\td\n"), "x\n"),
          "<table>\n<tr><td>a</td><td></td><td>b</td></tr>\n<tr><td>c</td><td>d</td><td></td></tr>\n</table>\n"
          "<p>x</p>\n",
          "| a |  | b |\n| --- | --- | --- |\n| c | d |  |\n\nx\n", "a               b\nc       d\n\nx\n"},
    Shape{"a comment closed with a figure open inside closes both; the figure's close is ignored",
          doc(seq(COMMENT, BLOCKNUMBERS), "c\n", seq(FIGURE, BLOCKNUMBERS), "f\n", seq(COMMENT, BLOCKNUMBERS),
              "after\n", seq(FIGURE, BLOCKNUMBERS), "end\n"),
          "<aside class=\"comment\">\n<p class=\"block-label\">Comment</p>\n<p>c</p>\n<figure>\n<p>f</p>\n</figure>\n</aside>\n"
          "<p>after<br>\nend</p>\n",
          "<aside class=\"comment\">\n\n**Comment**\n\nc\n\n<figure>\n\nf\n\n</figure>\n\n</aside>\n\n"
          "after\\\nend\n",
          "[Comment]\n\nc\n\nf\n\n[End of comment]\n\nafter\nend\n", "",
          "seqconv: standard input: byte 16: Nested environments\n"
          "seqconv: standard input: byte 32: Nested environments\n"},
    Shape{"footnotes: the reference where they stand, the bodies at the page's end",
          doc("a", block(FOOTNOTE, "one"), " b", block(FOOTNOTE, "two"), "\n"),
          "<p>a<sup class=\"footnote-ref\"><a href=\"#fn-1\" id=\"fnref-1\">1</a></sup> b"
          "<sup class=\"footnote-ref\"><a href=\"#fn-2\" id=\"fnref-2\">2</a></sup></p>\n",
          "a[^1] b[^2]\n\n[^1]: one\n\n[^2]: two\n",
          "a[1] b[2]\n\n[1] one\n[2] two\n",
          "<section class=\"footnotes\">\n<ol>\n<li id=\"fn-1\" value=\"1\">\n<p>one</p>\n<p class=\"footnote-back\"><a href=\"#fnref-1\">\u21A9 back to the text</a></p>\n</li>\n"
          "<li id=\"fn-2\" value=\"2\">\n<p>two</p>\n<p class=\"footnote-back\"><a href=\"#fnref-2\">\u21A9 back to the text</a></p>\n</li>\n</ol>\n</section>\n"}));
// clang-format on

// ---------------------------------------------------------------------------
// Character sets and bytes that are no characters

TEST_F(Seqconv, HighBytesConvertFromTheCharacterSet) {
    // CP437, the default: 0x80 is C cedilla, 0x82 e acute, 0xB0 a light shade.
    Result cp437 = run(runtest::seqconv(), {"--to", "text"}, "\x80\x82\xB0\n");
    // The bytes become U+00C7, U+00E9 and U+2591, written in UTF-8 with two, two and three bytes.
    EXPECT_EQ(cp437.out, "\xC3\x87\xC3\xA9\xE2\x96\x91\n");
    EXPECT_EQ(cp437.err, "");
    Result latin1 = run(runtest::seqconv(), {"--to", "text", "--from", "ISO-8859-1"}, "caf\xE9\n");
    // The same C3 A9 that 0x82 gives in CP437: the output depends on the character and not on the
    // byte that stood for it.
    EXPECT_EQ(latin1.out, "caf\xC3\xA9\n");
    EXPECT_EQ(latin1.status, 0);
    Result html = run(runtest::seqconv(), {"--from", "ISO-8859-1"}, "\xE9\n");
    // The page holds the character itself in UTF-8 and no character reference.
    EXPECT_EQ(body(html.out), "<p>\xC3\xA9</p>\n");
}

TEST_F(Seqconv, AByteThatIsNoCharacterIsReplacedAndWarnedAbout) {
    // 0x81 is not assigned in CP1252; 0x85 of ISO-8859-1 is a C1 control.
    Result r = run(runtest::seqconv(), {"--to", "text", "--from", "CP1252"}, "ab\x81\n");
    EXPECT_EQ(r.out, "ab" + REPLACEMENT + "\n");
    // The offset is that of the byte in the input, counted from 0: a is 0, b is 1 and the replaced
    // byte is 2.
    EXPECT_EQ(r.err, "seqconv: standard input: byte 2: byte 0x81 is no character of CP1252\n");
    EXPECT_EQ(r.status, 0);
    Result c1 = run(runtest::seqconv(), {"--to", "text", "--from", "ISO-8859-1"}, "\x85");
    // The set does map 0x85, but to a control character, and that is refused like an unassigned
    // byte. The input has no line end, and the text output adds one.
    EXPECT_EQ(c1.out, REPLACEMENT + "\n");
    EXPECT_EQ(c1.err, "seqconv: standard input: byte 0: byte 0x85 is no character of ISO-8859-1\n");
}

TEST_F(Seqconv, ControlBytesAreReplacedAndWarnedAboutInEveryFormat) {
    // As one literal this would go wrong, as \x01 followed by b would be read as the single escape
    // \x01b. The carriage return has no line feed after it, so it is a control byte here and not
    // part of a line end.
    std::string input = doc("a", byte(0x01), "b\rc", byte(0x1B), "\n");
    std::string warnings =
        "seqconv: standard input: byte 1: byte 0x01 is no character of CP437\n"
        "seqconv: standard input: byte 3: byte 0x0D is no character of CP437\n"
        "seqconv: standard input: byte 5: byte 0x1B is no character of CP437\n";
    // Each bad byte leaves exactly one mark between the letters around it, so none is dropped and
    // no two are merged.
    std::string shown = "a" + REPLACEMENT + "b" + REPLACEMENT + "c" + REPLACEMENT;
    for (const char* format : {"html", "md", "text"}) {
        Result r = run(runtest::seqconv(), {"--to", format}, input);
        // A search and not a comparison, as the text is wrapped differently in each format.
        EXPECT_TRUE(has(r.out, shown)) << format << ": " << r.out;
        EXPECT_EQ(r.err, warnings) << format;
        EXPECT_EQ(r.status, 0) << format;
    }
    Result j = run(runtest::seqconv(), {"--to", "jsonl"}, input);
    EXPECT_EQ(j.err, warnings);
    // In JSON Lines the warning is also an event of its own, with the offset as a number, besides
    // the message on standard error.
    EXPECT_TRUE(has(j.out, "{\"type\":\"warning\",\"offset\":1,\"message\":\"byte 0x01 is no character of CP437\"}\n"))
        << j.out;
    EXPECT_FALSE(has(j.out, "\\u0001")) << j.out;
}

// ---------------------------------------------------------------------------
// Malformed and cut-off documents

TEST_F(Seqconv, AMalformedDocumentKeepsItsOutputClosedAndMarked) {
    // The last sequence has its first two bytes but not the closing one. It begins at byte 10:
    // four bytes of "one\n", three of BOLD and three of "two".
    std::string input = doc("one\n", BOLD, "two", ESC, byte(0x05));
    std::string words = "Missing Trailing Escape : BOLD";
    // The message words are seqshow's.
    Result shown = run(runtest::seqshow(), {}, input);
    // Ties the words to those of the other program. If they differ, the comparisons below would
    // all fail for the same reason, so the test ends here.
    ASSERT_EQ(shown.err, escerror("BOLD"));
    std::string err = "seqconv: standard input: byte 10: " + words + "\n";

    Result text = run(runtest::seqconv(), {"--to", "text"}, input);
    // The text read before the error is kept and its line is ended. The note stands in brackets
    // after an empty line, apart from the document's own words.
    EXPECT_EQ(text.out, "one\ntwo\n\n[The conversion stopped here: " + words + " (byte 10).]\n");
    EXPECT_EQ(text.err, err);
    EXPECT_EQ(text.status, 1);

    Result html = run(runtest::seqconv(), {}, input);
    // The bold was still on at the error, so strong and the paragraph have to be closed before the
    // note, or the note would become part of them.
    EXPECT_EQ(body(html.out),
              "<p>one<br>\n<strong>two</strong></p>\n<p class=\"seqconv-stopped\">"
              "The conversion stopped here: " +
                  words + " (byte 10).</p>\n");
    EXPECT_TRUE(endswith(html.out, "</body>\n</html>\n"));
    EXPECT_EQ(html.err, err);
    EXPECT_EQ(html.status, 1);

    Result md = run(runtest::seqconv(), {"--to", "md"}, input);
    // The note is a block of raw tags with its text between empty lines, after the open bold mark
    // has been closed.
    EXPECT_EQ(md.out, "one\\\n**two**\n\n<div class=\"seqconv-stopped\">\n\nThe conversion stopped here: " + words +
                          " (byte 10).\n\n</div>\n");
    EXPECT_EQ(md.status, 1);

    Result j = run(runtest::seqconv(), {"--to", "jsonl"}, input);
    // An end event is written even after a fatal one, with ok false, so a reader can tell a failed
    // document from a cut stream. Its size is 10 and not the input's 12 bytes, as the broken
    // sequence is not counted.
    EXPECT_TRUE(endswith(j.out, "{\"type\":\"fatal\",\"offset\":10,\"message\":\"" + words +
                                    "\"}\n{\"type\":\"end\",\"ok\":false,\"size\":10}\n"))
        << j.out;
    EXPECT_EQ(j.status, 1);
}

TEST_F(Seqconv, ACutOffLetterStopsWithSeqshowsMessageAndTheNextDocumentConverts) {
    std::ifstream f(std::string(EXAMPLES_DIR) + "/letter", std::ios::binary);
    std::string letter((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // Byte 200 falls inside the KEYWORDS sequence that begins at byte 171, so the cut leaves it
    // without its end. A change to the head of the sample can move this point.
    TempFile cut(letter.substr(0, 200), "cut.vel");
    TempFile whole("fine\n", "whole.vel");
    Result shown = run(runtest::seqshow(), {}, letter.substr(0, 200));
    // Checks that the cut still falls where the test needs it before seqconv is run on the same
    // bytes.
    ASSERT_EQ(shown.err, symerror("KEYWORDS"));
    Result r = run(runtest::seqconv(), {"--to", "text", cut.path(), whole.path()}, "");
    // The history read before the cut heads the text, as it heads the page.
    EXPECT_TRUE(startswith(r.out, "Title: Order of March 9\nAuthor: Ruth Kessler\n")) << r.out;
    // The stop note ends with a line end, so the next document starts on a line of its own and
    // reads as if nothing had happened before it.
    EXPECT_TRUE(endswith(r.out,
                         "Distribution: Sales, Accounts, Warehouse, File, Archive\n\n"
                         "[The conversion stopped here: Symmetrical Sequence Error : KEYWORDS (byte 171).]\n"
                         "fine\n"))
        << r.out;
    // With more than one input, the message has to say which file it is about, so the path stands
    // where "standard input" would.
    EXPECT_EQ(r.err, "seqconv: " + cut.path() + ": byte 171: Symmetrical Sequence Error : KEYWORDS\n");
    // The good document that follows does not bring the status back to 0.
    EXPECT_EQ(r.status, 1);
}

TEST_F(Seqconv, AnOpenFootnoteAtTheCutIsClosedAndKept) {
    // The error comes while the note is being collected: at that point its text is not yet in the
    // page, because notes are written after the body.
    std::string input = doc("a", seq(FOOTNOTE, BLOCKNUMBERS), "note", ESC, byte(0x05));
    Result r = run(runtest::seqconv(), {}, input);
    EXPECT_TRUE(has(r.out, "<p class=\"seqconv-stopped\">")) << r.out;
    // The stop note belongs to the body, so the footnotes come after it. The open note is closed
    // in full, with its link back, so the reference already written in the text still leads
    // somewhere.
    EXPECT_TRUE(endswith(r.out,
                         "</main>\n<section class=\"footnotes\">\n<ol>\n<li id=\"fn-1\" value=\"1\">\n"
                         "<p>note</p>\n<p class=\"footnote-back\"><a href=\"#fnref-1\">\u21A9 back to the "
                         "text</a></p>\n</li>\n</ol>\n</section>\n</body>\n</html>\n"))
        << r.out;
    EXPECT_EQ(r.status, 1);
}

TEST_F(Seqconv, WarningsOfTheLibraryGoToStandardErrorAndTheRunSucceeds) {
    // Neither block is closed. The figure begins at byte 14, right after the comment's opening
    // sequence, and the warning is about nesting alone: blocks still open at the end of a document
    // are closed without a message.
    std::string input = doc(seq(COMMENT, BLOCKNUMBERS), seq(FIGURE, BLOCKNUMBERS), "x\n");
    Result r = run(runtest::seqconv(), {"--to", "text"}, input);
    EXPECT_EQ(r.err, "seqconv: standard input: byte 14: Nested environments\n");
    // The figure has no label in plain text, so the comment's two lines are the only ones around
    // x.
    EXPECT_EQ(r.out, "[Comment]\n\nx\n\n[End of comment]\n");
    EXPECT_EQ(r.status, 0);
    // The name hides the function body() for the rest of this test. TOP takes three bytes, so the
    // sequence that comes too late stands at byte 3.
    Result body = run(runtest::seqconv(), {"--to", "text"}, doc(TOP, seq(0x20, "id pdf 1"), "x\n"));
    EXPECT_EQ(body.err, "seqconv: standard input: byte 3: FILE_ID sequence in document body\n");
}

// ---------------------------------------------------------------------------
// Escaping: nothing from a document becomes markup

const std::string ATTACK = "</title><script>alert(1)</script>";
// Would run its script without any script element, so it shows that the escaping works on < itself
// and not on particular tag names.
const std::string IMG = "<img src=x onerror=alert(1)>";

TEST_F(Seqconv, HtmlEscapesTextTitleAndMetaValues) {
    // The document's text reaches three places with different needs: the title from 0x2D, an
    // attribute from 0x2E and the body. The first two must come before TOP to count as history.
    std::string input = doc(seq(0x20, "id pdf 1"), seq(0x2D, field(ATTACK)), seq(0x2E, field("say \"hi\" & 'bye'")),
                            mark(0x75), TOP, IMG, " & ", ATTACK, "\n");
    Result r = run(runtest::seqconv(), {}, input);
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(has(r.out, "<title>&lt;/title&gt;&lt;script&gt;alert(1)&lt;/script&gt;</title>\n")) << r.out;
    // Inside the attribute a double quote would end the value, so it becomes &quot;. The
    // apostrophe can stay as it is, because the attribute is delimited by double quotes.
    EXPECT_TRUE(has(r.out, "<meta name=\"author\" content=\"say &quot;hi&quot; &amp; 'bye'\">\n")) << r.out;
    EXPECT_EQ(body(r.out),
              "<p>&lt;img src=x onerror=alert(1)&gt; &amp; &lt;/title&gt;&lt;script&gt;alert(1)"
              "&lt;/script&gt;</p>\n");
    // The checks above look at single places, these two at the whole page, so text copied to yet
    // another place would be found as well.
    EXPECT_FALSE(has(r.out, "<script")) << r.out;
    EXPECT_FALSE(has(r.out, "<img")) << r.out;
}

TEST_F(Seqconv, TheHeadHoldsTheHistoryDatesAsIsoDates) {
    // The year as the document holds it, whatever the century; month and day of two digits.
    const struct {
        // The month and day are padded with a blank to two places, so " 1987  3  9" has two blanks
        // before each of them.
        const char* stored;
        const char* shown;
    } dates[] = {
        {" 1987  3  9", "1987-03-09"},
        {" 2001  2  1", "2001-02-01"},
        {" 1899 12 31", "1899-12-31"},
    };
    for (const auto& d : dates) {
        // The same date goes in as the created and the modified one, so a single expected text
        // covers both lines, and their order with it.
        std::string input =
            doc(seq(0x20, "id pdf 1"), seq(0x2A, d.stored), seq(0x2B, d.stored), mark(0x75), TOP, "x\n");
        Result r = run(runtest::seqconv(), {}, input);
        EXPECT_EQ(r.status, 0) << d.stored << ": " << r.err;
        EXPECT_TRUE(has(r.out, "<meta name=\"created\" content=\"" + std::string(d.shown) +
                                   "\">\n<meta name=\"modified\" content=\"" + d.shown + "\">\n"))
            << d.stored << ": " << r.out;
    }
}

TEST_F(Seqconv, TheLanguageGivenIsThePagesLang) {
    Result page = run(runtest::seqconv(), {"--lang", "de-CH"}, "x\n");
    EXPECT_TRUE(startswith(page.out, "<!DOCTYPE html>\n<html lang=\"de-CH\">\n<head>\n")) << page.out;
    Result none = run(runtest::seqconv(), {}, "x\n");
    // Without the option the attribute is left out altogether, so the page does not claim a
    // language nobody gave.
    EXPECT_TRUE(startswith(none.out, "<!DOCTYPE html>\n<html>\n<head>\n")) << none.out;
}

TEST_F(Seqconv, TheTitleIsTheNameWithoutATitleSequence) {
    // Characters that are allowed in a file name but are markup in a page. The name is not under
    // the document's control, yet it goes through the same escaping.
    TempFile in("x\n", "a<b>&c.vel");
    Result r = run(runtest::seqconv(), {in.path()}, "");
    // Only the end of the title is compared, as the directory in front changes from run to run.
    EXPECT_TRUE(has(r.out, "&lt;b&gt;&amp;c.vel</title>")) << r.out;
    Result fromstdin = run(runtest::seqconv(), {}, "x\n");
    EXPECT_TRUE(has(fromstdin.out, "<title>standard input</title>")) << fromstdin.out;
}

TEST_F(Seqconv, MarkdownEscapesEverySpecialAndEveryLineStart) {
    // The first line tries the characters that mean something anywhere in a line, the others those
    // that count only at its start: heading, quote, the three list forms and the underline of a
    // heading.
    std::string input =
        "*a* _b_ [x](javascript:alert(1)) `c` <i> &amp; \\\n# not a heading\n> no quote\n"
        "1. no list\n- no item\n+ no item\n===\n";
    Result r = run(runtest::seqconv(), {"--to", "md"}, input);
    // The first line ends in three backslashes: two for the one in the input and one as the hard
    // line break. The address in parentheses needs no escape, since the escaped brackets before it
    // already prevent a link, and > is escaped only where it starts a line.
    EXPECT_EQ(r.out,
              "\\*a\\* \\_b\\_ \\[x\\](javascript:alert(1)) \\`c\\` \\<i> \\&amp; \\\\\\\n"
              "\\# not a heading\\\n\\> no quote\\\n1\\. no list\\\n\\- no item\\\n\\+ no item\\\n"
              "\\===\n");
    EXPECT_EQ(r.status, 0);
    // Leading blanks, which would begin code, are left out.
    Result indented = run(runtest::seqconv(), {"--to", "md"}, "        code?\n");
    EXPECT_EQ(indented.out, "code?\n");
    // A centred line is Markdown between a block's tags: its text is escaped as Markdown.
    Result center = run(runtest::seqconv(), {"--to", "md"}, doc(CENTER, IMG, "\n"));
    // The empty lines inside the div end the raw HTML, and a reader takes what follows for
    // Markdown again, so the < of the text needs its backslash here as well.
    EXPECT_EQ(center.out, "<div class=\"center\">\n\n\\<img src=x onerror=alert(1)>\n\n</div>\n");
}

TEST_F(Seqconv, JsonEscapesQuotesBackslashesAndControlBytes) {
    // The value is six characters and a blank on either side, and the sequence adds four bytes of
    // its own, so the text after it begins at byte 12, the offset expected below.
    std::string input = doc(seq(0x2D, field("a\"b\\c\x01")), "q\"\\\t\f\n");
    Result r = run(runtest::seqconv(), {"--to", "jsonl"}, input);
    EXPECT_TRUE(has(r.out,
                    "\"values\":[\"a\\\"b\\\\c\\u0001\"],\"description\":\"TITLE: a\\\"b\\\\c\\u0001\","
                    "\"role\":\"title\",\"fields\":{\"title\":\"a\\\"b\\\\c\\u0001\"}}\n"))
        << r.out;
    // The tab and the form feed are part of the run and have JSON's short escapes. The line feed
    // is missing because it ends the run and comes as an event of its own.
    EXPECT_TRUE(has(r.out, "{\"type\":\"text\",\"kind\":\"bytes\",\"offset\":12,\"text\":\"q\\\"\\\\\\t\\f\"}\n"))
        << r.out;
    EXPECT_EQ(r.status, 0);
}

// A byte that is no character of the document's set, in a sequence's value
// or in a run of text however long, is a warning line before the event
// that holds it, U+FFFD in that event's text, and a message.
TEST_F(Seqconv, JsonLinesWarnOfBytesThatAreNoCharactersBeforeTheirEvent) {
    Result v = run(runtest::seqconv(), {"--to", "jsonl", "--from", "CP1252"}, doc(seq(0x2D, field("a\x81")), "x\n"));
    // The offset is 0, where the sequence begins, although the byte lies further in: a byte in a
    // sequence's value is reported at its sequence.
    EXPECT_TRUE(has(v.out,
                    "{\"type\":\"warning\",\"offset\":0,\"message\":\"byte 0x81 is no character of CP1252\"}\n"
                    "{\"type\":\"sequence\",\"code\":45,"))
        << v.out;
    EXPECT_TRUE(has(v.out, "\"fields\":{\"title\":\"a" + REPLACEMENT + "\"}}\n")) << v.out;
    EXPECT_EQ(v.err, "seqconv: standard input: byte 0: byte 0x81 is no character of CP1252\n");
    EXPECT_EQ(v.status, 0);
    // A run of 5001 bytes with the bad one well inside it, so the answer must not depend on how
    // much of the text the program takes at a time.
    const std::string a(3000, 'a'), b(2000, 'b');
    Result t = run(runtest::seqconv(), {"--to", "jsonl"}, a + "\x01" + b + "\n");
    // The warning has offset 3000 but comes before the event with offset 0, so the run has to be
    // looked through before its line is written. The text must also stay one event and not be
    // split at the bad byte.
    EXPECT_TRUE(has(t.out,
                    "{\"type\":\"warning\",\"offset\":3000,\"message\":\"byte 0x01 is no character of CP437\"}\n"
                    "{\"type\":\"text\",\"kind\":\"bytes\",\"offset\":0,\"text\":\"" +
                        a + REPLACEMENT + b + "\"}\n"))
        << t.out;
    EXPECT_EQ(t.err, "seqconv: standard input: byte 3000: byte 0x01 is no character of CP437\n");
    EXPECT_EQ(t.status, 0);
}

// ---------------------------------------------------------------------------
// JSON Lines: the events as they come

TEST_F(Seqconv, JsonLinesHoldEveryEventInOrder) {
    // No case of output is shared between two bytes here: letters, a mark, CR, LF, both special
    // marks and a backspace, 14 bytes in all, the size in the end event.
    std::string input = doc("a", BOLD, "b\r\n", SOFTLINE, NONBREAK, "\b");
    Result r = run(runtest::seqconv(), {"--to", "jsonl"}, input);
    // SOFTLINE and NONBREAK give two events at the same offset, the sequence and then the text it
    // stands for, while BOLD gives only the sequence. CR is kept as text here, though the other
    // formats drop it before a line feed. Codes are decimal: 0x10 is 16.
    EXPECT_EQ(r.out,
              "{\"type\":\"document\",\"name\":\"standard input\",\"charset\":\"CP437\"}\n"
              "{\"type\":\"text\",\"kind\":\"bytes\",\"offset\":0,\"text\":\"a\"}\n"
              "{\"type\":\"sequence\",\"code\":5,\"name\":\"BOLD\",\"offset\":1,\"size\":3,\"block\":\"none\","
              "\"environment\":-1,\"placement\":\"inline\",\"values\":[],\"description\":\"B\",\"role\":\"bold\","
              "\"fields\":{}}\n"
              "{\"type\":\"text\",\"kind\":\"bytes\",\"offset\":4,\"text\":\"b\"}\n"
              "{\"type\":\"text\",\"kind\":\"bytes\",\"offset\":5,\"text\":\"\\r\"}\n"
              "{\"type\":\"text\",\"kind\":\"line_end\",\"offset\":6,\"text\":\"\\n\"}\n"
              "{\"type\":\"sequence\",\"code\":3,\"name\":\"SOFTLINE\",\"offset\":7,\"size\":3,\"block\":\"none\","
              "\"environment\":-1,\"placement\":\"inline\",\"values\":[],\"description\":\"SL\","
              "\"role\":\"soft_line\",\"fields\":{}}\n"
              "{\"type\":\"text\",\"kind\":\"soft_line\",\"offset\":7,\"text\":\"\\n\"}\n"
              "{\"type\":\"sequence\",\"code\":16,\"name\":\"NONBREAK\",\"offset\":10,\"size\":3,\"block\":\"none\","
              "\"environment\":-1,\"placement\":\"inline\",\"values\":[],\"description\":\"W\","
              "\"role\":\"non_breaking\",\"fields\":{}}\n"
              "{\"type\":\"text\",\"kind\":\"non_breaking\",\"offset\":10,\"text\":\"\xC2\xA0\"}\n"
              "{\"type\":\"text\",\"kind\":\"backspace\",\"offset\":13,\"text\":\"\\b\"}\n"
              "{\"type\":\"end\",\"ok\":true,\"size\":14}\n");
    // The bold is still on when the document ends, and that is not worth a message.
    EXPECT_EQ(r.err, "");
}

TEST_F(Seqconv, JsonLinesOfABlockSequence) {
    Result r = run(runtest::seqconv(), {"--to", "jsonl"}, block(FOOTNOTE, ""));
    // The values begin with the note's number, which is not in the input but counted, and then
    // hold the five numbers of the sequence. The size is 14, ten bytes of numbers and four around
    // them, and code 26 is 0x1A.
    EXPECT_TRUE(has(r.out,
                    "{\"type\":\"sequence\",\"code\":26,\"name\":\"FOOTNOTE\",\"offset\":0,\"size\":14,"
                    "\"block\":\"opened\",\"environment\":6,\"placement\":\"alone\",\"values\":[1,1,0,0,0,0],"
                    "\"description\":\"FOOTNOTE #1 (1 0 0 0 0)\",\"role\":\"footnote\",\"fields\":{\"number\":1,"
                    "\"value1\":1,\"value2\":0,\"value3\":0,\"value4\":0,\"value5\":0}}\n"))
        << r.out;
    // The second sequence has the same code and numbers; only its block member tells a reader that
    // it closes.
    EXPECT_TRUE(has(r.out, "\"block\":\"closed\",\"environment\":6")) << r.out;
}

// Each type of field as a sequence of its type has it, after its role.
TEST_F(Seqconv, JsonLinesHoldEachSequencesRoleAndTypedFields) {
    const struct {
        const char* what;
        // A sequence alone, with no text after it and no history around it, is a whole document to
        // the program.
        std::string input;
        std::string tail;  // the sequence line's end
    } cases[] = {
        {"numbers", seq(0x1C, " 1 3"), "\"role\":\"font\",\"fields\":{\"from\":1,\"to\":3}}\n"},
        {"flags", seq(0x62, "10"), "\"role\":\"justify\",\"fields\":{\"from\":true,\"to\":false}}\n"},
        {"a date, its year as stored", seq(0x2A, " 2001  2  1"),
         "\"role\":\"created\",\"fields\":{\"date\":{\"year\":2001,\"month\":2,\"day\":1}}}\n"},
        {"a text, its stored blanks blanks again", seq(0x2E, field("Ruth Kessler")),
         "\"role\":\"author\",\"fields\":{\"author\":\"Ruth Kessler\"}}\n"},
        {"a list of texts", seq(0x31, "order paper ink pens tape "),
         "\"role\":\"keywords\",\"fields\":{\"keywords\":[\"order\",\"paper\",\"ink\",\"pens\",\"tape\"]}}\n"},
        {"a list of names in one text", seq(0x4B, field("name, street town")),
         "\"role\":\"load_variables\",\"fields\":{\"variables\":[\"name\",\"street\",\"town\"]}}\n"},
    };
    for (const auto& c : cases) {
        // The raw forms differ by type: flags are single digits without blanks, so "10" is true
        // and then false, numbers have a blank before each, and the list of names may be divided
        // by a comma or a blank, so "name, street town" gives three.
        Result r = run(runtest::seqconv(), {"--to", "jsonl"}, c.input);
        EXPECT_EQ(r.status, 0) << c.what << ": " << r.err;
        // The tail runs up to the line end, so a field too many after the expected ones fails the
        // case, while the members before the role are left open.
        EXPECT_TRUE(has(r.out, c.tail)) << c.what << ": " << r.out;
    }
}

}  // namespace
