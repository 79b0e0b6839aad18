// Block sequences: the same sequence opens and closes a block (header,
// footer, footnote, comment, section level, appendix, contents, figure,
// table).  Each carries five numbers and flips its own environment; blocks
// of different kinds may nest or overlap, which is warned about.
#include "blocks.h"

#include "shapes.h"

namespace seqscan::core {

namespace {

struct BlockRow {
    uint8_t code;
    const char* name;
    int8_t word_class;
    int8_t env;  // environment number, 0 to 15
    Describe text;
};

constexpr Format five_fields = "%3d %3d %3d %4d %4d";

// clang-format off
constexpr BlockRow blocks[] = {
    // code  name        class  env  description
    {0x1A, "FOOTNOTE",   1,     6,   "FOOTNOTE #%d (%d %d %d %d %d)"},
    {0x40, "HEADEVEN",   1,     9,   "EVEN HEADER (%d %d %d %d %d)"},
    {0x41, "HEADODD",    1,     10,  "ODD HEADER (%d %d %d %d %d)"},
    {0x42, "HEADBOTH",   1,     8,   "HEADER (%d %d %d %d %d)"},
    {0x43, "FOOTEVEN",   1,     5,   "EVEN FOOTER (%d %d %d %d %d)"},
    {0x44, "FOOTODD",    1,     7,   "ODD FOOTER (%d %d %d %d %d)"},
    {0x45, "FOOTBOTH",   1,     4,   "FOOTER (%d %d %d %d %d)"},
    {0x46, "COMMENT",    2,     1,   "COMMENT (%d %d %d %d %d)"},
    {0x6B, "LEVEL1",     1,     11,  "LEVEL-1 (%d %d %d %d %d)"},
    {0x6C, "LEVEL2",     1,     12,  "LEVEL-2 (%d %d %d %d %d)"},
    {0x6D, "LEVEL3",     1,     13,  "LEVEL-3 (%d %d %d %d %d)"},
    {0x6E, "LEVEL4",     1,     14,  "LEVEL-4 (%d %d %d %d %d)"},
    {0x6F, "APPENDIX",   2,     0,   "APPENDIX (%d %d %d %d %d)"},
    {0x70, "CONTENTS",   2,     2,   "CONTENTS SUMMARY (%d %d %d %d %d)"},
    {0x71, "FIGURE",     2,     3,   "FIGURE (%d %d %d %d %d)"},
    {0x72, "TABLE",      1,     15,  "TABLE (%d %d %d %d %d)"},
};
// clang-format on
// Five numbers, and a footnote's number before them.
static_assert(
    [] {
        for (const BlockRow& b : blocks)
            if (slots_of(b.text, Describe::Number) < 0 || slots_of(b.text, Describe::Number) > 6) return false;
        return true;
    }(),
    "a block row's description does not fit what its shape passes");

// Reads the five numbers, closes the sequence and flips the block's
// environment.  Returns 1 when this copy opened the block, 0 when it closed it.
template <const auto& Group, int Code>
int16_t open_close() {
    constexpr const BlockRow& row = row_of(Group, Code);
    set_white(row.word_class);
    number_fields<five_fields>(row.code, row.name, 5);
    return ENVCHANG(row.env);
}

template <const auto& Group, int Code>
void block_seq() {
    static constexpr Describe desc = row_of(Group, Code).text;
    open_close<Group, Code>();
    if (!showing()) return;
    show_desc<desc, Alone>(sc().I1, sc().I2, sc().I3, sc().I4, sc().I5);
}

}  // namespace

void HEADEVEN() { block_seq<blocks, 0x40>(); }
void HEADODD() { block_seq<blocks, 0x41>(); }
void HEADBOTH() { block_seq<blocks, 0x42>(); }
void FOOTEVEN() { block_seq<blocks, 0x43>(); }
void FOOTODD() { block_seq<blocks, 0x44>(); }
void FOOTBOTH() { block_seq<blocks, 0x45>(); }
void COMMENT() { block_seq<blocks, 0x46>(); }
void LEVEL1() { block_seq<blocks, 0x6B>(); }
void LEVEL2() { block_seq<blocks, 0x6C>(); }
void LEVEL3() { block_seq<blocks, 0x6D>(); }
void LEVEL4() { block_seq<blocks, 0x6E>(); }
void APPENDIX() { block_seq<blocks, 0x6F>(); }
void CONTENTS() { block_seq<blocks, 0x70>(); }
void FIGURE() { block_seq<blocks, 0x71>(); }
void TABLE() { block_seq<blocks, 0x72>(); }

// Footnotes are numbered as they open; both copies of a footnote show the
// number it opened with, which runs on from the program's start.
void FOOTNOTE() {
    static constexpr Describe desc = row_of(blocks, 0x1A).text;
    if (open_close<blocks, 0x1A>()) ++sc().NOTE;
    if (!showing()) return;
    show_desc<desc, Alone>(sc().NOTE, sc().I1, sc().I2, sc().I3, sc().I4, sc().I5);
}

int block_code(int env) {
    for (const BlockRow& b : blocks)
        if (b.env == env) return b.code;
    return -1;
}

}  // namespace seqscan::core
