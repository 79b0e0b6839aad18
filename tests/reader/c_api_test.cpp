// The C interface of include/seqscan/seqscan.h, as a C program uses it
// (compiled here as C++): its events are the C++ reader's, a callback
// that asks to stop ends the read where it stands, a failed read says
// why, the arguments it does not take are refused, and the version
// check holds to the rule of the header.
#include "seqscan/seqscan.h"

#include <gtest/gtest.h>

#include <fcntl.h>

#include <string>
#include <vector>

#include "doc.h"
#include "seqscan/document.h"

using doctest::byte;
using doctest::doc;
using doctest::mark;
using doctest::seq;

namespace {

// Every event as one line, and the event to stop at (1 for the first, 0 for none).
struct Log {
    std::vector<std::string> events;
    size_t stop_at = 0;

    int next() { return stop_at != 0 && events.size() >= stop_at ? SEQSCAN_STOP : SEQSCAN_CONTINUE; }
};

int on_text(void* user, const seqscan_text* t) {
    Log& log = *static_cast<Log*>(user);
    log.events.push_back("text " + std::to_string(t->kind) + " " + std::to_string(t->offset) + " '" +
                         std::string(t->bytes, t->size) + "'");
    return log.next();
}

int on_sequence(void* user, const seqscan_sequence* s) {
    Log& log = *static_cast<Log*>(user);
    std::string line = s->name;
    line += " " + std::to_string(s->code);
    line += " " + std::to_string(s->offset);
    line += "+" + std::to_string(s->size);
    line += " block " + std::to_string(s->block);
    line += " env " + std::to_string(s->environment);
    line += " at " + std::to_string(s->placement);
    line += " [";
    line.append(s->description, s->description_size);
    line += "]";
    for (size_t k = 0; k < s->value_count; ++k) {
        const seqscan_value& v = s->values[k];
        line += ' ';
        if (v.kind == SEQSCAN_VALUE_NUMBER) {
            line += std::to_string(v.number);
        } else {
            line += '\'';
            line.append(v.text, v.size);
            line += '\'';
        }
    }
    line += " listing " + std::to_string(s->listing_size);
    log.events.push_back(line);
    return log.next();
}

int on_warning(void* user, const seqscan_problem* p) {
    Log& log = *static_cast<Log*>(user);
    log.events.push_back("warning " + std::to_string(p->offset) + " " + p->message);
    return log.next();
}

int on_fatal(void* user, const seqscan_problem* p) {
    Log& log = *static_cast<Log*>(user);
    log.events.push_back("fatal " + std::to_string(p->offset) + " " + p->message + " (" +
                         std::to_string(p->report_size) + " bytes reported)");
    return SEQSCAN_STOP;  // changes nothing: the read ends anyway
}

// A parser over a Log with every callback set.
struct Parser {
    Log log;
    seqscan_parser* parser;
    Parser() {
        seqscan_callbacks cb{};
        cb.user = &log;
        cb.text = on_text;
        cb.sequence = on_sequence;
        cb.warning = on_warning;
        cb.fatal = on_fatal;
        parser = seqscan_parser_new(&cb, sizeof cb);
    }
    ~Parser() { seqscan_parser_free(parser); }
    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;
    seqscan_result read(const std::string& d) { return seqscan_read_memory(parser, d.data(), d.size(), "memory"); }
};

// The same events through the C++ header, written the same way.
struct Cxx : seqscan::Reader {
    Log log;
    void text(const seqscan::Text& t) override {
        seqscan_text c{static_cast<int>(t.kind), t.bytes, t.size, t.offset};
        on_text(&log, &c);
    }
    void sequence(const seqscan::Sequence& s) override {
        std::vector<seqscan_value> values;
        for (size_t k = 0; k < s.value_count; ++k)
            values.push_back(
                {static_cast<int>(s.values[k].kind), s.values[k].number, s.values[k].text, s.values[k].size});
        seqscan_sequence c{s.code,
                           s.name,
                           s.offset,
                           s.size,
                           static_cast<int>(s.block),
                           s.environment,
                           static_cast<int>(s.placement),
                           values.data(),
                           values.size(),
                           s.description,
                           s.description_size,
                           s.listing,
                           s.listing_size};
        on_sequence(&log, &c);
    }
    void warning(const seqscan::Problem& p) override {
        seqscan_problem c{p.offset, p.message, p.report, p.report_size};
        on_warning(&log, &c);
    }
    void fatal(const seqscan::Problem& p) override {
        seqscan_problem c{p.offset, p.message, p.report, p.report_size};
        on_fatal(&log, &c);
    }
};

// clang-format off
struct Case {
    const char* what;
    std::string document;
    int status;
    int error;
};
const Case cases[] = {
    {"text, marks and a block", doc("a b\n", mark(0x05), "c", byte(0x08), "d", seq(0x1A, " 1 2 3 4 5")), SEQSCAN_OK, SEQSCAN_ERROR_NONE},
    {"resolved blanks and line ends", doc("a", seq(0x02, doc(byte(0), byte(0x2A), byte(3), byte(0))), "b", mark(0x03), "c", mark(0x10), "d", mark(0x11)), SEQSCAN_OK, SEQSCAN_ERROR_NONE},
    {"warnings of nested blocks", doc(seq(0x6B, "1 0 0 0 0"), seq(0x1A, "0 0 0 0 0"), seq(0x1A, "0 0 0 0 0"), seq(0x6B, "1 0 0 0 0")), SEQSCAN_OK, SEQSCAN_ERROR_NONE},
    {"a sequence cut off before its trailing escape", doc("abc", byte(0x7F), byte(0x05)), SEQSCAN_FAILED, SEQSCAN_ERROR_DOCUMENT},
    {"too few numbers in a table", seq(0x72, "1 2 3 4"), SEQSCAN_FAILED, SEQSCAN_ERROR_DOCUMENT},
    {"an empty document", "", SEQSCAN_OK, SEQSCAN_ERROR_NONE},
};
// clang-format on

TEST(CInterface, EventsAreTheCxxReadersEvents) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Parser p;
        ASSERT_NE(p.parser, nullptr);
        seqscan_result r = p.read(c.document);
        Cxx cxx;
        seqscan::Result expected = seqscan::read_memory(c.document.data(), c.document.size(), cxx);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(r.size, expected.size);
        EXPECT_EQ(p.log.events, cxx.log.events);
        if (c.status == SEQSCAN_OK) {
            EXPECT_EQ(r.size, c.document.size());
        }
    }
}

TEST(CInterface, SamplesAreTheCxxReadersEvents) {
    for (const char* name : {"formletter", "letter", "report", "rulers"}) {
        SCOPED_TRACE(name);
        std::string path = std::string(EXAMPLES_DIR) + "/" + name;
        Parser p;
        seqscan_result r = seqscan_read_file(p.parser, path.c_str());
        Cxx cxx;
        seqscan::Result expected = seqscan::read_file(path.c_str(), cxx);
        EXPECT_EQ(r.status, SEQSCAN_OK);
        EXPECT_EQ(r.size, expected.size);
        EXPECT_EQ(p.log.events, cxx.log.events);
        ASSERT_FALSE(p.log.events.empty());
    }
}

// A stop asked by any callback ends the read at its event; the size read
// is through that event, and the parser reads the next document whole.
TEST(CInterface, StopEndsTheReadAtItsEvent) {
    std::string d = doc("ab\n", seq(0x6B, "1 0 0 0 0"), seq(0x1A, "0 0 0 0 0"), "cd");
    Parser whole;
    ASSERT_EQ(whole.read(d).status, SEQSCAN_OK);
    // text 0..2, line end 2..3, LEVEL1 3..16, warning, FOOTNOTE 16..29, text 29..31
    const uint64_t sizes[] = {2, 3, 16, 16, 29, 31};
    ASSERT_EQ(whole.log.events.size(), std::size(sizes));
    for (size_t k = 1; k <= whole.log.events.size(); ++k) {
        SCOPED_TRACE(whole.log.events[k - 1]);
        Parser p;
        p.log.stop_at = k;
        seqscan_result r = p.read(d);
        EXPECT_EQ(r.status, SEQSCAN_STOPPED);
        EXPECT_EQ(r.error, SEQSCAN_ERROR_NONE);
        EXPECT_EQ(r.size, sizes[k - 1]);
        EXPECT_EQ(p.log.events, std::vector<std::string>(whole.log.events.begin(), whole.log.events.begin() + k));
        p.log.stop_at = 0;
        p.log.events.clear();
        EXPECT_EQ(p.read(d).status, SEQSCAN_OK);
        EXPECT_EQ(p.log.events, whole.log.events);
    }
}

TEST(CInterface, CallbacksLeftNullAreNotCalled) {
    Log log;
    seqscan_callbacks cb{};
    cb.user = &log;
    cb.sequence = on_sequence;
    seqscan_parser* parser = seqscan_parser_new(&cb, sizeof cb);
    ASSERT_NE(parser, nullptr);
    std::string d = doc("ab", mark(0x05), "\n", byte(0x7F));
    seqscan_result r = seqscan_read_memory(parser, d.data(), d.size(), "memory");
    EXPECT_EQ(r.status, SEQSCAN_FAILED);
    EXPECT_EQ(r.error, SEQSCAN_ERROR_DOCUMENT);
    EXPECT_EQ(log.events, std::vector<std::string>{"BOLD 5 2+3 block 0 env -1 at 0 [B] listing 3"});
    seqscan_parser_free(parser);
}

TEST(CInterface, FileAndDescriptorReadsNameTheirDocument) {
    Parser p;
    seqscan_result r = seqscan_read_file(p.parser, "/nonexistent/letter");
    EXPECT_EQ(r.status, SEQSCAN_FAILED);
    EXPECT_EQ(r.error, SEQSCAN_ERROR_DOCUMENT);
    EXPECT_EQ(p.log.events, std::vector<std::string>{"fatal 0 /nonexistent/letter: can't open (40 bytes reported)"});

    std::string path = std::string(EXAMPLES_DIR) + "/letter";
    int fd = open(path.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    Parser by_fd, by_name;
    seqscan_result from_fd = seqscan_read_fd(by_fd.parser, fd, "letter");
    seqscan_result from_file = seqscan_read_file(by_name.parser, path.c_str());
    EXPECT_EQ(from_fd.status, SEQSCAN_OK);
    EXPECT_EQ(from_fd.size, from_file.size);
    EXPECT_EQ(by_fd.log.events, by_name.log.events);
    close(fd);
}

TEST(CInterface, ArgumentsItDoesNotTakeAreRefused) {
    seqscan_callbacks cb{};
    EXPECT_EQ(seqscan_parser_new(nullptr, sizeof cb), nullptr);
    EXPECT_EQ(seqscan_parser_new(&cb, 0), nullptr);
    EXPECT_EQ(seqscan_parser_new(&cb, sizeof cb - 1), nullptr);
    EXPECT_EQ(seqscan_parser_new(&cb, sizeof cb + 1), nullptr);
    seqscan_parser_free(nullptr);

    Parser p;
    const seqscan_result refused[] = {
        seqscan_read_file(nullptr, "x"),
        seqscan_read_file(p.parser, nullptr),
        seqscan_read_fd(p.parser, 0, nullptr),
        seqscan_read_memory(p.parser, nullptr, 1, "memory"),
        seqscan_read_memory(p.parser, "x", 1, nullptr),
    };
    for (const seqscan_result& r : refused) {
        EXPECT_EQ(r.status, SEQSCAN_FAILED);
        EXPECT_EQ(r.error, SEQSCAN_ERROR_ARGUMENT);
    }
    EXPECT_TRUE(p.log.events.empty());
    EXPECT_EQ(seqscan_read_memory(p.parser, nullptr, 0, "memory").status, SEQSCAN_OK);
}

// A callback that reads with its own parser is refused; one that reads
// with another parser meets the C++ reader's one read at a time.
TEST(CInterface, ReadInsideARead) {
    struct Nest {
        seqscan_parser* self = nullptr;
        seqscan_result same{}, other{};
        std::vector<std::string> inner;
    } nest;
    seqscan_callbacks cb{};
    cb.user = &nest;
    cb.text = [](void* user, const seqscan_text*) -> int {
        Nest& n = *static_cast<Nest*>(user);
        n.same = seqscan_read_memory(n.self, "x", 1, "inner");
        Parser other;
        n.other = other.read("y");
        n.inner = other.log.events;
        return SEQSCAN_CONTINUE;
    };
    nest.self = seqscan_parser_new(&cb, sizeof cb);
    ASSERT_NE(nest.self, nullptr);
    EXPECT_EQ(seqscan_read_memory(nest.self, "a", 1, "outer").status, SEQSCAN_OK);
    EXPECT_EQ(nest.same.error, SEQSCAN_ERROR_BUSY);
    EXPECT_EQ(nest.other.error, SEQSCAN_ERROR_DOCUMENT);
    ASSERT_EQ(nest.inner.size(), 1u);
    EXPECT_EQ(nest.inner[0].rfind("fatal 0 seqscan: a document is being read already", 0), 0u);
    seqscan_parser_free(nest.self);
}

TEST(CInterface, ErrorsHaveWords) {
    const int errors[] = {SEQSCAN_ERROR_NONE,
                          SEQSCAN_ERROR_DOCUMENT,
                          SEQSCAN_ERROR_ARGUMENT,
                          SEQSCAN_ERROR_BUSY,
                          SEQSCAN_ERROR_MEMORY,
                          SEQSCAN_ERROR_INTERNAL,
                          99};
    for (int e : errors) EXPECT_GT(std::string(seqscan_error_string(e)).size(), 4u) << e;
    EXPECT_STRNE(seqscan_error_string(SEQSCAN_ERROR_DOCUMENT), seqscan_error_string(99));
}

TEST(CInterface, VersionIsTheHeadersAndChecksTheRule) {
    EXPECT_EQ(std::string(seqscan_version()), seqscan::version());
    EXPECT_EQ(seqscan_version_number(), SEQSCAN_VERSION);
    EXPECT_EQ(SEQSCAN_VERSION, seqscan::version_major * 10000 + seqscan::version_minor * 100 + seqscan::version_patch);
    EXPECT_EQ(SEQSCAN_CHECK_VERSION(), 1);
    struct {
        int major, minor, ok;
    } const rules[] = {
        {SEQSCAN_VERSION_MAJOR, SEQSCAN_VERSION_MINOR, 1},      // this header
        {SEQSCAN_VERSION_MAJOR, 0, 1},                          // an earlier minor: the library has all it had
        {SEQSCAN_VERSION_MAJOR, SEQSCAN_VERSION_MINOR + 1, 0},  // a later minor: the library lacks its additions
        {SEQSCAN_VERSION_MAJOR + 1, 0, 0},                      // another major
        {SEQSCAN_VERSION_MAJOR - 1, SEQSCAN_VERSION_MINOR, 0},
    };
    for (const auto& r : rules) EXPECT_EQ(seqscan_check_version(r.major, r.minor), r.ok) << r.major << "." << r.minor;
}

}  // namespace
