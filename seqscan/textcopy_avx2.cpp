// The AVX2 search and copy of the listing, 32 bytes a step.  While the
// text is shown, the copy and the search are one loop that also writes
// each line feed as CR LF, so that the lines of ordinary prose cost no
// call each; it stops at a backspace or an escape byte.
#include "seqscan/textcopy.h"

#ifdef SEQSCAN_HAVE_AVX2

#include <immintrin.h>

#include <cstdint>
#include <utility>

namespace seqscan::core {

#define SEQSCAN_AVX2_BMI __attribute__((target("avx2,bmi")))

// Whether this processor has the features that the attribute names.
bool has_avx2_bmi() { return x86_has(x86_avx2 | x86_bmi); }

namespace {

// The special bytes by their low half, in one table look-up and one
// compare: the table holds each at the index of its low half (the
// backspace at 8, the line feed at 10, the escape byte at 15) and 0x80
// elsewhere, which no byte below 0x80 equals; a byte from 0x80 up looks
// up 0, which it is not.  One constant where a compare with each byte
// took three, each made again at every call of the copy, which comes at
// every run of text.
template <bool LineFeeds>
constexpr uint8_t special_at(int low) {
    if (low == ('\b' & 15)) return '\b';
    if (LineFeeds && low == ('\n' & 15)) return '\n';
    if (low == (escape_byte & 15)) return escape_byte;
    return 0x80;
}
template <bool LineFeeds>
consteval bool table_ok() {
    for (int b = 0; b < 256; ++b) {
        int found = b < 0x80 ? special_at<LineFeeds>(b & 15) : 0;
        bool special = (LineFeeds && b == '\n') || b == '\b' || b == escape_byte;
        if ((found == b) != special) return false;
    }
    return true;
}
static_assert(table_ok<true>() && table_ok<false>(), "the table, looked up as AVX2 does, finds other bytes");

template <bool LineFeeds, size_t... i>
SEQSCAN_AVX2_BMI inline __m256i special_table(std::index_sequence<i...>) {
    return _mm256_setr_epi8(static_cast<char>(special_at<LineFeeds>(i % 16))...);
}

// Bit i set when byte i of v is a line feed (unless LineFeeds is false),
// a backspace or an escape byte.
template <bool LineFeeds = true>
SEQSCAN_AVX2_BMI inline uint32_t specials(__m256i v) {
    __m256i table = special_table<LineFeeds>(std::make_index_sequence<32>{});
    return static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_shuffle_epi8(table, v), v)));
}

}  // namespace

SEQSCAN_AVX2_BMI const uint8_t* find_special_avx2(const uint8_t* p, const uint8_t* e) {
    for (; e - p >= 32; p += 32) {
        uint32_t m = specials(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)));
        if (m) return p + _tzcnt_u32(m);
    }
    return find_special_plain(p, e);
}

// The runs between two sequences of a push read with line feeds in them
// are long (whole paragraphs): two vectors a step, their compares joined
// before the one test, and the step's place found only when it holds one.
SEQSCAN_AVX2_BMI const uint8_t* find_escape_avx2(const uint8_t* p, const uint8_t* e) {
    const __m256i bs = _mm256_set1_epi8('\b'), esc = _mm256_set1_epi8(escape_byte);
    for (; e - p >= 64; p += 64) {
        __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
        __m256i found = _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(a, bs), _mm256_cmpeq_epi8(a, esc)),
                                        _mm256_or_si256(_mm256_cmpeq_epi8(b, bs), _mm256_cmpeq_epi8(b, esc)));
        if (_mm256_testz_si256(found, found)) continue;
        if (uint32_t m = specials<false>(a)) return p + _tzcnt_u32(m);
        return p + 32 + _tzcnt_u32(specials<false>(b));
    }
    for (; e - p >= 32; p += 32) {
        uint32_t m = specials<false>(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)));
        if (m) return p + _tzcnt_u32(m);
    }
    return find_escape_plain(p, e);
}

// Each step stores all 32 bytes and moves on past the ordinary ones, so
// that the bytes after a special one are written again by the next step;
// a line feed is written as CR LF in place.  A step starts only where 32
// bytes are left to read and copy_room to write: the last such places
// are found once, so that a step costs two compares for them rather than
// two subtractions and two compares; as integers, since 32 bytes before
// the end of a short block lie before its start, where no pointer may point.
SEQSCAN_AVX2_BMI const uint8_t* copy_text_avx2(const uint8_t* p, const uint8_t* e, char*& outpos, char* lim) {
    char* out = outpos;
    const uintptr_t in_last = reinterpret_cast<uintptr_t>(e) - 32;
    const uintptr_t out_last = reinterpret_cast<uintptr_t>(lim) - copy_room;
    while (reinterpret_cast<uintptr_t>(p) <= in_last && reinterpret_cast<uintptr_t>(out) <= out_last) {
        __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        uint32_t m = specials(v);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), v);
        if (m == 0) {
            p += 32;
            out += 32;
            continue;
        }
        unsigned k = _tzcnt_u32(m);
        if (!end_step(p, out, k)) break;
    }
    outpos = out;
    return p;
}

static_assert(copy_listed(find_special_avx2), "the AVX2 kernel has no row in copy_kernels (textcopy.h)");

}  // namespace seqscan::core

#endif
