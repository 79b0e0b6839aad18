// Runs a fuzz target's checks on the files named on the command line, one
// input each, without libFuzzer: so that the inputs kept in
// fuzz/regressions/ run under the ordinary test command, with any
// compiler.  A failed check ends the run as it does under the fuzzer.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// The harness reports a failed check through the sanitizers' runtime,
// which an ordinary build does not link: here the report goes to
// standard error.
extern "C" __attribute__((weak)) void __sanitizer_report_error_summary(const char* summary) {
    std::fprintf(stderr, "%s\n", summary);
}

int main(int argc, char** argv) {
    LLVMFuzzerInitialize(&argc, &argv);
    for (int i = 1; i < argc; ++i) {
        std::ifstream f(argv[i], std::ios::binary);
        if (!f) {
            std::fprintf(stderr, "replay: can't open %s\n", argv[i]);
            return 2;
        }
        std::vector<uint8_t> input{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
        LLVMFuzzerTestOneInput(input.data(), input.size());
        std::fprintf(stderr, "replayed %s (%zu bytes)\n", argv[i], input.size());
    }
    return 0;
}
