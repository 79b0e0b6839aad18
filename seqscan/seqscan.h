// seqscan: the scanning core shared by seqcount and seqshow.
//
// A Vellumet document is text with embedded sequences: the escape byte 0x7F,
// a code byte, and either a trailing escape (short sequence) or a payload,
// the code byte again and a trailing escape (symmetrical sequence).
//
// This header declares everything the handlers and the two drivers share:
// the document stream, the framing routines, the fatal errors, the output
// buffer, the scan state, the field reader GETFLDS and the table HANDLERS.
//
// The library is compiled twice from the same sources.  SEQSCAN_COUNTER=1
// gives seqcount's build (word classes, FORMATTE and the counters exist,
// descriptions and text are off); SEQSCAN_COUNTER=0 gives seqshow's build.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "seqscan/format.h"

#ifndef SEQSCAN_COUNTER
#error "build seqscan with SEQSCAN_COUNTER=1 (seqcount) or SEQSCAN_COUNTER=0 (seqshow)"
#endif

inline constexpr bool COUNTER = SEQSCAN_COUNTER != 0;

// ---------------------------------------------------------------------------
// The document stream
//
// Raw bytes from one file descriptor, read in large blocks.  GETBYTE yields
// 0..255, or ENDVALUE once the data is exhausted, and ENDVALUE again on every
// later read.  UNGETB gives back the byte that the last GETBYTE yielded; the
// field reader is its only user and never gives back ENDVALUE.
// INPOS..INEND are the bytes read from the file and not yet consumed; the
// drivers scan them in bulk and move INPOS past what they have handled.

inline constexpr int ENDVALUE = -1;
inline constexpr size_t INBLOCK = 256 * 1024;

extern const uint8_t* INPOS;
extern const uint8_t* INEND;

// The byte that stands right after the last byte of every block the stream
// holds, at INEND: neither white space, nor a digit, nor a sign, so that a
// field read from the block stops at the block's end by itself.  A zero
// byte, so that the buffer needs no other start value.
inline constexpr uint8_t STOPBYTE = 0;

// The most bytes one read of the document asks for: a whole block, INBLOCK.
// Tests make it small, so that sequences cross the edges of blocks.
extern size_t READMOST;

// Blocks taken so far, a new document's first included: bytes kept from
// a block (the counter's step masks) are stale once it changes.
extern uint32_t BLOCKNO;

void OPENDOC(int fd, const char* name);  // read the next document from fd
bool NEXTBLK();                          // refill; false at the end of data

// The message of an input that is standard output's own file (ISOUTPUT,
// platform.h), after its name.
inline constexpr char INISOUT[] = ": input is output\r\n";

inline bool MORE() { return INPOS < INEND || NEXTBLK(); }
inline int GETBYTE() { return MORE() ? *INPOS++ : ENDVALUE; }
inline void UNGETB() { --INPOS; }

// ---------------------------------------------------------------------------
// Framing and fatal errors

void GETESC(const char* name);            // skip through the next 0x7F
void GETEND(int code, const char* name);  // skip through the closing code, then GETESC
void SPACE(char* text);                   // stored blanks 0xFF back to 0x20

// ERROR formats "\a\r\n\r\n%s%s\r\n" into the fatal message and unwinds to
// the driver by throwing Fatal.  The driver calls FATALEND, which flushes
// standard output, writes the message to standard error and yields the exit
// status 1.  So a fatal error behaves as ending the process, while tests and
// fuzzers can catch it and go on.
struct Fatal {};
[[noreturn]] void ERROR(const char* first, const char* second);
[[noreturn]] void SYMERROR(const char* name);
[[noreturn]] void ESCERROR(const char* name);
int FATALEND();                                 // with the output, which it flushes (output.cpp)
const char* FATALMSG();                         // the message of the last fatal error
inline constexpr size_t FATALMAX = 132 * 1024;  // a message, terminator included

// ---------------------------------------------------------------------------
// Output
//
// Standard output goes through one fixed buffer, written in large blocks.
// A failed write is fatal ("Write Error : standard output"); after it,
// further output is dropped so that the fatal path cannot fail twice.
// WARN flushes standard output first, so that a warning stands where it
// arose when both streams go to one place.

inline constexpr size_t OUTBLOCK = 256 * 1024;
extern char* OUTPOS;
extern char* const OUTLIM;

void OUTFLUSH();
bool WRITEALL(int fd, const char* p, size_t n);  // all n bytes, or false
void OUTSLOW(const char* text, size_t n);
inline void PUT(const char* text, size_t n) {
    if (n <= static_cast<size_t>(OUTLIM - OUTPOS)) {
        std::memcpy(OUTPOS, text, n);
        OUTPOS += n;
    } else {
        OUTSLOW(text, n);
    }
}
void PUTTEXT(const char* text);  // a zero-terminated text
inline void PUTBYTE(char c) {
    if (OUTPOS == OUTLIM) OUTFLUSH();
    *OUTPOS++ = c;
}
void WARN(const char* first, const char* second);  // "\a\r\n%s%s\r\n" on stderr
extern int WARNFD;                                 // where warnings go: standard error (fuzzers catch them elsewhere)
void OUTRESET();                                   // empty buffer, failure forgotten (tests and fuzzers)

// ---------------------------------------------------------------------------
// Scan state: globals of the library, created with the process.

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
inline bool SHOWING() { return !COUNTER && SHOWSEQS; }

// seqcount's build only: defined there, and named elsewhere only inside
// `if constexpr (COUNTER)`, so seqshow's build neither has nor pays for them.
extern int16_t FORMATTE;  // a FILE_ID sequence has been met
extern int16_t ISWHITE;   // word class of the last sequence: 1 ends a word, 2 is transparent
extern int64_t CHARS;     // characters of the current document
extern int64_t WORDS;     // words of the current document
extern int64_t LINES;     // lines of the current document

// A handler stores its word class first thing (seqcount only).
inline void SETWHITE(int16_t wordclass) {
    if constexpr (COUNTER) ISWHITE = wordclass;
}

// Put every item of the scan state back to its start value (tests, fuzzers).
void SCANRESET();

// ---------------------------------------------------------------------------
// Dispatch

using SequenceHandler = void (*)();
extern const std::array<SequenceHandler, 256> HANDLERS;

void INVALID();
void RESERVED();

// The driver has read an escape byte and then `code`.  An escape that is the
// last byte of the document has no code byte; it is taken for an unassigned
// code, whose GETESC then meets the end of the stream.
inline void DISPATCH(int code) { (code == ENDVALUE ? INVALID : HANDLERS[code])(); }

void HDRCHK(const char* name);
int16_t ENVCHANG(int n);
void PUTALONE(const char* text);  // "\r\n[%s]\r\n" while SHOWSEQS
void PUTSEQ(const char* text);    // "[%s]" while SHOWSEQS

// ---------------------------------------------------------------------------
// The field reader

// One destination of GETFLDS: a 16-bit or 32-bit integer, or a text buffer.
// A text keeps at most size-1 bytes and its terminator; the rest of an
// over-long field is still consumed, so the framing is unchanged.
struct Field {
    enum Kind : uint8_t { I16, I32, TEXT };
    Kind kind;
    void* at;
    size_t size;
    Field(int16_t& v) : kind(I16), at(&v), size(sizeof v) {}
    Field(int32_t& v) : kind(I32), at(&v), size(sizeof v) {}
    Field(char* text, size_t n) : kind(TEXT), at(text), size(n) {}
    template <size_t N>
    Field(char (&text)[N]) : kind(TEXT), at(text), size(N) {}
};

// A format read once into its conversions: each a string, or a number
// with the most digits it takes ("%1d" to "%5d" their width, "%6D" 6,
// "%8ld" 8, "%d" 11).  Blanks only separate conversions and are dropped.
// A handler's row holds its format as one of these, made from the literal
// when the program is compiled, so that reading a sequence's fields does
// not read the format's text again.
struct Format {
    static constexpr int MOST = 9;  // conversions in a format, at most
    struct Conversion {
        bool text;
        uint8_t width;
    };
    Conversion conv[MOST] = {};
    uint8_t n = 0;

    constexpr Format() = default;
    consteval Format(const char* text) : Format(PARSE(text)) {}

    // The conversions of `text`; a format with more than MOST of them
    // keeps the first MOST.
    static constexpr Format PARSE(const char* f) {
        Format fmt;
        while (*f) {
            if (*f++ != '%') continue;  // a blank of the format reads nothing
            int width = 0;
            while (*f >= '0' && *f <= '9') width = width * 10 + (*f++ - '0');
            if (*f == 'l') ++f;
            bool text = *f++ == 's';
            if (fmt.n < MOST) fmt.conv[fmt.n++] = {text, static_cast<uint8_t>(text ? 0 : width ? width : 11)};
        }
        return fmt;
    }
};

// Reads the fields that `format` names, in order, into `into` (one
// destination per conversion; extra destinations are left alone).  Returns
// the count converted, or -1 when the stream ends before the first field.
int16_t GETFLDS(const Format& format, std::initializer_list<Field> into);
inline int16_t GETFLDS(const char* format, std::initializer_list<Field> into) {
    return GETFLDS(Format::PARSE(format), into);
}

// Whole sequences read from the block
//
// A sequence whose fields, closing code and trailing escape all lie in the
// buffered bytes is read there at once (the catalogue's shapes, with the
// block source of reader.h); at a block edge, or wherever anything is
// malformed, the handler reads it from the stream instead, with the same
// rules.  FASTSEQS is set in both programs; tests and fuzzers clear it to
// hold the two ways to each other.
extern bool FASTSEQS;
