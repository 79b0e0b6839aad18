// The choice among the lister's kernels.
#include "textcopy.h"

const CopyKernel& pick_copy() { return first_that_runs(copy_kernels); }
