// The portable search of the listing: a word of eight bytes at a time,
// each compared with the three bytes that need a step of their own.
#include <bit>
#include <cstring>

#include "textcopy.h"

namespace {

constexpr bool special(uint8_t b) { return b == '\n' || b == '\b' || b == 0x7F; }

}  // namespace

const uint8_t* FINDSPEC_PLAIN(const uint8_t* p, const uint8_t* e) {
    constexpr uint64_t ONES = 0x0101010101010101u, HIGHS = 0x8080808080808080u;
    // A byte of x is zero: its high bit in the result.  Bytes above a zero
    // byte may be marked as well, but the lowest mark is always a true one.
    auto zeros = [](uint64_t x) { return (x - ONES) & ~x & HIGHS; };
    for (; e - p >= 8; p += 8) {
        uint64_t w;
        std::memcpy(&w, p, 8);
        if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);  // first byte lowest
        uint64_t m = zeros(w ^ ('\n' * ONES)) | zeros(w ^ ('\b' * ONES)) | zeros(w ^ (0x7F * ONES));
        if (m) return p + std::countr_zero(m) / 8;
    }
    while (p < e && !special(*p)) ++p;
    return p;
}

// Without a vector unit the search and a plain copy serve as well.
const uint8_t* COPYTEXT_PLAIN(const uint8_t* p, const uint8_t*, char*&, char*) { return p; }
