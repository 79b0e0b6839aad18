// The x86 features the AVX2 kernels are chosen by: what the C library found
// at start-up, feature by feature, is what the processor itself answers
// through the compiler's own test.
#include <gtest/gtest.h>

#include "seqscan/simd.h"

using namespace seqscan::core;

#ifdef SEQSCAN_HAVE_AVX2
TEST(X86Features, AreWhatTheCompilersTestFinds) {
    __builtin_cpu_init();
    X86Features f = x86_features();
    EXPECT_EQ(f.avx2, __builtin_cpu_supports("avx2") != 0);
    EXPECT_EQ(f.popcnt, __builtin_cpu_supports("popcnt") != 0);
    EXPECT_EQ(f.bmi, __builtin_cpu_supports("bmi") != 0);
    EXPECT_EQ(f.bmi2, __builtin_cpu_supports("bmi2") != 0);
}
#endif
