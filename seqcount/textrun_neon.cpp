// The NEON text-run scanner, for ARM64.  A short run goes 64 bytes a step,
// four vectors of 16: each step turns the bytes into bit masks, one bit per
// byte, of the word bytes, the line feeds and the escape bytes.  A word
// starts where a word byte follows a separator, so the word starts of a
// step are the word bits whose lower neighbour is clear; the last word bit
// of a step is carried into the next, and popcount counts the masks.  A
// long run goes into byte counters, 64 bytes between two tests for an
// escape byte, which cost fewer instructions a byte than the masks.  A
// run's last bytes are taken with a load that overlaps the bytes already
// counted and stays inside the run, and the counted bits are shifted out.
//
// NEON is part of every ARM64 processor, so this file needs no flag and
// no test at run time.
#include "sequence.h"
#include "textrun.h"

#ifdef SEQSCAN_HAVE_NEON

#include <arm_neon.h>

#include <algorithm>
#include <bit>
#include <cstring>

namespace seqscan::core {

namespace {

// The masks are read out of the vectors lane by lane into the bits of an
// integer, lane 0 lowest: the order of a little-endian processor.
static_assert(std::endian::native == std::endian::little, "the NEON kernel reads its masks in little-endian order");

// The separators by sep_table (textrun.h).  The look-up gives 0 for an
// index from 16 up, so each byte looks up its low half alone; it equals
// what it finds only if it is that separator (0x80 itself finds the
// blank).  So the look-up finds exactly the separators of is_space, for
// every byte.
consteval bool sep_table_ok() {
    for (int b = 0; b < 256; ++b)
        if ((sep_table[b & 15] == b) != is_space(b)) return false;
    return true;
}
static_assert(sep_table_ok(), "sep_table, looked up as NEON does, and is_space disagree");

// Each byte 0xFF where byte i of v is a separator, 0 elsewhere; likewise
// for line feeds and escape bytes.
inline uint8x16_t separators(uint8x16_t v) {
    uint8x16_t found = vqtbl1q_u8(vld1q_u8(sep_table), vandq_u8(v, vdupq_n_u8(0x0F)));
    return vceqq_u8(found, v);
}
inline uint8x16_t line_feeds(uint8x16_t v) { return vceqq_u8(v, vdupq_n_u8('\n')); }
inline uint8x16_t escapes(uint8x16_t v) { return vceqq_u8(v, vdupq_n_u8(escape_byte)); }

// Whether any byte of a vector of compare results is set: the results
// narrowed to four bits a byte fit one 64-bit lane.
inline bool any(uint8x16_t flags) {
    return vget_lane_u64(vreinterpret_u64_u8(vshrn_n_u16(vreinterpretq_u16_u8(flags), 4)), 0) != 0;
}

// The compare results of 64 bytes, four vectors, as 64 bits, bit i for
// byte i: each byte keeps the bit of its place among eight (1, 2, 4 ...
// 128), and three rounds of pairwise adds gather each eight bytes into one.
inline uint64_t bits(uint8x16_t a, uint8x16_t b, uint8x16_t c, uint8x16_t d) {
    static constexpr uint8_t place_values[16] = {1, 2, 4, 8, 16, 32, 64, 128, 1, 2, 4, 8, 16, 32, 64, 128};
    const uint8x16_t places = vld1q_u8(place_values);
    uint8x16_t ab = vpaddq_u8(vandq_u8(a, places), vandq_u8(b, places));
    uint8x16_t cd = vpaddq_u8(vandq_u8(c, places), vandq_u8(d, places));
    uint8x16_t abcd = vpaddq_u8(ab, cd);
    return vgetq_lane_u64(vreinterpretq_u64_u8(vpaddq_u8(abcd, abcd)), 0);
}

// The 64 bytes at p.
inline StepMasks step64(const uint8_t* p) {
    uint8x16_t a = vld1q_u8(p), b = vld1q_u8(p + 16), c = vld1q_u8(p + 32), d = vld1q_u8(p + 48);
    uint64_t sep = bits(separators(a), separators(b), separators(c), separators(d));
    uint64_t lf = bits(line_feeds(a), line_feeds(b), line_feeds(c), line_feeds(d));
    uint64_t esc = bits(escapes(a), escapes(b), escapes(c), escapes(d));
    return {~sep, lf, esc};
}

// The n bytes at p, 0 < n < 64, which only the end of a block leaves: they
// are copied into a step of zero bytes, which are neither line feeds nor
// escape bytes, and the word bits beyond them are cleared.
inline StepMasks step_short(const uint8_t* p, size_t n) {
    uint8_t bytes[64] = {};
    std::memcpy(bytes, p, n);
    StepMasks s = step64(bytes);
    s.word_bytes &= (uint64_t{1} << n) - 1;
    return s;
}

// The counts of a run so far, and whether its last byte counted is a word
// byte (1 or 0).
struct RunSums {
    uint64_t feeds, starts, carry;
    // Adds a step's counts; a word byte in bit 0 starts a word unless the
    // byte before the step is one.
    void add(StepMasks s) {
        uint64_t begin = s.word_bytes & ~((s.word_bytes << 1) | carry);
        starts += static_cast<uint64_t>(std::popcount(begin));
        feeds += static_cast<uint64_t>(std::popcount(s.line_feeds));
        carry = s.word_bytes >> 63;
    }
};

// Counts the run's next step from byte i, up to an escape byte if one
// comes: 64 bytes, or when fewer are left the last n - i, loaded as the
// run's last 64 bytes (n >= 64) with the bytes counted before shifted out.
// Moves i past what it counted; returns true when it stopped at an escape.
inline bool mask_step(const uint8_t* p, size_t n, size_t& i, RunSums& sums) {
    size_t took = std::min<size_t>(n - i, 64);
    StepMasks s = step64(p + i + took - 64);
    if (took < 64) s.last(took);
    size_t e = s.cut();
    sums.add(s);
    i += std::min(e, took);
    return e < took;
}

// From this length on, a run is counted in byte counters.
constexpr size_t long_run_from = 512;

// A byte counter takes one from each vector, so it is added up and cleared
// at most 255 vectors apart: 63 rounds of four.
constexpr size_t rounds = 63;

// Byte counters of line feeds and word starts, and the separators of the
// vector counted last, whose byte 15 says whether a word goes on.
struct Counters {
    uint8x16_t feeds, starts, before;
    // Adds vector v: a word starts at a word byte whose lower neighbour is
    // a separator, the separators moved up a byte with byte 15 of the
    // vector before in front.
    void tally(uint8x16_t v) {
        uint8x16_t sep = separators(v);
        uint8x16_t begin = vbicq_u8(vextq_u8(before, sep, 15), sep);
        feeds = vsubq_u8(feeds, line_feeds(v));  // a compare result is 0 or -1
        starts = vsubq_u8(starts, begin);
        before = sep;
    }
};

// Counts a long run from byte i in byte counters, 64 bytes a round, and
// stops before the 64 bytes that hold an escape byte or when fewer than 64
// are left; moves i on, and leaves sums.carry saying whether the byte
// before i is a word byte.
inline void count_long_run(const uint8_t* p, size_t n, size_t& i, RunSums& sums) {
    Counters c{vdupq_n_u8(0), vdupq_n_u8(0), vdupq_n_u8(sums.carry ? 0 : 0xFF)};
    bool stop = false;
    while (!stop && n - i >= 64) {
        c.feeds = c.starts = vdupq_n_u8(0);
        for (size_t round = 0; round < rounds && n - i >= 64; ++round, i += 64) {
            uint8x16_t a = vld1q_u8(p + i), b = vld1q_u8(p + i + 16);
            uint8x16_t d = vld1q_u8(p + i + 32), e = vld1q_u8(p + i + 48);
            // One test for the four vectors, so that the loop branches once a round.
            if (any(vorrq_u8(vorrq_u8(escapes(a), escapes(b)), vorrq_u8(escapes(d), escapes(e))))) {
                stop = true;
                break;
            }
            c.tally(a);
            c.tally(b);
            c.tally(d);
            c.tally(e);
        }
        sums.feeds += vaddlvq_u8(c.feeds);
        sums.starts += vaddlvq_u8(c.starts);
    }
    sums.carry = is_word(p[i - 1]);
}

}  // namespace

size_t scan_step_neon(const uint8_t* p, size_t n, bool& word_open, RunCounts& counts, StepCache& step) {
    return scan_with_step<step64, scan_text_neon>(p, n, word_open, counts, step);
}

SEQSCAN_BLOCK_LOOP RunState count_block_neon(RunState now) {
    return count_block_with<step64, scan_text_neon, count_sequence>(now);
}

// The run from p up to the first escape byte, in three stages: steps of
// bit masks while the run is short, byte counters while it is long, and
// bit masks again for the 64 bytes that hold the escape byte and for the
// run's last bytes.  Every stage looks for the escape byte in the bytes it
// counts, so the text is read once.
size_t scan_text_neon(const uint8_t* p, size_t n, bool& word_open, RunCounts& counts) {
    RunSums sums{0, 0, word_open ? uint64_t{1} : 0};
    size_t i = 0;
    if (n < 64) {
        if (n > 0) {
            StepMasks s = step_short(p, n);
            i = std::min(s.cut(), n);
            sums.add(s);
        }
    } else {
        bool found = false;
        while (!found && i < n && i < long_run_from) found = mask_step(p, n, i, sums);
        if (!found && n - i >= 64) count_long_run(p, n, i, sums);
        while (!found && i < n) found = mask_step(p, n, i, sums);
    }
    if (i > 0) word_open = is_word(p[i - 1]);
    counts = {sums.feeds, sums.starts};
    return i;
}

static_assert(scan_listed(scan_text_neon), "the NEON kernel has no row in scan_kernels (textrun.h)");

}  // namespace seqscan::core

#endif
