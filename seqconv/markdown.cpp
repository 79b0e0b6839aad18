// Markdown, GitHub-flavoured where it has the construct: paragraphs, hard
// line breaks as a backslash line end, headings as # to ####, emphasis as
// * and **, strikeout as ~~, tables as pipe tables with the first row for
// their head, footnotes as [^n] with their bodies as [^n]: at the end,
// a page break as a thematic break, the history as a title block of
// lines and lists, the blocks' labels as bold paragraphs.
// What Markdown has nothing for is raw HTML that holds no text of its
// own, so that a renderer that drops raw HTML keeps every word: the tags
// of underline, double underline, subscript and superscript inline around
// Markdown text, and the blocks' and centred paragraphs' tags on lines of
// their own with blank lines around the Markdown inside.  Text has a
// backslash only before a character that would be read as syntax where it
// stands, so that nothing in it becomes markup.
#include <cstring>

#include "html.h"

namespace seqconv {

namespace {

void escaped(Sink& out, const Table& t, const char* text, size_t n) {
    put_escaped(out, t, reinterpret_cast<const uint8_t*>(text), n, [](size_t) {});
}

// A list of the history's values, "- Label: value" a line.
void history_item(Sink& out, const Table& t, const char* label, const Head::Value& v) {
    if (!v.set) return;
    out.put_literal("- ");
    out.put(label, std::strlen(label));
    out.put_literal(": ");
    escaped(out, t, v.text, v.size);
    out.put_literal("\n");
}

// The history header as the page's title block, as the HTML page has it:
// the title a paragraph (its leading blanks left out, which would indent
// it, and a backslash where it would begin a block), who made the
// document and when as a list, and the rest of the history as a list
// after a paragraph that names it.  Nothing when the document has no
// history.
void markdown_head(Sink& out, const Head& head, const Table& text, const Table&) {
    bool more = false, any = head.title.set;
    for (const auto& v : head.meta) any |= v.set;
    for (int k : Head::more_order) more |= head.meta[k].set;
    for (const auto& v : head.record) more |= v.set;
    if (!any && !more) return;
    out.put_literal("<header class=\"document\">\n\n");
    const char* title = head.title.set ? head.title.text : head.name;
    size_t n = head.title.set ? head.title.size : head.name_size;
    while (n > 0 && (*title == ' ' || *title == '\t')) ++title, --n;
    const auto* p = reinterpret_cast<const uint8_t*>(title);
    size_t lead = markdown_line_lead(p, n, false);
    if (lead < n) {
        escaped(out, text, title, lead);
        out.put_literal("\\");
        title += lead;
        n -= lead;
    }
    escaped(out, text, title, n);
    out.put_literal("\n\n");
    bool facts = false;
    for (int k : Head::main_order) facts |= head.meta[k].set;
    if (facts) {
        for (int k : Head::main_order) history_item(out, text, Head::meta_labels[k], head.meta[k]);
        out.put_literal("\n");
    }
    if (more) {
        out.put_literal("History\n\n");
        for (int k = 0; k < Head::record_count; ++k) history_item(out, text, Head::record_labels[k], head.record[k]);
        for (int k : Head::more_order) history_item(out, text, Head::meta_labels[k], head.meta[k]);
        out.put_literal("\n");
    }
    out.put_literal("</header>\n\n");
}

// What Markdown writes itself: the page has no frame, its head is the
// title block alone, paragraphs are set apart by an empty line, a line
// break is a backslash line end, and the text has Markdown's escaping;
// the tags of what Markdown cannot say are the HTML page's own.
constexpr Rendering markdown_of(Rendering r) {
    r.head = markdown_head;
    r.head_escaping = Escaping::Markdown;
    r.head_attr_escaping = Escaping::Markdown;
    r.page_close = "";
    r.page_end = "";
    r.gap = "\n";
    r.keep_leading_blanks = false;  // four blanks would begin code
    r.flow_escaping = Escaping::Markdown;
    r.raw_escaping = Escaping::Markdown;
    r.line_lead = markdown_line_lead;
    r.plain_start = markdown_plain_start;
    r.line_break = "\\\n";
    // A heading is one line: its line break a tag, a blank after it for
    // the renderer that drops the tag.
    r.heading_line_break = "<br> ";
    r.para_open = "";
    r.para_close = "\n";
    // A centred paragraph: a Markdown paragraph within a block's tags.
    r.center_open = "<div class=\"center\">\n\n";
    r.center_close = "\n\n</div>\n";
    // The headers, footers and comments: their label a paragraph of bold
    // text within the block's tags.
    r.block_open[0] = "<header class=\"both\">\n\n**Header, every page**\n";
    r.block_open[1] = "<header class=\"even\">\n\n**Header, even pages**\n";
    r.block_open[2] = "<header class=\"odd\">\n\n**Header, odd pages**\n";
    r.block_open[3] = "<footer class=\"both\">\n\n**Footer, every page**\n";
    r.block_open[4] = "<footer class=\"even\">\n\n**Footer, even pages**\n";
    r.block_open[5] = "<footer class=\"odd\">\n\n**Footer, odd pages**\n";
    r.block_open[6] = "<aside class=\"comment\">\n\n**Comment**\n";
    // A hard page break: a thematic break, a blank line before it as
    // before every item, so that it never underlines a heading.
    r.page_break = "---\n";
    r.attrs_hug_text = true;
    r.attr_open[0] = "*";
    r.attr_close[0] = "*";
    r.attr_open[1] = "**";
    r.attr_close[1] = "**";
    r.attr_open[6] = "~~";
    r.attr_close[6] = "~~";
    constexpr std::string_view hashes[] = {"# ", "## ", "### ", "#### "};
    for (int k = 0; k < 4; ++k) {
        r.heading_open[k] = hashes[k];
        r.heading_close[k] = "\n";
    }
    // A pipe table: each row a line, its cells between bars, the rule of
    // its columns after the first.
    r.table_open = "";
    r.table_close = "";
    r.row_open = "|";
    r.row_close = "\n";
    r.cell_open = " ";
    r.cell_close = " |";
    r.cell_sep = "";
    r.table_rule_open = "|";
    r.table_rule = " --- |";
    r.cell_join = " ";
    // Tabs: blanks to their stops, and a paragraph of lines with as many
    // tabs each a pipe table of those columns; nothing marks an
    // overprinted line (its tag would be raw HTML around text).
    r.tabs = Rendering::Tabs::Grid;
    r.tab_stop_open = "";
    r.tab_stop_close = "";
    r.overprint_open = "";
    r.overprint_close = "";
    // Footnotes: a reference where each stands, its body at the page's
    // end, a later paragraph of it indented as the body's own.
    // Their labels are the page's count, which no two share; the
    // renderer links them back to the text by itself.
    r.note_ref = "[\\^^]";
    r.notes_open = "";
    r.notes_close = "";
    r.note_open = "[\\^^]: ";
    r.note_back = "";
    r.note_close = "";
    r.note_para_open = "    ";
    r.stop_open = "<div class=\"seqconv-stopped\">\n\n";
    r.stop_close = "\n\n</div>\n";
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
