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

// Each role's name, in the order of seqscan::Role.
// clang-format off
constexpr struct {
    seqscan::Role role;
    const char* name;
} role_names[] = {
    {seqscan::Role::Italic, "italic"},
    {seqscan::Role::Bold, "bold"},
    {seqscan::Role::Underline, "underline"},
    {seqscan::Role::Double, "double"},
    {seqscan::Role::Subscript, "subscript"},
    {seqscan::Role::Superscript, "superscript"},
    {seqscan::Role::Strikeout, "strikeout"},
    {seqscan::Role::SoftSpace, "soft_space"},
    {seqscan::Role::SoftLine, "soft_line"},
    {seqscan::Role::NonBreaking, "non_breaking"},
    {seqscan::Role::Overprint, "overprint"},
    {seqscan::Role::SoftHyphen, "soft_hyphen"},
    {seqscan::Role::Hyphen, "hyphen"},
    {seqscan::Role::Center, "center"},
    {seqscan::Role::LeftIndent, "left_indent"},
    {seqscan::Role::BothIndent, "both_indent"},
    {seqscan::Role::LeftUndent, "left_undent"},
    {seqscan::Role::BothUndent, "both_undent"},
    {seqscan::Role::HangingIndent, "hanging_indent"},
    {seqscan::Role::ParagraphIndent, "paragraph_indent"},
    {seqscan::Role::HeaderEven, "header_even"},
    {seqscan::Role::HeaderOdd, "header_odd"},
    {seqscan::Role::HeaderBoth, "header_both"},
    {seqscan::Role::FooterEven, "footer_even"},
    {seqscan::Role::FooterOdd, "footer_odd"},
    {seqscan::Role::FooterBoth, "footer_both"},
    {seqscan::Role::Footnote, "footnote"},
    {seqscan::Role::Comment, "comment"},
    {seqscan::Role::Level1, "level1"},
    {seqscan::Role::Level2, "level2"},
    {seqscan::Role::Level3, "level3"},
    {seqscan::Role::Level4, "level4"},
    {seqscan::Role::Appendix, "appendix"},
    {seqscan::Role::Contents, "contents"},
    {seqscan::Role::Figure, "figure"},
    {seqscan::Role::Table, "table"},
    {seqscan::Role::HardPage, "hard_page"},
    {seqscan::Role::SoftPage, "soft_page"},
    {seqscan::Role::HardColumn, "hard_column"},
    {seqscan::Role::SoftColumn, "soft_column"},
    {seqscan::Role::Font, "font"},
    {seqscan::Role::Color, "color"},
    {seqscan::Role::KeepTogether, "keep_together"},
    {seqscan::Role::PageNumber, "page_number"},
    {seqscan::Role::PageNumberStyle, "page_number_style"},
    {seqscan::Role::ColumnLayout, "column_layout"},
    {seqscan::Role::InitialColumns, "initial_columns"},
    {seqscan::Role::EvenPageOffset, "even_page_offset"},
    {seqscan::Role::OddPageOffset, "odd_page_offset"},
    {seqscan::Role::HeaderOffset, "header_offset"},
    {seqscan::Role::FooterOffset, "footer_offset"},
    {seqscan::Role::LinesPerPage, "lines_per_page"},
    {seqscan::Role::Height, "height"},
    {seqscan::Role::Tray, "tray"},
    {seqscan::Role::Level1Number, "level1_number"},
    {seqscan::Role::FormFeedsOff, "form_feeds_off"},
    {seqscan::Role::Justify, "justify"},
    {seqscan::Role::SpellCheck, "spell_check"},
    {seqscan::Role::Hyphenation, "hyphenation"},
    {seqscan::Role::UnderlineGaps, "underline_gaps"},
    {seqscan::Role::PageBreakDisplay, "page_break_display"},
    {seqscan::Role::FootnotePlacement, "footnote_placement"},
    {seqscan::Role::DataFile, "data_file"},
    {seqscan::Role::LoadVariables, "load_variables"},
    {seqscan::Role::SetVariable, "set_variable"},
    {seqscan::Role::Repeat, "repeat"},
    {seqscan::Role::AskVariable, "ask_variable"},
    {seqscan::Role::Message, "message"},
    {seqscan::Role::InsertDocument, "insert_document"},
    {seqscan::Role::Condition, "condition"},
    {seqscan::Role::Otherwise, "otherwise"},
    {seqscan::Role::EndCondition, "end_condition"},
    {seqscan::Role::Pause, "pause"},
    {seqscan::Role::NextCopy, "next_copy"},
    {seqscan::Role::PageMark, "page_mark"},
    {seqscan::Role::PageReference, "page_reference"},
    {seqscan::Role::IndexEntry, "index_entry"},
    {seqscan::Role::FileId, "file_id"},
    {seqscan::Role::Release, "release"},
    {seqscan::Role::Created, "created"},
    {seqscan::Role::LastModified, "last_modified"},
    {seqscan::Role::Keystrokes, "keystrokes"},
    {seqscan::Role::Title, "title"},
    {seqscan::Role::Author, "author"},
    {seqscan::Role::Operator, "operator"},
    {seqscan::Role::Distribution, "distribution"},
    {seqscan::Role::Keywords, "keywords"},
    {seqscan::Role::HistoryComment, "history_comment"},
    {seqscan::Role::HistoryEnd, "history_end"},
    {seqscan::Role::Top, "top"},
    {seqscan::Role::RulerLine, "ruler_line"},
    {seqscan::Role::Unassigned, "unassigned"},
    {seqscan::Role::Reserved, "reserved"},
};
// clang-format on
static_assert(sizeof role_names / sizeof role_names[0] == static_cast<size_t>(seqscan::Role::Reserved) + 1,
              "a role without its name");

const char* role_name(seqscan::Role r) {
    for (const auto& n : role_names)
        if (n.role == r) return n.name;
    return "unassigned";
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
        put_string(line, role_name(s.role));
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
