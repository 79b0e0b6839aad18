// The field reader: the decimal and string fields of a sequence's
// payload, read from the stream by GETFLDS, or whole sequences from the
// block by the catalogue's shapes (reader.h holds the rules of both).
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace seqscan::core {

// One destination of GETFLDS: a 16-bit or 32-bit integer, or a text buffer.
// A text keeps at most size-1 bytes and its terminator; the rest of an
// over-long field is still consumed, so the framing is unchanged.
struct Field {
    enum Kind : uint8_t { Int16, Int32, Text };
    Kind kind;
    void* at;
    size_t size;
    Field(int16_t& v) : kind(Int16), at(&v), size(sizeof v) {}
    Field(int32_t& v) : kind(Int32), at(&v), size(sizeof v) {}
    Field(char* text, size_t n) : kind(Text), at(text), size(n) {}
    template <size_t N>
    Field(char (&text)[N]) : kind(Text), at(text), size(N) {}
};

// A format read once into its conversions: each a string, or a number
// with the most digits it takes ("%1d" to "%5d" their width, "%6D" 6,
// "%8ld" 8, "%d" 11).  Blanks only separate conversions and are dropped.
// A handler's row holds its format as one of these, made from the literal
// when the program is compiled, so that reading a sequence's fields does
// not read the format's text again.
struct Format {
    static constexpr int most_conv = 9;  // conversions in a format, at most
    struct Conversion {
        bool text;
        uint8_t width;
        bool wide = false;  // "%6D" and "%8ld": into a 32-bit integer
    };
    Conversion conv[most_conv] = {};
    uint8_t n = 0;

    constexpr Format() = default;
    consteval Format(const char* text) : Format(parse(text)) {}

    // The conversions of `text`; a format with more than most_conv of them
    // keeps the first most_conv.
    static constexpr Format parse(const char* f) {
        Format fmt;
        while (*f) {
            if (*f++ != '%') continue;  // a blank of the format reads nothing
            int width = 0;
            while (*f >= '0' && *f <= '9') width = width * 10 + (*f++ - '0');
            bool wide = *f == 'l' || *f == 'D';
            if (*f == 'l') ++f;
            if (!*f) break;  // a format cut after its '%' ends there
            bool text = *f++ == 's';
            if (fmt.n < most_conv)
                fmt.conv[fmt.n++] = {text, static_cast<uint8_t>(text ? 0 : width ? width : 11), wide};
        }
        return fmt;
    }
};

// Reads the fields that `format` names, in order, into `into` (one
// destination per conversion; extra destinations are left alone).  Returns
// the count converted, or -1 when the stream ends before the first field.
int16_t GETFLDS(const Format& format, std::initializer_list<Field> into);
inline int16_t GETFLDS(const char* format, std::initializer_list<Field> into) {
    return GETFLDS(Format::parse(format), into);
}

// Whole sequences read from the block
//
// A sequence whose fields, closing code and trailing escape all lie in the
// buffered bytes is read there at once (the catalogue's shapes, with the
// block source of reader.h); at a block edge, or wherever anything is
// malformed, the handler reads it from the stream instead, with the same
// rules.  fast_seqs is set in both programs; tests and fuzzers clear it to
// hold the two ways to each other.
extern bool fast_seqs;

}  // namespace seqscan::core
