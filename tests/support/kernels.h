// The kernels of a family's list (scan_kernels, copy_kernels) that run on
// this processor, best first: the kernel tests and the fuzz targets hold
// each of them to the byte-by-byte reading (reference.h).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "reference.h"
#include "seqscan/textcopy.h"

// The tests name the library's own functions and types unqualified.
using namespace seqscan::core;

namespace kerneltest {

template <class Kernel, size_t n>
std::vector<Kernel> runnable(const Kernel (&all)[n]) {
    std::vector<Kernel> k;
    for (const Kernel& one : all)
        if (one.runs()) k.push_back(one);
    return k;
}

// [p, p+n) through a copy kernel as the lister's loop drives it: the copy,
// then the search for the byte that stopped it, which is written as
// reference::copied writes it, into an output buffer of `room` bytes that
// is emptied when it fills.
inline std::string copied(const CopyKernel& k, const uint8_t* p, size_t n, size_t room) {
    std::vector<char> buf(room);  // exactly the room: a write past it is caught by the sanitizers
    std::string out;
    char* pos = buf.data();
    char* lim = buf.data() + room;
    const uint8_t* e = p + n;
    while (p < e) {
        p = k.copy(p, e, pos, lim);
        out.append(buf.data(), static_cast<size_t>(pos - buf.data()));
        pos = buf.data();
        const uint8_t* q = k.find(p, e);
        out.append(reinterpret_cast<const char*>(p), static_cast<size_t>(q - p));
        if (q == e) break;
        out += reference::copied(q, 1);
        p = q + 1;
    }
    return out;
}

}  // namespace kerneltest
