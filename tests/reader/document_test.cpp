// The document reader of include/seqscan/document.h, as a program outside
// the library uses it: the events of small documents, the events of the
// samples against seqshow's listings, the three ways to read, and the
// library left ready for the next read however one ends.
#include "seqscan/document.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <string>
#include <vector>

#include "doc.h"
#include "recorder.h"
#include "seqscan/output.h"
#include "seqscan/platform.h"
#include "seqscan/stream.h"

using namespace seqscan::core;

using doctest::byte;
using doctest::doc;
using doctest::mark;
using doctest::seq;
using doctest::stored;
using readertest::file_bytes;
using readertest::Recorder;

namespace {

std::vector<std::string> events_of(const std::string& d, bool ok = true) {
    Recorder r;
    seqscan::Result res = seqscan::read_memory(d.data(), d.size(), r);
    EXPECT_EQ(res.ok, ok);
    if (ok) {
        EXPECT_EQ(res.size, d.size());
    }
    return r.events;
}

struct Case {
    const char* what;
    std::string document;
    std::vector<std::string> events;
    bool ok = true;
};

// clang-format off
const Case cases[] = {
    {"text, a line feed and a backspace", doc("ab\ncd", byte(8), "e"),
     {"bytes 0 'ab'", "line_end 2 '\n'", "bytes 3 'cd'", "backspace 5 '\b'", "bytes 6 'e'"}},
    {"a bold mark inside a word", doc("ab", mark(0x05), "cd"),
     {"bytes 0 'ab'", "BOLD 2+3 inline [B]", "bytes 5 'cd'"}},
    {"a soft space: its dots, and the blank it stands for", doc("a", seq(0x02, doc(byte(0), byte(0x2A), byte(3), byte(0))), "b"),
     {"bytes 0 'a'", "SOFTSPACE 1+8 inline [SOFTSPACE 149 DOTS] 149", "soft_space 1 ' '", "bytes 9 'b'"}},
    {"soft line, non-breaking space, overprint", doc("a", mark(0x03), "b", mark(0x10), "c", mark(0x11)),
     {"bytes 0 'a'", "SOFTLINE 1+3 inline [SL]", "soft_line 1 '\n'", "bytes 4 'b'", "NONBREAK 5+3 inline [W]",
      "non_breaking 5 ' '", "bytes 8 'c'", "OVERPRINT 9+3 inline [NO NEW LINE]", "overprint 9 '\n'"}},
    {"two footnotes, each opened and closed", doc(seq(0x1A, " 1 2 3 4 5"), "x", seq(0x1A, " 0 0 0 0 0"), seq(0x1A, " 9 8 7 6 5"), seq(0x1A, "1 1 1 1 1")),
     {"FOOTNOTE 0+14 alone opened 6 [FOOTNOTE #1 (1 2 3 4 5)] 1 1 2 3 4 5", "bytes 14 'x'",
      "FOOTNOTE 15+14 alone closed 6 [FOOTNOTE #1 (0 0 0 0 0)] 1 0 0 0 0 0",
      "FOOTNOTE 29+14 alone opened 6 [FOOTNOTE #2 (9 8 7 6 5)] 2 9 8 7 6 5",
      "FOOTNOTE 43+13 alone closed 6 [FOOTNOTE #2 (1 1 1 1 1)] 2 1 1 1 1 1"}},
    {"a footnote in a level: the warning before the event, at its offset",
     doc(seq(0x6B, "1 0 0 0 0"), seq(0x1A, "0 0 0 0 0"), seq(0x1A, "0 0 0 0 0"), seq(0x6B, "1 0 0 0 0")),
     {"LEVEL1 0+13 alone opened 11 [LEVEL-1 (1 0 0 0 0)] 1 0 0 0 0",
      "warning 13 Nested environments", "FOOTNOTE 13+13 alone opened 6 [FOOTNOTE #1 (0 0 0 0 0)] 1 0 0 0 0 0",
      "warning 26 Nested environments", "FOOTNOTE 26+13 alone closed 6 [FOOTNOTE #1 (0 0 0 0 0)] 1 0 0 0 0 0",
      "LEVEL1 39+13 alone closed 11 [LEVEL-1 (1 0 0 0 0)] 1 0 0 0 0"}},
    {"a title's stored blanks turned back", seq(0x2D, stored("Order of March 9") + " "),
     {"TITLE 0+21 alone [TITLE: Order of March 9] 'Order of March 9'"}},
    {"a code with no sequence of its own, and a reserved one", doc(mark(0x99), mark(0x01)),
     {"INVALID 0+3 alone [Invalid Sequence]", "RESERVED 3+3 alone [Reserved Sequence]"}},
    {"a header sequence in the body", doc(mark(0x76), seq(0x21, "3.10 ")),
     {"TOP 0+3 alone [----- TOP OF FILE -----]", "warning 3 RELEASE sequence in document body", "RELEASE 3+9 alone [3.10] '3.10'"}},
    {"a sequence cut off before its trailing escape", doc("abc", byte(0x7F), byte(0x05)),
     {"bytes 0 'abc'", "fatal 3 Missing Trailing Escape : BOLD"}, false},
    {"an escape as the document's last byte", doc("a", byte(0x7F)),
     {"bytes 0 'a'", "fatal 1 Missing Trailing Escape : INVALID"}, false},
    {"too few numbers in a table", seq(0x72, "1 2 3 4"),
     {"fatal 0 Symmetrical Sequence Error : TABLE"}, false},
};
// clang-format on

TEST(Reader, EventsOfSmallDocuments) {
    for (const Case& c : cases) EXPECT_EQ(events_of(c.document, c.ok), c.events) << c.what;
}

TEST(Reader, FatalReportIsTheProgramsOwn) {
    Recorder r;
    std::string d = doc("abc", byte(0x7F), byte(0x05));
    seqscan::Result res = seqscan::read_memory(d.data(), d.size(), r);
    EXPECT_FALSE(res.ok);
    EXPECT_EQ(r.reports, "\a\r\n\r\nMissing Trailing Escape : BOLD\r\n");
}

// The events rebuild seqshow's listing of each sample byte for byte: the
// text as it copies it, and each sequence's listing where it stands.
TEST(Reader, SamplesAgreeWithTheirListings) {
    for (const char* name : {"letter", "report", "formletter", "rulers"}) {
        std::string path = std::string(EXAMPLES_DIR) + "/" + name;
        Recorder r;
        seqscan::Result res = seqscan::read_file(path.c_str(), r);
        EXPECT_TRUE(res.ok) << name;
        EXPECT_EQ(res.size, file_bytes(path).size()) << name;
        EXPECT_EQ(r.listing + "\r\n[----- END OF FILE -----]\r\n", file_bytes(path + ".show")) << name;
    }
}

// The same events from memory, from a file and from a descriptor, and
// with the document read in blocks of a few bytes, so that sequences
// cross the blocks' edges.
TEST(Reader, EveryWayReadsTheSameEvents) {
    std::string path = std::string(EXAMPLES_DIR) + "/report";
    std::string d = file_bytes(path);
    Recorder from_memory;
    seqscan::read_memory(d.data(), d.size(), from_memory);
    Recorder from_file;
    seqscan::read_file(path.c_str(), from_file);
    EXPECT_EQ(from_file.events, from_memory.events);
    int fd = open_read(path.c_str());
    ASSERT_GE(fd, 0);
    Recorder from_fd;
    seqscan::read_fd(fd, "report", from_fd);
    close_fd(fd);
    EXPECT_EQ(from_fd.events, from_memory.events);
    for (size_t most : {1, 2, 7, 64}) {
        read_most = most;
        Recorder small;
        seqscan::read_memory(d.data(), d.size(), small);
        EXPECT_EQ(small.events, from_memory.events) << "blocks of " << most;
    }
    read_most = in_block;
}

// A ruler's description is its mark; the two images it draws are its values.
TEST(Reader, RulerImagesAreItsValues) {
    struct Rulers : seqscan::Reader {
        std::vector<std::string> seen;
        void sequence(const seqscan::Sequence& s) override {
            if (std::string(s.name) != "RULER") return;
            std::string e(s.description, s.description_size);
            for (size_t k = 0; k < s.value_count; ++k) e.append("|").append(s.values[k].text, s.values[k].size);
            seen.push_back(e);
        }
    } rulers;
    std::string path = std::string(EXAMPLES_DIR) + "/rulers";
    ASSERT_TRUE(seqscan::read_file(path.c_str(), rulers).ok);
    ASSERT_FALSE(rulers.seen.empty());
    EXPECT_EQ(rulers.seen[0],
              "RULER LINE|L----!----!----!----!----!----!----!----!----!----!----!----!---R"
              "|L----!----!----!----!----!----!----!----!----!----!----!----!---R");
}

TEST(Reader, FileThatCannotBeOpened) {
    Recorder r;
    seqscan::Result res = seqscan::read_file("/nonexistent/letter", r);
    EXPECT_FALSE(res.ok);
    EXPECT_EQ(r.events, std::vector<std::string>{"fatal 0 /nonexistent/letter: can't open"});
    EXPECT_EQ(r.reports, "\a\r\n\r\n/nonexistent/letter: can't open\r\n\r\n");
}

// A Reader that throws leaves the read through its caller; the library
// is then as the programs leave it, and reads the next document.
TEST(Reader, ThrowingReaderLeavesTheLibraryReady) {
    struct Thrower : seqscan::Reader {
        void sequence(const seqscan::Sequence&) override { throw std::runtime_error("stop"); }
    } thrower;
    std::string d = doc("a", mark(0x05), "b", seq(0x1A, "1 2 3 4 5"));
    EXPECT_THROW(seqscan::read_memory(d.data(), d.size(), thrower), std::runtime_error);
    EXPECT_EQ(events_of(d),
              (std::vector<std::string>{"bytes 0 'a'", "BOLD 1+3 inline [B]", "bytes 4 'b'",
                                        "FOOTNOTE 5+13 alone opened 6 [FOOTNOTE #1 (1 2 3 4 5)] 1 1 2 3 4 5"}));
}

// A Reader's function may read another document: the free functions
// take another parser of the thread's for it, and both reads give the
// events of reads made alone.
TEST(Reader, ReadInsideARead) {
    struct Nester : seqscan::Reader {
        std::vector<std::string> inner;
        void sequence(const seqscan::Sequence&) override {
            Recorder r;
            std::string d = doc("x", mark(0x05));
            EXPECT_TRUE(seqscan::read_memory(d.data(), d.size(), r).ok);
            inner = r.events;
        }
    } nester;
    std::string d = doc(mark(0x05), "y");
    EXPECT_TRUE(seqscan::read_memory(d.data(), d.size(), nester).ok);
    EXPECT_EQ(nester.inner, events_of(doc("x", mark(0x05))));
}

// ---------------------------------------------------------------------------
// Push, pull and feed

// The events with the document's start and end, and how the read ended.
struct Whole : Recorder {
    void document_start(const seqscan::DocumentStart& d) override { events.push_back(std::string("start ") + d.name); }
    void document_end(const seqscan::DocumentEnd& d) override {
        std::string e = "end " + std::to_string(d.size);
        for (size_t k = 0; k < d.open_count; ++k) {
            e.append(" ").append(d.open_name[k]).append("@");
            e.append(std::to_string(d.open_environment[k]));
        }
        events.push_back(e);
    }
    void ended(const seqscan::Result& res) {
        events.push_back("result " + std::to_string(static_cast<int>(res.status)) + " " + std::to_string(res.size));
    }
};

std::vector<std::string> pushed(const std::string& d) {
    Whole w;
    seqscan::Parser p;
    p.set_listing(true);
    w.ended(p.read_memory(d.data(), d.size(), "doc", w));
    return w.events;
}

// Each event pulled handed to the recorder's function of its type.
std::vector<std::string> pulled(seqscan::Parser& p, const std::string& d) {
    Whole w;
    p.open_memory(d.data(), d.size(), "doc");
    while (const seqscan::Event* e = p.next()) {
        switch (e->type) {
            case seqscan::EventType::Start: w.document_start(e->start); break;
            case seqscan::EventType::Text: w.text(e->text); break;
            case seqscan::EventType::Sequence: w.sequence(e->sequence); break;
            case seqscan::EventType::Warning: w.warning(e->problem); break;
            case seqscan::EventType::Fatal: w.fatal(e->problem); break;
            case seqscan::EventType::End: w.document_end(e->end); break;
        }
    }
    EXPECT_EQ(p.next(), nullptr);
    w.ended(p.result());
    return w.events;
}

std::vector<std::string> fed(seqscan::Parser& p, const std::string& d, size_t piece) {
    Whole w;
    p.start_feed("doc", w);
    for (size_t at = 0; at < d.size(); at += piece)
        if (!p.feed(d.data() + at, std::min(piece, d.size() - at))) break;
    w.ended(p.end_feed());
    return w.events;
}

std::vector<std::string> documents() {
    std::vector<std::string> all;
    for (const Case& c : cases) all.push_back(c.document);
    for (const char* name : {"formletter", "letter", "report", "rulers"})
        all.push_back(file_bytes(std::string(EXAMPLES_DIR) + "/" + name));
    all.push_back("");
    all.push_back(doc("open ", seq(0x1A, "1 2 3 4 5"), "and ", seq(0x72, "1 2 3 4 5"), "left"));
    return all;
}

// Pull and feed, in pieces of every size from one byte, give the events
// of a push read, for well-formed and malformed documents alike; one
// parser reads them all in turn.
TEST(Reader, PushPullAndFeedGiveTheSameEvents) {
    seqscan::Parser p;
    p.set_listing(true);
    for (const std::string& d : documents()) {
        std::vector<std::string> want = pushed(d);
        EXPECT_EQ(pulled(p, d), want) << d.substr(0, 40);
        for (size_t piece : {size_t{1}, size_t{2}, size_t{3}, size_t{5}, size_t{8}, size_t{13}, size_t{64},
                             size_t{1000}, d.size() + 1})
            EXPECT_EQ(fed(p, d, piece), want) << "pieces of " << piece << ": " << d.substr(0, 40);
    }
}

// A sequence's fields, every member of each, for comparing two reads.
std::string fields_of(const seqscan::Sequence& s) {
    std::string e;
    for (size_t k = 0; k < s.field_count; ++k) {
        const seqscan::Field& f = s.fields[k];
        e += std::string(" ") + f.name + ":" + std::to_string(static_cast<int>(f.type)) + "=" +
             std::to_string(f.number) + "'" + std::string(f.text ? f.text : "", f.size) + "'" +
             std::to_string(f.date.year) + "-" + std::to_string(f.date.month) + "-" + std::to_string(f.date.day);
        for (size_t i = 0; i < f.item_count; ++i) e += "|" + std::string(f.items[i].text, f.items[i].size);
    }
    return e;
}

// Every event of a push read, and which of the Reader's functions took it
// (b: the start, t: text, s: sequence, p: a warning, the fatal error or
// the end).
struct Tagged : Whole {
    std::vector<char> by;
    void tag(size_t before, char f) {
        if (events.size() > before) by.push_back(f);
    }
    void document_start(const seqscan::DocumentStart& d) override {
        Whole::document_start(d);
        by.push_back('b');
    }
    void text(const seqscan::Text& t) override {
        size_t n = events.size();
        Whole::text(t);  // (a run that goes on from the one before joins its line)
        tag(n, 't');
    }
    void sequence(const seqscan::Sequence& s) override {
        Whole::sequence(s);
        events.back() += fields_of(s);
        by.push_back('s');
    }
    void warning(const seqscan::Problem& p) override {
        Whole::warning(p);
        by.push_back('p');
    }
    void fatal(const seqscan::Problem& p) override {
        Whole::fatal(p);
        by.push_back('p');
    }
    void document_end(const seqscan::DocumentEnd& d) override {
        Whole::document_end(d);
        by.push_back('p');
    }
    // The events that function f took.
    std::vector<std::string> of(char f) const {
        std::vector<std::string> some;
        for (size_t k = 0; k < by.size(); ++k)
            if (by[k] == f) some.push_back(events[k]);
        return some;
    }
};

// Readers with only some functions of their own, each recording through
// a Tagged of its own.
struct TextOnly : seqscan::Reader {
    Tagged r;
    void text(const seqscan::Text& t) override { r.text(t); }
};
struct SequencesOnly : seqscan::Reader {
    Tagged r;
    void sequence(const seqscan::Sequence& s) override { r.sequence(s); }
};
struct ProblemsOnly : seqscan::Reader {
    Tagged r;
    void warning(const seqscan::Problem& p) override { r.warning(p); }
    void fatal(const seqscan::Problem& p) override { r.fatal(p); }
    void document_end(const seqscan::DocumentEnd& d) override { r.document_end(d); }
};

// Stops the read at its first warning, with that function alone of its
// own, or with every function its own.
struct StopAtWarning : seqscan::Reader {
    void warning(const seqscan::Problem&) override { stop(); }
};
struct StopAtWarningOfAll : Tagged {
    void warning(const seqscan::Problem& p) override {
        Tagged::warning(p);
        stop();
    }
};

// A Reader that leaves some of its functions as Reader has them gets
// from the others exactly what a Reader of every event gets, fields
// included, and the same result, stopped or not.
TEST(Reader, AReaderOfSomeEventsGetsThoseOfAReaderOfAll) {
    seqscan::Parser p;
    for (bool listing : {true, false}) {
        p.set_listing(listing);
        for (const std::string& d : documents()) {
            Tagged all;
            seqscan::Result want = p.read_memory(d.data(), d.size(), "doc", all);
            TextOnly t;
            SequencesOnly s;
            ProblemsOnly q;
            seqscan::Reader none;
            for (seqscan::Reader* r : {static_cast<seqscan::Reader*>(&t), static_cast<seqscan::Reader*>(&s),
                                       static_cast<seqscan::Reader*>(&q), &none}) {
                seqscan::Result got = p.read_memory(d.data(), d.size(), "doc", *r);
                EXPECT_EQ(got.status, want.status) << d.substr(0, 40);
                EXPECT_EQ(got.size, want.size) << d.substr(0, 40);
            }
            StopAtWarning stops;
            StopAtWarningOfAll stops_all;
            seqscan::Result stopped = p.read_memory(d.data(), d.size(), "doc", stops);
            seqscan::Result stopped_all = p.read_memory(d.data(), d.size(), "doc", stops_all);
            EXPECT_EQ(stopped.status, stopped_all.status) << d.substr(0, 40);
            EXPECT_EQ(stopped.size, stopped_all.size) << d.substr(0, 40);
            EXPECT_EQ(t.r.events, all.of('t')) << d.substr(0, 40);
            EXPECT_EQ(s.r.events, all.of('s')) << d.substr(0, 40);
            EXPECT_EQ(q.r.events, all.of('p')) << d.substr(0, 40);
        }
    }
}

// The text and line ends of a read, joined: what a Reader that takes
// line feeds in its text must see, however the runs are cut.
struct Joined : seqscan::Reader {
    std::vector<std::string> events;  // the text joined between the other events
    size_t line_ends = 0;             // LineEnd events
    bool text_last = false;
    void text(const seqscan::Text& t) override {
        line_ends += t.kind == seqscan::TextKind::LineEnd;
        if (!text_last) events.emplace_back();
        events.back().append(t.bytes, t.size);
        text_last = true;
    }
    void sequence(const seqscan::Sequence& s) override {
        events.push_back(std::string(s.name) + " " + std::to_string(s.offset));
        text_last = false;
    }
    void warning(const seqscan::Problem& p) override {
        events.push_back(std::string("warning ") + p.message);
        text_last = false;
    }
    void fatal(const seqscan::Problem& p) override { events.push_back(std::string("fatal ") + p.message); }
};

Joined joined_read(seqscan::Parser& p, const std::string& d) {
    Joined j;
    p.read_memory(d.data(), d.size(), "doc", j);
    return j;
}

// With line feeds in the text, a push read hands over the same bytes and
// sequences with no LineEnd event, a run for the text between two
// sequences (or cut where the buffer is refilled); pull and feed are as
// they were.  The long document puts line ends on both sides of the
// buffer's edges.
TEST(Reader, LineFeedsInTextJoinTheRunsOfAPushRead) {
    std::vector<std::string> all = documents();
    std::string lines;
    for (int k = 0; lines.size() < 600 * 1024; ++k) lines += k % 7 == 0 ? "\r\n" : "word and word\r\n";
    all.push_back(lines);
    all.push_back(doc("a\n\nb", mark(0x05), "\n\n", byte(8), "\nc\n"));
    seqscan::Parser plain, joins;
    joins.set_line_feeds_in_text(true);
    for (const std::string& d : all) {
        Joined want = joined_read(plain, d), got = joined_read(joins, d);
        EXPECT_EQ(got.events, want.events) << d.substr(0, 40);
        EXPECT_EQ(got.line_ends, 0u) << d.substr(0, 40);
        EXPECT_EQ(pulled(joins, d), pulled(plain, d)) << d.substr(0, 40);
        EXPECT_EQ(fed(joins, d, 7), fed(plain, d, 7)) << d.substr(0, 40);
    }
}

TEST(Reader, EndNamesTheBlocksLeftOpen) {
    std::string d = doc("open ", seq(0x1A, "1 2 3 4 5"), "and ", seq(0x72, "1 2 3 4 5"), "left");
    std::vector<std::string> e = pushed(d);
    ASSERT_GE(e.size(), 2u);
    EXPECT_EQ(e[e.size() - 2], "end " + std::to_string(d.size()) + " FOOTNOTE@6 TABLE@15");
    EXPECT_EQ(pushed(""), (std::vector<std::string>{"start doc", "end 0", "result 0 0"}));
}

// A Reader that calls stop() ends the read after that call; the parser
// reads the next document whole.
TEST(Reader, StopEndsTheReadAndLeavesTheParserReady) {
    struct Stopper : Whole {
        void sequence(const seqscan::Sequence& s) override {
            Recorder::sequence(s);
            stop();
        }
    } stopper;
    std::string d = doc("ab", mark(0x05), "cd", mark(0x05), "ef");
    seqscan::Parser p;
    p.set_listing(true);
    seqscan::Result res = p.read_memory(d.data(), d.size(), "doc", stopper);
    EXPECT_EQ(res.status, seqscan::Status::Stopped);
    EXPECT_FALSE(res.ok);
    EXPECT_EQ(res.size, 5u);
    EXPECT_EQ(stopper.events, (std::vector<std::string>{"start doc", "bytes 0 'ab'", "BOLD 2+3 inline [B]"}));
    Whole again;
    EXPECT_TRUE(p.read_memory(d.data(), d.size(), "doc", again).ok);
    EXPECT_EQ(again.events.back(), "end 12");
    struct FedStopper : Whole {
        void sequence(const seqscan::Sequence&) override { stop(); }
    } fs;
    p.start_feed("doc", fs);
    EXPECT_FALSE(p.feed(d.data(), d.size()));
    EXPECT_EQ(p.end_feed().status, seqscan::Status::Stopped);
}

// Problems say their kind, and a failed call its errno.
TEST(Reader, ProblemsHaveAKindAndTheSystemsCause) {
    struct Kinds : seqscan::Reader {
        std::vector<std::pair<seqscan::ProblemKind, int>> seen;
        void warning(const seqscan::Problem& p) override { seen.push_back({p.kind, p.error_number}); }
        void fatal(const seqscan::Problem& p) override { seen.push_back({p.kind, p.error_number}); }
    };
    using K = seqscan::ProblemKind;
    Kinds missing;
    seqscan::read_file("/nonexistent/letter", missing);
    EXPECT_EQ(missing.seen, (std::vector<std::pair<K, int>>{{K::CannotOpen, ENOENT}}));
    Kinds body;
    std::string d = doc(mark(0x76), seq(0x21, "3.10 "), seq(0x6B, "1 0 0 0 0"), seq(0x1A, "0 0 0 0 0"), "x", byte(0x7F),
                        byte(0x05));
    seqscan::read_memory(d.data(), d.size(), body);
    EXPECT_EQ(body.seen, (std::vector<std::pair<K, int>>{
                             {K::SequenceInBody, 0}, {K::NestedEnvironments, 0}, {K::MissingEscape, 0}}));
    Kinds fields;
    std::string t = seq(0x72, "1 2 3 4");
    seqscan::read_memory(t.data(), t.size(), fields);
    EXPECT_EQ(fields.seen, (std::vector<std::pair<K, int>>{{K::Symmetrical, 0}}));
}

// An empty vector's data() is nullptr: that is an empty document, and
// messages carry the name given.
TEST(Reader, MemoryReadsTakeANameAndAnEmptyDocument) {
    Recorder r;
    seqscan::Result res = seqscan::read_memory(nullptr, 0, r);
    EXPECT_TRUE(res.ok);
    EXPECT_EQ(res.size, 0u);
    EXPECT_TRUE(r.events.empty());
    std::string d = seq(0x72, "1 2");
    Recorder named;
    EXPECT_EQ(seqscan::read_memory(d.data(), d.size(), "table.vel", named).status, seqscan::Status::Failed);
    EXPECT_EQ(named.reports, "\a\r\n\r\nSymmetrical Sequence Error : TABLE\r\n");
}

// A fed sequence that does not fit the parser's buffer cannot wait for
// its end: the read fails with a kind of its own.
TEST(Reader, AFedSequenceLongerThanTheBufferFails) {
    std::string d = "ab" + doc(byte(0x7F), byte(0x2D)) + std::string(300 * 1024, 'x');
    struct Kind : Recorder {
        seqscan::ProblemKind kind{};
        void fatal(const seqscan::Problem& p) override { kind = p.kind; }
    } k;
    seqscan::Parser p;
    p.start_feed("long", k);
    for (size_t at = 0; at < d.size(); at += 4096)
        if (!p.feed(d.data() + at, std::min<size_t>(4096, d.size() - at))) break;
    seqscan::Result res = p.end_feed();
    EXPECT_EQ(res.status, seqscan::Status::Failed);
    EXPECT_EQ(res.size, 2u);
    EXPECT_EQ(k.kind, seqscan::ProblemKind::TooLong);
}

// A Reader that stops at its k-th event, in a push read and a fed one:
// the events up to it, a Stopped result through it, and the same in both.
struct StopAt : Whole {
    size_t at;
    explicit StopAt(size_t k) : at(k) {}
    void count() {
        if (events.size() == at) stop();
    }
    void document_start(const seqscan::DocumentStart& d) override {
        Whole::document_start(d);
        count();
    }
    void text(const seqscan::Text& t) override {
        Recorder::text(t);
        count();
    }
    void sequence(const seqscan::Sequence& s) override {
        Recorder::sequence(s);
        count();
    }
    void warning(const seqscan::Problem& p) override {
        Recorder::warning(p);
        count();
    }
};

TEST(Reader, AStopAtAnyEventEndsTheReadThere) {
    std::string d = doc(mark(0x76), "ab\ncd", byte(8), "e", seq(0x02, doc(byte(0), byte(0x2A), byte(3), byte(0))),
                        seq(0x21, "3.10 "), seq(0x6B, "1 0 0 0 0"), seq(0x1A, "0 0 0 0 0"), mark(0x03), "f");
    std::vector<std::string> all = pushed(d);
    seqscan::Parser p;
    p.set_listing(true);
    for (size_t k = 1; k + 2 < all.size(); ++k) {  // (not at the end, after which nothing is left to stop)
        StopAt pushing(k);
        seqscan::Result r = p.read_memory(d.data(), d.size(), "doc", pushing);
        EXPECT_EQ(r.status, seqscan::Status::Stopped) << k;
        EXPECT_EQ(pushing.events, std::vector<std::string>(all.begin(), all.begin() + static_cast<long>(k))) << k;
        {  // (fed whole: in smaller pieces the runs of text are cut, so their count differs)
            size_t piece = d.size();
            StopAt feeding(k);
            p.start_feed("doc", feeding);
            for (size_t at = 0; at < d.size(); at += piece)
                if (!p.feed(d.data() + at, std::min(piece, d.size() - at))) break;
            seqscan::Result f = p.end_feed();
            EXPECT_EQ(feeding.events, pushing.events) << k;
            EXPECT_EQ(f.status, seqscan::Status::Stopped) << k;
            EXPECT_EQ(f.size, r.size) << k;
        }
    }
}

// One parser reads one document at a time: a read started on it from its
// own Reader is refused, and the read in progress goes on.
TEST(Reader, AParserInAReadRefusesAnother) {
    struct Again : Recorder {
        seqscan::Parser* parser = nullptr;
        std::vector<std::string> inner;
        void sequence(const seqscan::Sequence& s) override {
            Recorder::sequence(s);
            Recorder r;
            std::string d = "x";
            EXPECT_EQ(parser->read_memory(d.data(), d.size(), "inner", r).status, seqscan::Status::Failed);
            Recorder fed;
            parser->start_feed("inner", fed);
            inner = r.events;
            inner.insert(inner.end(), fed.events.begin(), fed.events.end());
        }
    } again;
    seqscan::Parser p;
    p.set_listing(true);
    again.parser = &p;
    std::string d = doc("a", mark(0x05), "b");
    EXPECT_TRUE(p.read_memory(d.data(), d.size(), "outer", again).ok);
    EXPECT_EQ(again.inner, (std::vector<std::string>{"fatal 0 seqscan: a document is being read already",
                                                     "fatal 0 seqscan: a document is being read already"}));
    EXPECT_EQ(again.events, events_of(d));
}

#ifndef _WIN32  // (a directory opens as a descriptor on POSIX systems only)
// A descriptor that cannot be read (a directory) fails as the programs
// fail, with the system's cause; pulled, the same.
TEST(Reader, ADescriptorThatCannotBeReadFails) {
    int fd = open(EXAMPLES_DIR, O_RDONLY);
    ASSERT_GE(fd, 0);
    struct Kind : Recorder {
        seqscan::ProblemKind kind{};
        int error_number = 0;
        void fatal(const seqscan::Problem& p) override {
            Recorder::fatal(p);
            kind = p.kind;
            error_number = p.error_number;
        }
    } k;
    seqscan::Parser p;
    EXPECT_EQ(p.read_fd(fd, "folder", k).status, seqscan::Status::Failed);
    EXPECT_EQ(k.kind, seqscan::ProblemKind::CannotRead);
    EXPECT_EQ(k.error_number, EISDIR);
    EXPECT_EQ(k.reports, "\a\r\n\r\nfolder: can't read\r\n\r\n");
    p.open_fd(fd, "folder");
    std::vector<seqscan::EventType> types;
    while (const seqscan::Event* e = p.next()) types.push_back(e->type);
    EXPECT_EQ(types, (std::vector<seqscan::EventType>{seqscan::EventType::Start, seqscan::EventType::Fatal}));
    EXPECT_EQ(p.result().status, seqscan::Status::Failed);
    close(fd);
    p.open_file("/nonexistent/letter");
    ASSERT_NE(p.next(), nullptr);
    EXPECT_EQ(p.next(), nullptr);
    EXPECT_EQ(p.result().status, seqscan::Status::Failed);
}
#endif

// Pulling, feeding or ending a feed on a parser that is not in that way
// of reading does nothing; a parser that pulls may start a push read or
// a feed, which ends the pull; a Reader's stop in its fatal or end call
// changes nothing.
TEST(Reader, EachWayOfReadingOnlyInItsOwnRead) {
    seqscan::Parser p;
    EXPECT_EQ(p.next(), nullptr);
    EXPECT_FALSE(p.feed("x", 1));
    EXPECT_EQ(p.end_feed().status, seqscan::Status::Done);
    std::string d = doc("a", mark(0x05), "b");
    p.open_memory(d.data(), d.size(), "pulled");
    ASSERT_NE(p.next(), nullptr);
    Whole pushed_over;
    EXPECT_TRUE(p.read_memory(d.data(), d.size(), "doc", pushed_over).ok);
    EXPECT_EQ(p.next(), nullptr);
    p.open_memory(d.data(), d.size(), "pulled");
    ASSERT_NE(p.next(), nullptr);
    struct LateStop : Whole {
        void fatal(const seqscan::Problem& x) override {
            Recorder::fatal(x);
            stop();
        }
        void document_end(const seqscan::DocumentEnd& x) override {
            Whole::document_end(x);
            stop();
        }
    } late;
    p.start_feed("fed", late);
    EXPECT_TRUE(p.feed(d.data(), d.size()));
    EXPECT_EQ(p.end_feed().status, seqscan::Status::Done);
    std::string bad = doc("a", byte(0x7F), byte(0x05));
    p.start_feed("fed", late);
    EXPECT_TRUE(p.feed(bad.data(), bad.size()));  // (the BOLD may yet have its escape)
    EXPECT_EQ(p.end_feed().status, seqscan::Status::Failed);
    EXPECT_EQ(late.events.back(), "fatal 1 Missing Trailing Escape : BOLD");
}

// A stop at the first of a sequence's warnings: the others and the
// sequence's event are not handed over.
TEST(Reader, AStopAtAWarningHandsOverNothingOfItsSequence) {
    std::string d = doc(seq(0x6B, "1 0 0 0 0"), seq(0x72, "1 0 0 0 0"), seq(0x1A, "0 0 0 0 0"), "x");
    struct FirstWarning : Whole {  // (of the footnote, which has two: the level and the table are open)
        void warning(const seqscan::Problem& x) override {
            Recorder::warning(x);
            if (x.offset == 26) stop();
        }
    };
    FirstWarning pushing;
    seqscan::Parser p;
    seqscan::Result r = p.read_memory(d.data(), d.size(), "doc", pushing);
    FirstWarning feeding;
    p.start_feed("doc", feeding);
    p.feed(d.data(), d.size());
    seqscan::Result f = p.end_feed();
    for (const Whole* w : {static_cast<const Whole*>(&pushing), static_cast<const Whole*>(&feeding)}) {
        ASSERT_EQ(w->events.size(), 5u);
        EXPECT_EQ(w->events.back(), "warning 26 Nested environments");
    }
    EXPECT_EQ(r.status, seqscan::Status::Stopped);
    EXPECT_EQ(r.size, 26u);
    EXPECT_EQ(f.size, 26u);
}

TEST(Reader, NamesOfRolesAndKindsOutsideTheirRangeAreUnassigned) {
    EXPECT_STREQ(seqscan::role_name(seqscan::Role::HeaderEven), "header_even");
    EXPECT_STREQ(seqscan::kind_name(seqscan::Kind::PageReference), "page_reference");
    EXPECT_STREQ(seqscan::role_name(static_cast<seqscan::Role>(200)), "unassigned");
    EXPECT_STREQ(seqscan::kind_name(static_cast<seqscan::Kind>(200)), "unassigned");
    EXPECT_EQ(seqscan::environment_role(-1), seqscan::Role::Unassigned);
}

TEST(Reader, VersionMatchesItsNumbers) {
    EXPECT_EQ(std::string(seqscan::version()), std::to_string(seqscan::version_major) + "." +
                                                   std::to_string(seqscan::version_minor) + "." +
                                                   std::to_string(seqscan::version_patch));
}

}  // namespace
