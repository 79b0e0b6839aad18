// The counter's kernels, best first, and the choice among them.
#include "textrun.h"

#include <iterator>

namespace {

bool anywhere() { return true; }

#ifdef SEQSCAN_HAVE_AVX2
bool hasavx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
}
#endif

// clang-format off
constexpr ScanKernel KERNELS[] = {
    // name     scan            step            runs where
#ifdef SEQSCAN_HAVE_AVX2
    {"avx2",    TEXTSCAN_AVX2,  STEPSCAN_AVX2,  hasavx2},
#endif
#ifdef SEQSCAN_HAVE_NEON
    // NEON is part of every ARM64 processor: nothing to ask.
    {"neon",    TEXTSCAN_NEON,  STEPSCAN_NEON,  anywhere},
#endif
    {"plain",   TEXTSCAN_PLAIN, STEPSCAN_PLAIN, anywhere},
};
// clang-format on

}  // namespace

std::span<const ScanKernel> SCANKERNELS() { return KERNELS; }

// The portable kernel runs anywhere, so the search always finds one.
const ScanKernel& PICKKERNEL() {
    for (const ScanKernel& k : KERNELS)
        if (k.runs()) return k;
    return KERNELS[std::size(KERNELS) - 1];
}
