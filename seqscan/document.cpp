// The document reader: a parser object that owns a Scan and runs the
// lister's stream, dispatch and handlers over it, and the events it makes
// of what they read, handed to a Reader (push), one at a time (pull), or
// as fed bytes allow (feed).
//
// The parser reads as `seqshow -t` lists, with the descriptions on and the
// text off: what a handler writes is its listing, flushed through out_sink
// into the parser's own buffer when the handler returns, and never reaches
// standard output.  Text runs are found with the lister's search kernel and
// handed over where they lie.
//
// One driver serves the three ways, and the lister too (seqscan/drive.h):
// a step reads a text run and the line feed, backspace or sequence after
// it.  A push read hands each event to the Reader as it is made; a pull
// read queues them (a text run; a line end; a sequence with its warnings
// and the text it stands for; the end or the fatal error) and hands them
// out one a call; a fed read hands its text over as it comes and queues a
// sequence's events until the sequence is whole.  A fed document whose bytes run out within a
// sequence drops what the step queued for it and reads the sequence again
// from its escape byte when more bytes have come.
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "seqscan/catalogue/blocks.h"
#include "seqscan/catalogue/describe.h"
#include "seqscan/codes.h"
#include "seqscan/dispatch.h"
#include "seqscan/document.h"
#include "seqscan/drive.h"
#include "seqscan/fatal.h"
#include "seqscan/format.h"
#include "seqscan/output.h"
#include "seqscan/platform.h"
#include "seqscan/scan.h"
#include "seqscan/state.h"
#include "seqscan/stream.h"
#include "seqscan/textcopy.h"

using namespace seqscan::core;

namespace seqscan {

// "MAJOR.MINOR.PATCH", made once from the header's numbers.
const char* version() {
    static const std::string text =
        std::to_string(version_major) + "." + std::to_string(version_minor) + "." + std::to_string(version_patch);
    return text.c_str();
}

namespace {

constexpr size_t most_queued = 24;  // the events of one step, at most: see below
constexpr size_t message_room = 512;

}  // namespace

struct Parser::State : Scan {
    // The read in progress.
    enum class Way : uint8_t { None, Push, Pull, Feed };
    Way way = Way::None;
    Reader* reader = nullptr;
    bool over = true;  // the document has ended (or none is open)
    Status status = Status::Done;
    uint64_t size = 0;
    int own_fd = -1;  // a file the parser opened, closed when the read ends
    const char* name = "";
    const CopyKernel* kernels = &pick_copy();
    const uint8_t* unit = nullptr;    // where the step began, or its sequence's escape byte
    bool direct = false;              // every event goes to the Reader as it is made (a push read)
    bool direct_text = false;         // text runs go to the Reader as they are read
    bool listing = false;             // the lister's view: each sequence's description, listing and values
    bool line_feeds_in_text = false;  // a push read's runs go on over line feeds
    const Specs* codes = &specs();    // what each code is, made once for the process

    // The sequence being read.
    uint64_t seq_at = 0;
    bool in_sequence = false;
    // Its values as its descriptions show them, in order; a text is kept
    // with its stored blanks turned back, cut as the description cuts it.
    // A ruler's two images follow whatever its descriptions kept.
    Value values[Describe::most_pieces + 2] = {};
    char value_texts[Describe::most_pieces][most_desc] = {};
    size_t value_count = 0;
    // Its fields, named and typed, their texts with their stored blanks
    // turned back, and the items of a list.
    Field fields[12] = {};
    char field_texts[12][most_desc] = {};
    Field items[128] = {};
    char item_texts[9][most_desc] = {};
    size_t item_count = 0;
    // The blocks open, innermost last, and what a text run says of them.
    int open_stack[16] = {};
    int open_depth = 0;
    int innermost = -1;
    Role innermost_role = Role::Unassigned;
    uint16_t open_mask = 0;
    Sequence seq_event = {};  // the sequence's event, made here
    // A text run's event in a push or fed read: where text stands is set
    // as it changes, at the sequences, and each run fills in the rest.
    Text text_event = {};
    // What its handler wrote (a few hundred bytes at most: a ruler's two
    // images, or a list of strings each cut to 255 characters).
    char spilled[16 * 1024] = {};
    size_t spilled_n = 0;

    // The events of the step, waiting to be handed over.  A step queues at
    // most a sequence's warnings (one for each other open block, fifteen at
    // most, and one for a header's sequence in the body), the sequence, and
    // the text it stands for, or its fatal error.
    Event queue[most_queued] = {};
    size_t queued = 0;
    size_t taken = 0;
    char messages[most_queued][message_room] = {};
    char reports[most_queued][message_room] = {};
    char fatal_text[fatal_max] = {};  // the fatal error's message
};

namespace {

using State = Parser::State;

State& self() { return static_cast<State&>(sc()); }

// The stream's offset of p and its next byte, as stream.h has them, read
// from the parser itself rather than through the thread's current Scan
// (which the compiler cannot know is the same).
uint64_t offset_in(const State& s, const uint8_t* p) { return s.block_offset + static_cast<uint64_t>(p - s.in_buf); }
int next_byte(State& s) { return s.in_pos < s.in_end ? *s.in_pos++ : get_byte(); }

// After an event handed to the Reader at once: a stop it asked for ends
// the read through that event, at `at`.
void check_stop(State& s, uint64_t at) {
    if (!s.reader->stop_asked()) return;
    s.status = Status::Stopped;
    s.size = at;
    s.over = true;
}

// ---------------------------------------------------------------------------
// The hooks the handlers write through

void keep(const Arg* args, size_t n) {
    State& s = self();
    n = std::min(n, static_cast<size_t>(Describe::most_pieces) - s.value_count);  // (no description has more)
    for (size_t k = 0; k < n; ++k) {
        const Arg& a = args[k];
        Value& v = s.values[s.value_count];
        if (!a.text) {
            v = {Value::Number, a.value, nullptr, 0};
        } else {
            char* to = s.value_texts[s.value_count];
            size_t len = std::min(static_cast<size_t>(a.value), most_desc);
            std::memcpy(to, a.text, len);
            if (a.spaced) blanks(to, len);
            v = {Value::String, 0, to, len};
        }
        ++s.value_count;
    }
}

bool spill(const char* p, size_t n) {
    State& s = self();
    size_t k = std::min(n, sizeof s.spilled - s.spilled_n);
    std::memcpy(s.spilled + s.spilled_n, p, k);
    s.spilled_n += k;
    return true;
}

// The next event of the queue, of `type`; its member of that type is
// the caller's to fill whole, but for a sequence's lister's view, which
// the read's start leaves empty where it is not made (the rest is left as
// it was, not cleared: an event is some hundreds of bytes, and most are
// text runs).
Event& queue_event(State& s, EventType type) {
    Event& e = s.queue[std::min(s.queued, most_queued - 1)];  // (a step queues no more)
    s.queued = std::min(s.queued + 1, most_queued);
    e.type = type;
    return e;
}

// A problem's message is its report without the bell and the line ends
// around it ("\a\r\n" or "\a\r\n\r\n" before, one or two "\r\n" after).
Problem problem(uint64_t at, const char* report, size_t n, char* message, size_t room, ProblemKind kind, int err) {
    std::string_view r(report, n);
    size_t b = std::min(r.find_first_not_of("\a\r\n"), n);
    size_t e = r.find_last_not_of("\r\n") + 1;  // 0 when it is all line ends
    size_t len = std::min(e > b ? e - b : 0, room - 1);
    std::memcpy(message, report + b, len);
    message[len] = 0;
    return {at, message, report, n, kind, err};
}

void warned(WarnKind kind, const char* text, size_t n) {
    State& s = self();
    if (s.over) return;  // (the Reader stopped the read at a warning before)
    size_t k = s.direct ? 0 : std::min(s.queued, most_queued - 1);
    n = std::min(n, message_room);
    std::memcpy(s.reports[k], text, n);
    ProblemKind pk =
        kind == WarnKind::NestedEnvironments ? ProblemKind::NestedEnvironments : ProblemKind::SequenceInBody;
    Problem p = problem(s.seq_at, s.reports[k], n, s.messages[k], message_room, pk, 0);
    if (!s.direct) {
        queue_event(s, EventType::Warning).problem = p;
        return;
    }
    s.reader->warning(p);
    check_stop(s, s.seq_at);
}

// ---------------------------------------------------------------------------
// The events of a step

// A text run, with where it stands: the history header is the text from
// FILE_ID to TOP, which the word counter leaves out.
void fill_text(const State& s, Text& t, TextKind kind, const char* bytes, size_t n, uint64_t at) {
    t = {kind, bytes, n, at, s.FORMATTE && !s.INBODY, s.innermost, s.innermost_role, s.open_mask};
}

void queue_text(State& s, TextKind kind, const char* bytes, size_t n, uint64_t at) {
    fill_text(s, queue_event(s, EventType::Text).text, kind, bytes, n, at);
}

// A text run of the document's own, or a line end or a backspace, handed
// to the Reader at once.
SEQSCAN_INLINE void hand_text(State& s, TextKind kind, const char* bytes, size_t n, uint64_t at) {
    Text& t = s.text_event;
    t.kind = kind;
    t.bytes = bytes;
    t.size = n;
    t.offset = at;
    s.reader->text(t);
    check_stop(s, at + n);
}
// The same where the read goes as the step goes (a push read, and a fed
// one: neither ever takes such a run back), else queued.
SEQSCAN_INLINE void emit_text(State& s, TextKind kind, const char* bytes, size_t n, uint64_t at) {
    if (!s.direct_text) return queue_text(s, kind, bytes, n, at);
    hand_text(s, kind, bytes, n, at);
}

// Where text stands, after a sequence that may have changed it.
void place_text(State& s) { fill_text(s, s.text_event, TextKind::Bytes, nullptr, 0, 0); }

// The blocks open, innermost last, after a block sequence opened or closed one.
void track_block(State& s, int env, bool opened) {
    int k = 0;
    while (k < s.open_depth && s.open_stack[k] != env) ++k;
    if (k < s.open_depth) {  // (a block already open is never opened again: its closing is next)
        std::memmove(s.open_stack + k, s.open_stack + k + 1, sizeof(int) * static_cast<size_t>(s.open_depth - k - 1));
        --s.open_depth;
    }
    if (opened) s.open_stack[s.open_depth++] = env;  // (sixteen blocks at most, one of each)
    s.innermost = s.open_depth > 0 ? s.open_stack[s.open_depth - 1] : -1;
    s.innermost_role = environment_role(s.innermost);
    s.open_mask = 0;
    for (int j = 0; j < s.open_depth; ++j) s.open_mask = static_cast<uint16_t>(s.open_mask | 1u << s.open_stack[j]);
}

// A text field as the reader hands it over: at most 255 bytes, its stored
// blanks turned back where it lies (the sequence's own bytes, which
// nothing reads again: the block read, or the parser's copy of them).
const char* field_text(const uint8_t* at, size_t len, size_t& size) {
    size = std::min(len, most_desc);
    char* text = reinterpret_cast<char*>(const_cast<uint8_t*>(at));
    if (size > 0) blanks(text, size);
    return text;
}

// The sequence's fields as its code's row names them, from what the
// handler read.
SEQSCAN_INLINE void build_fields(State& st, Sequence& s, const CodeSpec& entry) {
    const Scan::ReadField* got = st.read_fields;
    const size_t n = st.read_kept ? st.read_count : 0;
    size_t next = 0, count = 0;
    st.item_count = 0;
    if (entry.numbers_only) {  // most sequences: numbers alone, as many as were read
        count = std::min(n, entry.count);
        for (size_t k = 0; k < count; ++k)
            st.fields[k] = {entry.fields[k].name, FieldType::Number, got[k].number, nullptr, 0, {}, nullptr, 0};
        s.fields = st.fields;
        s.field_count = count;
        return;
    }
    for (size_t k = 0; k < entry.count; ++k) {
        const FieldSpec& fs = entry.fields[k];
        if (!fs.note && next >= n) break;  // (a date's three numbers are all needed)
        Field& f = st.fields[count];
        f = {fs.name, fs.type, 0, nullptr, 0, {}, nullptr, 0};
        switch (fs.type) {
            case FieldType::Number: f.number = fs.note ? st.NOTE : got[next++].number; break;
            case FieldType::Text: {
                const Scan::ReadField& it = got[next++];
                f.text = field_text(it.at, it.len, f.size);  // (a text field is read as a text)
                break;
            }
            case FieldType::Flag: {
                const Scan::ReadField& it = got[next++];
                f.number = it.text ? it.len > 0 && it.at[0] == 0x01 : it.number != 0;
                break;
            }
            case FieldType::Date:
                f.date = {static_cast<int>(got[next].number), static_cast<int>(got[next + 1].number),
                          static_cast<int>(got[next + 2].number)};
                next += 3;
                break;
            case FieldType::List: {
                f.items = st.items + st.item_count;
                if (fs.names) {  // one text: the names between its blanks and commas
                    size_t size = 0;
                    const char* t = field_text(got[next].at, got[next].len, size);
                    for (size_t i = 0; i < size;) {
                        while (i < size && (t[i] == ' ' || t[i] == ',')) ++i;
                        size_t b = i;
                        while (i < size && t[i] != ' ' && t[i] != ',') ++i;
                        if (i > b)  // (a text of 255 bytes has 128 names at most: items has room)
                            st.items[st.item_count++] = {nullptr, FieldType::Text, 0, t + b, i - b, {}, nullptr, 0};
                    }
                } else {                                 // every text left, an item each
                    for (size_t i = next; i < n; ++i) {  // (nine texts at most)
                        Field& item = st.items[st.item_count++];
                        item = {nullptr, FieldType::Text, 0, "", 0, {}, nullptr, 0};
                        item.text = field_text(got[i].at, got[i].len, item.size);
                    }
                }
                f.item_count = static_cast<size_t>(st.items + st.item_count - f.items);
                next = n;
                break;
            }
        }
        ++count;
    }
    s.fields = st.fields;
    s.field_count = count;
}

// The listing without its frame: "[...]" inline, "\r\n[...]\r\n" on a line
// of its own (every handler describes its sequence while the descriptions
// are on); the ruler's first frame, its two images its values.
void describe(State& st, Sequence& s, const char* listing, size_t n) {
    std::string_view l(listing, n);
    s.placement = st.shown_alone ? Placement::Alone : Placement::Inline;
    l.remove_prefix(std::min(s.placement == Placement::Alone ? size_t{3} : size_t{1}, n));
    if (s.role == Role::RulerLine) {
        size_t close = l.find(desc_after);
        std::string_view images = l.substr(close + 3);
        for (int k = 0; k < 2; ++k) {  // each image ends its line
            size_t end = images.find("\r\n");
            st.values[st.value_count++] = {Value::String, 0, images.data(), end};
            images.remove_prefix(end + 2);
        }
        l = l.substr(0, close);
    } else {
        if (l.ends_with("\r\n")) l.remove_suffix(2);
        if (l.ends_with(']')) l.remove_suffix(1);
    }
    s.description = l.data();
    s.description_size = l.size();
}

// A sequence's event, after its handler ran: `env` is the environment its
// block sequence opened (`opened`) or closed, or -1.
SEQSCAN_INLINE void make_sequence(State& st, Sequence& s, const CodeSpec& entry, int code, int env, bool opened) {
    s.code = static_cast<uint8_t>(code);
    s.name = entry.info.name;
    s.offset = st.seq_at;
    s.size = offset_in(st, st.in_pos) - st.seq_at;
    s.block = env < 0 ? Block::None : opened ? Block::Opened : Block::Closed;
    s.environment = env;
    s.kind = entry.info.kind;
    s.role = entry.info.role;
    // The lister's view, from what the handler wrote, all of it in the
    // spill; without it, the view stays as the read's start left it, empty.
    if (st.listing) {
        out_flush();
        s.values = st.values;
        s.listing = st.spilled;
        s.listing_size = st.spilled_n;
        describe(st, s, st.spilled, st.spilled_n);
        s.value_count = st.value_count;
    }
    s.ends_word = st.ISWHITE == 1;
    build_fields(st, s, entry);
}

// One sequence: its handler run, its event, and the text it stands for.
void read_sequence(State& st, const uint8_t* escape) {
    st.seq_at = offset_in(st, escape);
    st.in_sequence = true;
    st.read_kept = false;
    st.shown_alone = false;
    st.read_count = 0;
    st.env_flipped = -1;
    st.ISWHITE = 0;
    if (st.listing) {
        out_reset();
        st.spilled_n = 0;
        st.value_count = 0;
    }
    int code = next_byte(st);
    dispatch(code);
    st.in_sequence = false;
    if (st.over) return;  // (the Reader stopped the read at one of its warnings)

    // (An escape with no code byte after it has ended the read in its handler.)
    const CodeSpec& entry = st.codes->code[static_cast<uint8_t>(code)];
    const int env = st.env_flipped;
    const bool opened = env >= 0 && st.ENV[env] != 0;
    if (env >= 0) track_block(st, env, opened);  // a block sequence opened its block or closed it
    if (env >= 0 || st.text_event.in_history != (st.FORMATTE && !st.INBODY))
        place_text(st);  // (only a block, FILE_ID and TOP change where text stands)
    if (!st.direct) {
        make_sequence(st, queue_event(st, EventType::Sequence).sequence, entry, code, env, opened);
        switch (entry.stands_for) {
            case TextKind::SoftSpace:
            case TextKind::NonBreaking: queue_text(st, entry.stands_for, " ", 1, st.seq_at); break;
            case TextKind::SoftLine:
            case TextKind::Overprint: queue_text(st, entry.stands_for, "\n", 1, st.seq_at); break;
            default: break;
        }
        return;
    }
    const uint64_t end = offset_in(st, st.in_pos);
    make_sequence(st, st.seq_event, entry, code, env, opened);
    st.reader->sequence(st.seq_event);
    check_stop(st, end);
    if (st.over) return;
    if (entry.stands_for == TextKind::Bytes) return;
    Text t;
    fill_text(st, t, entry.stands_for,
              entry.stands_for == TextKind::SoftSpace || entry.stands_for == TextKind::NonBreaking ? " " : "\n", 1,
              st.seq_at);
    st.reader->text(t);
    check_stop(st, end);
}

// The end of a document read whole: the blocks still open there.
void queue_end(State& s) {
    DocumentEnd direct_end;
    DocumentEnd& end = s.direct ? direct_end : queue_event(s, EventType::End).end;
    end = {};
    end.size = doc_offset(s.in_pos);
    for (int j = 0; j < 16; ++j)
        if (s.ENV[j]) {
            end.open_environment[end.open_count] = j;
            end.open_name[end.open_count] = code_names[static_cast<uint8_t>(block_code(j))];
            ++end.open_count;
        }
    s.size = end.size;
    s.status = Status::Done;
    s.over = true;
    if (s.direct) s.reader->document_end(end);
}

// A fatal error's kind as the public header names it, by FatalKind.
constexpr ProblemKind problem_kinds[] = {ProblemKind::CannotOpen,  ProblemKind::CannotRead, ProblemKind::MissingEscape,
                                         ProblemKind::Symmetrical, ProblemKind::Other,      ProblemKind::Other};
static_assert(std::size(problem_kinds) == static_cast<size_t>(FatalKind::Other) + 1);
ProblemKind kind_of(FatalKind k) { return problem_kinds[static_cast<size_t>(k)]; }

void queue_fatal(State& s, uint64_t at, ProblemKind kind, int err) {
    const char* report = s.fatal_msg;
    Problem p = problem(at, report, std::strlen(report), s.fatal_text, sizeof s.fatal_text, kind, err);
    s.size = at;
    s.status = Status::Failed;
    s.over = true;
    if (s.direct)
        s.reader->fatal(p);
    else
        queue_event(s, EventType::Fatal).problem = p;
}

// What the reader makes of a document: events (seqscan/drive.h has the
// loop).  In a pull read the step ends after a run of text, which is
// queued where it lies: the sequence after it may refill the buffer.
struct Events {
    State& s;

    uint64_t offset(const uint8_t* p) const { return offset_in(s, p); }
    static const uint8_t* copy(const uint8_t* p, const uint8_t*) { return p; }
    SEQSCAN_INLINE bool text(const uint8_t* p, const uint8_t* q) {
        if (q == p) return true;
        emit_text(s, TextKind::Bytes, reinterpret_cast<const char*>(p), static_cast<size_t>(q - p), offset(p));
        return s.direct_text && !s.over;
    }
    void line_end(const uint8_t* at) { emit_text(s, TextKind::LineEnd, "\n", 1, offset(at)); }
    void backspace(const uint8_t* at) { emit_text(s, TextKind::Backspace, "\b", 1, offset(at)); }
    void sequence(const uint8_t* at) {
        s.unit = at;
        read_sequence(s, at);
    }
};

// The same for a push read, whose text goes to the Reader as it is read.
struct Pushed : Events {
    SEQSCAN_INLINE bool text(const uint8_t* p, const uint8_t* q) {
        if (q == p) return true;
        hand_text(s, TextKind::Bytes, reinterpret_cast<const char*>(p), static_cast<size_t>(q - p), offset(p));
        return !s.over;
    }
    void line_end(const uint8_t* at) { hand_text(s, TextKind::LineEnd, "\n", 1, offset(at)); }
    void backspace(const uint8_t* at) { hand_text(s, TextKind::Backspace, "\b", 1, offset(at)); }
};

// The fatal error that ended a step, at the sequence at fault, or where
// the stream stood.
void failed(State& s) {
    s.queued = std::min(s.queued, most_queued - 1);  // (room for the fatal error, whatever came before)
    uint64_t at = s.in_sequence ? s.seq_at : doc_offset(s.in_pos);
    s.in_sequence = false;
    queue_fatal(s, at, kind_of(s.fatal_kind), s.fatal_errno);
}

// One step of the driver, its events handed over or queued; the
// document's end when no byte is left.  Returns false when fed bytes ran
// out before the step was whole: what it queued of its sequence is
// dropped, and the stream stands at the sequence's escape byte again.
bool step(State& s) {
    size_t mark = s.queued;
    s.unit = s.in_pos;
    try {
        Events events{s};
        if (!drive_step(events, s.kernels->find)) queue_end(s);
        return true;
    } catch (const NeedMore&) {
        s.queued = mark;
        s.in_pos = s.unit;
        s.in_sequence = false;
        out_reset();
        return false;
    } catch (const Fatal&) {
        failed(s);
        return true;
    }
}

// A push read from the stream's start to its end: the steps in one loop,
// each event handed over as it is made.
//
// A Reader that takes line feeds in its text gets runs that go on over
// them: the search looks for the other two bytes alone, and the line feeds
// stay in the runs.
void run_push(State& s) {
    try {
        Pushed sink{{s}};
        const FindFn find = s.line_feeds_in_text ? s.kernels->find_escape : s.kernels->find;
        while (!s.over)
            if (!drive_step(sink, find)) queue_end(s);
    } catch (const Fatal&) {
        failed(s);
    }
}

// ---------------------------------------------------------------------------
// Starting and ending a read

void close_own(State& s) {
    if (s.own_fd >= 0) close_fd(s.own_fd);
    s.own_fd = -1;
}

// A sequence's event without the lister's view: no description, listing
// or values.
void no_view(State& s, Sequence& e) {
    e.placement = Placement::Inline;
    e.listing = e.description = "";
    e.listing_size = e.description_size = 0;
    e.values = s.values;
    e.value_count = 0;
}

// The parser as a new read needs it, whatever way the last one ended.
void reset(State& s, State::Way way, Reader* reader, const char* name) {
    close_own(s);
    scan_reset();
    s.SHOWTEXT = 0;
    out_reset();
    s.out_sink = spill;
    s.warn_sink = warned;
    s.keep_values = keep;
    s.feeding = false;
    s.feed_last = false;
    s.seq_at = 0;
    s.in_sequence = false;
    s.open_depth = 0;
    s.queued = s.taken = 0;
    s.way = way;
    s.reader = reader;
    s.over = false;
    s.status = Status::Done;
    s.size = 0;
    s.name = name;
    s.direct_text = reader != nullptr;
    s.direct = way == State::Way::Push;
    s.SHOWSEQS = s.listing ? 1 : 0;  // the handlers describe only for a Reader that wants it
    // Every sequence's event is made where one of these stands.
    if (!s.listing) {
        no_view(s, s.seq_event);
        for (Event& e : s.queue) no_view(s, e.sequence);
    }
    s.open_depth = 0;
    s.innermost = -1;
    s.innermost_role = Role::Unassigned;
    s.open_mask = 0;
    place_text(s);
    if (reader) reader->clear_stop();
    open_doc(-1, name);  // no stream is left of the read before, should the open fail
}

// Opens the document with `open` (which may end the run with a fatal
// error), and queues its start.
template <class Open>
void begin(State& s, Open&& open) {
    try {
        open();
        queue_event(s, EventType::Start).start = {s.name};
    } catch (const Fatal&) {
        queue_fatal(s, 0, kind_of(s.fatal_kind), s.fatal_errno);
    }
}

// Where a read stopped at queued event e stands: through e, so that
// nothing past it has been handed over.  A Reader stops a fed read there
// (a pull read has no Reader; a push read queues only its start): at a
// warning, which comes before its sequence's event, at the sequence, or
// at the text the sequence stands for, after it.
uint64_t stopped_at(const State& s, const Event& e) {
    switch (e.type) {
        case EventType::Sequence: return e.sequence.offset + e.sequence.size;
        case EventType::Warning: return e.problem.offset;
        case EventType::Text: return doc_offset(s.in_pos);
        default: return 0;  // the start
    }
}

// Hands the queued events to the Reader; false when it asked to stop.
bool deliver(State& s) {
    Reader& r = *s.reader;
    for (; s.taken < s.queued; ++s.taken) {
        const Event& e = s.queue[s.taken];
        switch (e.type) {
            case EventType::Start: r.document_start(e.start); break;
            case EventType::Text: r.text(e.text); break;
            case EventType::Sequence: r.sequence(e.sequence); break;
            case EventType::Warning: r.warning(e.problem); break;
            case EventType::Fatal: r.fatal(e.problem); break;
            case EventType::End: r.document_end(e.end); break;
        }
        if (r.stop_asked() && e.type != EventType::End && e.type != EventType::Fatal) {
            s.taken = s.queued;
            s.status = Status::Stopped;
            s.size = stopped_at(s, e);
            s.over = true;
            return false;
        }
    }
    s.taken = s.queued = 0;
    return true;
}

Result result_of(const State& s) { return {s.status == Status::Done, s.size, s.status}; }

// The parser is in a read: refused, as a fatal error of its own.
Result refuse_busy(Reader& r) {
    static constexpr char busy[] = "\a\r\n\r\nseqscan: a document is being read already\r\n";
    char message[64];
    r.fatal(problem(0, busy, sizeof busy - 1, message, sizeof message, ProblemKind::Busy, 0));
    return {false, 0, Status::Failed};
}

// A push read from its start to its end.  Leaves the parser idle however
// it ends, an exception from the Reader included.
template <class Open>
Result push(State& s, Reader& r, const char* name, Open&& open) {
    if (s.way != State::Way::None && !s.over && s.way != State::Way::Pull) return refuse_busy(r);
    ScanTurn turn(s);
    struct Idle {
        State& s;
        ~Idle() {
            close_own(s);
            s.way = State::Way::None;
            s.over = true;
            s.reader = nullptr;
        }
    } idle{s};
    reset(s, State::Way::Push, &r, name);
    begin(s, open);
    if (deliver(s) && !s.over) run_push(s);
    return result_of(s);
}

// Opens `path` for a read of its own.
void open_path(State& s, const char* path) {
    int fd = open_read(path);
    if (fd < 0) fail_with(FatalKind::CannotOpen, errno, path, ": can't open\r\n");
    s.own_fd = fd;
    open_doc(fd, path);
}

}  // namespace

// ---------------------------------------------------------------------------
// The parser

Parser::Parser() : state_(new State) {}

Parser::~Parser() {
    close_own(*state_);
    delete state_;
}

Result Parser::read_file(const char* path, Reader& r) {
    State& s = *state_;
    return push(s, r, path, [&] { open_path(s, path); });
}

Result Parser::read_fd(int fd, const char* name, Reader& r) {
    return push(*state_, r, name, [&] { core::open_doc(fd, name); });
}

Result Parser::read_memory(const void* data, size_t size, const char* name, Reader& r) {
    return push(*state_, r, name, [&] { core::open_memory(static_cast<const uint8_t*>(data), size, name); });
}

void Parser::open_file(const char* path) {
    State& s = *state_;
    ScanTurn turn(s);
    reset(s, State::Way::Pull, nullptr, path);
    begin(s, [&] { open_path(s, path); });
}

void Parser::open_fd(int fd, const char* name) {
    State& s = *state_;
    ScanTurn turn(s);
    reset(s, State::Way::Pull, nullptr, name);
    begin(s, [&] { core::open_doc(fd, name); });
}

void Parser::open_memory(const void* data, size_t size, const char* name) {
    State& s = *state_;
    ScanTurn turn(s);
    reset(s, State::Way::Pull, nullptr, name);
    begin(s, [&] { core::open_memory(static_cast<const uint8_t*>(data), size, name); });
}

const Event* Parser::next() {
    State& s = *state_;
    if (s.way != State::Way::Pull) return nullptr;
    ScanTurn turn(s);
    while (s.taken == s.queued) {
        if (s.over) {
            close_own(s);
            return nullptr;
        }
        s.taken = s.queued = 0;
        step(s);
    }
    return &s.queue[s.taken++];
}

Result Parser::result() const { return result_of(*state_); }

void Parser::set_listing(bool on) { state_->listing = on; }
void Parser::set_line_feeds_in_text(bool on) { state_->line_feeds_in_text = on; }

void Parser::start_feed(const char* name, Reader& r) {
    State& s = *state_;
    if (s.way != State::Way::None && !s.over && s.way != State::Way::Pull) {
        refuse_busy(r);
        return;
    }
    ScanTurn turn(s);
    reset(s, State::Way::Feed, &r, name);
    s.feeding = true;
    begin(s, [] {});
    deliver(s);
}

namespace {

// The bytes not yet read moved to the start of the buffer, so that fed
// bytes have room after them.
void compact(State& s) {
    size_t keep = static_cast<size_t>(s.in_end - s.in_pos);
    std::memmove(s.in_buf, s.in_pos, keep);
    s.block_offset += static_cast<uint64_t>(s.in_pos - s.in_buf);
    s.in_pos = s.in_buf;
    s.in_end = s.in_buf + keep;
    s.in_buf[keep] = stop_byte;
}

// Steps while the bytes hold whole steps, handing their events over.
void run_fed(State& s) {
    while (!s.over && step(s))
        if (s.queued != 0 && !deliver(s)) return;
    deliver(s);
}

}  // namespace

bool Parser::feed(const void* data, size_t size) {
    State& s = *state_;
    if (s.way != State::Way::Feed || s.over) return false;
    ScanTurn turn(s);
    const uint8_t* from = static_cast<const uint8_t*>(data);
    while (size > 0 && !s.over) {
        compact(s);
        size_t room = in_block - static_cast<size_t>(s.in_end - s.in_buf);
        if (room == 0) {  // one sequence fills the buffer, and is not whole yet
            s.seq_at = doc_offset(s.in_pos);
            std::snprintf(s.fatal_msg, sizeof s.fatal_msg, "\a\r\n\r\n%s%s\r\n", s.name,
                          ": a sequence longer than 256 KiB cannot be fed");
            s.queued = s.taken = 0;
            queue_fatal(s, s.seq_at, ProblemKind::TooLong, 0);
            deliver(s);
            break;
        }
        size_t n = std::min(room, size);
        std::memcpy(const_cast<uint8_t*>(s.in_end), from, n);
        s.in_end += n;
        *const_cast<uint8_t*>(s.in_end) = stop_byte;
        ++s.block_no;
        from += n;
        size -= n;
        run_fed(s);
    }
    return !s.over;
}

Result Parser::end_feed() {
    State& s = *state_;
    if (s.way != State::Way::Feed) return result_of(s);
    ScanTurn turn(s);
    s.feed_last = true;
    run_fed(s);
    s.way = State::Way::None;
    s.reader = nullptr;
    return result_of(s);
}

// ---------------------------------------------------------------------------
// The calling thread's parsers

namespace {

// The parsers a thread has made for the free functions: one for each read
// in progress on it (a Reader's function may start another), kept for the
// reads after.
#ifndef __MINGW32__
struct ThreadParsers {
    std::vector<std::unique_ptr<Parser>> idle;
};
thread_local ThreadParsers thread_parsers;
#endif

template <class Read>
Result on_thread_parser(Read&& read) {
#ifdef __MINGW32__
    // MinGW's thread-local objects may be freed before their destructors
    // run at a thread's exit, so a thread there keeps no parsers: each
    // read makes its own.
    Parser fresh;
    fresh.set_listing(true);
    return read(fresh);
#else
    std::unique_ptr<Parser> p;
    if (thread_parsers.idle.empty()) {
        p = std::make_unique<Parser>();
        p->set_listing(true);  // today's callers have the lister's view
    } else {
        p = std::move(thread_parsers.idle.back());
        thread_parsers.idle.pop_back();
    }
    struct Back {
        std::unique_ptr<Parser>& p;
        ~Back() { thread_parsers.idle.push_back(std::move(p)); }
    } back{p};
    return read(*p);
#endif
}

}  // namespace

Result read_file(const char* path, Reader& r) {
    return on_thread_parser([&](Parser& p) { return p.read_file(path, r); });
}

Result read_fd(int fd, const char* name, Reader& r) {
    return on_thread_parser([&](Parser& p) { return p.read_fd(fd, name, r); });
}

Result read_memory(const void* data, size_t size, const char* name, Reader& r) {
    return on_thread_parser([&](Parser& p) { return p.read_memory(data, size, name, r); });
}

Result read_memory(const void* data, size_t size, Reader& r) { return read_memory(data, size, "memory", r); }

}  // namespace seqscan
