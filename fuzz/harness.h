// What the fuzz targets share: the document stream fed from memory, in
// one piece or in pieces of chosen sizes; standard output caught in a
// memory file; the shape that every fatal message must have.
//
// The targets are linked with --wrap=read: reads of the descriptor that
// FEED opens are served from the fuzzer's input in the pieces it chose,
// every other read goes to the system.  So a small input still crosses
// block boundaries of the stream, at places the fuzzer picks, and the
// same input always gives the same reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace harness {

// Once, from LLVMFuzzerInitialize: standard output into a memory file.
void init();

// Opens the document stream on [data, data+size) as one block: a copy of
// the bytes with the stop byte after them and nothing more, so that the
// sanitizer sees any read past it.
void feedwhole(const uint8_t* data, size_t size);

// Opens the document stream on [data, data+size), served in pieces whose
// sizes follow from `seed` (from one byte to the whole rest).
void feedpieces(const uint8_t* data, size_t size, uint64_t seed);

// Where the stream stands after feedwhole of `size` bytes: the bytes consumed.
size_t consumed(size_t size);

// Puts n bytes of FILLER into the output buffer (n < out_block), so that
// the output that follows reaches the buffer's end after a few bytes and
// is flushed, or written past the buffer, in the middle of the run.
constexpr char FILLER = '=';
void prefill(size_t n);

// What was written to standard output since the last call, without the
// first `filled` bytes, which must be the FILLER that prefill put there.
std::string takeoutput(size_t filled = 0);

// A fatal message of the document: the bell, two line ends, one of the two
// framing messages with an upper-case sequence name, one line end.
bool isframing(const char* message);

// How a scan of the document ended: whole, or with a fatal message.
struct Ending {
    bool fatal = false;
    std::string message;
};

// Runs `scan` (count_doc or list_doc) to the end of the document and flushes
// the output; a fatal end must give the exit status 1 and a framing message.
Ending scantoend(void (*scan)());

// FNV-1a, for choices that follow from the input.
uint64_t hash(const uint8_t* data, size_t size);

// A small deterministic generator for the choices.
struct Rng {
    uint64_t s;
    uint64_t next() {
        uint64_t z = (s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
};

// Ends the run with a report when a check fails: the fuzzer keeps the input.
[[noreturn]] void fail(const char* what);
inline void check(bool ok, const char* what) {
    if (!ok) fail(what);
}

}  // namespace harness
