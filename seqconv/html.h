// The HTML page's pieces: the HTML rendering itself, and the pieces the
// Markdown rendering takes over unchanged (its character attributes,
// blocks, tables, footnotes and stop mark are the same raw HTML), so that
// a tag is written in one place.
#pragma once

#include "structure.h"

namespace seqconv {

// The page's head: <title>, the history header's <meta>, the style.
void html_head(Sink& out, const Head& head, const Table& text, const Table& attr);

// Some pieces are halves of one tag pair and must be changed together. html_head leaves body and
// main open, which page_close and page_end close. The merge-if opening stops inside a p and a code
// element, so the condition's text and then cond_label_close have to follow it before anything
// else. The lists of openings and closings run in parallel: entry 3 of block_open opens a footer,
// and entry 3 of block_close closes it. The marks % @ $ are placeholders: the href in note_ref
// matches the id in note_open, and the links to #@ match the id in anchor. Designated initializers
// must keep the order of Rendering's members.
inline constexpr Rendering html_pieces = {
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
                   "<figure>\n", "<div class=\"merge-if\">\n<p class=\"merge-label\">If <code>",
                   "<div class=\"merge-otherwise\">\n<p class=\"merge-label\">Otherwise</p>\n"},
    .block_close = {"</header>\n", "</header>\n", "</header>\n", "</footer>\n", "</footer>\n", "</footer>\n",
                    "</aside>\n", "</section>\n", "</nav>\n", "</figure>\n", "</div>\n", "</div>\n"},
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
    .cond_label_close = "</code></p>\n",
    .cond_end = "",
    .merge_open = {"<aside class=\"merge\"><span class=\"merge-label\">",
                   "<span class=\"merge\"><span class=\"merge-label\">"},
    .merge_label_close = "</span>",
    .merge_close = {"</aside>\n", "</span>"},
    .anchor = "<a id=\"@\"></a>",
    .page_ref = "<a href=\"#@\">$</a>",
    .index_open = "<section class=\"index\">\n<h2 id=\"index\">Index</h2>\n<ul>\n",
    .index_close = "</ul>\n</section>\n",
    .index_item_open = "<li>",
    .index_link = "<a href=\"#@\">$</a>",
    .index_more = ", <a href=\"#@\">$</a>",
    .index_item_close = "</li>\n",
    .index_bold_open = "<strong>",
    .index_bold_close = "</strong>",
    .tab = "<span class=\"tab\">\t</span>",
    .soft_hyphen = "\xC2\xAD",
    .wrap_hyphen = "\xC2\xAD",
    .hyphen = "-",
};

}  // namespace seqconv
