#include "jsonl.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>

namespace seqconv {

using seqscan::Block;
using seqscan::FieldType;
using seqscan::Placement;
using seqscan::Role;
using seqscan::TextKind;

Jsonl::Jsonl(const Charset& charset, Sink& out, Reporter& reporter)
    : charset_(charset), out_(out), reporter_(reporter) {
    // Text: its control bytes are no characters.  Values and descriptions:
    // the library's own line ends stand in descriptions, and a value's
    // control bytes are shown as they are, escaped.
    make_table(text_, &charset, Escaping::Json, Controls::Replace);
    make_table(value_, &charset, Escaping::Json, Controls::Keep);
    make_table(utf8_, nullptr, Escaping::Json, Controls::Keep);
    for (const Entry& e : value_.entry) value_has_bad_ = value_has_bad_ || e.bad;
    for (size_t r = 0; r < std::size(roles_); ++r)
        roles_[r] = std::string(",\"role\":\"") + seqscan::role_name(static_cast<Role>(r)) + "\",\"fields\":{";
}

namespace {

// A constant piece stored at `to`, and its end.
char* piece(char* to, std::string_view s) {
    std::memcpy(to, s.data(), s.size());
    return to + s.size();
}

// The pieces of a text's line around its offset and its text.
constexpr std::string_view bytes_head = "{\"type\":\"text\",\"kind\":\"bytes\",\"offset\":";
constexpr std::string_view text_open = ",\"text\":\"";
constexpr std::string_view text_close = "\"}\n";

// The longest run whose line is written in place at once: room for it
// whatever its bytes become is a fraction of the sink's block.
constexpr size_t run_at_once = 4096;

// The longest text written through string_to in place; a longer one goes
// through the sink's own loop.
constexpr size_t string_at_once = 4096;

// The resolved kinds of text, by TextKind: the line up to its offset, and
// after it the text the kind stands for, as a JSON string.
// clang-format off
constexpr struct {
    std::string_view head;
    std::string_view tail;
} resolved_kinds[] = {
    // head                                                    tail
    {"",                                                       ""},  // Bytes: the document's own, written by text()
    {"{\"type\":\"text\",\"kind\":\"line_end\",\"offset\":",     ",\"text\":\"\\n\"}\n"},
    {"{\"type\":\"text\",\"kind\":\"soft_line\",\"offset\":",    ",\"text\":\"\\n\"}\n"},
    {"{\"type\":\"text\",\"kind\":\"soft_space\",\"offset\":",   ",\"text\":\" \"}\n"},
    {"{\"type\":\"text\",\"kind\":\"non_breaking\",\"offset\":", ",\"text\":\"\xC2\xA0\"}\n"},
    {"{\"type\":\"text\",\"kind\":\"overprint\",\"offset\":",    ",\"text\":\"\\n\"}\n"},
    {"{\"type\":\"text\",\"kind\":\"backspace\",\"offset\":",    ",\"text\":\"\\b\"}\n"},
};

// A sequence's line between its size and its environment, by Block, and
// between its environment and its values, by Placement.
constexpr std::string_view block_pieces[] = {
    ",\"block\":\"none\",\"environment\":",    // None
    ",\"block\":\"opened\",\"environment\":",  // Opened
    ",\"block\":\"closed\",\"environment\":",  // Closed
};
constexpr std::string_view placement_pieces[] = {
    ",\"placement\":\"inline\",\"values\":[",  // Inline
    ",\"placement\":\"alone\",\"values\":[",   // Alone
};
// clang-format on

}  // namespace

// A text's offset at `to` (room for most_digits bytes): the digits of
// the last one written, one more, where it is (the offsets of a line's
// bytes, its CR and its line end follow one another), else made anew.
char* Jsonl::TextOffset::write(char* to, uint64_t v) {
    if (n_ > 0 && v == value_ + 1 && digits_[n_ - 1] != '9')
        ++digits_[n_ - 1];
    else if (n_ == 0 || v != value_)
        n_ = static_cast<size_t>(write_number(digits_, static_cast<unsigned long long>(v)) - digits_);
    value_ = v;
    std::memcpy(to, digits_, most_digits);
    return to + n_;
}

// Writes a complete JSON string, quotes included. The empty callback drops bad bytes silently, so
// text() and sequence() look for them beforehand.
void Jsonl::string(const Table& t, const char* p, size_t n) {
    out_.put("\"", 1);
    put_escaped(out_, t, reinterpret_cast<const uint8_t*>(p), n, [](size_t) {});
    out_.put("\"", 1);
}

void Jsonl::utf8_string(const char* p, size_t n) {
    // One input byte may grow to three on sanitizing, so the input is cut to a third of the
    // buffer: 3072 / 3 = 1024 bytes of a name or message are kept.
    n = std::min(n, sizeof scratch_ / 3);
    string(utf8_, scratch_, sanitize_utf8(scratch_, p, n));
}

// The same as a piece kept for later lines.
std::string Jsonl::utf8_json(const char* p, size_t n) {
    n = std::min(n, sizeof scratch_ / 3);
    size_t k = sanitize_utf8(scratch_, p, n);
    std::string json(k * most_per_byte + 2 + Sink::slack, '\0');
    char* o = json.data();
    *o++ = '"';
    o = escape_to(o, utf8_, reinterpret_cast<const uint8_t*>(scratch_), k, [](size_t) {});
    *o++ = '"';
    json.resize(static_cast<size_t>(o - json.data()));
    return json;
}

// Room for n bytes at the sink's end, what was written up to `o` kept.
char* Jsonl::more(char* o, size_t n) {
    out_.done(o);
    return out_.room(n);
}

// A JSON string written through the table at `o`: returns its end.
char* Jsonl::string_to(char* o, const Table& t, const char* p, size_t n) {
    if (n > string_at_once) {
        out_.done(o);
        string(t, p, n);
        return out_.room(0);
    }
    o = more(o, n * most_per_byte + 2);
    *o++ = '"';
    o = escape_to(o, t, reinterpret_cast<const uint8_t*>(p), n, [](size_t) {});
    *o++ = '"';
    return o;
}

void Jsonl::begin(const char* name) {
    out_.put_literal("{\"type\":\"document\",\"name\":");
    utf8_string(name, std::strlen(name));
    out_.put_literal(",\"charset\":");
    utf8_string(charset_.name(), std::strlen(charset_.name()));
    out_.put_literal("}\n");
}

// A run that may hold line feeds (a read with line feeds in its runs):
// each line's bytes, the CR of its CR LF and its line end, each the line
// it is when the lines come one event each.
void Jsonl::text(const uint8_t* p, size_t n, uint64_t offset) {
    const uint8_t* const start = p;
    const uint8_t* const end = p + n;
    while (const auto* lf = static_cast<const uint8_t*>(std::memchr(p, '\n', static_cast<size_t>(end - p)))) {
        const auto at = [&](const uint8_t* q) { return offset + static_cast<uint64_t>(q - start); };
        const bool cr = lf > p && lf[-1] == '\r';
        if (const uint8_t* bytes_end = cr ? lf - 1 : lf; bytes_end > p)
            bytes(p, static_cast<size_t>(bytes_end - p), at(p));
        if (cr) line_end_cr(at(lf - 1));
        resolved(TextKind::LineEnd, at(lf));
        p = lf + 1;
    }
    if (p < end) bytes(p, static_cast<size_t>(end - p), offset + static_cast<uint64_t>(p - start));
}

// A run's line is written in place and kept when none of its bytes is
// bad, as in most runs.  The warnings of bad bytes stand before their
// run, each a line of its own, one a run of such bytes: the line written
// is then left unkept, and written again after them.
void Jsonl::bytes(const uint8_t* p, size_t n, uint64_t offset) {
    if (n <= run_at_once) {
        char* o = out_.room(bytes_head.size() + most_digits + text_open.size() + n * most_per_byte + text_close.size());
        o = text_offset_.write(piece(o, bytes_head), offset);
        o = piece(o, text_open);
        bool bad = false;
        o = escape_to(o, text_, p, n, [&bad](size_t) { bad = true; });
        if (!bad) return out_.done(piece(o, text_close));
    }
    for (size_t i = 0; i < n; ++i)
        if (text_.entry[p[i]].bad) reporter_.bad_byte(offset + i, p[i]);
    reporter_.settle_bad();
    char* o = out_.room(bytes_head.size() + most_digits + text_open.size());
    o = text_offset_.write(piece(o, bytes_head), offset);
    out_.done(piece(o, text_open));
    put_escaped(out_, text_, p, n, [](size_t) {});
    out_.put(text_close.data(), text_close.size());
}

void Jsonl::line_end_cr(uint64_t offset) {
    constexpr std::string_view tail = ",\"text\":\"\\r\"}\n";
    char* o = out_.room(bytes_head.size() + most_digits + tail.size());
    o = text_offset_.write(piece(o, bytes_head), offset);
    out_.done(piece(o, tail));
}

void Jsonl::resolved(TextKind kind, uint64_t offset) {
    assert(kind != TextKind::Bytes);  // (the document's own bytes come to text())
    const auto& k = resolved_kinds[static_cast<size_t>(kind)];
    char* o = out_.room(k.head.size() + most_digits + k.tail.size());
    o = text_offset_.write(piece(o, k.head), offset);
    out_.done(piece(o, k.tail));
}

// A field's value at `o`: a number, a text, true or false, a date as
// {"year","month","day"}, a list of texts.  Returns its end.
char* Jsonl::field(char* o, const seqscan::Field& f) {
    switch (f.type) {
        case FieldType::Number: return write_number(more(o, most_digits), static_cast<long long>(f.number));
        case FieldType::Text: return string_to(o, value_, f.text, f.size);
        case FieldType::Flag: return piece(more(o, 5), f.number ? "true" : "false");
        case FieldType::Date:
            o = more(o, 3 * most_digits + 32);
            o = write_number(piece(o, "{\"year\":"), static_cast<long long>(f.date.year));
            o = write_number(piece(o, ",\"month\":"), static_cast<long long>(f.date.month));
            o = write_number(piece(o, ",\"day\":"), static_cast<long long>(f.date.day));
            return piece(o, "}");
        case FieldType::List:
            o = piece(more(o, 1), "[");
            for (size_t k = 0; k < f.item_count; ++k) {
                if (k > 0) o = piece(more(o, 1), ",");
                o = string_to(o, value_, f.items[k].text, f.items[k].size);
            }
            return piece(more(o, 1), "]");
    }
    return o;
}

// Field k's key for the code of c, made when first met.
const std::string& Jsonl::key(CodePieces& c, size_t k, const char* name) {
    if (c.field_names[k] != name) {
        c.field_names[k] = name;
        c.keys[k] = std::string(k > 0 ? 1 : 0, ',') + utf8_json(name, std::strlen(name)) + ':';
    }
    return c.keys[k];
}

void Jsonl::sequence(const seqscan::Sequence& s) {
    if (value_has_bad_) {
        for (size_t k = 0; k < s.value_count; ++k) {
            const seqscan::Value& v = s.values[k];
            if (v.kind != seqscan::Value::String) continue;
            for (size_t i = 0; i < v.size; ++i) {
                auto b = static_cast<uint8_t>(v.text[i]);
                if (value_.entry[b].bad) reporter_.bad_byte(s.offset, b);
            }
        }
        reporter_.settle_bad();
    }
    CodePieces& c = codes_[s.code];
    if (c.name != s.name) {
        c.name = s.name;
        c.head = "{\"type\":\"sequence\",\"code\":" + std::to_string(s.code) + ",\"name\":";
        c.head += utf8_json(s.name, std::strlen(s.name));
        c.head += ",\"offset\":";
    }
    char* o = out_.room(c.head.size() + 3 * most_digits + 96);
    o = write_number(piece(o, c.head), static_cast<unsigned long long>(s.offset));
    o = write_number(piece(o, ",\"size\":"), static_cast<unsigned long long>(s.size));
    o = write_number(piece(o, block_pieces[static_cast<size_t>(s.block)]), static_cast<long long>(s.environment));
    o = piece(o, placement_pieces[static_cast<size_t>(s.placement)]);
    for (size_t k = 0; k < s.value_count; ++k) {
        if (k > 0) o = piece(more(o, 1), ",");
        const seqscan::Value& v = s.values[k];
        if (v.kind == seqscan::Value::Number)
            o = write_number(more(o, most_digits), static_cast<long long>(v.number));
        else
            o = string_to(o, value_, v.text, v.size);
    }
    o = piece(more(o, 32), "],\"description\":");
    o = string_to(o, value_, s.description, s.description_size);
    const std::string& role = roles_[static_cast<size_t>(s.role)];
    o = piece(more(o, role.size()), role);
    for (size_t k = 0; k < s.field_count; ++k) {
        const std::string& key_piece = key(c, k, s.fields[k].name);
        o = piece(more(o, key_piece.size()), key_piece);
        o = field(o, s.fields[k]);
    }
    out_.done(piece(more(o, 3), "}}\n"));
}

// The type is written unescaped, which holds because warning() and fatal() pass plain literals;
// the message may be anything and is sanitized and escaped.
void Jsonl::problem(const char* type, uint64_t offset, const char* message) {
    out_.put_literal("{\"type\":\"");
    out_.put(type, std::strlen(type));
    out_.put_literal("\",\"offset\":");
    out_.put_number(static_cast<unsigned long long>(offset));
    out_.put_literal(",\"message\":");
    utf8_string(message, std::strlen(message));
    out_.put_literal("}\n");
}

void Jsonl::warning(uint64_t offset, const char* message) { problem("warning", offset, message); }
void Jsonl::fatal(uint64_t offset, const char* message) { problem("fatal", offset, message); }

void Jsonl::end(bool ok, uint64_t size) {
    out_.put_literal("{\"type\":\"end\",\"ok\":");
    if (ok)
        out_.put_literal("true");
    else
        out_.put_literal("false");
    out_.put_literal(",\"size\":");
    out_.put_number(static_cast<unsigned long long>(size));
    out_.put_literal("}\n");
    // Without this the last lines could wait in the sink's buffer until another document or the
    // end of the run.
    out_.flush();
}

}  // namespace seqconv
