// The lister's kernels, best first, and the choice among them.
#include "textcopy.h"

#include <iterator>

namespace {

bool anywhere() { return true; }

#ifdef SEQSCAN_HAVE_AVX2
bool has_avx2_bmi() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi");
}
#endif

// clang-format off
constexpr CopyKernel kernels[] = {
    // name     find                copy             runs where
#ifdef SEQSCAN_HAVE_AVX2
    {"avx2",    find_special_avx2,  copy_text_avx2,  has_avx2_bmi},
#endif
#ifdef SEQSCAN_HAVE_NEON
    // NEON is part of every ARM64 processor: nothing to ask.
    {"neon",    find_special_neon,  copy_text_neon,  anywhere},
#endif
    {"plain",   find_special_plain, copy_text_plain, anywhere},
};
// clang-format on

}  // namespace

std::span<const CopyKernel> copy_kernels() { return kernels; }

// The portable kernels run anywhere, so the search always finds them.
const CopyKernel& pick_copy() {
    for (const CopyKernel& k : kernels)
        if (k.runs()) return k;
    return kernels[std::size(kernels) - 1];
}
