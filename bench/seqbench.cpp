// Micro-benchmarks: the text-run kernels on prose cut into runs of several
// lengths; every scanning and step kernel of the counter and every search
// and copy kernel of the lister that runs here, on prose with escape bytes
// at several distances; the field reader on the payloads of common
// sequences; and whole sequences through their handlers, read from the
// block and from the stream.
#include <benchmark/benchmark.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "seqcount/textrun.h"
#include "seqscan/dispatch.h"
#include "seqscan/fatal.h"
#include "seqscan/fields.h"
#include "seqscan/output.h"
#include "seqscan/state.h"
#include "seqscan/stream.h"
#include "seqscan/textcopy.h"

using namespace seqscan::core;

namespace {

// 256 KiB of prose: words of the common lengths, blanks, CR LF line ends.
const std::string& prose() {
    static const std::string text = [] {
        // clang-format off
        static const char* const words[] = {"the", "of", "and", "survey", "a", "water", "in",
                                            "reservoir", "is", "to", "administration", "was"};
        // clang-format on
        std::string s;
        unsigned x = 12345;
        int col = 0;
        while (s.size() < 256 * 1024) {
            x = x * 1103515245u + 12345u;
            const char* w = words[(x >> 16) % 12];
            s += w;
            col += static_cast<int>(std::char_traits<char>::length(w)) + 1;
            if (col > 70) {
                s += "\r\n";
                col = 0;
            } else {
                s += ' ';
            }
        }
        s.resize(256 * 1024);
        return s;
    }();
    return text;
}

// The whole text, counted as runs of state.range(0) bytes.
void textrun(benchmark::State& state, RunCounts (*kernel)(const uint8_t*, size_t, bool&)) {
    const std::string& text = prose();
    const auto* p = reinterpret_cast<const uint8_t*>(text.data());
    size_t len = static_cast<size_t>(state.range(0));
    for (auto _ : state) {
        bool inword = false;
        RunCounts total{0, 0};
        for (size_t i = 0; i < text.size(); i += len) {
            size_t n = std::min(len, text.size() - i);
            RunCounts r = kernel(p + i, n, inword);
            total.line_feeds += r.line_feeds;
            total.word_starts += r.word_starts;
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void BM_TextRunPlain(benchmark::State& state) { textrun(state, count_text_plain); }
// clang-format off
BENCHMARK(BM_TextRunPlain)->Arg(3)->Arg(8)->Arg(20)->Arg(64)->Arg(150)->Arg(300)->Arg(600)->Arg(1500)->Arg(4096)->Arg(256 * 1024);
// clang-format on

// The text with an escape byte every state.range(0) bytes.
std::string escaped(const benchmark::State& state) {
    std::string text = prose();
    size_t every = static_cast<size_t>(state.range(0));
    for (size_t at = every; at < text.size(); at += every) text[at] = '\x7F';
    return text;
}

// That text found and counted run by run by `scan`, as the word counter
// meets it; a step kernel keeps its step from run to run.
template <class Scan>
void countruns(benchmark::State& state, Scan scan) {
    std::string text = escaped(state);
    const auto* p = reinterpret_cast<const uint8_t*>(text.data());
    for (auto _ : state) {
        bool inword = false;
        RunCounts total{0, 0};
        StepCache step;
        for (size_t i = 0; i < text.size();) {
            RunCounts r;
            i += scan(p + i, text.size() - i, inword, r, step) + 1;
            total.line_feeds += r.line_feeds;
            total.word_starts += r.word_starts;
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void textscan(benchmark::State& state, TextScanFn kernel) {
    countruns(state, [kernel](const uint8_t* p, size_t n, bool& inword, RunCounts& r, StepCache&) {
        return kernel(p, n, inword, r);
    });
}
void textstep(benchmark::State& state, StepScanFn kernel) { countruns(state, kernel); }

// The lister's search and copy on the same text with an escape byte every
// state.range(0) bytes, as its loop meets them: the copy, then the search
// for what stopped it, into an output buffer emptied when it fills.
void textcopy(benchmark::State& state, const CopyKernel& k) {
    std::string text = escaped(state);
    const auto* p = reinterpret_cast<const uint8_t*>(text.data());
    const uint8_t* e = p + text.size();
    static char out[1 << 20];
    for (auto _ : state) {
        char* o = out;
        for (const uint8_t* q = p; q < e;) {
            if (out + sizeof out - o < static_cast<ptrdiff_t>(2 * text.size() / 8)) o = out;
            q = k.copy(q, e, o, out + sizeof out);
            q = k.find(q, e);
            if (q < e) ++q;
        }
        benchmark::DoNotOptimize(o);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

// BM_TextScan_NAME and BM_TextStep_NAME for each kernel of scan_kernels
// that runs here, BM_TextCopy_NAME for each of copy_kernels, so that a new
// kernel is measured as soon as it has its row.
void addkernels() {
    for (const ScanKernel& k : scan_kernels) {
        if (!k.runs()) continue;
        std::string name = std::string("BM_TextScan_") + k.name;
        benchmark::RegisterBenchmark(name.c_str(), textscan, k.scan)->Arg(20)->Arg(300)->Arg(1500)->Arg(256 * 1024);
        name = std::string("BM_TextStep_") + k.name;
        benchmark::RegisterBenchmark(name.c_str(), textstep, k.step)->Arg(20)->Arg(300)->Arg(1500)->Arg(256 * 1024);
    }
    for (const CopyKernel& k : copy_kernels) {
        if (!k.runs()) continue;
        std::string name = std::string("BM_TextCopy_") + k.name;
        benchmark::RegisterBenchmark(name.c_str(), textcopy, k)->Arg(20)->Arg(300)->Arg(1500)->Arg(256 * 1024);
    }
}

// The stream opened on many copies of one payload; GETFLDS reads a
// payload's fields and GETEND its closing, as a handler does.
class Payloads {
public:
    Payloads(const std::string& payload) {
        std::string all;
        while (all.size() < 1 << 20) all += payload;
        fd_ = memfd_create("payloads", 0);
        if (fd_ < 0 || write(fd_, all.data(), all.size()) != static_cast<ssize_t>(all.size())) std::abort();
        rewind();
    }
    ~Payloads() { close(fd_); }
    void rewind() {
        lseek(fd_, 0, SEEK_SET);
        open_doc(fd_, "payloads");
    }

private:
    int fd_;
};

void fields(benchmark::State& state, const std::string& payload, int code, const char* format, bool text) {
    Payloads in(payload);
    char s1[128], s2[128], s3[128];
    int64_t bytes = 0;
    for (auto _ : state) {
        if (!more_bytes()) in.rewind();
        int16_t got =
            text ? GETFLDS(format, {s1, s2, s3})
                 : GETFLDS(format, {sc().I1, sc().I2, sc().I3, sc().I4, sc().I5, sc().I6, sc().I7, sc().I8, sc().I9});
        benchmark::DoNotOptimize(got);
        GETEND(code, "BENCH");
        bytes += static_cast<int64_t>(payload.size());
    }
    state.SetBytesProcessed(bytes);
}

void BM_GetfldsBlock(benchmark::State& state) {
    fields(state, " 5 2 79 404 605\x42\x7F", 0x42, "%3d %3d %3d %4d %4d", false);
}
BENCHMARK(BM_GetfldsBlock);

void BM_GetfldsColumns(benchmark::State& state) {
    fields(state, " 2 1 2926 794 4101 6093 455 1 0\x5A\x7F", 0x5A, "%1d %1d %5d %3d %5d %5d %3d %1d %1d", false);
}
BENCHMARK(BM_GetfldsColumns);

void BM_GetfldsIndex(benchmark::State& state) {
    fields(state,
           std::string(" reservoir storage\xFF"
                       "capacity \x01 \x12\x7F"),
           0x12, "%s %s %s", true);
}
BENCHMARK(BM_GetfldsIndex);

// Whole sequences, many copies of one, each handed to its handler as the
// driver hands it (escape and code byte read first): from the block, as
// nearly every sequence of a document is read, and from the stream
// (fast_seqs off), as one that crosses a block edge is.  seqcount's build:
// the fields are read and checked, nothing is described.
void sequence(benchmark::State& state, const std::string& seq, bool fromblock) {
    Payloads in(seq);
    fast_seqs = fromblock;
    int64_t bytes = 0;
    for (auto _ : state) {
        if (!more_bytes()) in.rewind();
        get_byte();
        dispatch(get_byte());
        bytes += static_cast<int64_t>(seq.size());
    }
    fast_seqs = true;
    state.SetBytesProcessed(bytes);
    state.SetItemsProcessed(state.iterations());
}

struct Sequence {
    const char* name;
    std::string bytes;
};
// clang-format off
const Sequence SEQUENCES[] = {
    {"Bold",     "\x7F\x05\x7F"},
    {"Font",     "\x7F\x1C 5 12\x1C\x7F"},
    {"Table",    "\x7F\x72 3 0 11 339 924\x72\x7F"},
    {"Columns",  "\x7F\x5A 2 1 2926 794 4101 6093 455 1 0\x5A\x7F"},
    {"Index",    std::string("\x7F\x12 reservoir storage\xFF" "capacity \x01 \x12\x7F")},
    {"MarkPage", "\x7F\x0B program \x0B\x7F"},
};
// clang-format on

void addsequences() {
    for (const Sequence& s : SEQUENCES) {
        benchmark::RegisterBenchmark((std::string("BM_Sequence_") + s.name + "/block").c_str(), sequence, s.bytes,
                                     true);
        benchmark::RegisterBenchmark((std::string("BM_Sequence_") + s.name + "/stream").c_str(), sequence, s.bytes,
                                     false);
    }
}

const char* picked() { return pick_kernel().name; }

}  // namespace

// "seqbench --kernel" names the kernel that seqcount picks here and ends.
int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--kernel") {
        std::printf("%s\n", picked());
        return 0;
    }
    benchmark::AddCustomContext("textrun kernel", picked());
    addkernels();
    addsequences();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
