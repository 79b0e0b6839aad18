// Copying the text of a listing in bulk.
//
// Most of a document is ordinary text, which the listing copies as it
// stands; only the line feed (written as CR LF), the backspace and the
// escape byte need a step of their own.  The kernels here find those three
// bytes and copy what lies before them, many bytes at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "seqscan/format.h"
#include "seqscan/simd.h"

// The first line feed, backspace or escape byte in [p, e), or e.
using FindFn = const uint8_t* (*)(const uint8_t* p, const uint8_t* e);

// Copies the text from p on to `out` while it can do so fast, line feeds
// written as CR LF, and returns where it stopped: at a backspace or an
// escape byte, near the end of the input, or where fewer than COPYROOM
// bytes are left before `lim`.  It may stop at once; what is left is
// FindFn's to find.  `out` moves past what was written.
using CopyFn = const uint8_t* (*)(const uint8_t* p, const uint8_t* e, char*& out, char* lim);
inline constexpr size_t COPYROOM = 33;  // one step: 32 bytes, or up to 31 and CR LF

// The end of a copy step that stored its bytes at `out` and found its
// first special byte k bytes on: moves past the k ordinary bytes, and
// when the special one is a line feed, writes it as CR LF and moves past
// it too.  Returns whether the copy goes on (not at a backspace or an
// escape byte).
inline bool ENDSTEP(const uint8_t*& p, char*& out, unsigned k) {
    p += k;
    out += k;
    if (*p != '\n') return false;
    out[0] = '\r';
    out[1] = '\n';
    out += 2;
    ++p;
    return true;
}

// Eight bytes a step on any processor; no fast copy.
const uint8_t* FINDSPEC_PLAIN(const uint8_t* p, const uint8_t* e);
const uint8_t* COPYTEXT_PLAIN(const uint8_t* p, const uint8_t* e, char*& out, char* lim);

#ifdef SEQSCAN_HAVE_AVX2
// 32 bytes a step; only for processors with AVX2 and BMI (its row in
// COPYKERNELS asks).
const uint8_t* FINDSPEC_AVX2(const uint8_t* p, const uint8_t* e);
const uint8_t* COPYTEXT_AVX2(const uint8_t* p, const uint8_t* e, char*& out, char* lim);
#endif

#ifdef SEQSCAN_HAVE_NEON
// 16 bytes a search step, 32 a copy step; every ARM64 processor has NEON,
// so its row in COPYKERNELS runs anywhere.
const uint8_t* FINDSPEC_NEON(const uint8_t* p, const uint8_t* e);
const uint8_t* COPYTEXT_NEON(const uint8_t* p, const uint8_t* e, char*& out, char* lim);
#endif

struct CopyKernels {
    FindFn find;
    CopyFn copy;
};

// The lister's kernels, best first, each with its name, its functions and
// the test of whether this processor has what it needs.  PICKCOPY takes
// the first that runs; the tests go through the same list, so a new kernel
// is a file of its own and a row in COPYKERNELS (textcopy.cpp).
struct CopyKernel {
    const char* name;
    CopyKernels kernels;
    bool (*runs)();
};
std::span<const CopyKernel> COPYKERNELS();

// The kernels this processor runs best, chosen once at start-up.
CopyKernels PICKCOPY();
