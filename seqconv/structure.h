// The one writer of structure over the library's events, for html, md and
// text: paragraphs of hard lines, line breaks, centred lines, character
// attributes kept well nested, the blocks, footnotes held until the end of
// the page, and the history header.  What each format writes for each of
// these is a Rendering: a table of pieces (html.cpp, markdown.cpp,
// text.cpp); the writer decides where they go.
//
// Memory: fixed buffers, but for the footnotes' bodies and the footers,
// which are written as they come and held until the end of the page, and
// the index's entries, sorted there: each held in memory up to a bound and
// beyond it in a temporary file (spill.h).
#pragma once

#include <seqscan/document.h>

#include <string>
#include <string_view>
#include <vector>

#include "charset.h"
#include "convert.h"
#include "escape.h"
#include "sink.h"
#include "spill.h"

namespace seqconv {

// The character attributes, in the order of their roles: italic, bold,
// underline, double underline, subscript, superscript, strikeout.
inline constexpr int attr_count = 7;
// The blocks that hold paragraphs, by role: the headers (both, even, odd),
// the footers (both, even, odd), the comment, the appendix, the contents,
// the figure; and the two alternatives of a merge condition, the text
// printed when it holds and the text printed otherwise.
inline constexpr int flow_block_count = 12;

// The history header's values as the page's head shows them, in UTF-8.
struct Head {
    static constexpr size_t most = 5 * 255 * sizeof(Glyph::utf8) + 16;
    struct Value {
        char text[most];
        size_t size;
        bool set;
    };
    Value title;
    // author, operator, distribution, keywords, description, created, modified
    static constexpr int meta_count = 7;
    static constexpr const char* meta_names[meta_count] = {"author",      "operator", "distribution", "keywords",
                                                           "description", "created",  "modified"};
    Value meta[meta_count];
    // file id, release, keystrokes: shown with the rest of the history, apart
    static constexpr int record_count = 3;
    Value record[record_count];
    // How the page labels them: the title block's lines (author, operator,
    // created, modified), then the rest (the records, distribution,
    // keywords, description) held apart.
    static constexpr const char* meta_labels[meta_count] = {"Author",  "Operator", "Distribution", "Keywords",
                                                            "Comment", "Created",  "Last modified"};
    static constexpr const char* record_labels[record_count] = {"File id", "Release", "Keystrokes"};
    static constexpr int main_order[4] = {0, 1, 5, 6};
    static constexpr int more_order[3] = {2, 3, 4};
    const char* name;       // the input's base name, sanitized: the title without a TITLE
    const char* lang = "";  // the page's language tag as the user gave it, "" for none
    size_t name_size;
    // The page layout set before the body's first content, -1 where the
    // document sets none: lines a page, the even and odd pages' offsets
    // in columns, the number of text columns.
    long lines_per_page, even_offset, odd_offset, columns;
};

struct Rendering;
// The page's head, written before the first of the body; the tables
// escape UTF-8 text for an element and for an attribute value.
using HeadWriter = void (*)(Sink& out, const Head& head, const Table& text, const Table& attr);

struct Rendering {
    HeadWriter head;                             // nullptr: nothing of the header
    Escaping head_escaping, head_attr_escaping;  // the head's texts, in an element and in an attribute value
    std::string_view page_close, page_end;
    std::string_view gap;  // between two block items (a piece that ends its line is one)
    bool keep_leading_blanks;
    Escaping flow_escaping;               // paragraphs and headings
    Escaping raw_escaping;                // centred paragraphs and tables
    std::string_view line_break;          // in a paragraph
    std::string_view heading_line_break;  // in a heading
    std::string_view soft_line;           // a wrap point in a paragraph
    std::string_view nbsp;
    std::string_view para_open, para_close, center_open, center_close;
    std::string_view attr_open[attr_count], attr_close[attr_count];
    std::string_view block_open[flow_block_count], block_close[flow_block_count];
    // '^' in a heading's opening piece stands for the page's count of headings so far.
    std::string_view heading_open[4], heading_close[4];
    std::string_view page_break;  // a hard page break, between two items
    std::string_view table_open, table_close, row_open, row_close, cell_open, cell_close, cell_sep;
    // Footnotes: '%' in a piece stands for the footnote's number, '^' for
    // the page's count of footnotes so far (the number may repeat, the
    // count never does), and a backslash before either that character
    // itself; note_back ends a note's body.
    std::string_view note_ref, notes_open, notes_close, note_open, note_back, note_close, note_empty;
    bool notes_tight;  // no gap between two footnotes
    std::string_view stop_open, stop_close;
    // Merge print: a condition's first alternative opens with
    // block_open[10], then the condition's text, then cond_label_close;
    // cond_end follows the last alternative.  The other instructions are
    // notes, a label and their values: [0] a note of its own between
    // paragraphs, [1] one within a line.
    std::string_view cond_label_close, cond_end;
    std::string_view merge_open[2], merge_label_close, merge_close[2];
    // Pieces with '@' for an id (made of letters, digits, '-' and '_') and
    // '$' for a text: a page mark's anchor, a page reference to it, an
    // index entry's place; the index at the page's end, each entry a link.
    std::string_view anchor, page_ref;
    std::string_view index_open, index_close, index_item_open, index_link, index_more, index_item_close;
    std::string_view index_bold_open, index_bold_close;
    // A tab or an indent within a line; a soft hyphen within a line and at
    // a soft line end (which then writes nothing more); a hard hyphen.
    std::string_view tab, soft_hyphen, wrap_hyphen, hyphen;
    // Markdown's own: where a backslash goes in the text a line or a
    // heading begins with (nullptr: nowhere); the rule after a table's first row, its
    // opening and a piece for each of the row's cells (empty: none), and
    // what stands between two cells of a later row beyond the first row's
    // count, which the rule does not make columns; the opening of a
    // footnote's paragraph after its first.
    size_t (*line_lead)(const uint8_t* p, size_t n, bool heading) = nullptr;
    bool (*plain_start)(uint8_t c) = nullptr;  // a line that begins with c needs no backslash (line_lead's)
    std::string_view table_rule_open = {}, table_rule = {}, cell_join = {};
    std::string_view note_para_open = {};
    // The attributes' pieces hug the text they mark: an opening one goes
    // after the blanks that follow it, a closing one before the blanks
    // that precede it (Markdown's emphasis neither opens before a blank nor
    // closes after one).
    bool attrs_hug_text = false;
    // How a tab reaches the stop it moves to (the ruler's stops, else one
    // every 8 columns).  Blanks: as many blanks as the stop is columns
    // away, in a table too (its rows are lines).  Stops: the text after
    // it placed at its stop, within tab_stop_open ('%' the stop's column
    // from the line's start) and tab_stop_close.  Grid: blanks, and a
    // paragraph whose lines all hold the same number of tabs written as a
    // table of those columns at its end.  In a table (but for Blanks) a
    // tab ends a cell, and the next begins in the column of its stop.
    enum class Tabs : uint8_t { Blanks, Stops, Grid };
    Tabs tabs = Tabs::Blanks;
    std::string_view tab_stop_open = {}, tab_stop_close = {};
    // A line printed over one that holds something, when it neither
    // underlines nor repeats it: a line of its own within these pieces.
    std::string_view overprint_open = {}, overprint_close = {};
};

extern const Rendering html_rendering;
extern const Rendering markdown_rendering;
extern const Rendering text_rendering;

// How much a writer holds in memory before it holds the rest in a
// temporary file: of the footnotes' text, of the footers' and of the
// index's entries (the tests make them small, to spill at once).
struct HeldBounds {
    size_t notes = HeldText::default_bound;
    size_t footers = HeldText::default_bound;
    size_t index = IndexSort::default_bound;
    size_t index_fan_in = IndexSort::default_fan_in;
};

class Structure final : public Target {
public:
    Structure(const Rendering& r, const Charset& charset, Sink& out, Reporter& reporter, HeldBounds bounds = {});
    void begin(const char* name) override;
    // The language tag the pages that follow are in ("" for none): one a
    // language tag can be, as is_language_tag says.
    void set_language(const char* tag) { head_.lang = tag; }
    void text(const uint8_t* bytes, size_t n, uint64_t offset) override;
    void resolved(seqscan::TextKind kind, uint64_t offset) override;
    void sequence(const seqscan::Sequence& s) override;
    void fatal(uint64_t offset, const char* message) override;
    void end(bool ok, uint64_t size) override;

private:
    enum class Container : uint8_t { Flow, Heading, Table, Note };
    enum class Para : uint8_t { None, Plain, Center };
    struct Open {
        Container type;
        seqscan::Role role;  // of the block sequence
        int piece;           // its pieces' place in the rendering's block or heading pieces
    };
    // A paragraph of tabbed lines as written, where its tabs and lines
    // stand in the sink's buffer, to be written again as a table.
    struct Grid {
        static constexpr int most = 256;
        static constexpr uint16_t line_mark = 0xFFFF;
        bool on;     // the paragraph is still a table's candidate
        Sink* sink;  // its buffer, and the flushes it had when the paragraph began
        unsigned long flushes;
        int lines, tabs;  // tabs: in the first line
        bool inner;       // the first line has a tab after its text
        int line_tabs;    // in the line being written
        int marks;
        struct Mark {
            uint32_t at;      // where in the buffer
            uint16_t blanks;  // a tab's blanks; a line's start: 0xFFFF
        } mark[most];
    };
    struct Context {
        Sink* sink;
        Open stack[20];
        int depth;
        Para para;
        bool center_line;    // the line began with CENTER
        bool line_content;   // the line holds something besides blanks
        bool blanks_begun;   // the line began with more blanks than are held: the rest of them go as they are
        bool pending_break;  // a hard line end after content, not yet written
        bool ready;          // content may be written as it comes
        bool attrs_ok;       // the open attribute elements are those toggled on
        bool row_open, cell_open, cell_ended;
        int cells;    // in the row
        int columns;  // the cells of the table's first row, once it has ended
        bool gap_pending;
        bool wrote_item;            // the note holds something
        bool soft_hyphen;           // a soft hyphen not yet written: its piece depends on what follows
        bool overstrike;            // a backspace after the line's content: the next character strikes over the last
        uint8_t last;               // the last byte of text written on the line, 0 before any
        uint8_t attrs[attr_count];  // the open attribute elements, outermost first
        int attr_depth;
        char held[256];  // the line's leading blanks
        size_t held_n;
        char anchors[1024];  // anchors to write before the next content
        size_t anchors_n;
        // The line's columns: the column at the document's offset
        // col_from, and the bytes of sequences after it, which take none.
        uint64_t col_from, col_skip;
        long col_at;
        bool stop_open;    // a tab's placed text open (Tabs::Stops)
        bool soft_joined;  // the line holds a soft line end the page joins: no stop is placed on it
        int lead_tabs;     // a grid's tabs before the line's first content
        long tab_to;       // the stop the next content is placed at (Tabs::Stops), 0 for none
        int cell_column;   // the column (stop number) the next cell of the row starts in
        // 1: the next line is printed over this one; 2: its piece is open;
        // 3: the next line's text is held while it may underline this one
        uint8_t overprint;
        // The line printed over, while held: where the text of the line
        // under it begins in the sink's bytes (after the pieces that open
        // it), the sink's flushes then, and the held line's bytes.
        size_t under_from;
        unsigned long under_flushes;
        uint64_t over_at;
        size_t over_n;
        char over[256];
        // Where the text of the paragraph begun last begins in the sink's
        // bytes (after its opening piece: a footnote's label, its indent),
        // and the sink's flushes then.
        size_t para_from;
        unsigned long para_flushes;
        Grid grid;
    };
    void reset(Context& c, Sink* sink, Container base);
    void start();
    Container top(const Context& c) const { return c.stack[c.depth - 1].type; }
    // The table of a context's text: raw in a table's cells and a centred
    // line, where nothing it holds begins a block; else the flow's.
    const Table& inline_table(const Context& c) const {
        Container t = top(c);
        if (t == Container::Table || ((t == Container::Flow || t == Container::Note) && c.para == Para::Center))
            return raw_;
        return flow_;
    }
    void put_item(Context& c, std::string_view piece);
    void put_lead(Context& c, std::string_view piece);
    void put_numbered(Sink& out, std::string_view piece, long number, long count);
    void begin_content(Context& c);
    void close_unwanted(Context& c);
    void close_attrs(Context& c);
    void put_closer(Context& c, std::string_view t);
    void open_wanted(Context& c);
    void hold_blank(Context& c, char b);
    void hard_end(Context& c);
    void close_para(Context& c);
    void end_row(Context& c);
    void end_inline(Context& c);
    void pop(Context& c);
    bool open_block(seqscan::Role role, long number);  // false: a footnote within one, or no room left
    void close_block(seqscan::Role role);
    void finish_note();
    void keep_head(const seqscan::Sequence& s);
    void keep_keystrokes(const seqscan::Sequence& s);
    void keep_layout(const seqscan::Sequence& s);
    void page_break();
    void keep_text(Head::Value& v, char*& out, const seqscan::Field& f, uint64_t offset);
    void keep_fields(Head::Value& v, const seqscan::Sequence& s);
    void put_field(Sink& out, const Table& t, const seqscan::Field& f, uint64_t offset);
    void put_template(Sink& out, std::string_view piece, std::string_view id, const seqscan::Field& text,
                      const Table& t, uint64_t offset);
    void merge_note(const seqscan::Sequence& s, const char* label);
    void condition(const seqscan::Sequence& s);
    void add_anchor(Context& c, std::string_view id);
    void page_mark(const seqscan::Sequence& s);
    void page_reference(const seqscan::Sequence& s);
    void index_entry(const seqscan::Sequence& s);
    void write_index();
    void text_line(const uint8_t* p, size_t n, uint64_t offset);
    void put_tab(Context& c, long from, uint64_t next);
    void close_line_pieces(Context& c);
    void put_indent(Context& c, uint64_t at);
    long stop_after(long column, int* number) const;
    long column_of(const Context& c, uint64_t at) const;
    void restart_columns(Context& c, uint64_t at, long column);
    void close_stop(Context& c);
    void open_stop(Context& c, long column);
    void start_grid(Context& c);
    void grid_mark(Context& c, uint16_t blanks);
    void end_grid(Context& c);
    void keep_ruler(const seqscan::Sequence& s);
    size_t strike_over(Context& c, const uint8_t* p, uint64_t offset);
    void text_part(const uint8_t* p, size_t n, uint64_t offset);
    bool runs_on(const Context& c) const;
    // A line of a plain paragraph with nothing held for it: no blanks, tab
    // stops, anchors, struck or overprinted text, soft hyphen or table to be.
    bool plain_line(const Context& c) const {
        return c.para == Para::Plain && (top(c) == Container::Flow || top(c) == Container::Note) && !c.overstrike &&
               !c.soft_hyphen && c.held_n == 0 && c.anchors_n == 0 && started_ && !c.stop_open && !c.soft_joined &&
               c.lead_tabs == 0 && c.tab_to == 0 && c.overprint == 0 && !c.grid.on;
    }
    const uint8_t* resume(Context& c, const uint8_t* p, const uint8_t* end);
    const uint8_t* run_on(Context& c, const uint8_t* p, const uint8_t* end, uint64_t offset);
    void settle_bad();
    size_t under_start(const Context& c) const;
    bool hold_over(Context& c, const uint8_t* p, size_t n, uint64_t offset);
    void release_over(Context& c);
    void underline_under(Context& c);
    // Whether the line after a line end, from p on, goes on the paragraph at
    // once: a byte of text, not a blank (held as the line's indent), nor
    // another line end; and the run holds it.  Where a line's start may
    // begin a block (Markdown), its first character as the start rule reads
    // it begins none whatever follows (else the line takes its steps, which
    // escape it).  Inline: run_on asks at every line end.
    bool goes_on(const Context& c, const uint8_t* p, const uint8_t* end) const {
        return p != end && inline_table(c).goes_on[*p];
    }
    void mark_goes_on(Table& t) const;
    const uint8_t* next_paragraph(const Context& c, const uint8_t* p, const uint8_t* end) const;
    void break_line(Context& c, uint64_t next);
    void settle_hyphen(Context& c, bool at_wrap);

    const Rendering& r_;
    Sink& out_;
    Reporter& reporter_;
    HeldText notes_;  // the footnotes' bodies, written after the body
    Table flow_, raw_, flow_utf8_, raw_utf8_, head_text_, head_attr_, value_;
    Context main_, note_;
    Context* cur_;
    // The line break of a paragraph, which run_on and its copy store whole;
    // a paragraph's end, the gap and the next one's start likewise, when
    // they fit the room of two bytes (else para_turn_n_ is 0).
    LineTurn line_break_ = {};
    char para_turn_[32] = {};
    size_t para_turn_n_ = 0;
    uint8_t wanted_;    // the attributes toggled on, one bit each
    HeldText footers_;  // the footers' blocks, written after the body
    bool have_footers_;
    bool body_gap_ = false;  // the body's gap_pending while a footer of its flow is held
    bool bad_told_ = false;  // a byte of the text handed to the Reporter since the last line end
    bool started_;
    bool stopped_;
    int note_count_;
    int heading_count_;
    Head head_;
    char name_[3 * 1024];
    char stop_[1200];
    size_t stop_n_;
    IndexSort index_;  // the index's entries, with the offsets of their sequences
    // The tab stops in force: the ruler's, as columns from its left margin.
    long stops_[32];
    int stop_count_;
    uint64_t seq_end_;    // the end of the last sequence, in the document
    uint64_t note_from_;  // where the footnote being read began
};

}  // namespace seqconv
