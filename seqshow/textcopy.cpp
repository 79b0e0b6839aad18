// The choice among the lister's kernels.
#include "textcopy.h"

#include <iterator>

// The portable kernels run anywhere, so the search always finds them.
const CopyKernel& pick_copy() {
    for (const CopyKernel& k : copy_kernels)
        if (k.runs()) return k;
    return copy_kernels[std::size(copy_kernels) - 1];
}
