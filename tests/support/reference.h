// The counting rules of the text and the listing's copy of it, one byte
// at a time, written out from the format's classes of bytes and from
// nothing in the code under test: the reference that the kernels' tests
// and the fuzz targets hold every kernel to.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "seqcount/textrun.h"

// The tests name the library's own functions and types unqualified.
using namespace seqscan::core;

namespace reference {

// Blank, tab, carriage return and form feed separate words; the line feed
// ends a line and a word.  Every other byte is a word byte.
inline bool endsword(uint8_t b) { return b == ' ' || b == '\t' || b == '\r' || b == '\f' || b == '\n'; }

// Counts [p, p+n): its line feeds, and its word bytes that follow no word
// byte.  `inword` says whether the byte before p was a word byte, and is
// left saying whether the last byte is one.
inline RunCounts count(const uint8_t* p, size_t n, bool& inword) {
    RunCounts c{0, 0};
    for (size_t i = 0; i < n; ++i) {
        bool word = !endsword(p[i]);
        c.line_feeds += p[i] == '\n';
        c.word_starts += word && !inword;
        inword = word;
    }
    return c;
}

// What a scanning kernel must do: the run up to the first escape byte
// (0x7F), counted; returns its length.
inline size_t scan(const uint8_t* p, size_t n, bool& inword, RunCounts& counts) {
    size_t len = 0;
    while (len < n && p[len] != 0x7F) ++len;
    counts = count(p, len, inword);
    return len;
}

// What the listing makes of text, one byte at a time: a line feed becomes
// CR LF; a backspace or an escape byte, which the lister's loop hands to a
// step of its own, stands as '<' or '{'.
inline std::string copied(const uint8_t* p, size_t n) {
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        if (p[i] == '\n')
            out += "\r\n";
        else if (p[i] == '\b')
            out += '<';
        else if (p[i] == 0x7F)
            out += '{';
        else
            out += static_cast<char>(p[i]);
    }
    return out;
}

}  // namespace reference
