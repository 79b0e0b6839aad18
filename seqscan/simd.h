// The vector units that the kernels of both programs (the counter's text
// runs, the lister's search and copy) can be built for, each tested once:
// SEQSCAN_HAVE_AVX2 and SEQSCAN_HAVE_NEON.  A kernel's file and its row in
// its family's list stand under the same switch; off it, the file compiles
// to nothing.
#pragma once

#include <cstddef>

namespace seqscan::core {

// x86 with a compiler that takes a target attribute a function at a time
// (GCC, Clang): the AVX2 kernels carry it, so the rest of the program is
// built for the plain processor, and they run only where the processor
// has what they need.
#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
#define SEQSCAN_HAVE_AVX2 1
#endif

// ARM64, little-endian: the NEON kernels read their masks in little-endian
// lane order.  Every ARM64 processor has NEON.
#if defined(__aarch64__) && !defined(__AARCH64EB__)
#define SEQSCAN_HAVE_NEON 1
#endif

// The test at run time of a kernel that every processor of its switch
// runs (as every ARM64 processor has NEON).
inline bool runs_anywhere() { return true; }

// A family's list of kernels, best first, its last row the portable
// kernel, which runs anywhere: the first that runs here, found once at
// start-up, and whether a kernel's function has its row (each kernel's
// file asserts it of its own, so that a kernel without a row does not
// compile).
template <class Kernel, size_t N>
const Kernel& first_that_runs(const Kernel (&list)[N]) {
    for (const Kernel& k : list)
        if (k.runs()) return k;
    return list[N - 1];
}
template <class Kernel, size_t N, class Fn>
consteval bool has_row(const Kernel (&list)[N], Fn Kernel::*field, Fn fn) {
    for (const Kernel& k : list)
        if (k.*field == fn) return true;
    return false;
}

}  // namespace seqscan::core
