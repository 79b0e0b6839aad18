// GETFLDS: decimal and string fields of a sequence's payload, read from
// the document stream with the rules of reader.h.
#include "seqscan/fields.h"

#include <cassert>
#include <cstring>

#include "seqscan/reader.h"

namespace seqscan::core {

namespace {

// GETFLDS's destinations: numbers stored at their width, texts kept a
// piece at a time as far as their buffers have room, the rest of an
// over-long field still consumed.
struct Into {
    const Field* dest;
    size_t used[Format::most_conv] = {};
    void number(int i, uint32_t value) {
        if (dest[i].kind == Field::Int16)
            store(*static_cast<int16_t*>(dest[i].at), value);
        else
            store(*static_cast<int32_t*>(dest[i].at), value);
    }
    void keep(int i, const uint8_t* from, size_t n) {
        size_t room = dest[i].size - 1 - used[i];
        n = n < room ? n : room;
        std::memcpy(static_cast<char*>(dest[i].at) + used[i], from, n);
        used[i] += n;
    }
    void kept(int i) { static_cast<char*>(dest[i].at)[used[i]] = 0; }
};

}  // namespace

bool fast_seqs = true;

int16_t GETFLDS(const Format& format, std::initializer_list<Field> into) {
    assert(format.n <= into.size());
    for (int i = 0; i < format.n; ++i) assert(format.conv[i].text == (into.begin()[i].kind == Field::Text));
    StreamSource in;
    Into to{into.begin()};
    int16_t count;
    read_fields(in, format, to, count);
    in.done();
    return count;
}

}  // namespace seqscan::core
