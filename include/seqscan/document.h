// seqscan: reading Vellumet documents.
//
// A Vellumet document is text with format sequences in it: the escape
// byte 0x7F, a code byte, parameters, and a closing.  read_file,
// read_fd and read_memory read one document from its first byte to its
// end and hand what it holds to a Reader, in document order:
//
//   - its text, in runs (Text): the document's own bytes, and the line
//     ends, soft spaces, non-breaking spaces and soft line ends resolved
//     into the blanks and line feeds they stand for;
//   - each sequence, as one event (Sequence): its code, its name, its
//     values as read and converted, its byte offset and length, whether
//     it opened or closed a block, and its description as the lister
//     seqshow writes it;
//   - each warning (Problem), and the fatal error that ends the read of a
//     malformed document, with the offset of the sequence at fault and
//     the message exactly as seqcount and seqshow report it.
//
// The library reads through the same stream, dispatch and sequence
// handlers as seqshow, so that its events say what seqshow lists.  It
// keeps its state in the globals of the library: one document is read at
// a time in a process, and a Reader's functions must not start another
// read.  Nothing is allocated per document or per sequence; the pointers
// in an event are valid until the function it was handed to returns.
#pragma once

#include <cstddef>
#include <cstdint>

// What the library exports: the names of this header and of the C
// interface <seqscan/seqscan.h>, and nothing else.  The library is built
// with every other name hidden, so that a program's own names never meet
// the library's inner ones, in the static library or the shared one.  On
// Windows a program that links the DLL defines SEQSCAN_SHARED (the CMake
// package's seqscan::shared does), so that the names are imported.
#ifndef SEQSCAN_API
#if defined(_WIN32) || defined(__CYGWIN__)
#if defined(SEQSCAN_BUILDING)
#define SEQSCAN_API __declspec(dllexport)
#elif defined(SEQSCAN_SHARED)
#define SEQSCAN_API __declspec(dllimport)
#else
#define SEQSCAN_API
#endif
#elif defined(__GNUC__)
#define SEQSCAN_API __attribute__((visibility("default")))
#else
#define SEQSCAN_API
#endif
#endif

namespace seqscan {

inline constexpr int version_major = 1;
inline constexpr int version_minor = 1;
inline constexpr int version_patch = 0;
SEQSCAN_API const char* version();  // "1.1.0"

// What a run of text stands for.  Every kind has bytes, so that a reader
// that only wants the text may join the runs as they come.
enum class TextKind : uint8_t {
    Bytes,        // the document's own bytes, none of them a line feed, a backspace or the escape byte
    LineEnd,      // a line feed of the document: "\n"
    SoftLine,     // a line end the editor made when it wrapped the line (SOFTLINE): "\n"
    SoftSpace,    // a blank the editor made when it justified the line (SOFTSPACE): " "
    NonBreaking,  // a blank no line may be broken at (NONBREAK): " "
    Overprint,    // a line end after which the next line is printed over this one (OVERPRINT): "\n"
    Backspace,    // a backspace, which prints the next character over the one before: "\b"
};

struct Text {
    TextKind kind;
    const char* bytes;  // Bytes: as the document holds them, in its own character set
    size_t size;
    uint64_t offset;  // of the first byte in the document; of the sequence for a resolved one
};

// One value of a sequence, as its description shows it: a number, or a
// text (a file name, a title, a merge variable's name, "ON" or "OFF"),
// its stored blanks turned back into blanks.  A text is at most 255 bytes.
struct Value {
    enum Kind : uint8_t { Number, String };
    Kind kind;
    long number;
    const char* text;  // a String's bytes (not zero-terminated); nullptr for a Number
    size_t size;
};

// Whether a block sequence (a header, a footer, a footnote, a comment, a
// level, an appendix, a contents summary, a figure, a table) opened its
// block or closed it.  The copies of one code alternate: the first opens.
enum class Block : uint8_t { None, Opened, Closed };

// Where the lister shows a description: among the text, or on a line of its own.
enum class Placement : uint8_t { Inline, Alone };

struct Sequence {
    uint8_t code;
    const char* name;  // the name its messages carry: "BOLD", "FILE_ID"; "INVALID", "RESERVED"
    uint64_t offset;   // of its escape byte
    uint64_t size;     // its bytes, from the escape byte through the trailing escape
    Block block;
    int environment;  // a block sequence's environment number, 0 to 15; -1 for any other
    Placement placement;
    const Value* values;  // in the order its description shows them
    size_t value_count;
    const char* description;  // as the lister writes it, without the square brackets
    size_t description_size;
    const char* listing;  // every byte `seqshow -t` writes for it, line ends CR LF
    size_t listing_size;
};

// A warning, or the fatal error that ends the read.
struct Problem {
    uint64_t offset;      // of the sequence at fault, or where the stream stood
    const char* message;  // "Nested environments", "Missing Trailing Escape : BOLD"
    const char* report;   // exactly as the programs write it on standard error
    size_t report_size;
};

// What a program does with a document: each function is called in
// document order, and does nothing unless overridden.
class SEQSCAN_API Reader {
public:
    virtual ~Reader() = default;
    virtual void text(const Text&) {}
    virtual void sequence(const Sequence&) {}
    virtual void warning(const Problem&) {}
    virtual void fatal(const Problem&) {}  // the last call of a read that fails
};

struct Result {
    bool ok;        // the whole document was read; false after Reader::fatal
    uint64_t size;  // the bytes read
};

// A document from a file, from a descriptor left open (its name is the
// one messages carry), or from memory.  A file that cannot be opened or
// read, or a malformed document, is a fatal error: Reader::fatal, then
// ok false.  An exception thrown by the Reader leaves the read through
// its caller, the library ready for the next read.
SEQSCAN_API Result read_file(const char* path, Reader& reader);
SEQSCAN_API Result read_fd(int fd, const char* name, Reader& reader);
SEQSCAN_API Result read_memory(const void* data, size_t size, Reader& reader);

}  // namespace seqscan
