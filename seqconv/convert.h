// One document converted: the library's events read from a Reader input
// and written in a format into a sink, the warnings and the fatal error
// reported on the way.  main.cpp runs it for each input; the fuzz target
// runs it on memory.
#pragma once

#include <seqscan/document.h>

#include <cstddef>
#include <cstdint>

#include "charset.h"
#include "sink.h"

namespace seqconv {

enum class Format { Html, Markdown, Text, Jsonl };

// "html", "md", "text", "jsonl"; false for any other word.
bool parse_format(const char* word, Format& format);

// Where the messages go: one line each, line end included.
class Diagnostics {
public:
    virtual ~Diagnostics() = default;
    virtual void line(const char* text, size_t n) = 0;
};

// What a format's writer hears of a document (the structure writer for
// html, md and text; the JSON Lines writer).  Text comes as the document's
// own bytes or as the kind of a resolved one; a CR right before a line
// end is part of the line end and never comes as text.  The runs may
// hold line feeds too (a parser reading with line_feeds_in_text), and
// their CR LF pairs, which are the line ends the writer takes itself.
class Reporter;
class Target {
public:
    virtual ~Target() = default;
    virtual void begin(const char* name) = 0;
    virtual void text(const uint8_t* bytes, size_t n, uint64_t offset) = 0;
    virtual void resolved(seqscan::TextKind kind, uint64_t offset) = 0;  // any kind but Bytes
    virtual void line_end_cr(uint64_t) {}                                // the CR of a CR LF line end
    virtual void sequence(const seqscan::Sequence& s) = 0;
    virtual void warning(uint64_t, const char*) {}
    virtual void fatal(uint64_t offset, const char* message) = 0;
    virtual void end(bool ok, uint64_t size) = 0;
};

// The conversion's own warning: a byte that is no character of the set.
class Reporter {
public:
    virtual ~Reporter() = default;
    virtual void bad_byte(uint64_t offset, uint8_t byte) = 0;
    // The bytes handed to bad_byte so far warned about, a warning a run.
    virtual void settle_bad() = 0;
};

// "byte 0xNN is no character of CHARSET", zero-terminated, into `to`
// (room for 96 bytes and the set's name).
size_t bad_byte_message(char* to, size_t room, uint8_t byte, const char* charset);

// A name or message as valid UTF-8: every byte that is not part of a
// well-formed sequence becomes U+FFFD, and so does each C1 control,
// bidirectional embedding, override or isolate, and noncharacter.  Returns the size written; `to`
// holds at least 3 times n bytes.
size_t sanitize_utf8(char* to, const char* p, size_t n);

// How to read the document: a call of read_file, read_fd or read_memory
// with the Reader it is given.
class Input {
public:
    virtual ~Input() = default;
    virtual seqscan::Result read(seqscan::Reader& reader) = 0;
};

// Whether `tag` can be a language tag: subtags of one to eight ASCII
// letters and digits joined by hyphens, the first of two to eight letters
// (en, en-GB, de-CH-1996, zh-Hant-TW).
bool is_language_tag(const char* tag);

// The language the HTML pages that follow are in, written as their lang
// ("" for none, the default); `tag` is one is_language_tag accepts, and
// lives as long as the conversions.
void set_language(const char* tag);

// The next document begins an output of its own (a file of an output
// folder): nothing separates it from the document converted before.
void begin_output();

// Converts the document `input` reads into `format`, written to `out`
// (flushed at the end); `name` is what messages and the page call it.
// Returns true when the whole document was read.  A failed write throws
// WriteError out of the read.
bool convert(Input& input, const char* name, Format format, const Charset& charset, Sink& out, Diagnostics& diag);

}  // namespace seqconv
