// The lister's kernels, best first, and the choice among them.
#include "textcopy.h"

#include <iterator>

namespace {

bool anywhere() { return true; }

#ifdef SEQSCAN_HAVE_AVX2
bool hasavx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi");
}
#endif

// clang-format off
constexpr CopyKernel KERNELS[] = {
    // name     find            copy            runs where
#ifdef SEQSCAN_HAVE_AVX2
    {"avx2",    {FINDSPEC_AVX2,  COPYTEXT_AVX2},  hasavx2},
#endif
#ifdef SEQSCAN_HAVE_NEON
    // NEON is part of every ARM64 processor: nothing to ask.
    {"neon",    {FINDSPEC_NEON,  COPYTEXT_NEON},  anywhere},
#endif
    {"plain",   {FINDSPEC_PLAIN, COPYTEXT_PLAIN}, anywhere},
};
// clang-format on

}  // namespace

std::span<const CopyKernel> COPYKERNELS() { return KERNELS; }

// The portable kernels run anywhere, so the search always finds them.
CopyKernels PICKCOPY() {
    for (const CopyKernel& k : KERNELS)
        if (k.runs()) return k.kernels;
    return KERNELS[std::size(KERNELS) - 1].kernels;
}
