// The NEON search and copy of the listing, for ARM64.  While the text is
// shown, the copy and the search are one loop that also writes each line
// feed as CR LF, so that the lines of ordinary prose cost no call each; it
// stops at a backspace or an escape byte.  A vector of compare results is
// narrowed to four bits a byte, which fit one 64-bit integer, so the first
// special byte is a count of trailing zeros away.
//
// NEON is part of every ARM64 processor, so this file needs no flag and
// no test at run time.
#include "seqscan/textcopy.h"

#ifdef SEQSCAN_HAVE_NEON

#include <arm_neon.h>

#include <bit>

namespace seqscan::core {

namespace {

// The nibbles of the mask are read in little-endian order: lane 0 lowest.
static_assert(std::endian::native == std::endian::little, "the NEON kernel reads its masks in little-endian order");

// Four bits set for each byte of v that is a line feed (unless LineFeeds
// is false), a backspace or an escape byte, bits 4i to 4i+3 for byte i; 0
// when v holds none.
template <bool LineFeeds = true>
inline uint64_t specials(uint8x16_t v) {
    uint8x16_t bs = vceqq_u8(v, vdupq_n_u8('\b'));
    uint8x16_t esc = vceqq_u8(v, vdupq_n_u8(escape_byte));
    uint8x16_t found = vorrq_u8(bs, esc);
    if constexpr (LineFeeds) found = vorrq_u8(found, vceqq_u8(v, vdupq_n_u8('\n')));
    return vget_lane_u64(vreinterpret_u64_u8(vshrn_n_u16(vreinterpretq_u16_u8(found), 4)), 0);
}

// The place of the first special byte of a mask that holds one.
inline unsigned first(uint64_t mask) { return static_cast<unsigned>(std::countr_zero(mask)) / 4; }

}  // namespace

const uint8_t* find_special_neon(const uint8_t* p, const uint8_t* e) {
    for (; e - p >= 16; p += 16) {
        uint64_t m = specials(vld1q_u8(p));
        if (m) return p + first(m);
    }
    return find_special_plain(p, e);
}

const uint8_t* find_escape_neon(const uint8_t* p, const uint8_t* e) {
    for (; e - p >= 16; p += 16) {
        uint64_t m = specials<false>(vld1q_u8(p));
        if (m) return p + first(m);
    }
    return find_escape_plain(p, e);
}

// Each step stores all 32 bytes of its two vectors and moves on past the
// ordinary ones, so that the bytes after a special one are written again
// by the next step; a line feed is written as CR LF in place.  copy_room
// leaves room for the 32 bytes, or for up to 31 and CR LF.
const uint8_t* copy_text_neon(const uint8_t* p, const uint8_t* e, char*& outpos, char* lim) {
    char* out = outpos;
    while (e - p >= 32 && static_cast<size_t>(lim - out) >= copy_room) {
        uint8x16_t a = vld1q_u8(p), b = vld1q_u8(p + 16);
        vst1q_u8(reinterpret_cast<uint8_t*>(out), a);
        vst1q_u8(reinterpret_cast<uint8_t*>(out + 16), b);
        uint64_t ma = specials(a), mb = specials(b);
        if ((ma | mb) == 0) {
            p += 32;
            out += 32;
            continue;
        }
        unsigned k = ma ? first(ma) : 16 + first(mb);
        if (!end_step(p, out, k)) break;
    }
    outpos = out;
    return p;
}

static_assert(copy_listed(find_special_neon), "the NEON kernel has no row in copy_kernels (textcopy.h)");

}  // namespace seqscan::core

#endif
