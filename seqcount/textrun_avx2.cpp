// The AVX2 text-run scanner.  A short run goes 64 bytes a step: each step
// turns the bytes into bit masks, one bit per byte, of the word bytes, the
// line feeds and the escape bytes.  A word starts where a word byte follows
// a separator, so the word starts of a step are the word bits whose lower
// neighbour is clear; the last word bit of a step is carried into the next,
// and popcount counts the masks.  A long run goes a vector of 32 bytes at a
// time into byte counters, which cost fewer instructions a byte than the
// masks.  A run's last bytes (or a run shorter than a step) are taken with
// loads that overlap the bytes already counted and stay inside the run,
// and the counted bits are shifted out.
//
// The functions carry their own target attribute, so that the rest of the
// program is built for the plain processor and this file needs no flag of
// its own; pick_kernel chooses it only where has_avx2_bmi2 finds the
// features the attribute names.
#include "sequence.h"
#include "textrun.h"

#ifdef SEQSCAN_HAVE_AVX2

#include <immintrin.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace seqscan::core {

// BMI and BMI2 give the block loop its shifts by a count in any register
// (shrx, shlx), andn and bzhi, which it runs for every run of a step.
#define SEQSCAN_AVX2_BMI2 __attribute__((target("avx2,popcnt,bmi,bmi2")))

// Whether this processor has the features that the attribute names.
bool has_avx2_bmi2() { return x86_has(x86_avx2 | x86_popcnt | x86_bmi | x86_bmi2); }

namespace {

// The separators by sep_table (textrun.h): a byte's low half looks up its
// entry, and a byte from 0x80 up looks up 0, which none of them equals.
// So the look-up finds exactly the separators of is_space, for every byte.
consteval bool sep_table_ok() {
    for (int b = 0; b < 256; ++b) {
        int found = b < 0x80 ? sep_table[b & 15] : 0;
        if ((found == b) != is_space(b)) return false;
    }
    return true;
}
static_assert(sep_table_ok(), "sep_table, looked up as AVX2 does, and is_space disagree");

SEQSCAN_AVX2_BMI2 inline __m256i load32(const uint8_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
SEQSCAN_AVX2_BMI2 inline __m128i load16(const uint8_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// sep_table in both halves of a vector, and in one of 16 bytes: vector
// constants, which the compiler keeps in registers across a loop.
template <size_t... i>
SEQSCAN_AVX2_BMI2 inline __m256i sep_lookup32(std::index_sequence<i...>) {
    return _mm256_setr_epi8(static_cast<char>(sep_table[i % 16])...);
}
template <size_t... i>
SEQSCAN_AVX2_BMI2 inline __m128i sep_lookup16(std::index_sequence<i...>) {
    return _mm_setr_epi8(static_cast<char>(sep_table[i])...);
}
SEQSCAN_AVX2_BMI2 inline __m256i sep_lookup32() { return sep_lookup32(std::make_index_sequence<32>{}); }
SEQSCAN_AVX2_BMI2 inline __m128i sep_lookup16() { return sep_lookup16(std::make_index_sequence<16>{}); }

// Bit i set when byte i of v is a separator; likewise for line feeds.
SEQSCAN_AVX2_BMI2 inline uint32_t separators(__m256i v) {
    return static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_shuffle_epi8(sep_lookup32(), v), v)));
}
SEQSCAN_AVX2_BMI2 inline uint32_t line_feeds(__m256i v) {
    return static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, _mm256_set1_epi8('\n'))));
}
SEQSCAN_AVX2_BMI2 inline uint32_t escapes(__m256i v) {
    return static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, _mm256_set1_epi8(escape_byte))));
}
SEQSCAN_AVX2_BMI2 inline uint32_t separators(__m128i v) {
    return static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_shuffle_epi8(sep_lookup16(), v), v)));
}
SEQSCAN_AVX2_BMI2 inline uint32_t line_feeds(__m128i v) {
    return static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('\n'))));
}
SEQSCAN_AVX2_BMI2 inline uint32_t escapes(__m128i v) {
    return static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(escape_byte))));
}

// The line feeds and the escape bytes together, by a look-up as the
// separators': a table with the line feed at 10 and the escape byte at 15
// and 0x80 elsewhere.  A line feed is a separator and an escape byte is
// not, so that the separators then tell the two apart: one look-up and one
// compare where a compare with each byte took two, and two constants.
constexpr uint8_t feed_or_escape_at(int low) {
    return low == ('\n' & 15) ? '\n' : low == (escape_byte & 15) ? escape_byte : 0x80;
}
consteval bool feed_escape_table_ok() {
    for (int b = 0; b < 256; ++b) {
        int found = b < 0x80 ? feed_or_escape_at(b & 15) : 0;
        if ((found == b) != (b == '\n' || b == escape_byte)) return false;
    }
    return is_space('\n') && !is_space(escape_byte);
}
static_assert(feed_escape_table_ok(), "the table of line feeds and escape bytes finds other bytes");

template <size_t... i>
SEQSCAN_AVX2_BMI2 inline __m256i feed_escape_lookup32(std::index_sequence<i...>) {
    return _mm256_setr_epi8(static_cast<char>(feed_or_escape_at(i % 16))...);
}
SEQSCAN_AVX2_BMI2 inline uint32_t feeds_or_escapes(__m256i v) {
    __m256i table = feed_escape_lookup32(std::make_index_sequence<32>{});
    return static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_shuffle_epi8(table, v), v)));
}

// The 64 bytes at p.
SEQSCAN_AVX2_BMI2 inline StepMasks step64(const uint8_t* p) {
    __m256i a = load32(p), b = load32(p + 32);
    uint64_t sep = separators(a) | static_cast<uint64_t>(separators(b)) << 32;
    uint64_t either = feeds_or_escapes(a) | static_cast<uint64_t>(feeds_or_escapes(b)) << 32;
    return {~sep, either & sep, either & ~sep};
}

// The n bytes at p, 0 < n < 64: two loads of a width that n covers, the
// second ending at the run's end, and their masks laid over each other
// (where they overlap they agree).
SEQSCAN_AVX2_BMI2 inline StepMasks step_short(const uint8_t* p, size_t n) {
    uint64_t sep, lf, esc;
    if (n >= 32) {
        __m256i a = load32(p), b = load32(p + n - 32);
        sep = separators(a) | static_cast<uint64_t>(separators(b)) << (n - 32);
        lf = line_feeds(a) | static_cast<uint64_t>(line_feeds(b)) << (n - 32);
        esc = escapes(a) | static_cast<uint64_t>(escapes(b)) << (n - 32);
    } else if (n >= 16) {
        __m128i a = load16(p), b = load16(p + n - 16);
        sep = separators(a) | static_cast<uint64_t>(separators(b)) << (n - 16);
        lf = line_feeds(a) | static_cast<uint64_t>(line_feeds(b)) << (n - 16);
        esc = escapes(a) | static_cast<uint64_t>(escapes(b)) << (n - 16);
    } else if (n >= 4) {
        // Two loads of 8 (or 4) bytes side by side in one vector.
        unsigned w = n >= 8 ? 8 : 4;
        __m128i v;
        if (w == 8) {
            uint64_t a, b;
            std::memcpy(&a, p, 8);
            std::memcpy(&b, p + n - 8, 8);
            v = _mm_set_epi64x(static_cast<long long>(b), static_cast<long long>(a));
        } else {
            uint32_t a, b;
            std::memcpy(&a, p, 4);
            std::memcpy(&b, p + n - 4, 4);
            v = _mm_set_epi32(0, 0, static_cast<int>(b), static_cast<int>(a));
        }
        uint32_t ms = separators(v), ml = line_feeds(v), me = escapes(v);
        uint32_t low = (1u << w) - 1;
        sep = (ms & low) | static_cast<uint64_t>((ms >> w) & low) << (n - w);
        lf = (ml & low) | static_cast<uint64_t>((ml >> w) & low) << (n - w);
        esc = (me & low) | static_cast<uint64_t>((me >> w) & low) << (n - w);
    } else {
        sep = lf = esc = 0;
        for (size_t k = 0; k < n; ++k) {
            sep |= static_cast<uint64_t>(is_sep(p[k])) << k;
            lf |= static_cast<uint64_t>(p[k] == '\n') << k;
            esc |= static_cast<uint64_t>(p[k] == escape_byte) << k;
        }
    }
    return {~sep & ((uint64_t{1} << n) - 1), lf, esc};
}

// Adds a step's counts; `carry` is 1 when the byte before the step is a
// word byte, and leaves saying whether its last byte (bit 63) is one.
SEQSCAN_AVX2_BMI2 inline void add_step(StepMasks s, uint64_t& carry, uint64_t& feeds, uint64_t& starts) {
    uint64_t begin = s.word_bytes & ~((s.word_bytes << 1) | carry);
    starts += static_cast<uint64_t>(_mm_popcnt_u64(begin));
    feeds += static_cast<uint64_t>(_mm_popcnt_u64(s.line_feeds));
    carry = s.word_bytes >> 63;
}

// From this length on, a run is counted in byte counters.
constexpr size_t long_run_from = 128;

// Byte j of the result is byte j-1 of `now`, byte 0 is byte 31 of `before`.
SEQSCAN_AVX2_BMI2 inline __m256i shift_in(__m256i now, __m256i before) {
    return _mm256_alignr_epi8(now, _mm256_permute2x128_si256(before, now, 0x21), 15);
}

// The sum of the 32 byte counters of v.
SEQSCAN_AVX2_BMI2 inline uint64_t sum(__m256i v) {
    __m256i s = _mm256_sad_epu8(v, _mm256_setzero_si256());
    return static_cast<uint64_t>(_mm256_extract_epi64(s, 0) + _mm256_extract_epi64(s, 1) + _mm256_extract_epi64(s, 2) +
                                 _mm256_extract_epi64(s, 3));
}

// Adds vector v's line feeds and word starts to the byte counters; `before`
// holds the separators of the vector before it, and then v's.
SEQSCAN_AVX2_BMI2 inline void tally(__m256i v, __m256i& before, __m256i& nfeeds, __m256i& nstarts) {
    __m256i sep = _mm256_cmpeq_epi8(_mm256_shuffle_epi8(sep_lookup32(), v), v);
    __m256i starts = _mm256_andnot_si256(sep, shift_in(sep, before));
    nfeeds = _mm256_sub_epi8(nfeeds, _mm256_cmpeq_epi8(v, _mm256_set1_epi8('\n')));
    nstarts = _mm256_sub_epi8(nstarts, starts);
    before = sep;
}

// Whether v, or a or b, holds an escape byte.
SEQSCAN_AVX2_BMI2 inline bool has_escape(__m256i v) {
    __m256i e = _mm256_cmpeq_epi8(v, _mm256_set1_epi8(escape_byte));
    return !_mm256_testz_si256(e, e);
}
SEQSCAN_AVX2_BMI2 inline bool has_escape(__m256i a, __m256i b) {
    const __m256i esc = _mm256_set1_epi8(escape_byte);
    __m256i e = _mm256_or_si256(_mm256_cmpeq_epi8(a, esc), _mm256_cmpeq_epi8(b, esc));
    return !_mm256_testz_si256(e, e);
}

}  // namespace

SEQSCAN_AVX2_BMI2 size_t scan_step_avx2(const uint8_t* p, size_t n, bool& word_open, RunCounts& counts,
                                        StepCache& step) {
    return scan_with_step<step64, scan_text_avx2>(p, n, word_open, counts, step);
}

namespace {
// The low n bits of x in one instruction (BMI2's bzhi), for the block loop.
SEQSCAN_AVX2_BMI2 inline uint64_t low_bits_bmi2(uint64_t x, size_t n) { return _bzhi_u64(x, static_cast<unsigned>(n)); }
}  // namespace

SEQSCAN_BLOCK_LOOP SEQSCAN_AVX2_BMI2 RunState count_block_avx2(RunState now) {
    return count_block_with<step64, scan_text_avx2, count_sequence, low_bits_bmi2>(now);
}

// The run from p up to the first escape byte, in three stages: steps of
// bit masks while the run is short, byte counters while it is long, and
// bit masks again for the vector that holds the escape byte and for the
// run's last bytes.  Every stage looks for the escape byte in the bytes it
// counts, so the text is read once.
SEQSCAN_AVX2_BMI2 size_t scan_text_avx2(const uint8_t* p, size_t n, bool& word_open, RunCounts& counts) {
    uint64_t feeds = 0, starts = 0;
    uint64_t carry = word_open ? 1 : 0;
    size_t len = n;
    if (n < 64) {
        if (n > 0) {
            StepMasks s = step_short(p, n);
            len = s.cut();
            if (len > n) len = n;
            add_step(s, carry, feeds, starts);
        }
    } else {
        size_t i = 0;
        bool found = false;
        for (; i + 64 <= n && i < long_run_from; i += 64) {
            StepMasks s = step64(p + i);
            if (s.esc_bytes) {
                len = i + s.cut();
                add_step(s, carry, feeds, starts);
                found = true;
                break;
            }
            add_step(s, carry, feeds, starts);
        }
        if (!found && n - i >= 64) {
            // A long run: byte counters, a vector at a time, up to the
            // vector that holds an escape byte.
            // Two vectors a step, with one test for an escape byte in
            // either, so that the loop branches half as often.
            __m256i before = _mm256_set1_epi8(carry ? 0 : -1);
            bool stop = false;
            while (!stop && n - i >= 32) {
                size_t vectors = std::min<size_t>((n - i) / 32, 254);
                __m256i nfeeds = _mm256_setzero_si256(), nstarts = _mm256_setzero_si256();
                // The pairs of the round, by their place alone (one add and
                // one compare a pair).
                const uint8_t* q = p + i;
                const uint8_t* const pairs_end = q + vectors / 2 * 64;
                for (; q != pairs_end; q += 64) {
                    __m256i a = load32(q), b = load32(q + 32);
                    if (has_escape(a, b)) {
                        stop = true;
                        break;
                    }
                    tally(a, before, nfeeds, nstarts);
                    tally(b, before, nfeeds, nstarts);
                }
                i = static_cast<size_t>(q - p);
                if (!stop && vectors % 2 != 0) {  // an odd vector at the end
                    __m256i v = load32(p + i);
                    if (has_escape(v))
                        stop = true;
                    else {
                        tally(v, before, nfeeds, nstarts);
                        i += 32;
                    }
                }
                feeds += sum(nfeeds);
                starts += sum(nstarts);
            }
            carry = is_word(p[i - 1]);
        }
        // What is left: steps of 64 bytes, then the run's last bytes, up to
        // the escape byte if one comes.
        while (!found && i < n) {
            StepMasks s;
            size_t took;
            if (n - i >= 64) {
                s = step64(p + i);
                took = 64;
            } else {
                took = n - i;
                s = step64(p + n - 64);
                s.last(took);
            }
            if (s.esc_bytes) {
                len = i + s.cut();
                found = true;
            }
            add_step(s, carry, feeds, starts);
            i += took;
        }
    }
    if (len > 0) word_open = is_word(p[len - 1]);
    counts = {feeds, starts};
    return len;
}

static_assert(scan_listed(scan_text_avx2), "the AVX2 kernel has no row in scan_kernels (textrun.h)");

}  // namespace seqscan::core

#endif
