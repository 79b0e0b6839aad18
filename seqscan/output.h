// Standard output, through one fixed buffer written in large blocks, and
// warnings on standard error.
//
// A failed write is fatal ("Write Error : standard output"); after it,
// further output is dropped so that the fatal path cannot fail twice.
// warn flushes standard output first, so that a warning stands where it
// arose when both streams go to one place.
//
// Every writer takes its room the same way: out_room(n) makes sure that n
// bytes can be written at the place it returns, flushing the buffer when
// fewer are left; the writer writes there, as far as out_lim at most, and
// hands out_done the end of what it wrote.  A writer that writes as far as
// the buffer goes and no further asks for no room.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "seqscan/scan.h"

namespace seqscan::core {

void out_flush();
bool write_all(int fd, const char* p, size_t n);  // all n bytes, or false
void out_slow(const char* text, size_t n);

inline size_t out_free() { return static_cast<size_t>(sc().out_lim() - sc().out_pos); }
inline char* out_room(size_t n) {  // n at most out_block
    if (n > out_free()) out_flush();
    return sc().out_pos;
}
inline void out_done(char* end) { sc().out_pos = end; }

// A text of any length: written into the buffer where it has room, else
// through out_slow, which writes a long one straight through.
inline void put(const char* text, size_t n) {
    if (n > out_free()) return out_slow(text, n);
    char* at = sc().out_pos;
    std::memcpy(at, text, n);
    out_done(at + n);
}
void put_text(const char* text);  // a zero-terminated text
inline void put_byte(char c) {
    char* at = out_room(1);
    *at = c;
    out_done(at + 1);
}
// "\a\r\n%s%s\r\n" on standard error, or on warn_fd (scan.h: fuzzers
// catch them elsewhere).  The document reader takes what the handlers
// write (out_sink: all n bytes taken, or false) and the warnings
// (warn_sink: a warning as it would stand on standard error) for itself;
// the programs leave both at nullptr.
enum class WarnKind : uint8_t { NestedEnvironments, SequenceInBody };
void warn(WarnKind kind, const char* first, const char* second);
inline char* out_start() { return sc().out_buf; }  // the buffer's first byte
void out_reset();                                  // empty buffer, failure forgotten (tests and fuzzers)

// The end of a run that met a fatal error: what was written is flushed,
// then the message goes to standard error; yields the exit status 1.
int fatal_end();

}  // namespace seqscan::core
