// GETFLDS: decimal and string fields of a sequence's payload.
#include <algorithm>
#include <bit>
#include <cassert>
#include <cstring>

#include "seqscan/seqscan.h"

namespace {

// The stream's position, held in registers for the length of one read of
// fields and written back when it ends: the byte reads of the fields are a
// chain, and through the global INPOS every read would wait for the store
// of the one before.  get and unget are GETBYTE and UNGETB on the copy.
struct Block {
    const uint8_t* p;
    const uint8_t* e;  // p == e: the end of the data
};

[[gnu::noinline]] Block nextblock(const uint8_t* p) {
    INPOS = p;
    NEXTBLK();
    return {INPOS, INEND};
}

struct Cursor {
    const uint8_t* p = INPOS;
    const uint8_t* e = INEND;
    int get() {
        if (p == e) {
            Block b = nextblock(p);  // (by value, so that the cursor stays in registers)
            p = b.p;
            e = b.e;
            if (p == e) return ENDVALUE;
        }
        return *p++;
    }
    void unget() { --p; }
    void done() { INPOS = p; }
};

// Skips white space; yields the first other byte, or the end value.
int skipspace(Cursor& in) {
    int c;
    do c = in.get();
    while (ISSPACE(c));
    return c;
}

enum class Outcome { STORED, STORED_AT_END, FAILED, FAILED_AT_END };

Outcome number(Cursor& in, int width, const Field& into) {
    int c = skipspace(in);
    bool negative = false;
    if (c == '-' || c == '+') {
        negative = c == '-';
        c = in.get();
    }
    if (c < '0' || c > '9') {
        if (c == ENDVALUE) return Outcome::FAILED_AT_END;
        in.unget();
        return Outcome::FAILED;
    }
    uint32_t value = 0;
    for (int taken = 0; c >= '0' && c <= '9' && taken < width; ++taken) {
        value = value * 10u + static_cast<uint32_t>(c - '0');
        c = in.get();
    }
    if (negative) value = 0u - value;
    if (into.kind == Field::I16)
        *static_cast<int16_t*>(into.at) = static_cast<int16_t>(value);
    else
        *static_cast<int32_t*>(into.at) = static_cast<int32_t>(value);
    if (c == ENDVALUE) return Outcome::STORED_AT_END;
    in.unget();
    return Outcome::STORED;
}

// A zero byte or white space ends a string field.
inline bool ENDSTEXT(uint8_t b) { return b <= ' ' && ((SPACEMASK | 1) >> b & 1); }

// The bytes of x in the other order (std::byteswap, before C++23).
constexpr uint64_t swapped(uint64_t x) {
    x = (x & 0x00FF00FF00FF00FFu) << 8 | (x >> 8 & 0x00FF00FF00FF00FFu);
    x = (x & 0x0000FFFF0000FFFFu) << 16 | (x >> 16 & 0x0000FFFF0000FFFFu);
    return x << 32 | x >> 32;
}
static_assert(swapped(0x0102030405060708u) == 0x0807060504030201u);

// The first byte of [q, e) that ends a string field, or e.  Eight bytes
// at a time: every byte that ends a field is below 0x21, and the lowest
// byte that the word's test flags as below 0x21 is one (flags above it may
// be borrows), so each flagged byte is checked and the search goes on
// after it when it ends nothing (0x01, say, or 0x0B).
const uint8_t* TEXTEND(const uint8_t* q, const uint8_t* e) {
    constexpr uint64_t ONES = 0x0101010101010101, TOPS = 0x80 * ONES;
    while (e - q >= 8) {
        uint64_t x;
        std::memcpy(&x, q, 8);
        if constexpr (std::endian::native == std::endian::big) x = swapped(x);  // q[0] in the low byte
        uint64_t below = (x - 0x21 * ONES) & ~x & TOPS;
        if (below == 0) {
            q += 8;
            continue;
        }
        q += std::countr_zero(below) / 8;
        if (ENDSTEXT(*q)) return q;
        ++q;
    }
    while (q < e && !ENDSTEXT(*q)) ++q;
    return q;
}

Outcome text(Cursor& in, const Field& into) {
    int c = skipspace(in);
    if (c == ENDVALUE) return Outcome::FAILED_AT_END;
    // The first byte belongs to the field even when it is a zero byte (an
    // empty subentry, say, with bytes after it); a later zero byte ends it.
    // The field is found in the block and kept a piece at a time, block by
    // block, as far as the buffer has room.
    char* out = static_cast<char*>(into.at);
    size_t kept = 0, room = into.size - 1;
    const uint8_t* from = in.p - 1;
    for (;;) {
        const uint8_t* q = TEXTEND(in.p, in.e);
        size_t n = std::min(static_cast<size_t>(q - from), room - kept);
        std::memcpy(out + kept, from, n);
        kept += n;
        in.p = q;
        c = in.get();  // the byte after the piece, from the next block if need be
        if (c == ENDVALUE || ENDSTEXT(static_cast<uint8_t>(c))) break;
        from = in.p - 1;
    }
    out[kept] = 0;
    if (ISSPACE(c)) in.unget();
    return Outcome::STORED;
}

// The fields of the format, read through `in`; the count as GETFLDS says.
int16_t readfields(Cursor& in, const Format& format, std::initializer_list<Field> into) {
    assert(format.n <= into.size());
    int16_t count = 0;
    const Field* dest = into.begin();
    for (const Format::Conversion* conv = format.conv; conv < format.conv + format.n; ++conv, ++dest) {
        assert(conv->text == (dest->kind == Field::TEXT));
        Outcome got = conv->text ? text(in, *dest) : number(in, conv->width, *dest);
        switch (got) {
            case Outcome::STORED: ++count; break;
            case Outcome::STORED_AT_END: return static_cast<int16_t>(count + 1);
            case Outcome::FAILED: return count;
            case Outcome::FAILED_AT_END: return count == 0 ? int16_t{-1} : count;
        }
    }
    return count;
}

}  // namespace

bool FASTSEQS = true;

// The rules of number() and text() on the block alone: wherever they
// would read a byte past INEND (where the next block, or the end of the
// data, decides), the block cannot tell, and the sequence is left to the
// byte-stream path.
bool QUICKSEQ(const Format& format, int need, int code, Quick& got) {
    const uint8_t* p = INPOS;
    const uint8_t* const e = INEND;
    int16_t count = 0;
    for (int i = 0; i < format.n; ++i) {
        while (p < e && ISSPACE(*p)) ++p;
        if (p == e) return false;
        if (format.conv[i].text) {
            const uint8_t* q = TEXTEND(p + 1, e);  // the first byte belongs to the field
            if (q == e) return false;
            got.text[i] = p;
            got.len[i] = static_cast<uint32_t>(q - p);
            p = *q == 0 ? q + 1 : q;  // a zero byte that ends it is consumed
            ++count;
            continue;
        }
        bool negative = false;
        if (*p == '-' || *p == '+') {
            negative = *p == '-';
            if (++p == e) return false;
        }
        if (*p < '0' || *p > '9') break;  // the field fails; the byte stays
        // Digits while there are any and fewer than the width are taken.
        uint32_t value = static_cast<uint32_t>(*p++ - '0');
        for (int left = format.conv[i].width - 1; left > 0; --left) {
            if (p == e) return false;
            uint32_t digit = static_cast<uint32_t>(*p) - '0';
            if (digit > 9) break;
            value = value * 10u + digit;
            ++p;
        }
        if (p == e) return false;
        got.number[i] = static_cast<int32_t>(negative ? 0u - value : value);
        ++count;
    }
    if (count < need) return false;
    // The closing code and the trailing escape stand most often right there.
    if (p == e) return false;
    if (*p != code) {
        p = static_cast<const uint8_t*>(std::memchr(p, code, static_cast<size_t>(e - p)));
        if (!p) return false;
    }
    if (++p == e) return false;
    if (*p != ESCAPE) {
        p = static_cast<const uint8_t*>(std::memchr(p, ESCAPE, static_cast<size_t>(e - p)));
        if (!p) return false;
    }
    INPOS = p + 1;
    got.count = count;
    return true;
}

int16_t GETFLDS(const Format& format, std::initializer_list<Field> into) {
    Cursor in;
    int16_t count = readfields(in, format, into);
    in.done();
    return count;
}
