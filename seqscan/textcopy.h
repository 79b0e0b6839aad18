// Copying the text of a listing in bulk.
//
// Most of a document is ordinary text, which the listing copies as it
// stands; only the line feed (written as CR LF), the backspace and the
// escape byte need a step of their own.  The kernels here find those three
// bytes and copy what lies before them, many bytes at a time.
#pragma once

#include <cstddef>
#include <cstdint>

#include "seqscan/format.h"
#include "seqscan/simd.h"

namespace seqscan::core {

// The first line feed, backspace or escape byte in [p, e), or e; the
// search of a run that goes on over line feeds (a reader's that takes
// them in its text) has the same shape and looks for the other two.
using FindFn = const uint8_t* (*)(const uint8_t* p, const uint8_t* e);

// Copies the text from p on to `out` while it can do so fast, line feeds
// written as CR LF, and returns where it stopped: at a backspace or an
// escape byte, near the end of the input, or where fewer than copy_room
// bytes are left before `lim`.  It may stop at once; what is left is
// FindFn's to find.  `out` moves past what was written.
using CopyFn = const uint8_t* (*)(const uint8_t* p, const uint8_t* e, char*& out, char* lim);
inline constexpr size_t copy_room = 33;  // one step: 32 bytes, or up to 31 and CR LF

// The end of a copy step that stored its bytes at `out` and found its
// first special byte k bytes on: moves past the k ordinary bytes, and
// when the special one is a line feed, writes it as CR LF and moves past
// it too.  Returns whether the copy goes on (not at a backspace or an
// escape byte).
inline bool end_step(const uint8_t*& p, char*& out, unsigned k) {
    p += k;
    out += k;
    if (*p != '\n') return false;
    out[0] = '\r';
    out[1] = '\n';
    out += 2;
    ++p;
    return true;
}

// ---------------------------------------------------------------------------
// The kernels, one list
//
// Each kernel has a file of its own, textcopy_NAME.cpp, which the build
// takes by its name; here are its functions and its row, under the switch
// of seqscan/simd.h that builds it.

// Eight bytes a step on any processor; no fast copy.
const uint8_t* find_special_plain(const uint8_t* p, const uint8_t* e);
const uint8_t* find_escape_plain(const uint8_t* p, const uint8_t* e);
const uint8_t* copy_text_plain(const uint8_t* p, const uint8_t* e, char*& out, char* lim);

#ifdef SEQSCAN_HAVE_AVX2
// 32 bytes a step; only for processors with AVX2 and BMI, which
// has_avx2_bmi asks.
const uint8_t* find_special_avx2(const uint8_t* p, const uint8_t* e);
const uint8_t* find_escape_avx2(const uint8_t* p, const uint8_t* e);
const uint8_t* copy_text_avx2(const uint8_t* p, const uint8_t* e, char*& out, char* lim);
bool has_avx2_bmi();
#endif

#ifdef SEQSCAN_HAVE_NEON
// 16 bytes a search step, 32 a copy step; every ARM64 processor has NEON,
// so it runs anywhere.
const uint8_t* find_special_neon(const uint8_t* p, const uint8_t* e);
const uint8_t* find_escape_neon(const uint8_t* p, const uint8_t* e);
const uint8_t* copy_text_neon(const uint8_t* p, const uint8_t* e, char*& out, char* lim);
#endif

// A kernel: its name, its functions, and the test of whether this
// processor has what they need.
struct CopyKernel {
    const char* name;
    FindFn find;
    FindFn find_escape;  // the first backspace or escape byte alone
    CopyFn copy;
    bool (*runs)();
};

// The lister's kernels, best first.  pick_copy takes the first that runs;
// the tests, the fuzz targets and seqbench go through the same list.
// clang-format off
inline constexpr CopyKernel copy_kernels[] = {
    // name     find                find_escape        copy             runs where
#ifdef SEQSCAN_HAVE_AVX2
    {"avx2",    find_special_avx2,  find_escape_avx2,  copy_text_avx2,  has_avx2_bmi},
#endif
#ifdef SEQSCAN_HAVE_NEON
    {"neon",    find_special_neon,  find_escape_neon,  copy_text_neon,  runs_anywhere},
#endif
    {"plain",   find_special_plain, find_escape_plain, copy_text_plain, runs_anywhere},
};
// clang-format on

// Whether `find` has its row (has_row, seqscan/simd.h).
consteval bool copy_listed(FindFn find) { return has_row(copy_kernels, &CopyKernel::find, find); }

const CopyKernel& pick_copy();  // the first in copy_kernels that runs here

}  // namespace seqscan::core
