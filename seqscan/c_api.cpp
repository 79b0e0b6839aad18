// The C interface of include/seqscan/seqscan.h, over the public C++
// header alone: a parser is a set of callbacks, and each read hands the
// C++ reader an adapter that turns each event into its C structure and
// calls the callback.  A callback that asks to stop throws Stopped from
// the adapter, which the C entry point catches: no exception leaves an
// entry point, and the C++ reader is left ready for the next read by an
// exception thrown through it.
#include "seqscan/seqscan.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "seqscan/document.h"

static_assert(SEQSCAN_VERSION_MAJOR == seqscan::version_major && SEQSCAN_VERSION_MINOR == seqscan::version_minor &&
                  SEQSCAN_VERSION_PATCH == seqscan::version_patch,
              "the C header's version is the C++ header's");

// The C constants are the C++ enumerators' values, so that an event's
// kinds are copied as they are.
static_assert(SEQSCAN_TEXT_BYTES == int(seqscan::TextKind::Bytes) &&
              SEQSCAN_TEXT_LINE_END == int(seqscan::TextKind::LineEnd) &&
              SEQSCAN_TEXT_SOFT_LINE == int(seqscan::TextKind::SoftLine) &&
              SEQSCAN_TEXT_SOFT_SPACE == int(seqscan::TextKind::SoftSpace) &&
              SEQSCAN_TEXT_NON_BREAKING == int(seqscan::TextKind::NonBreaking) &&
              SEQSCAN_TEXT_OVERPRINT == int(seqscan::TextKind::Overprint) &&
              SEQSCAN_TEXT_BACKSPACE == int(seqscan::TextKind::Backspace));
static_assert(SEQSCAN_VALUE_NUMBER == int(seqscan::Value::Number) &&
              SEQSCAN_VALUE_STRING == int(seqscan::Value::String));
static_assert(SEQSCAN_BLOCK_NONE == int(seqscan::Block::None) && SEQSCAN_BLOCK_OPENED == int(seqscan::Block::Opened) &&
              SEQSCAN_BLOCK_CLOSED == int(seqscan::Block::Closed));
static_assert(SEQSCAN_PLACEMENT_INLINE == int(seqscan::Placement::Inline) &&
              SEQSCAN_PLACEMENT_ALONE == int(seqscan::Placement::Alone));

struct seqscan_parser {
    seqscan_callbacks callbacks;
    std::vector<seqscan_value> values;  // a sequence's values, grown to the most one has had
    bool reading;
};

namespace {

// The smallest callbacks structure a program may pass: that of 1.1, the
// first C interface, which ends with `fatal`.  A later one appends
// callbacks after it, which a program built with an earlier header leaves
// NULL.
constexpr size_t first_callbacks_size = offsetof(seqscan_callbacks, fatal) + sizeof(seqscan_callbacks::fatal);

// Thrown by the adapter when a callback asks to stop; caught by the entry point.
struct Stopped {};

// The C++ events as the C structures, each handed to its callback.  The
// size read is kept as the end of the furthest event handed over, for a
// read that stops.
class Adapter final : public seqscan::Reader {
public:
    explicit Adapter(seqscan_parser& p) : parser(p) {}

    void text(const seqscan::Text& t) override {
        reached(t.offset + t.size);
        if (!parser.callbacks.text) return;
        seqscan_text c{};
        c.kind = static_cast<int>(t.kind);
        c.bytes = t.bytes;
        c.size = t.size;
        c.offset = t.offset;
        go_on(parser.callbacks.text(parser.callbacks.user, &c));
    }

    void sequence(const seqscan::Sequence& s) override {
        reached(s.offset + s.size);
        if (!parser.callbacks.sequence) return;
        if (parser.values.size() < s.value_count) parser.values.resize(s.value_count);
        for (size_t k = 0; k < s.value_count; ++k) {
            const seqscan::Value& v = s.values[k];
            seqscan_value& c = parser.values[k];
            c = seqscan_value{};
            c.kind = static_cast<int>(v.kind);
            c.number = v.number;
            c.text = v.text;
            c.size = v.size;
        }
        seqscan_sequence c{};
        c.code = s.code;
        c.name = s.name;
        c.offset = s.offset;
        c.size = s.size;
        c.block = static_cast<int>(s.block);
        c.environment = s.environment;
        c.placement = static_cast<int>(s.placement);
        c.values = parser.values.data();
        c.value_count = s.value_count;
        c.description = s.description;
        c.description_size = s.description_size;
        c.listing = s.listing;
        c.listing_size = s.listing_size;
        go_on(parser.callbacks.sequence(parser.callbacks.user, &c));
    }

    void warning(const seqscan::Problem& p) override {
        if (!parser.callbacks.warning) return;
        seqscan_problem c = problem(p);
        go_on(parser.callbacks.warning(parser.callbacks.user, &c));
    }

    void fatal(const seqscan::Problem& p) override {
        if (!parser.callbacks.fatal) return;
        seqscan_problem c = problem(p);
        parser.callbacks.fatal(parser.callbacks.user, &c);  // the read ends anyway
    }

    uint64_t size() const { return furthest; }

private:
    static seqscan_problem problem(const seqscan::Problem& p) {
        seqscan_problem c{};
        c.offset = p.offset;
        c.message = p.message;
        c.report = p.report;
        c.report_size = p.report_size;
        return c;
    }
    void reached(uint64_t end) { furthest = std::max(furthest, end); }
    static void go_on(int answer) {
        if (answer != SEQSCAN_CONTINUE) throw Stopped{};
    }

    seqscan_parser& parser;
    uint64_t furthest = 0;
};

seqscan_result failed(int error) { return {SEQSCAN_FAILED, error, 0}; }

// One read through the adapter: whatever happens, the C caller gets a
// result and no exception.
template <class Read>
seqscan_result read_with(seqscan_parser* parser, Read read) {
    if (!parser) return failed(SEQSCAN_ERROR_ARGUMENT);
    if (parser->reading) return failed(SEQSCAN_ERROR_BUSY);
    parser->reading = true;
    struct Done {
        bool& reading;
        ~Done() { reading = false; }
    } done{parser->reading};
    Adapter adapter(*parser);
    try {
        seqscan::Result r = read(adapter);
        if (r.ok) return {SEQSCAN_OK, SEQSCAN_ERROR_NONE, r.size};
        return {SEQSCAN_FAILED, SEQSCAN_ERROR_DOCUMENT, r.size};
    } catch (const Stopped&) {
        return {SEQSCAN_STOPPED, SEQSCAN_ERROR_NONE, adapter.size()};
    } catch (const std::bad_alloc&) {
        return failed(SEQSCAN_ERROR_MEMORY);
    } catch (...) {
        return failed(SEQSCAN_ERROR_INTERNAL);
    }
}

// Memory read under the name given, when the C++ header has a way to
// give one; before that, no message of a read from memory carries it (a
// read from memory cannot fail to read).
template <class R>
seqscan::Result read_named_memory(const void* data, size_t size, const char* name, R& reader) {
    if constexpr (requires { seqscan::read_memory(data, size, name, reader); })
        return seqscan::read_memory(data, size, name, reader);
    else
        return seqscan::read_memory(data, size, reader);
}

}  // namespace

extern "C" {

seqscan_parser* seqscan_parser_new(const seqscan_callbacks* callbacks, size_t size) {
    if (!callbacks || size < first_callbacks_size || size > sizeof(seqscan_callbacks)) return nullptr;
    seqscan_parser* parser = new (std::nothrow) seqscan_parser{};
    if (!parser) return nullptr;
    std::memcpy(&parser->callbacks, callbacks, size);
    return parser;
}

void seqscan_parser_free(seqscan_parser* parser) { delete parser; }

seqscan_result seqscan_read_file(seqscan_parser* parser, const char* path) {
    if (!path) return failed(SEQSCAN_ERROR_ARGUMENT);
    return read_with(parser, [&](Adapter& a) { return seqscan::read_file(path, a); });
}

seqscan_result seqscan_read_fd(seqscan_parser* parser, int fd, const char* name) {
    if (!name) return failed(SEQSCAN_ERROR_ARGUMENT);
    return read_with(parser, [&](Adapter& a) { return seqscan::read_fd(fd, name, a); });
}

seqscan_result seqscan_read_memory(seqscan_parser* parser, const void* data, size_t size, const char* name) {
    if (!name || (!data && size > 0)) return failed(SEQSCAN_ERROR_ARGUMENT);
    static const char nothing = 0;
    if (!data) data = &nothing;
    return read_with(parser, [&](Adapter& a) { return read_named_memory(data, size, name, a); });
}

const char* seqscan_error_string(int error) {
    switch (error) {
        case SEQSCAN_ERROR_NONE: return "no error";
        case SEQSCAN_ERROR_DOCUMENT: return "a malformed or unreadable document";
        case SEQSCAN_ERROR_ARGUMENT: return "an argument the call does not take";
        case SEQSCAN_ERROR_BUSY: return "the parser is reading already";
        case SEQSCAN_ERROR_MEMORY: return "no memory left";
        case SEQSCAN_ERROR_INTERNAL: return "an error inside the library";
        default: return "an unknown error";
    }
}

const char* seqscan_version(void) { return seqscan::version(); }

int seqscan_version_number(void) { return SEQSCAN_VERSION; }

int seqscan_check_version(int major, int minor) {
    return major == SEQSCAN_VERSION_MAJOR && minor <= SEQSCAN_VERSION_MINOR ? 1 : 0;
}

}  // extern "C"
