#include "jsonl.h"

#include <algorithm>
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
}

void Jsonl::string(const Table& t, const char* p, size_t n) {
    out_.put("\"", 1);
    put_escaped(out_, t, reinterpret_cast<const uint8_t*>(p), n, [](size_t) {});
    out_.put("\"", 1);
}

void Jsonl::utf8_string(const char* p, size_t n) {
    n = std::min(n, sizeof scratch_ / 3);
    string(utf8_, scratch_, sanitize_utf8(scratch_, p, n));
}

void Jsonl::begin(const char* name) {
    out_.put_literal("{\"type\":\"document\",\"name\":");
    utf8_string(name, std::strlen(name));
    out_.put_literal(",\"charset\":");
    utf8_string(charset_.name(), std::strlen(charset_.name()));
    out_.put_literal("}\n");
}

void Jsonl::text_head(const char* kind, uint64_t offset) {
    out_.put_literal("{\"type\":\"text\",\"kind\":\"");
    out_.put(kind, std::strlen(kind));
    out_.put_literal("\",\"offset\":");
    out_.put_number(static_cast<unsigned long long>(offset));
    out_.put_literal(",\"text\":");
}

// The warnings of a run's bytes that are no characters stand before it,
// each a line of its own, one a run of such bytes.
void Jsonl::text(const uint8_t* p, size_t n, uint64_t offset) {
    for (size_t i = 0; i < n; ++i)
        if (text_.entry[p[i]].bad) reporter_.bad_byte(offset + i, p[i]);
    reporter_.settle_bad();
    text_head("bytes", offset);
    string(text_, reinterpret_cast<const char*>(p), n);
    out_.put_literal("}\n");
}

void Jsonl::line_end_cr(uint64_t offset) {
    text_head("bytes", offset);
    out_.put_literal("\"\\r\"}\n");
}

// The resolved kinds of text, by TextKind: the kind's name and the text
// it stands for, as a JSON string.
// clang-format off
constexpr struct {
    const char* name;
    std::string_view json;
} resolved_kinds[] = {
    // name           json
    {nullptr,         ""},            // Bytes: the document's own, written by text()
    {"line_end",      "\"\\n\"}\n"},
    {"soft_line",     "\"\\n\"}\n"},
    {"soft_space",    "\" \"}\n"},
    {"non_breaking",  "\"\xC2\xA0\"}\n"},
    {"overprint",     "\"\\n\"}\n"},
    {"backspace",     "\"\\b\"}\n"},
};
// clang-format on

void Jsonl::resolved(TextKind kind, uint64_t offset) {
    const auto& k = resolved_kinds[static_cast<size_t>(kind)];
    if (!k.name) return;
    text_head(k.name, offset);
    out_.put(k.json.data(), k.json.size());
}

// A field's value: a number, a text, true or false, a date as
// {"year","month","day"}, a list of texts.
void Jsonl::field(const seqscan::Field& f) {
    switch (f.type) {
        case FieldType::Number: out_.put_number(static_cast<long long>(f.number)); break;
        case FieldType::Text: string(value_, f.text, f.size); break;
        case FieldType::Flag:
            if (f.number)
                out_.put_literal("true");
            else
                out_.put_literal("false");
            break;
        case FieldType::Date:
            out_.put_literal("{\"year\":");
            out_.put_number(static_cast<long long>(f.date.year));
            out_.put_literal(",\"month\":");
            out_.put_number(static_cast<long long>(f.date.month));
            out_.put_literal(",\"day\":");
            out_.put_number(static_cast<long long>(f.date.day));
            out_.put_literal("}");
            break;
        case FieldType::List:
            out_.put("[", 1);
            for (size_t k = 0; k < f.item_count; ++k) {
                if (k > 0) out_.put(",", 1);
                string(value_, f.items[k].text, f.items[k].size);
            }
            out_.put("]", 1);
            break;
    }
}

void Jsonl::sequence(const seqscan::Sequence& s) {
    for (size_t k = 0; k < s.value_count; ++k) {
        const seqscan::Value& v = s.values[k];
        if (v.kind != seqscan::Value::String) continue;
        for (size_t i = 0; i < v.size; ++i) {
            auto b = static_cast<uint8_t>(v.text[i]);
            if (value_.entry[b].bad) reporter_.bad_byte(s.offset, b);
        }
    }
    reporter_.settle_bad();
    out_.put_literal("{\"type\":\"sequence\",\"code\":");
    out_.put_number(static_cast<unsigned long long>(s.code));
    out_.put_literal(",\"name\":");
    utf8_string(s.name, std::strlen(s.name));
    out_.put_literal(",\"offset\":");
    out_.put_number(static_cast<unsigned long long>(s.offset));
    out_.put_literal(",\"size\":");
    out_.put_number(static_cast<unsigned long long>(s.size));
    out_.put_literal(",\"block\":");
    if (s.block == Block::Opened)
        out_.put_literal("\"opened\"");
    else if (s.block == Block::Closed)
        out_.put_literal("\"closed\"");
    else
        out_.put_literal("\"none\"");
    out_.put_literal(",\"environment\":");
    out_.put_number(static_cast<long long>(s.environment));
    out_.put_literal(",\"placement\":");
    if (s.placement == Placement::Alone)
        out_.put_literal("\"alone\"");
    else
        out_.put_literal("\"inline\"");
    out_.put_literal(",\"values\":[");
    for (size_t k = 0; k < s.value_count; ++k) {
        if (k > 0) out_.put(",", 1);
        const seqscan::Value& v = s.values[k];
        if (v.kind == seqscan::Value::Number)
            out_.put_number(static_cast<long long>(v.number));
        else
            string(value_, v.text, v.size);
    }
    out_.put_literal("],\"description\":");
    string(value_, s.description, s.description_size);
    out_.put_literal(",\"role\":\"");
    const char* role = seqscan::role_name(s.role);
    out_.put(role, std::strlen(role));
    out_.put_literal("\",\"fields\":{");
    for (size_t k = 0; k < s.field_count; ++k) {
        if (k > 0) out_.put(",", 1);
        utf8_string(s.fields[k].name, std::strlen(s.fields[k].name));
        out_.put(":", 1);
        field(s.fields[k]);
    }
    out_.put_literal("}}\n");
}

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
    out_.flush();
}

}  // namespace seqconv
