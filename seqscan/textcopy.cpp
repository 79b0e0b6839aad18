// The choice among the lister's kernels.
#include "seqscan/textcopy.h"

namespace seqscan::core {

const CopyKernel& pick_copy() { return first_that_runs(copy_kernels); }

}  // namespace seqscan::core
