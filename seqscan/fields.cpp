// GETFLDS: decimal and string fields of a sequence's payload.
#include <cassert>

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

Outcome text(Cursor& in, const Field& into) {
    int c = skipspace(in);
    if (c == ENDVALUE) return Outcome::FAILED_AT_END;
    // The first byte belongs to the field even when it is a zero byte (an
    // empty subentry, say, with bytes after it); a later zero byte ends it.
    char* out = static_cast<char*>(into.at);
    size_t kept = 0;
    do {
        if (kept + 1 < into.size) out[kept++] = static_cast<char>(c);
        c = in.get();
    } while (c != ENDVALUE && c != 0 && !ISSPACE(c));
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
