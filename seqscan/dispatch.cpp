// The dispatch table and the display services.
#include "seqscan/dispatch.h"

#include <cstring>

#include "catalogue/catalogue.h"
#include "catalogue/describe.h"
#include "seqscan/output.h"
#include "seqscan/state.h"

namespace seqscan::core {

// A table by code byte: every code starts as an unassigned one; the two
// reserved codes and the catalogue's assigned codes then take their places.
template <class T>
static constexpr std::array<T, 256> by_code(T unassigned, T reserved, T Assigned::*of) {
    std::array<T, 256> table{};
    for (auto& t : table) t = unassigned;
    table[0x00] = reserved;
    table[0x01] = reserved;
    for (const Assigned& a : assigned_codes) table[a.code] = a.*of;
    return table;
}

extern constexpr std::array<SequenceHandler, 256> HANDLERS =
    by_code<SequenceHandler>(INVALID, RESERVED, &Assigned::handler);
extern constexpr std::array<const char*, 256> code_names = by_code<const char*>("INVALID", "RESERVED", &Assigned::name);

void INVALID() {
    set_white(2);
    GETESC("INVALID");
    PUTALONE("Invalid Sequence");
}

void RESERVED() {
    set_white(2);
    GETESC("RESERVED");
    PUTALONE("Reserved Sequence");
}

void HDRCHK(const char* name) {
    if (sc().INBODY) warn(WarnKind::SequenceInBody, name, " sequence in document body");
}

// Most often no other environment is open: all sixteen flags are looked
// at in four words before any is looked at one by one.
int16_t ENVCHANG(int n) {
    int16_t others[16];
    uint64_t open[4];
    static_assert(sizeof others == sizeof sc().ENV && sizeof open == sizeof sc().ENV);
    std::memcpy(others, sc().ENV, sizeof others);
    others[n] = 0;
    std::memcpy(open, others, sizeof open);
    if (open[0] | open[1] | open[2] | open[3])
        for (int j = 0; j < 16; ++j)
            if (sc().ENV[j] && j != n) warn(WarnKind::NestedEnvironments, "Nested environments", "");
    sc().ENV[n] = sc().ENV[n] ? 0 : 1;
    if constexpr (parser_build) sc().env_flipped = static_cast<int8_t>(n);
    return sc().ENV[n];
}

void PUTALONE(const char* text) {
    if (!showing()) return;
    if constexpr (parser_build) sc().shown_alone = true;
    put("\r\n[", 3);
    put_text(text);
    put("]\r\n", 3);
}

void PUTSEQ(const char* text) {
    if (!showing()) return;
    if constexpr (parser_build) sc().shown_alone = false;
    put_byte('[');
    put_text(text);
    put_byte(']');
}

}  // namespace seqscan::core
