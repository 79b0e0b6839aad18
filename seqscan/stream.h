// The document stream and the framing of sequences.
//
// Raw bytes from one file descriptor, read in large blocks.  get_byte yields
// 0..255, or doc_end once the data is exhausted, and doc_end again on every
// later read.  unget_byte gives back the byte that the last get_byte yielded; the
// field reader is its only user and never gives back doc_end.
// in_pos..in_end (scan.h) are the bytes read from the file and not yet consumed; the
// drivers scan them in bulk and move in_pos past what they have handled.
#pragma once

#include <cstddef>
#include <cstdint>

#include "seqscan/scan.h"

namespace seqscan::core {

inline constexpr int doc_end = -1;

// The byte that stands right after the last byte of every block the stream
// holds, at in_end: neither white space, nor a digit, nor a sign, so that a
// field read from the block stops at the block's end by itself.  A zero
// byte, so that the buffer needs no other start value.
inline constexpr uint8_t stop_byte = 0;

// The most bytes one read of the document asks for: a whole block, in_block.
// Tests make it small, so that sequences cross the edges of blocks.
extern size_t read_most;

// block_no counts the blocks taken so far, a new document's first
// included: bytes kept from a block (the counter's step masks) are stale
// once it changes.

// A byte's offset in the document: the offset of the block's first byte
// and the byte's place in the block.
inline uint64_t doc_offset(const uint8_t* p) { return sc().block_offset + static_cast<uint64_t>(p - sc().in_buf); }

void open_doc(int fd, const char* name);                            // read the next document from fd
void open_memory(const uint8_t* data, size_t n, const char* name);  // or from memory
bool next_block();                                                  // refill; false at the end of data

// Bytes that are fed (Scan::feeding) run out before the document ends:
// the reader then waits for more, and reads the sequence it was in again
// from its escape byte when they have come.
struct NeedMore {};

// The message of an input that is standard output's own file (is_output,
// platform.h), after its name.
inline constexpr char in_is_out[] = ": input is output\r\n";

inline bool more_bytes() { return sc().in_pos < sc().in_end || next_block(); }
inline int get_byte() { return more_bytes() ? *sc().in_pos++ : doc_end; }
inline void unget_byte() { --sc().in_pos; }

// The framing of a sequence, read from the stream.
void GETESC(const char* name);            // skip through the next 0x7F
void GETEND(int code, const char* name);  // skip through the closing code, then GETESC
void SPACE(char* text);                   // stored blanks 0xFF back to 0x20

}  // namespace seqscan::core
