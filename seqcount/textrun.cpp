// The choice among the counter's kernels.
#include "textrun.h"

namespace seqscan::core {

const ScanKernel& pick_kernel() { return first_that_runs(scan_kernels); }

}  // namespace seqscan::core
