// The portable search of the listing: a word of eight bytes at a time,
// each compared with the three bytes that need a step of their own (or
// with two of them, for a run that goes on over line feeds).
#include <bit>
#include <cstring>

#include "seqscan/textcopy.h"

namespace seqscan::core {

namespace {

// The bytes a search stops at: all three, or without the line feed.
template <bool LineFeeds>
constexpr bool special(uint8_t b) {
    return (LineFeeds && b == '\n') || b == '\b' || b == escape_byte;
}

// The bytes of x in the other order (std::byteswap, before C++23).
constexpr uint64_t swapped(uint64_t x) {
    x = (x & 0x00FF00FF00FF00FFu) << 8 | (x >> 8 & 0x00FF00FF00FF00FFu);
    x = (x & 0x0000FFFF0000FFFFu) << 16 | (x >> 16 & 0x0000FFFF0000FFFFu);
    return x << 32 | x >> 32;
}
static_assert(swapped(0x0102030405060708u) == 0x0807060504030201u);

template <bool LineFeeds>
const uint8_t* find_plain(const uint8_t* p, const uint8_t* e) {
    constexpr uint64_t ones = 0x0101010101010101u, highs = 0x8080808080808080u;
    // A byte of x is zero: its high bit in the result.  Bytes above a zero
    // byte may be marked as well, but the lowest mark is always a true one.
    auto zeros = [](uint64_t x) { return (x - ones) & ~x & highs; };
    for (; e - p >= 8; p += 8) {
        uint64_t w;
        std::memcpy(&w, p, 8);
        if constexpr (std::endian::native == std::endian::big) w = swapped(w);  // first byte lowest
        uint64_t m = zeros(w ^ ('\b' * ones)) | zeros(w ^ (escape_byte * ones));
        if constexpr (LineFeeds) m |= zeros(w ^ ('\n' * ones));
        if (m) return p + std::countr_zero(m) / 8;
    }
    while (p < e && !special<LineFeeds>(*p)) ++p;
    return p;
}

}  // namespace

const uint8_t* find_special_plain(const uint8_t* p, const uint8_t* e) { return find_plain<true>(p, e); }
const uint8_t* find_escape_plain(const uint8_t* p, const uint8_t* e) { return find_plain<false>(p, e); }

// Without a vector unit the search and a plain copy serve as well.
const uint8_t* copy_text_plain(const uint8_t* p, const uint8_t*, char*&, char*) { return p; }

static_assert(copy_listed(find_special_plain), "the portable kernel has no row in copy_kernels (textcopy.h)");

}  // namespace seqscan::core
