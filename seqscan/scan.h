// Everything one reading of a document keeps: the scan state, the stream,
// the output and the fatal message, with their fixed buffers, in one object.
//
// The programs read one document at a time on one thread: their builds
// keep one Scan for the whole process (the_scan), at an address known when
// they are linked, so that every item costs what a global costs.  The
// reading library (SEQSCAN_PARSER=1) is read by any number of threads at
// once, each with parsers of its own: there each thread names the Scan it
// is working on in current_scan, a pointer of its own that the parser sets
// for the length of each call into the library (and puts back after it, so
// that parsers may take turns on one thread, one inside the callback of
// another).  Only that pointer is per thread; the buffers are the parser's.
#pragma once

#include <cstddef>
#include <cstdint>

#include "seqscan/fatal.h"

namespace seqscan::core {

#ifndef SEQSCAN_COUNTER
#error "build seqscan with SEQSCAN_COUNTER=1 (seqcount) or SEQSCAN_COUNTER=0 (seqshow)"
#endif
inline constexpr bool counter_build = SEQSCAN_COUNTER != 0;
#if SEQSCAN_PARSER
inline constexpr bool parser_build = true;  // the reading library: each parser its own Scan
#else
inline constexpr bool parser_build = false;
#endif

inline constexpr size_t in_block = 256 * 1024;
inline constexpr size_t out_block = 256 * 1024;
struct Arg;
enum class WarnKind : uint8_t;

struct Scan {
    Scan();
    Scan(const Scan&) = delete;
    Scan& operator=(const Scan&) = delete;

    // The scan state (state.h).
    int16_t INBODY;                              // a TOP sequence has been met
    int16_t NOTE;                                // footnotes opened so far
    int16_t ENV[16];                             // open environments of the block sequences
    char SEQ[256];                               // description of the current sequence
    int16_t I1, I2, I3, I4, I5, I6, I7, I8, I9;  // numeric fields
    int16_t SHOWSEQS;                            // write descriptions
    int16_t SHOWTEXT;                            // write the document's text
    // seqcount's build only: named elsewhere only inside
    // `if constexpr (counter_build)`, so the lister's build never sets them.
    int16_t FORMATTE;  // a FILE_ID sequence has been met
    int32_t ISWHITE;   // word class of the last sequence: 1 ends a word, 2 is transparent
    int64_t CHARS;     // characters of the current document
    int64_t WORDS;     // words of the current document
    int64_t LINES;     // lines of the current document

    // The document stream (stream.h): the block read last and the stop
    // byte after it, where the drivers stand in it, and where it comes from.
    const uint8_t* in_pos;
    const uint8_t* in_end;
    uint64_t block_offset;  // the document offset of in_buf[0]
    uint32_t block_no;      // blocks taken so far
    int in_fd;
    bool ended;
    bool feeding;            // the bytes are handed over as they arrive (the reader's feed)
    bool feed_last;          // and the last of them have come
    const uint8_t* mem_pos;  // a document in memory: what is left of it
    size_t mem_left;
    const char* doc_name;

    // The output (output.h), and the reader's hooks on it.
    char* out_pos;
    bool out_failed;
    int warn_fd;
    bool (*out_sink)(const char* p, size_t n);
    void (*warn_sink)(WarnKind kind, const char* text, size_t n);
    void (*keep_values)(const Arg* args, size_t n);
    char* out_lim() { return out_buf + out_block; }

    // The fields of the sequence being read, as its handler read them, for
    // the reader's events (the library's build only): numbers as stored,
    // texts where they lie, as far as the handler keeps them.
    struct ReadField {
        bool text;
        long number;
        const uint8_t* at;
        size_t len;
    };
    bool read_kept;
    bool shown_alone;    // its description was shown on a line of its own
    int8_t env_flipped;  // the environment its block sequence opened or closed, or -1
    uint8_t read_count;
    ReadField read_fields[9];

    // The string fields of a sequence read from the stream rather than the
    // block, as far as a handler keeps them (catalogue/shapes.h).
    char stream_texts[9][256];

    // The fatal message (fatal.h), its kind and the system's error number.
    FatalKind fatal_kind;
    int fatal_errno;
    char fatal_msg[fatal_max];

    char out_buf[out_block];
    uint8_t in_buf[in_block + 1];
};

#if SEQSCAN_PARSER
#if defined(__ELF__)
#define SEQSCAN_TLS_MODEL __attribute__((tls_model("initial-exec")))
#else
#define SEQSCAN_TLS_MODEL
#endif
extern constinit thread_local Scan* current_scan SEQSCAN_TLS_MODEL;

// Makes `s` this thread's current Scan for its lifetime, and puts back
// the one before it after.
class ScanTurn {
public:
    explicit ScanTurn(Scan& s) : before_(current_scan) { current_scan = &s; }
    ~ScanTurn() { current_scan = before_; }
    ScanTurn(const ScanTurn&) = delete;
    ScanTurn& operator=(const ScanTurn&) = delete;

private:
    Scan* before_;
};
#else
extern Scan the_scan;
#endif

// The Scan at work.  One definition for both kinds of build, so that the
// function stands on one line whichever build counted it (coverage).
inline Scan& sc() {
#if SEQSCAN_PARSER
    return *current_scan;
#else
    return the_scan;
#endif
}

}  // namespace seqscan::core
