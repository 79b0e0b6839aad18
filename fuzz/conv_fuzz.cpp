// Whole documents through seqconv's conversion, into each of its four
// formats, with the code seqconv runs (seqconv/convert.h), written to
// memory.  The character set follows from the input: CP437, ISO-8859-1,
// CP1252 (which leaves bytes unassigned) or ISIRI-3342 (whose high bytes
// become ASCII punctuation and control characters, which must be escaped
// and filtered as the bytes below 0x80 are).
//
// Checks: every format agrees on whether the document was read whole;
// every output is valid UTF-8, with no C1 control, bidirectional control
// or noncharacter, and no control byte but the line feed, the tab and the
// form feed (in Markdown, where a form feed is a character reference, but
// the line feed and the tab); HTML, Markdown and text the same when the
// runs of text hold the line feeds, as seqconv reads files; the HTML page opens and closes as a page,
// and every '<' in it (in Markdown every '<' without a backslash before
// it) begins one of the converter's own tags, well nested, so that no
// byte of a document became markup; every JSON line is one object with
// no control byte in it; every message on standard error is one line
// that begins with "seqconv: "; a document that fails has a message and
// its output the mark where it stopped.
#include <cctype>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "harness.h"
#include "seqconv/charset.h"
#include "seqconv/convert.h"
#include "seqconv/sink.h"

namespace {

seqconv::Charset charsets[4];

// The document from memory: with the library's own reading, or with a
// parser that keeps line feeds in its runs, as seqconv reads a file.
class Memory final : public seqconv::Input {
public:
    Memory(const uint8_t* data, size_t size, seqscan::Parser* parser = nullptr)
        : data_(data), size_(size), parser_(parser) {}
    seqscan::Result read(seqscan::Reader& reader) override {
        return parser_ ? parser_->read_memory(data_, size_, "memory", reader)
                       : seqscan::read_memory(data_, size_, reader);
    }

private:
    const uint8_t* data_;
    size_t size_;
    seqscan::Parser* parser_;
};

class Messages final : public seqconv::Diagnostics {
public:
    std::string text;
    void line(const char* p, size_t n) override {
        harness::check(
            n > 9 && std::memcmp(p, "seqconv: ", 9) == 0 && p[n - 1] == '\n' && std::memchr(p, '\n', n - 1) == nullptr,
            "a message is not one line that begins with \"seqconv: \"");
        text.append(p, n);
    }
};

// Valid UTF-8 without the characters sanitize_utf8 replaces.
bool valid_utf8(const std::string& s) {
    std::string copy(s.size() * 3, '\0');
    size_t n = seqconv::sanitize_utf8(copy.data(), s.data(), s.size());
    return n == s.size() && std::memcmp(copy.data(), s.data(), n) == 0;
}

// The converter's own tags: the elements it opens and closes, and those that stand alone.
constexpr std::string_view paired[] = {
    "p",    "em",    "strong", "u",   "sub",   "sup",  "s",  "header", "footer", "aside", "section", "nav",    "figure",
    "h1",   "h2",    "h3",     "h4",  "table", "tr",   "td", "ol",     "li",     "a",     "html",    "head",   "body",
    "main", "title", "style",  "div", "span",  "code", "ul", "dl",     "dt",     "dd",    "details", "summary"};
constexpr std::string_view alone[] = {"br", "hr", "meta", "!DOCTYPE"};

bool known(std::string_view name, const std::string_view* list, size_t n) {
    for (size_t k = 0; k < n; ++k)
        if (list[k] == name) return true;
    return false;
}

// A tag as the converter writes one at `at`: '<', perhaps '/', a name,
// perhaps attributes (no '<' or '>' in them, and in Markdown, where no
// attribute holds a document's text, no backslash), '>'.
bool tag_at(const std::string& out, size_t at, bool markdown, size_t& end, std::string_view& name, bool& closing) {
    size_t p = at + 1;
    closing = p < out.size() && out[p] == '/';
    if (closing) ++p;
    size_t b = p;
    while (p < out.size() && (std::isalnum(static_cast<unsigned char>(out[p])) || out[p] == '!')) ++p;
    if (p == b || p >= out.size()) return false;
    name = std::string_view(out.data() + b, p - b);
    if (out[p] == ' ')
        while (p < out.size() && out[p] != '>' && out[p] != '<' && !(markdown && out[p] == '\\')) ++p;
    if (p >= out.size() || out[p] != '>') return false;
    end = p;
    return true;
}

// Every '<' begins one of the converter's own tags, well nested; in
// Markdown a '<' may also be text, with a backslash before it (after a
// run of escaped backslashes), which nothing after it makes a tag.
void check_tags(const std::string& out, bool markdown) {
    std::vector<std::string_view> open;
    size_t style_end = 0;
    for (size_t at = out.find('<'); at != std::string::npos; at = out.find('<', at + 1)) {
        if (at < style_end) continue;
        size_t slashes = 0;
        while (slashes < at && out[at - 1 - slashes] == '\\') ++slashes;
        if (markdown && slashes % 2 == 1) continue;
        size_t end = 0;
        std::string_view name;
        bool closing = false;
        if (!tag_at(out, at, markdown, end, name, closing))
            harness::fail("a '<' that begins no tag and is not escaped");
        if (known(name, alone, std::size(alone))) continue;
        harness::check(known(name, paired, std::size(paired)), "a tag that is not the converter's own");
        if (!closing) {
            open.push_back(name);
            if (name == "style") style_end = out.find("</style>", end);
            continue;
        }
        harness::check(!open.empty() && open.back() == name, "tags not well nested");
        open.pop_back();
    }
    harness::check(open.empty(), "an element left open");
}

void check_controls(const std::string& out, bool form_feed) {
    for (char c : out) {
        auto b = static_cast<unsigned char>(c);
        harness::check((b >= 0x20 && b != 0x7F) || b == '\n' || b == '\t' || (b == '\f' && form_feed),
                       "a control byte in the output");
    }
}

void check_jsonl(const std::string& out) {
    size_t at = 0;
    while (at < out.size()) {
        size_t end = out.find('\n', at);
        harness::check(end != std::string::npos, "a JSON line without its line end");
        std::string_view line(out.data() + at, end - at);
        harness::check(line.substr(0, 9) == "{\"type\":\"" && line.back() == '}', "a JSON line is no object");
        for (char c : line) harness::check(static_cast<unsigned char>(c) >= 0x20, "a control byte in a JSON line");
        at = end + 1;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    harness::init();
    const char* names[] = {"CP437", "ISO-8859-1", "CP1252", "ISIRI-3342"};
    for (int k = 0; k < 4; ++k)
        if (charsets[k].load(names[k])) harness::fail("a character set iconv should know");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static seqconv::StringSink out;
    const seqconv::Charset& charset = charsets[harness::hash(data, size) % 4];
    const seqconv::Format formats[] = {seqconv::Format::Html, seqconv::Format::Markdown, seqconv::Format::Text,
                                       seqconv::Format::Jsonl};
    int whole = -1;
    for (seqconv::Format format : formats) {
        Memory input(data, size);
        Messages messages;
        out.clear();
        bool ok = seqconv::convert(input, "fuzz input", format, charset, out, messages);
        out.flush();
        const std::string& s = out.text;
        harness::check(whole < 0 || whole == ok, "the formats disagree on whether the document was read whole");
        whole = ok;
        harness::check(valid_utf8(s), "output that is not UTF-8");
        check_controls(s, format != seqconv::Format::Markdown);
        // A document that was not read whole says so, and its output is marked where it stops.
        if (!ok) {
            harness::check(!messages.text.empty(), "a document that failed with no message");
            const char* mark =
                format == seqconv::Format::Jsonl ? "{\"type\":\"fatal\"" : "The conversion stopped here: ";
            harness::check(s.find(mark) != std::string::npos, "a document that failed with no mark where it stopped");
        }
        // The writers' runs over line ends write what they write of the
        // lines one by one, and say the same.
        {
            static seqscan::Parser joined;
            joined.set_line_feeds_in_text(true);
            joined.set_listing(true);  // as the free functions read: the JSON Lines show it
            static seqconv::StringSink again;
            Memory same(data, size, &joined);
            Messages said;
            again.clear();
            harness::check(seqconv::convert(same, "fuzz input", format, charset, again, said) == ok,
                           "runs over line ends read another way than lines");
            again.flush();
            harness::check(again.text == s, "runs over line ends written otherwise than lines");
            harness::check(said.text == messages.text, "runs over line ends told otherwise than lines");
        }
        switch (format) {
            case seqconv::Format::Html:
                harness::check(s.compare(0, 16, "<!DOCTYPE html>\n") == 0, "a page that does not open as a page");
                harness::check(s.size() >= 16 && s.compare(s.size() - 16, 16, "</body>\n</html>\n") == 0,
                               "a page that does not close");
                check_tags(s, false);
                break;
            case seqconv::Format::Markdown: check_tags(s, true); break;
            case seqconv::Format::Text: break;
            case seqconv::Format::Jsonl: check_jsonl(s); break;
        }
    }
    return 0;
}
