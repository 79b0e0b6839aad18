// The step scanners: runs that share a step of 64 bytes are counted from
// its masks, and every run is counted as byte by byte, whichever kernel
// runs and wherever the runs and the escape bytes fall.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "doc.h"
#include "feed.h"
#include "kernels.h"
#include "reference.h"
#include "seqcount/count.h"

using namespace seqscan::core;

using doctest::mark;
using doctest::seq;

namespace {

std::vector<ScanKernel> steppers() { return kerneltest::runnable(scan_kernels); }

// Text with escape bytes every 0 to `spread` bytes, drawn from a fixed
// seed; separators and line feeds among the letters.
std::string escaped(size_t size, uint32_t spread, uint32_t seed) {
    const std::string alphabet = "ab cd\nef\tgh\r\x0B\x0C\xFF";
    std::string s;
    while (s.size() < size) {
        seed = seed * 1664525u + 1013904223u;
        size_t run = (seed >> 8) % (spread + 1);
        for (size_t k = 0; k < run; ++k) {
            seed = seed * 1664525u + 1013904223u;
            s += alphabet[(seed >> 16) % alphabet.size()];
        }
        s += '\x7F';
    }
    return s;
}

// Every run of the text, one after the other with one step kept between
// them, as the word counter goes: each starts after the escape byte that
// ended the one before.
TEST(StepScan, EveryRunCountsAsByteByByte) {
    for (uint32_t spread : {0u, 3u, 20u, 70u, 300u}) {
        std::string text = escaped(20000, spread, spread + 1);
        const auto* data = reinterpret_cast<const uint8_t*>(text.data());
        for (const ScanKernel& k : steppers()) {
            StepCache step;
            bool want = spread & 1, got = want;
            for (size_t at = 0; at < text.size();) {
                RunCounts expected, counted{0, 0};
                size_t n = text.size() - at;
                size_t len = reference::scan(data + at, n, want, expected);
                ASSERT_EQ(k.step(data + at, n, got, counted, step), len) << k.name << " run at " << at;
                ASSERT_EQ(counted.line_feeds, expected.line_feeds) << k.name << " run at " << at;
                ASSERT_EQ(counted.word_starts, expected.word_starts) << k.name << " run at " << at;
                ASSERT_EQ(got, want) << k.name << " run at " << at;
                at += len + 1;
            }
        }
    }
}

// Whole documents through the word counter with each step scanner: the
// counts, and how the run ends, are those of the plain scanner without steps.
struct Counts {
    int64_t lines, words, chars;
    bool fatal;
    bool operator==(const Counts&) const = default;
};

Counts countwith(StepScanFn stepper, const std::string& document, BlockCountFn block = nullptr) {
    feedtest::Feed feed(document);
    INWORD = false;
    count_scan = scan_text_plain;
    count_step = stepper;
    count_block = block;
    bool fatal = false;
    try {
        count_doc();
    } catch (const Fatal&) {
        fatal = true;
    }
    count_step = nullptr;
    count_block = nullptr;
    return {sc().LINES, sc().WORDS, sc().CHARS, fatal};
}

TEST(StepScan, DocumentsCountAsWithoutSteps) {
    std::string dense;
    for (int i = 0; i < 30000; ++i)
        dense += "ab c" + seq(0x1C, " 1 2") + "\n" + std::string(static_cast<size_t>(i % 70), 'x') + " " +
                 mark(i % 3 ? 0x05 : 0x13);
    for (const std::string& d : {dense, escaped(3 * in_block + 999, 40, 5)}) {
        Counts plain = countwith(nullptr, d);
        for (const ScanKernel& k : steppers()) {
            EXPECT_EQ(countwith(k.step, d), plain) << k.name;
            EXPECT_EQ(countwith(nullptr, d, k.block), plain) << k.name << " block loop";
            read_most = 61;  // a block's edge in every few steps
            EXPECT_EQ(countwith(k.step, d), plain) << k.name << " in 61-byte blocks";
            EXPECT_EQ(countwith(nullptr, d, k.block), plain) << k.name << " block loop in 61-byte blocks";
            read_most = 200;  // blocks of a few steps and a tail
            EXPECT_EQ(countwith(nullptr, d, k.block), plain) << k.name << " block loop in 200-byte blocks";
            read_most = in_block;
        }
    }
}

}  // namespace
