/*
 * Asks iconv about one byte value at a time and keeps the answers, so that text can later be
 * converted by table lookup alone. The load goes through the values in order: below 0x80 an entry
 * is the byte itself and iconv only confirms the printable ones, from 0x80 up iconv's output
 * becomes the entry. The first reason to refuse the set ends the loop and leaves the later entries
 * unbuilt.
 */
#include "charset.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>

namespace seqconv {

namespace {

void set_bad(Glyph& g) {
    std::memcpy(g.utf8, replacement, 3);
    g.size = 3;
    g.bad = true;
}

// A C1 control (U+0080 to U+009F) in UTF-8: 0xC2 then 0x80 to 0x9F.
bool is_c1(const Glyph& g) {
    return g.size == 2 && static_cast<uint8_t>(g.utf8[0]) == 0xC2 && static_cast<uint8_t>(g.utf8[1]) < 0xA0;
}

enum class Converted { Ok, NoCharacter, Incomplete };

// One byte through iconv, from its initial state.
Converted convert_one(iconv_t cd, uint8_t byte, Glyph& g) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char in[1] = {static_cast<char>(byte)};
    char* ip = in;
    size_t il = 1;
    char* op = g.utf8;
    size_t ol = sizeof g.utf8;
    if (iconv(cd, &ip, &il, &op, &ol) == static_cast<size_t>(-1)) {
        // The single byte begins a longer character, as 0x81 does in Shift_JIS, so the whole set
        // is refused rather than this one byte.
        if (errno == EINVAL) return Converted::Incomplete;
        return Converted::NoCharacter;  // EILSEQ, or E2BIG: more than a glyph holds
    }
    // A stateful set may hold output back until its state is reset.
    if (iconv(cd, nullptr, nullptr, &op, &ol) == static_cast<size_t>(-1)) return Converted::NoCharacter;
    // Both calls above moved op, so the size counts held-back output too; a byte that yields
    // nothing, such as a shift code, is no character.
    g.size = static_cast<uint8_t>(op - g.utf8);
    return g.size > 0 ? Converted::Ok : Converted::NoCharacter;
}

}  // namespace

const char* Charset::load(const char* name) {
    if (std::strlen(name) >= sizeof name_) return "is no character set iconv knows";
    std::strcpy(name_, name);
    iconv_t cd = iconv_open("UTF-8", name);
    if (cd == reinterpret_cast<iconv_t>(-1)) return "is no character set iconv knows";
    const char* why = nullptr;
    for (int b = 0; b < 256 && !why; ++b) {
        Glyph& g = glyphs_[b];
        g = {};
        if (b < 0x80) {
            g.utf8[0] = static_cast<char>(b);
            g.size = 1;
            if (b < 0x20 && b != '\t' && b != '\f') set_bad(g);
            if (b >= 0x20 && b < 0x7F) {
                Glyph check{};
                if (convert_one(cd, static_cast<uint8_t>(b), check) != Converted::Ok || check.size != 1 ||
                    check.utf8[0] != static_cast<char>(b))
                    why = "is not ASCII below 0x80";
            }
            continue;
        }
        switch (convert_one(cd, static_cast<uint8_t>(b), g)) {
            case Converted::Ok:
                // In ISO-8859-1 byte 0x85 gives C2 85 and is replaced, while 0xA0 gives C2 A0 and
                // stays.
                if (is_c1(g)) set_bad(g);
                break;
            case Converted::NoCharacter: set_bad(g); break;
            case Converted::Incomplete: why = "is not one byte a character"; break;
        }
    }
    iconv_close(cd);
    return why;
}

}  // namespace seqconv
