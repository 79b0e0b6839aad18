// The choice of the text-run scanning kernel, once per run.
#include "textrun.h"

TextScanFn PICKSCAN() {
#ifdef SEQSCAN_HAVE_AVX2
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt")) return TEXTSCAN_AVX2;
#endif
    return TEXTSCAN_PLAIN;
}

StepScanFn PICKSTEP() {
#ifdef SEQSCAN_HAVE_AVX2
    if (PICKSCAN() == TEXTSCAN_AVX2) return STEPSCAN_AVX2;
#endif
    return STEPSCAN_PLAIN;
}
