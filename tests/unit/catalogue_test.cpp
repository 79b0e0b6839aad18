// Every code's handler is wired to its own sequence: called on a stream
// that holds nothing after the code byte, each one ends the run with the
// fatal message of its own closing and its own sequence's name.
#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <vector>

#include "feed.h"

using feedtest::Feed;

namespace {

enum Closing { SHORT, SYMMETRICAL };

struct Named {
    int code;
    const char* name;
    Closing closing;
};

// The assigned codes, with the name their messages carry.
// clang-format off
constexpr Named NAMES[] = {
    // Inline character and line marks
    {0x02, "SOFTSPACE", SYMMETRICAL}, {0x03, "SOFTLINE", SHORT},   {0x04, "ITALIC", SHORT},
    {0x05, "BOLD", SHORT},            {0x06, "UNDERLINE", SHORT},  {0x07, "DOUBLE", SHORT},
    {0x08, "SUB", SHORT},             {0x09, "SUPER", SHORT},      {0x0A, "STRIKEOUT", SHORT},
    {0x10, "NONBREAK", SHORT},        {0x11, "OVERPRINT", SHORT},  {0x13, "CENTER", SHORT},
    {0x14, "LINDENT", SHORT},         {0x15, "BINDENT", SHORT},    {0x16, "LUNDENT", SHORT},
    {0x17, "BUNDENT", SYMMETRICAL},   {0x1E, "SOFTHYPHEN", SHORT}, {0x1F, "IHYPHEN", SHORT},
    {0x28, "HINDENT", SHORT},         {0x29, "PINDENT", SHORT},
    // Block sequences
    {0x1A, "FOOTNOTE", SYMMETRICAL}, {0x40, "HEADEVEN", SYMMETRICAL}, {0x41, "HEADODD", SYMMETRICAL},
    {0x42, "HEADBOTH", SYMMETRICAL}, {0x43, "FOOTEVEN", SYMMETRICAL}, {0x44, "FOOTODD", SYMMETRICAL},
    {0x45, "FOOTBOTH", SYMMETRICAL}, {0x46, "COMMENT", SYMMETRICAL},  {0x6B, "LEVEL1", SYMMETRICAL},
    {0x6C, "LEVEL2", SYMMETRICAL},   {0x6D, "LEVEL3", SYMMETRICAL},   {0x6E, "LEVEL4", SYMMETRICAL},
    {0x6F, "APPENDIX", SYMMETRICAL}, {0x70, "CONTENTS", SYMMETRICAL}, {0x71, "FIGURE", SYMMETRICAL},
    {0x72, "TABLE", SYMMETRICAL},
    // Page layout and column sequences
    {0x1C, "FONT", SYMMETRICAL},     {0x1D, "COLOR", SYMMETRICAL},    {0x47, "HARDPAGE", SYMMETRICAL},
    {0x48, "SOFTPAGE", SYMMETRICAL}, {0x49, "NEED", SYMMETRICAL},     {0x4A, "PAGENUM", SYMMETRICAL},
    {0x57, "PGNMFORM", SYMMETRICAL}, {0x58, "SOFTCOL", SYMMETRICAL},  {0x59, "HARDCOL", SYMMETRICAL},
    {0x5A, "NCOL", SYMMETRICAL},     {0x5C, "EVENPOFF", SYMMETRICAL}, {0x5D, "ODDPOFF", SYMMETRICAL},
    {0x5E, "HEADOFF", SYMMETRICAL},  {0x5F, "FOOTOFF", SYMMETRICAL},  {0x60, "COLUMNS", SYMMETRICAL},
    {0x61, "LPERPAGE", SYMMETRICAL}, {0x69, "HEIGHT", SYMMETRICAL},   {0x6A, "TRAY", SYMMETRICAL},
    {0x74, "LEV1NUM", SYMMETRICAL},
    // Ruler line
    {0x5B, "RULER", SYMMETRICAL},
    // Toggle settings
    {0x18, "TFORMFEED", SHORT},         {0x62, "TJUSTIFY", SYMMETRICAL}, {0x63, "TSPELL", SYMMETRICAL},
    {0x65, "THYPHEN", SYMMETRICAL},     {0x66, "TUNDGAPS", SYMMETRICAL}, {0x67, "TPAGEBREAK", SYMMETRICAL},
    {0x68, "TNOTES", SYMMETRICAL},
    // Merge-print and cross-reference sequences
    {0x0B, "MARKPAGE", SYMMETRICAL}, {0x0C, "REFER", SYMMETRICAL}, {0x0E, "PAUSE", SHORT},
    {0x12, "INDEX", SYMMETRICAL},    {0x4B, "READV", SYMMETRICAL}, {0x4C, "DATAF", SYMMETRICAL},
    {0x4D, "SETV", SYMMETRICAL},     {0x4E, "REPEAT", SYMMETRICAL}, {0x4F, "ASKV", SYMMETRICAL},
    {0x50, "DISP", SYMMETRICAL},     {0x51, "INSERTF", SYMMETRICAL}, {0x52, "CNDSHN", SYMMETRICAL},
    {0x53, "OTHRWIS", SHORT},        {0x54, "ENDCND", SHORT},       {0x55, "NXTCPY", SHORT},
    // Document history header
    {0x20, "FILE_ID", SYMMETRICAL},  {0x21, "RELEASE", SYMMETRICAL},      {0x2A, "CREATE", SYMMETRICAL},
    {0x2B, "LAST_MOD", SYMMETRICAL}, {0x2C, "KEYSTROKES", SYMMETRICAL},   {0x2D, "TITLE", SYMMETRICAL},
    {0x2E, "AUTHOR", SYMMETRICAL},   {0x2F, "OPERATOR", SYMMETRICAL},     {0x30, "DISTRIBUTION", SYMMETRICAL},
    {0x31, "KEYWORDS", SYMMETRICAL}, {0x32, "HCOMMENT", SYMMETRICAL},     {0x75, "HISTBOT", SHORT},
    {0x76, "TOP", SHORT},
};
// clang-format on
static_assert(std::size(NAMES) == 91);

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
        Closing closing = SHORT;
        for (const Named& n : NAMES)
            if (n.code == code) {
                c.name = n.name;
                closing = n.closing;
            }
        c.message = std::string("\a\r\n\r\n") +
                    (closing == SHORT ? "Missing Trailing Escape : " : "Symmetrical Sequence Error : ") + c.name +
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

// clang-format off
INSTANTIATE_TEST_SUITE_P(Handlers, EveryCode, testing::ValuesIn(everycode()),
                         [](const testing::TestParamInfo<CodeCase>& code) {
                             char name[32];
                             std::snprintf(name, sizeof name, "x%02X_%s", code.param.code, code.param.name.c_str());
                             // clang-format on
                             return std::string(name);
                         });

}  // namespace
