// Fatal errors: the message made, and the unwinding to the driver.
#include "seqscan/fatal.h"

#include <cstdio>

namespace seqscan::core {

namespace {

// Room for the longest command-line word (128 KiB on the usual systems),
// so that a file name in a message is never cut.
char fatal_msg[fatal_max];

}  // namespace

void ERROR(const char* first, const char* second) {
    std::snprintf(fatal_msg, sizeof fatal_msg, "\a\r\n\r\n%s%s\r\n", first, second);
    throw Fatal{};
}

void SYMERROR(const char* name) { ERROR("Symmetrical Sequence Error : ", name); }

void ESCERROR(const char* name) { ERROR("Missing Trailing Escape : ", name); }

const char* fatal_message() { return fatal_msg; }

}  // namespace seqscan::core
