// Plain text: the document's text as it stands, blocks and all, a blank
// line between paragraphs; footnote references as [N], and the
// footnotes at the end, each on a line of its own as "[N] text".
#include <cstring>

#include "structure.h"

namespace seqconv {

namespace {

// The history header as labelled lines before the text, and an empty
// line after them; nothing when the document has none.
void text_head(Sink& out, const Head& head, const Table&, const Table&) {
    bool any = false;
    auto line = [&](const char* label, const Head::Value& v) {
        if (!v.set || v.size == 0) return;
        out.put(label, std::strlen(label));
        out.put_literal(": ");
        out.put(v.text, v.size);
        out.put_literal("\n");
        any = true;
    };
    line("Title", head.title);
    for (int k : Head::main_order) line(Head::meta_labels[k], head.meta[k]);
    for (int k = 0; k < Head::record_count; ++k) line(Head::record_labels[k], head.record[k]);
    for (int k : Head::more_order) line(Head::meta_labels[k], head.meta[k]);
    if (any) out.put_literal("\n");
}

}  // namespace

const Rendering text_rendering = {
    .head = text_head,
    .head_escaping = Escaping::None,
    .head_attr_escaping = Escaping::None,
    .page_close = "",
    .page_end = "",
    .gap = "\n",
    .keep_leading_blanks = true,
    .flow_escaping = Escaping::None,
    .raw_escaping = Escaping::None,
    .line_break = "\n",
    .heading_line_break = "\n",
    .soft_line = "\n",
    .nbsp = "\xC2\xA0",
    .para_open = "",
    .para_close = "\n",
    .center_open = "",
    .center_close = "\n",
    .attr_open = {},
    .attr_close = {},
    .block_open = {"[Header, every page]\n", "[Header, even pages]\n", "[Header, odd pages]\n",
                   "[Footer, every page]\n", "[Footer, even pages]\n", "[Footer, odd pages]\n", "[Comment]\n", "", "",
                   "", "[If ", "[Otherwise]\n"},
    .block_close = {"[End of header]\n", "[End of header]\n", "[End of header]\n", "[End of footer]\n",
                    "[End of footer]\n", "[End of footer]\n", "[End of comment]\n"},
    .heading_open = {},
    .heading_close = {"\n", "\n", "\n", "\n"},
    .page_break = "\f\n",
    .table_open = "",
    .table_close = "",
    .row_open = "",
    .row_close = "\n",
    .cell_open = "",
    .cell_close = "",
    .cell_sep = "\t",
    .note_ref = "[%]",
    .notes_open = "",
    .notes_close = "",
    .note_open = "[%] ",
    .note_back = "",
    .note_close = "",
    .note_empty = "\n",
    .notes_tight = true,
    .stop_open = "[",
    .stop_close = "]\n",
    .cond_label_close = "]\n",
    .cond_end = "[End if]\n",
    .merge_open = {"[", "["},
    .merge_label_close = "",
    .merge_close = {"]\n", "]"},
    .anchor = "",
    .page_ref = "[$]",
    .index_open = "Index\n",
    .index_close = "",
    .index_item_open = "",
    .index_link = "$",
    .index_more = "",
    .index_item_close = "\n",
    .index_bold_open = "",
    .index_bold_close = "",
    .tab = "\t",
    .soft_hyphen = "",
    .wrap_hyphen = "-\n",
    .hyphen = "-",
};

}  // namespace seqconv
