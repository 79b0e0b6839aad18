// readevents: reads each file named with the reading library and does
// nothing with its events, the cost of the events themselves beside
// seqshow -t's listing of the same documents (bench/run).
//
//   readevents [-a] [-j THREADS] [-r ROUNDS] FILE...
//
// The Reader does nothing: every event is made and handed to Reader's own
// functions, which do nothing.  With -a it has functions of its own for
// every event, which only add up a figure of each.  With -j, the files
// are shared among that many threads, each with a parser of its own; with
// -r, they are all read that many times over, in turn.  No output; exit
// status 1 when any document fails.
#include <seqscan/document.h>

// A table of descriptors for each thread, on Linux; not under the thread
// sanitizer, which takes a descriptor for one object of the whole process
// and would see the threads' own descriptors of one number as one.
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define SEQSCAN_UNDER_TSAN 1
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define SEQSCAN_UNDER_TSAN 1
#endif
#if defined(__linux__) && !defined(SEQSCAN_UNDER_TSAN)
#define SEQSCAN_THREAD_TABLES 1
#include <sched.h>
#endif

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

struct Nothing : seqscan::Reader {};

struct Every : seqscan::Reader {
    uint64_t seen = 0;
    void document_start(const seqscan::DocumentStart&) override { ++seen; }
    void text(const seqscan::Text& t) override { seen += t.size; }
    void sequence(const seqscan::Sequence& s) override { seen += s.field_count; }
    void warning(const seqscan::Problem&) override { ++seen; }
    void fatal(const seqscan::Problem&) override { ++seen; }
    void document_end(const seqscan::DocumentEnd& d) override { seen += d.open_count; }
};

}  // namespace

int main(int argc, char** argv) {
    int first = 1;
    unsigned threads = 1;
    long rounds = 1;
    bool every = false;
    for (; first < argc; ++first) {
        if (std::strcmp(argv[first], "-a") == 0) {
            every = true;
        } else if (first + 1 < argc && std::strcmp(argv[first], "-j") == 0) {
            threads = static_cast<unsigned>(std::atoi(argv[++first]));
        } else if (first + 1 < argc && std::strcmp(argv[first], "-r") == 0) {
            rounds = std::atol(argv[++first]);
        } else {
            break;
        }
    }
    if (threads == 0 || rounds < 1 || first >= argc) return 2;
    const long files = argc - first;
    const long reads = files * rounds;
    std::atomic<long> next{0};
    std::atomic<bool> failed{false};
    auto work = [&] {
#if defined(SEQSCAN_THREAD_TABLES)
        // A table of descriptors of the thread's own: in the process's
        // shared one, every open and close of every thread takes one lock,
        // and the threads wait on it rather than read.
        if (threads > 1) unshare(CLONE_FILES);
#endif
        seqscan::Parser parser;
        Nothing nothing;
        Every all;
        seqscan::Reader& reader = every ? static_cast<seqscan::Reader&>(all) : nothing;
        for (long i; (i = next++) < reads;)
            if (!parser.read_file(argv[first + i % files], reader).ok) failed = true;
    };
    if (threads == 1) {
        work();
    } else {
        std::vector<std::thread> pool;
        for (unsigned t = 0; t < threads; ++t) pool.emplace_back(work);
        for (std::thread& t : pool) t.join();
    }
    return failed ? 1 : 0;
}
