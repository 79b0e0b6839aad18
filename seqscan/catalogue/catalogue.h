// The sequence catalogue: one handler per assigned code byte.
//
// Each group source holds its sequences as a table of rows, one row per
// code, in the columns the format is described in (code, name, word class,
// format, least count, description, display form).  Handlers that share a
// shape hand their table and code to it (shapes.h); the few with steps of
// their own are written out in their group's source.  Every handler keeps
// its own name.
#pragma once

#include <iterator>

#include "seqscan/seqscan.h"

// ---------------------------------------------------------------------------
// The handlers, by group

// Inline character and line marks (marks.cpp)
void SOFTSPAC(), SOFTLINE(), ITALIC(), BOLD(), UNDERLIN(), DOUBLE(), SUBSCRIP(), SUPERSCR(), STRIKEOU(), NONBREAK(),
    OVERPRIN(), CENTER(), LINDENT(), BINDENT(), LUNDENT(), BUNDENT(), SOFTHYPH(), IHYPHEN(), HINDENT(), PINDENT();
// Block sequences (blocks.cpp)
void FOOTNOTE(), HEADEVEN(), HEADODD(), HEADBOTH(), FOOTEVEN(), FOOTODD(), FOOTBOTH(), COMMENT(), LEVEL1(), LEVEL2(),
    LEVEL3(), LEVEL4(), APPENDIX(), CONTENTS(), FIGURE(), TABLE();
// Page layout and column sequences (layout.cpp)
void FONT(), COLOR(), HARDPAGE(), SOFTPAGE(), NEED(), PAGENUM(), PGNMFORM(), SOFTCOL(), HARDCOL(), NCOL(), EVENPOFF(),
    ODDPOFF(), HEADOFF(), FOOTOFF(), COLUMNS(), LPERPAGE(), HEIGHT(), TRAY(), LEV1NUM();
// Ruler line (ruler.cpp)
void RULER();
// Toggle settings (toggles.cpp)
void TFORMFEE(), TJUSTIFY(), TSPELL(), THYPHEN(), TUNDGAPS(), TPAGEBRE(), TNOTES();
// Merge-print and cross-reference sequences (merge.cpp)
void MARKPAGE(), REFER(), PAUSE(), INDEX(), READV(), DATAF(), SETV(), REPEAT(), ASKV(), DISP(), INSERTF(), CNDSHN(),
    OTHRWIS(), ENDCND(), NXTCPY();
// Document history header (history.cpp)
void FILEID(), RELEASE(), CREATE(), LAST_MOD(), KEYSTROK(), TITLE(), AUTHOR(), OPERATOR(), DISTRIBU(), KEYWORDS(),
    HCOMMENT(), HISTBOT(), TOP();

// The assigned codes.  Every code not listed here is INVALID, but for the
// reserved codes 0x00 and 0x01 (dispatch.cpp).
struct Assigned {
    uint8_t code;
    SequenceHandler handler;
};

// clang-format off
inline constexpr Assigned ASSIGNED[] = {
    // code  handler
    {0x02, SOFTSPAC}, {0x03, SOFTLINE}, {0x04, ITALIC},   {0x05, BOLD},     {0x06, UNDERLIN},
    {0x07, DOUBLE},   {0x08, SUBSCRIP}, {0x09, SUPERSCR}, {0x0A, STRIKEOU}, {0x0B, MARKPAGE},
    {0x0C, REFER},    {0x0E, PAUSE},    {0x10, NONBREAK}, {0x11, OVERPRIN}, {0x12, INDEX},
    {0x13, CENTER},   {0x14, LINDENT},  {0x15, BINDENT},  {0x16, LUNDENT},  {0x17, BUNDENT},
    {0x18, TFORMFEE}, {0x1A, FOOTNOTE}, {0x1C, FONT},     {0x1D, COLOR},    {0x1E, SOFTHYPH},
    {0x1F, IHYPHEN},  {0x20, FILEID},   {0x21, RELEASE},  {0x28, HINDENT},  {0x29, PINDENT},
    {0x2A, CREATE},   {0x2B, LAST_MOD}, {0x2C, KEYSTROK}, {0x2D, TITLE},    {0x2E, AUTHOR},
    {0x2F, OPERATOR}, {0x30, DISTRIBU}, {0x31, KEYWORDS}, {0x32, HCOMMENT}, {0x40, HEADEVEN},
    {0x41, HEADODD},  {0x42, HEADBOTH}, {0x43, FOOTEVEN}, {0x44, FOOTODD},  {0x45, FOOTBOTH},
    {0x46, COMMENT},  {0x47, HARDPAGE}, {0x48, SOFTPAGE}, {0x49, NEED},     {0x4A, PAGENUM},
    {0x4B, READV},    {0x4C, DATAF},    {0x4D, SETV},     {0x4E, REPEAT},   {0x4F, ASKV},
    {0x50, DISP},     {0x51, INSERTF},  {0x52, CNDSHN},   {0x53, OTHRWIS},  {0x54, ENDCND},
    {0x55, NXTCPY},   {0x57, PGNMFORM}, {0x58, SOFTCOL},  {0x59, HARDCOL},  {0x5A, NCOL},
    {0x5B, RULER},    {0x5C, EVENPOFF}, {0x5D, ODDPOFF},  {0x5E, HEADOFF},  {0x5F, FOOTOFF},
    {0x60, COLUMNS},  {0x61, LPERPAGE}, {0x62, TJUSTIFY}, {0x63, TSPELL},   {0x65, THYPHEN},
    {0x66, TUNDGAPS}, {0x67, TPAGEBRE}, {0x68, TNOTES},   {0x69, HEIGHT},   {0x6A, TRAY},
    {0x6B, LEVEL1},   {0x6C, LEVEL2},   {0x6D, LEVEL3},   {0x6E, LEVEL4},   {0x6F, APPENDIX},
    {0x70, CONTENTS}, {0x71, FIGURE},   {0x72, TABLE},    {0x74, LEV1NUM},  {0x75, HISTBOT},
    {0x76, TOP},
};
// clang-format on

// The format assigns 91 codes, each once, and none of them is one of the
// two reserved codes: a row added twice or dropped does not compile.
consteval bool ASSIGNOK() {
    bool seen[256] = {};
    for (const Assigned& a : ASSIGNED) {
        if (seen[a.code] || a.code <= 0x01) return false;
        seen[a.code] = true;
    }
    return true;
}
static_assert(std::size(ASSIGNED) == 91, "the format assigns 91 codes");
static_assert(ASSIGNOK(), "a code is assigned twice, or a reserved code is assigned");

// ---------------------------------------------------------------------------
// What the rows share

// How a description is shown: inline among the text, or on a line of its own.
enum Shown : uint8_t { INLINE, ALONE };

// A description as it is written in a row ("EVEN HEADER (%d %d %d %d %d)"),
// taken apart when the program is compiled into literal pieces and slots:
// "%d" and "%ld" a number, "%2d" and "%02d" one at least two wide (padded
// with blanks or zeros), "%s" a text.  The slots take their values in order.
struct Describe {
    static constexpr int MOST = 20;        // pieces, literals and slots together
    static constexpr int MOSTNUMBER = 20;  // a long's characters, sign included
    enum Kind : uint8_t { LITERAL, NUMBER, TEXT };
    struct Piece {
        const char* text = nullptr;  // a literal's bytes
        uint8_t len = 0;             // a literal's length
        Kind kind = LITERAL;
        uint8_t width = 0;   // a number's least width
        bool zeros = false;  // padded with zeros rather than blanks
        uint8_t slot = 0;    // a slot's place among the values passed
    };
    Piece piece[MOST] = {};
    uint8_t n = 0;
    bool given = false;   // a row without this description holds nullptr
    uint16_t fixed = 0;   // the literals' length, and the widths of the slots
    uint16_t most = 0;    // with no text slot: the longest the description can be
    bool texts = false;   // it has a text slot
    uint8_t slots = 0;    // its slots, numbers and texts
    uint8_t numbers = 0;  // its number slots

    consteval Describe(const char* text) {
        if (!text) return;
        given = true;
        const char* lit = text;
        auto literal = [&](const char* end) {
            if (end > lit) piece[n++] = {lit, static_cast<uint8_t>(end - lit), LITERAL, 0, false, 0};
            fixed = static_cast<uint16_t>(fixed + (end - lit));
        };
        const char* f = text;
        while (*f) {
            if (*f != '%') {
                ++f;
                continue;
            }
            literal(f);
            ++f;
            Piece slot;
            if (*f == '0') {
                slot.zeros = true;
                ++f;
            }
            while (*f >= '0' && *f <= '9') slot.width = static_cast<uint8_t>(slot.width * 10 + (*f++ - '0'));
            if (*f == 'l') ++f;
            if (*f == 's')
                slot.kind = TEXT;
            else if (*f == 'd')
                slot.kind = NUMBER;
            else
                throw "a description holds only %d, %ld, %Nd, %0Nd and %s";
            ++f;
            slot.slot = slots++;
            piece[n++] = slot;
            fixed = static_cast<uint16_t>(fixed + slot.width);
            if (slot.kind == TEXT) texts = true;
            numbers += slot.kind == NUMBER;
            lit = f;
        }
        literal(f);
        most = static_cast<uint16_t>(fixed + MOSTNUMBER * numbers);
    }
};

// The row of a group's table that holds `code`; a missing row does not compile.
template <class Row, size_t N>
consteval const Row& ROW(const Row (&table)[N], int code) {
    for (const Row& row : table)
        if (row.code == code) return row;
    throw "no row for this code";
}

// The slots of a description when all are of `kind`, or -1 when one is
// not; a description a row does not give has none.
constexpr int SLOTS(const Describe& d, Describe::Kind kind) {
    int slots = 0;
    for (int i = 0; i < d.n; ++i) {
        if (d.piece[i].kind == Describe::LITERAL) continue;
        if (d.piece[i].kind != kind) return -1;
        ++slots;
    }
    return slots;
}

// A row's description holds what its shape passes to it: no slot at all
// (a short sequence), numbers only, or texts only, and no more slots than
// its format reads fields.  A group says so of each table with
// static_assert(ROWSOK(TABLE, kind)); a row whose handler passes other
// values, written out in its group's source, is named among `except`.
template <class Row, size_t N>
consteval bool ROWSOK(const Row (&table)[N], Describe::Kind kind, std::initializer_list<int> except = {}) {
    for (const Row& row : table) {
        bool skip = false;
        for (int code : except) skip = skip || row.code == code;
        if (skip) continue;
        int slots = SLOTS(row.text, kind);
        if (slots < 0) return false;
        if constexpr (requires { row.format; }) {
            if (slots > row.format.n) return false;
        } else if (slots > 0) {
            return false;
        }
    }
    return true;
}

// A short sequence with a fixed description: escape, code, escape.
struct Fixed {
    uint8_t code;
    const char* name;
    int8_t wordclass;
    Describe text;
    Shown shown;
    bool hdrchk;  // warn when met in the document body
};

// A symmetrical sequence of decimal fields read into I1, I2, ... and
// described with the same fields in the order read.
struct Numbers {
    uint8_t code;
    const char* name;
    int8_t wordclass;
    Format format;
    int8_t need;
    Describe text;
    Shown shown;
};

// A symmetrical sequence of string fields, described with the strings in
// the order read.  `spaced` has bit i set when string i gets SPACE: SPNONE
// keeps every stored blank 0xFF, SPUPTO(n) restores those of the first n.
struct Strings {
    uint8_t code;
    const char* name;
    int8_t wordclass;
    Format format;
    int8_t need;
    uint8_t size;  // buffer of each string, terminator included
    uint8_t spaced;
    Describe text;
    Shown shown;
};
inline constexpr uint8_t SPNONE = 0;
constexpr uint8_t SPUPTO(int n) { return static_cast<uint8_t>((1u << n) - 1); }
using Text = char[128];
