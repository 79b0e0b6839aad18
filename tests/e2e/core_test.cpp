// Whole-program cases for the framing, the dispatch and the two drivers.
#include <gtest/gtest.h>

#include "doc.h"
#include "run.h"

using doctest::byte;
using doctest::doc;
using doctest::mark;
using doctest::seq;
using runtest::Result;
using runtest::run;

namespace {

const std::string SIGNON = "Vellumet word count program\r\n\r\n";
const std::string ENDLINE = "\r\n[----- END OF FILE -----]\r\n";

[[maybe_unused]] std::string counts(long lines, long words, long chars) {
    char buf[200];
    std::snprintf(buf, sizeof buf,
                  "  Lines:       %6ld\r\n  Words:       %6ld\r\n  Characters:  %6ld\r\n", lines,
                  words, chars);
    return buf;
}

std::string fatal(const std::string& text) { return "\a\r\n\r\n" + text + "\r\n"; }

struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string input;
    Result expected;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

class Seqshow : public testing::TestWithParam<Case> {};

TEST_P(Seqshow, ListsByteForByte) {
    const Case& c = GetParam();
    EXPECT_EQ(run(runtest::seqshow(), c.args, c.input), c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Listing, Seqshow, testing::Values(
    Case{"empty input: the end line alone", {}, "", {ENDLINE, "", 0}},
    Case{"LF line ends become CR LF", {}, "one\ntwo\n", {"one\r\ntwo\r\n" + ENDLINE, "", 0}},
    Case{"a bold mark between two words", {}, doc("a", mark(0x05), "b"), {"a[B]b" + ENDLINE, "", 0}},
    Case{"a reserved code on a line of its own", {}, doc(byte(0x7F), byte(0x00), byte(0x7F)),
         {"\r\n[Reserved Sequence]\r\n" + ENDLINE, "", 0}},
    Case{"cut off inside a sequence", {}, doc("ab", byte(0x7F), byte(0x05)),
         {"ab", fatal("Missing Trailing Escape : BOLD"), 1}}));

}  // namespace
