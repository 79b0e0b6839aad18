// The text-run kernels: every scanner of the kernel list that runs here
// and the portable kernels count the same lines and word starts as a
// byte-by-byte count, for every length, every alignment and every byte
// value, with the in-word state carried across runs; the scanning kernels
// stop at the first escape byte wherever it stands; and the word counter
// reports the same counts with either kernel on whole documents whose runs
// straddle vector and buffer edges.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "doc.h"
#include "feed.h"
#include "kernels.h"
#include "reference.h"
#include "seqcount/count.h"
#include "seqcount/textrun.h"

using namespace seqscan::core;

using doctest::mark;
using doctest::seq;
using feedtest::Feed;

namespace {

struct Kernel {
    const char* name;
    RunCounts (*run)(const uint8_t* p, size_t n, bool& inword);
};

// The kernels that count a run whatever its bytes: the portable one alone
// (the vector kernels count as they scan, up to the escape byte).
std::vector<Kernel> kernels() { return {{"plain", count_text_plain}}; }
// The scanning kernels of the list that this processor runs.
std::vector<ScanKernel> scanners() { return kerneltest::runnable(scan_kernels); }

// Deterministic bytes drawn from `alphabet`.
std::string draw(const std::string& alphabet, size_t n, uint32_t seed) {
    std::string s(n, '\0');
    for (char& c : s) {
        seed = seed * 1664525u + 1013904223u;
        c = alphabet[(seed >> 16) % alphabet.size()];
    }
    return s;
}

std::string allbytes() {
    std::string a;
    for (int b = 0; b < 256; ++b) a += static_cast<char>(b);
    return a;
}

struct TextCase {
    const char* what;
    std::string text;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.what; }

const std::string SEPARATORS = " \t\n\f\r";

std::vector<TextCase> texts() {
    return {
        {"every byte value", draw(allbytes(), 24000, 1)},
        {"prose with CR LF line ends", draw("etaoinshrdlu etaoin  shr\r\ndl,.", 24000, 2)},
        {"separators only", draw(SEPARATORS, 24000, 3)},
        {"word bytes only, control and high bytes among them",
         draw(std::string("ab\x00\x0B\x08\x1A\x7F\x80\xFF\xA0\x89\x8A\x8C\x8D", 14), 24000, 4)},
        {"bytes that share a half with a separator",
         draw(std::string("\x09\x0A\x0B\x0C\x0D\x0E\x19\x1A\x1D\x29\x2C\x30\x20\x21\xA0\x89\x8A\x8C\x8D\x99\xAD", 21),
              24000, 5)},
        {"a word start every second byte",
         [] {
             std::string s;
             while (s.size() < 24000) s += "a ";
             return s;
         }()},
        {"line feeds only", std::string(24000, '\n')},
        {"prose with an escape byte now and then",
         [] {
             std::string s = draw("etaoinshrdlu etaoin  shr\r\ndl,.", 24000, 8);
             for (size_t at = 3; at < s.size(); at += 37 + (at * 7919) % 1500) s[at] = '\x7F';
             return s;
         }()},
    };
}

// The lengths of run tried: every one up to 300 bytes, and long ones on
// both sides of the kernels' changes of method (the AVX2 kernel's 128 bytes
// and a 16-byte kernel's 512, and 255 vectors of 32 bytes, 254 after the
// AVX2 kernel's first 128 bytes), and of a 16-byte kernel's byte counters
// (255 vectors, and 252 after the first 512 bytes).
std::vector<size_t> lengths() {
    std::vector<size_t> l;
    for (size_t n = 0; n <= 300; ++n) l.push_back(n);
    for (size_t n :
         {511, 512, 513, 575, 576, 577, 1000, 8159, 8160, 8161, 8223, 8255, 8256, 8257, 8288, 8672, 16384, 20000})
        l.push_back(n);
    for (size_t n : {4079, 4080, 4081, 4543, 4544, 4545, 4609}) l.push_back(n);
    return l;
}

class TextRun : public testing::TestWithParam<TextCase> {};

// Runs of every length up to 300 bytes and some long ones (past the byte
// counters' 255 vectors), at every alignment within a vector pair, after a
// word byte and after a separator.
TEST_P(TextRun, EveryKernelCountsAsByteByByte) {
    const std::string& text = GetParam().text;
    const auto* base = reinterpret_cast<const uint8_t*>(text.data());
    for (const Kernel& k : kernels()) {
        for (size_t offset = 0; offset < 64; ++offset) {
            for (size_t n : lengths()) {
                for (bool before : {false, true}) {
                    bool want = before, got = before;
                    RunCounts expected = reference::count(base + offset, n, want);
                    RunCounts counted = k.run(base + offset, n, got);
                    ASSERT_EQ(counted.line_feeds, expected.line_feeds)
                        << k.name << " offset " << offset << " length " << n;
                    ASSERT_EQ(counted.word_starts, expected.word_starts)
                        << k.name << " offset " << offset << " length " << n << (before ? " in a word" : "");
                    ASSERT_EQ(got, want) << k.name << " offset " << offset << " length " << n;
                }
            }
        }
    }
}

// The same for the scanning kernels, which also say where the run ends.
TEST_P(TextRun, EveryScannerStopsAtTheEscapeAndCountsAsByteByByte) {
    const std::string& text = GetParam().text;
    const auto* base = reinterpret_cast<const uint8_t*>(text.data());
    for (const ScanKernel& k : scanners()) {
        for (size_t offset = 0; offset < 64; ++offset) {
            for (size_t n : lengths()) {
                for (bool before : {false, true}) {
                    bool want = before, got = before;
                    RunCounts expected, counted{99, 99};
                    size_t wantlen = reference::scan(base + offset, n, want, expected);
                    size_t gotlen = k.scan(base + offset, n, got, counted);
                    ASSERT_EQ(gotlen, wantlen) << k.name << " offset " << offset << " length " << n;
                    ASSERT_EQ(counted.line_feeds, expected.line_feeds)
                        << k.name << " offset " << offset << " length " << n;
                    ASSERT_EQ(counted.word_starts, expected.word_starts)
                        << k.name << " offset " << offset << " length " << n << (before ? " in a word" : "");
                    ASSERT_EQ(got, want) << k.name << " offset " << offset << " length " << n;
                }
            }
        }
    }
}

// The text cut into runs of random lengths, each run counted with the
// in-word state the one before left: the sums are those of the whole.
TEST_P(TextRun, RunsCarryTheWordAcross) {
    const std::string& text = GetParam().text;
    const auto* p = reinterpret_cast<const uint8_t*>(text.data());
    bool whole = false;
    RunCounts expected = reference::count(p, text.size(), whole);
    for (const Kernel& k : kernels()) {
        for (uint32_t seed : {1u, 2u, 3u}) {
            RunCounts sum{0, 0};
            bool inword = false;
            size_t at = 0;
            while (at < text.size()) {
                seed = seed * 1664525u + 1013904223u;
                size_t n = std::min<size_t>((seed >> 16) % (seed & 1 ? 100 : 3000), text.size() - at);
                RunCounts r = k.run(p + at, n, inword);
                sum.line_feeds += r.line_feeds;
                sum.word_starts += r.word_starts;
                at += n;
            }
            EXPECT_EQ(sum.line_feeds, expected.line_feeds) << k.name << " seed " << seed;
            EXPECT_EQ(sum.word_starts, expected.word_starts) << k.name << " seed " << seed;
            EXPECT_EQ(inword, whole) << k.name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, TextRun, testing::ValuesIn(texts()));

// One escape byte in a long run of prose, at every place up to past the
// byte counters' start, around the end of their first round (some 4500
// bytes in for 16-byte vectors, 8600 for 32-byte ones) and from there to
// the end (the odd vector that a round of 32-byte counters ends with), and
// at every 97th place between: the scanners stop right before it.
TEST(TextScan, StopsAtAnEscapeAnywhereInALongRun) {
    std::string text = draw("etaoinshrdlu etaoin  shr\r\ndl,.", 9000, 9);
    auto everyplace = [](size_t at) { return at < 1200 || (at > 4400 && at < 4700) || at > 8100; };
    for (const ScanKernel& k : scanners()) {
        for (size_t at = 0; at < text.size(); at += everyplace(at) ? 1 : 97) {
            std::string t = text;
            t[at] = '\x7F';
            const auto* p = reinterpret_cast<const uint8_t*>(t.data());
            bool want = true, got = true;
            RunCounts expected, counted;
            reference::scan(p, t.size(), want, expected);
            ASSERT_EQ(k.scan(p, t.size(), got, counted), at) << k.name;
            ASSERT_EQ(counted.line_feeds, expected.line_feeds) << k.name << " escape at " << at;
            ASSERT_EQ(counted.word_starts, expected.word_starts) << k.name << " escape at " << at;
            ASSERT_EQ(got, want) << k.name << " escape at " << at;
        }
    }
}

// ---------------------------------------------------------------------------
// Whole documents through the word counter, once with each kernel.

struct Counts {
    int64_t lines, words, chars;
    bool operator==(const Counts&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Counts& c) {
    return os << c.lines << " lines, " << c.words << " words, " << c.chars << " characters";
}

Counts countwith(TextScanFn kernel, const std::string& document) {
    Feed feed(document);
    INWORD = false;
    TextScanFn saved = count_scan;
    count_scan = kernel;
    count_doc();
    count_scan = saved;
    return {sc().LINES, sc().WORDS, sc().CHARS};
}

struct DocCase {
    const char* what;
    std::function<std::string()> build;
};

void PrintTo(const DocCase& c, std::ostream* os) { *os << c.what; }

// Text of every byte value but the escape, with marks of both word classes
// strewn in, longer than several input blocks.
std::string marked(size_t size, uint32_t seed) {
    std::string alphabet = allbytes();
    alphabet.erase(escape_byte, 1);
    std::string d;
    while (d.size() < size) {
        seed = seed * 1664525u + 1013904223u;
        size_t n = (seed >> 16) % 700;
        d += draw(alphabet + "abcdefgh    \n\n", n, seed);
        d += (seed & 1) ? mark(0x05) : mark(0x13);  // BOLD (transparent) or CENTER (ends a word)
    }
    return d;
}

// A word, a blank and a line feed around each input block's edge.
std::string edges() {
    std::string d;
    for (size_t block = 1; block <= 3; ++block) {
        size_t edge = block * in_block;
        d += std::string(edge - d.size() - 5, 'w');  // one long word up to and past the edge
        d += "wwwwwwwwww \n";
        d += mark(0x05);
    }
    return d + "end";
}

class Documents : public testing::TestWithParam<DocCase> {};

TEST_P(Documents, SameCountsWithEitherKernel) {
    std::string document = GetParam().build();
    Counts plain = countwith(scan_text_plain, document);
    for (const ScanKernel& k : scanners()) EXPECT_EQ(countwith(k.scan, document), plain) << k.name;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Counting, Documents, testing::Values(
    DocCase{"every byte value and marks, over several input blocks", [] { return marked(3 * in_block + 12345, 7); }},
    DocCase{"words and line feeds across the input blocks' edges", edges},
    DocCase{"short runs between numeric sequences",
            [] {
                std::string d;
                for (int i = 0; i < 40000; ++i)
                    d += "ab c" + seq(0x1C, " 1 2") + "\n" + std::string(static_cast<size_t>(i % 70), 'x') + " ";
                return d;
            }}));
// clang-format on

}  // namespace
