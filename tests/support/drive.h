// One run of a program's loop over the document the stream has open, as
// the tests and fuzzers hold the two ways of reading to each other.
#pragma once

#include <string>

#include "seqscan/fatal.h"
#include "seqscan/output.h"
#include "seqscan/state.h"

#if SEQSCAN_COUNTER
#include "seqcount/count.h"
#else
#include "seqshow/list.h"
#endif

// The tests name the library's own functions and types unqualified.
using namespace seqscan::core;

namespace drive {

// The loop to the end of the document: seqcount's counts written after it
// as "LINES WORDS CHARS", then the output flushed.  A fatal error ends the
// run as it ends the program.  Returns the exit status: fatal_end()'s, or 0.
inline int run() {
    try {
#if SEQSCAN_COUNTER
        INWORD = false;
        count_doc();
        std::string counts =
            std::to_string(sc().LINES) + " " + std::to_string(sc().WORDS) + " " + std::to_string(sc().CHARS);
        put(counts.data(), counts.size());
#else
        list_doc();
#endif
        out_flush();
        return 0;
    } catch (const Fatal&) {
        return fatal_end();
    }
}

}  // namespace drive
