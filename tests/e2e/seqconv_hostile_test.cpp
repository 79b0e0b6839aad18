// Documents and names made to break out of seqconv's escaping: a
// character set whose high bytes become ASCII punctuation and control
// characters, a history string with DEL in it, file names with control,
// bidirectional and noncharacter code points, leading blanks past what
// the writer holds, a form feed alone on a line, and several Markdown
// documents in one run.  The checks stay at string level; tests/convert
// reads the same kinds of documents with real parsers.
#include "expect.h"
#include "launch.h"

using namespace expecttest;

namespace {

const std::string REPLACEMENT = "\xEF\xBF\xBD";

// A string field as the editor stores it, with the blank before and after.
std::string field(const std::string& text) {
    std::string f(1, ' ');
    f.append(stored(text));
    f.push_back(' ');
    return f;
}
bool has(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

class SeqconvHostile : public testing::Test {
protected:
    void SetUp() override {
        if (runtest::seqconv().empty()) GTEST_SKIP() << "seqconv is not built here (no iconv)";
    }
};

// In ISIRI-3342, 0xBC 0xBE are < and >, 0xE3 0xE2 [ and ], 0xA9 0xA8 ( and ),
// 0xEB the backslash, 0xA0 a blank, 0x9B ESC, 0x8A the line feed and 0x80 NUL.
const std::string ISIRI_ATTACK =
    "\xBCscript\xBE"
    "a\xBC/script\xBE \xE3x\xE2\xA9javascript:b\xA8 \xEB\x9B[31m\x8Ay\x80\n"
    "\xA0\xA0\xA0\xA0indented\n";

TEST_F(SeqconvHostile, HighBytesAreEscapedAsTheCharactersTheyBecome) {
    const struct {
        const char* format;
        std::string out;  // the whole output, or for html the body
    } cases[] = {
        {"html", "<p>&lt;script&gt;a&lt;/script&gt; [x](javascript:b) \\" + REPLACEMENT + "[31m" + REPLACEMENT + "y" +
                     REPLACEMENT + "<br>\n    indented</p>\n"},
        {"md", "\\<script>a\\</script> \\[x\\](javascript:b) \\\\" + REPLACEMENT + "\\[31m" + REPLACEMENT + "y" +
                   REPLACEMENT + "\\\n&#32;&#32;&#32;&#32;indented\n"},
        {"text", "<script>a</script> [x](javascript:b) \\" + REPLACEMENT + "[31m" + REPLACEMENT + "y" + REPLACEMENT +
                     "\n    indented\n"},
    };
    for (const auto& c : cases) {
        Result r = run(runtest::seqconv(), {"--to", c.format, "--from", "ISIRI-3342"}, ISIRI_ATTACK);
        std::string out = r.out;
        if (std::string(c.format) == "html") {
            size_t b = out.find("<main>\n"), e = out.find("</main>\n");
            out = b == std::string::npos || e == std::string::npos ? out : out.substr(b + 7, e - b - 7);
        }
        EXPECT_EQ(out, c.out) << c.format;
        EXPECT_EQ(r.err,
                  "seqconv: standard input: byte 38: byte 0x9B is no character of ISIRI-3342\n"
                  "seqconv: standard input: byte 43: byte 0x8A is no character of ISIRI-3342\n"
                  "seqconv: standard input: byte 45: byte 0x80 is no character of ISIRI-3342\n")
            << c.format;
        EXPECT_EQ(r.status, 0) << c.format;
    }
    Result j = run(runtest::seqconv(), {"--to", "jsonl", "--from", "ISIRI-3342"}, ISIRI_ATTACK);
    EXPECT_TRUE(has(j.out, "\"text\":\"<script>a</script> [x](javascript:b) \\\\" + REPLACEMENT + "[31m" + REPLACEMENT +
                               "y" + REPLACEMENT + "\"}\n"))
        << j.out;
    EXPECT_FALSE(has(j.out, "\x1B")) << j.out;
}

// In ARMSCII-8, 0xA9 is the full stop, 0xA4 ")" and 0xAC "-": an ordered
// list, a bullet and a setext underline each, were they written as they came.
TEST_F(SeqconvHostile, MarkdownLineStartsOfHighBytesAreEscaped) {
    Result r =
        run(runtest::seqconv(), {"--to", "md", "--from", "ARMSCII-8"}, "1\xA9 a\n2\xA4 b\n\xAC c\n\xAC\xAC\xAC\n");
    EXPECT_EQ(r.out, "1\\. a\\\n2\\) b\\\n\\- c\\\n\\---\n");
    EXPECT_EQ(r.status, 0);
}

TEST_F(SeqconvHostile, DelInAHistoryStringIsFilteredAsTheTextsControlsAre) {
    std::string input = doc(seq(0x20, "id pdf 1"),
                            seq(0x2D, field("a\x7F"
                                            "b")),
                            seq(0x2E, field("c\x7F"
                                            "d")),
                            mark(0x75), TOP, "x\n");
    Result html = run(runtest::seqconv(), {}, input);
    EXPECT_TRUE(has(html.out, "<title>a" + REPLACEMENT + "b</title>\n")) << html.out;
    EXPECT_TRUE(has(html.out, "<meta name=\"author\" content=\"c" + REPLACEMENT + "d\">\n")) << html.out;
    EXPECT_FALSE(has(html.out, "\x7F"));
    Result jsonl = run(runtest::seqconv(), {"--to", "jsonl"}, input);
    EXPECT_TRUE(has(jsonl.out, "\"fields\":{\"title\":\"a\\u007fb\"}")) << jsonl.out;
    EXPECT_FALSE(has(jsonl.out, "\x7F"));
}

TEST_F(SeqconvHostile, UnwantedCharactersOfANameAreReplaced) {
    // C1 NEL, RIGHT-TO-LEFT OVERRIDE, FIRST STRONG ISOLATE, U+FDD0 and U+10FFFF: one U+FFFD each.
    TempFile in("x\n",
                "a\xC2\x85"
                "b\xE2\x80\xAE"
                "c\xE2\x81\xA8"
                "d\xEF\xB7\x90"
                "e\xF4\x8F\xBF\xBF"
                "f\n\tg");
    const std::string shown =
        "a" + REPLACEMENT + "b" + REPLACEMENT + "c" + REPLACEMENT + "d" + REPLACEMENT + "e" + REPLACEMENT + "f";
    Result html = run(runtest::seqconv(), {in.path()}, "");
    EXPECT_TRUE(has(html.out, "<title>" + shown + REPLACEMENT + "\tg</title>")) << html.out;
    Result jsonl = run(runtest::seqconv(), {"--to", "jsonl", in.path()}, "");
    EXPECT_TRUE(has(jsonl.out, "/" + shown + "\\n\\tg\",\"charset\"")) << jsonl.out;
}

TEST_F(SeqconvHostile, MarkdownDropsEveryLeadingBlank) {
    for (size_t n : {255, 256, 257, 300, 1000}) {
        Result r = run(runtest::seqconv(), {"--to", "md"}, std::string(n, ' ') + "\t" + std::string(n, ' ') + "x\n");
        EXPECT_EQ(r.out, "x\n") << n;
    }
}

TEST_F(SeqconvHostile, AFormFeedAloneOnALineLeavesNoStrayBackslash) {
    Result r = run(runtest::seqconv(), {"--to", "md"}, "text\n\f\n\nnext\n");
    EXPECT_EQ(r.out, "text\\\n&#12;\n\nnext\n");
}

TEST_F(SeqconvHostile, EachMarkdownDocumentEndsItsBlocksBeforeTheNext) {
    // The first is cut inside a bold mark: its last block is the raw HTML
    // of the mark where it stopped.
    TempFile cut(std::string("a\x7F\x05"), "cut");
    TempFile next("<iframe src=x>\n", "next");
    Result r = run(runtest::seqconv(), {"--to", "md", cut.path(), next.path()}, "");
    size_t at = r.out.find("\\<iframe");
    ASSERT_NE(at, std::string::npos) << r.out;
    EXPECT_EQ(r.out.compare(at - 2, 2, "\n\n"), 0) << r.out;
}

}  // namespace
