// The sequence catalogue: one handler per assigned code.
//
// Each group source holds its sequences as a table of rows, one row per
// code, in the columns the format is described in (rows.h).  Handlers that
// share a shape hand their table and code to it (shapes.h); the few with
// steps of their own are written out in their group's source.  Every
// handler keeps its own name and is declared in its group's header, with
// the code it is assigned; this one gathers the groups' codes.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "blocks.h"
#include "history.h"
#include "layout.h"
#include "marks.h"
#include "merge.h"
#include "ruler.h"
#include "seqscan/dispatch.h"
#include "toggles.h"

namespace seqscan::core {

// The assigned codes, every group's.  Every code not listed here is
// INVALID, but for the reserved codes 0x00 and 0x01 (dispatch.cpp).
template <size_t... N>
consteval auto join(const Assigned (&... lists)[N]) {
    std::array<Assigned, (N + ...)> all{};
    size_t k = 0;
    ((std::copy(lists, lists + N, all.begin() + k), k += N), ...);
    return all;
}
inline constexpr auto assigned_codes =
    join(marks_codes, blocks_codes, layout_codes, ruler_codes, toggles_codes, merge_codes, history_codes);

// Each code is assigned once, and none of them is one of the two reserved
// codes: a row given to two groups does not compile.
consteval bool assigned_ok() {
    bool seen[256] = {};
    for (const Assigned& a : assigned_codes) {
        if (seen[a.code] || a.code <= 0x01) return false;
        seen[a.code] = true;
    }
    return true;
}
static_assert(assigned_ok(), "a code is assigned twice, or a reserved code is assigned");

// Each code's fields fit the reader's tables: twelve at most, their names
// 4 KiB in all, each "name:type" with a type the reader knows.
consteval bool fields_fit() {
    size_t names = 0;
    for (const Assigned& a : assigned_codes) {
        size_t words = 0;
        for (const char* f = a.fields; *f;) {
            const char* w = f;
            while (*f && *f != ' ') ++f;
            const char* colon = w;
            while (colon < f && *colon != ':') ++colon;
            std::string_view type(colon < f ? colon + 1 : f, static_cast<size_t>(f - (colon < f ? colon + 1 : f)));
            if (!type.empty() && type != "text" && type != "flag" && type != "date" && type != "list" &&
                type != "names" && type != "note")
                return false;
            names += static_cast<size_t>(colon - w) + 1;
            ++words;
            if (*f) ++f;
        }
        if (words > 12) return false;
    }
    return names <= 4096;
}
static_assert(fields_fit(), "a code's fields do not fit the reader's tables, or name a type it does not know");

}  // namespace seqscan::core
