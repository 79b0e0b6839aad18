// The assigned codes as the format describes them, apart from the
// library: each with the name its messages carry and the form of its
// payload.  mkdoc writes documents with it, and the tests hold the
// library's dispatch to it, code by code.
#pragma once

#include <iterator>

// Short: escape, code, escape.  Symmetrical: a payload of fields between
// the code and the code again.  Dots and Rulers are symmetrical too, with
// payloads of raw bytes: a soft space's two, a ruler's two records.
enum class Form { Short, Symmetrical, Dots, Rulers };

struct Sequence {
    const char* name;
    int code;
    Form form;
};

// Every assigned code, by the name its messages carry.
// clang-format off
inline constexpr Sequence sequences[] = {
    {"SOFTSPACE", 0x02, Form::Dots},         {"SOFTLINE", 0x03, Form::Short},
    {"ITALIC", 0x04, Form::Short},           {"BOLD", 0x05, Form::Short},
    {"UNDERLINE", 0x06, Form::Short},        {"DOUBLE", 0x07, Form::Short},
    {"SUB", 0x08, Form::Short},              {"SUPER", 0x09, Form::Short},
    {"STRIKEOUT", 0x0A, Form::Short},        {"MARKPAGE", 0x0B, Form::Symmetrical},
    {"REFER", 0x0C, Form::Symmetrical},      {"PAUSE", 0x0E, Form::Short},
    {"NONBREAK", 0x10, Form::Short},         {"OVERPRINT", 0x11, Form::Short},
    {"INDEX", 0x12, Form::Symmetrical},      {"CENTER", 0x13, Form::Short},
    {"LINDENT", 0x14, Form::Short},          {"BINDENT", 0x15, Form::Short},
    {"LUNDENT", 0x16, Form::Short},          {"BUNDENT", 0x17, Form::Symmetrical},
    {"TFORMFEED", 0x18, Form::Short},        {"FOOTNOTE", 0x1A, Form::Symmetrical},
    {"FONT", 0x1C, Form::Symmetrical},       {"COLOR", 0x1D, Form::Symmetrical},
    {"SOFTHYPHEN", 0x1E, Form::Short},       {"IHYPHEN", 0x1F, Form::Short},
    {"FILE_ID", 0x20, Form::Symmetrical},    {"RELEASE", 0x21, Form::Symmetrical},
    {"HINDENT", 0x28, Form::Short},          {"PINDENT", 0x29, Form::Short},
    {"CREATE", 0x2A, Form::Symmetrical},     {"LAST_MOD", 0x2B, Form::Symmetrical},
    {"KEYSTROKES", 0x2C, Form::Symmetrical}, {"TITLE", 0x2D, Form::Symmetrical},
    {"AUTHOR", 0x2E, Form::Symmetrical},     {"OPERATOR", 0x2F, Form::Symmetrical},
    {"DISTRIBUTION", 0x30, Form::Symmetrical}, {"KEYWORDS", 0x31, Form::Symmetrical},
    {"HCOMMENT", 0x32, Form::Symmetrical},   {"HEADEVEN", 0x40, Form::Symmetrical},
    {"HEADODD", 0x41, Form::Symmetrical},    {"HEADBOTH", 0x42, Form::Symmetrical},
    {"FOOTEVEN", 0x43, Form::Symmetrical},   {"FOOTODD", 0x44, Form::Symmetrical},
    {"FOOTBOTH", 0x45, Form::Symmetrical},   {"COMMENT", 0x46, Form::Symmetrical},
    {"HARDPAGE", 0x47, Form::Symmetrical},   {"SOFTPAGE", 0x48, Form::Symmetrical},
    {"NEED", 0x49, Form::Symmetrical},       {"PAGENUM", 0x4A, Form::Symmetrical},
    {"READV", 0x4B, Form::Symmetrical},      {"DATAF", 0x4C, Form::Symmetrical},
    {"SETV", 0x4D, Form::Symmetrical},       {"REPEAT", 0x4E, Form::Symmetrical},
    {"ASKV", 0x4F, Form::Symmetrical},       {"DISP", 0x50, Form::Symmetrical},
    {"INSERTF", 0x51, Form::Symmetrical},    {"CNDSHN", 0x52, Form::Symmetrical},
    {"OTHRWIS", 0x53, Form::Short},          {"ENDCND", 0x54, Form::Short},
    {"NXTCPY", 0x55, Form::Short},           {"PGNMFORM", 0x57, Form::Symmetrical},
    {"SOFTCOL", 0x58, Form::Symmetrical},    {"HARDCOL", 0x59, Form::Symmetrical},
    {"NCOL", 0x5A, Form::Symmetrical},       {"RULER", 0x5B, Form::Rulers},
    {"EVENPOFF", 0x5C, Form::Symmetrical},   {"ODDPOFF", 0x5D, Form::Symmetrical},
    {"HEADOFF", 0x5E, Form::Symmetrical},    {"FOOTOFF", 0x5F, Form::Symmetrical},
    {"COLUMNS", 0x60, Form::Symmetrical},    {"LPERPAGE", 0x61, Form::Symmetrical},
    {"TJUSTIFY", 0x62, Form::Symmetrical},   {"TSPELL", 0x63, Form::Symmetrical},
    {"THYPHEN", 0x65, Form::Symmetrical},    {"TUNDGAPS", 0x66, Form::Symmetrical},
    {"TPAGEBREAK", 0x67, Form::Symmetrical}, {"TNOTES", 0x68, Form::Symmetrical},
    {"HEIGHT", 0x69, Form::Symmetrical},     {"TRAY", 0x6A, Form::Symmetrical},
    {"LEVEL1", 0x6B, Form::Symmetrical},     {"LEVEL2", 0x6C, Form::Symmetrical},
    {"LEVEL3", 0x6D, Form::Symmetrical},     {"LEVEL4", 0x6E, Form::Symmetrical},
    {"APPENDIX", 0x6F, Form::Symmetrical},   {"CONTENTS", 0x70, Form::Symmetrical},
    {"FIGURE", 0x71, Form::Symmetrical},     {"TABLE", 0x72, Form::Symmetrical},
    {"LEV1NUM", 0x74, Form::Symmetrical},    {"HISTBOT", 0x75, Form::Short},
    {"TOP", 0x76, Form::Short},
};
// clang-format on
static_assert(std::size(sequences) == 91, "the format assigns 91 codes");
