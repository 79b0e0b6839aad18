// The scan state: globals of the library, created with the process.
//
// The library is compiled twice from the same sources.  SEQSCAN_COUNTER=1
// gives seqcount's build (word classes, FORMATTE and the counters exist,
// descriptions and text are off); SEQSCAN_COUNTER=0 gives seqshow's build.
#pragma once

#include <cstdint>

namespace seqscan::core {

#ifndef SEQSCAN_COUNTER
#error "build seqscan with SEQSCAN_COUNTER=1 (seqcount) or SEQSCAN_COUNTER=0 (seqshow)"
#endif

inline constexpr bool counter_build = SEQSCAN_COUNTER != 0;

extern int16_t INBODY;                              // a TOP sequence has been met
extern int16_t NOTE;                                // footnotes opened so far
extern int16_t ENV[16];                             // open environments of the block sequences
extern char SEQ[256];                               // description of the current sequence
extern int16_t I1, I2, I3, I4, I5, I6, I7, I8, I9;  // numeric fields
extern int16_t SHOWSEQS;                            // write descriptions
extern int16_t SHOWTEXT;                            // write the document's text

// Descriptions are written only while SHOWSEQS is set.  seqcount's build
// never sets it, so there the answer is known when the program is
// compiled, and every description is left out with the work of making it.
inline bool showing() { return !counter_build && SHOWSEQS; }

// seqcount's build only: defined there, and named elsewhere only inside
// `if constexpr (counter_build)`, so seqshow's build neither has nor pays for them.
extern int16_t FORMATTE;  // a FILE_ID sequence has been met
extern int16_t ISWHITE;   // word class of the last sequence: 1 ends a word, 2 is transparent
extern int64_t CHARS;     // characters of the current document
extern int64_t WORDS;     // words of the current document
extern int64_t LINES;     // lines of the current document

// A handler stores its word class first thing (seqcount only).
inline void set_white(int16_t word_class) {
    if constexpr (counter_build) ISWHITE = word_class;
}

// Put every item of the scan state back to its start value (tests, fuzzers).
void scan_reset();

}  // namespace seqscan::core
