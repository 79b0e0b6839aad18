// Counting a run of text between two sequences, in bulk.
//
// Within a run the counting condition and the word classes cannot change
// (they change only at sequences), so the driver counts a whole run at
// once: its line feeds, and its word starts (a word byte after a separator,
// a line feed, a class-1 sequence or the start of the document).  The run
// never holds the escape byte 0x7F.
#pragma once

#include <cstddef>
#include <cstdint>

struct RunCounts {
    uint64_t lines;
    uint64_t words;
};

// Separators and the line feed end a word; every other byte is a word byte.
inline bool ISWORD(uint8_t b) { return !(b == ' ' || b == '\t' || b == '\r' || b == '\f' || b == '\n'); }

// Counts [p, p+n).  `inword` says whether the byte before p was a word
// byte (or the run follows a transparent sequence inside a word), and
// leaves saying whether the last byte of the run is one.
using TextRunFn = RunCounts (*)(const uint8_t* p, size_t n, bool& inword);

RunCounts TEXTRUN_PLAIN(const uint8_t* p, size_t n, bool& inword);

// The kernel this processor runs best, chosen once at start-up.
TextRunFn PICKRUN();
