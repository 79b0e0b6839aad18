// GETFLDS: decimal and string fields of a sequence's payload.
#include <algorithm>
#include <cassert>
#include <cstring>

#include "seqscan.h"

namespace {

// One conversion of a format: what it reads and how many digits it takes.
struct Conversion {
    bool text;
    int width;
};

// Parses the conversion at *f ("%3d", "%d", "%6D", "%8ld", "%s") and moves
// *f past it.  A number without a width takes at most 11 digits.
Conversion parse(const char*& f) {
    ++f;  // '%'
    int width = 0;
    while (*f >= '0' && *f <= '9') width = width * 10 + (*f++ - '0');
    if (*f == 'l') ++f;
    char kind = *f++;
    if (kind == 's') return {true, 0};
    assert(kind == 'd' || kind == 'D');
    return {false, width ? width : 11};
}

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

// The digits at p, up to eight of them and at most `width`, taken at once
// as the bytes of one word: the bytes that are not digits found by adding
// to each byte's low seven bits what carries its top bit past '0' and
// '9', the digits then summed in pairs, fours and eights by multiplying.
// Byte at a time, the end of a number of one to five digits is a branch
// that the processor cannot foresee, and a sequence has several.  The
// eight bytes at p must all be in the block; p[0] is a digit.  Returns
// the count of digits taken (1 to 8) and their value.
int DIGITS8(const uint8_t* p, int width, uint32_t& value) {
    uint64_t x;
    std::memcpy(&x, p, 8);
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    x = __builtin_bswap64(x);  // p[0] in the low byte
#endif
    constexpr uint64_t ONES = 0x0101010101010101, TOPS = 0x80 * ONES;
    uint64_t low = x & ~TOPS;
    uint64_t nondigit = (x | ~(low + 0x50 * ONES) | (low + 0x46 * ONES)) & TOPS;
    int digits = nondigit ? __builtin_ctzll(nondigit) / 8 : 8;
    int take = digits < width ? digits : width;
    // The digits taken as the last of eight, behind leading zeros; the
    // bytes after them, and the borrows that their subtraction starts,
    // are shifted out.
    uint64_t v = (x - 0x30 * ONES) << (8 * (8 - take));
    v = v * 10 + (v >> 8);
    v = ((v & 0x000000FF000000FF) * (100 + (1000000ull << 32)) +
         ((v >> 16) & 0x000000FF000000FF) * (1 + (10000ull << 32))) >> 32;
    value = static_cast<uint32_t>(v);
    return take;
}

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
    int taken = 0;
    if (in.e - in.p >= 7) {  // the digit c and seven bytes after it are in the block
        const uint8_t* first = in.p - 1;
        taken = DIGITS8(first, width, value);
        in.p = first + taken;
        c = in.get();
    }
    // Byte by byte near the block's end, and past eight digits.
    for (; c >= '0' && c <= '9' && taken < width; ++taken) {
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
        const uint8_t* q = in.p;
        while (q < in.e && !ENDSTEXT(*q)) ++q;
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
int16_t readfields(Cursor& in, const char* format, std::initializer_list<Field> into) {
    int16_t count = 0;
    const Field* dest = into.begin();
    for (const char* f = format; *f;) {
        if (*f != '%') {  // a blank of the format reads nothing
            ++f;
            continue;
        }
        Conversion conv = parse(f);
        assert(dest != into.end());
        assert(conv.text == (dest->kind == Field::TEXT));
        Outcome got = conv.text ? text(in, *dest) : number(in, conv.width, *dest);
        ++dest;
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

int16_t GETFLDS(const char* format, std::initializer_list<Field> into) {
    Cursor in;
    int16_t count = readfields(in, format, into);
    in.done();
    return count;
}
