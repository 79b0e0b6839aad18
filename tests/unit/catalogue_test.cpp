// Every code's handler is wired to its own sequence: called on a stream
// that holds nothing after the code byte, each one ends the run with the
// fatal message of its own closing and its own sequence's name, and the
// code lists carry that name.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "examples/sequences.h"
#include "feed.h"
#include "seqscan/dispatch.h"

using feedtest::Feed;

namespace {

struct CodeCase {
    int code;
    std::string name;
    std::string message;  // the whole fatal message
};

void PrintTo(const CodeCase& c, std::ostream* os) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", c.code);
    *os << hex << " " << c.name;
}

// One case per code: its own name for the assigned codes, RESERVED for
// 0x00 and 0x01, INVALID for every other.
std::vector<CodeCase> everycode() {
    std::vector<CodeCase> cases;
    for (int code = 0; code < 256; ++code) {
        CodeCase c{code, code <= 0x01 ? "RESERVED" : "INVALID", ""};
        Form form = Form::Short;
        for (const Sequence& s : sequences)
            if (s.code == code) {
                c.name = s.name;
                form = s.form;
            }
        c.message = std::string("\a\r\n\r\n") +
                    (form == Form::Short ? "Missing Trailing Escape : " : "Symmetrical Sequence Error : ") + c.name +
                    "\r\n";
        cases.push_back(c);
    }
    return cases;
}

class EveryCode : public testing::TestWithParam<CodeCase> {};

TEST_P(EveryCode, NamesItsOwnSequenceAtTheEnd) {
    const CodeCase& c = GetParam();
    Feed feed("");
    EXPECT_THROW(HANDLERS[static_cast<size_t>(c.code)](), Fatal);
    EXPECT_EQ(std::string(fatal_message()), c.message);
}

// The name the reader gives each code's events is the one its messages carry.
TEST_P(EveryCode, CarriesItsNameInTheCodeList) {
    const CodeCase& c = GetParam();
    EXPECT_EQ(std::string(code_names[static_cast<size_t>(c.code)]), c.name);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Handlers, EveryCode, testing::ValuesIn(everycode()),
                         [](const testing::TestParamInfo<CodeCase>& code) {
                             char name[32];
                             std::snprintf(name, sizeof name, "x%02X_%s", code.param.code, code.param.name.c_str());
                             // clang-format on
                             return std::string(name);
                         });

}  // namespace
