// The x86 features the AVX2 kernels are chosen by: what the C library found
// at start-up, feature by feature, is what the processor itself answers
// through the compiler's own test.
#include <gtest/gtest.h>

#include "seqscan/simd.h"

using namespace seqscan::core;

#ifdef SEQSCAN_HAVE_AVX2
TEST(X86Features, AreWhatTheCompilersTestFinds) {
    __builtin_cpu_init();
    unsigned f = x86_features();
    EXPECT_EQ((f & x86_avx2) != 0, __builtin_cpu_supports("avx2") != 0);
    EXPECT_EQ((f & x86_popcnt) != 0, __builtin_cpu_supports("popcnt") != 0);
    EXPECT_EQ((f & x86_bmi) != 0, __builtin_cpu_supports("bmi") != 0);
    EXPECT_EQ((f & x86_bmi2) != 0, __builtin_cpu_supports("bmi2") != 0);
    EXPECT_EQ(f & ~(x86_avx2 | x86_popcnt | x86_bmi | x86_bmi2), 0u);
}
#endif
