// Toggle settings: a document setting switched from one state to another
// (justification, spell check, hyphenation, continuous underlining, page
// break display, footnote placement, form feeds).  A state is on when it is
// not 0.  All are transparent to word counting and shown on a line of
// their own.
#include "toggles.h"

#include "shapes.h"

namespace {

struct Toggle {
    uint8_t code;
    const char* name;
    Format format;
    int8_t need;
    bool countinI3;  // the count read is kept in I3
    bool hdrchk;     // warn when met in the document body
    Describe two;    // both states: FROM I1 TO I2
    Describe one;    // the first state alone
};

// clang-format off
constexpr Toggle TOGGLES[] = {
    // code  name           format    need  count  body   both states                                  first state alone
    {0x62, "TJUSTIFY",      "%1d%1d", 2,    false, false, "JUSTIFY FROM %s TO %s",                     nullptr},
    {0x63, "TSPELL",        "%1d%1d", 2,    false, false, "SPELLING CHECK FROM %s to %s",              nullptr},
    {0x65, "THYPHEN",       "%1d%1d", 1,    true,  false, "HYPHENATION FROM %s TO %s",                 "HYPHENATION %s"},
    {0x66, "TUNDGAPS",      "%1d%1d", 1,    true,  false, "CONTINUOUS UNDERLINING FROM %s TO %s",      "CONTINUOUS UNDERLINING %s"},
    {0x67, "TPAGEBREAK",    "%d",     1,    false, true,  nullptr,                                     "PAGE BREAK DISPLAY %s"},
    {0x68, "TNOTES",        "%1d%1d", 2,    false, false, nullptr,                                     nullptr},
};
// clang-format on
// The states are shown as ON or OFF: texts, two and one.
static_assert(
    [] {
        for (const Toggle& t : TOGGLES) {
            int two = SLOTS(t.two, Describe::TEXT), one = SLOTS(t.one, Describe::TEXT);
            if (two < 0 || two > 2 || one < 0 || one > 1) return false;
        }
        return true;
    }(),
    "a toggle row's descriptions do not fit its states");

// clang-format off
constexpr Fixed FORMFEED[] = {
    // code  name          class  description       shown  body check
    {0x18, "TFORMFEED",    2,     "FORM FEEDS OFF",  ALONE, true},
};
// clang-format on
static_assert(ROWSOK(FORMFEED, Describe::LITERAL),
              "the form feed toggle's description does not fit what its shape passes");

const char* ONOFF(int state) { return state ? "ON" : "OFF"; }

// Reads and closes a toggle with states; returns the count converted.
template <const auto& GROUP, int CODE>
int16_t STATES() {
    constexpr const Toggle& row = ROW(GROUP, CODE);
    SETWHITE(2);
    int16_t count = NUMFIELDS<row.format, row.countinI3>(row.code, row.name, row.need);
    if (row.hdrchk) HDRCHK(row.name);
    return count;
}

template <const auto& GROUP, int CODE>
void TOGGLE() {
    constexpr const Toggle& row = ROW(GROUP, CODE);
    static constexpr Describe TWO = row.two, ONE = row.one;
    int16_t count = STATES<GROUP, CODE>();
    if (!SHOWING()) return;
    if (count == 2 && row.two.given)
        SHOWDESC<TWO, ALONE>(ONOFF(I1), ONOFF(I2));
    else
        SHOWDESC<ONE, ALONE>(ONOFF(I1));
}

}  // namespace

void TJUSTIFY() { TOGGLE<TOGGLES, 0x62>(); }
void TSPELL() { TOGGLE<TOGGLES, 0x63>(); }
void THYPHEN() { TOGGLE<TOGGLES, 0x65>(); }
void TUNDGAPS() { TOGGLE<TOGGLES, 0x66>(); }
void TPAGEBRE() { TOGGLE<TOGGLES, 0x67>(); }
void TFORMFEE() { SHORTSEQ<FORMFEED, 0x18>(); }

// Footnote placement looks only at the second state.
void TNOTES() {
    STATES<TOGGLES, 0x68>();
    if (!SHOWING()) return;
    static constexpr Describe ATEND = "FOOTNOTES AT END OF DOCUMENT", ATPAGE = "FOOTNOTES AT END OF PAGE";
    if (I2)
        SHOWDESC<ATEND, ALONE>();
    else
        SHOWDESC<ATPAGE, ALONE>();
}
