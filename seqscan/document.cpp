// The document reader: one document read through the lister's stream,
// dispatch and handlers, and what it holds handed to a Reader.
//
// The reader runs the lister's own loop with the descriptions on and the
// text off, as `seqshow -t` does: what a handler writes is its listing,
// flushed through out_sink into the reader's own buffer when the handler
// returns, and never reaches standard output.  Text runs are found with
// the lister's search kernel and handed over where they lie.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "seqscan/catalogue/describe.h"
#include "seqscan/dispatch.h"
#include "seqscan/document.h"
#include "seqscan/fatal.h"
#include "seqscan/format.h"
#include "seqscan/output.h"
#include "seqscan/platform.h"
#include "seqscan/state.h"
#include "seqscan/stream.h"
#include "seqshow/textcopy.h"

using namespace seqscan::core;

namespace seqscan {

// "MAJOR.MINOR.PATCH", made once from the header's numbers.
const char* version() {
    static char text[32];
    if (!text[0]) std::snprintf(text, sizeof text, "%d.%d.%d", version_major, version_minor, version_patch);
    return text;
}

namespace {

// The codes whose sequences also stand for text.
constexpr uint8_t soft_space = 0x02, soft_line = 0x03, non_breaking = 0x10, overprint = 0x11, ruler = 0x5B;

// ---------------------------------------------------------------------------
// What the handlers leave while the reader reads

Reader* reader = nullptr;  // the read in progress, if any
uint64_t seq_at = 0;       // the offset of the sequence being read
bool in_sequence = false;  // a handler is reading it

// The values of the descriptions shown, in order; a text is kept with its
// stored blanks turned back, cut as the description cuts it.
// A ruler's two images follow whatever its descriptions kept.
Value values[Describe::most_pieces + 2];
char value_texts[Describe::most_pieces][most_desc];
size_t value_count = 0;

void keep(const Arg* args, size_t n) {
    n = std::min(n, static_cast<size_t>(Describe::most_pieces) - value_count);  // (no description has more)
    for (size_t k = 0; k < n; ++k) {
        const Arg& a = args[k];
        Value& v = values[value_count];
        if (!a.text) {
            v = {Value::Number, a.value, nullptr, 0};
        } else {
            char* to = value_texts[value_count];
            size_t len = std::min(static_cast<size_t>(a.value), most_desc);
            std::memcpy(to, a.text, len);
            if (a.spaced) blanks(to, len);
            v = {Value::String, 0, to, len};
        }
        ++value_count;
    }
}

// What a handler wrote: the output buffer is flushed into it when the
// handler returns (and by a warning, which flushes what came before it).
// A sequence's listing is a few hundred bytes at most: a ruler's two
// images, or a list of strings each cut to 255 characters.
char spilled[16 * 1024];
size_t spilled_n = 0;

bool spill(const char* p, size_t n) {
    size_t k = std::min(n, sizeof spilled - spilled_n);
    std::memcpy(spilled + spilled_n, p, k);
    spilled_n += k;
    return true;
}

// A problem's message is its report without the bell and the line ends
// around it ("\a\r\n" or "\a\r\n\r\n" before, one or two "\r\n" after).
Problem problem(uint64_t at, const char* report, size_t n, char* message, size_t room) {
    std::string_view r(report, n);
    size_t b = std::min(r.find_first_not_of("\a\r\n"), n);
    size_t e = r.find_last_not_of("\r\n") + 1;  // 0 when it is all line ends
    size_t len = std::min(e > b ? e - b : 0, room - 1);
    std::memcpy(message, report + b, len);
    message[len] = 0;
    return {at, message, report, n};
}

void warned(const char* text, size_t n) {
    char message[512];
    reader->warning(problem(seq_at, text, n, message, sizeof message));
}

// ---------------------------------------------------------------------------
// The events

void put_text(TextKind kind, const char* bytes, size_t n, uint64_t at) { reader->text({kind, bytes, n, at}); }

// The listing without its frame: "[...]" inline, "\r\n[...]\r\n" on a line
// of its own (every handler describes its sequence while the descriptions
// are on); the ruler's first frame, its two images its values.
void describe(Sequence& s, const char* listing, size_t n) {
    std::string_view l(listing, n);
    s.placement = l.starts_with("\r\n[") ? Placement::Alone : Placement::Inline;
    l.remove_prefix(std::min(s.placement == Placement::Alone ? size_t{3} : size_t{1}, n));
    if (s.code == ruler) {
        size_t close = l.find(desc_after);
        std::string_view images = l.substr(close + 3);
        for (int k = 0; k < 2; ++k) {  // each image ends its line
            size_t end = images.find("\r\n");
            values[value_count++] = {Value::String, 0, images.data(), end};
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

// One sequence: its handler run, its event, and the text it stands for.
void read_sequence(const uint8_t* escape) {
    seq_at = doc_offset(escape);
    in_sequence = true;
    out_reset();
    spilled_n = 0;
    value_count = 0;
    int16_t env_before[16];
    std::memcpy(env_before, ENV, sizeof ENV);
    int code = get_byte();
    dispatch(code);
    in_sequence = false;

    // (An escape with no code byte after it has ended the read in its handler.)
    Sequence s{};
    s.code = static_cast<uint8_t>(code);
    s.name = code_names[s.code];
    s.offset = seq_at;
    s.size = doc_offset(in_pos) - seq_at;
    s.environment = -1;
    if (std::memcmp(ENV, env_before, sizeof ENV) != 0)  // a block sequence flipped its flag
        for (int j = 0; j < 16; ++j)
            if (ENV[j] != env_before[j]) {
                s.environment = j;
                s.block = ENV[j] ? Block::Opened : Block::Closed;
            }
    // What the handler wrote, all of it in the spill.
    out_flush();
    s.listing = spilled;
    s.listing_size = spilled_n;
    describe(s, spilled, spilled_n);
    s.values = values;
    s.value_count = value_count;
    reader->sequence(s);

    switch (s.code) {
        case soft_space: put_text(TextKind::SoftSpace, " ", 1, seq_at); break;
        case soft_line: put_text(TextKind::SoftLine, "\n", 1, seq_at); break;
        case non_breaking: put_text(TextKind::NonBreaking, " ", 1, seq_at); break;
        case overprint: put_text(TextKind::Overprint, "\n", 1, seq_at); break;
        default: break;
    }
}

// The document from its first byte to its end: text runs between the line
// feeds, backspaces and escape bytes, each of those a step of its own.
void read_doc() {
    const CopyKernel& kernels = pick_copy();
    while (more_bytes()) {
        const uint8_t* p = in_pos;
        const uint8_t* q = kernels.find(p, in_end);
        if (q > p)
            put_text(TextKind::Bytes, reinterpret_cast<const char*>(p), static_cast<size_t>(q - p), doc_offset(p));
        in_pos = q;
        if (q == in_end) continue;
        ++in_pos;
        if (*q == '\n')
            put_text(TextKind::LineEnd, "\n", 1, doc_offset(q));
        else if (*q == '\b')
            put_text(TextKind::Backspace, "\b", 1, doc_offset(q));
        else
            read_sequence(q);
    }
}

// The library as the programs leave it, whatever way a read ends.
struct Reading {
    explicit Reading(Reader& r) {
        reader = &r;
        scan_reset();
        SHOWSEQS = 1;
        SHOWTEXT = 0;
        out_reset();
        out_sink = spill;
        warn_sink = warned;
        keep_values = keep;
        seq_at = 0;
        in_sequence = false;
    }
    ~Reading() {
        out_reset();
        out_sink = nullptr;
        warn_sink = nullptr;
        keep_values = nullptr;
        scan_reset();
        reader = nullptr;
    }
    Reading(const Reading&) = delete;
    Reading& operator=(const Reading&) = delete;
};

template <class Open>
Result read_with(Reader& r, Open open) {
    if (reader) {
        static constexpr char busy[] = "\a\r\n\r\nseqscan: a document is being read already\r\n";
        char message[64];
        r.fatal(problem(0, busy, sizeof busy - 1, message, sizeof message));
        return {false, 0};
    }
    Reading reading(r);
    try {
        open_doc(-1, "");  // no stream is left of the read before, should the open fail
        open();
        read_doc();
        return {true, doc_offset(in_pos)};
    } catch (const Fatal&) {
        const char* report = fatal_message();
        static char message[fatal_max];
        uint64_t at = in_sequence ? seq_at : doc_offset(in_pos);
        r.fatal(problem(at, report, std::strlen(report), message, sizeof message));
        return {false, doc_offset(in_end)};
    }
}

}  // namespace

Result read_fd(int fd, const char* name, Reader& r) {
    return read_with(r, [&] { open_doc(fd, name); });
}

Result read_memory(const void* data, size_t size, Reader& r) {
    return read_with(r, [&] { open_memory(static_cast<const uint8_t*>(data), size, "memory"); });
}

Result read_file(const char* path, Reader& r) {
    int fd = -1;
    struct Closer {
        int& fd;
        ~Closer() {
            if (fd >= 0) close_fd(fd);
        }
    } closer{fd};
    return read_with(r, [&] {
        fd = open_read(path);
        if (fd < 0) ERROR(path, ": can't open\r\n");
        open_doc(fd, path);
    });
}

}  // namespace seqscan
