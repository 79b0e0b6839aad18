// seqshow's main loop.  Ordinary text bytes are copied in bulk; only the
// line feed, the backspace and the escape byte need a step of their own.
//
// The search for those three bytes goes 8 bytes a step on any processor,
// and 32 a step with AVX2 where the processor has it.  With AVX2, while the
// text is shown, the copy and the search are one loop that also writes
// each line feed as CR LF, so that the lines of ordinary prose cost no
// call each; it stops at a backspace or an escape byte.
#include "list.h"

#include <fcntl.h>

#include <bit>
#include <cstring>

#include "../seqscan/seqscan.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define SEQSHOW_HAVE_AVX2 1
#define AVX2 __attribute__((target("avx2,bmi")))
#endif

namespace {

constexpr bool special(uint8_t b) { return b == '\n' || b == '\b' || b == ESCAPE; }

// The first byte in [p, e) that needs a step of its own, or e: a word of
// 8 bytes at a time, each compared with the three bytes at once.
const uint8_t* findspecial(const uint8_t* p, const uint8_t* e) {
    constexpr uint64_t ONES = 0x0101010101010101u, HIGHS = 0x8080808080808080u;
    // A byte of x is zero: its high bit in the result.  Bytes above a zero
    // byte may be marked as well, but the lowest mark is always a true one.
    auto zeros = [](uint64_t x) { return (x - ONES) & ~x & HIGHS; };
    for (; e - p >= 8; p += 8) {
        uint64_t w;
        std::memcpy(&w, p, 8);
        if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);  // first byte lowest
        uint64_t m = zeros(w ^ ('\n' * ONES)) | zeros(w ^ ('\b' * ONES)) | zeros(w ^ (ESCAPE * ONES));
        if (m) return p + std::countr_zero(m) / 8;
    }
    while (p < e && !special(*p)) ++p;
    return p;
}

// Copies the text from p on to the output while it can do so fast, and
// returns where it stopped: at a backspace, an escape byte, or within the
// last 32 bytes of the input, or where the output has less room than one
// step.  The other build has nothing to do fast.
const uint8_t* copyplain(const uint8_t* p, const uint8_t*) { return p; }

#ifdef SEQSHOW_HAVE_AVX2

// Bit i set when byte i of v is a line feed, a backspace or an escape byte.
AVX2 inline uint32_t specials(__m256i v) {
    __m256i lf = _mm256_cmpeq_epi8(v, _mm256_set1_epi8('\n'));
    __m256i bs = _mm256_cmpeq_epi8(v, _mm256_set1_epi8('\b'));
    __m256i esc = _mm256_cmpeq_epi8(v, _mm256_set1_epi8(ESCAPE));
    return static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_or_si256(_mm256_or_si256(lf, bs), esc)));
}

AVX2 const uint8_t* findavx2(const uint8_t* p, const uint8_t* e) {
    for (; e - p >= 32; p += 32) {
        uint32_t m = specials(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)));
        if (m) return p + _tzcnt_u32(m);
    }
    return findspecial(p, e);
}

// Each step stores all 32 bytes and moves on past the ordinary ones, so
// that the bytes after a special one are written again by the next step;
// a line feed is written as CR LF in place.  A step writes at most 33
// bytes: 32, or up to 31 and CR LF.
AVX2 const uint8_t* copyavx2(const uint8_t* p, const uint8_t* e) {
    char* out = OUTPOS;
    char* const lim = OUTLIM;
    while (e - p >= 32 && lim - out >= 33) {
        __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        uint32_t m = specials(v);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), v);
        if (m == 0) {
            p += 32;
            out += 32;
            continue;
        }
        unsigned k = _tzcnt_u32(m);
        p += k;
        out += k;
        if (*p != '\n') break;
        out[0] = '\r';
        out[1] = '\n';
        out += 2;
        ++p;
    }
    OUTPOS = out;
    return p;
}

#endif

// The search and the fast copy this processor runs best, chosen once.
struct Kernels {
    const uint8_t* (*find)(const uint8_t*, const uint8_t*);
    const uint8_t* (*copy)(const uint8_t*, const uint8_t*);
};

Kernels pick() {
#ifdef SEQSHOW_HAVE_AVX2
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi")) return {findavx2, copyavx2};
#endif
    return {findspecial, copyplain};
}

void step(uint8_t b) {
    switch (b) {
        case '\n':
            if (SHOWSEQS || SHOWTEXT) PUT("\r\n", 2);
            break;
        case '\b':
            if (SHOWSEQS)
                PUTSEQ("O");
            else if (SHOWTEXT)
                PUTBYTE('\b');
            break;
        default:  // the escape byte
            DISPATCH(GETBYTE());
            break;
    }
}

// Into a pipe, each output block is written while the reader drains the
// one before, if the pipe holds more than a block: with the usual 64 KiB
// the lister would wait for each block to be read before it makes the
// next.  Standard output that is no pipe refuses, and nothing changes.
void widenpipe() {
#ifdef F_SETPIPE_SZ
    static const bool once = (fcntl(1, F_SETPIPE_SZ, static_cast<int>(4 * OUTBLOCK)), true);
    (void)once;
#endif
}

}  // namespace

void LISTDOC() {
    static const Kernels kernels = pick();
    widenpipe();
    for (auto& e : ENV) e = 0;
    while (MORE()) {
        const uint8_t* p = INPOS;
        if (SHOWTEXT) p = kernels.copy(p, INEND);  // line feeds included
        const uint8_t* q = kernels.find(p, INEND);
        if (SHOWTEXT) PUT(reinterpret_cast<const char*>(p), static_cast<size_t>(q - p));
        INPOS = q;
        if (q == INEND) continue;
        ++INPOS;
        step(*q);
    }
    if (SHOWSEQS) PUTALONE("----- END OF FILE -----");
}
