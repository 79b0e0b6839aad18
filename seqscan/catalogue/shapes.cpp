// The shape routines that the catalogue's rows share.
//
// Descriptions are made only while SHOWING() (seqscan.h): in seqcount
// nothing ever shows them, and formatting every sequence of a document
// would cost more than reading it.
#include <algorithm>

#include "catalogue.h"

namespace {

// The digits of u, two a step, written backwards so that the last one
// stands right before `end`.
constexpr char PAIRS[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

void DIGITS(char* end, unsigned long u) {
    char* p = end;
    while (u >= 100) {
        unsigned d = static_cast<unsigned>(u % 100) * 2;
        u /= 100;
        *--p = PAIRS[d + 1];
        *--p = PAIRS[d];
    }
    if (u >= 10) {
        *--p = PAIRS[u * 2 + 1];
        *--p = PAIRS[u * 2];
    } else {
        *--p = static_cast<char>('0' + u);
    }
}

constexpr size_t MOSTDESC = sizeof SEQ - 1;  // a description's characters, at most
constexpr size_t MOSTNUMBER = Describe::MOSTNUMBER;

// The stored blanks 0xFF of n bytes written as blanks, as SPACE does.
inline void BLANKS(char* p, size_t n) {
    for (size_t k = 0; k < n; ++k)
        if (static_cast<uint8_t>(p[k]) == 0xFF) p[k] = ' ';
}

// A number's characters: the padding its slot asks for (blanks before
// the sign, or zeros after it), the sign, the digits.  Into `to`, which
// has room for MOSTNUMBER and the slot's width; returns the count.
inline size_t NUMBER(char* to, const Describe::Piece& slot, long v) {
    if (slot.width == 0 && v >= 0 && v < 100) {  // most numbers of a document
        if (v < 10) {
            *to = static_cast<char>('0' + v);
            return 1;
        }
        std::memcpy(to, PAIRS + 2 * v, 2);
        return 2;
    }
    unsigned long u = v < 0 ? 0ul - static_cast<unsigned long>(v) : static_cast<unsigned long>(v);
    size_t digits = u < 10 ? 1 : u < 100 ? 2 : u < 1000 ? 3 : 4;
    for (unsigned long t = u / 10000; t > 0; t /= 10) ++digits;
    size_t n = digits + (v < 0);
    size_t pad = n < slot.width ? slot.width - n : 0;
    char* at = to;
    if (!slot.zeros)
        for (size_t k = 0; k < pad; ++k) *at++ = ' ';
    if (v < 0) *at++ = '-';
    if (slot.zeros)
        for (size_t k = 0; k < pad; ++k) *at++ = '0';
    DIGITS(at + digits, u);
    return static_cast<size_t>(at + digits - to);
}

// Copies n bytes where the destination has 16 bytes to spare after them:
// a few overlapping moves of fixed size, no call, and nothing read past
// the source.
inline void COPYSHORT(char* to, const char* from, size_t n) {
    if (n >= 16) {
        for (; n > 16; n -= 16, to += 16, from += 16) std::memcpy(to, from, 16);
        std::memcpy(to + n - 16, from + n - 16, 16);
    } else if (n >= 8) {
        std::memcpy(to, from, 8);
        std::memcpy(to + n - 8, from + n - 8, 8);
    } else if (n >= 4) {
        std::memcpy(to, from, 4);
        std::memcpy(to + n - 4, from + n - 4, 4);
    } else if (n > 0) {
        to[0] = from[0];
        to[n / 2] = from[n / 2];
        to[n - 1] = from[n - 1];
    }
}

// The most characters the description can have with these values.
size_t BOUND(const Describe& d, std::initializer_list<Arg> args) {
    if (!d.texts) return d.most;
    size_t n = d.fixed;
    for (const Arg& a : args) n += a.text ? static_cast<size_t>(a.value) : MOSTNUMBER;
    return n;
}

// The description into `out`, which has room for all of it and 16 bytes
// more; returns its length.
size_t FILLWHOLE(char* out, const Describe& d, std::initializer_list<Arg> args) {
    char* at = out;
    const Arg* arg = args.begin();
    for (const Describe::Piece* piece = d.piece; piece < d.piece + d.n; ++piece) {
        if (piece->kind == Describe::LITERAL) {
            COPYSHORT(at, piece->text, piece->len);
            at += piece->len;
            continue;
        }
        if (arg == args.end()) break;  // (a row and its handler agree on the slots)
        const Arg& a = *arg++;
        if (piece->kind == Describe::TEXT) {
            COPYSHORT(at, a.text, static_cast<size_t>(a.value));
            if (a.spaced) BLANKS(at, static_cast<size_t>(a.value));
            at += a.value;
        } else {
            at += NUMBER(at, *piece, a.value);
        }
    }
    return static_cast<size_t>(at - out);
}

// The description into [out, out + MOSTDESC), cut there; returns its length.
size_t FILLCUT(char* out, const Describe& d, std::initializer_list<Arg> args) {
    size_t len = 0;
    auto put = [&](const char* from, size_t n) {
        n = std::min(n, MOSTDESC - len);
        std::memcpy(out + len, from, n);
        len += n;
    };
    const Arg* arg = args.begin();
    for (const Describe::Piece* piece = d.piece; piece < d.piece + d.n; ++piece) {
        if (piece->kind == Describe::LITERAL) {
            put(piece->text, piece->len);
            continue;
        }
        if (arg == args.end()) break;
        const Arg& a = *arg++;
        if (piece->kind == Describe::TEXT) {
            size_t from = len;
            put(a.text, static_cast<size_t>(a.value));
            if (a.spaced) BLANKS(out + from, len - from);
        } else {
            char number[MOSTNUMBER + 256];
            put(number, NUMBER(number, *piece, a.value));
        }
    }
    return len;
}

}  // namespace

// A description that cannot be longer than 255 characters, where the
// output buffer has room for it, is written there in place without a
// check of its length; any other is made aside, cut to 255 characters,
// and put through the buffer.
void SHOWDESC(Shown how, const Describe& d, std::initializer_list<Arg> args) {
    if (!SHOWING()) return;
    const size_t open = how == INLINE ? 1 : 3;
    size_t bound = BOUND(d, args);
    if (bound <= MOSTDESC && static_cast<size_t>(OUTLIM - OUTPOS) >= 3 + bound + 3 + 16) {
        char* out = OUTPOS;
        std::memcpy(out, "\r\n[", 4);
        char* at = out + open - 1;
        *at = '[';
        size_t len = FILLWHOLE(at + 1, d, args);
        std::memcpy(at + 1 + len, "]\r\n", 4);
        OUTPOS = at + 1 + len + open;
        return;
    }
    char aside[3 + MOSTDESC + 3];
    std::memcpy(aside, "\r\n[", 3);
    char* at = aside + open - 1;
    *at = '[';
    size_t len = FILLCUT(at + 1, d, args);
    std::memcpy(at + 1 + len, "]\r\n", 3);
    PUT(aside, static_cast<size_t>(at + 1 + len - aside) + open);
}

void SHORTSEQ(const Fixed& row) {
    SETWHITE(row.wordclass);
    GETESC(row.name);
    if (row.hdrchk) HDRCHK(row.name);
    SHOWDESC(row.shown, row.text, {});
}

int16_t NUMFIELDS(int code, const char* name, const Format& format, int need, bool countinI3) {
    Quick got;
    if (FASTSEQS && QUICKSEQ(format, need, code, got)) {
        static int16_t* const INTO[] = {&I1, &I2, &I3, &I4, &I5, &I6, &I7, &I8, &I9};
        for (int i = 0; i < got.count; ++i) *INTO[i] = static_cast<int16_t>(got.number[i]);
        if (countinI3) I3 = got.count;
        return got.count;
    }
    int16_t count = GETFLDS(format, {I1, I2, I3, I4, I5, I6, I7, I8, I9});
    if (countinI3) I3 = count;
    if (count < need) SYMERROR(name);
    GETEND(code, name);
    return count;
}

void DESCRIBE(const Numbers& row) {
    if (!SHOWING()) return;
    SHOWDESC(row.shown, row.text, {I1, I2, I3, I4, I5, I6, I7, I8, I9});
}

void NUMBERS(const Numbers& row) {
    SETWHITE(row.wordclass);
    NUMFIELDS(row.code, row.name, row.format, row.need);
    DESCRIBE(row);
}

void TEXTFIELDS(const Strings& row, Text (&texts)[MAXTEXTS]) {
    SETWHITE(row.wordclass);
    for (auto& t : texts) t[0] = 0;
    size_t size = row.size < sizeof(Text) ? row.size : sizeof(Text);  // never past a buffer
    Quick got;
    if (FASTSEQS && QUICKSEQ(row.format, row.need, row.code, got)) {
        // The texts are kept only where they are shown.
        if (!SHOWING()) return;
        for (int i = 0; i < got.count; ++i) {
            size_t n = std::min<size_t>(got.len[i], size - 1);
            std::memcpy(texts[i], got.text[i], n);
            texts[i][n] = 0;
            if (row.spaced & (1u << i)) SPACE(texts[i]);
        }
        return;
    }
    int16_t count = GETFLDS(row.format, {Field(texts[0], size), Field(texts[1], size), Field(texts[2], size),
                                         Field(texts[3], size), Field(texts[4], size)});
    if (count < row.need) SYMERROR(row.name);
    GETEND(row.code, row.name);
    for (int i = 0; i < MAXTEXTS; ++i)
        if (row.spaced & (1u << i)) SPACE(texts[i]);
}

// Where the description is shown and the sequence lies in the block, the
// fields go into it from where they lie, with no copy kept of them: each
// as a text of at most its buffer's size less one, empty when its first
// byte is a zero byte, as the kept text would be.
void STRINGS(const Strings& row) {
    Quick got;
    if (SHOWING() && FASTSEQS && QUICKSEQ(row.format, row.need, row.code, got)) {
        size_t most = (row.size < sizeof(Text) ? row.size : sizeof(Text)) - 1;
        auto field = [&](int i) {
            if (i >= got.count || got.text[i][0] == 0) return Arg("", 0, false);
            return Arg(reinterpret_cast<const char*>(got.text[i]), std::min<size_t>(got.len[i], most),
                       (row.spaced >> i) & 1);
        };
        SHOWDESC(row.shown, row.text, {field(0), field(1), field(2), field(3), field(4)});
        return;
    }
    Text texts[MAXTEXTS];
    TEXTFIELDS(row, texts);
    if (!SHOWING()) return;
    SHOWDESC(row.shown, row.text, {texts[0], texts[1], texts[2], texts[3], texts[4]});
}
