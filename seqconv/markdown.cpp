// Markdown (CommonMark): paragraphs, hard line breaks as a backslash line
// end, headings as # to ####; the character attributes as the same raw
// HTML tags the HTML page has, and the other blocks as raw HTML block tags
// on lines of their own with blank lines around the Markdown inside, so
// that a Markdown renderer makes the same tree as the HTML page.
// Centred paragraphs and tables are raw HTML blocks of one piece, their
// text escaped as HTML; all other text has a backslash before every
// punctuation character Markdown gives a meaning, so no line of it starts
// a block and nothing in it becomes a link, an image or raw HTML.
#include "structure.h"

namespace seqconv {

const Rendering markdown_rendering = {
    .head = nullptr,
    .page_close = "",
    .page_end = "",
    .gap = "\n",
    .keep_leading_blanks = false,  // four blanks would begin code
    .flow_escaping = Escaping::Markdown,
    .raw_escaping = Escaping::Html,
    .line_break = "\\\n",
    .heading_line_break = "<br>",
    .soft_line = " ",
    .nbsp = "\xC2\xA0",
    .para_open = "",
    .para_close = "\n",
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
    .heading_open = {"# ", "## ", "### ", "#### "},
    .heading_close = {"\n", "\n", "\n", "\n"},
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
    .stop_open = "<p class=\"seqconv-stopped\">",  // the page's own mark, as raw HTML
    .stop_close = "</p>\n",
};

}  // namespace seqconv
