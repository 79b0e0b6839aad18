// What the programs are expected to write, and the checks that run them.
//
// A whole-program test file includes this header and says
//     using namespace expecttest;
// which also brings in the document builders (doc.h), the runner (run.h)
// and the std::string literals ("..."s).
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "doc.h"
#include "run.h"

namespace expecttest {

using namespace doctest;
using namespace runtest;
using namespace std::string_literals;

// ---------------------------------------------------------------------------
// Expected output

// seqcount's first line and the blank line after it.
inline const std::string SIGNON = "Vellumet word count program\r\n\r\n"s;
// seqshow's last line, at the end of a document that was listed whole.
inline const std::string ENDLINE = "\r\n[----- END OF FILE -----]\r\n"s;
// The escape byte that opens and ends every sequence.
inline const std::string ESC = byte(0x7F);
// TOP in a document, and as seqshow lists it.
inline const std::string TOP = mark(0x76);
inline const std::string TOPLINE = "\r\n[----- TOP OF FILE -----]\r\n"s;
// The warning for a block opened or closed while others are open.
inline const std::string NESTED = "\a\r\nNested environments\r\n"s;

// seqcount's report of one document (without the file name line).
inline std::string counts(long lines, long words, long chars) {
    char buf[200];
    std::snprintf(buf, sizeof buf, "  Lines:       %6ld\r\n  Words:       %6ld\r\n  Characters:  %6ld\r\n", lines,
                  words, chars);
    return buf;
}

// A description on a line of its own, and one within the text.
inline std::string alone(const std::string& text) { return "\r\n["s + text + "]\r\n"; }
inline std::string inl(const std::string& text) { return "["s + text + "]"; }

// The message that ends a run, and its two common forms.
inline std::string fatal(const std::string& text) { return "\a\r\n\r\n"s + text + "\r\n"; }
inline std::string symerror(const std::string& name) { return fatal("Symmetrical Sequence Error : "s + name); }
inline std::string escerror(const std::string& name) { return fatal("Missing Trailing Escape : "s + name); }

// The warning for a header sequence met after TOP.
inline std::string inbody(const std::string& name) { return "\a\r\n"s + name + " sequence in document body\r\n"; }

// `n` copies of `c`, for long strings and wide rulers.
inline std::string rep(size_t n, char c) { return std::string(n, c); }

// ---------------------------------------------------------------------------
// Cases

// A run of either program: its arguments, standard input, and the whole
// result expected.
struct Case {
    const char* what;
    std::vector<std::string> args = {};
    std::string input;
    Result expected;
};

inline void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

// seqshow on a well-formed document: the listing (end line included) and
// the warnings on standard error; the exit status is 0.
struct Listing {
    const char* what;
    std::vector<std::string> args;
    std::string input;
    std::string out;
    std::string err = "";
};

inline void PrintTo(const Listing& c, std::ostream* os) { *os << c.what; }

// seqcount on a well-formed document from standard input: the sign-on and
// these counts, the warnings on standard error; the exit status is 0.
struct Counting {
    const char* what;
    std::string input;
    long lines, words, chars;
    std::string err = "";
};

inline void PrintTo(const Counting& c, std::ostream* os) { *os << c.what; }

// A malformed document, run through both programs: seqshow lists what came
// before the fault, seqcount only its sign-on, and both end with the same
// message and exit status 1.
struct Broken {
    const char* what;
    std::string input;
    std::string listed;   // seqshow's output before the message
    std::string message;  // after the bell and the two line ends
};

inline void PrintTo(const Broken& c, std::ostream* os) { *os << c.what; }

// One sequence between "abc" and "def": two words when it ends a word, one
// when it is transparent; it adds no characters.
struct WordClass {
    const char* what;
    std::string sequence;
    long words;
};

inline void PrintTo(const WordClass& c, std::ostream* os) { *os << c.what; }

// ---------------------------------------------------------------------------
// Checks

inline void expectrun(const std::string& program, const Case& c) {
    Result r = run(program, c.args, c.input);
    EXPECT_EQ(r.out, c.expected.out) << c.what;
    EXPECT_EQ(r.err, c.expected.err) << c.what;
    EXPECT_EQ(r.status, c.expected.status) << c.what;
}

inline void expectlisting(const Listing& c) {
    Result r = run(seqshow(), c.args, c.input);
    EXPECT_EQ(r.out, c.out) << c.what;
    EXPECT_EQ(r.err, c.err) << c.what;
    EXPECT_EQ(r.status, 0) << c.what;
}

inline void expectcount(const Counting& c) {
    Result r = run(seqcount(), {}, c.input);
    EXPECT_EQ(r.out, SIGNON + counts(c.lines, c.words, c.chars)) << c.what;
    EXPECT_EQ(r.err, c.err) << c.what;
    EXPECT_EQ(r.status, 0) << c.what;
}

inline void expectfatal(const Broken& c) {
    Result shown = run(seqshow(), {}, c.input);
    EXPECT_EQ(shown.out, c.listed) << c.what;
    EXPECT_EQ(shown.err, fatal(c.message)) << c.what;
    EXPECT_EQ(shown.status, 1) << c.what;
    Result counted = run(seqcount(), {}, c.input);
    EXPECT_EQ(counted.out, SIGNON) << c.what;
    EXPECT_EQ(counted.err, fatal(c.message)) << c.what;
    EXPECT_EQ(counted.status, 1) << c.what;
}

inline void expectwordclass(const WordClass& c) {
    expectcount(Counting{c.what, doc("abc", c.sequence, "def"), 0, c.words, 6});
}

// Standard error without the lines a build that counts coverage adds
// when a limit keeps it from writing its counts at exit.
inline std::string without_coverage_notes(std::string err) {
    for (size_t at; (at = err.find("libgcov profiling error:")) != std::string::npos;)
        err.erase(at, err.find('\n', at) + 1 - at);
    return err;
}

}  // namespace expecttest
