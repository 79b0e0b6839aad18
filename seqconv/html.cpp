// HTML: one page a document, with no scripts and nothing loaded from
// elsewhere.  Every text is escaped (& < >, and " in attribute values);
// the only names and attributes written are the converter's own, and
// footnote ids are made of their numbers alone.
#include "html.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace seqconv {

namespace {

constexpr char style[] =
    "<style>\n"
    "main, section.footnotes { max-width: 42em; margin: 0 auto; }\n"
    ".center { text-align: center; }\n"
    "u.double { text-decoration-style: double; }\n"
    "header, footer, aside.comment { color: #555; border-left: 2px solid #ccc; padding-left: 0.5em; }\n"
    "table td { padding: 0 1em 0 0; }\n"
    "section.footnotes { border-top: 1px solid #ccc; font-size: smaller; }\n"
    ".seqconv-stopped { color: #a00; font-weight: bold; }\n"
    "div.merge-if, div.merge-otherwise { border-left: 3px solid #8ab; padding-left: 0.75em; margin: 0.5em 0; }\n"
    ".merge-label { font-weight: bold; color: #357; margin: 0.25em 0; }\n"
    "aside.merge { color: #357; font-size: smaller; margin: 0.25em 0; }\n"
    "span.merge { color: #357; font-size: smaller; }\n"
    "span.merge::before { content: \"[\"; }\n"
    "span.merge::after { content: \"]\"; }\n"
    ".merge-label + * { margin-left: 0.25em; }\n"
    "span.tab { white-space: pre; tab-size: 8; }\n"
    "p, h1, h2, h3, h4 { position: relative; }\n"
    "span.tab-stop { position: absolute; white-space: pre; }\n"
    "span.overprint { color: #555; text-decoration: underline dotted #aaa; }\n"
    "section.index ul { list-style: none; padding-left: 0; }\n"
    ".block-label { margin: 0; font-size: smaller; font-variant: small-caps; color: #777; }\n"
    "header.document { max-width: 42em; margin: 0 auto 1.5em; border-bottom: 1px solid #ccc; }\n"
    "header.document .title { font-size: 1.6em; font-weight: bold; margin: 0.5em 0 0.25em; }\n"
    "header.document dl { display: grid; grid-template-columns: max-content auto; gap: 0 1em; margin: 0.25em 0; }\n"
    "header.document dt { font-weight: bold; }\n"
    "header.document dd { margin: 0; }\n"
    "body > footer { max-width: 42em; margin: 1em auto 0; }\n"
    ".footnote-back { margin: 0; font-size: smaller; }\n"
    "hr.page-break { border: 0; border-top: 1px dashed #bbb; margin: 1.5em 0; }\n"
    "@media print {\n"
    "  hr.page-break { break-before: page; border: 0; margin: 0; height: 0; }\n"
    "  .footnote-back { display: none; }\n"
    "}\n";

void escaped(Sink& out, const Table& t, const char* p, size_t n) {
    put_escaped(out, t, reinterpret_cast<const uint8_t*>(p), n, [](size_t) {});
}

// The print style of the page layout the document starts with: its lines
// a page as the page's height at six lines an inch (the width a letter
// page's), its even and odd pages' offsets as the left margins of the
// left and right pages, in columns of the page's font; more than one text
// column as columns of the body.
void print_style(Sink& out, const Head& head) {
    char css[400];
    size_t n = 0;
    auto add = [&](const char* format, auto... values) {
        int k = std::snprintf(css + n, sizeof css - n, format, values...);
        if (k > 0) n = std::min(n + static_cast<size_t>(k), sizeof css - 1);
    };
    if (head.lines_per_page > 0 && head.lines_per_page <= 1000)
        add("@page { size: 8.5in %.4gin; }\n", static_cast<double>(head.lines_per_page) / 6);
    if (head.even_offset >= 0 && head.even_offset <= 200)
        add("@page :left { margin-left: %ldch; }\n", head.even_offset);
    if (head.odd_offset >= 0 && head.odd_offset <= 200) add("@page :right { margin-left: %ldch; }\n", head.odd_offset);
    if (head.columns > 1 && head.columns <= 9) add("@media print { main { columns: %ld; } }\n", head.columns);
    out.put(css, n);
}

// The history header as the page's title block: the title, then who made
// the document and when, and the rest of the history in a block the reader
// opens.  Nothing when the document has no history.
void title_block(Sink& out, const Head& head, const Table& text) {
    bool more = false, any = head.title.set;
    for (const auto& v : head.meta) any |= v.set;
    for (int k : Head::more_order) more |= head.meta[k].set;
    for (const auto& v : head.record) more |= v.set;
    if (!any && !more) return;
    auto item = [&](const char* label, const Head::Value& v) {
        if (!v.set) return;
        out.put_literal("<dt>");
        out.put(label, std::strlen(label));
        out.put_literal("</dt><dd>");
        escaped(out, text, v.text, v.size);
        out.put_literal("</dd>\n");
    };
    out.put_literal("<header class=\"document\">\n<p class=\"title\">");
    if (head.title.set)
        escaped(out, text, head.title.text, head.title.size);
    else
        escaped(out, text, head.name, head.name_size);
    out.put_literal("</p>\n");
    bool facts = false;
    for (int k : Head::main_order) facts |= head.meta[k].set;
    if (facts) {
        out.put_literal("<dl>\n");
        for (int k : Head::main_order) item(Head::meta_labels[k], head.meta[k]);
        out.put_literal("</dl>\n");
    }
    if (more) {
        out.put_literal("<details>\n<summary>History</summary>\n<dl>\n");
        for (int k = 0; k < Head::record_count; ++k) item(Head::record_labels[k], head.record[k]);
        for (int k : Head::more_order) item(Head::meta_labels[k], head.meta[k]);
        out.put_literal("</dl>\n</details>\n");
    }
    out.put_literal("</header>\n");
}

}  // namespace

void html_head(Sink& out, const Head& head, const Table& text, const Table& attr) {
    out.put_literal("<!DOCTYPE html>\n<html");
    if (*head.lang) {
        // A language tag is letters, digits and hyphens: nothing to escape.
        out.put_literal(" lang=\"");
        out.put(head.lang, std::strlen(head.lang));
        out.put_literal("\"");
    }
    out.put_literal(
        ">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>");
    if (head.title.set)
        escaped(out, text, head.title.text, head.title.size);
    else
        escaped(out, text, head.name, head.name_size);
    out.put_literal("</title>\n");
    for (int k = 0; k < Head::meta_count; ++k) {
        if (!head.meta[k].set) continue;
        out.put_literal("<meta name=\"");
        out.put(Head::meta_names[k], std::strlen(Head::meta_names[k]));
        out.put_literal("\" content=\"");
        escaped(out, attr, head.meta[k].text, head.meta[k].size);
        out.put_literal("\">\n");
    }
    out.put_literal(style);
    print_style(out, head);
    out.put_literal("</style>\n</head>\n<body>\n");
    title_block(out, head, text);
    out.put_literal("<main>\n");
}

constinit const Rendering html_rendering = html_pieces;

}  // namespace seqconv
