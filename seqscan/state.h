// The scan state: the items every handler and driver shares, members of
// the Scan at work (scan.h), under the names the format gives them.
//
// The library is compiled twice from the same sources.  SEQSCAN_COUNTER=1
// gives seqcount's build (word classes, FORMATTE and the counters exist,
// descriptions and text are off); SEQSCAN_COUNTER=0 gives seqshow's build.
#pragma once

#include <cstdint>

#include "seqscan/scan.h"

namespace seqscan::core {

// Descriptions are written only while SHOWSEQS is set.  seqcount's build
// never sets it, so there the answer is known when the program is
// compiled, and every description is left out with the work of making it.
inline bool showing() { return !counter_build && sc().SHOWSEQS; }

// A handler stores its word class first thing (seqcount, and the reader,
// which says whether a sequence ends a word).
inline void set_white(int16_t word_class) {
    if constexpr (counter_build || parser_build) sc().ISWHITE = word_class;
}

// Put every item of the scan state back to its start value (tests, fuzzers,
// the reader before each document).
void scan_reset();

}  // namespace seqscan::core
