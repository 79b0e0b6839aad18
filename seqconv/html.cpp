// HTML: one page a document, with no scripts and nothing loaded from
// elsewhere.  Every text is escaped (& < >, and " in attribute values);
// the only names and attributes written are the converter's own, and
// footnote ids are made of their numbers alone.
#include "html.h"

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
    "section.index ul { list-style: none; padding-left: 0; }\n"
    "</style>\n";

void escaped(Sink& out, const Table& t, const char* p, size_t n) {
    put_escaped(out, t, reinterpret_cast<const uint8_t*>(p), n, [](size_t) {});
}

}  // namespace

void html_head(Sink& out, const Head& head, const Table& text, const Table& attr) {
    out.put_literal("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>");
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
    out.put_literal("</head>\n<body>\n<main>\n");
}

constinit const Rendering html_rendering = html_pieces;

}  // namespace seqconv
