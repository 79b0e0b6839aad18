// One document's conversion as the converter's callers run it (main.cpp,
// the fuzz target): names made safe for a page, the formats by their
// words, and convert() over memory, with its line ends, its messages and
// its writers kept from one document to the next.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "seqconv/charset.h"
#include "seqconv/convert.h"

namespace {

const std::string bad = "\xEF\xBF\xBD";  // U+FFFD

std::string sanitized(const std::string& s) {
    std::string to(3 * s.size(), '\0');
    to.resize(seqconv::sanitize_utf8(to.data(), s.data(), s.size()));
    return to;
}

// A name or message reaches a page as valid UTF-8 and without the
// characters that would change how the text around it shows.
TEST(SanitizeUtf8, KeepsCharactersAndReplacesTheRest) {
    struct Row {
        const char* what;
        std::string in, out;
    };
    const Row rows[] = {
        {"ASCII and controls below 0x80 as they are", "a b\t/", "a b\t/"},
        {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {"a C1 control",
         "a\xC2\x85"
         "b",
         "a" + bad + "b"},
        {"an overlong form, byte by byte", "\xE0\x80\x80", bad + bad + bad},
        {"an overlong four-byte form", "\xF0\x80\x80\x80", bad + bad + bad + bad},
        {"a surrogate", "\xED\xA0\x80", bad + bad + bad},
        {"past U+10FFFF", "\xF4\x90\x80\x80", bad + bad + bad + bad},
        {"a lead byte that is never one", "\xC0\xAF\xFF", bad + bad + bad},
        {"a sequence cut by the end", "ab\xE2\x82", "ab" + bad + bad},
        {"a sequence cut by another character", "\xC3(", bad + "("},
        {"a right-to-left override, whole", "x\xE2\x80\xAEy", "x" + bad + "y"},
        {"an isolate, whole", "\xE2\x81\xA6", bad},
        {"noncharacters", "\xEF\xB7\x90\xEF\xBF\xBE\xF0\x9F\xBF\xBF", bad + bad + bad},
    };
    for (const Row& r : rows) EXPECT_EQ(sanitized(r.in), r.out) << r.what;
}

TEST(ParseFormat, TakesTheFourWordsAndNothingElse) {
    const std::pair<const char*, seqconv::Format> words[] = {{"html", seqconv::Format::Html},
                                                             {"md", seqconv::Format::Markdown},
                                                             {"text", seqconv::Format::Text},
                                                             {"jsonl", seqconv::Format::Jsonl}};
    for (const auto& [word, format] : words) {
        seqconv::Format f = seqconv::Format::Jsonl;
        if (format == seqconv::Format::Jsonl) f = seqconv::Format::Html;
        EXPECT_TRUE(seqconv::parse_format(word, f)) << word;
        EXPECT_EQ(f, format) << word;
    }
    for (const char* word : {"", "HTML", "markdown", "txt", "html "}) {
        seqconv::Format f = seqconv::Format::Text;
        EXPECT_FALSE(seqconv::parse_format(word, f)) << word;
        EXPECT_EQ(f, seqconv::Format::Text) << word;
    }
}

// A character set is refused with the reason a user is told; one taken
// gives each byte its character, and the control bytes but the tab and
// the form feed are no characters of the text.
TEST(Charset, RefusesWithItsReasonAndTakesEachByteAsTheSetHasIt) {
    using seqconv::Charset;
    const std::pair<std::string, const char*> names[] = {
        {"", Charset::unknown},
        {"NO-SUCH-SET", Charset::unknown},
        {std::string(64, 'A'), Charset::unknown},
        {"UTF-8", Charset::not_single},
        {"UTF-7", Charset::not_single},
        {"EBCDIC-US", Charset::not_ascii},
        {"ISO-8859-1", nullptr},
        {"CP437", nullptr},
    };
    for (const auto& [name, why] : names) {
        Charset set;
        EXPECT_EQ(set.load(name.c_str()), why) << name;
    }
    Charset set;
    ASSERT_EQ(set.load("CP437"), nullptr);
    EXPECT_STREQ(set.name(), "CP437");
    const struct {
        uint8_t byte;
        std::string utf8;
        bool bad;
    } glyphs[] = {{'a', "a", false}, {'\t', "\t", false},       {'\f', "\f", false},
                  {0x01, bad, true}, {0x82, "\xC3\xA9", false}, {0xB0, "\xE2\x96\x91", false}};
    for (const auto& g : glyphs) {
        EXPECT_EQ(std::string(set[g.byte].utf8, set[g.byte].size), g.utf8) << int(g.byte);
        EXPECT_EQ(set[g.byte].bad, g.bad) << int(g.byte);
    }
}

struct Memory final : seqconv::Input {
    std::string bytes;
    explicit Memory(std::string b) : bytes(std::move(b)) {}
    seqscan::Result read(seqscan::Reader& reader) override {
        return seqscan::read_memory(bytes.data(), bytes.size(), "doc", reader);
    }
};

struct Lines final : seqconv::Diagnostics {
    std::string text;
    void line(const char* p, size_t n) override { text.append(p, n); }
};

const seqconv::Charset& cp437() {
    static seqconv::Charset set;
    static const char* why = set.load("CP437");
    EXPECT_EQ(why, nullptr);
    return set;
}

struct Converted {
    std::string out, messages;
    bool ok;
};

Converted convert_text(const std::string& doc, seqconv::Format format = seqconv::Format::Text) {
    Memory in(doc);
    seqconv::StringSink out;
    Lines lines;
    bool ok = seqconv::convert(in, "doc", format, cp437(), out, lines);
    out.flush();
    return {out.text, lines.text, ok};
}

// A CR before a line end is part of the line end; any other CR is a
// control byte, no character of the text.
// A run of bytes that are no characters is one warning, however long.
TEST(Convert, LineEndsAndWarningsOfText) {
    struct Row {
        const char* what;
        std::string doc, out, messages;
    };
    const Row rows[] = {
        {"CR LF line ends", "a\r\nb\r\n", "a\nb\n", ""},
        {"a CR within a line", "a\rb\n", "a" + bad + "b\n",
         "seqconv: doc: byte 1: byte 0x0D is no character of CP437\n"},
        {"a byte that is no character",
         "a\x01"
         "b\n",
         "a" + bad + "b\n", "seqconv: doc: byte 1: byte 0x01 is no character of CP437\n"},
        {"a run of them is one warning",
         "a\x01\x02\x03"
         "b\n",
         "a" + bad + bad + bad + "b\n", "seqconv: doc: byte 1: 3 bytes from offset 1 are not characters of CP437\n"},
        {"two runs apart are two", "\x01-\x02\n", bad + "-" + bad + "\n",
         "seqconv: doc: byte 0: byte 0x01 is no character of CP437\n"
         "seqconv: doc: byte 2: byte 0x02 is no character of CP437\n"},
    };
    for (const Row& r : rows) {
        Converted c = convert_text(r.doc);
        EXPECT_EQ(c.out, r.out) << r.what;
        EXPECT_EQ(c.messages, r.messages) << r.what;
        EXPECT_TRUE(c.ok) << r.what;
    }
}

// A block of text may hold a run of bad bytes every other byte, more runs
// than are held in memory: each is still told, in its order, with the
// runs of a sequence's value after it.
TEST(Convert, ManyRunsInOneTextAreEachToldInOrder) {
    std::string doc, messages;
    for (int i = 0; i < 20000; ++i) {
        doc += i % 3 ? "\x01-" : "\x02\x02-";
        messages += "seqconv: doc: byte " + std::to_string(doc.size() - (i % 3 ? 2 : 3)) + ": " +
                    (i % 3 ? "byte 0x01 is no character of CP437"
                           : "2 bytes from offset " + std::to_string(doc.size() - 3) + " are not characters of CP437") +
                    "\n";
    }
    Converted c = convert_text(doc + "\n");
    EXPECT_TRUE(c.ok);
    EXPECT_TRUE(c.messages == messages);
    EXPECT_EQ(std::count(c.messages.begin(), c.messages.end(), '\n'), 20000);
}

// The last byte a CR: it is held to see whether a line end follows, and
// written as U+FFFD once the read is over; its warning must come too.
TEST(Convert, ACrThatEndsTheDocumentIsWarnedAbout) {
    Converted c = convert_text("a\r");
    EXPECT_EQ(c.out, "a" + bad + "\n");
    EXPECT_EQ(c.messages, "seqconv: doc: byte 1: byte 0x0D is no character of CP437\n");
}

// The writers are kept for the next document into the same sink: two
// Markdown documents have a blank line between them, and another sink
// starts afresh.
TEST(Convert, DocumentAfterDocument) {
    seqconv::StringSink out, other;
    Lines lines;
    Memory one("one\n"), two("two\n");
    EXPECT_TRUE(seqconv::convert(one, "a", seqconv::Format::Markdown, cp437(), out, lines));
    EXPECT_TRUE(seqconv::convert(two, "b", seqconv::Format::Markdown, cp437(), out, lines));
    out.flush();
    EXPECT_EQ(out.text, "one\n\ntwo\n");
    EXPECT_TRUE(seqconv::convert(one, "a", seqconv::Format::Markdown, cp437(), other, lines));
    other.flush();
    EXPECT_EQ(other.text, "one\n");
    EXPECT_EQ(lines.text, "");
}

}  // namespace

// The language tags --lang takes: subtags of letters and digits joined by
// hyphens, the first of letters; nothing that could leave an attribute.
TEST(Convert, LanguageTags) {
    struct Row {
        const char* tag;
        bool ok;
    };
    const Row rows[] = {
        {"en", true},
        {"en-GB", true},
        {"de-CH-1996", true},
        {"zh-Hant-TW", true},
        {"abcdefgh", true},
        {"sr-Latn-RS", true},
        {"", false},
        {"e", false},
        {"abcdefghi", false},
        {"12", false},
        {"en-", false},
        {"-en", false},
        {"en--GB", false},
        {"en_GB", false},
        {"en GB", false},
        {"en\"", false},
        {"en-123456789", false},
    };
    for (const Row& r : rows) EXPECT_EQ(seqconv::is_language_tag(r.tag), r.ok) << '"' << r.tag << '"';
}
