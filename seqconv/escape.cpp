#include "escape.h"

#include <cstdio>
#include <string_view>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#ifdef SEQCONV_HAVE_AVX2
#include <immintrin.h>
#endif

namespace seqconv {

namespace {

// Clears the whole entry, the bad mark included, so callers mark an entry bad only after this
// call; n is at most 14.
void set(Entry& e, const char* bytes, size_t n) {
    e = {};
    std::memcpy(e.bytes, bytes, n);
    e.size = static_cast<uint8_t>(n);
}

// The punctuation that Markdown reads as syntax wherever it stands:
// emphasis (* _), strikeout (~), code (`), links, images and footnotes
// ([ ]; '!' and '(' mean nothing without them), raw HTML and autolinks
// (<), entities (&), table cells (|) and the backslash itself.  Any ASCII
// punctuation may stand behind a backslash, so escaping it always shows
// the character itself.  The bulk copy stops at them: the first eight as
// specials, '|' and '~' above the plain range.
constexpr char markdown_specials[] = "\\`*_[]<&|~";

// What one ASCII character becomes in a format, appended to `to` (room for
// 14); false when it is no character of the text.  `converted`: the
// character is what a byte from 0x80 up became in the document's set, so
// that it is escaped as the byte below 0x80 would be; a control
// character there is no character of the text (the document's own line
// ends, tabs and form feeds are bytes below 0x80, which the structure
// writer reads for what they are), nor is a blank of Markdown, which the
// writer holds back only as a byte of its own: there it is a character
// reference, which never indents a line nor makes it blank.
bool escape_ascii(char* to, size_t& n, char c, Escaping escaping, Controls controls, bool converted) {
    auto put = [&](const char* s, size_t k) {
        if (n + k > sizeof Entry::bytes) return false;
        std::memcpy(to + n, s, k);
        n += k;
        return true;
    };
    const auto b = static_cast<uint8_t>(c);
    const bool markdown = escaping == Escaping::Markdown;
    if (b < 0x20 || b == 0x7F) {
        const bool text_char = b == '\t' || b == '\f';
        if (!text_char && (converted || controls == Controls::Replace)) return false;
        if (escaping == Escaping::Json) {
            const char* short_form = b == '\t'   ? "\\t"
                                     : b == '\f' ? "\\f"
                                     : b == '\n' ? "\\n"
                                     : b == '\r' ? "\\r"
                                     : b == '\b' ? "\\b"
                                                 : nullptr;
            if (short_form) return put(short_form, 2);
            char u[8];
            std::snprintf(u, sizeof u, "\\u%04x", b);
            return put(u, 6);
        }
        // A line of a form feed alone is a blank line to a Markdown reader:
        // it would end a paragraph or a raw HTML block.
        if (markdown && b == '\f') return put("&#12;", 5);
        if (markdown && converted) return put("&#9;", 4);
        return put(&c, 1);
    }
    switch (escaping) {
        case Escaping::None: break;
        case Escaping::Html:
        case Escaping::HtmlAttr:
            if (c == '&') return put("&amp;", 5);
            if (c == '<') return put("&lt;", 4);
            if (c == '>') return put("&gt;", 4);
            if (c == '"' && escaping == Escaping::HtmlAttr) return put("&quot;", 6);
            break;
        case Escaping::Markdown:
            if (std::strchr(markdown_specials, c)) {
                char two[2] = {'\\', c};
                return put(two, 2);
            }
            break;
        case Escaping::Json:
            if (c == '"') return put("\\\"", 2);
            if (c == '\\') return put("\\\\", 2);
            break;
    }
    if (markdown && converted && c == ' ') return put("&#32;", 5);
    return put(&c, 1);
}

}  // namespace

void make_table(Table& t, const Charset* charset, Escaping escaping, Controls controls) {
    t = {};
    for (int b = 0; b < 256; ++b) {
        Entry& e = t.entry[b];
        // The character the byte becomes: ASCII below 0x80; from 0x80 up
        // the set's (U+FFFD when it has none), or, for UTF-8 text, the
        // byte itself as a piece of its character.
        const char c = static_cast<char>(b);
        const char* from = &c;
        size_t from_n = 1;
        if (b >= 0x80) {
            if (!charset) {
                set(e, &c, 1);
                continue;
            }
            const Glyph& g = (*charset)[static_cast<uint8_t>(b)];
            if (g.bad) {
                set(e, replacement, 3);
                e.bad = true;
                continue;
            }
            from = g.utf8;
            from_n = g.size;
        }
        // Each ASCII character of it escaped, the others copied; one that
        // is no character of the text, or more than an entry holds, makes
        // the byte U+FFFD.
        char to[sizeof e.bytes];
        size_t n = 0;
        bool ok = true;
        for (size_t k = 0; k < from_n && ok; ++k) {
            if (static_cast<uint8_t>(from[k]) < 0x80) {
                ok = escape_ascii(to, n, from[k], escaping, controls, b >= 0x80);
            } else if (n < sizeof to) {
                to[n++] = from[k];
            } else {
                ok = false;
            }
        }
        if (ok) {
            set(e, to, n);
        } else {
            set(e, replacement, 3);
            e.bad = true;
        }
    }
    auto specials = [&](const char* s) { std::memcpy(t.specials, s, std::strlen(s)); };
    t.plain_last = 0x7E;
    switch (escaping) {
        case Escaping::None: specials(""); break;
        case Escaping::Html: specials("&<>"); break;
        case Escaping::HtmlAttr: specials("&<>\""); break;
        case Escaping::Json: specials("\"\\"); break;
        case Escaping::Markdown:
            specials("\\`*_[]<&");
            t.plain_last = 0x7B;  // | and ~ above it, and }, which copies itself
            break;
    }
    for (size_t k = 0; k < std::size(t.special_rows); ++k)
        std::memset(t.special_rows[k], t.specials[k], sizeof t.special_rows[k]);
    for (int b = 0; b < 256; ++b)
        t.plain[b] = b >= 0x20 && b <= t.plain_last && !std::memchr(t.specials, b, sizeof t.specials);
    // Every low nibble stops under the first bit: the high nibbles that
    // stop everywhere have it.  High nibble h from 2 to 7 has bit h - 1.
    for (int low = 0; low < 16; ++low) {
        uint8_t bits = 1;
        for (int high = 2; high < 8; ++high)
            if (!t.plain[high << 4 | low]) bits = static_cast<uint8_t>(bits | 1u << (high - 1));
        t.nibble_low[low] = t.nibble_low[low + 16] = bits;
    }
    for (int high = 0; high < 16; ++high) {
        uint8_t bit = high >= 2 && high < 8 ? static_cast<uint8_t>(1u << (high - 1)) : 1;
        t.nibble_high[high] = t.nibble_high[high + 16] = bit;
    }
    t.copy = pick_escape_kernel().copy;
    t.copy_lines = pick_escape_kernel().copy_lines;
}

const EscapeKernel& pick_escape_kernel() {
    static const EscapeKernel& k = []() -> const EscapeKernel& {
        for (const EscapeKernel& e : escape_kernels)
            if (e.runs()) return e;
        return escape_kernels[std::size(escape_kernels) - 1];
    }();
    return k;
}

// ---------------------------------------------------------------------------
// The kernels

namespace {

// The first of 16 bytes that stops the copy, or 16: a byte outside 0x20
// to plain_last (moved by 0x60, the bytes of that range are the signed
// bytes -128 to plain_last + 0x60 - 256, and every other is above them),
// or one of the specials (unused ones are 0, which stops the copy anyway).
#ifdef __SSE2__
// Every x86-64 processor has SSE2: one mask of the 16 bytes, its first bit.
unsigned first_stop(const uint8_t* p, const Table& t) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const auto top = static_cast<char>(t.plain_last + 0x60 - 256);
    __m128i m = _mm_cmpgt_epi8(_mm_add_epi8(v, _mm_set1_epi8(0x60)), _mm_set1_epi8(top));
    for (const auto& row : t.special_rows)
        m = _mm_or_si128(m, _mm_cmpeq_epi8(v, _mm_load_si128(reinterpret_cast<const __m128i*>(row))));
    unsigned bits = static_cast<unsigned>(_mm_movemask_epi8(m));
    return bits ? static_cast<unsigned>(std::countr_zero(bits)) : 16;
}
#else
using Signed16 = int8_t __attribute__((vector_size(16)));
using Unsigned16 = uint8_t __attribute__((vector_size(16)));

unsigned first_stop(const uint8_t* p, const Table& t) {
    Signed16 v;
    std::memcpy(&v, p, 16);
    Unsigned16 u;
    std::memcpy(&u, p, 16);
    Signed16 m = (u - 0x20) >= static_cast<uint8_t>(t.plain_last - 0x1F);
    for (char s : t.specials) m |= v == static_cast<int8_t>(s);
    uint64_t half[2];
    std::memcpy(half, &m, 16);
    for (unsigned k = 0; k < 2; ++k) {
        if (half[k] == 0) continue;
        int bits = std::endian::native == std::endian::little ? std::countr_zero(half[k]) : std::countl_zero(half[k]);
        return 8 * k + static_cast<unsigned>(bits) / 8;
    }
    return 16;
}
#endif

}  // namespace

namespace {

// Every kernel's copy of a paragraph's lines, after its copy stopped at
// p: a line end (a line feed, or CR LF) whose next line goes on the
// paragraph is stored over as the line break, and true returned, for the
// copy to go on at p; the loop goes on in the kernel, with no call for
// each line.
[[gnu::always_inline]] inline bool turn_line(const uint8_t*& p, const uint8_t* e, char*& out, const Table& t,
                                             const LineTurn& turn, const uint8_t*& line) {
    if (e - p < 2) return false;
    const uint8_t* next = p + 1;
    if (*p != '\n') {
        if (*p != '\r' || *next != '\n' || e - next < 2) return false;
        ++next;
    }
    if (!t.goes_on[*next]) return false;
    std::memcpy(out, turn.bytes, sizeof turn.bytes);
    out += turn.size;
    line = p = next;
    return true;
}

[[gnu::always_inline]] inline const uint8_t* plain_portable(const uint8_t*, const uint8_t* p, const uint8_t* e,
                                                            char* out, const Table& t) {
    for (; e - p >= 16; p += 16, out += 16) {
        std::memcpy(out, p, 16);
        unsigned k = first_stop(p, t);
        if (k < 16) return p + k;
    }
    while (p < e && t.plain[*p]) *out++ = static_cast<char>(*p++);
    return p;
}

}  // namespace

const uint8_t* copy_plain_portable(const uint8_t* from, const uint8_t* p, const uint8_t* e, char* out, const Table& t) {
    return plain_portable(from, p, e, out, t);
}

const uint8_t* copy_lines_portable(const uint8_t* from, const uint8_t* p, const uint8_t* e, char*& out, const Table& t,
                                   const LineTurn& turn, const uint8_t*& line) {
    do {
        const uint8_t* q = plain_portable(from, p, e, out, t);
        out += q - p;
        p = q;
    } while (turn_line(p, e, out, t, turn, line));
    return p;
}

#ifdef SEQCONV_HAVE_AVX2

#define SEQCONV_AVX2_BMI __attribute__((target("avx2,bmi")))

bool has_avx2_bmi() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi");
}

namespace {

// Bit i set when byte i of v stops the copy: its two nibbles' bits meet.
SEQCONV_AVX2_BMI inline uint32_t stops(__m256i v, __m256i low, __m256i high) {
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    __m256i lo = _mm256_shuffle_epi8(low, _mm256_and_si256(v, nibble));
    __m256i hi = _mm256_shuffle_epi8(high, _mm256_and_si256(_mm256_srli_epi16(v, 4), nibble));
    __m256i plain = _mm256_cmpeq_epi8(_mm256_and_si256(lo, hi), _mm256_setzero_si256());
    return ~static_cast<uint32_t>(_mm256_movemask_epi8(plain));
}

SEQCONV_AVX2_BMI inline uint32_t stops16(__m128i v, __m256i low, __m256i high) {
    const __m128i nibble = _mm_set1_epi8(0x0F);
    __m128i lo = _mm_shuffle_epi8(_mm256_castsi256_si128(low), _mm_and_si128(v, nibble));
    __m128i hi = _mm_shuffle_epi8(_mm256_castsi256_si128(high), _mm_and_si128(_mm_srli_epi16(v, 4), nibble));
    __m128i plain = _mm_cmpeq_epi8(_mm_and_si128(lo, hi), _mm_setzero_si128());
    return ~static_cast<uint32_t>(_mm_movemask_epi8(plain)) & 0xFFFF;
}

// Copies k bytes, fewer than 32, with two stores that may overlap.
SEQCONV_AVX2_BMI inline void copy_short(char* out, const uint8_t* p, size_t k) {
    if (k >= 16) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k - 16),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k - 16)));
    } else if (k >= 8) {
        std::memcpy(out, p, 8);
        std::memcpy(out + k - 8, p + k - 8, 8);
    } else if (k >= 4) {
        std::memcpy(out, p, 4);
        std::memcpy(out + k - 4, p + k - 4, 4);
    } else {
        for (size_t i = 0; i < k; ++i) out[i] = static_cast<char>(p[i]);
    }
}

// Whole vectors while 32 bytes are left; then the run's last 32 (or 16)
// bytes, read back over bytes already taken, their mask moved to start at
// p; a run shorter than 16 bytes a byte at a time.
[[gnu::always_inline]] SEQCONV_AVX2_BMI inline const uint8_t* plain_avx2(const uint8_t* from, const uint8_t* p,
                                                                         const uint8_t* e, char* out, const Table& t) {
    const __m256i low = _mm256_load_si256(reinterpret_cast<const __m256i*>(t.nibble_low));
    const __m256i high = _mm256_load_si256(reinterpret_cast<const __m256i*>(t.nibble_high));
    for (; e - p >= 32; p += 32, out += 32) {
        __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), v);
        if (uint32_t m = stops(v, low, high)) return p + _tzcnt_u32(m);
    }
    auto left = static_cast<unsigned>(e - p);
    if (left == 0) return e;
    uint32_t m;
    if (e - from >= 32) {
        m = stops(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(e - 32)), low, high) >> (32 - left);
    } else {
        // A run shorter than a vector: half a vector, then its last 16 bytes.
        if (left >= 16) {
            __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), v);
            if ((m = stops16(v, low, high)) != 0) return p + _tzcnt_u32(m);
            p += 16;
            out += 16;
            left -= 16;
            if (left == 0) return e;
        }
        if (e - from < 16) {
            while (p < e && t.plain[*p]) *out++ = static_cast<char>(*p++);
            return p;
        }
        m = stops16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(e - 16)), low, high) >> (16 - left);
    }
    size_t k = m ? _tzcnt_u32(m) : left;
    copy_short(out, p, k);
    return p + k;
}

}  // namespace

SEQCONV_AVX2_BMI const uint8_t* copy_plain_avx2(const uint8_t* from, const uint8_t* p, const uint8_t* e, char* out,
                                                const Table& t) {
    return plain_avx2(from, p, e, out, t);
}

SEQCONV_AVX2_BMI const uint8_t* copy_lines_avx2(const uint8_t* from, const uint8_t* p, const uint8_t* e, char*& out,
                                                const Table& t, const LineTurn& turn, const uint8_t*& line) {
    do {
        const uint8_t* q = plain_avx2(from, p, e, out, t);
        out += q - p;
        p = q;
    } while (turn_line(p, e, out, t, turn, line));
    return p;
}

#endif

namespace {

// What a block may begin with at a line's start: these characters, or
// digits and then a full stop or a parenthesis.
constexpr std::string_view block_starts = "#>-+=";
bool is_digit(uint8_t c) { return c >= '0' && c <= '9'; }
bool starts_block(uint8_t c) {
    for (char s : block_starts)
        if (c == static_cast<uint8_t>(s)) return true;
    return false;
}

}  // namespace

bool markdown_plain_start(uint8_t c) { return !starts_block(c) && !is_digit(c); }

size_t markdown_line_lead(const uint8_t* p, size_t n, bool heading) {
    if (n == 0) return n;
    if (heading) return p[0] == '#' ? 0 : n;
    if (starts_block(p[0])) return 0;
    size_t k = 0;
    while (k < n && k < 10 && is_digit(p[k])) ++k;
    if (k > 0 && k < n && (p[k] == '.' || p[k] == ')')) return k;
    return n;
}

}  // namespace seqconv
