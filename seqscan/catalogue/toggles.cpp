// Toggle settings: a document setting switched from one state to another
// (justification, spell check, hyphenation, continuous underlining, page
// break display, footnote placement, form feeds).  A state is on when it is
// not 0.  All are transparent to word counting and shown on a line of
// their own.
#include "toggles.h"

#include "shapes.h"

namespace seqscan::core {

namespace {

struct ToggleRow {
    uint8_t code;
    const char* name;
    Format format;
    int8_t need;
    bool countinI3;   // the count read is kept in I3
    bool body_check;  // warn when met in the document body
    Describe two;     // both states: FROM I1 TO I2
    Describe one;     // the first state alone
};

// clang-format off
constexpr ToggleRow toggles[] = {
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
        for (const ToggleRow& t : toggles) {
            int two = slots_of(t.two, Describe::Text), one = slots_of(t.one, Describe::Text);
            if (two < 0 || two > 2 || one < 0 || one > 1) return false;
        }
        return true;
    }(),
    "a toggle row's descriptions do not fit its states");

// clang-format off
constexpr ShortRow formfeed[] = {
    // code  name          class  description       shown  body check
    {0x18, "TFORMFEED",    2,     "FORM FEEDS OFF",  Alone, true},
};
// clang-format on
static_assert(rows_ok(formfeed, Describe::Literal),
              "the form feed toggle's description does not fit what its shape passes");

const char* on_off(int state) { return state ? "ON" : "OFF"; }

// Reads and closes a toggle with states; returns the count converted.
template <const auto& Group, int Code>
int16_t read_states() {
    constexpr const ToggleRow& row = row_of(Group, Code);
    set_white(2);
    int16_t count = number_fields<row.format, row.countinI3>(row.code, row.name, row.need);
    if (row.body_check) HDRCHK(row.name);
    return count;
}

template <const auto& Group, int Code>
void toggle_seq() {
    constexpr const ToggleRow& row = row_of(Group, Code);
    static constexpr Describe two_desc = row.two, one_desc = row.one;
    int16_t count = read_states<Group, Code>();
    if (!showing()) return;
    if (count == 2 && row.two.given)
        show_desc<two_desc, Alone>(on_off(sc().I1), on_off(sc().I2));
    else
        show_desc<one_desc, Alone>(on_off(sc().I1));
}

}  // namespace

void TJUSTIFY() { toggle_seq<toggles, 0x62>(); }
void TSPELL() { toggle_seq<toggles, 0x63>(); }
void THYPHEN() { toggle_seq<toggles, 0x65>(); }
void TUNDGAPS() { toggle_seq<toggles, 0x66>(); }
void TPAGEBRE() { toggle_seq<toggles, 0x67>(); }
void TFORMFEE() { short_seq<formfeed, 0x18>(); }

// Footnote placement looks only at the second state.
void TNOTES() {
    read_states<toggles, 0x68>();
    if (!showing()) return;
    static constexpr Describe at_end = "FOOTNOTES AT END OF DOCUMENT", at_page = "FOOTNOTES AT END OF PAGE";
    if (sc().I2)
        show_desc<at_end, Alone>();
    else
        show_desc<at_page, Alone>();
}

}  // namespace seqscan::core
