// Standard output, through one fixed buffer written in large blocks, and
// warnings on standard error.
//
// A failed write is fatal ("Write Error : standard output"); after it,
// further output is dropped so that the fatal path cannot fail twice.
// WARN flushes standard output first, so that a warning stands where it
// arose when both streams go to one place.
//
// Every writer takes its room the same way: OUTROOM(n) makes sure that n
// bytes can be written at the place it returns, flushing the buffer when
// fewer are left; the writer writes there, as far as OUTLIM at most, and
// hands OUTDONE the end of what it wrote.
#pragma once

#include <cstddef>
#include <cstring>

inline constexpr size_t OUTBLOCK = 256 * 1024;
extern char* OUTPOS;
extern char* const OUTLIM;

void OUTFLUSH();
bool WRITEALL(int fd, const char* p, size_t n);  // all n bytes, or false
void OUTSLOW(const char* text, size_t n);

inline size_t OUTFREE() { return static_cast<size_t>(OUTLIM - OUTPOS); }
inline char* OUTROOM(size_t n) {  // n at most OUTBLOCK
    if (n > OUTFREE()) OUTFLUSH();
    return OUTPOS;
}
inline void OUTDONE(char* end) { OUTPOS = end; }

// A text of any length: written into the buffer where it has room, else
// through OUTSLOW, which writes a long one straight through.
inline void PUT(const char* text, size_t n) {
    if (n > OUTFREE()) return OUTSLOW(text, n);
    char* at = OUTPOS;
    std::memcpy(at, text, n);
    OUTDONE(at + n);
}
void PUTTEXT(const char* text);  // a zero-terminated text
inline void PUTBYTE(char c) {
    char* at = OUTROOM(1);
    *at = c;
    OUTDONE(at + 1);
}
void WARN(const char* first, const char* second);  // "\a\r\n%s%s\r\n" on stderr
extern int WARNFD;                                 // where warnings go: standard error (fuzzers catch them elsewhere)
void OUTRESET();                                   // empty buffer, failure forgotten (tests and fuzzers)

// The end of a run that met a fatal error: what was written is flushed,
// then the message goes to standard error; yields the exit status 1.
int FATALEND();
