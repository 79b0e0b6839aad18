// Fatal errors.
//
// ERROR formats "\a\r\n\r\n%s%s\r\n" into the fatal message and unwinds to
// the driver by throwing Fatal.  The driver calls fatal_end (output.h), which flushes
// standard output, writes the message to standard error and yields the exit
// status 1.  So a fatal error behaves as ending the process, while tests,
// fuzzers and the reading library catch it and go on.
#pragma once

#include <cstddef>
#include <cstdint>

namespace seqscan::core {

inline constexpr size_t fatal_max = 132 * 1024;  // a message, terminator included

// What kind of fault ended the run, for the reading library's callers: the
// message says the same in words.
enum class FatalKind : uint8_t {
    CannotOpen,     // "NAME: can't open"
    CannotRead,     // "NAME: can't read"
    MissingEscape,  // "Missing Trailing Escape : NAME"
    Symmetrical,    // "Symmetrical Sequence Error : NAME"
    WriteError,     // "Write Error : standard output"
    Other,          // any other message of ERROR
};

struct Fatal {};
[[noreturn]] void ERROR(const char* first, const char* second);
[[noreturn]] void SYMERROR(const char* name);
[[noreturn]] void ESCERROR(const char* name);
// ERROR with its kind, and the system's error number where a call failed (else 0).
[[noreturn]] void fail_with(FatalKind kind, int error_number, const char* first, const char* second);
const char* fatal_message();  // the message of the last fatal error

}  // namespace seqscan::core
