// The choice among the counter's kernels.
#include "textrun.h"

#include <iterator>

// The portable kernel runs anywhere, so the search always finds one.
const ScanKernel& pick_kernel() {
    for (const ScanKernel& k : scan_kernels)
        if (k.runs()) return k;
    return scan_kernels[std::size(scan_kernels) - 1];
}
