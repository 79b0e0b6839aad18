// The kernels of a family's list (scan_kernels, copy_kernels) that run on
// this processor, best first: the kernel tests and the fuzz targets hold
// each of them to the byte-by-byte reading.
#pragma once

#include <span>
#include <vector>

namespace kerneltest {

template <class Kernel>
std::vector<Kernel> runnable(std::span<const Kernel> all) {
    std::vector<Kernel> k;
    for (const Kernel& one : all)
        if (one.runs()) k.push_back(one);
    return k;
}

}  // namespace kerneltest
