// The document's character set: what each of the 256 byte values becomes
// in UTF-8, built once at start with iconv.
//
// Bytes below 0x80 are ASCII.  Of the control bytes only the tab and the
// form feed are characters of the text; every other control byte, every
// byte iconv cannot convert and every byte that converts to a C1 control
// is no character of the set: it is written as U+FFFD and warned about.
#pragma once

#include <cstddef>
#include <cstdint>

namespace seqconv {

// One byte value in UTF-8: at most 8 bytes (a set may give more than one
// code point for a byte), or U+FFFD for a byte that is no character.
struct Glyph {
    char utf8[8];
    uint8_t size;
    bool bad;  // no character of the set: utf8 holds U+FFFD
};

inline constexpr char replacement[] = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

class Charset {
public:
    // Builds the table for `name` (as iconv spells it: CP437, ISO-8859-1).
    // Returns nullptr, or why the set cannot be used, one of the reasons
    // below: unknown to iconv (the empty name too), iconv without its
    // modules, a byte that is not one character alone (a set of several
    // bytes a character, a stateful set), or not ASCII below 0x80.
    const char* load(const char* name);
    static const char* const unknown;
    static const char* const no_modules;
    static const char* const not_single;
    static const char* const not_ascii;
    const Glyph& operator[](uint8_t b) const { return glyphs_[b]; }
    const char* name() const { return name_; }

private:
    Glyph glyphs_[256] = {};
    char name_[64] = {};
};

}  // namespace seqconv
