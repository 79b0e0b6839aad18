// The C interface of include/seqscan/seqscan.h, as a C program uses it
// (compiled here as C++): its events are the C++ reader's, a callback
// that asks to stop ends the read where it stands, a failed read says
// why, the arguments it does not take are refused, and the version
// check holds to the rule of the header.
#include "seqscan/seqscan.h"

#include <gtest/gtest.h>

#include <fcntl.h>

#include <cerrno>
#include <cstddef>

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

    // Each callback that uses this pushes its line first, so events.size() is the number of the
    // event just logged. With stop_at 3 the first two events return SEQSCAN_CONTINUE and the third
    // SEQSCAN_STOP. Calling it before the push would stop one event late.
    int next() { return stop_at != 0 && events.size() >= stop_at ? SEQSCAN_STOP : SEQSCAN_CONTINUE; }
};

// Text is taken by pointer and size, not as a C string, so a zero byte in it stays in the log. The
// enums and flags are logged as plain numbers, which lets the tests compare the values of the C
// interface and not just their names.
int on_text(void* user, const seqscan_text* t) {
    Log& log = *static_cast<Log*>(user);
    log.events.push_back("text " + std::to_string(t->kind) + " " + std::to_string(t->offset) + " '" +
                         std::string(t->bytes, t->size) + "' " + std::to_string(t->in_history) + " " +
                         std::to_string(t->block) + " " + std::to_string(t->block_role) + " " +
                         std::to_string(t->open_blocks));
    return log.next();
}

// Builds one line from the members of the event, so that comparing two logs as strings compares
// the events. An absent value, text or item adds nothing to the line, while a text that is there
// but empty still shows as a pair of quotes.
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
    // The listing adds its length to the line, not its bytes.
    line += " listing " + std::to_string(s->listing_size);
    for (int part : {s->kind, s->role, s->ends_word}) line.append(" ").append(std::to_string(part));
    for (size_t k = 0; k < s->field_count; ++k) {
        const seqscan_field& f = s->fields[k];
        line.append(" ").append(f.name).append(":").append(std::to_string(f.type));
        // The number and the date parts are logged whatever the type of the field, so members that
        // the type does not use must agree between the two interfaces as well.
        line.append("=").append(std::to_string(f.number));
        // A field without text has a null pointer here, which append must not be given. The quotes
        // keep an empty text apart from none.
        if (f.text) line.append(" '").append(f.text, f.size).append("'");
        for (int part : {f.year, f.month, f.day}) line.append(" ").append(std::to_string(part));
        // An item of a list adds just its text. Its own name, type and number stay out of the
        // line.
        for (size_t i = 0; i < f.item_count; ++i) line.append(" |").append(f.items[i].text, f.items[i].size);
    }
    log.events.push_back(line);
    return log.next();
}

int on_warning(void* user, const seqscan_problem* p) {
    Log& log = *static_cast<Log*>(user);
    log.events.push_back("warning " + std::to_string(p->offset) + " " + p->message + " kind " +
                         std::to_string(p->kind));
    return log.next();
}

// Unlike the other callbacks this one does not ask next(), so stop_at has no say in a fatal event.
// The report is logged by its size, and the error number shows whether a system call was behind
// the failure.
int on_fatal(void* user, const seqscan_problem* p) {
    Log& log = *static_cast<Log*>(user);
    log.events.push_back("fatal " + std::to_string(p->offset) + " " + p->message + " (" +
                         std::to_string(p->report_size) + " bytes reported) kind " + std::to_string(p->kind) +
                         " errno " + std::to_string(p->error_number));
    return SEQSCAN_STOP;  // changes nothing: the read ends anyway
}

// A parser over a Log with every callback set.
struct Parser {
    Log log;
    seqscan_parser* parser;
    // The library gets the address of the log member as its user pointer, so a Parser has to stay
    // where it was built for as long as it reads. The cb structure is a local and is gone before
    // the first read.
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
    // A copy would free the same parser twice, and its events would still go to the log of the
    // first object. Declaring these also leaves the class without a move.
    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;
    // The size is passed along, so documents with zero bytes are read whole. The log is not
    // cleared here: a second read adds its events after those of the first.
    seqscan_result read(const std::string& d) { return seqscan_read_memory(parser, d.data(), d.size(), "memory"); }
};

// The same events through the C++ header, written the same way.
struct Cxx : seqscan::Reader {
    Log log;
    // The event is rebuilt as the C structure and handed to the same on_text the C parser uses, so
    // both logs share one format. What on_text returns is dropped: this reader runs to the end of
    // the document.
    void text(const seqscan::Text& t) override {
        seqscan_text c{};
        // The cast keeps the enumerator's number. The logs therefore agree only where the C++
        // enumerators have the same values as the C interface reports.
        c.kind = static_cast<int>(t.kind);
        c.bytes = t.bytes;
        c.size = t.size;
        c.offset = t.offset;
        c.in_history = t.in_history;
        c.block = t.block;
        c.block_role = static_cast<int>(t.block_role);
        c.open_blocks = t.open_blocks;
        on_text(&log, &c);
    }
    void sequence(const seqscan::Sequence& s) override {
        // The C structure built below borrows its arrays from these local vectors. They live until
        // on_sequence has returned, and the log keeps text of its own, so nothing points at them
        // afterwards.
        std::vector<seqscan_value> values;
        for (size_t k = 0; k < s.value_count; ++k)
            values.push_back(
                {static_cast<int>(s.values[k].kind), s.values[k].number, s.values[k].text, s.values[k].size});
        // One list of items for each field, sized before the loop so that the outer vector does
        // not grow and move while pointers into it are being stored.
        std::vector<std::vector<seqscan_field>> items(s.field_count);
        std::vector<seqscan_field> fields;
        // Converts a field or an item of a list alike. Items and item_count stay zero from the
        // initializer; for the fields of the sequence the loop below fills them in, and items of
        // items are not followed.
        auto field = [](const seqscan::Field& f) {
            seqscan_field c{};
            c.name = f.name;
            c.type = static_cast<int>(f.type);
            c.number = f.number;
            c.text = f.text;
            c.size = f.size;
            c.year = f.date.year;
            c.month = f.date.month;
            c.day = f.date.day;
            return c;
        };
        for (size_t k = 0; k < s.field_count; ++k) {
            // All items of the field must be in place before data() is taken below, since a later
            // push_back could move them and leave the stored pointer dangling.
            for (size_t i = 0; i < s.fields[k].item_count; ++i) items[k].push_back(field(s.fields[k].items[i]));
            fields.push_back(field(s.fields[k]));
            fields.back().items = items[k].data();
            fields.back().item_count = items[k].size();
        }
        seqscan_sequence c{};
        c.code = s.code;
        c.name = s.name;
        c.offset = s.offset;
        c.size = s.size;
        c.block = static_cast<int>(s.block);
        c.environment = s.environment;
        c.placement = static_cast<int>(s.placement);
        c.values = values.data();
        c.value_count = values.size();
        c.description = s.description;
        c.description_size = s.description_size;
        c.listing = s.listing;
        c.listing_size = s.listing_size;
        c.kind = static_cast<int>(s.kind);
        c.role = static_cast<int>(s.role);
        c.ends_word = s.ends_word;
        c.fields = fields.data();
        c.field_count = fields.size();
        on_sequence(&log, &c);
    }
    // Copies pointers, not text, so the result is good only while the Problem it was made from is,
    // which here means within the callback.
    static seqscan_problem problem(const seqscan::Problem& p) {
        seqscan_problem c{};
        c.offset = p.offset;
        c.message = p.message;
        c.report = p.report;
        c.report_size = p.report_size;
        c.kind = static_cast<int>(p.kind);
        c.error_number = p.error_number;
        return c;
    }
    void warning(const seqscan::Problem& p) override {
        seqscan_problem c = problem(p);
        on_warning(&log, &c);
    }
    void fatal(const seqscan::Problem& p) override {
        seqscan_problem c = problem(p);
        on_fatal(&log, &c);
    }
};

// clang-format off
struct Case {
    // Names the case in the trace of a failing check.
    const char* what;
    // A std::string, because some of the documents contain zero bytes.
    std::string document;
    // What the C read must return. The C++ read is not held to these two values, only to the size
    // and the events.
    int status;
    int error;
};
// The documents cover plain and resolved text, sequences, warnings, both kinds of failure below
// and an empty input. The table case fails for having four numbers; the same sequence with five is
// read without error in StartAndEndOfADocument.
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
        // The C++ read gives the expected size, also for the failing cases, so both interfaces
        // must stop at the same byte.
        seqscan::Result expected = seqscan::read_memory(c.document.data(), c.document.size(), cxx);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(r.size, expected.size);
        EXPECT_EQ(p.log.events, cxx.log.events);
        // Only a read that succeeds has to take in the whole document. The cut off sequence after
        // "abc", for one, leaves the size at 3.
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
        // Two empty logs would compare equal, so the comparison above proves something only if
        // there were events at all.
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
    // The loop below indexes sizes by event number, so a different count has to end the test here
    // before it reads past the array.
    ASSERT_EQ(whole.log.events.size(), std::size(sizes));
    // Stops once at every event, the last included: stopping at the sixth has read all 31 bytes
    // and is still SEQSCAN_STOPPED, not SEQSCAN_OK. At the fourth, the warning, the size stays at
    // 16, so the FOOTNOTE it precedes is not counted as read.
    for (size_t k = 1; k <= whole.log.events.size(); ++k) {
        SCOPED_TRACE(whole.log.events[k - 1]);
        Parser p;
        p.log.stop_at = k;
        seqscan_result r = p.read(d);
        EXPECT_EQ(r.status, SEQSCAN_STOPPED);
        EXPECT_EQ(r.error, SEQSCAN_ERROR_NONE);
        EXPECT_EQ(r.size, sizes[k - 1]);
        // The log must hold exactly the first k events, which also shows that no callback ran
        // after the one that asked to stop.
        EXPECT_EQ(p.log.events, std::vector<std::string>(whole.log.events.begin(), whole.log.events.begin() + k));
        // Both have to be reset before the parser is used again: next() counts the lines in the
        // log, so old ones would count towards the new document.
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
    // Gives text, a line end and a fatal error besides the one sequence, so the callbacks left
    // null all have an event they could have been called for, except the warning.
    std::string d = doc("ab", mark(0x05), "\n", byte(0x7F));
    seqscan_result r = seqscan_read_memory(parser, d.data(), d.size(), "memory");
    // The failure reaches the caller through the result even though there is no fatal callback.
    EXPECT_EQ(r.status, SEQSCAN_FAILED);
    EXPECT_EQ(r.error, SEQSCAN_ERROR_DOCUMENT);
    // Read from the left: code 5 at offset 2 with 3 bytes, block 0, environment -1, placement 0,
    // description B, no values, a listing of 3 bytes, then kind 0, role 1 and ends_word 0. There
    // are no fields, so the line ends there.
    EXPECT_EQ(log.events, std::vector<std::string>{"BOLD 5 2+3 block 0 env -1 at 0 [B] listing 3 0 1 0"});
    seqscan_parser_free(parser);
}

TEST(CInterface, FileAndDescriptorReadsNameTheirDocument) {
    Parser p;
    seqscan_result r = seqscan_read_file(p.parser, "/nonexistent/letter");
    EXPECT_EQ(r.status, SEQSCAN_FAILED);
    EXPECT_EQ(r.error, SEQSCAN_ERROR_DOCUMENT);
    // The message starts with the path that was passed in. The 40 bytes are the size of the
    // separate report, not of the message, and errno 2 is ENOENT.
    EXPECT_EQ(p.log.events,
              std::vector<std::string>{"fatal 0 /nonexistent/letter: can't open (40 bytes reported) kind 2 errno 2"});

    std::string path = std::string(EXAMPLES_DIR) + "/letter";
    int fd = open(path.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    Parser by_fd, by_name;
    // The descriptor is read under a short name while the other parser gets the full path, and the
    // events must still be the same. The test opened the descriptor and closes it itself once both
    // reads are done.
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
    // The size tells the library which version of the structure the program was built with. A size
    // that is one byte off either way is refused, while the shorter one ending before start is
    // accepted in StartAndEndOfADocument.
    EXPECT_EQ(seqscan_parser_new(&cb, 0), nullptr);
    EXPECT_EQ(seqscan_parser_new(&cb, sizeof cb - 1), nullptr);
    EXPECT_EQ(seqscan_parser_new(&cb, sizeof cb + 1), nullptr);
    // There is nothing to check but that the call returns.
    seqscan_parser_free(nullptr);

    Parser p;
    // The calls run in order as the array is built, and each has one argument that is not taken:
    // the parser, the path, the name, the data with a size above zero, and the name again.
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
    // A refused argument is reported in the result alone. A document that can't be opened differs
    // in this: it also gives a fatal event.
    EXPECT_TRUE(p.log.events.empty());
    // Null data is accepted when the size is 0 and counts as an empty document.
    EXPECT_EQ(seqscan_read_memory(p.parser, nullptr, 0, "memory").status, SEQSCAN_OK);
}

// A callback that reads with its own parser is refused; one that reads
// with another parser gets the events of a read made alone.
TEST(CInterface, ReadInsideARead) {
    struct Nest {
        seqscan_parser* self = nullptr;
        seqscan_result same{}, other{};
        std::vector<std::string> inner;
    } nest;
    seqscan_callbacks cb{};
    cb.user = &nest;
    // The lambda captures nothing, as it must to become a C function pointer, so it reaches its
    // state through user.
    cb.text = [](void* user, const seqscan_text*) -> int {
        Nest& n = *static_cast<Nest*>(user);
        n.same = seqscan_read_memory(n.self, "x", 1, "inner");
        Parser other;
        n.other = other.read("y");
        // The events are copied out because the inner Parser, log included, is destroyed when the
        // callback returns.
        n.inner = other.log.events;
        return SEQSCAN_CONTINUE;
    };
    // The callback needs the parser it runs under, which exists only after this call. Were self
    // still null during the read, the inner read would be refused for its argument and not as
    // SEQSCAN_ERROR_BUSY.
    nest.self = seqscan_parser_new(&cb, sizeof cb);
    ASSERT_NE(nest.self, nullptr);
    // The refused inner read must not disturb the outer one, which still ends well.
    EXPECT_EQ(seqscan_read_memory(nest.self, "a", 1, "outer").status, SEQSCAN_OK);
    EXPECT_EQ(nest.same.error, SEQSCAN_ERROR_BUSY);
    EXPECT_EQ(nest.other.status, SEQSCAN_OK);
    Parser alone;
    alone.read("y");
    EXPECT_EQ(nest.inner, alone.log.events);
    seqscan_parser_free(nest.self);
}

// The start and the end of a document, the blocks left open named; a
// program built with 1.1's callbacks, which end with `fatal`, is never
// called for them.
TEST(CInterface, StartAndEndOfADocument) {
    struct Ends {
        std::vector<std::string> seen;
    } ends;
    seqscan_callbacks cb{};
    cb.user = &ends;
    cb.start = [](void* user, const char* name) -> int {
        static_cast<Ends*>(user)->seen.push_back(std::string("start ") + name);
        return SEQSCAN_CONTINUE;
    };
    cb.end = [](void* user, const seqscan_end* e) -> int {
        std::string line = "end " + std::to_string(e->size);
        // The names and the environments are parallel arrays of open_count entries, one entry for
        // each block still open.
        for (size_t k = 0; k < e->open_count; ++k)
            line.append(" ").append(e->open_name[k]).append(" ").append(std::to_string(e->open_environment[k]));
        static_cast<Ends*>(user)->seen.push_back(line);
        return SEQSCAN_CONTINUE;
    };
    std::string d = doc("a", seq(0x72, "1 2 3 4 5"), "b");
    seqscan_parser* p = seqscan_parser_new(&cb, sizeof cb);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(seqscan_read_memory(p, d.data(), d.size(), "table").status, SEQSCAN_OK);
    // The table is opened and not closed, so the end event names it. The 15 after TABLE is its
    // environment number, not a size.
    EXPECT_EQ(ends.seen, (std::vector<std::string>{"start table", "end " + std::to_string(d.size()) + " TABLE 15"}));
    seqscan_parser_free(p);
    ends.seen.clear();
    // The same cb is passed with start and end still set, but with a size that ends just before
    // start. An empty log then shows that the library goes by the size and does not use the
    // members beyond it.
    seqscan_parser* old = seqscan_parser_new(&cb, offsetof(seqscan_callbacks, start));
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(seqscan_read_memory(old, d.data(), d.size(), "table").status, SEQSCAN_OK);
    EXPECT_TRUE(ends.seen.empty());
    seqscan_parser_free(old);
}

// The small functions take what a program may pass them: a parser that
// is NULL, pointers it does not want, numbers out of range.
TEST(CInterface, SmallFunctionsTakeNullAndOutOfRange) {
    // Starts at a value other than 0, so that the 0 expected below proves the function wrote it.
    int error_number = 7;
    EXPECT_EQ(seqscan_last_problem(nullptr, &error_number), -1);
    EXPECT_EQ(error_number, 0);
    seqscan_code_info(SEQSCAN_CODE_BOLD, nullptr, nullptr, nullptr, nullptr);
    EXPECT_STREQ(seqscan_role_name(SEQSCAN_ROLE_HEADER_EVEN), "header_even");
    EXPECT_STREQ(seqscan_kind_name(SEQSCAN_KIND_PAGE_REFERENCE), "page_reference");
    for (int out : {-1, 256, 1000}) {
        EXPECT_STREQ(seqscan_role_name(out), "unassigned");
        EXPECT_STREQ(seqscan_kind_name(out), "unassigned");
    }
    // A warning with no warning callback, and a fatal error with no fatal one.
    seqscan_callbacks none{};
    seqscan_parser* p = seqscan_parser_new(&none, sizeof none);
    // The FOOTNOTE inside the open LEVEL1 gives a warning, and the cut off sequence at the end a
    // fatal error.
    std::string d = doc(seq(0x6B, "1 0 0 0 0"), seq(0x1A, "0 0 0 0 0"), "x", byte(0x7F), byte(0x05));
    EXPECT_EQ(seqscan_read_memory(p, d.data(), d.size(), "quiet").status, SEQSCAN_FAILED);
    // The problem kept is the fatal one, not the earlier warning, and the error number may be left
    // out with a null pointer.
    EXPECT_EQ(seqscan_last_problem(p, nullptr), SEQSCAN_PROBLEM_MISSING_ESCAPE);
    seqscan_parser_free(p);
}

// A failed read says what went wrong, and where it stopped.
TEST(CInterface, AFailedReadSaysItsProblem) {
    // One parser makes all three reads, so the checks also show that each read replaces the
    // problem of the one before: first ENOENT, then a document error with error number 0, then -1
    // after a read that succeeded.
    Parser p;
    seqscan_result r = seqscan_read_file(p.parser, "/nonexistent/letter");
    EXPECT_EQ(r.status, SEQSCAN_FAILED);
    int error_number = 0;
    EXPECT_EQ(seqscan_last_problem(p.parser, &error_number), SEQSCAN_PROBLEM_CANNOT_OPEN);
    EXPECT_EQ(error_number, ENOENT);
    std::string d = doc("abc", byte(0x7F), byte(0x05));
    r = p.read(d);
    EXPECT_EQ(seqscan_last_problem(p.parser, &error_number), SEQSCAN_PROBLEM_MISSING_ESCAPE);
    EXPECT_EQ(error_number, 0);
    // The size covers the three bytes of "abc" and stops where the unfinished sequence begins.
    EXPECT_EQ(r.size, 3u);
    EXPECT_EQ(p.read("x").status, SEQSCAN_OK);
    EXPECT_EQ(seqscan_last_problem(p.parser, nullptr), -1);
    const char* name = nullptr;
    const char* fields = nullptr;
    // Both start at -1 so that a value left unwritten would not pass for a result.
    int kind = -1, role = -1;
    seqscan_code_info(SEQSCAN_CODE_CREATE, &name, &kind, &role, &fields);
    EXPECT_STREQ(name, "CREATE");
    EXPECT_EQ(kind, SEQSCAN_KIND_HISTORY);
    EXPECT_EQ(role, SEQSCAN_ROLE_CREATED);
    EXPECT_STREQ(fields, "date:date");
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
    // A known error needs words of its own, not the ones given for a number such as 99 that is no
    // error of the library.
    EXPECT_STRNE(seqscan_error_string(SEQSCAN_ERROR_DOCUMENT), seqscan_error_string(99));
}

TEST(CInterface, VersionIsTheHeadersAndChecksTheRule) {
    EXPECT_EQ(std::string(seqscan_version()), seqscan::version());
    EXPECT_EQ(seqscan_version_number(), SEQSCAN_VERSION);
    // The number packs the three parts in decimal: a version 1.2.3 would be 10203. Minor and patch
    // must stay below 100, or they would run into the part above.
    EXPECT_EQ(SEQSCAN_VERSION, seqscan::version_major * 10000 + seqscan::version_minor * 100 + seqscan::version_patch);
    EXPECT_EQ(SEQSCAN_CHECK_VERSION(), 1);
    // The rule: the major must be equal and the minor asked for no greater than the library's. The
    // rows are built from the header's own numbers, so they hold when the version changes.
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
