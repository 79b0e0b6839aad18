// Counting a run of text between two sequences, in bulk.
//
// Within a run the counting condition and the word classes cannot change
// (they change only at sequences), so the driver counts a whole run at
// once: its line feeds, and its word starts (a word byte after a separator,
// a line feed, a class-1 sequence or the start of the document).  The
// scanning kernels find where the run ends, at the next escape byte, as
// they count it.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "seqscan/format.h"
#include "seqscan/inline.h"
#include "seqscan/scan.h"
#include "seqscan/simd.h"
#include "seqscan/stream.h"

namespace seqscan::core {

struct RunCounts {
    uint64_t line_feeds;
    uint64_t word_starts;
};

// Separators and the line feed end a word; every other byte is a word byte.
// The separators are the blank and 0x09 to 0x0D less 0x0B: tab, line feed,
// form feed, carriage return.  (Written as compares without branches or bit
// tests, so that a loop over it can be vectorised.)
constexpr uint8_t is_sep(uint8_t b) {
    return static_cast<uint8_t>((b == ' ') | ((static_cast<uint8_t>(b - 0x09) < 5) & (b != 0x0B)));
}
constexpr bool is_word(uint8_t b) { return !is_sep(b); }

// The separators of the text are the field reader's white space, byte for byte.
consteval bool seps_are_spaces() {
    for (int b = 0; b < 256; ++b)
        if ((is_sep(static_cast<uint8_t>(b)) != 0) != is_space(b)) return false;
    return true;
}
static_assert(seps_are_spaces(), "is_sep and is_space disagree");

// The vector kernels find the separators by their low half, in one table
// look-up and one compare: the table holds each separator at the index of
// its low half (the blank 0x20 at 0, tab, line feed, form feed and
// carriage return at 9, 10, 12 and 13) and 0x80 elsewhere, which no byte
// below 0x80 equals, so a byte below 0x80 equals what it looks up only if
// it is that separator.  What a byte from 0x80 up looks up is the vector
// unit's rule; each kernel checks its own against is_space.
alignas(16) inline constexpr uint8_t sep_table[16] = {0x20, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80,
                                                      0x80, 0x09, 0x0A, 0x80, 0x0C, 0x0D, 0x80, 0x80};

// Finds the run and counts it in one: counts [p, p+n) up to the first
// escape byte, which opens a sequence, and returns the run's length
// (n when no escape byte comes).  `word_open` says whether the byte before
// p was a word byte (or the run follows a transparent sequence inside a
// word), and leaves saying whether the last byte of the run is one; an
// empty run leaves it alone.
using TextScanFn = size_t (*)(const uint8_t* p, size_t n, bool& word_open, RunCounts& counts);

// Up to 64 bytes as bit masks, as the vector kernels classify them, bit k
// for byte k; bits beyond the bytes are clear.
struct StepMasks {
    uint64_t word_bytes;
    uint64_t line_feeds;
    uint64_t esc_bytes;
    // Drops the bytes from the first escape byte on, and says where that is
    // (64 when there is none).
    size_t cut() {
        if (esc_bytes == 0) return 64;
        size_t e = static_cast<size_t>(std::countr_zero(esc_bytes));
        uint64_t keep = (uint64_t{1} << e) - 1;
        word_bytes &= keep;
        line_feeds &= keep;
        return e;
    }
    // Drops the first 64 - rest bytes: the step then holds the last `rest`.
    void last(size_t rest) {
        word_bytes >>= 64 - rest;
        line_feeds >>= 64 - rest;
        esc_bytes >>= 64 - rest;
    }
};

// ---------------------------------------------------------------------------
// Runs that share a step
//
// In a dense text the runs are short, several to 64 bytes, and a scanner
// called for each would classify the same bytes again and again.  A step
// scanner keeps the bit masks of the last 64 bytes it classified (word
// bytes, line feeds, escape bytes; bit k for byte k) and counts a run that
// starts there and ends at an escape byte there from the masks alone.  Any
// other run it gives to its kernel's scanner, after classifying the 64
// bytes from the run's start, when they lie within [p, p+n).  The caller
// drops the step (at = nullptr) whenever the bytes behind it change.
struct StepCache {
    const uint8_t* at = nullptr;
    StepMasks masks{0, 0, 0};
};
using StepScanFn = size_t (*)(const uint8_t* p, size_t n, bool& word_open, RunCounts& counts, StepCache& step);

// Where p stands in the step: 0 to 63, or 64 when outside it (a p before
// the step is 2^64 less its distance on, far outside).
inline size_t step_offset(const StepCache& step, const uint8_t* p) {
    auto at = reinterpret_cast<uintptr_t>(step.at), q = reinterpret_cast<uintptr_t>(p);
    return step.at && q - at < 64 ? q - at : 64;
}

// The run from bit `off` of the step to its next escape byte, counted
// from the masks; returns its length, or 64 when no escape byte follows
// in the step (and then counts nothing).
inline size_t step_run(const StepCache& step, size_t off, bool& word_open, RunCounts& counts) {
    const StepMasks& m = step.masks;
    uint64_t escs = m.esc_bytes >> off;
    if (escs == 0) return 64;
    size_t len = static_cast<size_t>(std::countr_zero(escs));
    uint64_t keep = (uint64_t{1} << len) - 1;  // len < 64 - off
    uint64_t bytes = (m.word_bytes >> off) & keep;
    uint64_t starts = bytes & ~((bytes << 1) | (word_open ? 1 : 0));
    counts = {static_cast<uint64_t>(std::popcount((m.line_feeds >> off) & keep)),
              static_cast<uint64_t>(std::popcount(starts))};
    if (len > 0) word_open = bytes >> (len - 1) & 1;
    return len;
}

// A kernel's step scanner, written once for every kernel over its two
// parts: `classify`, the masks of the 64 bytes at p, and `scan`, its
// scanner.  A run that starts in the step and ends at an escape byte
// there is counted from the masks; any other goes to `scan`, after the 64
// bytes from its start are classified, when they lie within [p, p+n).
// Always inlined: a kernel whose functions carry a target attribute
// instantiates it inside its own step scanner, which has the attribute,
// so that its classifier is inlined there too.
template <StepMasks (*classify)(const uint8_t*), TextScanFn scan>
SEQSCAN_INLINE size_t scan_with_step(const uint8_t* p, size_t n, bool& word_open, RunCounts& counts, StepCache& step) {
    size_t off = step_offset(step, p);
    if (off == 64) {
        if (n < 64) return scan(p, n, word_open, counts);
        step = {p, classify(p)};
        off = 0;
    }
    size_t len = step_run(step, off, word_open, counts);
    return len < 64 ? len : scan(p, n, word_open, counts);
}

// ---------------------------------------------------------------------------
// The block loop: text and sequences in one pass over the steps
//
// A step scanner is still called once for each run, and a dense document
// has a run every few dozen bytes.  The block loop goes over the block in
// steps of 64 bytes itself: the runs of text between the escape bytes of a
// step are counted from the step's masks, and each sequence is handed from
// there to the counter's sequence step (count_sequence, seqcount/
// sequence.h, a template argument, inlined), so that no kernel is entered
// or left for a run.  When the sequence ends inside the same step (most do
// in a dense text) the loop takes up the masks it has.  A run that reaches
// past the step's end is counted to there from the masks and goes on in
// the next step; only a step that holds no escape byte at all, the middle
// of a long run, hands the rest of the run to the kernel's scanner, which
// takes long runs in bulk, as it takes the block's last bytes, fewer than
// a step.

// What the loop and the counter hand each other at a sequence: whether the
// last byte was a word byte (INWORD, seqcount/count.cpp).
struct RunState {
    bool word_open;
};

// Text counts before a history header and again from TOP on; only a
// sequence changes that, and it is asked where a run adds its counts
// (none of an empty run, as before nearly half of a dense text's
// sequences), not after every sequence.
inline bool counting() { return sc().INBODY || !sc().FORMATTE; }

// A run's counts added to the document's when the text counts; the word
// state follows the words either way.
SEQSCAN_INLINE void add_run(size_t chars, uint64_t line_feeds, uint64_t word_starts) {
    if constexpr (counter_build) {
        if (!counting()) return;
        Scan& s = sc();
        s.CHARS += static_cast<int64_t>(chars);
        s.LINES += static_cast<int64_t>(line_feeds);
        s.WORDS += static_cast<int64_t>(word_starts);
    }
}

// The loop over what is left of the block read last (in_pos to in_end),
// up to its end or up to a sequence that takes the stream on to the next
// block; returns the state there.  Written once for every kernel over its
// classifier, its scanner and the counter's sequence step, and always
// inlined into the kernel's own function, whose target attribute the
// classifier needs.
//
// Registers: the position, the step's start, its masks and the word state
// are kept across the handlers' calls (in callee-saved registers as far
// as they go), so that the next run of the step costs a shift, a count of
// trailing zeros and two popcounts; the word state reaches the scanner
// through a copy of its own, so that it never has to stand in memory.  The
// block's end and number are read back from the Scan after each sequence,
// since a handler that reads past the block moves the stream on.
//
// `low` takes the low n bits of a mask (n below 64), the run's bytes of
// the step shifted to its start: a kernel whose target has one
// instruction for it passes its own (low_bits masks, and when a run's two
// masks share the mask GCC makes it once, in three instructions).
SEQSCAN_INLINE uint64_t low_bits(uint64_t x, size_t n) { return x & ((uint64_t{1} << n) - 1); }

template <StepMasks (*classify)(const uint8_t*), TextScanFn scan, RunState (*count_sequence)(int, RunState),
          uint64_t (*low)(uint64_t, size_t) = low_bits>
SEQSCAN_INLINE RunState count_block_with(RunState now) {
    Scan& s = sc();
    const uint32_t block = s.block_no;
    const uint8_t* p = s.in_pos;
    // The scanner's run from p, up to an escape byte or the block's end:
    // true at the end, where the stream is left.
    auto scan_run = [&] {
        const auto left = static_cast<size_t>(s.in_end - p);
        bool open = now.word_open;
        RunCounts c{0, 0};
        size_t len = scan(p, left, open, c);
        now.word_open = open;
        add_run(len, c.line_feeds, c.word_starts);
        p += len;
        if (len != left) return false;
        s.in_pos = p;
        return true;
    };
    for (;;) {
        if (s.in_end - p <= 64) {
            // The block's last bytes: the scanner's run, and the sequence
            // after it, if one comes.  A step is taken only where the byte
            // after its 64 lies in the block too, so that the code byte
            // after each of its escape bytes is read straight from there.
            if (scan_run()) return now;
        } else {
            const uint8_t* at = p;
            StepMasks m = classify(at);
            // The runs of the step, each up to its escape byte, and each
            // sequence after one, while the stream comes back into the step.
            size_t off = 0;
            uint64_t escs;
            while ((escs = m.esc_bytes >> off) != 0) {
                size_t len = static_cast<size_t>(std::countr_zero(escs));
                if (len > 0) {  // (an empty run, as before nearly half of a dense text's sequences, counts nothing)
                    uint64_t bytes = low(m.word_bytes >> off, len);  // (len < 64 - off)
                    // Bit k: whether byte k-1 of the run is a word byte (bit
                    // 0: the state before it), so that bit len is the run's last.
                    uint64_t before = (bytes << 1) | (now.word_open ? 1 : 0);
                    add_run(len, static_cast<uint64_t>(std::popcount(low(m.line_feeds >> off, len))),
                            static_cast<uint64_t>(std::popcount(bytes & ~before)));
                    now.word_open = before >> len & 1;
                }
                const uint8_t* esc = at + off + len;
                s.in_pos = esc + 2;
                now = count_sequence(esc[1], now);
                if (s.block_no != block) return now;
                p = s.in_pos;
                off = static_cast<size_t>(p - at);
                if (off >= 64) break;
            }
            if (off >= 64) continue;  // a sequence took the stream past the step
            // No escape byte from p to the step's end: the run is counted
            // to there from the masks.
            uint64_t bytes = m.word_bytes >> off;
            uint64_t starts = bytes & ~((bytes << 1) | (now.word_open ? 1 : 0));
            add_run(64 - off, static_cast<uint64_t>(std::popcount(m.line_feeds >> off)),
                    static_cast<uint64_t>(std::popcount(starts)));
            now.word_open = m.word_bytes >> 63;
            p = at + 64;
            // A run that began after a sequence of the step goes on in the
            // next step; a step without an escape byte is inside a long
            // run, which the scanner takes on.
            if (off > 0) continue;
            if (scan_run()) return now;
        }
        // An escape byte at p, after a run the scanner counted; its code
        // byte may stand in the next block.
        s.in_pos = p + 1;
        now = count_sequence(get_byte(), now);
        if (s.block_no != block) return now;
        p = s.in_pos;
    }
}
using BlockCountFn = RunState (*)(RunState now);

// Each kernel's block function, count_block_NAME, carries this: GCC's
// straight-line vectoriser pairs the adds of a run's characters and words
// (CHARS and WORDS stand side by side in the Scan) into the moves that
// gather the two values into a vector register, a vector add from memory
// and a store: five instructions where two adds to memory do, for every
// sequence of the block loop.
#if defined(__GNUC__) && !defined(__clang__)
#define SEQSCAN_BLOCK_LOOP __attribute__((optimize("no-tree-slp-vectorize")))
#else
#define SEQSCAN_BLOCK_LOOP
#endif

// ---------------------------------------------------------------------------
// The kernels, one list
//
// Each kernel has a file of its own, textrun_NAME.cpp, which the build
// takes by its name; here are its functions and its row, under the switch
// of seqscan/simd.h that builds it.

// The portable kernel, for any processor: the run found with memchr, then
// counted by count_text_plain, which counts [p, p+n) whatever its bytes,
// with `word_open` as above, in a loop the compiler vectorises (tested on
// its own); the step's masks a byte at a time.
size_t scan_text_plain(const uint8_t* p, size_t n, bool& word_open, RunCounts& counts);
size_t scan_step_plain(const uint8_t* p, size_t n, bool& word_open, RunCounts& counts, StepCache& step);
RunState count_block_plain(RunState now);
RunCounts count_text_plain(const uint8_t* p, size_t n, bool& word_open);

#ifdef SEQSCAN_HAVE_AVX2
// AVX2 compares, bit masks and byte counters, 64 bytes a step; only for
// processors that have AVX2, POPCNT, BMI and BMI2, which has_avx2_bmi2 asks.
size_t scan_text_avx2(const uint8_t* p, size_t n, bool& word_open, RunCounts& counts);
size_t scan_step_avx2(const uint8_t* p, size_t n, bool& word_open, RunCounts& counts, StepCache& step);
RunState count_block_avx2(RunState now);
bool has_avx2_bmi2();
#endif

#ifdef SEQSCAN_HAVE_NEON
// NEON table look-ups, bit masks and byte counters, 64 bytes a step; every
// ARM64 processor has NEON, so it runs anywhere.
size_t scan_text_neon(const uint8_t* p, size_t n, bool& word_open, RunCounts& counts);
size_t scan_step_neon(const uint8_t* p, size_t n, bool& word_open, RunCounts& counts, StepCache& step);
RunState count_block_neon(RunState now);
#endif

// A kernel: its name, its functions, and the test of whether this
// processor has what they need.
struct ScanKernel {
    const char* name;
    TextScanFn scan;
    StepScanFn step;
    BlockCountFn block;
    bool (*runs)();
};

// The counter's kernels, best first.  pick_kernel takes the first that
// runs; the tests, the fuzz targets and seqbench go through the same list.
// clang-format off
inline constexpr ScanKernel scan_kernels[] = {
    // name     scan             step             block              runs where
#ifdef SEQSCAN_HAVE_AVX2
    {"avx2",    scan_text_avx2,  scan_step_avx2,  count_block_avx2,  has_avx2_bmi2},
#endif
#ifdef SEQSCAN_HAVE_NEON
    {"neon",    scan_text_neon,  scan_step_neon,  count_block_neon,  runs_anywhere},
#endif
    {"plain",   scan_text_plain, scan_step_plain, count_block_plain, runs_anywhere},
};
// clang-format on

// Whether `scan` has its row (has_row, seqscan/simd.h).
consteval bool scan_listed(TextScanFn scan) { return has_row(scan_kernels, &ScanKernel::scan, scan); }

const ScanKernel& pick_kernel();  // the first in scan_kernels that runs here
inline TextScanFn pick_scan() { return pick_kernel().scan; }
inline StepScanFn pick_step() { return pick_kernel().step; }
inline BlockCountFn pick_block() { return pick_kernel().block; }

}  // namespace seqscan::core
