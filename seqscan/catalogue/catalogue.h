// The sequence catalogue: one handler per assigned code.
//
// Each group source holds its sequences as a table of rows, one row per
// code, in the columns the format is described in (rows.h).  Handlers that
// share a shape hand their table and code to it (shapes.h); the few with
// steps of their own are written out in their group's source.  Every
// handler keeps its own name and is declared in its group's header; this
// one lists the codes they are assigned to.
#pragma once

#include <cstdint>
#include <iterator>

#include "blocks.h"
#include "history.h"
#include "layout.h"
#include "marks.h"
#include "merge.h"
#include "ruler.h"
#include "seqscan/dispatch.h"
#include "toggles.h"

// The assigned codes.  Every code not listed here is INVALID, but for the
// reserved codes 0x00 and 0x01 (dispatch.cpp).
struct Assigned {
    uint8_t code;
    SequenceHandler handler;
};

// clang-format off
inline constexpr Assigned assigned_codes[] = {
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
consteval bool assigned_ok() {
    bool seen[256] = {};
    for (const Assigned& a : assigned_codes) {
        if (seen[a.code] || a.code <= 0x01) return false;
        seen[a.code] = true;
    }
    return true;
}
static_assert(std::size(assigned_codes) == 91, "the format assigns 91 codes");
static_assert(assigned_ok(), "a code is assigned twice, or a reserved code is assigned");
