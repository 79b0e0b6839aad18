// Markdown (CommonMark): paragraphs, hard line breaks as a backslash line
// end, headings as # to ####; the character attributes as the same raw
// HTML tags the HTML page has, and the other blocks as raw HTML block tags
// on lines of their own with blank lines around the Markdown inside, so
// that a Markdown renderer makes the same tree as the HTML page.
// Centred paragraphs and tables are raw HTML blocks of one piece, their
// text escaped as HTML; all other text has a backslash before every
// punctuation character Markdown gives a meaning, so no line of it starts
// a block and nothing in it becomes a link, an image or raw HTML.
#include "html.h"

namespace seqconv {

namespace {

// What Markdown writes itself: the page has no head nor frame, paragraphs
// are set apart by an empty line, a line break is a backslash line end,
// headings are # to ####, and the text has Markdown's escaping; all else
// is the HTML page's own.
constexpr Rendering markdown_of(Rendering r) {
    r.head = nullptr;
    r.page_close = "";
    r.page_end = "";
    r.gap = "\n";
    r.keep_leading_blanks = false;  // four blanks would begin code
    r.flow_escaping = Escaping::Markdown;
    r.raw_escaping = Escaping::MarkdownHtml;
    r.line_break = "\\\n";
    r.para_open = "";
    r.para_close = "\n";
    constexpr std::string_view hashes[] = {"# ", "## ", "### ", "#### "};
    for (int k = 0; k < 4; ++k) {
        r.heading_open[k] = hashes[k];
        r.heading_close[k] = "\n";
    }
    // Merge print: the condition's label a paragraph of the block, the
    // notes block quotes of one line, or bracketed within a line.
    r.block_open[10] = "<div class=\"merge-if\">\n\n**If** ";
    r.block_open[11] = "<div class=\"merge-otherwise\">\n\n**Otherwise**\n";
    r.cond_label_close = "\n";
    r.merge_open[0] = "> **";
    r.merge_open[1] = "\\[**";
    r.merge_label_close = "**";
    r.merge_close[0] = "\n";
    r.merge_close[1] = "\\]";
    // Page references and the index as Markdown links; the anchors they
    // lead to have no Markdown of their own and stay empty raw HTML.
    r.page_ref = "[$](#@)";
    r.index_open = "<section class=\"index\">\n\n## Index\n";
    r.index_close = "</section>\n";
    r.index_item_open = "- ";
    r.index_link = "[$](#@)";
    r.index_more = ", [$](#@)";
    r.index_item_close = "\n";
    r.index_bold_open = "**";
    r.index_bold_close = "**";
    return r;
}

}  // namespace

constinit const Rendering markdown_rendering = markdown_of(html_pieces);

}  // namespace seqconv
