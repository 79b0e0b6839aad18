// Fatal errors: the message made, and the unwinding to the driver.
#include "seqscan/fatal.h"

#include <cstdio>

#include "seqscan/scan.h"

namespace seqscan::core {

// The message has room for the longest command-line word (128 KiB on the
// usual systems), so that a file name in it is never cut.
void fail_with(FatalKind kind, int error_number, const char* first, const char* second) {
    Scan& s = sc();
    std::snprintf(s.fatal_msg, sizeof s.fatal_msg, "\a\r\n\r\n%s%s\r\n", first, second);
    s.fatal_kind = kind;
    s.fatal_errno = error_number;
    throw Fatal{};
}

void ERROR(const char* first, const char* second) { fail_with(FatalKind::Other, 0, first, second); }

void SYMERROR(const char* name) { fail_with(FatalKind::Symmetrical, 0, "Symmetrical Sequence Error : ", name); }

void ESCERROR(const char* name) { fail_with(FatalKind::MissingEscape, 0, "Missing Trailing Escape : ", name); }

const char* fatal_message() { return sc().fatal_msg; }

}  // namespace seqscan::core
