// The listing's search-and-copy kernels: every pair of the kernel list that
// runs here gives the same text, with line feeds as CR LF and a mark for each
// backspace and escape byte, as a byte-by-byte transform does, for every
// length, alignment and placement of the three bytes, and with the output
// buffer nearly full.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "kernels.h"
#include "reference.h"
#include "seqscan/textcopy.h"

using namespace seqscan::core;

namespace {

// The byte-by-byte copy, and the copy through a kernel as the lister's
// loop drives it (kernels.h), of a string.
std::string bytewise(const std::string& in) {
    return reference::copied(reinterpret_cast<const uint8_t*>(in.data()), in.size());
}
std::string bykernels(const CopyKernel& k, const std::string& in, size_t room) {
    return kerneltest::copied(k, reinterpret_cast<const uint8_t*>(in.data()), in.size(), room);
}

std::vector<CopyKernel> available() { return kerneltest::runnable(copy_kernels); }

TEST(TextCopy, EveryLengthAndPlacementOfOneSpecialByte) {
    for (const CopyKernel& k : available()) {
        for (size_t len = 0; len <= 100; ++len)
            for (size_t at = 0; at <= len; ++at)
                for (char special : {'\n', '\b', '\x7F'}) {
                    std::string in(len, 'a');
                    if (at < len) in[at] = special;
                    ASSERT_EQ(bykernels(k, in, 1 << 12), bytewise(in)) << k.name << " length " << len << " at " << at;
                }
    }
}

TEST(TextCopy, RandomTextWithEveryByteValue) {
    std::mt19937 rng(7);
    for (const CopyKernel& k : available()) {
        for (int round = 0; round < 300; ++round) {
            std::string in(rng() % 3000, 0);
            // Mostly ordinary text, with runs of line feeds and the odd special byte.
            for (char& c : in) {
                unsigned r = rng() % 100;
                c = static_cast<char>(r < 5 ? '\n' : r < 7 ? '\b' : r < 9 ? 0x7F : r < 12 ? rng() % 256 : 'a' + r % 26);
            }
            size_t offset = rng() % 32;  // any alignment
            std::string shifted = std::string(offset, 'x') + in;
            ASSERT_EQ(bykernels(k, shifted, 1 << 12), bytewise(shifted)) << k.name << " round " << round;
        }
    }
}

// The search of a run that goes on over line feeds stops at the other two
// bytes alone, wherever they stand: in either half of a two-vector step,
// a one-vector step or the bytes after the last.
TEST(TextCopy, SearchPastLineFeeds) {
    for (const CopyKernel& k : available())
        for (size_t len = 0; len <= 170; ++len)
            for (size_t at = 0; at <= len; ++at)
                for (char special : {'\b', '\x7F'}) {
                    std::string in(len, 'a');
                    for (size_t i = 0; i < len; i += 3) in[i] = '\n';
                    if (at < len) in[at] = special;
                    const auto* p = reinterpret_cast<const uint8_t*>(in.data());
                    ASSERT_EQ(k.find_escape(p, p + len) - p, static_cast<ptrdiff_t>(at)) << k.name << " length " << len;
                }
}

// A buffer with little room left makes the copy stop early, never overrun.
TEST(TextCopy, NearlyFullOutput) {
    std::string in;
    for (int i = 0; i < 200; ++i) in += (i % 7 == 0) ? "\n" : "text ";
    for (const CopyKernel& k : available())
        for (size_t room : {size_t{1}, copy_room - 1, copy_room, copy_room + 1, size_t{100}})
            EXPECT_EQ(bykernels(k, in, room), bytewise(in)) << k.name << " room " << room;
}

}  // namespace
