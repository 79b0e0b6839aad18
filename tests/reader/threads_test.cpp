// Reads made at once in several threads, and reads started inside the
// callbacks of another read: each gives what the same read gives when it
// is made alone, as nothing of one read is kept where another finds it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <latch>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "recorder.h"
#include "seqscan/document.h"
#include "seqscan/platform.h"

namespace {

using readertest::file_bytes;
using readertest::Recorder;

constexpr int thread_count = 8;
constexpr int reads_per_thread = 400;

// What one read gave: its result and everything its Reader was handed.
struct Read {
    bool ok = false;
    uint64_t size = 0;
    std::vector<std::string> events;
    std::string listing;
    std::string reports;
};

Read read_of(seqscan::Result res, Recorder& r) {
    return {res.ok, res.size, std::move(r.events), std::move(r.listing), std::move(r.reports)};
}

// Where `got` first differs from `alone`, or "" when it does not.
std::string difference(const Read& alone, const Read& got) {
    if (got.ok != alone.ok || got.size != alone.size)
        return "ok " + std::to_string(got.ok) + " size " + std::to_string(got.size) + " where alone ok " +
               std::to_string(alone.ok) + " size " + std::to_string(alone.size) +
               (got.events.empty() ? "" : ", last event: " + got.events.back());
    for (size_t k = 0; k < std::max(got.events.size(), alone.events.size()); ++k) {
        const char* none = "(none)";
        const std::string& g = k < got.events.size() ? got.events[k] : none;
        const std::string& a = k < alone.events.size() ? alone.events[k] : none;
        if (g != a) return "event " + std::to_string(k) + " is \"" + g + "\" where alone it is \"" + a + "\"";
    }
    if (got.listing != alone.listing) return "the listing differs";
    if (got.reports != alone.reports) return "the reports differ: \"" + got.reports + "\"";
    return "";
}

// The reads that did not give what the same read gave alone: how many,
// and how the first of them differed.  Threads add to it at once.
class Mismatches {
public:
    void check(const std::string& what, const Read& alone, const Read& got) {
        std::string d = difference(alone, got);
        if (d.empty()) return;
        std::lock_guard<std::mutex> lock(mutex_);
        if (count_++ == 0) first_ = what + ": " + d;
    }
    int count() const { return count_; }
    const std::string& first() const { return first_; }

private:
    std::mutex mutex_;
    int count_ = 0;
    std::string first_;
};

Read read_memory_of(const std::string& bytes) {
    Recorder r;
    seqscan::Result res = seqscan::read_memory(bytes.data(), bytes.size(), r);
    return read_of(res, r);
}

struct Document {
    std::string name;
    std::string bytes;
    Read alone;  // its read from memory, made on the main thread before any other
};

// The four samples, and the report cut short in a sequence, whose read
// ends in a fatal error; each read once alone.
const std::vector<Document>& documents() {
    static const std::vector<Document> all = [] {
        std::vector<Document> d;
        for (const char* name : {"formletter", "letter", "report", "rulers"})
            d.push_back({name, file_bytes(std::string(EXAMPLES_DIR) + "/" + name), {}});
        const std::string& report = d[2].bytes;
        d.push_back({"report cut short", report.substr(0, report.find('\x7f', report.size() / 2) + 3), {}});
        for (Document& x : d) x.alone = read_memory_of(x.bytes);
        return d;
    }();
    return all;
}

TEST(ReadsAtOnce, TheDocumentsReadAloneGiveEventsAndTheCutOneFails) {
    for (const Document& d : documents()) {
        EXPECT_EQ(d.alone.ok, d.name != "report cut short") << d.name;
        ASSERT_FALSE(d.alone.events.empty()) << d.name;
    }
    EXPECT_EQ(documents().back().alone.events.back().rfind("fatal ", 0), 0u);
}

// One read a thread may make: what it is, how it is made, and what it gave
// when it was made alone.
struct Job {
    std::string what;
    std::function<Read()> run;
    Read alone;
};

// Each thread makes reads_per_thread reads, taking its jobs in turn from a
// place of its own, so that different documents are read at once; all the
// threads start together.
void run_at_once(const std::vector<std::vector<Job>>& jobs, Mismatches& mismatches) {
    std::latch start(static_cast<std::ptrdiff_t>(jobs.size()));
    std::vector<std::thread> threads;
    for (size_t t = 0; t < jobs.size(); ++t)
        threads.emplace_back([&, t] {
            const std::vector<Job>& mine = jobs[t];
            start.arrive_and_wait();
            for (int k = 0; k < reads_per_thread; ++k) {
                const Job& job = mine[(t + static_cast<size_t>(k)) % mine.size()];
                mismatches.check("thread " + std::to_string(t) + ", read " + std::to_string(k) + ", " + job.what,
                                 job.alone, job.run());
            }
        });
    for (std::thread& thread : threads) thread.join();
}

TEST(ReadsAtOnce, ManyThreadsReadingMemoryEachGetTheEventsOfTheSameReadAlone) {
    std::vector<std::vector<Job>> jobs(thread_count);
    for (std::vector<Job>& mine : jobs)
        for (const Document& d : documents())
            mine.push_back({d.name, [&d] { return read_memory_of(d.bytes); }, d.alone});
    Mismatches mismatches;
    run_at_once(jobs, mismatches);
    EXPECT_EQ(mismatches.count(), 0) << mismatches.first();
}

// A folder of the test's own, removed at its end.
struct TempFolder {
    std::filesystem::path path;
    TempFolder() {
        std::random_device random;
        path = std::filesystem::temp_directory_path() / ("seqscan-threads-" + std::to_string(random()));
        std::filesystem::create_directories(path);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string file(const std::string& name, const std::string& bytes) const {
        std::string p = (path / name).string();
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
};

Read read_file_of(const std::string& path) {
    Recorder r;
    seqscan::Result res = seqscan::read_file(path.c_str(), r);
    return read_of(res, r);
}

Read read_fd_of(const std::string& path) {
    Recorder r;
    int fd = seqscan::core::open_read(path.c_str());
    seqscan::Result res = seqscan::read_fd(fd, path.c_str(), r);
    seqscan::core::close_fd(fd);
    return read_of(res, r);
}

// Files of each thread's own, read by name and by descriptor, among reads
// from memory and the read of a file that is not there.
TEST(ReadsAtOnce, ThreadsMixingFilesDescriptorsAndMemoryEachGetTheEventsOfTheSameReadAlone) {
    TempFolder folder;
    std::string missing = (folder.path / "missing").string();
    std::vector<std::vector<Job>> jobs(thread_count);
    for (size_t t = 0; t < jobs.size(); ++t) {
        for (size_t i = 0; i < documents().size(); ++i) {
            const Document& d = documents()[i];
            std::string path = folder.file(std::to_string(t) + "-" + std::to_string(i), d.bytes);
            jobs[t].push_back({d.name + " from memory", [&d] { return read_memory_of(d.bytes); }, {}});
            jobs[t].push_back({d.name + " from its file", [path] { return read_file_of(path); }, {}});
            jobs[t].push_back({d.name + " from a descriptor", [path] { return read_fd_of(path); }, {}});
        }
        jobs[t].push_back({"a missing file", [missing] { return read_file_of(missing); }, {}});
        for (Job& job : jobs[t]) job.alone = job.run();
    }
    // Alone, each way gives the events of the read from memory.
    for (size_t i = 0; i < documents().size(); ++i)
        for (size_t way = 0; way < 3; ++way)
            ASSERT_EQ(difference(documents()[i].alone, jobs[0][3 * i + way].alone), "") << jobs[0][3 * i + way].what;
    ASSERT_EQ(jobs[0].back().alone.events, std::vector<std::string>{"fatal 0 " + missing + ": can't open"});

    Mismatches mismatches;
    run_at_once(jobs, mismatches);
    EXPECT_EQ(mismatches.count(), 0) << mismatches.first();
}

// A Reader that, in its callbacks, reads the next document of the list
// from memory with a Reader of the same kind, one level less deep, and
// checks what that read gave against the document's read alone.  It
// records its own event after the inner read, so that the outer read's
// event is seen to hold after another read ran inside it.
struct Nester : Recorder {
    size_t inner;       // the document it reads inside its callbacks
    int depth;          // reads inside reads below this one
    bool every;         // in every callback, or in its first only
    Mismatches& found;  // what the inner reads gave that differs
    std::string where;
    int nested = 0;

    Nester(size_t inner_doc, int levels, bool each, Mismatches& mismatches, std::string at)
        : inner(inner_doc), depth(levels), every(each), found(mismatches), where(std::move(at)) {}

    void nest(const char* callback) {
        if (depth == 0 || (!every && nested > 0)) return;
        ++nested;
        const Document& d = documents()[inner];
        Nester r((inner + 1) % documents().size(), depth - 1, every, found,
                 where + " > " + d.name + " in " + callback + " at event " + std::to_string(events.size()));
        seqscan::Result res = seqscan::read_memory(d.bytes.data(), d.bytes.size(), r);
        found.check(r.where, d.alone, read_of(res, r));
    }
    void text(const seqscan::Text& t) override {
        nest("text");
        Recorder::text(t);
    }
    void sequence(const seqscan::Sequence& s) override {
        nest("sequence");
        Recorder::sequence(s);
    }
    void warning(const seqscan::Problem& p) override {
        nest("warning");
        Recorder::warning(p);
    }
    void fatal(const seqscan::Problem& p) override {
        nest("fatal");
        Recorder::fatal(p);
    }
};

// A read inside every callback of another, one level deep, and a chain of
// reads three deep from the first callback of each: every read, inner
// and outer, gives the events of the same read alone, a failing inner read
// leaving the outer one as it was.
TEST(ReadsInsideReads, EachReadGivesTheEventsOfTheSameReadAlone) {
    struct Way {
        const char* what;
        int depth;
        bool every;
    };
    for (Way way : {Way{"in every callback", 1, true}, Way{"three deep", 3, false}}) {
        for (size_t i = 0; i < documents().size(); ++i) {
            const Document& d = documents()[i];
            Mismatches mismatches;
            Nester outer((i + 1) % documents().size(), way.depth, way.every, mismatches, d.name);
            seqscan::Result res = seqscan::read_memory(d.bytes.data(), d.bytes.size(), outer);
            EXPECT_GT(outer.nested, 0) << way.what << ", " << d.name;
            mismatches.check(d.name, d.alone, read_of(res, outer));
            EXPECT_EQ(mismatches.count(), 0) << way.what << ": " << mismatches.first();
        }
    }
}

}  // namespace
