// The bytes the format gives a meaning of their own, each defined once.
//
// Every reader of a document (the stream, the field reader, the text
// kernels of both programs) takes them from here.
#pragma once

#include <cstdint>

namespace seqscan::core {

// The escape byte: it opens every sequence and closes it.
inline constexpr uint8_t escape_byte = 0x7F;

// The five bytes that separate fields: tab, line feed, form feed, carriage
// return and blank, as bits of one mask (a look-up with no branches; the
// end value and every byte above the blank fall outside it).
inline constexpr uint64_t space_mask =
    uint64_t{1} << '\t' | uint64_t{1} << '\n' | uint64_t{1} << '\f' | uint64_t{1} << '\r' | uint64_t{1} << ' ';
// The same five bytes end a word of the text (the line feed as a line end
// too): every other way the programs find them is checked against this one
// when it is compiled.
constexpr bool is_space(int c) { return static_cast<unsigned>(c) <= ' ' && (space_mask >> c & 1); }

}  // namespace seqscan::core
