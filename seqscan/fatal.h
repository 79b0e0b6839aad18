// Fatal errors.
//
// ERROR formats "\a\r\n\r\n%s%s\r\n" into the fatal message and unwinds to
// the driver by throwing Fatal.  The driver calls fatal_end (output.h), which flushes
// standard output, writes the message to standard error and yields the exit
// status 1.  So a fatal error behaves as ending the process, while tests and
// fuzzers can catch it and go on.
#pragma once

#include <cstddef>

namespace seqscan::core {

struct Fatal {};
[[noreturn]] void ERROR(const char* first, const char* second);
[[noreturn]] void SYMERROR(const char* name);
[[noreturn]] void ESCERROR(const char* name);
const char* fatal_message();                     // the message of the last fatal error
inline constexpr size_t fatal_max = 132 * 1024;  // a message, terminator included

}  // namespace seqscan::core
