#include "structure.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdio>

namespace seqconv {

using seqscan::Block;
using seqscan::TextKind;

namespace {

using seqscan::Field;
using seqscan::FieldType;
using seqscan::Kind;
using seqscan::Role;

// The character attributes by role, in the order of the renderings' pieces.
constexpr Role attr_roles[attr_count] = {Role::Italic,    Role::Bold,        Role::Underline, Role::Double,
                                         Role::Subscript, Role::Superscript, Role::Strikeout};
// The blocks that hold paragraphs by role, in the order of the renderings' pieces.
constexpr Role flow_roles[flow_block_count] = {Role::HeaderBoth, Role::HeaderEven, Role::HeaderOdd, Role::FooterBoth,
                                               Role::FooterEven, Role::FooterOdd,  Role::Comment,   Role::Appendix,
                                               Role::Contents,   Role::Figure,     Role::Condition, Role::Otherwise};
constexpr Role heading_roles[4] = {Role::Level1, Role::Level2, Role::Level3, Role::Level4};

// The place of `role` in `roles`, or -1.
template <size_t N>
int index_of(const Role (&roles)[N], Role role) {
    for (size_t k = 0; k < N; ++k)
        if (roles[k] == role) return static_cast<int>(k);
    return -1;
}

// The history sequences the head shows: TITLE, then the metas in Head's order.
constexpr Role meta_roles[Head::meta_count] = {Role::Author,         Role::Operator, Role::Distribution, Role::Keywords,
                                               Role::HistoryComment, Role::Created,  Role::LastModified};
// The rest of the history, in Head's order of its records.
constexpr Role record_roles[Head::record_count] = {Role::FileId, Role::Release, Role::Keystrokes};
// The footers, which the page shows after its body, where a printed page has them.
constexpr Role footer_roles[] = {Role::FooterBoth, Role::FooterEven, Role::FooterOdd};

// The field of a sequence by its name and type, or nullptr.  The names
// are compared a byte at a time, for most differ in their first: no
// length of the field's name taken first.
const Field* field_of(const seqscan::Sequence& s, std::string_view name, FieldType type) {
    for (size_t k = 0; k < s.field_count; ++k) {
        const Field& f = s.fields[k];
        if (f.type != type) continue;
        size_t i = 0;
        while (i < name.size() && f.name[i] == name[i]) ++i;
        if (i == name.size() && f.name[i] == 0) return &f;
    }
    return nullptr;
}

// Bytes through a table into memory that holds 16 bytes past the largest result.
template <class Bad>
size_t convert_into(char* to, const Table& t, const uint8_t* p, size_t n, Bad&& bad) {
    char* out = to;
    for (size_t i = 0; i < n; ++i) {
        const Entry& e = t.entry[p[i]];
        // Copies the whole entry but advances by its size alone, so the next entry overwrites the
        // surplus. That needs the entry's output bytes to stand first in it, and spare room behind
        // the last one.
        std::memcpy(out, &e, sizeof e);
        out += e.size;
        if (e.bad) bad(i);
    }
    return static_cast<size_t>(out - to);
}

// A page mark's id: "mark-" and its name, letters and digits as they
// are and every other byte as '_' and two hex digits, so that two names
// never share an id and an id needs no escaping anywhere.
std::string mark_id(const Field& f) {
    std::string id = "mark-";
    for (size_t i = 0; i < f.size; ++i) {
        auto b = static_cast<unsigned char>(f.text[i]);
        if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '-') {
            id += static_cast<char>(b);
        } else {
            constexpr char hex[] = "0123456789ABCDEF";
            id += '_';
            id += hex[b >> 4];
            id += hex[b & 15];
        }
    }
    return id;
}

// The merge instructions that are notes, each with its label.
struct MergeLabel {
    Role role;
    const char* label;
};
constexpr MergeLabel merge_labels[] = {
    {Role::DataFile, "Data file:"}, {Role::LoadVariables, "Load variables:"},
    {Role::AskVariable, "Ask for"}, {Role::SetVariable, "Set"},
    {Role::Message, "Message:"},    {Role::InsertDocument, "Insert document:"},
    {Role::Repeat, "Repeat"},       {Role::Pause, "Pause"},
    {Role::NextCopy, "Next copy"},
};

constexpr Role indent_roles[] = {Role::LeftIndent, Role::BothIndent,    Role::LeftUndent,
                                 Role::BothUndent, Role::HangingIndent, Role::ParagraphIndent};

}  // namespace

Structure::Structure(const Rendering& r, const Charset& charset, Sink& out, Reporter& reporter, HeldBounds bounds)
    : r_(r),
      out_(out),
      reporter_(reporter),
      notes_(bounds.notes),
      footers_(bounds.footers),
      index_(bounds.index, bounds.index_fan_in) {
    make_table(flow_, &charset, r.flow_escaping, Controls::Replace);
    make_table(raw_, &charset, r.raw_escaping, Controls::Replace);
    make_table(flow_utf8_, nullptr, r.flow_escaping, Controls::Replace);
    make_table(raw_utf8_, nullptr, r.raw_escaping, Controls::Replace);
    make_table(head_text_, nullptr, r.head_escaping, Controls::Replace);
    make_table(head_attr_, nullptr, r.head_attr_escaping, Controls::Replace);
    make_table(value_, &charset, Escaping::None, Controls::Replace);
    mark_goes_on(flow_);
    mark_goes_on(raw_);
    static_assert(most_per_byte < sizeof line_break_.bytes && sizeof line_break_.bytes <= Sink::slack);
    line_break_.size = std::min(r.line_break.size(), most_per_byte);
    std::memcpy(line_break_.bytes, r.line_break.data(), line_break_.size);
    static_assert(2 * most_per_byte <= sizeof para_turn_ && sizeof para_turn_ <= Sink::slack);
    if (std::string turn = std::string(r.para_close) + std::string(r.gap) + std::string(r.para_open);
        turn.size() <= 2 * most_per_byte) {
        std::memcpy(para_turn_, turn.data(), turn.size());
        para_turn_n_ = turn.size();
    }
    begin("");
}

void Structure::reset(Context& c, Sink* sink, Container base) {
    c = {};
    c.sink = sink;
    c.stack[0] = {base, Role::Unassigned, 0};
    c.depth = 1;
}

void Structure::begin(const char* name) {
    reset(main_, &out_, Container::Flow);
    reset(note_, &notes_, Container::Note);
    notes_.clear();
    footers_.clear();
    have_footers_ = false;
    cur_ = &main_;
    wanted_ = 0;
    started_ = false;
    stopped_ = false;
    note_count_ = 0;
    heading_count_ = 0;
    head_.title.set = false;
    for (auto& m : head_.meta) m.set = false;
    for (auto& m : head_.record) m.set = false;
    head_.lines_per_page = head_.even_offset = head_.odd_offset = head_.columns = -1;
    // The page is titled by the file's name without its folders.
    for (const char* p = name; *p; ++p)
        if (*p == '/' || *p == '\\') name = p + 1;
    size_t n = std::min(std::strlen(name), sizeof name_ / 3);
    head_.name = name_;
    head_.name_size = sanitize_utf8(name_, name, n);
    stop_n_ = 0;
    index_.clear();
    stop_count_ = 0;
    seq_end_ = note_from_ = 0;
}

// The page's head, once, before the first piece of its body.
void Structure::start() {
    // The flag is set even when the rendering has no head, because the short path in
    // begin_content() tests it and keep_head() stops gathering by it.
    if (started_) return;
    started_ = true;
    if (r_.head) r_.head(out_, head_, head_text_, head_attr_);
}

// A piece that stands as an item of its own; the gap before it, if the
// item before it ended its line.
void Structure::put_item(Context& c, std::string_view piece) {
    // An empty piece leaves the gap pending, so it is written before the next piece that has
    // something in it.
    if (piece.empty()) return;
    if (c.gap_pending) c.sink->put(r_.gap.data(), r_.gap.size());
    c.sink->put(piece.data(), piece.size());
    // In Markdown a block tag ends its line and so calls for an empty line after it, while the
    // opening of a heading does not, and the heading's text follows directly.
    c.gap_pending = piece.back() == '\n';
}

// A paragraph's first piece: the gap before it, whatever the piece.
void Structure::put_lead(Context& c, std::string_view piece) {
    // Unlike put_item(), this writes the gap even for an empty piece: Markdown opens a paragraph
    // with nothing, and the empty line is what sets it apart.
    if (c.gap_pending) c.sink->put(r_.gap.data(), r_.gap.size());
    c.sink->put(piece.data(), piece.size());
    c.gap_pending = false;
}

// A piece with its numbers: '%' the number, '^' the count; a backslash
// before either writes that character itself (Markdown's footnote label
// begins with a caret); a piece never ends with a backslash.
//
// (A loop of its own: find_first_of searches the set of three for each
// byte of the piece.)
void Structure::put_numbered(Sink& out, std::string_view piece, long number, long count) {
    size_t at = 0;
    for (size_t k = 0; k < piece.size(); ++k) {
        const char mark = piece[k];
        if (mark != '%' && mark != '^' && mark != '\\') continue;
        out.put(piece.data() + at, k - at);
        if (mark == '\\') {  // the renderings' pieces never end with one
            out.put(piece.data() + ++k, 1);
        } else {
            out.put_number(static_cast<long long>(mark == '%' ? number : count));
        }
        at = k + 1;
    }
    out.put(piece.data() + at, piece.size() - at);
}

// ---------------------------------------------------------------------------
// Attributes: the open elements follow the toggles lazily, at the next
// content, so that a toggle between two paragraphs opens nothing empty.

// A closing piece; one that hugs the text goes before the blanks just
// written, as far as the buffer still holds them.
void Structure::put_closer(Context& c, std::string_view t) {
    if (!r_.attrs_hug_text) return c.sink->put(t.data(), t.size());
    std::string_view held = c.sink->pending();
    size_t k = 0;
    while (k < held.size() && (held[held.size() - 1 - k] == ' ' || held[held.size() - 1 - k] == '\t')) ++k;
    char room[64];
    std::string longer;  // the blanks when they are more than the room holds, which is rare
    const char* blanks = room;
    if (k <= sizeof room) {
        std::memcpy(room, held.data() + held.size() - k, k);
    } else {
        longer.assign(held.data() + held.size() - k, k);
        blanks = longer.data();
    }
    c.sink->done(c.sink->room(0) - k);
    c.sink->put(t.data(), t.size());
    c.sink->put(blanks, k);
}

void Structure::close_unwanted(Context& c) {
    int keep = 0;
    while (keep < c.attr_depth && (wanted_ >> c.attrs[keep] & 1)) ++keep;
    while (c.attr_depth > keep) {
        --c.attr_depth;
        put_closer(c, r_.attr_close[c.attrs[c.attr_depth]]);
    }
}

void Structure::close_attrs(Context& c) {
    while (c.attr_depth > 0) {
        --c.attr_depth;
        put_closer(c, r_.attr_close[c.attrs[c.attr_depth]]);
    }
}

// The attributes wanted and not open, opened in the order of their bits.
void Structure::open_wanted(Context& c) {
    unsigned open = 0;
    for (int k = 0; k < c.attr_depth; ++k) open |= 1u << c.attrs[k];
    for (unsigned want = wanted_ & ~open; want != 0; want &= want - 1) {
        const auto a = static_cast<uint8_t>(std::countr_zero(want));
        c.attrs[c.attr_depth++] = a;
        std::string_view t = r_.attr_open[a];
        c.sink->put(t.data(), t.size());
    }
}

// ---------------------------------------------------------------------------
// Lines and paragraphs

// Before content: the paragraph, row or cell it goes into opened, a
// pending line break written, the line's leading blanks, the attributes.
void Structure::begin_content(Context& c) {
    // The most common case first: the next line of a paragraph.
    if (c.pending_break && c.attrs_ok && c.held_n == 0 && c.anchors_n == 0 && c.para == Para::Plain && started_) {
        c.sink->put(r_.line_break.data(), r_.line_break.size());
        c.pending_break = false;
        c.line_content = c.ready = true;
        return;
    }
    // Content that goes on where content was written last, with nothing
    // asked for since (a part of a table's cell after a sequence, a mark
    // within a line): no step below writes or changes a thing.
    if (c.ready && c.attrs_ok && c.line_content && !c.pending_break && !c.gap_pending && c.held_n == 0 &&
        c.anchors_n == 0 && c.tab_to == 0 && c.lead_tabs == 0 && c.overprint != 1 && started_ &&
        (top(c) == Container::Table ? c.cell_open && !c.cell_ended
                                    : top(c) == Container::Heading || c.para != Para::None))
        return;
    start();
    const bool line_start = !c.line_content;
    bool cell = false;
    switch (top(c)) {
        case Container::Flow:
        case Container::Note:
            if (c.para == Para::None) {
                close_attrs(c);
                c.para = c.center_line ? Para::Center : Para::Plain;
                const bool later_note_para = top(c) == Container::Note && c.wrote_item && !r_.note_para_open.empty();
                put_lead(c, c.para == Para::Center ? r_.center_open
                            : later_note_para      ? r_.note_para_open
                                                   : r_.para_open);
                c.para_from = c.sink->pending().size();
                c.para_flushes = c.sink->flushes();
                c.wrote_item = true;
                if (r_.tabs == Rendering::Tabs::Grid && c.para == Para::Plain) start_grid(c);
            } else if (c.pending_break) {
                close_unwanted(c);
                c.sink->put(r_.line_break.data(), r_.line_break.size());
            }
            break;
        case Container::Heading:
            if (c.pending_break) {
                close_unwanted(c);
                c.sink->put(r_.heading_line_break.data(), r_.heading_line_break.size());
            }
            break;
        case Container::Table:
            cell = true;
            // Rows stand together; a table with a rule stands apart from what is before it.
            if (c.gap_pending && !c.row_open && c.columns == 0 && !r_.table_rule.empty())
                c.sink->put(r_.gap.data(), r_.gap.size());
            c.gap_pending = false;
            if (!c.row_open) {
                c.sink->put(r_.row_open.data(), r_.row_open.size());
                c.row_open = true;
            }
            if (c.cell_ended) {
                close_attrs(c);
                if (c.columns > 0 && c.cells >= c.columns && !r_.cell_join.empty()) {
                    c.sink->put(r_.cell_join.data(), r_.cell_join.size());
                } else {
                    c.sink->put(r_.cell_close.data(), r_.cell_close.size());
                    c.sink->put(r_.cell_sep.data(), r_.cell_sep.size());
                    c.cell_open = false;
                }
                c.cell_ended = false;
            }
            if (!c.cell_open) {
                // A cell stands in the column of the stop it starts at:
                // the columns before it that the row skipped are empty
                // cells (but past the first row's columns, where a
                // rendering joins the cells into its last).
                int column = c.cell_column;
                if (c.columns > 0 && !r_.cell_join.empty()) column = std::min(column, c.columns - 1);
                for (; c.cells < column; ++c.cells) {
                    c.sink->put(r_.cell_open.data(), r_.cell_open.size());
                    c.sink->put(r_.cell_close.data(), r_.cell_close.size());
                    c.sink->put(r_.cell_sep.data(), r_.cell_sep.size());
                }
                c.sink->put(r_.cell_open.data(), r_.cell_open.size());
                c.cell_open = true;
                ++c.cells;
            }
            break;
    }
    c.pending_break = false;
    // (A table's rows are lines where tabs are blanks: their leading blanks too.)
    if (c.held_n > 0 && r_.keep_leading_blanks && (!cell || r_.tabs == Rendering::Tabs::Blanks))
        c.sink->put(c.held, c.held_n);
    c.held_n = 0;
    if (line_start) grid_mark(c, Grid::line_mark);
    if (c.overprint == 1 && !cell) {
        // The attributes open over the line break reopen inside the piece,
        // which closes them before its own end (a piece there is).
        if (!r_.overprint_open.empty()) close_attrs(c);
        c.sink->put(r_.overprint_open.data(), r_.overprint_open.size());
        c.overprint = 2;
    }
    // The text after tabs placed at the last one's stop; a grid's tabs
    // before the line's text, its empty cells.
    if (c.tab_to > 0) {
        open_stop(c, c.tab_to);
        c.tab_to = 0;
    }
    for (; c.lead_tabs > 0; --c.lead_tabs) grid_mark(c, 0);
    close_unwanted(c);
    open_wanted(c);
    if (c.anchors_n > 0) {
        c.sink->put(c.anchors, c.anchors_n);
        c.anchors_n = 0;
    }
    c.attrs_ok = true;
    c.line_content = true;
    c.ready = true;
}

// A leading blank of the line, held until the line shows content; a line
// of blanks alone is an empty line.  A run too long to hold begins the line.
// Markdown writes no leading blank (four would begin code), however many.
void Structure::hold_blank(Context& c, char b) {
    if (c.held_n == sizeof c.held) {
        if (!r_.keep_leading_blanks) return;
        begin_content(c);
        c.blanks_begun = true;
    }
    if (c.line_content) {
        c.sink->put(&b, 1);
        return;
    }
    c.held[c.held_n++] = b;
}

void Structure::close_para(Context& c) {
    if (c.para == Para::None) return;
    close_attrs(c);
    close_line_pieces(c);
    end_grid(c);
    std::string_view t = c.para == Para::Center ? r_.center_close : r_.para_close;
    c.sink->put(t.data(), t.size());
    c.para = Para::None;
    c.pending_break = false;
    c.gap_pending = true;
    c.ready = false;
}

void Structure::end_row(Context& c) {
    if (!c.row_open) return;
    close_attrs(c);
    assert(c.cell_open);  // (a row opens with its first cell, and a cell closes to open the next)
    c.sink->put(r_.cell_close.data(), r_.cell_close.size());
    // A row of fewer cells than the first has the rest empty.
    if (r_.tabs != Rendering::Tabs::Blanks)
        for (; c.cells < c.columns; ++c.cells) {
            c.sink->put(r_.cell_sep.data(), r_.cell_sep.size());
            c.sink->put(r_.cell_open.data(), r_.cell_open.size());
            c.sink->put(r_.cell_close.data(), r_.cell_close.size());
        }
    c.sink->put(r_.row_close.data(), r_.row_close.size());
    c.row_open = c.cell_open = c.cell_ended = false;
    // The first row's cells are the table's columns: the rule after it says so.
    if (c.columns == 0) {
        c.columns = std::max(c.cells, 1);
        if (!r_.table_rule.empty()) {
            c.sink->put(r_.table_rule_open.data(), r_.table_rule_open.size());
            for (int k = 0; k < c.columns; ++k) c.sink->put(r_.table_rule.data(), r_.table_rule.size());
            c.sink->put("\n", 1);
        }
    }
    c.cells = 0;
    c.cell_column = 0;
}

// A hard line end: after content, a line break still to be written (the
// end of a centred paragraph); on an empty line, the paragraph's end.
void Structure::hard_end(Context& c) {
    close_line_pieces(c);
    if (c.grid.on) {
        // A paragraph whose first line has no tab is no table; while it
        // may be, each line begins where its start is marked.
        if (c.grid.lines == 1 && c.grid.line_tabs == 0) c.grid.on = false;
        c.attrs_ok = false;
    }
    c.lead_tabs = 0;
    c.tab_to = 0;
    c.soft_joined = false;
    switch (top(c)) {
        case Container::Flow:
        case Container::Note:
            if (c.line_content && c.para == Para::Plain)
                c.pending_break = true;
            else
                close_para(c);
            break;
        case Container::Heading:
            if (c.line_content) c.pending_break = true;
            break;
        case Container::Table: end_row(c); break;
    }
    c.line_content = c.blanks_begun = false;
    c.center_line = false;
    c.held_n = 0;
    c.ready = false;
}

// A run of the document's text, which may hold line feeds (a CR right
// before one is part of the line end): the lines of a plain paragraph in
// one loop while nothing else comes, each other line on its own.
void Structure::text(const uint8_t* p, size_t n, uint64_t offset) {
    const uint8_t* const start = p;
    const uint8_t* const end = p + n;
    while (p < end) {
        if (const uint8_t* from = runs_on(*cur_) ? p : resume(*cur_, p, end)) {
            p = run_on(*cur_, from, end, offset + static_cast<uint64_t>(from - start));
            if (p == end) return;
        }
        const uint64_t at = offset + static_cast<uint64_t>(p - start);
        const auto* lf = static_cast<const uint8_t*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
        size_t k = lf ? static_cast<size_t>(lf - p) : static_cast<size_t>(end - p);
        if (size_t line = lf && k > 0 && p[k - 1] == '\r' ? k - 1 : k; line > 0) text_line(p, line, at);
        if (!lf) return;
        p = lf + 1;
        if (runs_on(*cur_) && goes_on(*cur_, p, end)) {
            break_line(*cur_, at + k + 1);
        } else {
            settle_bad();
            resolved(TextKind::LineEnd, at + k);
        }
    }
}

// Which bytes begin a line that goes on the paragraph of the line before
// it: any but a blank, a tab and a line end, and where a line's start may
// begin a block, only those that begin none, as the start rule reads the
// character each becomes.
void Structure::mark_goes_on(Table& t) const {
    for (int b = 0; b < 256; ++b) {
        const Entry& e = t.entry[b];
        bool ends = b == ' ' || b == '\t' || b == '\r' || b == '\n';
        t.goes_on[b] = !ends && (!r_.line_lead || r_.plain_start(e.size == 1 ? static_cast<uint8_t>(e.bytes[0]) : 0));
    }
}

// A plain paragraph begun where a paragraph may be a table: a candidate
// until its lines say otherwise.
void Structure::start_grid(Context& c) {
    c.grid.on = true;
    c.grid.sink = c.sink;
    c.grid.flushes = c.sink->flushes();
    c.grid.lines = c.grid.marks = c.grid.line_tabs = 0;
    c.grid.tabs = -1;
    c.grid.inner = false;
}

// Where the next paragraph's first line begins, when from p on one empty
// line ends the paragraph that runs on and a line that would go on it
// follows; else nullptr.  Its end and the next one's start are then the
// two pieces alone: nothing is open within the paragraph (attributes,
// which its end would close), and it is one of the page's own (not a
// note's, whose later paragraphs open otherwise).  The pieces take the
// room of the empty line and the line feed before it.
const uint8_t* Structure::next_paragraph(const Context& c, const uint8_t* p, const uint8_t* end) const {
    if (p < end && *p == '\r') ++p;
    if (p == end || *p != '\n') return nullptr;
    if (top(c) != Container::Flow || c.attr_depth != 0 || wanted_ != 0 || para_turn_n_ == 0) return nullptr;
    ++p;
    return goes_on(c, p, end) ? p : nullptr;
}

// A line end in a paragraph that runs on: the line break, and the next
// line's columns counted from `next`, its first byte.
void Structure::break_line(Context& c, uint64_t next) {
    settle_bad();
    c.sink->put(r_.line_break.data(), r_.line_break.size());
    c.center_line = c.blanks_begun = false;
    restart_columns(c, next, 0);
}

// The bad bytes of a line told before what follows its end is written.
void Structure::settle_bad() {
    if (!bad_told_) return;
    bad_told_ = false;
    reporter_.settle_bad();
}

// Whether the text goes on a line of a plain paragraph that has begun,
// with nothing waiting to be written before it: then each line end that
// the next line's text follows at once is the line break alone, which
// run_on writes without the steps of a line end and a line's start.
bool Structure::runs_on(const Context& c) const { return c.ready && c.attrs_ok && plain_line(c); }

// Text that goes on within a line of a plain paragraph after a sequence
// that wrote nothing (most often an attribute toggled): its start is the
// attributes' pieces alone (begin_content's steps there; where the pieces
// hug the text, the blanks before its first other byte go first), and
// the run goes on from there as runs_on has it; at a line's start, as
// goes_on has a line go on.  Where the run goes on, or nullptr where the
// text takes a line's steps: at a line end or a tab, which those steps
// take first.
const uint8_t* Structure::resume(Context& c, const uint8_t* p, const uint8_t* end) {
    if (!plain_line(c) || c.blanks_begun) return nullptr;
    if (!c.line_content) {
        // A line's start after a sequence: the paragraph goes on there
        // when the line's text begins at once (the line break first).
        if (!c.pending_break || !goes_on(c, p, end)) return nullptr;
        begin_content(c);
        return p;
    }
    assert(!c.pending_break);  // (a line break waits only at a line's start)
    const uint8_t* word = p;
    if (r_.attrs_hug_text)
        while (word < end && *word == ' ') ++word;
    if (word == end || *word == '\n' || *word == '\r' || *word == '\t') return nullptr;
    if (word != p) c.sink->put(reinterpret_cast<const char*>(p), static_cast<size_t>(word - p));
    begin_content(c);
    return word;
}

// The lines from p on while runs_on holds: returns where it stopped, at
// the end, or at a byte a line's steps take (a tab, a lone CR, a line end
// that the paragraph does not go on after, or after a line with bytes
// that are no characters, whose warning is told first).
//
// One loop writes in place, for most lines are a copy and a line break:
// the room it takes, most_per_byte a byte, holds a line break for the
// byte of the line feed, and the copy's whole stores within the sink's
// slack.
const uint8_t* Structure::run_on(Context& c, const uint8_t* p, const uint8_t* end, uint64_t offset) {
    static_assert(most_per_byte >= 8, "a line break takes the room of its line feed");
    const uint8_t* const start = p;
    const uint8_t* line = p;  // the current line's first byte
    const Table& t = inline_table(c);
    Sink& sink = *c.sink;
    // A line's start is told to the Context once, where the loop stops:
    // nothing within it reads the columns or the line's marks.
    auto stop = [&](char* out) {
        sink.done(out);
        if (line != start) {
            c.center_line = c.blanks_begun = false;
            restart_columns(c, offset + static_cast<uint64_t>(line - start), 0);
        }
        if (p > line) c.last = p[-1];
        return p;
    };
    while (p < end) {
        if (sink.free() < 64 * most_per_byte) sink.flush();
        const uint8_t* const part_end = p + std::min(static_cast<size_t>(end - p), sink.free() / most_per_byte);
        char* out = sink.room(0);
        for (;;) {
            // The copy turns the lines that go on by itself, until a byte
            // of a line is told to the Reporter: then each line end stops.
            if (bad_told_) {
                const uint8_t* q = t.copy(start, p, part_end, out, t);
                out += q - p;
                p = q;
            } else {
                const uint8_t* at = line;
                p = t.copy_lines(start, p, part_end, out, t, line_break_, line);
                if (line != at) c.grid.on = false;  // a line ended there, as below
            }
            if (p == part_end) break;
            // A line feed (the common stop, before part_end by the test
            // above), a CR before one, or any other byte the copy stops at.
            const uint8_t* lf = p;
            if (*p != '\n') {
                if (*p != '\r' && *p != '\t') {
                    const Entry& e = t.entry[*p];
                    std::memcpy(out, &e, sizeof e);
                    out += e.size;
                    if (e.bad) {
                        bad_told_ = true;
                        reporter_.bad_byte(offset + static_cast<uint64_t>(p - start), *p);
                    }
                    ++p;
                    continue;
                }
                if (*p != '\r' || end - p < 2 || p[1] != '\n' || p + 1 >= part_end) return stop(out);
                lf = p + 1;
            }
            if (bad_told_) return stop(out);
            const uint8_t* next = lf + 1;
            // The end of a paragraph's first line that may have begun a
            // table: no tab came (it stops the loop), so it is none.
            c.grid.on = false;
            if (goes_on(c, next, end)) {
                // (The line's last byte is not kept as the one to strike
                // over: the next line's text comes before any stop.)
                std::memcpy(out, line_break_.bytes, sizeof line_break_.bytes);
                out += line_break_.size;
            } else {
                // A paragraph's end after one empty line, and the next one's start.
                next = next_paragraph(c, next, part_end);
                if (!next) return stop(out);
                std::memcpy(out, para_turn_, sizeof para_turn_);
                out += para_turn_n_;
                c.para_from = static_cast<size_t>(out - sink.pending().data());
                c.para_flushes = sink.flushes();
                c.wrote_item = true;
                if (r_.tabs == Rendering::Tabs::Grid) {
                    // It may be a table: its first line marked where it
                    // begins, as a line's steps mark it.
                    sink.done(out);
                    start_grid(c);
                    grid_mark(c, Grid::line_mark);
                }
            }
            p = line = next;
        }
        sink.done(out);
    }
    return stop(sink.room(0));
}

// ---------------------------------------------------------------------------
// A line printed over the one before it
//
// A line of underscores (and blanks) typed over a line of text underlines
// the characters it stands under, where the page has an underline.  Its
// text is held until its end, while the line under it is still in the
// sink as the page wrote it (the sink not flushed since): that line is
// written again with the underline's pieces around the columns the
// underscores cover.  Any other line printed over one is written as a
// line of its own, marked.

// Where the text of the line just ended begins in the sink's bytes (kept
// with the sink's flushes then, to know the line is still there), or
// npos when it cannot be underlined: a plain paragraph's line, after the
// last line end in the buffer (or at its start, when nothing was ever
// handed on), nothing after the pieces that open it but text (characters,
// references, escapes), so that the underline's pieces nest in what is open.
size_t Structure::under_start(const Context& c) const {
    constexpr size_t none = std::string_view::npos;
    if (r_.attr_open[2].empty() || c.para != Para::Plain || c.grid.on ||
        (top(c) != Container::Flow && top(c) != Container::Note))
        return none;
    std::string_view out = c.sink->pending();
    size_t line = out.rfind('\n');
    if (line == none && c.sink->flushes() > 0) return none;
    size_t at = line + 1;  // (npos + 1: the buffer's start)
    // A paragraph's first line begins after the piece that opens the
    // paragraph, which takes no column of the line.
    if (c.para_flushes == c.sink->flushes()) at = std::max(at, c.para_from);
    while (at < out.size() && out[at] == '<') {
        size_t close = out.find('>', at);
        if (close == none) return none;
        at = close + 1;
    }
    if (at == out.size() || out.find('<', at) != none) return none;
    // Where attributes are marked with characters (Markdown's emphasis),
    // none stands among the text: only escaped characters.
    if (r_.line_lead)
        for (size_t k = at; k < out.size(); ++k) {
            if (out[k] == '\\')
                ++k;
            else if (out[k] == '*' || out[k] == '_' || out[k] == '~')
                return none;
        }
    return at;
}

// Holds the text of a line printed over one, while it is underscores and
// blanks: true when it is held, else the line is let go (written as it
// came, the text after it too).
bool Structure::hold_over(Context& c, const uint8_t* p, size_t n, uint64_t offset) {
    bool rule = n <= sizeof c.over - c.over_n;
    for (size_t k = 0; rule && k < n; ++k) rule = p[k] == '_' || p[k] == ' ';
    if (!rule) {
        release_over(c);
        return false;
    }
    if (c.over_n == 0) c.over_at = offset;
    std::memcpy(c.over + c.over_n, p, n);
    c.over_n += n;
    return true;
}

// The held line written as it came, a line of its own marked.
void Structure::release_over(Context& c) {
    if (c.overprint != 3) return;
    c.overprint = 1;
    if (c.over_n == 0) return;
    char held[sizeof c.over];
    size_t n = c.over_n;
    std::memcpy(held, c.over, n);
    c.over_n = 0;
    text_line(reinterpret_cast<const uint8_t*>(held), n, c.over_at);
}

// The line under the held one written again, its characters under the
// underscores within the underline's pieces.  A character is a UTF-8
// character (a combining mark takes no column), a character reference,
// or, where the rendering escapes with backslashes, an escape and its
// character.
void Structure::underline_under(Context& c) {
    c.overprint = 0;
    const size_t held = c.over_n;
    c.over_n = 0;
    Sink& sink = *c.sink;
    std::string under(sink.pending().substr(c.under_from));
    sink.done(sink.room(0) - under.size());
    const std::string_view open = r_.attr_open[2], close = r_.attr_close[2];
    bool on = false;
    size_t column = 0;
    for (size_t i = 0; i < under.size();) {
        size_t j = i + 1;
        const auto b = static_cast<uint8_t>(under[i]);
        bool takes_column = true;
        if (b == '&') {
            size_t semi = under.find(';', i);
            j = semi == std::string::npos ? i + 1 : semi + 1;
        } else if (b == '\\' && r_.line_lead && i + 1 < under.size()) {
            j = i + 2;
        } else if (b >= 0xC0) {
            while (j < under.size() && (static_cast<uint8_t>(under[j]) & 0xC0) == 0x80) ++j;
            // U+0300 to U+036F, the combining marks, are 0xCC 0x80 to 0xCD
            // 0xAF; U+00AD, a soft hyphen, is 0xC2 0xAD: neither is a column.
            const auto next = j - i == 2 ? static_cast<uint8_t>(under[i + 1]) : 0;
            takes_column = !(b == 0xCC || (b == 0xCD && next < 0xB0) || (b == 0xC2 && next == 0xAD));
        }
        if (takes_column) {
            bool want = column < held && c.over[column] == '_';
            if (want != on) {
                std::string_view piece = want ? open : close;
                sink.put(piece.data(), piece.size());
                on = want;
            }
            ++column;
        }
        sink.put(under.data() + i, j - i);
        i = j;
    }
    if (on) sink.put(close.data(), close.size());
}

// Text of one line, outside tables: tabs are the rendering's tab piece
// when it has one of its own (a tab stop the page keeps), else they stay
// in the text.
void Structure::text_line(const uint8_t* p, size_t n, uint64_t offset) {
    Context& c = *cur_;
    settle_hyphen(c, false);
    assert(n > 0);  // (a line's text: its callers hand on no empty one)
    if (c.overprint == 3 && hold_over(c, p, n, offset)) return;
    if (c.overstrike) {
        size_t k = strike_over(c, p, offset);
        p += k;
        n -= k;
        offset += k;
        if (n == 0) return;
    }
    c.last = p[n - 1];
    if (top(c) == Container::Table && r_.tabs != Rendering::Tabs::Blanks) return text_part(p, n, offset);
    while (n > 0) {
        const auto* tab = static_cast<const uint8_t*>(std::memchr(p, '\t', n));
        size_t k = tab ? static_cast<size_t>(tab - p) : n;
        if (k > 0) text_part(p, k, offset);
        if (!tab) return;
        put_tab(*cur_, column_of(*cur_, offset + k), offset + k + 1);
        p += k + 1;
        n -= k + 1;
        offset += k + 1;
    }
}

// ---------------------------------------------------------------------------
// Tabs and their stops

// The ruler in force: its first record's stops (the second is the one it
// replaces), as columns from its left margin, where a line begins.  Both
// types of stop are stops alike.
void Structure::keep_ruler(const seqscan::Sequence& s) {
    const Field* f = field_of(s, "image1", FieldType::Text);
    if (!f) return;
    long left = 1;
    for (size_t k = 0; k < f->size; ++k)
        if (f->text[k] == 'L') left = static_cast<long>(k) + 1;
    stop_count_ = 0;
    for (size_t k = 0; k < f->size && stop_count_ < static_cast<int>(std::size(stops_)); ++k) {
        long column = static_cast<long>(k) + 1 - left;
        if ((f->text[k] == '!' || f->text[k] == '#') && column > 0) stops_[stop_count_++] = column;
    }
}

// The column (0 the line's first) of the byte at document offset `at`:
// each byte of text since col_from takes one, a sequence's bytes none.
long Structure::column_of(const Context& c, uint64_t at) const {
    uint64_t bytes = at > c.col_from ? at - c.col_from : 0;
    return c.col_at + static_cast<long>(bytes > c.col_skip ? bytes - c.col_skip : 0);
}

void Structure::restart_columns(Context& c, uint64_t at, long column) {
    c.col_from = at;
    c.col_skip = 0;
    c.col_at = column;
}

// The stop a tab at `column` moves to, and its number among the line's
// stops (1 the first): the ruler's next, and past its last (or with no
// ruler) one every 8 columns.
long Structure::stop_after(long column, int* number) const {
    int k = 0;
    while (k < stop_count_ && stops_[k] <= column) ++k;
    if (k < stop_count_) {
        *number = k + 1;
        return stops_[k];
    }
    long last = stop_count_ > 0 ? stops_[stop_count_ - 1] : 0;
    long stop = (std::max(column, last) / 8 + 1) * 8;
    *number = stop_count_ + static_cast<int>(stop / 8 - last / 8);
    return stop;
}

// A tab at column `from`, outside a table's cells: the columns go on at
// document offset `next` from its stop.
void Structure::put_tab(Context& c, long from, uint64_t next) {
    int number;
    long stop = stop_after(from, &number);
    restart_columns(c, next, stop);
    if (r_.tabs == Rendering::Tabs::Stops && c.soft_joined) {
        // The page runs the document's lines on: a stop would stand over
        // the text before it.  (A line the page joins holds content: the
        // soft line end that joins it came after some.)
        begin_content(c);
        return c.sink->put(r_.tab.data(), r_.tab.size());
    }
    if (r_.tabs == Rendering::Tabs::Stops) {  // placed when the text after it comes
        c.tab_to = stop;
        c.attrs_ok = c.ready = false;
        return;
    }
    if (!c.line_content || c.blanks_begun) {
        if (r_.tabs == Rendering::Tabs::Grid) ++c.lead_tabs;
        for (long k = from; k < stop; ++k) hold_blank(c, ' ');
        return;
    }
    begin_content(c);
    if (r_.tabs == Rendering::Tabs::Grid) {
        // The attributes end before the blanks, so that each cell holds its own.
        close_attrs(c);
        c.attrs_ok = c.ready = false;
        grid_mark(c, static_cast<uint16_t>(std::min(stop - from, 0xFFFEL)));
    }
    static constexpr char blanks[8] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    for (long left = stop - from; left > 0; left -= 8) c.sink->put(blanks, static_cast<size_t>(std::min(left, 8L)));
}

// An indent mark moves to the next stop as a tab does; where tabs are not
// blanks it is the rendering's tab piece.
void Structure::put_indent(Context& c, uint64_t at) {
    if (r_.tabs == Rendering::Tabs::Blanks) return put_tab(c, column_of(c, at), at);
    int number;
    restart_columns(c, seq_end_, stop_after(column_of(c, at), &number));
    if (!c.line_content || c.blanks_begun) return hold_blank(c, '\t');
    begin_content(c);
    c.sink->put(r_.tab.data(), r_.tab.size());
}

// The text after a tab placed at its stop; the attributes open within it.
void Structure::open_stop(Context& c, long column) {
    close_stop(c);
    close_attrs(c);
    put_numbered(*c.sink, r_.tab_stop_open, column, 0);
    c.stop_open = true;
    c.attrs_ok = c.ready = false;
}

void Structure::close_stop(Context& c) {
    if (!c.stop_open) return;
    close_attrs(c);
    c.sink->put(r_.tab_stop_close.data(), r_.tab_stop_close.size());
    c.stop_open = false;
    c.attrs_ok = c.ready = false;
}

// The pieces a line's text stands in closed at its end: a tab's placed
// text, and an overprinted line's own.
void Structure::close_line_pieces(Context& c) {
    close_stop(c);
    if (c.overprint == 2) {
        close_attrs(c);
        c.sink->put(r_.overprint_close.data(), r_.overprint_close.size());
        c.attrs_ok = c.ready = false;
    }
    c.overprint = 0;
}

// Where a tab's blanks (or a line) begin in a grid's paragraph.
void Structure::grid_mark(Context& c, uint16_t blanks) {
    Grid& g = c.grid;
    if (!g.on) return;
    if (g.sink != c.sink || g.marks == Grid::most) {
        g.on = false;
        return;
    }
    if (blanks == Grid::line_mark) {
        if (g.lines == 1) g.tabs = g.line_tabs;
        if (g.lines > 1 && g.line_tabs != g.tabs) {
            g.on = false;
            return;
        }
        ++g.lines;
        g.line_tabs = 0;
    } else {
        ++g.line_tabs;
        g.inner |= g.lines == 1 && blanks > 0;
    }
    g.mark[g.marks++] = {static_cast<uint32_t>(c.sink->pending().size()), blanks};
}

// A paragraph's end: when it has two lines or more, each of them holds
// as many tabs as the first, which has one after its text (tabs before
// it alone indent), and all of it is still in the buffer, it is
// written again as a table, a row a line and a cell the text between two
// tabs, the first row its head.
void Structure::end_grid(Context& c) {
    Grid& g = c.grid;
    if (!g.on) return;
    g.on = false;
    if (g.lines == 1) g.tabs = g.line_tabs;
    if (g.lines < 2 || !g.inner || g.line_tabs != g.tabs || g.sink != c.sink || g.flushes != c.sink->flushes()) return;
    std::string_view held = c.sink->pending();
    std::string table;
    table.reserve(held.size() - g.mark[0].at + 64);
    const std::string_view line_break = r_.line_break;
    for (int k = 0, row = 0; k < g.marks; ++row) {
        size_t at = g.mark[k++].at;  // the line's start
        table += '|';
        for (;;) {
            bool last = k == g.marks || g.mark[k].blanks == Grid::line_mark;
            size_t end = last ? (k == g.marks ? held.size() : g.mark[k].at - line_break.size()) : g.mark[k].at;
            table += ' ';
            table.append(held.data() + at, end - at);
            table += " |";
            if (last) break;
            at = end + g.mark[k++].blanks;
        }
        table += '\n';
        if (row == 0) {
            table += r_.table_rule_open;
            for (int cell = 0; cell <= g.tabs; ++cell) table += r_.table_rule;
            table += '\n';
        }
    }
    table.pop_back();  // the paragraph's closing piece ends the last row
    c.sink->done(c.sink->room(0) - (held.size() - g.mark[0].at));
    c.sink->put(table);
}

// The marks a typist made by backspacing over a character: the mark
// struck over it as the combining character that draws it, in UTF-8.
// clang-format off
constexpr struct {
    uint8_t struck;
    char utf8[3];
} combining_marks[] = {
    // struck  mark
    {'_',  "\xCC\xB2"},  // U+0332 low line: underlined
    {'=',  "\xCC\xB3"},  // U+0333 double low line
    {'-',  "\xCC\xB6"},  // U+0336 long stroke overlay: struck out
    {'/',  "\xCC\xB8"},  // U+0338 long solidus overlay
    {'\'', "\xCC\x81"},  // U+0301 acute accent
    {'`',  "\xCC\x80"},  // U+0300 grave accent
    {'^',  "\xCC\x82"},  // U+0302 circumflex
    {'~',  "\xCC\x83"},  // U+0303 tilde
    {'"',  "\xCC\x88"},  // U+0308 diaeresis
    {',',  "\xCC\xA7"},  // U+0327 cedilla
    {'.',  "\xCC\xA3"},  // U+0323 dot below
};
// clang-format on

// The character after a backspace: a mark of combining_marks is written
// as its combining character, the character struck over itself (a typist's
// bold) once, which it already is; any other stands after the last, as it
// is not a mark.  `p` holds at least one byte; returns the bytes taken
// (0 or 1).
size_t Structure::strike_over(Context& c, const uint8_t* p, uint64_t offset) {
    c.overstrike = false;
    if (*p == c.last) return 1;
    for (const auto& m : combining_marks) {
        if (m.struck != *p) continue;
        c.sink->put(m.utf8, 2);
        return 1;
    }
    // A mark struck before its character: the character, then the mark
    // over it, when the mark's bytes are still the last in the buffer.
    for (const auto& m : combining_marks) {
        if (m.struck != c.last) continue;
        const Entry& e = inline_table(c).entry[c.last];
        std::string_view held = c.sink->pending();
        if (held.size() < e.size || held.substr(held.size() - e.size) != std::string_view(e.bytes, e.size)) break;
        c.sink->done(c.sink->room(0) - e.size);
        put_escaped(*c.sink, inline_table(c), p, 1, [&](size_t) { reporter_.bad_byte(offset, *p); });
        c.sink->put(m.utf8, 2);
        c.last = *p;
        return 1;
    }
    return 0;
}

// A soft hyphen written once what follows it is known: at a soft line end
// it joins the word's two parts.
void Structure::settle_hyphen(Context& c, bool at_wrap) {
    if (!c.soft_hyphen) return;
    c.soft_hyphen = false;
    std::string_view t = at_wrap ? r_.wrap_hyphen : r_.soft_hyphen;
    c.sink->put(t.data(), t.size());
}

void Structure::text_part(const uint8_t* p, size_t n, uint64_t offset) {
    Context& c = *cur_;
    const uint8_t* const start = p;
    auto bad = [&](size_t i) {
        bad_told_ = true;
        reporter_.bad_byte(offset + static_cast<uint64_t>(p - start) + i, p[i]);
    };
    if (c.ready && top(c) != Container::Table) return put_escaped(*c.sink, inline_table(c), p, n, bad);
    const uint8_t* const end = p + n;
    while (p < end) {
        while (p < end && (!c.line_content || c.blanks_begun) &&
               (*p == ' ' || (*p == '\t' && top(c) != Container::Table)))
            hold_blank(c, static_cast<char>(*p++));
        if (p == end) return;
        c.blanks_begun = false;
        if (top(c) == Container::Table) {
            // A tab ends the cell; the next is in the column of the stop it moves to.
            if (*p == '\t') {
                uint64_t at = offset + static_cast<uint64_t>(p - start);
                restart_columns(c, at + 1, stop_after(column_of(c, at), &c.cell_column));
                ++p;
                if (c.cell_open) c.cell_ended = true;
                continue;
            }
            const uint8_t* tab = static_cast<const uint8_t*>(std::memchr(p, '\t', static_cast<size_t>(end - p)));
            const uint8_t* stop = tab ? tab : end;
            begin_content(c);
            put_escaped(*c.sink, raw_, p, static_cast<size_t>(stop - p), bad);
            p = stop;
            continue;
        }
        // Blanks within a line before attributes open go before their pieces.
        if (r_.attrs_hug_text && c.line_content && !c.attrs_ok) {
            const uint8_t* word = p;
            while (word < end && *word == ' ') ++word;
            c.sink->put(reinterpret_cast<const char*>(p), static_cast<size_t>(word - p));
            p = word;
            if (p == end) return;
        }
        // The line's first text: what would begin a block there is escaped.
        const bool lead = !c.line_content && r_.line_lead;
        begin_content(c);
        // (A line of text whose first character begins no block needs no more.)
        const bool heading = top(c) == Container::Heading;
        const Entry& first = inline_table(c).entry[*p];
        if (lead && (heading || !r_.plain_start(first.size == 1 ? static_cast<uint8_t>(first.bytes[0]) : 0))) {
            // The rule reads the characters the bytes become, a byte that
            // becomes more than one byte none of those it looks for: a
            // high byte of some sets is a full stop, a bracket or a dash.
            const Table& t = inline_table(c);
            uint8_t chars[16];
            size_t m = std::min(sizeof chars, static_cast<size_t>(end - p));
            for (size_t k = 0; k < m; ++k) {
                const Entry& e = t.entry[p[k]];
                chars[k] = e.size == 1 ? static_cast<uint8_t>(e.bytes[0]) : 0;
            }
            size_t k = r_.line_lead(chars, m, heading);
            if (k < m) {
                put_escaped(*c.sink, inline_table(c), p, k, bad);
                c.sink->put("\\", 1);
                p += k;
            }
        }
        put_escaped(*c.sink, inline_table(c), p, static_cast<size_t>(end - p), bad);
        return;
    }
}

void Structure::resolved(TextKind kind, uint64_t offset) {
    Context& c = *cur_;
    if (c.overprint == 3) {
        // The held line ends: it underlines the line under it (whose end
        // was this line's start), or is written as it came.
        if (kind == TextKind::LineEnd && c.over_n > 0 && c.sink->flushes() == c.under_flushes &&
            c.under_from < c.sink->pending().size()) {
            underline_under(c);
            restart_columns(c, offset + 1, 0);
            c.last = 0;
            return;
        }
        release_over(c);
    }
    if (c.soft_hyphen && kind == TextKind::SoftLine) return settle_hyphen(c, true);
    settle_hyphen(c, false);
    // Only a character strikes over the one before it.
    c.overstrike = kind == TextKind::Backspace && c.line_content;
    if (kind != TextKind::Backspace) c.last = 0;
    switch (kind) {
        case TextKind::LineEnd:
            hard_end(c);
            restart_columns(c, offset + 1, 0);
            break;
        case TextKind::Overprint:
            // A line printed over one that holds nothing takes its place;
            // over one that holds something, it stands after it, marked.
            restart_columns(c, std::max(seq_end_, offset), 0);
            if (!c.line_content) {
                c.held_n = 0;
                c.lead_tabs = 0;
                c.tab_to = 0;
                c.blanks_begun = c.center_line = false;
                break;
            }
            hard_end(c);
            c.under_from = under_start(c);
            c.under_flushes = c.sink->flushes();
            c.overprint = c.under_from != std::string_view::npos ? 3 : 1;
            c.over_n = 0;
            c.attrs_ok = false;  // (the next line's piece opens on the slow path)
            break;
        case TextKind::SoftLine: restart_columns(c, std::max(seq_end_, offset), 0); [[fallthrough]];
        case TextKind::SoftSpace:
            if (!c.line_content) {
                hold_blank(c, ' ');
            } else {
                if (!r_.attrs_hug_text || c.attrs_ok) begin_content(c);
                bool wrap = kind == TextKind::SoftLine && (top(c) == Container::Flow || top(c) == Container::Note);
                std::string_view t = wrap ? r_.soft_line : std::string_view(" ");
                c.soft_joined |= wrap && t != "\n";
                c.sink->put(t.data(), t.size());
            }
            break;
        case TextKind::NonBreaking:
            begin_content(c);
            c.sink->put(r_.nbsp.data(), r_.nbsp.size());
            break;
        case TextKind::Bytes: break;
        case TextKind::Backspace:  // what it does is the next character's, which takes no column
            c.col_skip += 2;
            break;
    }
    // A blank the editor made takes the column its sequence does not.
    if (kind == TextKind::SoftSpace || kind == TextKind::NonBreaking) {
        if (c.col_skip > 0)
            --c.col_skip;
        else
            ++c.col_at;
    }
}

// ---------------------------------------------------------------------------
// Blocks

// A container's end: its paragraph, row or line, and its closing piece.
void Structure::end_inline(Context& c) {
    close_line_pieces(c);
    close_para(c);
    end_row(c);
    close_attrs(c);
    c.line_content = c.blanks_begun = c.pending_break = c.center_line = c.ready = false;
    c.held_n = 0;
    // A tab that ended the line places nothing in the block that follows,
    // and the lines the page joined there join nothing after it.
    c.tab_to = 0;
    c.lead_tabs = 0;
    c.soft_joined = false;
}

void Structure::pop(Context& c) {
    Open o = c.stack[c.depth - 1];
    end_inline(c);
    switch (o.type) {
        case Container::Flow:
            put_item(c, r_.block_close[o.piece]);
            if (&c == &main_ && c.sink == &footers_ && index_of(footer_roles, o.role) >= 0) {
                // The body goes on as it stood before the footer, which
                // wrote nothing of it: a gap only where one was due then.
                c.sink = &out_;
                c.gap_pending = body_gap_;
                --c.depth;
                return;
            }
            break;
        case Container::Heading: c.sink->put(r_.heading_close[o.piece].data(), r_.heading_close[o.piece].size()); break;
        case Container::Table: put_item(c, r_.table_close); break;
        case Container::Note: break;
    }
    c.gap_pending = true;
    --c.depth;
}

bool Structure::open_block(Role role, long number) {
    if (role == Role::Footnote) {
        if (cur_ == &note_) return false;
        // The reference stands where the footnote does; its body goes with the page's footnotes.
        begin_content(main_);
        ++note_count_;
        put_numbered(*main_.sink, r_.note_ref, number, note_count_);
        bool gap = note_.gap_pending && !r_.notes_tight;
        reset(note_, &notes_, Container::Note);
        restart_columns(note_, seq_end_, 0);
        note_from_ = seq_end_;
        if (gap) note_.sink->put(r_.gap.data(), r_.gap.size());
        put_numbered(*note_.sink, r_.note_open, number, note_count_);
        note_.gap_pending = !r_.note_open.empty() && r_.note_open.back() == '\n';
        cur_ = &note_;
        return true;
    }
    Context& c = *cur_;
    start();
    // A heading or a table holds no blocks: it ends first.
    while (top(c) == Container::Heading || top(c) == Container::Table) pop(c);
    end_inline(c);
    // (Merge conditions nested past the room for blocks open none.)
    if (c.depth == static_cast<int>(std::size(c.stack))) return false;
    if (int level = index_of(heading_roles, role); level >= 0) {
        c.stack[c.depth++] = {Container::Heading, role, level};
        if (c.gap_pending) c.sink->put(r_.gap.data(), r_.gap.size());
        put_numbered(*c.sink, r_.heading_open[level], 0, ++heading_count_);
        c.gap_pending = false;
    } else if (role == Role::Table) {
        c.stack[c.depth++] = {Container::Table, role, 0};
        c.columns = c.cells = c.cell_column = 0;
        put_item(c, r_.table_open);
    } else if (int flow = index_of(flow_roles, role); flow >= 0) {
        // A footer of the page's own flow is held, and written after the body.
        if (&c == &main_ && c.depth == 1 && index_of(footer_roles, role) >= 0) {
            c.sink = &footers_;
            body_gap_ = c.gap_pending;
            c.gap_pending = have_footers_;
            have_footers_ = true;
        }
        c.stack[c.depth++] = {Container::Flow, role, flow};
        put_item(c, r_.block_open[flow]);
    }
    c.wrote_item = true;
    return true;
}

void Structure::finish_note() {
    while (note_.depth > 1) pop(note_);
    end_inline(note_);
    if (!note_.wrote_item) note_.sink->put(r_.note_empty.data(), r_.note_empty.size());
    if (!r_.note_back.empty()) {
        if (note_.gap_pending) note_.sink->put(r_.gap.data(), r_.gap.size());
        put_numbered(*note_.sink, r_.note_back, 0, note_count_);
        note_.gap_pending = r_.note_back.back() == '\n';
    }
    put_item(note_, r_.note_close);
    cur_ = &main_;
    main_.ready = false;
    main_.col_skip += seq_end_ - note_from_;  // the footnote takes no column of the line
}

// A block closed while blocks opened inside it are open closes them too;
// a block that is not open is ignored.
void Structure::close_block(Role role) {
    if (role == Role::Footnote) {
        if (cur_ == &note_) finish_note();
        return;
    }
    auto find = [role](const Context& c) {
        for (int k = c.depth - 1; k >= 1; --k)
            if (c.stack[k].role == role) return k;
        return -1;
    };
    if (cur_ == &note_) {
        int at = find(note_);
        if (at >= 0) {
            while (note_.depth > at) pop(note_);
            return;
        }
        if (find(main_) < 0) return;
        finish_note();
    }
    int at = find(main_);
    if (at < 0) return;
    while (main_.depth > at) pop(main_);
}

// ---------------------------------------------------------------------------
// Merge print, page marks and the index

void Structure::put_field(Sink& out, const Table& t, const Field& f, uint64_t offset) {
    const auto* p = reinterpret_cast<const uint8_t*>(f.text);
    put_escaped(out, t, p, f.size, [&](size_t i) { reporter_.bad_byte(offset, p[i]); });
}

void Structure::put_template(Sink& out, std::string_view piece, std::string_view id, const Field& text, const Table& t,
                             uint64_t offset) {
    for (char ch : piece) {
        if (ch == '@')
            out.put(id.data(), id.size());
        else if (ch == '$')
            put_field(out, t, text, offset);
        else
            out.put(&ch, 1);
    }
}

// An instruction for printing as a labelled note: one of its own between
// paragraphs, or within the line it stands in.
void Structure::merge_note(const seqscan::Sequence& s, const char* label) {
    Context& c = *cur_;
    bool within = c.line_content || top(c) == Container::Heading || top(c) == Container::Table;
    const Table* t = &flow_;
    if (within) {
        begin_content(c);
        t = &inline_table(c);
        c.sink->put(r_.merge_open[1].data(), r_.merge_open[1].size());
    } else {
        start();
        end_inline(c);
        put_lead(c, r_.merge_open[0]);
    }
    Sink& out = *c.sink;
    auto word = [&](std::string_view w) { out.put(w.data(), w.size()); };
    auto value = [&](const char* name) {
        if (const Field* f = field_of(s, name, FieldType::Text)) put_field(out, *t, *f, s.offset);
    };
    word(label);
    word(r_.merge_label_close);
    switch (s.role) {
        case Role::DataFile:
        case Role::InsertDocument:
            word(" ");
            value("file");
            break;
        case Role::LoadVariables:
            if (const Field* f = field_of(s, "variables", FieldType::List))
                for (size_t i = 0; i < f->item_count; ++i) {
                    word(i == 0 ? " " : ", ");
                    put_field(out, *t, f->items[i], s.offset);
                }
            break;
        case Role::AskVariable:
            word(" ");
            value("variable");
            if (const Field* f = field_of(s, "prompt", FieldType::Text); f && f->size > 0) {
                word(": ");
                put_field(out, *t, *f, s.offset);
            }
            if (const Field* f = field_of(s, "length", FieldType::Number)) {
                word(" (at most ");
                out.put_number(static_cast<long long>(f->number));
                word(" characters)");
            }
            break;
        case Role::SetVariable:
            word(" ");
            value("variable");
            word(" to ");
            value("value");
            break;
        case Role::Message:
            word(" ");
            value("message");
            break;
        case Role::Repeat:
            if (const Field* f = field_of(s, "count", FieldType::Text); f && f->size > 0 && f->text[0] != '$') {
                word(" ");
                put_field(out, *t, *f, s.offset);
                word(" times");
            } else {
                word(" until the end of the data");
            }
            break;
        default: break;
    }
    if (within) {
        word(r_.merge_close[1]);
    } else {
        word(r_.merge_close[0]);
        c.gap_pending = true;
    }
    c.wrote_item = true;
}

// A condition's alternatives as blocks of their own: the first labelled
// with the condition, the second with "Otherwise".
void Structure::condition(const seqscan::Sequence& s) {
    Context& c = *cur_;
    auto innermost = [&c] {
        for (int k = c.depth - 1; k >= 1; --k)
            if (c.stack[k].role == Role::Condition || c.stack[k].role == Role::Otherwise) return k;
        return -1;
    };
    int at = innermost();
    if (s.role == Role::EndCondition) {
        if (at < 0) return;
        while (c.depth > at) pop(c);
        put_item(c, r_.cond_end);
        return;
    }
    if (s.role == Role::Otherwise) {
        if (at >= 0 && c.stack[at].role == Role::Condition)
            while (c.depth > at) pop(c);
        open_block(Role::Otherwise, 0);
        return;
    }
    // A condition with no block of its own writes no label either.
    if (!open_block(Role::Condition, 0)) return;
    if (const Field* f = field_of(s, "condition", FieldType::Text)) put_field(*c.sink, flow_, *f, s.offset);
    c.sink->put(r_.cond_label_close.data(), r_.cond_label_close.size());
    c.gap_pending = !r_.cond_label_close.empty() && r_.cond_label_close.back() == '\n';
}

// An anchor: within a line where it stands, else before the line's first
// content (so that a centred line still begins with CENTER); anchors past
// the room held for them begin the line, so that every one stands on the
// page.
void Structure::add_anchor(Context& c, std::string_view id) {
    if (r_.anchor.empty()) return;
    // The piece with its id where the piece has '@' (written once: the
    // parts before and after it copied whole).
    char piece[sizeof c.anchors];
    size_t n = 0;
    std::string_view rest = r_.anchor;
    for (;;) {
        size_t at = std::min(rest.find('@'), rest.size());
        std::string_view part = rest.substr(0, at);
        if (n + part.size() + (at < rest.size() ? id.size() : 0) > sizeof piece) return;
        std::memcpy(piece + n, part.data(), part.size());
        n += part.size();
        if (at == rest.size()) break;
        std::memcpy(piece + n, id.data(), id.size());
        n += id.size();
        rest.remove_prefix(at + 1);
    }
    if (c.line_content || c.anchors_n + n > sizeof c.anchors) {
        begin_content(c);
        c.sink->put(piece, n);
        return;
    }
    std::memcpy(c.anchors + c.anchors_n, piece, n);
    c.anchors_n += n;
}

void Structure::page_mark(const seqscan::Sequence& s) {
    if (const Field* f = field_of(s, "mark", FieldType::Text)) add_anchor(*cur_, mark_id(*f));
}

// A page reference: a link to its mark, the mark's name its text.
void Structure::page_reference(const seqscan::Sequence& s) {
    const Field* f = field_of(s, "mark", FieldType::Text);
    if (!f) return;
    Context& c = *cur_;
    begin_content(c);
    put_template(*c.sink, r_.page_ref, mark_id(*f), *f, inline_table(c), s.offset);
}

void Structure::index_entry(const seqscan::Sequence& s) {
    const Field* entry = field_of(s, "entry", FieldType::Text);
    if (!entry || entry->size == 0) return;
    const Field* sub = field_of(s, "subentry", FieldType::Text);
    const Field* bold = field_of(s, "boldface", FieldType::Flag);
    long id = index_.add({entry->text, entry->size}, sub ? std::string_view(sub->text, sub->size) : std::string_view(),
                         bold && bold->number != 0, s.offset);
    char name[3 + most_digits + 1] = {'i', 'x', '-'};
    add_anchor(*cur_, {name, static_cast<size_t>(write_number(name + 3, static_cast<long long>(id)) - name)});
}

namespace {

// A piece of the index split once where it has '@' (the entry's id) and
// '$' (its text), unless it is one written as it is (marks: false), its
// literal parts kept with 16 bytes after each so that a short one is
// copied in one store of 16.
class IndexPiece {
public:
    explicit IndexPiece(std::string_view piece, bool marks = true) {
        for (;;) {
            size_t at = marks ? std::min(piece.find_first_of("@$"), piece.size()) : piece.size();
            parts_.push_back({store_.size(), at});
            store_.append(piece.data(), at).append(pad, '\0');
            if (at == piece.size()) break;
            marks_.push_back(piece[at]);
            piece.remove_prefix(at + 1);
        }
    }
    bool empty() const { return marks_.empty() && parts_[0].size == 0; }
    // Written with "ix-" and the number `id` for '@' and, for '$', what
    // text(to) writes at `to`, where it has room for text_room bytes
    // (text_room at most Sink::block), returning its end.
    template <class Text>
    void put(Sink& out, long id, size_t text_room, Text&& text) const {
        for (size_t k = 0; k < marks_.size(); ++k) {
            put_part(out, k);
            if (marks_[k] == '@') {
                char* to = out.room(3 + most_digits);
                std::memcpy(to, "ix-", 3);
                out.done(write_number(to + 3, static_cast<long long>(id)));
            } else {
                out.done(text(out.room(text_room)));
            }
        }
        put_part(out, marks_.size());
    }
    // A piece written as it is.
    void put(Sink& out) const { put_part(out, 0); }

private:
    static constexpr size_t pad = 16;
    void put_part(Sink& out, size_t k) const {
        const Part& part = parts_[k];
        if (part.size > pad) return out.put(store_.data() + part.at, part.size);
        char* to = out.room(pad);
        std::memcpy(to, store_.data() + part.at, pad);
        out.done(to + part.size);
    }
    struct Part {
        size_t at, size;
    };
    std::string store_;
    std::vector<Part> parts_;  // the literal parts, before each mark and after the last
    std::string marks_;
};

}  // namespace

// The index at the page's end: its entries in the order of their bytes,
// an entry's places after its first as links numbered from 2.  The pieces
// are split at their marks once, the numbers written in place.
void Structure::write_index() {
    if (index_.empty()) return;
    Context& c = main_;
    put_item(c, r_.index_open);
    if (c.gap_pending) put_lead(c, "");
    Sink& out = *c.sink;
    const IndexPiece link(r_.index_link), more(r_.index_more), item_open(r_.index_item_open, false),
        item_close(r_.index_item_close, false), bold_open(r_.index_bold_open, false),
        bold_close(r_.index_bold_close, false);
    // A place's number is written as it is: no escaping has a digit among
    // its specials.
    for (char d = '0'; d <= '9'; ++d) assert(flow_utf8_.plain[static_cast<uint8_t>(d)]);
    // The longest name: an entry, ", " and a subentry.
    char name[255 + 2 + 255];
    bool is_open = false;
    long place = 1;
    index_.sorted([&](const IndexSort::Item& e) {
        if (!e.first) {
            ++place;
            if (more.empty()) return;
            more.put(out, e.id, most_digits * most_per_byte, [&](char* to) {
                if (place < 10) {  // most places
                    *to = static_cast<char>('0' + place);
                    return to + 1;
                }
                return write_number(to, static_cast<long long>(place));
            });
            return;
        }
        if (is_open) item_close.put(out);
        is_open = true;
        place = 1;
        std::string_view text = e.entry;
        if (!e.subentry.empty()) {
            std::memcpy(name, e.entry.data(), e.entry.size());
            std::memcpy(name + e.entry.size(), ", ", 2);
            std::memcpy(name + e.entry.size() + 2, e.subentry.data(), e.subentry.size());
            text = {name, e.entry.size() + 2 + e.subentry.size()};
        }
        item_open.put(out);
        if (e.bold) bold_open.put(out);
        link.put(out, e.id, text.size() * most_per_byte, [&](char* to) {
            return escape_to(to, flow_, reinterpret_cast<const uint8_t*>(text.data()), text.size(),
                             [&](size_t i) { reporter_.bad_byte(e.offset, static_cast<uint8_t>(text[i])); });
        });
        if (e.bold) bold_close.put(out);
    });
    item_close.put(out);  // (the index holds an entry, and its first place opens its item)
    c.gap_pending = true;
    put_item(c, r_.index_close);
    c.gap_pending = true;
}

// ---------------------------------------------------------------------------
// Sequences

// A text of the document's character set, its bytes converted, after a
// comma when the value holds one already; a text that does not fit is
// left out.
void Structure::keep_text(Head::Value& v, char*& out, const Field& f, uint64_t offset) {
    size_t n = std::min(f.size, size_t{255});
    if (n == 0) return;
    size_t room = sizeof v.text - static_cast<size_t>(out - v.text);
    if (room < 2 + n * sizeof(Glyph::utf8) + 16) return;
    if (out != v.text) {
        std::memcpy(out, ", ", 2);
        out += 2;
    }
    const auto* p = reinterpret_cast<const uint8_t*>(f.text);
    out += convert_into(out, value_, p, n, [&](size_t i) { reporter_.bad_byte(offset, p[i]); });
}

// A history sequence's value as the head shows it: its texts and its
// lists' items, a comma between two; a date as YYYY-MM-DD.
void Structure::keep_fields(Head::Value& v, const seqscan::Sequence& s) {
    char* out = v.text;
    for (size_t k = 0; k < s.field_count; ++k) {
        const Field& f = s.fields[k];
        switch (f.type) {
            case FieldType::Text: keep_text(v, out, f, s.offset); break;
            case FieldType::List:
                for (size_t i = 0; i < f.item_count; ++i) keep_text(v, out, f.items[i], s.offset);
                break;
            case FieldType::Date:
                if (out == v.text) {
                    int n = std::snprintf(out, sizeof v.text, "%04d-%02d-%02d", f.date.year, f.date.month, f.date.day);
                    out += std::min(static_cast<size_t>(n > 0 ? n : 0), sizeof v.text - 1);
                }
                break;
            case FieldType::Number:
            case FieldType::Flag: break;
        }
    }
    v.size = static_cast<size_t>(out - v.text);
    v.set = true;
}

void Structure::keep_head(const seqscan::Sequence& s) {
    if (started_ || !r_.head) return;
    if (s.kind == Kind::Layout) return keep_layout(s);
    if (s.kind != Kind::History) return;
    if (s.role == Role::Title) return keep_fields(head_.title, s);
    if (s.role == Role::Keystrokes) return keep_keystrokes(s);
    if (int k = index_of(meta_roles, s.role); k >= 0) return keep_fields(head_.meta[k], s);
    if (int k = index_of(record_roles, s.role); k >= 0) keep_fields(head_.record[k], s);
}

// The keystrokes as "T in all, L in the last session".
void Structure::keep_keystrokes(const seqscan::Sequence& s) {
    Head::Value& v = head_.record[2];
    const Field* total = field_of(s, "total", FieldType::Number);
    const Field* last = field_of(s, "last_session", FieldType::Number);
    if (!total) return;
    int n =
        last ? std::snprintf(v.text, sizeof v.text, "%ld in all, %ld in the last session", total->number, last->number)
             : std::snprintf(v.text, sizeof v.text, "%ld in all", total->number);
    v.size = std::min(static_cast<size_t>(n > 0 ? n : 0), sizeof v.text - 1);
    v.set = true;
}

// The layout the page starts with, for the print style: a setting's new
// value is its last number ("from to": the value it changes to).
void Structure::keep_layout(const seqscan::Sequence& s) {
    const Field* last = nullptr;
    for (size_t k = 0; k < s.field_count; ++k)
        if (s.fields[k].type == FieldType::Number) last = &s.fields[k];
    if (!last) return;
    switch (s.role) {
        case Role::LinesPerPage: head_.lines_per_page = last->number; break;
        case Role::EvenPageOffset: head_.even_offset = last->number; break;
        case Role::OddPageOffset: head_.odd_offset = last->number; break;
        case Role::InitialColumns:
            if (const Field* f = field_of(s, "columns", FieldType::Number)) head_.columns = f->number;
            break;
        default: break;
    }
}

// A hard page break between two items; a soft one, which the editor made
// where the page was full, breaks nothing, as the printed page breaks by itself.
void Structure::page_break() {
    Context& c = *cur_;
    if (&c != &main_ || c.sink != &out_ || r_.page_break.empty()) return;
    start();
    while (c.depth > 1 && (top(c) == Container::Heading || top(c) == Container::Table)) pop(c);
    end_inline(c);
    put_item(c, r_.page_break);
    c.gap_pending = true;
}

void Structure::sequence(const seqscan::Sequence& s) {
    release_over(*cur_);
    // A sequence takes no column; before a line's content the columns count from after it.
    seq_end_ = s.offset + s.size;
    if (!cur_->line_content && cur_->held_n == 0 && cur_->lead_tabs == 0 && cur_->tab_to == 0)
        restart_columns(*cur_, seq_end_, 0);
    else
        cur_->col_skip += s.size;
    // The marks whose text comes after them as a resolved run say nothing
    // yet of a soft hyphen before them.
    if (s.role != Role::SoftLine && s.role != Role::SoftSpace && s.role != Role::NonBreaking)
        settle_hyphen(*cur_, false);
    switch (s.role) {
        case Role::Condition:
        case Role::Otherwise:
        case Role::EndCondition: return condition(s);
        case Role::PageMark: return page_mark(s);
        case Role::PageReference: return page_reference(s);
        case Role::IndexEntry: return index_entry(s);
        case Role::HardPage: return page_break();
        case Role::SoftHyphen:
            if (cur_->line_content) {
                begin_content(*cur_);
                cur_->soft_hyphen = true;
            }
            return;
        case Role::Hyphen:
            begin_content(*cur_);
            cur_->sink->put(r_.hyphen.data(), r_.hyphen.size());
            return;
        default: break;
    }
    if (index_of(indent_roles, s.role) >= 0) return put_indent(*cur_, seq_end_);
    if (s.role == Role::RulerLine) return keep_ruler(s);
    for (const MergeLabel& m : merge_labels)
        if (m.role == s.role) return merge_note(s, m.label);
    if (s.kind == Kind::Attribute) {
        int a = index_of(attr_roles, s.role);
        if (a < 0) return;
        wanted_ ^= static_cast<uint8_t>(1u << a);
        main_.ready = note_.ready = main_.attrs_ok = note_.attrs_ok = false;
        return;
    }
    if (s.role == Role::Center) {
        Context& c = *cur_;
        Container t = top(c);
        if (!c.line_content && (t == Container::Flow || t == Container::Note)) {
            close_para(c);
            c.center_line = true;
        }
        return;
    }
    if (s.kind == Kind::Block && s.block != Block::None) {
        const Field* number = field_of(s, "number", FieldType::Number);
        if (s.block == Block::Opened)
            open_block(s.role, number ? number->number : 0);
        else
            close_block(s.role);
        return;
    }
    keep_head(s);
}

void Structure::fatal(uint64_t offset, const char* message) {
    // The open attributes closed now, while the text they close is still
    // in the buffer: the message that follows hands it on.
    if (r_.attrs_hug_text) {
        close_attrs(*cur_);
        cur_->attrs_ok = false;
    }
    char sentence[1100];
    int n = std::snprintf(sentence, sizeof sentence, "The conversion stopped here: %.900s (byte %llu).", message,
                          static_cast<unsigned long long>(offset));
    size_t len = std::min(static_cast<size_t>(n > 0 ? n : 0), sizeof sentence - 1);
    stop_n_ = sanitize_utf8(stop_, sentence, std::min(len, sizeof stop_ / 3));
    stopped_ = true;
}

// The page's end: every open element closed, the mark of a conversion
// that stopped, the footnotes, the page closed.
void Structure::end(bool, uint64_t) {
    release_over(*cur_);
    start();
    settle_hyphen(*cur_, false);
    if (cur_ == &note_) finish_note();
    while (main_.depth > 1) pop(main_);
    if (main_.anchors_n > 0) begin_content(main_);  // marks after the last text: a paragraph of their own
    end_inline(main_);
    write_index();
    if (stopped_) {
        put_lead(main_, r_.stop_open);
        put_escaped(out_, raw_utf8_, reinterpret_cast<const uint8_t*>(stop_), stop_n_, [](size_t) {});
        out_.put(r_.stop_close.data(), r_.stop_close.size());
        main_.gap_pending = true;
    }
    out_.put(r_.page_close.data(), r_.page_close.size());
    if (have_footers_) {
        if (main_.gap_pending) out_.put(r_.gap.data(), r_.gap.size());
        footers_.copy_to(out_);
        main_.gap_pending = true;
        footers_.clear();
    }
    if (note_count_ > 0) {
        put_item(main_, r_.notes_open);
        if (main_.gap_pending) put_lead(main_, "");
        notes_.copy_to(out_);
        main_.gap_pending = note_.gap_pending;
        put_item(main_, r_.notes_close);
        notes_.clear();
    }
    out_.put(r_.page_end.data(), r_.page_end.size());
    out_.flush();
}

}  // namespace seqconv
