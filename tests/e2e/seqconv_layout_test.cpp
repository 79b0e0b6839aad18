// seqconv's pages keep the document's layout, history and notes: page
// breaks, the print style of the page layout, labelled headers, footers
// and comments with the footers after the body, the history as a title
// block, footnotes linked both ways by ids that never repeat, headings'
// ids.  The documents are built with the test support's builder.
#include "expect.h"
#include "launch.h"

using namespace expecttest;

namespace {

// Five numbers with a blank before each, the same ten bytes in a block's opening and closing
// sequence.
const std::string BLOCKNUMBERS = " 1 0 0 0 0";
// One code both opens and closes a block, so the same sequence stands on either side of the inside
// text. The case that breaks a page within a heading needs a block that is still open at the
// break, so it calls seq() itself and writes no second sequence.
std::string block(int code, const std::string& inside) {
    return seq(code, BLOCKNUMBERS) + inside + seq(code, BLOCKNUMBERS);
}
// The expected values show which number of a sequence counts: ODDPOFF with " 8 12" gives the
// right-hand pages a margin of 12ch, its second number, while COLUMNS with " 2 4 3" gives two
// columns, its first. A SOFTPAGE leaves no trace but the line break already in the text.
const int HARDPAGE = 0x47, SOFTPAGE = 0x48, LPERPAGE = 0x61, EVENPOFF = 0x5C, ODDPOFF = 0x5D, COLUMNS = 0x60;
// Where a block's output stands depends on its code: HEADODD and COMMENT are written in place,
// FOOTBOTH waits until the body has ended even when it comes first in the input, and FOOTNOTE
// leaves a reference behind and puts its text after the footers.
const int FOOTBOTH = 0x45, HEADODD = 0x41, COMMENT = 0x46, FOOTNOTE = 0x1A, LEVEL1 = 0x6B, LEVEL2 = 0x6C;

bool has(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }
// Each search starts one byte after the last match, not after its end, so matches that overlap are
// counted too. An id counted with its closing quote, as in id="fn-1", is not matched by fn-10 or
// fn-100.
size_t count(const std::string& s, const std::string& part) {
    size_t n = 0;
    for (size_t at = s.find(part); at != std::string::npos; at = s.find(part, at + 1)) ++n;
    return n;
}

// Texts of the history, such as the title, go through here; the numbers and dates are written into
// their sequences as they are, with their own leading blanks.
std::string field(const std::string& text) {
    std::string f(1, ' ');
    f.append(stored(text));
    f.push_back(' ');
    return f;
}

// What one format writes for a document, and parts its output must hold.
struct Shown {
    // Heads the failure messages, since the cases share one test body.
    const char* what;
    std::string input;
    const char* format;
    // Matched as plain substrings, so what lies between two parts is not checked. Where two
    // elements must touch, they belong in one part.
    std::vector<std::string> parts;  // in this order
    // Looked for in the whole output, not just after the last of the parts.
    std::vector<std::string> absent;
};

class SeqconvLayout : public testing::TestWithParam<Shown> {
protected:
    // A skip in SetUp keeps the test body from running, so run() is not handed an empty program
    // path.
    void SetUp() override {
        if (runtest::seqconv().empty()) GTEST_SKIP() << "seqconv is not built here (no iconv)";
    }
};

TEST_P(SeqconvLayout, ShowsItsPartsInOrder) {
    const Shown& s = GetParam();
    Result r = run(runtest::seqconv(), {"--to", s.format}, s.input);
    ASSERT_EQ(r.status, 0) << r.err;
    size_t at = 0;
    for (const std::string& part : s.parts) {
        // The search begins where the last part ended, so the parts must come in the order listed
        // and cannot overlap. A part listed twice has to be there twice.
        size_t found = r.out.find(part, at);
        // This has to end the test: npos plus the part's size would wrap to a small number, and
        // the next search would start again near the top of the output.
        ASSERT_NE(found, std::string::npos) << s.what << ": no " << part << " after byte " << at << " in\n" << r.out;
        at = found + part.size();
    }
    for (const std::string& part : s.absent) EXPECT_FALSE(has(r.out, part)) << s.what << ": " << part << "\n" << r.out;
}

// The history has to come before TOP, which begins the body: a 0x20 sequence after it brings a
// warning. The title holds < and > so that the page must show &lt;order&gt; while the text keeps
// <order>, and the blank-padded date " 1987  3  9" must come out as 1987-03-09.
const std::string HISTORY = seq(0x20, "LETTER.VEL LASER.PDF 1") + seq(0x21, field("3.10")) + seq(0x2A, " 1987  3  9") +
                            seq(0x2B, " 1987  3 12") + seq(0x2C, " 5210 1184") + seq(0x2D, field("An <order>")) +
                            seq(0x2E, field("Ruth Kessler")) + seq(0x32, field("checked")) + mark(0x75) + TOP;

// clang-format off
INSTANTIATE_TEST_SUITE_P(Pages, SeqconvLayout, testing::Values(
    Shown{"a hard page break breaks the printed page; a soft one does not",
          doc("one\n", seq(HARDPAGE, " 2 66 54 1"), "two\n", seq(SOFTPAGE, " 3 66 54 1"), "three\n"), "html",
          {"@media print {\n  hr.page-break { break-before: page;", "<p>one</p>\n<hr class=\"page-break\">\n<p>two<br>\nthree</p>\n"},
          {}},
    Shown{"a hard page break in text is a form feed on a line of its own",
          doc("one\n", seq(HARDPAGE, " 2 66 54 1"), "two\n", seq(SOFTPAGE, " 3 66 54 1"), "three\n"), "text",
          {"one\n\n\f\n\ntwo\nthree\n"}, {}},
    Shown{"a page break within a heading's line ends the heading first",
          doc(seq(LEVEL1, BLOCKNUMBERS), "Head", seq(HARDPAGE, " 2 66 54 1"), "more\n"), "html",
          {"<h1 id=\"h-1\">Head</h1>\n<hr class=\"page-break\">\n"}, {}},
    Shown{"the layout the document starts with is the print style",
          doc(seq(LPERPAGE, " 66"), seq(EVENPOFF, " 10"), seq(ODDPOFF, " 8 12"), seq(COLUMNS, " 2 4 3"), "x\n"), "html",
          {"@page { size: 8.5in 11in; }\n@page :left { margin-left: 10ch; }\n@page :right { margin-left: 12ch; }\n"
           "@media print { main { columns: 2; } }\n</style>"}, {}},
    Shown{"one column is no columns, and a document without layout has no page rule",
          doc(seq(COLUMNS, " 1 4 3"), "x\n"), "html", {"</style>"}, {"main { columns", "@page"}},
    Shown{"headers, footers and comments carry their labels; the footer follows the body",
          doc(block(HEADODD, "Head\n"), block(FOOTBOTH, "Foot\n"), "Body\n", block(COMMENT, "Note\n"), "End\n",
              "x", block(FOOTNOTE, "fn")), "html",
          {"<header class=\"odd\">\n<p class=\"block-label\">Header, odd pages</p>\n<p>Head</p>\n</header>\n<p>Body</p>\n",
           "<aside class=\"comment\">\n<p class=\"block-label\">Comment</p>\n<p>Note</p>\n</aside>\n<p>End<br>\nx",
           "</main>\n<footer class=\"both\">\n<p class=\"block-label\">Footer, every page</p>\n<p>Foot</p>\n</footer>\n"
           "<section class=\"footnotes\">"}, {}},
    Shown{"in text, the blocks are labelled too, and the footer comes after the body",
          doc(block(FOOTBOTH, "Foot\n"), "Body\n", block(COMMENT, "Note\n"), "End", block(FOOTNOTE, "fn"), "\n"), "text",
          {"Body\n\n[Comment]\n\nNote\n\n[End of comment]\n\nEnd[1]\n\n[Footer, every page]\n\nFoot\n\n[End of footer]\n\n[1] fn\n"},
          {}},
    Shown{"the history is the page's title block, the rest of it in a details block",
          doc(HISTORY, "x\n"), "html",
          {"<body>\n<header class=\"document\">\n<p class=\"title\">An &lt;order&gt;</p>\n<dl>\n"
           "<dt>Author</dt><dd>Ruth Kessler</dd>\n<dt>Created</dt><dd>1987-03-09</dd>\n"
           "<dt>Last modified</dt><dd>1987-03-12</dd>\n</dl>\n<details>\n<summary>History</summary>\n<dl>\n"
           "<dt>File id</dt><dd>LETTER.VEL, LASER.PDF</dd>\n<dt>Release</dt><dd>3.10</dd>\n"
           "<dt>Keystrokes</dt><dd>5210 in all, 1184 in the last session</dd>\n<dt>Comment</dt><dd>checked</dd>\n"
           "</dl>\n</details>\n</header>\n<main>\n<p>x</p>"}, {"<dt>Operator"}},
    Shown{"in text, the history is a few labelled lines at the top",
          doc(HISTORY, "x\n"), "text",
          {"Title: An <order>\nAuthor: Ruth Kessler\nCreated: 1987-03-09\nLast modified: 1987-03-12\n"
           "File id: LETTER.VEL, LASER.PDF\nRelease: 3.10\nKeystrokes: 5210 in all, 1184 in the last session\n"
           "Comment: checked\n\nx\n"}, {}},
    Shown{"a page without history has no title block", doc("x\n"), "html",
          {"<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>standard input</title>",
           "<body>\n<main>\n"}, {"class=\"document\""}},
    Shown{"headings are numbered in order, whatever their level",
          doc(block(LEVEL1, "A"), "\n", block(LEVEL2, "B"), "\n", block(LEVEL1, "C"), "\n"), "html",
          {"<h1 id=\"h-1\">A</h1>", "<h2 id=\"h-2\">B</h2>", "<h1 id=\"h-3\">C</h1>"}, {}},
    Shown{"a footnote links back to its reference", doc("a", block(FOOTNOTE, "one"), "\n"), "html",
          {"<a href=\"#fn-1\" id=\"fnref-1\">1</a>", "<li id=\"fn-1\" value=\"1\">\n<p>one</p>\n"
           "<p class=\"footnote-back\"><a href=\"#fnref-1\">"}, {}}
));
// clang-format on

class SeqconvNotes : public testing::Test {
protected:
    void SetUp() override {
        if (runtest::seqconv().empty()) GTEST_SKIP() << "seqconv is not built here (no iconv)";
    }
};

// The footnotes' numbers are the document's, which wrap after 65535; the
// ids are the page's own count, which does not.
TEST_F(SeqconvNotes, FootnoteIdsNeverRepeatPastTheNumbersWrap) {
    std::string body;
    // Two notes more than a 16-bit number has values, so the document's own numbers are sure to
    // repeat within the run while the page's count goes on to 65538.
    const int notes = 65536 + 2;
    // One short document's bytes, 31 of them, are built once and appended for each note, so the
    // input is about two megabytes of a single document.
    const std::string one = doc("a", block(FOOTNOTE, "n"), "\n");
    for (int k = 0; k < notes; ++k) body.append(one);
    Result r = run(runtest::seqconv(), {}, body);
    ASSERT_EQ(r.status, 0) << r.err;
    // An id taken from the document's number would be there a second time after the wrap.
    EXPECT_EQ(count(r.out, "id=\"fn-1\""), 1u);
    EXPECT_EQ(count(r.out, "id=\"fnref-1\""), 1u);
    // The last note must carry the full count both in its own id and in the link back, or the two
    // would no longer lead to each other.
    EXPECT_TRUE(has(r.out, "<li id=\"fn-" + std::to_string(notes) + "\""));
    EXPECT_TRUE(has(r.out, "<a href=\"#fnref-" + std::to_string(notes) + "\">"));
}

}  // namespace
