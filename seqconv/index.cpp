/*
 * Collects one row of facts per document while its events stream past, then writes all rows as a
 * single HTML table. Gatherer stands between the source of the events and the next reader: it
 * notes what it needs in the row and forwards each event. Title and author are kept as the
 * document's raw bytes, and write_index converts and escapes them through a table made from the
 * charset. The row has to be complete before write_index reads it, and its page and outcome are
 * not set here.
 */
#include "index.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "convert.h"
#include "escape.h"

namespace seqconv {

// The next reader asks for a stop on itself, but the events are delivered to this one. The request
// is therefore cleared there and raised again here, after the event has been forwarded.
void Gatherer::pass_stop() {
    if (!next_.stop_asked()) return;
    next_.clear_stop();
    stop();
}

// Only the word state starts afresh; the row is not cleared, so each document needs a row of its
// own.
void Gatherer::document_start(const seqscan::DocumentStart& d) {
    in_word_ = false;
    next_.document_start(d);
    pass_stop();
}

// in_word_ outlives the call, so a word split over two events counts once. With "ab c" and then
// "d", a and c each add one, and d adds nothing because the word is still open: two words.
void Gatherer::text(const seqscan::Text& t) {
    if (!t.in_history) {
        for (size_t k = 0; k < t.size; ++k) {
            // The cast matters: isspace is undefined for negative values, which bytes from 0x80 up
            // become where char is signed.
            bool blank = std::isspace(static_cast<unsigned char>(t.bytes[k]));
            // This reads in_word_ as the previous byte left it, so it must come before the update
            // below.
            row_.words += !blank && !in_word_;
            in_word_ = !blank;
        }
    }
    next_.text(t);
    pass_stop();
}

void Gatherer::sequence(const seqscan::Sequence& s) {
    // Done whatever the sequence's role, so text on either side of such a sequence counts as two
    // words even with no blank between.
    if (s.ends_word) in_word_ = false;
    if (s.field_count > 0) {
        // Only the first field is looked at, and its type is checked before its value is read. If
        // a role comes again, the later value replaces the earlier one.
        const seqscan::Field& f = s.fields[0];
        if (f.type == seqscan::FieldType::Text) {
            if (s.role == seqscan::Role::Title) row_.title.assign(f.text, f.size);
            if (s.role == seqscan::Role::Author) row_.author.assign(f.text, f.size);
        } else if (f.type == seqscan::FieldType::Date) {
            if (s.role == seqscan::Role::Created) {
                row_.has_created = true;
                row_.created = f.date;
            } else if (s.role == seqscan::Role::LastModified) {
                row_.has_modified = true;
                row_.modified = f.date;
            }
        }
    }
    next_.sequence(s);
    pass_stop();
}

void Gatherer::warning(const seqscan::Problem& p) {
    next_.warning(p);
    pass_stop();
}

void Gatherer::fatal(const seqscan::Problem& p) { next_.fatal(p); }

void Gatherer::document_end(const seqscan::DocumentEnd& d) { next_.document_end(d); }

// Works on bytes, not characters, so a UTF-8 letter outside ASCII becomes several escapes. "a
// b.html" gives "a%20b.html", and a slash, 0x2F, gives %2F: high nibble 2, low nibble 15.
std::string link_of(const std::string& page) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string s;
    for (char c : page) {
        auto b = static_cast<unsigned char>(c);
        if (std::isalnum(b) || std::strchr("-._~", c)) {
            s.push_back(c);
        } else {
            s.push_back('%');
            s.push_back(hex[b >> 4]);
            s.push_back(hex[b & 15]);
        }
    }
    return s;
}

namespace {

constexpr char head[] =
    "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>Documents</title>\n"
    "<style>\n"
    "main { max-width: 72em; margin: 0 auto; }\n"
    "table { border-collapse: collapse; }\n"
    "th, td { text-align: left; padding: 0.2em 1em 0.2em 0; vertical-align: top; }\n"
    "td.words { text-align: right; }\n"
    "tr.warned td.result { color: #850; }\n"
    "tr.failed td.result { color: #a00; font-weight: bold; }\n"
    "</style>\n"
    "</head>\n<body>\n<main>\n<h1>Documents</h1>\n";

// Indexed by Outcome, so the order must follow that enum. Each name is both the row's class, which
// the style rules for tr.warned and tr.failed select, and the text of the result cell.
constexpr const char* outcome_names[] = {"converted", "warned", "failed"};

// An unset date writes nothing and leaves its cell empty. Numbers are padded with zeros, as in
// 1989-03-07.
void put_date(Sink& out, bool set, const seqscan::Date& d) {
    if (!set) return;
    // Three 32-bit ints take at most 11 characters each, which with two hyphens and the end byte
    // makes 36, so the result is not cut and n is its true length.
    char s[48];
    int n = std::snprintf(s, sizeof s, "%04d-%02d-%02d", d.year, d.month, d.day);
    if (n > 0) out.put(s, static_cast<size_t>(n));
}

}  // namespace

void write_index(Sink& out, const std::vector<IndexRow>& rows, const Charset& charset) {
    // The document's values through its character set; the names, which
    // are the system's bytes, made valid UTF-8 first.
    static Table text, name_text;
    // The two tables are static and filled again on each call, so calls must not overlap in time.
    make_table(text, &charset, Escaping::Html, Controls::Replace);
    make_table(name_text, nullptr, Escaping::Html, Controls::Replace);
    auto put_text = [&](const Table& t, const std::string& s) {
        put_escaped(out, t, reinterpret_cast<const uint8_t*>(s.data()), s.size(), [](size_t) {});
    };
    size_t counts[3] = {};
    for (const IndexRow& r : rows) ++counts[static_cast<int>(r.outcome)];

    out.put_literal(head);
    out.put_literal("<p>");
    out.put_number(static_cast<unsigned long long>(rows.size()));
    if (rows.size() == 1)
        out.put_literal(" document: ");
    else
        out.put_literal(" documents: ");
    // Documents with warnings count as converted too. Rows of 3 converted, 2 warned and 1 failed
    // read as 6 documents: 5 converted (2 with warnings), 1 failed.
    out.put_number(static_cast<unsigned long long>(counts[0] + counts[1]));
    out.put_literal(" converted (");
    out.put_number(static_cast<unsigned long long>(counts[1]));
    out.put_literal(" with warnings), ");
    out.put_number(static_cast<unsigned long long>(counts[2]));
    out.put_literal(" failed</p>\n");
    out.put_literal(
        "<table>\n<thead>\n<tr><th>Document</th><th>Title</th><th>Author</th><th>Created</th><th>Modified</th>"
        "<th>Words</th><th>Result</th></tr>\n</thead>\n<tbody>\n");
    std::string clean;
    for (const IndexRow& r : rows) {
        const char* outcome = outcome_names[static_cast<int>(r.outcome)];
        out.put_literal("<tr class=\"");
        out.put(outcome, std::strlen(outcome));
        out.put_literal("\"><td class=\"document\">");
        // Leaves three bytes for each byte of the name, the size of U+FFFD in UTF-8; the next line
        // cuts the string to the length really written. The buffer is reused from row to row.
        clean.resize(r.name.size() * 3);
        clean.resize(sanitize_utf8(clean.data(), r.name.data(), r.name.size()));
        if (!r.page.empty()) {
            out.put_literal("<a href=\"");
            // Needs no HTML escaping, since link_of has already turned quotes, ampersands and
            // angle brackets into %XX.
            out.put(link_of(r.page));
            out.put_literal("\">");
            put_text(name_text, clean);
            out.put_literal("</a>");
        } else {
            put_text(name_text, clean);
        }
        out.put_literal("</td><td class=\"title\">");
        put_text(text, r.title);
        out.put_literal("</td><td class=\"author\">");
        put_text(text, r.author);
        out.put_literal("</td><td class=\"created\">");
        put_date(out, r.has_created, r.created);
        out.put_literal("</td><td class=\"modified\">");
        put_date(out, r.has_modified, r.modified);
        out.put_literal("</td><td class=\"words\">");
        // With no page written the cell stays empty rather than showing a count that may cover
        // only part of the document.
        if (!r.page.empty()) out.put_number(static_cast<unsigned long long>(r.words));
        out.put_literal("</td><td class=\"result\">");
        out.put(outcome, std::strlen(outcome));
        out.put_literal("</td></tr>\n");
    }
    // Closes the main, body and html elements that the constant head opened.
    out.put_literal("</tbody>\n</table>\n</main>\n</body>\n</html>\n");
}

}  // namespace seqconv
