// The portable text-run counter.  Each position is judged on its own byte
// and the byte before it, with no state carried from one position to the
// next, and the counts of a stretch of at most 255 bytes are kept in bytes,
// so that the compiler can vectorise the loop for whatever processor it
// targets, sixteen or thirty-two positions a step.
#include <algorithm>
#include <cstring>

#include "textrun.h"

RunCounts TEXTRUN_PLAIN(const uint8_t* p, size_t n, bool& inword) {
    if (n == 0) return {0, 0};
    uint64_t lines = p[0] == '\n';
    uint64_t words = ISWORD(p[0]) && !inword;
    for (size_t i = 1; i < n;) {
        size_t m = std::min<size_t>(n - i, 255);
        const uint8_t* q = p + i;
        uint8_t l = 0, w = 0;
        for (size_t k = 0; k < m; ++k) {
            l = static_cast<uint8_t>(l + (q[k] == '\n'));
            w = static_cast<uint8_t>(w + (ISSEP((q - 1)[k]) & (ISSEP(q[k]) ^ 1)));
        }
        lines += l;
        words += w;
        i += m;
    }
    inword = ISWORD(p[n - 1]);
    return {lines, words};
}

namespace {

// The masks of the 64 bytes at p, a byte at a time.
StepMasks step64(const uint8_t* p) {
    StepMasks s{0, 0, 0};
    for (size_t k = 0; k < 64; ++k) {
        s.words |= static_cast<uint64_t>(ISWORD(p[k])) << k;
        s.lines |= static_cast<uint64_t>(p[k] == '\n') << k;
        s.escs |= static_cast<uint64_t>(p[k] == ESCAPE) << k;
    }
    return s;
}

}  // namespace

size_t STEPSCAN_PLAIN(const uint8_t* p, size_t n, bool& inword, RunCounts& counts, StepCache& step) {
    return scan_with_step<step64, TEXTSCAN_PLAIN>(p, n, inword, counts, step);
}

// The escape byte by the C library's search, then the run by the counter.
size_t TEXTSCAN_PLAIN(const uint8_t* p, size_t n, bool& inword, RunCounts& counts) {
    const void* esc = n ? std::memchr(p, ESCAPE, n) : nullptr;
    size_t len = esc ? static_cast<size_t>(static_cast<const uint8_t*>(esc) - p) : n;
    counts = TEXTRUN_PLAIN(p, len, inword);
    return len;
}
