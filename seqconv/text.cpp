// Plain text: the document's text as it stands, blocks and all, a blank
// line between paragraphs; footnote references as [N], and the
// footnotes at the end, each on a line of its own as "[N] text".
#include "structure.h"

namespace seqconv {

const Rendering text_rendering = {
    .head = nullptr,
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
    .block_open = {},
    .block_close = {},
    .heading_open = {},
    .heading_close = {"\n", "\n", "\n", "\n"},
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
    .note_close = "",
    .note_empty = "\n",
    .notes_tight = true,
    .stop_open = "[",
    .stop_close = "]\n",
};

}  // namespace seqconv
