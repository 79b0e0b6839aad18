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

// Skips white space; yields the first other byte, or the end value.
int skipspace() {
    int c;
    do c = GETBYTE();
    while (ISSPACE(c));
    return c;
}

enum class Outcome { STORED, STORED_AT_END, FAILED, FAILED_AT_END };

Outcome number(int width, const Field& into) {
    int c = skipspace();
    bool negative = false;
    if (c == '-' || c == '+') {
        negative = c == '-';
        c = GETBYTE();
    }
    if (c < '0' || c > '9') {
        if (c == ENDVALUE) return Outcome::FAILED_AT_END;
        UNGETB();
        return Outcome::FAILED;
    }
    uint32_t value = 0;
    for (int taken = 0; c >= '0' && c <= '9' && taken < width; ++taken) {
        value = value * 10u + static_cast<uint32_t>(c - '0');
        c = GETBYTE();
    }
    if (negative) value = 0u - value;
    if (into.kind == Field::I16)
        *static_cast<int16_t*>(into.at) = static_cast<int16_t>(value);
    else
        *static_cast<int32_t*>(into.at) = static_cast<int32_t>(value);
    if (c == ENDVALUE) return Outcome::STORED_AT_END;
    UNGETB();
    return Outcome::STORED;
}

Outcome text(const Field& into) {
    int c = skipspace();
    if (c == ENDVALUE) return Outcome::FAILED_AT_END;
    // The first byte belongs to the field even when it is a zero byte (an
    // empty subentry, say, with bytes after it); a later zero byte ends it.
    char* out = static_cast<char*>(into.at);
    size_t kept = 0;
    do {
        if (kept + 1 < into.size) out[kept++] = static_cast<char>(c);
        c = GETBYTE();
    } while (c != ENDVALUE && c != 0 && !ISSPACE(c));
    out[kept] = 0;
    if (ISSPACE(c)) UNGETB();
    return Outcome::STORED;
}

}  // namespace

int16_t GETFLDS(const char* format, std::initializer_list<Field> into) {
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
        Outcome got = conv.text ? text(*dest) : number(conv.width, *dest);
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
