// events: reads each document named on its command line with the
// installed reading library and writes every event as one line of JSON,
// in document order:
//
//   {"type":"text","kind":K,"offset":N,"text":S,"in_history":B,"block":E}
//   {"type":"sequence","code":C,"name":S,"offset":N,"size":Z,"block":"none"|"opened"|"closed",
//    "environment":E,"placement":"inline"|"alone","values":[...],"description":S,
//    "role":R,"fields":{NAME:number|text|true|false|{"year":Y,"month":M,"day":D}|[text,...],...}}
//   {"type":"warning","offset":N,"message":S}
//   {"type":"fatal","offset":N,"message":S}
//
// A program outside the project, as a user builds it: it includes only
// <seqscan/document.h> and is built against the installed library, with
// find_package(seqscan) or with pkg-config.  A text's bytes are taken
// for Latin-1, and a non-breaking space is U+00A0.  Exit status 0 when
// every document was read whole, 1 when any was not (the next is still
// read), 2 without a document to read.
#include <seqscan/document.h>

#include <cstdio>
#include <string>

// Names of a program's own that the library also uses inside: it keeps
// everything it does not publish in its namespace, so that these link.
int in_pos = 0;
char SEQ[4] = {};
int ERROR = 0;
void BOLD() {}

namespace {

// A JSON string: the quote and the backslash escaped, control bytes and
// the bytes from 0x80 up (Latin-1) as \u00XX.
void put_string(std::string& out, const char* p, size_t n) {
    out += '"';
    for (size_t k = 0; k < n; ++k) {
        unsigned char c = static_cast<unsigned char>(p[k]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7F) {
            char u[8];
            std::snprintf(u, sizeof u, "\\u%04x", c);
            out += u;
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
}

void put_string(std::string& out, const char* s) { put_string(out, s, std::char_traits<char>::length(s)); }

void put_number(std::string& out, long long n) { out += std::to_string(n); }

const char* kind_name(seqscan::TextKind k) {
    switch (k) {
        case seqscan::TextKind::Bytes: return "bytes";
        case seqscan::TextKind::LineEnd: return "line_end";
        case seqscan::TextKind::SoftLine: return "soft_line";
        case seqscan::TextKind::SoftSpace: return "soft_space";
        case seqscan::TextKind::NonBreaking: return "non_breaking";
        case seqscan::TextKind::Overprint: return "overprint";
        case seqscan::TextKind::Backspace: return "backspace";
    }
    return "bytes";
}

const char* block_name(seqscan::Block b) {
    switch (b) {
        case seqscan::Block::None: return "none";
        case seqscan::Block::Opened: return "opened";
        case seqscan::Block::Closed: return "closed";
    }
    return "none";
}

void put_field(std::string& out, const seqscan::Field& f) {
    switch (f.type) {
        case seqscan::FieldType::Number: put_number(out, f.number); break;
        case seqscan::FieldType::Text: put_string(out, f.text, f.size); break;
        case seqscan::FieldType::Flag: out += f.number ? "true" : "false"; break;
        case seqscan::FieldType::Date:
            out += "{\"year\":";
            put_number(out, f.date.year);
            out += ",\"month\":";
            put_number(out, f.date.month);
            out += ",\"day\":";
            put_number(out, f.date.day);
            out += '}';
            break;
        case seqscan::FieldType::List:
            out += '[';
            for (size_t k = 0; k < f.item_count; ++k) {
                if (k > 0) out += ',';
                put_string(out, f.items[k].text, f.items[k].size);
            }
            out += ']';
            break;
    }
}

class JsonLines : public seqscan::Reader {
public:
    void text(const seqscan::Text& t) override {
        begin("text");
        line += ",\"kind\":";
        put_string(line, kind_name(t.kind));
        line += ",\"offset\":";
        put_number(line, static_cast<long long>(t.offset));
        line += ",\"text\":";
        if (t.kind == seqscan::TextKind::NonBreaking)
            line += "\"\\u00a0\"";
        else
            put_string(line, t.bytes, t.size);
        line += ",\"in_history\":";
        line += t.in_history ? "true" : "false";
        line += ",\"block\":";
        put_number(line, t.block);
        end();
    }

    void sequence(const seqscan::Sequence& s) override {
        begin("sequence");
        line += ",\"code\":";
        put_number(line, s.code);
        line += ",\"name\":";
        put_string(line, s.name);
        line += ",\"offset\":";
        put_number(line, static_cast<long long>(s.offset));
        line += ",\"size\":";
        put_number(line, static_cast<long long>(s.size));
        line += ",\"block\":";
        put_string(line, block_name(s.block));
        line += ",\"environment\":";
        put_number(line, s.environment);
        line += ",\"placement\":";
        put_string(line, s.placement == seqscan::Placement::Alone ? "alone" : "inline");
        line += ",\"values\":[";
        for (size_t k = 0; k < s.value_count; ++k) {
            const seqscan::Value& v = s.values[k];
            if (k > 0) line += ',';
            if (v.kind == seqscan::Value::Number)
                put_number(line, v.number);
            else
                put_string(line, v.text, v.size);
        }
        line += "],\"description\":";
        put_string(line, s.description, s.description_size);
        line += ",\"role\":";
        put_string(line, seqscan::role_name(s.role));
        line += ",\"fields\":{";
        for (size_t k = 0; k < s.field_count; ++k) {
            if (k > 0) line += ',';
            put_string(line, s.fields[k].name);
            line += ':';
            put_field(line, s.fields[k]);
        }
        line += '}';
        end();
    }

    void warning(const seqscan::Problem& p) override { problem("warning", p); }
    void fatal(const seqscan::Problem& p) override { problem("fatal", p); }

    bool written() const { return ok; }

private:
    void begin(const char* type) {
        line = "{\"type\":";
        put_string(line, type);
    }
    void end() {
        line += "}\n";
        if (std::fwrite(line.data(), 1, line.size(), stdout) != line.size()) ok = false;
    }
    void problem(const char* type, const seqscan::Problem& p) {
        begin(type);
        line += ",\"offset\":";
        put_number(line, static_cast<long long>(p.offset));
        line += ",\"message\":";
        put_string(line, p.message);
        end();
    }

    std::string line;
    bool ok = true;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE...\n", argv[0]);
        return 2;
    }
    JsonLines out;
    bool all_read = true;
    for (int k = 1; k < argc; ++k)
        if (!seqscan::read_file(argv[k], out).ok) all_read = false;
    if (std::fflush(stdout) != 0 || !out.written()) {
        std::fprintf(stderr, "%s: can't write\n", argv[0]);
        return 1;
    }
    return all_read ? 0 : 1;
}
