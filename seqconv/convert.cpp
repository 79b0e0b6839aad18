#include "convert.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "jsonl.h"
#include "spill.h"
#include "structure.h"

namespace seqconv {

using seqscan::TextKind;

bool parse_format(const char* word, Format& format) {
    static constexpr struct {
        const char* word;
        Format format;
    } formats[] = {{"html", Format::Html}, {"md", Format::Markdown}, {"text", Format::Text}, {"jsonl", Format::Jsonl}};
    for (const auto& f : formats)
        if (std::strcmp(word, f.word) == 0) {
            format = f.format;
            return true;
        }
    return false;
}

// snprintf returns the length the whole message would have had, so a cut message is counted as
// room - 1; room must not be 0.
size_t bad_byte_message(char* to, size_t room, uint8_t byte, const char* charset) {
    int n = std::snprintf(to, room, "byte 0x%02X is no character of %s", byte, charset);
    return n < 0 ? 0 : std::min(static_cast<size_t>(n), room - 1);
}

namespace {

uint32_t code_point(const uint8_t* p, size_t len) {
    uint32_t c = p[0] & (0xFFu >> (len + 1));
    for (size_t k = 1; k < len; ++k) c = c << 6 | (p[k] & 0x3Fu);
    return c;
}

// Characters a name or message must not carry into a page or a JSON
// line, whoever chose it: the C1 controls, the bidirectional embeddings,
// overrides and isolates (which turn the text around it on the screen),
// and the noncharacters.
bool unwanted(uint32_t c) {
    return (c >= 0x80 && c <= 0x9F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) ||
           (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE;
}

}  // namespace

size_t sanitize_utf8(char* to, const char* from, size_t n) {
    const auto* p = reinterpret_cast<const uint8_t*>(from);
    char* out = to;
    size_t i = 0;
    while (i < n) {
        uint8_t b = p[i];
        size_t len = b < 0x80                 ? 1
                     : b >= 0xC2 && b <= 0xDF ? 2
                     : b >= 0xE0 && b <= 0xEF ? 3
                     : b >= 0xF0 && b <= 0xF4 ? 4
                                              : 0;
        bool ok = len > 0 && i + len <= n;
        for (size_t k = 1; ok && k < len; ++k) ok = (p[i + k] & 0xC0) == 0x80;
        // No overlong forms, no surrogates, nothing past U+10FFFF.
        if (ok && len == 3) ok = !(b == 0xE0 && p[i + 1] < 0xA0) && !(b == 0xED && p[i + 1] >= 0xA0);
        if (ok && len == 4) ok = !(b == 0xF0 && p[i + 1] < 0x90) && !(b == 0xF4 && p[i + 1] >= 0x90);
        if (!ok || (len > 1 && unwanted(code_point(p + i, len)))) {
            // A byte that is no character, or a whole unwanted one.
            std::memcpy(out, replacement, 3);
            out += 3;
            i += ok ? len : 1;
            continue;
        }
        std::memcpy(out, p + i, len);
        out += len;
        i += len;
    }
    return static_cast<size_t>(out - to);
}

namespace {

// The library's events, as the target hears them: a CR at the end of a
// run of bytes is held until the next event says whether a line end
// follows it; the warnings and the fatal error on standard error too.
// A held CR is settled before the runs of bad bytes are told, as a lone
// one is a bad byte itself and may lengthen the last run.
template <class Writer>
class Conversion final : public seqscan::Reader, public Reporter {
public:
    // These four are borrowed, and run() sets them anew for each document.
    Writer* target = nullptr;
    Diagnostics* diag = nullptr;
    const char* name = "";
    const Charset* charset = nullptr;

    void begin() {
        cr_held_ = false;
        runs_.clear();
        earlier_runs_.clear();
    }

    // A run may hold line feeds (the parser's line_feeds_in_text), where
    // the target takes the line ends itself; a CR held from the run before
    // is a line end's when the run begins with its line feed.
    void text(const seqscan::Text& t) override {
        const bool line_feed = t.kind == TextKind::LineEnd || (t.size > 0 && t.bytes[0] == '\n');
        settle_cr(line_feed && t.offset == cr_at_ + 1);
        settle_bad();
        if (t.kind != TextKind::Bytes) return target->resolved(t.kind, t.offset);
        size_t n = t.size;
        if (n > 0 && t.bytes[n - 1] == '\r') {
            cr_held_ = true;
            cr_at_ = t.offset + n - 1;
            --n;
        }
        if (n > 0) target->text(reinterpret_cast<const uint8_t*>(t.bytes), n, t.offset);
    }
    void sequence(const seqscan::Sequence& s) override {
        settle_cr(false);
        settle_bad();
        target->sequence(s);
    }
    void warning(const seqscan::Problem& p) override {
        settle_cr(false);
        settle_bad();
        report(p.offset, p.message);
        target->warning(p.offset, p.message);
    }
    void fatal(const seqscan::Problem& p) override {
        settle_cr(false);
        settle_bad();
        // The target hears it first: the message flushes standard output,
        // and what the target closes (Markdown's emphasis, before the
        // blanks it ends with) is still in the buffer only until then.
        target->fatal(p.offset, p.message);
        if (p.kind == seqscan::ProblemKind::CannotRead && p.error_number != 0) {
            // The library's own line may have cut a long name: this one is
            // made whole, with the system's cause.
            std::string line =
                std::string("seqconv: ") + name + ": can't read: " + std::strerror(p.error_number) + "\n";
            diag->line(line.data(), line.size());
        } else {
            report(p.offset, p.message);
        }
    }
    // A run of bytes that are no characters is one warning: a byte that
    // follows the run, or stands at its offset (the bytes of a value all
    // carry their sequence's), lengthens it.  The runs are told at the
    // next event (or when a writer settles them), never while a writer
    // is writing.
    void bad_byte(uint64_t offset, uint8_t byte) override {
        if (!runs_.empty()) {  // (a run holds one byte at least: it is made with one)
            BadRun& r = runs_.back();
            if (offset == r.offset + r.count || offset == r.offset) {
                ++r.count;
                return;
            }
        }
        // A run of text holds a block of bytes, which may hold a run of
        // bad bytes every other byte: beyond a few thousand, the runs
        // wait in the temporary file, so that memory stays bounded.
        if (runs_.size() == runs_held) {
            earlier_runs_.append(reinterpret_cast<const char*>(runs_.data()), runs_.size() * sizeof(BadRun));
            runs_.clear();
        }
        runs_.push_back({offset, 1, byte});
    }
    void settle_bad() override {
        if (!runs_.empty()) settle_runs();  // while runs wait in the file, one is held too
    }
    // The runs in the file, then those held.
    void settle_runs() {
        if (earlier_runs_.size() > 0) {
            std::vector<BadRun> later;
            later.swap(runs_);
            for (uint64_t at = 0; at < earlier_runs_.size(); at += runs_held * sizeof(BadRun)) {
                runs_.resize(
                    static_cast<size_t>(std::min<uint64_t>(runs_held, (earlier_runs_.size() - at) / sizeof(BadRun))));
                earlier_runs_.read(at, reinterpret_cast<char*>(runs_.data()), runs_.size() * sizeof(BadRun));
                tell_runs();
            }
            earlier_runs_.clear();
            runs_.swap(later);
        }
        tell_runs();
    }
    void tell_runs() {
        for (const BadRun& r : runs_) {
            char message[200];
            if (r.count == 1)
                bad_byte_message(message, sizeof message, r.first, charset->name());
            else
                std::snprintf(message, sizeof message, "%llu bytes from offset %llu are not characters of %s",
                              static_cast<unsigned long long>(r.count), static_cast<unsigned long long>(r.offset),
                              charset->name());
            report(r.offset, message);
            target->warning(r.offset, message);
        }
        runs_.clear();
    }
    void settle_cr(bool line_end) {
        if (!cr_held_) return;
        cr_held_ = false;
        if (line_end)
            target->line_end_cr(cr_at_);
        else
            target->text(reinterpret_cast<const uint8_t*>("\r"), 1, cr_at_);
    }

private:
    // "seqconv: NAME: byte OFFSET: MESSAGE"; a message that names the
    // input itself ("NAME: can't read") stands after "seqconv: " alone.
    // The line is as long as its name and message: neither is cut.
    void report(uint64_t offset, const char* message) {
        size_t name_n = std::strlen(name);
        std::string line = "seqconv: ";
        if (std::strncmp(message, name, name_n) == 0 && std::strncmp(message + name_n, ": ", 2) == 0)
            line += message;
        else
            line += std::string(name) + ": byte " + std::to_string(offset) + ": " + message;
        line += '\n';
        diag->line(line.data(), line.size());
    }

    struct BadRun {
        uint64_t offset;
        uint64_t count;
        uint8_t first;
    };
    static constexpr size_t runs_held = 4096;
    std::vector<BadRun> runs_;
    SpillFile earlier_runs_;  // the runs before those held, in their order
    bool cr_held_ = false;
    uint64_t cr_at_ = 0;
};

// The writers, made once for a character set and a sink: they hold
// tables and buffers too large to make for each document.
struct Writers {
    const Charset* charset = nullptr;
    Sink* out = nullptr;
    Conversion<Structure> structured;
    Conversion<Jsonl> events;
    std::unique_ptr<Structure> html, markdown, text;
    std::unique_ptr<Jsonl> jsonl;
    bool markdown_written = false;  // a Markdown document is in the sink
};

Structure& structure_for(Writers& w, Format format) {
    std::unique_ptr<Structure>& s = format == Format::Html ? w.html : format == Format::Markdown ? w.markdown : w.text;
    const Rendering& r = format == Format::Html       ? html_rendering
                         : format == Format::Markdown ? markdown_rendering
                                                      : text_rendering;
    if (!s) s = std::make_unique<Structure>(r, *w.charset, *w.out, w.structured);
    return *s;
}

template <class Writer>
bool run(Conversion<Writer>& c, Writer& target, Input& input, const char* name, const Charset& charset,
         Diagnostics& diag) {
    c.target = &target;
    c.diag = &diag;
    c.name = name;
    c.charset = &charset;
    c.begin();
    target.begin(name);
    seqscan::Result r = input.read(c);
    c.settle_cr(false);
    c.settle_bad();
    target.end(r.ok, r.size);
    return r.ok;
}

// Set by begin_output: the next document is the first of its output.
bool output_begins = false;

// Set by set_language: the pages' language tag.
const char* page_language = "";

bool is_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

void begin_output() { output_begins = true; }

bool is_language_tag(const char* tag) {
    size_t subtag = 0, letters = 0;
    bool first = true;
    for (const char* p = tag;; ++p) {
        if (*p == '-' || *p == 0) {
            if (subtag == 0 || (first && (letters != subtag || subtag < 2))) return false;
            if (*p == 0) return true;
            first = false;
            subtag = letters = 0;
        } else if (is_alpha(*p) || (*p >= '0' && *p <= '9')) {
            if (++subtag > 8) return false;
            letters += is_alpha(*p);
        } else {
            return false;
        }
    }
}

void set_language(const char* tag) { page_language = tag; }

bool convert(Input& input, const char* name, Format format, const Charset& charset, Sink& out, Diagnostics& diag) {
    static Writers w;
    if (w.charset != &charset || w.out != &out) {
        w.html.reset();
        w.markdown.reset();
        w.text.reset();
        w.jsonl.reset();
        w.charset = &charset;
        w.out = &out;
        w.markdown_written = false;
    }
    if (output_begins) w.markdown_written = false;
    output_begins = false;
    if (format == Format::Jsonl) {
        if (!w.jsonl) w.jsonl = std::make_unique<Jsonl>(charset, out, w.events);
        return run(w.events, *w.jsonl, input, name, charset, diag);
    }
    // A blank line between two Markdown documents ends the first's last
    // block, so that a raw HTML block left open does not take the next
    // document's text as HTML, nor a paragraph run on into the next's.
    if (format == Format::Markdown) {
        if (w.markdown_written) out.put("\n", 1);
        w.markdown_written = true;
    }
    Structure& structure = structure_for(w, format);
    structure.set_language(page_language);
    return run(w.structured, structure, input, name, charset, diag);
}

}  // namespace seqconv
