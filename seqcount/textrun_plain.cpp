// The portable text-run counter.  Each position is judged on its own byte
// and the byte before it, with no state carried from one position to the
// next, and the counts of a stretch of at most 255 bytes are kept in bytes,
// so that the compiler can vectorise the loop for whatever processor it
// targets, sixteen or thirty-two positions a step.
#include <algorithm>
#include <cstring>

#include "sequence.h"
#include "textrun.h"

namespace seqscan::core {

RunCounts count_text_plain(const uint8_t* p, size_t n, bool& word_open) {
    if (n == 0) return {0, 0};
    uint64_t feeds = p[0] == '\n';
    uint64_t starts = is_word(p[0]) && !word_open;
    for (size_t i = 1; i < n;) {
        size_t m = std::min<size_t>(n - i, 255);
        const uint8_t* q = p + i;
        uint8_t l = 0, w = 0;
        for (size_t k = 0; k < m; ++k) {
            l = static_cast<uint8_t>(l + (q[k] == '\n'));
            w = static_cast<uint8_t>(w + (is_sep((q - 1)[k]) & (is_sep(q[k]) ^ 1)));
        }
        feeds += l;
        starts += w;
        i += m;
    }
    word_open = is_word(p[n - 1]);
    return {feeds, starts};
}

namespace {

// The masks of the 64 bytes at p, a byte at a time.
StepMasks step64(const uint8_t* p) {
    StepMasks s{0, 0, 0};
    for (size_t k = 0; k < 64; ++k) {
        s.word_bytes |= static_cast<uint64_t>(is_word(p[k])) << k;
        s.line_feeds |= static_cast<uint64_t>(p[k] == '\n') << k;
        s.esc_bytes |= static_cast<uint64_t>(p[k] == escape_byte) << k;
    }
    return s;
}

}  // namespace

size_t scan_step_plain(const uint8_t* p, size_t n, bool& word_open, RunCounts& counts, StepCache& step) {
    return scan_with_step<step64, scan_text_plain>(p, n, word_open, counts, step);
}

SEQSCAN_BLOCK_LOOP RunState count_block_plain(RunState now) {
    return count_block_with<step64, scan_text_plain, count_sequence>(now);
}

// The escape byte by the C library's search, then the run by the counter.
size_t scan_text_plain(const uint8_t* p, size_t n, bool& word_open, RunCounts& counts) {
    const void* esc = n ? std::memchr(p, escape_byte, n) : nullptr;
    size_t len = esc ? static_cast<size_t>(static_cast<const uint8_t*>(esc) - p) : n;
    counts = count_text_plain(p, len, word_open);
    return len;
}

static_assert(scan_listed(scan_text_plain), "the portable kernel has no row in scan_kernels (textrun.h)");

}  // namespace seqscan::core
