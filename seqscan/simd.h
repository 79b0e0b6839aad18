// The vector units that the kernels of both programs (the counter's text
// runs, the lister's search and copy) can be built for, each tested once:
// SEQSCAN_HAVE_AVX2 and SEQSCAN_HAVE_NEON.  A kernel's file and its row in
// its family's list stand under the same switch; off it, the file compiles
// to nothing.
#pragma once

#include <cstddef>

// The GNU C library keeps what it found of an x86 processor when the
// program started (sys/platform/x86.h).  Its header declares the tests
// with C's _Bool, which Clang knows in C++ only as an extension.
#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__) && __has_include(<sys/platform/x86.h>)
#define SEQSCAN_HAVE_LIBC_CPU 1
#if defined(__clang__) && !defined(_Bool)
#define _Bool bool
#include <sys/platform/x86.h>
#undef _Bool
#else
#include <sys/platform/x86.h>
#endif
#endif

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

#ifdef SEQSCAN_HAVE_AVX2
// The features of this processor that the AVX2 kernels' target attributes
// name, each as the processor and the system let a program use it (AVX2
// only where the system saves the vector registers), as the bits of one
// word, so that a kernel's test is one compare.  Where the C library
// tells what it found at start-up, it is asked; the compiler's own test
// asks the processor again, a dozen CPUID instructions, each of which a
// virtual machine traps: tens of microseconds of every start, as much as
// counting a small document takes.
inline constexpr unsigned x86_avx2 = 1, x86_popcnt = 2, x86_bmi = 4, x86_bmi2 = 8;
inline unsigned x86_features() {
#ifdef SEQSCAN_HAVE_LIBC_CPU
    return x86_avx2 * unsigned{CPU_FEATURE_ACTIVE(AVX2)} | x86_popcnt * unsigned{CPU_FEATURE_ACTIVE(POPCNT)} |
           x86_bmi * unsigned{CPU_FEATURE_ACTIVE(BMI1)} | x86_bmi2 * unsigned{CPU_FEATURE_ACTIVE(BMI2)};
#else
    __builtin_cpu_init();
    return x86_avx2 * unsigned{__builtin_cpu_supports("avx2") != 0} |
           x86_popcnt * unsigned{__builtin_cpu_supports("popcnt") != 0} |
           x86_bmi * unsigned{__builtin_cpu_supports("bmi") != 0} |
           x86_bmi2 * unsigned{__builtin_cpu_supports("bmi2") != 0};
#endif
}
// Whether this processor has every feature of `need`.
inline bool x86_has(unsigned need) { return (x86_features() & need) == need; }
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
