// The choice of the listing's search and copy kernels, once per run.
#include "textcopy.h"

CopyKernels PICKCOPY() {
#ifdef SEQSHOW_HAVE_AVX2
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi")) return {FINDSPEC_AVX2, COPYTEXT_AVX2};
#endif
    return {FINDSPEC_PLAIN, COPYTEXT_PLAIN};
}
