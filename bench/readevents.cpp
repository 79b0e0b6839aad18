// readevents: reads each file named with the reading library and does
// nothing with its events, the cost of the events themselves beside
// seqshow -t's listing of the same documents (bench/run).
//
//   readevents [-j THREADS] FILE...
//
// With -j, the files are shared among that many threads, each with a
// parser of its own.  No output; exit status 1 when any document fails.
#include <seqscan/document.h>

#if defined(__linux__)
#include <sched.h>
#endif

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

struct Nothing : seqscan::Reader {};

}  // namespace

int main(int argc, char** argv) {
    int first = 1;
    unsigned threads = 1;
    if (argc > 2 && std::strcmp(argv[1], "-j") == 0) {
        threads = static_cast<unsigned>(std::atoi(argv[2]));
        first = 3;
    }
    if (threads == 0 || first >= argc) return 2;
    std::atomic<int> next{first};
    std::atomic<bool> failed{false};
    auto work = [&] {
#if defined(__linux__)
        // A table of descriptors of the thread's own: in the process's
        // shared one, every open and close of every thread takes one lock,
        // and the threads wait on it rather than read.
        if (threads > 1) unshare(CLONE_FILES);
#endif
        seqscan::Parser parser;
        Nothing nothing;
        for (int i; (i = next++) < argc;)
            if (!parser.read_file(argv[i], nothing).ok) failed = true;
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
