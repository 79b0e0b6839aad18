// The counter's kernels, best first, and the choice among them.
#include "textrun.h"

#include <iterator>

namespace {

bool anywhere() { return true; }

#ifdef SEQSCAN_HAVE_AVX2
bool has_avx2_popcnt() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
}
#endif

// clang-format off
constexpr ScanKernel kernels[] = {
    // name     scan            step            runs where
#ifdef SEQSCAN_HAVE_AVX2
    {"avx2",    scan_text_avx2,  scan_step_avx2,  has_avx2_popcnt},
#endif
#ifdef SEQSCAN_HAVE_NEON
    // NEON is part of every ARM64 processor: nothing to ask.
    {"neon",    scan_text_neon,  scan_step_neon,  anywhere},
#endif
    {"plain",   scan_text_plain, scan_step_plain, anywhere},
};
// clang-format on

}  // namespace

std::span<const ScanKernel> scan_kernels() { return kernels; }

// The portable kernel runs anywhere, so the search always finds one.
const ScanKernel& pick_kernel() {
    for (const ScanKernel& k : kernels)
        if (k.runs()) return k;
    return kernels[std::size(kernels) - 1];
}
