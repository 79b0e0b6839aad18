// HTML: one page a document, with no scripts and nothing loaded from
// elsewhere.  Every text is escaped (& < >, and " in attribute values);
// the only names and attributes written are the converter's own, and
// footnote ids are made of their numbers alone.
#include "structure.h"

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
    "</style>\n";

void escaped(Sink& out, const Table& t, const char* p, size_t n) {
    put_escaped(out, t, reinterpret_cast<const uint8_t*>(p), n, [](size_t) {});
}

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

}  // namespace

const Rendering html_rendering = {
    .head = html_head,
    .page_close = "</main>\n",
    .page_end = "</body>\n</html>\n",
    .gap = "",
    .keep_leading_blanks = true,
    .flow_escaping = Escaping::Html,
    .raw_escaping = Escaping::Html,
    .line_break = "<br>\n",
    .heading_line_break = "<br>",
    .soft_line = " ",
    .nbsp = "\xC2\xA0",
    .para_open = "<p>",
    .para_close = "</p>\n",
    .center_open = "<p class=\"center\">",
    .center_close = "</p>\n",
    .attr_open = {"<em>", "<strong>", "<u>", "<u class=\"double\">", "<sub>", "<sup>", "<s>"},
    .attr_close = {"</em>", "</strong>", "</u>", "</u>", "</sub>", "</sup>", "</s>"},
    .block_open = {"<header class=\"both\">\n", "<header class=\"even\">\n", "<header class=\"odd\">\n",
                   "<footer class=\"both\">\n", "<footer class=\"even\">\n", "<footer class=\"odd\">\n",
                   "<aside class=\"comment\">\n", "<section class=\"appendix\">\n", "<nav class=\"contents\">\n",
                   "<figure>\n"},
    .block_close = {"</header>\n", "</header>\n", "</header>\n", "</footer>\n", "</footer>\n", "</footer>\n",
                    "</aside>\n", "</section>\n", "</nav>\n", "</figure>\n"},
    .heading_open = {"<h1>", "<h2>", "<h3>", "<h4>"},
    .heading_close = {"</h1>\n", "</h2>\n", "</h3>\n", "</h4>\n"},
    .table_open = "<table>\n",
    .table_close = "</table>\n",
    .row_open = "<tr>",
    .row_close = "</tr>\n",
    .cell_open = "<td>",
    .cell_close = "</td>",
    .cell_sep = "",
    .note_ref = "<sup class=\"footnote-ref\"><a href=\"#fn-%\" id=\"fnref-%\">%</a></sup>",
    .notes_open = "<section class=\"footnotes\">\n<ol>\n",
    .notes_close = "</ol>\n</section>\n",
    .note_open = "<li id=\"fn-%\" value=\"%\">\n",
    .note_close = "</li>\n",
    .note_empty = "",
    .notes_tight = false,
    .stop_open = "<p class=\"seqconv-stopped\">",
    .stop_close = "</p>\n",
};

}  // namespace seqconv
