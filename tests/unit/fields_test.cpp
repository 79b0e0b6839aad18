// GETFLDS: counts, give-back, signs, widths and wrap-around.
#include <gtest/gtest.h>

#include "doc.h"
#include "feed.h"

using namespace seqscan::core;

using doctest::byte;
using feedtest::Feed;

namespace {

struct NumberCase {
    const char* format;
    std::string input;
    int count;
    std::vector<int> values;  // I1, I2, ... as converted
    std::string rest;         // what the stream yields afterwards
};

class NumberFields : public testing::TestWithParam<NumberCase> {};

TEST_P(NumberFields, ConvertsAndGivesBack) {
    const NumberCase& c = GetParam();
    Feed feed(c.input);
    int16_t got[3] = {0, 0, 0};
    EXPECT_EQ(GETFLDS(c.format, {got[0], got[1], got[2]}), c.count);
    for (size_t i = 0; i < c.values.size(); ++i) EXPECT_EQ(got[i], c.values[i]) << "field " << i + 1;
    EXPECT_EQ(Feed::rest(), c.rest);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Widths, NumberFields, testing::Values(
    NumberCase{"%3d %3d", "1234 5", 2, {123, 4}, " 5"},
    NumberCase{"%2d", "-12x", 1, {-12}, "x"},
    NumberCase{"%5d", "40000 ", 1, {40000 - 65536}, " "},
    NumberCase{"%1d%1d", "10", 2, {1, 0}, ""},
    NumberCase{"%1d%1d", "1 0e", 2, {1, 0}, "e"},
    NumberCase{"%d %d", "7 x", 1, {7}, "x"},
    NumberCase{"%d", "+a", 0, {}, "a"},
    NumberCase{"%d", "", -1, {}, ""},
    NumberCase{"%d %d", "  \n", -1, {}, ""},
    NumberCase{"%d %d", "12", 1, {12}, ""}));
// clang-format on

void PrintTo(const NumberCase& c, std::ostream* os) {
    *os << '"' << c.format << "\" on " << testing::PrintToString(c.input);
}

// The value is held in 32 bits; a 16-bit field keeps its low 16 bits.
// clang-format off
INSTANTIATE_TEST_SUITE_P(WrapAround, NumberFields, testing::Values(
    NumberCase{"%d", "65536 ", 1, {0}, " "},
    NumberCase{"%d", "-32769", 1, {32767}, ""},
    NumberCase{"%5d", "65535", 1, {-1}, ""},
    NumberCase{"%d", "12345678901", 1, {7221}, ""},
    NumberCase{"%d", "123456789012", 1, {7221}, "2"},
    NumberCase{"%d", "-12345678901x", 1, {-7221}, "x"},
    NumberCase{"%d", "00000000000007", 1, {0}, "007"}));
// clang-format on

// How a read ends at the end of the stream: a field cut off there still
// counts and ends the read; a field that finds nothing fails.
// clang-format off
INSTANTIATE_TEST_SUITE_P(EndOfStream, NumberFields, testing::Values(
    NumberCase{"%3d %3d", "12", 1, {12}, ""},
    NumberCase{"%2d %2d", "12", 1, {12}, ""},
    NumberCase{"%2d %2d", "123", 2, {12, 3}, ""},
    NumberCase{"%d %d", "7 ", 1, {7}, ""},
    NumberCase{"%d", "-", -1, {}, ""},
    NumberCase{"%d %d", "5 -", 1, {5}, ""},
    NumberCase{"%d", " \t\f\r\nx", 0, {}, "x"},
    NumberCase{"%d", "\vx", 0, {}, "\vx"}));
// clang-format on

// ---------------------------------------------------------------------------
// 32-bit fields

struct LongCase {
    const char* format;
    std::string input;
    int count;
    std::vector<int32_t> values;
    std::string rest;
};

void PrintTo(const LongCase& c, std::ostream* os) {
    *os << '"' << c.format << "\" on " << testing::PrintToString(c.input);
}

class LongFields : public testing::TestWithParam<LongCase> {};

TEST_P(LongFields, ConvertsAllThirtyTwoBits) {
    const LongCase& c = GetParam();
    Feed feed(c.input);
    int32_t got[2] = {0, 0};
    EXPECT_EQ(GETFLDS(c.format, {got[0], got[1]}), c.count);
    for (size_t i = 0; i < c.values.size(); ++i) EXPECT_EQ(got[i], c.values[i]) << "field " << i + 1;
    EXPECT_EQ(Feed::rest(), c.rest);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Widths, LongFields, testing::Values(
    LongCase{"%8ld %8ld", "12345678 87654321\x4c", 2, {12345678, 87654321}, "\x4c"},
    LongCase{"%8ld %8ld", "123456789", 2, {12345678, 9}, ""},
    LongCase{"%8ld", "-99999999x", 1, {-99999999}, "x"},
    LongCase{"%8ld", "+70000 ", 1, {70000}, " "},
    LongCase{"%6D", "1234567", 1, {123456}, "7"},
    LongCase{"%6D", "-654321 ", 1, {-654321}, " "},
    LongCase{"%8ld %8ld", "1 x", 1, {1}, "x"},
    LongCase{"%8ld %8ld", "", -1, {}, ""}));
// clang-format on

// Strings, numbers of both sizes, in one format.
TEST(MixedFields, StringsThenA32BitNumber) {
    Feed feed(
        "a\xFF"
        "b c 654321 \x2B\x7F");
    char first[16], second[16];
    int32_t number = 0;
    EXPECT_EQ(GETFLDS("%s %s %6D", {first, second, number}), 3);
    EXPECT_EQ(std::string(first),
              "a\xFF"
              "b");
    EXPECT_STREQ(second, "c");
    EXPECT_EQ(number, 654321);
    EXPECT_EQ(Feed::rest(), " \x2B\x7F");
}

TEST(MixedFields, StringsThenA16BitNumber) {
    Feed feed("x y -5\x4d\x7f");
    char first[16], second[16];
    int16_t number = 0;
    EXPECT_EQ(GETFLDS("%s %s %d", {first, second, number}), 3);
    EXPECT_STREQ(first, "x");
    EXPECT_STREQ(second, "y");
    EXPECT_EQ(number, -5);
    EXPECT_EQ(Feed::rest(), "\x4d\x7f");
}

// A format names at most nine fields: of a longer one the first nine are
// kept, each with its own width, and the rest is left out.
TEST(Formats, OfMoreThanNineConversionsTheFirstNineAreKept) {
    const char* ten = "%1d %2d %3d %4d %5d %s %d %8ld %6D %s";
    Format format = Format::parse(ten);
    ASSERT_EQ(format.n, Format::most_conv);
    const int widths[Format::most_conv] = {1, 2, 3, 4, 5, 0, 11, 8, 6};
    for (int i = 0; i < Format::most_conv; ++i) {
        EXPECT_EQ(format.conv[i].text, i == 5) << "conversion " << i + 1;
        EXPECT_EQ(format.conv[i].width, widths[i]) << "conversion " << i + 1;
    }
}

// A format cut right after a '%' (or its width) ends there: nothing past
// its terminator is read.
TEST(Formats, ACutConversionEndsTheFormat) {
    for (const char* cut : {"%d %", "%d %4", "%d %4l"}) {
        Format format = Format::parse(cut);
        EXPECT_EQ(format.n, 1) << cut;
    }
}

// ---------------------------------------------------------------------------
// String fields

struct TextCase {
    const char* what;
    const char* format;
    std::string input;
    int count;
    std::vector<std::string> texts;  // each field up to its terminator
    std::string rest;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.what; }

class TextFields : public testing::TestWithParam<TextCase> {};

TEST_P(TextFields, ReadsUpToWhiteSpaceOrZero) {
    const TextCase& c = GetParam();
    Feed feed(c.input);
    char got[3][32] = {"unset", "unset", "unset"};
    EXPECT_EQ(GETFLDS(c.format, {got[0], got[1], got[2]}), c.count);
    for (size_t i = 0; i < c.texts.size(); ++i) EXPECT_EQ(std::string(got[i]), c.texts[i]) << "field " << i + 1;
    EXPECT_EQ(Feed::rest(), c.rest);
}

const std::string ESC = byte(0x7F);

// clang-format off
INSTANTIATE_TEST_SUITE_P(Strings, TextFields, testing::Values(
    TextCase{"0x7F, 0xFF and the closing code belong to the field", "%s ",
             "abc" + ESC + byte(0xFF) + "d" + byte(0x51) + "e " + byte(0x51) + ESC, 1,
             {"abc" + ESC + byte(0xFF) + "d" + byte(0x51) + "e"}, " " + byte(0x51) + ESC},
    TextCase{"a form feed ends the field and is given back", "%s ", "word\f" + ESC, 1, {"word"}, "\f" + ESC},
    TextCase{"every white-space byte ends a field and is given back", "%s %s %s", "a\tb\rc\n", 3,
             {"a", "b", "c"}, "\n"},
    TextCase{"white space before a field is skipped", "%s %s", " \r\n\t\f one \n\n two ", 2,
             {"one", "two"}, " "},
    TextCase{"0x0B and 0x01 are no white space", "%s", "a\vb\x01" "c d", 1, {"a\vb\x01" "c"}, " d"},
    TextCase{"a zero byte ends the field and is consumed", "%s", doctest::doc("ab", byte(0), "cd"), 1,
             {"ab"}, "cd"},
    TextCase{"the next field starts right after the zero byte", "%s %s", doctest::doc("one", byte(0), "two x"),
             2, {"one", "two"}, " x"},
    TextCase{"a zero byte first belongs to the field, which goes on", "%s %s",
             doctest::doc(byte(0), "ab cd"), 2, {"", "cd"}, ""},
    TextCase{"a field cut off by the end counts; the next fails", "%s %s", "abc", 1, {"abc", "unset"}, ""},
    TextCase{"the end after white space: the next fails", "%s %s %s", "a b  ", 2, {"a", "b", "unset"}, ""},
    TextCase{"the end before the first field", "%s", "", -1, {"unset"}, ""},
    TextCase{"only white space before the end", "%s %s", " \r\n\t\f ", -1, {"unset"}, ""}));
// clang-format on

// The end of a field is found eight bytes at a time: wherever the end and
// bytes below 0x21 that end nothing fall in those eight, the field ends at
// the first true end, in either byte order of the machine.
TEST(TextFields, EndsAtTheFirstEndWhereverItFallsInTheWord) {
    for (size_t len = 1; len <= 24; ++len)
        for (size_t decoy = 0; decoy <= len; ++decoy)
            for (char end : {' ', '\n', '\0'}) {
                std::string field(len, 'w');
                if (decoy > 0) field[decoy - 1] = decoy % 2 ? '\v' : '\x01';  // below 0x21, ends nothing
                Feed feed(field + end + "tail\n");
                char got[32] = "unset";
                ASSERT_EQ(GETFLDS("%s", {got}), 1) << "length " << len << " decoy at " << decoy;
                ASSERT_EQ(std::string(got), field) << "length " << len << " decoy at " << decoy;
                ASSERT_EQ(Feed::rest(), (end == '\0' ? "" : std::string(1, end)) + "tail\n")
                    << "length " << len << " decoy at " << decoy;
            }
}

// A field longer than its buffer keeps what fits and its terminator, and
// is still read through to its end, so the next field is the right one.
TEST(TextFields, OverlongFieldIsCutToItsBufferAndWhollyConsumed) {
    Feed feed("abcdefgh xy");
    char small[8];
    std::memset(small, '#', sizeof small);
    char next[8] = "unset";
    EXPECT_EQ(GETFLDS("%s %s", {Field(small, 4), next}), 2);
    EXPECT_STREQ(small, "abc");
    EXPECT_EQ(std::string(small + 4, 4), "####");
    EXPECT_STREQ(next, "xy");
    EXPECT_EQ(Feed::rest(), "");
}

}  // namespace
