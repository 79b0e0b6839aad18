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
    return r;
}

}  // namespace

constinit const Rendering markdown_rendering = markdown_of(html_pieces);

}  // namespace seqconv
