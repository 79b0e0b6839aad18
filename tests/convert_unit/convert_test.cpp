// One document's conversion as the converter's callers run it (main.cpp,
// the fuzz target): names made safe for a page, the formats by their
// words, and convert() over memory, with its line ends, its messages and
// its writers kept from one document to the next.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "seqconv/charset.h"
#include "seqconv/convert.h"
#include "seqconv/escape.h"
#include "seqconv/index.h"
#include "seqconv/sink.h"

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
        {"the characters at the edges of the overlong, surrogate and past-the-end forms",
         "\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xF0\x90\x80\x80\xF4\x8F\xBF\xBD",
         "\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xF0\x90\x80\x80\xF4\x8F\xBF\xBD"},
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

// A document read as seqconv reads a file: line feeds in the runs of
// text (or, with `lines`, a line end an event), the descriptions that
// the JSON Lines show listed when `listing`.
struct Joined final : seqconv::Input {
    std::string bytes;
    seqscan::Parser parser;
    explicit Joined(std::string b, bool listing = false, bool lines = false) : bytes(std::move(b)) {
        parser.set_line_feeds_in_text(!lines);
        parser.set_listing(listing);
    }
    seqscan::Result read(seqscan::Reader& reader) override {
        return parser.read_memory(bytes.data(), bytes.size(), "doc", reader);
    }
};

struct Lines final : seqconv::Diagnostics {
    std::string text;
    const seqconv::StringSink* out = nullptr;  // when set, each message says where in the output it came
    void line(const char* p, size_t n) override {
        if (out) text += "at " + std::to_string(out->text.size() + out->pending().size()) + ": ";
        text.append(p, n);
    }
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

Converted convert_input(seqconv::Input& in, seqconv::Format format, bool placed = false) {
    seqconv::StringSink out;
    Lines lines;
    if (placed) lines.out = &out;
    bool ok = seqconv::convert(in, "doc", format, cp437(), out, lines);
    out.flush();
    return {out.text, lines.text, ok};
}

Converted convert_text(const std::string& doc, seqconv::Format format = seqconv::Format::Text) {
    Memory in(doc);
    return convert_input(in, format);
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

// A message that only begins with the input's name ("3 bytes from ..."
// of an input named 3, "byte 0x01 ..." of one named byte) does not name
// it: it is told after the name and its byte, as every message is.
TEST(Convert, AMessageThatBeginsWithTheInputsNameIsToldAfterIt) {
    const struct {
        const char* name;
        std::string doc, messages;
    } rows[] = {
        {"3", "a\x01\x01\x01\n", "seqconv: 3: byte 1: 3 bytes from offset 1 are not characters of CP437\n"},
        {"byte", "\x01\n", "seqconv: byte: byte 0: byte 0x01 is no character of CP437\n"},
    };
    for (const auto& r : rows) {
        Memory in(r.doc);
        seqconv::StringSink out;
        Lines lines;
        EXPECT_TRUE(seqconv::convert(in, r.name, seqconv::Format::Text, cp437(), out, lines)) << r.name;
        EXPECT_EQ(lines.text, r.messages) << r.name;
    }
}

// The last byte a CR: it is held to see whether a line end follows, and
// written as U+FFFD once the read is over; its warning must come too.
TEST(Convert, ACrThatEndsTheDocumentIsWarnedAbout) {
    Converted c = convert_text("a\r");
    EXPECT_EQ(c.out, "a" + bad + "\n");
    EXPECT_EQ(c.messages, "seqconv: doc: byte 1: byte 0x0D is no character of CP437\n");
}

std::string sample(const char* name) {
    std::ifstream f(std::string(EXAMPLES_DIR) + "/" + name, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// A page is the same whether its lines come one event a line or many
// lines to a run: the lines of a paragraph that go on at once, the blank
// and indented lines, lone CRs, tabs, bytes that are no characters (their
// warnings where each line ends, at the same place in the output), a CR and its line feed on both sides of
// the reader's buffer edge.
TEST(Convert, RunsOverLineEndsConvertAsLineByLine) {
    const std::string bold = "\x7F\x05\x7F", centre = "\x7F\x06\x7F", footnote = "\x7F\x1A 1 0 0 0 0\x1A\x7F";
    std::vector<std::pair<std::string, std::string>> docs = {
        {"paragraphs", "one\r\ntwo\r\nthree\r\n\r\nfour\r\n  five\r\n\tsix\r\nseven"},
        {"bare line feeds and lone CRs", "a\nb\rc\n\nd\r\r\ne\r"},
        {"tabs and blanks", "a\tb\r\n\t\tc\r\nd   \r\n   \r\ne"},
        {"lines that would begin a Markdown block",
         "one\r\n# not a heading, though long\r\n- nor a list item, though long\r\n12. nor a numbered one, long\r\n"
         "> nor a quote, though it is long\r\nend\r\n"},
        {"tabs on lines that run on", "abc\r\ndefgh\tx\r\nij\tk\r\nlm\r\nnopqrstu\tv\tw\r\n"},
        {"bad bytes on lines", "a\x01\x02b\r\nc\x03\r\nd\r\n\x04e\r\n"},
        {"markup around lines", "a" + bold + "b\r\nc" + bold + "d\r\n" + centre + "e\r\nf\r\n"},
        {"high bytes and escapes", "caf\x82 & <b>\r\n\x82\x82\r\n*a* [b] `c`\r\n# h\r\n1. x\r\n"},
        {"paragraphs after one empty line", "a\r\nb\r\n\r\nc\n\nd\r\n\ne\r\n\r\n\r\nf\r\n\r\n g\r\n\r\n\th\r\n\r\n" +
                                                bold + "i\r\n\r\nj" + bold + "\r\n\r\n" + centre +
                                                "k\r\n\r\nl\r\n\r\n\x01m\r\n\r\n# n\r\n\r\n- o\r\n\r\np"},
        {"tables after one empty line", "a\r\n\r\nname\tprice\r\npear\t3\r\n\r\nb\tc\r\n\r\nd\r\ne\tf\r\n\r\ng"},
        {"a line underlined by overprint in a paragraph after one empty line",
         "a\r\n\r\nbcd\x7F\x11\x7F_ _\r\ne\r\n\r\nfg\r\nhi\x7F\x11\x7F__\r\n"},
        {"a footnote's paragraphs", "a" + footnote + "b\r\nc\r\n\r\nd\r\n\r\ne" + footnote + "f\r\n\r\ng\r\n"},
    };
    for (const char* name : {"formletter", "letter", "report", "rulers"}) docs.push_back({name, sample(name)});
    std::mt19937 rng(3);
    std::string edge;
    while (edge.size() < 700 * 1024) {
        static const char* const pieces[] = {"word ", "\r\n", "\n", "\t", " ", "&", "\x82", "\x01", "\r"};
        edge += pieces[rng() % std::size(pieces)];
    }
    docs.push_back({"random lines over the buffer's edges", edge});
    for (size_t shift = 0; shift < 3; ++shift) {
        std::string d = "a\r\nb\r\n";
        while (d.size() < 256 * 1024 - 1 - shift) d += "text\r\n";
        d.resize(256 * 1024 - 1 - shift);
        d += "x\r\ny\r\n\r\nz\r\n";
        docs.push_back({"a line end at the edge, shifted by " + std::to_string(shift), d});
    }
    for (seqconv::Format format :
         {seqconv::Format::Html, seqconv::Format::Markdown, seqconv::Format::Text, seqconv::Format::Jsonl})
        for (const auto& [what, d] : docs) {
            const bool listing = format == seqconv::Format::Jsonl;
            Joined lines(d, listing, true);
            Joined runs(d, listing);
            seqconv::begin_output();
            Converted want = convert_input(lines, format, true);
            seqconv::begin_output();
            Converted got = convert_input(runs, format, true);
            EXPECT_EQ(got.out, want.out) << what << " as " << static_cast<int>(format);
            EXPECT_EQ(got.messages, want.messages) << what << " as " << static_cast<int>(format);
        }
}

// Every kernel of the bulk copy writes what the table writes a byte at a
// time, for every length, alignment and place of a byte it must stop at,
// through the sink and in place.
TEST(Escape, EveryKernelCopiesAsTheTableDoes) {
    seqconv::Table t;
    seqconv::make_table(t, &cp437(), seqconv::Escaping::Html, seqconv::Controls::Replace);
    auto bytewise = [&](const std::string& in) {
        std::string out;
        for (unsigned char b : in) out.append(t.entry[b].bytes, t.entry[b].size);
        return out;
    };
    auto through = [&](const std::string& in) {
        seqconv::StringSink out;
        seqconv::put_escaped(out, t, reinterpret_cast<const uint8_t*>(in.data()), in.size(), [](size_t) {});
        out.flush();
        return out.text;
    };
    auto in_place = [&](const std::string& in) {
        std::string out(in.size() * seqconv::most_per_byte + seqconv::Sink::slack, '\0');
        char* end =
            seqconv::escape_to(out.data(), t, reinterpret_cast<const uint8_t*>(in.data()), in.size(), [](size_t) {});
        out.resize(static_cast<size_t>(end - out.data()));
        return out;
    };
    for (const seqconv::EscapeKernel& k : seqconv::escape_kernels) {
        if (!k.runs()) continue;
        t.copy = k.copy;
        for (size_t lead = 0; lead < 4; ++lead)
            for (size_t len = 0; len <= 80; ++len)
                for (size_t at = 0; at <= len; ++at)
                    for (char stop : {'&', '<', '>', '\x01', '\x7F', '\x82', '\t'}) {
                        std::string in(len, 'a');
                        for (size_t i = 0; i < len; i += 5) in[i] = static_cast<char>(' ' + i % 90);
                        if (at < len) in[at] = stop;
                        // A run that starts `lead` bytes into what the kernel may read back over.
                        std::string whole = std::string(lead, 'z') + in;
                        std::string got = through(whole).substr(lead);
                        ASSERT_EQ(got, bytewise(in)) << k.name << " length " << len << " at " << at;
                        ASSERT_EQ(in_place(whole).substr(lead), got) << k.name << " length " << len << " at " << at;
                    }
    }
}

// Every kernel's copy of a paragraph's lines ends where the copy, a line
// at a time, would stop at a line end it may not turn: one whose next line
// begins with a byte that does not go on (here a blank, '#' or a line
// end), one whose next line begins at the run's end, and any other byte
// the copy stops at.  Each line end it turns is the line break, and the
// line it keeps is the last one begun.
TEST(Escape, EveryKernelTurnsTheLinesThatGoOn) {
    seqconv::Table t;
    seqconv::make_table(t, &cp437(), seqconv::Escaping::Html, seqconv::Controls::Replace);
    for (int b = 0; b < 256; ++b) t.goes_on[b] = b != ' ' && b != '\n' && b != '\r' && b != '#';
    const seqconv::LineTurn turn = {"<br>\n", 5};
    // What the copy writes a byte at a time, turning the lines by the same rule.
    auto bytewise = [&](const std::string& in, size_t lead, std::string& out, size_t& line) {
        size_t p = lead, n = in.size();
        line = lead;
        for (;;) {
            while (p < n && t.plain[static_cast<uint8_t>(in[p])]) out += in[p++];
            size_t next = p < n && in[p] == '\n' ? p + 1 : p + 1 < n && in[p] == '\r' && in[p + 1] == '\n' ? p + 2 : 0;
            if (next == 0 || next >= n || !t.goes_on[static_cast<uint8_t>(in[next])]) return p;
            out.append(turn.bytes, turn.size);
            line = p = next;
        }
    };
    const char* pieces[] = {
        "word", " ", "\n", "\r\n", "\r", "#", "<", "\t", "a longer run of words for a whole vector"};
    std::mt19937 random(7);
    for (const seqconv::EscapeKernel& k : seqconv::escape_kernels) {
        if (!k.runs()) continue;
        for (int round = 0; round < 4000; ++round) {
            size_t lead = random() % 3;
            std::string in(lead, 'z');
            for (size_t n = random() % 12; n > 0; --n) in += pieces[random() % std::size(pieces)];
            std::string want;
            size_t want_line;
            size_t want_stop = bytewise(in, lead, want, want_line);
            std::string out(in.size() * seqconv::most_per_byte + seqconv::Sink::slack, '\0');
            const auto* from = reinterpret_cast<const uint8_t*>(in.data());
            const uint8_t* line = from + lead;
            char* end = out.data();
            const uint8_t* stop = k.copy_lines(from, from + lead, from + in.size(), end, t, turn, line);
            out.resize(static_cast<size_t>(end - out.data()));
            ASSERT_EQ(out, want) << k.name << " on " << testing::PrintToString(in);
            ASSERT_EQ(stop - from, static_cast<ptrdiff_t>(want_stop)) << k.name << " on " << testing::PrintToString(in);
            ASSERT_EQ(line - from, static_cast<ptrdiff_t>(want_line)) << k.name << " on " << testing::PrintToString(in);
        }
    }
}

// An Input of one's own may hand the conversion events the library does
// not make.  A run of text with no bytes (its pointer may be null) writes
// nothing and no byte of it is read; a fatal error whose message names
// the input ("NAME: can't read", here without the system's cause) is told
// as it stands, after "seqconv: " alone.
struct Scripted final : seqconv::Input {
    std::function<seqscan::Result(seqscan::Reader&)> events;
    seqscan::Result read(seqscan::Reader& reader) override { return events(reader); }
};

seqscan::Text run_of(const char* bytes, size_t size, uint64_t offset) {
    seqscan::Text t{};
    t.kind = seqscan::TextKind::Bytes;
    t.bytes = bytes;
    t.size = size;
    t.offset = offset;
    t.block = -1;
    return t;
}

TEST(Convert, AnInputsEmptyRunsAndAMessageThatNamesItAreTakenAsTheyCome) {
    Scripted empty;
    empty.events = [](seqscan::Reader& r) {
        r.text(run_of("a", 1, 0));
        r.text(run_of(nullptr, 0, 1));
        r.text(run_of("b\n", 2, 1));
        return seqscan::Result{true, 3, seqscan::Status::Done};
    };
    for (seqconv::Format format : {seqconv::Format::Text, seqconv::Format::Jsonl}) {
        Converted c = convert_input(empty, format);
        EXPECT_TRUE(c.ok);
        EXPECT_EQ(c.messages, "");
        if (format == seqconv::Format::Text) {
            EXPECT_EQ(c.out, "ab\n");
        }
    }
    Scripted cut;
    cut.events = [](seqscan::Reader& r) {
        r.text(run_of("a", 1, 0));
        seqscan::Problem p{};
        p.offset = 1;
        p.message = "doc: can't read";
        p.kind = seqscan::ProblemKind::CannotRead;
        r.fatal(p);
        return seqscan::Result{false, 1, seqscan::Status::Failed};
    };
    Converted c = convert_input(cut, seqconv::Format::Text);
    EXPECT_FALSE(c.ok);
    EXPECT_EQ(c.messages, "seqconv: doc: can't read\n");
    EXPECT_EQ(c.out, "a\n\n[The conversion stopped here: doc: can't read (byte 1).]\n");
}

// A text longer than the library's (its fields hold 255 bytes at most)
// from an Input of one's own: the JSON Lines hold it whole, escaped as a
// short one is, in its field, its value and its description alike.
TEST(Convert, AnInputsLongTextIsWrittenWholeInTheJsonLines) {
    auto line_of = [](const std::string& text) {
        Scripted titled;
        titled.events = [&text](seqscan::Reader& r) {
            seqscan::Field f{};
            f.name = "title";
            f.type = seqscan::FieldType::Text;
            f.text = text.data();
            f.size = text.size();
            seqscan::Value v{};
            v.kind = seqscan::Value::String;
            v.text = text.data();
            v.size = text.size();
            seqscan::Sequence s{};
            s.code = 0x20;
            s.name = "TITLE";
            s.size = 3;
            s.environment = -1;
            s.values = &v;
            s.value_count = 1;
            s.description = text.data();
            s.description_size = text.size();
            s.kind = seqscan::Kind::History;
            s.role = seqscan::Role::Title;
            s.fields = &f;
            s.field_count = 1;
            r.sequence(s);
            return seqscan::Result{true, 3, seqscan::Status::Done};
        };
        Converted c = convert_input(titled, seqconv::Format::Jsonl);
        EXPECT_TRUE(c.ok);
        EXPECT_EQ(c.messages, "");
        return c.out;
    };
    std::string long_text, long_json;
    for (int k = 0; k < 1500; ++k) {
        long_text += "a\"b\\";
        long_json += "a\\\"b\\\\";
    }
    std::string want = line_of("a\"b\\");
    int texts = 0;
    for (size_t at = 0; (at = want.find("a\\\"b\\\\", at)) != std::string::npos; at += long_json.size(), ++texts)
        want.replace(at, 6, long_json);
    EXPECT_EQ(texts, 3) << "the field, the value and the description";
    EXPECT_TRUE(line_of(long_text) == want);
}

// The index's row is gathered on the events' way to the converter: every
// event is handed on, and a stop that the Reader after it asks for ends
// the read there, the row holding what was read before it.
TEST(Gatherer, HandsTheEventsOnAndPassesAStopBack) {
    struct Stopper final : seqscan::Reader {
        int sequences = 0, most = 0;
        std::string seen;
        void text(const seqscan::Text& t) override { seen.append(t.bytes, t.size); }
        void sequence(const seqscan::Sequence&) override {
            if (++sequences == most) stop();
        }
    };
    const std::string bold = "\x7F\x05\x7F", before = "one two" + bold + "three" + bold;
    auto gathered = [](const std::string& doc, Stopper& next, seqconv::IndexRow& row) {
        seqconv::Gatherer g(next, row);
        seqscan::Parser parser;
        return parser.read_memory(doc.data(), doc.size(), "doc", g).status;
    };
    Stopper stopping, whole;
    stopping.most = 2;
    seqconv::IndexRow row, row_before;
    EXPECT_EQ(gathered(before + " four five", stopping, row), seqscan::Status::Stopped);
    EXPECT_EQ(stopping.sequences, 2);
    EXPECT_EQ(stopping.seen, "one twothree");
    EXPECT_EQ(gathered(before, whole, row_before), seqscan::Status::Done);
    EXPECT_EQ(whole.seen, "one twothree");
    EXPECT_GT(row_before.words, 1u);
    EXPECT_EQ(row.words, row_before.words);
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

// The output buffer hands on every byte in order, however the writes fall
// against its block: a text longer than the room left but shorter than a
// block, one longer than a block (written straight through), and room
// taken in place where the buffer has too little left.
TEST(Sink, EveryByteInOrderWhateverTheWritesAgainstTheBlock) {
    seqconv::StringSink sink;
    std::string want;
    auto put = [&](char ch, size_t n) {
        std::string s(n, ch);
        sink.put(s);
        want += s;
    };
    put('a', seqconv::Sink::block - 100);
    put('b', 50000);
    put('c', seqconv::Sink::block + 7);
    put('d', seqconv::Sink::block - 10);
    char* at = sink.room(64);
    std::memset(at, 'e', 64);
    sink.done(at + 64);
    want += std::string(64, 'e');
    sink.flush();
    EXPECT_TRUE(sink.text == want) << sink.text.size() << " bytes of " << want.size();
}

// Numbers as std::to_string writes them: each side of every count of
// digits and of 32 bits, the ends of both ranges, and random ones, one
// after another in the sink and across its block's end.
TEST(Sink, NumbersAsToStringWritesThem) {
    std::vector<unsigned long long> values = {0, 4294967295ull, 4294967296ull,
                                              std::numeric_limits<unsigned long long>::max()};
    for (unsigned long long p = 1; p <= 1000000000000000000ull; p *= 10)
        for (unsigned long long v : {p - 1, p, p + 1, 10 * p - 1, 10 * p}) values.push_back(v);
    std::mt19937_64 random(25);
    for (int k = 0; k < 1000; ++k) values.push_back(random() >> (k % 64));
    seqconv::StringSink sink;
    std::string want;
    const std::string lead(seqconv::Sink::block - 500, '.');
    sink.put(lead);
    for (unsigned long long v : values) {
        sink.put_number(v);
        sink.put(" ", 1);
        want += std::to_string(v) + ' ';
        auto s = static_cast<long long>(v);
        sink.put_number(s);
        sink.put(" ", 1);
        want += std::to_string(s) + ' ';
        if (s == std::numeric_limits<long long>::min()) continue;
        sink.put_number(-s);
        sink.put(" ", 1);
        want += std::to_string(-s) + ' ';
    }
    sink.put_number(std::numeric_limits<long long>::min());
    want += std::to_string(std::numeric_limits<long long>::min());
    sink.flush();
    EXPECT_EQ(sink.text.substr(lead.size()), want);
}
