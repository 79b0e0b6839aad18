// The document stream and the framing of sequences.
//
// Raw bytes from one file descriptor, read in large blocks.  GETBYTE yields
// 0..255, or ENDVALUE once the data is exhausted, and ENDVALUE again on every
// later read.  UNGETB gives back the byte that the last GETBYTE yielded; the
// field reader is its only user and never gives back ENDVALUE.
// INPOS..INEND are the bytes read from the file and not yet consumed; the
// drivers scan them in bulk and move INPOS past what they have handled.
#pragma once

#include <cstddef>
#include <cstdint>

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

// The framing of a sequence, read from the stream.
void GETESC(const char* name);            // skip through the next 0x7F
void GETEND(int code, const char* name);  // skip through the closing code, then GETESC
void SPACE(char* text);                   // stored blanks 0xFF back to 0x20
