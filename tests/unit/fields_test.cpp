// GETFLDS: counts, give-back, signs, widths and wrap-around.
#include <gtest/gtest.h>

#include "feed.h"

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

}  // namespace
