// Whole documents through seqcount's build: the main loop, every handler
// with its word class, the counters.
//
// Each input is counted three ways, each from the state a run starts in:
//   A  read in place, with one of the kernels of scan_kernels that run on
//      this processor (the input decides which);
//   B  read in pieces with the byte-at-a-time reference count;
//   C  a prefix of it, read in place;
// and twice more in pieces, through a kernel's step scanner and through a
// kernel's block loop (the program's own), each of which must count as B.
// A and B must agree on everything (counts, fatal message, output); a
// fatal message always has its one shape; seqcount's build writes nothing
// to standard output; a text without sequences counts as plain text does;
// and a prefix that is read to its end without error counts no more than
// the whole document.  The scanning kernels (the run up to the next escape
// byte, found and counted at once) are checked on the input directly.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "harness.h"
#include "seqcount/count.h"
#include "seqscan/fatal.h"
#include "seqscan/format.h"
#include "seqscan/output.h"
#include "seqscan/state.h"
#include "seqscan/stream.h"
#include "tests/support/kernels.h"
#include "tests/support/reference.h"

using namespace seqscan::core;

namespace {

struct Outcome {
    bool fatal = false;
    std::string message;
    int64_t chars = 0, words = 0, lines = 0;
    std::string out;
    bool operator==(const Outcome&) const = default;
};

template <class Feed>
Outcome count(TextScanFn kernel, Feed feed, StepScanFn stepper = nullptr, BlockCountFn block = nullptr) {
    scan_reset();
    out_reset();
    INWORD = false;
    count_scan = kernel;
    count_step = stepper;
    count_block = block;
    feed();
    Outcome o;
    harness::Ending end = harness::scantoend(count_doc);
    o.fatal = end.fatal;
    o.message = end.message;
    count_step = nullptr;
    count_block = nullptr;
    o.chars = sc().CHARS;
    o.words = sc().WORDS;
    o.lines = sc().LINES;
    o.out = harness::takeoutput();
    harness::check(o.out.empty(), "seqcount's build wrote to standard output");
    return o;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    harness::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::vector<ScanKernel> kernels = kerneltest::runnable(scan_kernels);
    uint64_t h = harness::hash(data, size);
    TextScanFn kernel = kernels[h % kernels.size()].scan;
    Outcome a = count(kernel, [&] { harness::feedwhole(data, size); });
    Outcome b = count(reference::scan, [&] { harness::feedpieces(data, size, h); });
    harness::check(a == b, "the counts depend on the kernel or on how the input was read");
    StepScanFn stepper = kernels[(h >> 4) % kernels.size()].step;
    Outcome s = count(
        kernel, [&] { harness::feedpieces(data, size, h >> 8); }, stepper);
    harness::check(s == b, "the counts depend on the step scanner");
    BlockCountFn block = kernels[(h >> 12) % kernels.size()].block;
    Outcome l = count(
        kernel, [&] { harness::feedpieces(data, size, h >> 16); }, nullptr, block);
    harness::check(l == b, "the counts depend on the block loop");
    harness::check(a.chars >= 0 && static_cast<uint64_t>(a.chars) <= size, "more characters than bytes");

    if (!std::memchr(data, escape_byte, size)) {
        bool inword = false;
        RunCounts plain = reference::count(data, size, inword);
        harness::check(!a.fatal && a.chars == static_cast<int64_t>(size) &&
                           a.lines == static_cast<int64_t>(plain.line_feeds) &&
                           a.words == static_cast<int64_t>(plain.word_starts),
                       "a text without sequences is not counted as plain text");
    }

    // The scanning kernels on the input as it stands: the run up to the
    // first escape byte, its end and its counts.
    const void* esc = std::memchr(data, escape_byte, size);
    size_t runlen = esc ? static_cast<size_t>(static_cast<const uint8_t*>(esc) - data) : size;
    for (const ScanKernel& k : kernels) {
        TextScanFn scan = k.scan;
        bool inword = (h & 8) != 0, expectedword = inword;
        RunCounts got{0, 0};
        size_t len = scan(data, size, inword, got);
        RunCounts expected = reference::count(data, runlen, expectedword);
        harness::check(len == runlen && got.line_feeds == expected.line_feeds &&
                           got.word_starts == expected.word_starts && inword == expectedword,
                       "a scanning kernel differs from the byte-at-a-time count");
    }

    if (size > 0) {
        std::vector<uint8_t> prefix(data, data + (h >> 32) % size);  // its own block, for the sanitizer
        Outcome c = count(kernel, [&] { harness::feedwhole(prefix.data(), prefix.size()); });
        if (!c.fatal)
            harness::check(c.chars <= a.chars && c.words <= a.words && c.lines <= a.lines,
                           "a prefix counts more than the whole document");
    }
    return 0;
}
