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

void nested_envs(int n) {
    for (int j = 0; j < 16; ++j)
        if (sc().ENV[j] && j != n) warn(WarnKind::NestedEnvironments, "Nested environments", "");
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
