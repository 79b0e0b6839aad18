// The rows of the catalogue's tables: a row type per shape, the search
// for a row when the program is compiled, and the checks of a table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "describe.h"
#include "seqscan/fields.h"

namespace seqscan::core {

// The row of a group's table that holds `code`; a missing row does not compile.
template <class Row, size_t N>
consteval const Row& row_of(const Row (&table)[N], int code) {
    for (const Row& row : table)
        if (row.code == code) return row;
    throw "no row for this code";
}

// The slots of a description when all are of `kind`, or -1 when one is
// not; a description a row does not give has none.
constexpr int slots_of(const Describe& d, Describe::Kind kind) {
    int slots = 0;
    for (int i = 0; i < d.n; ++i) {
        if (d.piece[i].kind == Describe::Literal) continue;
        if (d.piece[i].kind != kind) return -1;
        ++slots;
    }
    return slots;
}

// A row's description holds what its shape passes to it: no slot at all
// (a short sequence), numbers only, or texts only, and no more slots than
// its format reads fields.  A group says so of each table with
// static_assert(rows_ok(TABLE, kind)); a row whose handler passes other
// values, written out in its group's source, is named among `except`.
template <class Row, size_t N>
consteval bool rows_ok(const Row (&table)[N], Describe::Kind kind, std::initializer_list<int> except = {}) {
    for (const Row& row : table) {
        bool skip = false;
        for (int code : except) skip = skip || row.code == code;
        if (skip) continue;
        int slots = slots_of(row.text, kind);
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
struct ShortRow {
    uint8_t code;
    const char* name;
    int8_t word_class;
    Describe text;
    Shown shown;
    bool body_check;  // warn when met in the document body
};

// A symmetrical sequence of fields: decimal fields read into I1, I2, ...
// and described with the same fields in the order read (numbers_seq), or
// strings and numbers together, read by a handler of its own that passes
// the values its description shows.
struct FieldsRow {
    uint8_t code;
    const char* name;
    int8_t word_class;
    Format format;
    int8_t need;
    Describe text;
    Shown shown;
};

// A symmetrical sequence of string fields, described with the strings in
// the order read.  `spaced` has bit i set when string i gets SPACE: no_spaces
// keeps every stored blank 0xFF, spaced_upto(n) restores those of the first n.
struct StringsRow {
    uint8_t code;
    const char* name;
    int8_t word_class;
    Format format;
    int8_t need;
    uint8_t size;  // buffer of each string, terminator included
    uint8_t spaced;
    Describe text;
    Shown shown;
};
inline constexpr uint8_t no_spaces = 0;
constexpr uint8_t spaced_upto(int n) { return static_cast<uint8_t>((1u << n) - 1); }
using TextBuf = char[128];

// A table of rows whose handlers are written out, fields of both kinds
// mixed, is checked for what they cannot check themselves: no description
// has more slots than its format reads fields.
template <size_t N>
consteval bool fields_fit(const FieldsRow (&table)[N]) {
    for (const FieldsRow& row : table)
        if (row.text.slots > row.format.n) return false;
    return true;
}

}  // namespace seqscan::core
