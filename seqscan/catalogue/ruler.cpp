// The ruler line: two 64-byte raw records, each a left margin, a right
// margin, thirty tab slots and the end marker 0xFF 0xFF, read by count and
// drawn as a ruler image in SEQ (character k stands for column k).
#include "ruler.h"

#include <algorithm>
#include <cstring>

#include "shapes.h"

namespace seqscan::core {

namespace {

constexpr int tab_slots = 30;
constexpr int last_col = 255;  // the image's room in SEQ: columns 1 to 255
constexpr int empty_slot = 0xFF;
constexpr int rec_bytes = 2 + 2 * tab_slots + 2;

// A tab slot holds type 1 (left tab), 2 (decimal tab) or is empty, and
// the end marker is 0xFF 0xFF; anything else, a record cut short by the
// end of the stream included, is malformed.  Whether byte k of a record
// makes it so is known once that byte is read: the margins and the
// columns are never checked.
constexpr bool bad_byte(int k, int b) {
    if (k >= rec_bytes - 2) return b != 0xFF;
    if (k >= 2 && k % 2 == 0) return b != 1 && b != 2 && b != empty_slot;
    return false;
}

// The same test a whole record at a time, for a record that lies in the
// block: each byte of it may be anything, a tab type (1, 2 or 0xFF) or
// 0xFF alone, as bad_byte says, and the record is checked eight bytes a
// word with masks of those places, made from bad_byte when the program is
// compiled.
struct Places {
    uint64_t any[rec_bytes / 8] = {};   // 0x80 where a byte may be anything
    uint64_t type[rec_bytes / 8] = {};  // where it may be 1 or 2 (or 0xFF)
    uint64_t ff[rec_bytes / 8] = {};    // where it may be 0xFF
    uint64_t free[rec_bytes / 8] = {};  // 0xFF where a byte may be anything
};

consteval Places make_places() {
    Places m;
    for (int k = 0; k < rec_bytes; ++k) {
        bool good[256];
        int goods = 0;
        for (int b = 0; b < 256; ++b) goods += good[b] = !bad_byte(k, b);
        uint64_t bit = uint64_t{0x80} << (8 * (k % 8));
        if (goods == 256)
            m.any[k / 8] |= bit, m.free[k / 8] |= bit * 2 - (bit >> 7);
        else if (goods == 3 && good[1] && good[2] && good[0xFF])
            m.type[k / 8] |= bit, m.ff[k / 8] |= bit;
        else if (goods == 1 && good[0xFF])
            m.ff[k / 8] |= bit;
        else
            throw "a byte of the record has a test that the masks cannot say";
    }
    return m;
}
constexpr Places record_masks = make_places();
static_assert(
    [] {
        for (int w = 0; w < rec_bytes / 8; ++w)
            if (record_masks.free[w] != (record_masks.any[w] >> 7) * 0xFF) return false;
        return true;
    }(),
    "the free places are not the places of any byte");

// Most slots of a ruler are empty, so most words of a record hold 0xFF
// in every place that is not free, which one or and one compare tell;
// only the others take the test of every place.
bool record_ok(const uint8_t* rec) {
    constexpr uint64_t ones = 0x0101010101010101, tops = 0x80 * ones;
    for (int w = 0; w < rec_bytes / 8; ++w) {
        uint64_t x;
        std::memcpy(&x, rec + 8 * w, 8);
        if constexpr (std::endian::native == std::endian::big) x = swapped(x);  // rec[0] in the low byte
        if ((x | record_masks.free[w]) == ~uint64_t{0}) continue;
        uint64_t ok = record_masks.any[w] | (record_masks.type[w] & (zero_bytes(x ^ ones) | zero_bytes(x ^ 2 * ones))) |
                      (record_masks.ff[w] & zero_bytes(~x));
        if (ok != tops) return false;
    }
    return true;
}

// Reads one record and checks it: from the block at once when it holds
// it all, where `rec` is left pointing at it; otherwise byte by byte into
// `kept`, each checked as it comes, so that a malformed record ends the
// run at the byte that is wrong and nothing after it is waited for.  A
// record that passes has all its bytes: a record cut short fails on its
// end marker at the latest.
const uint8_t* read_record(uint8_t (&kept)[rec_bytes]) {
    if (fast_seqs && sc().in_end - sc().in_pos >= rec_bytes) {
        const uint8_t* rec = sc().in_pos;
        if (!record_ok(rec)) SYMERROR("RULER");
        sc().in_pos += rec_bytes;
        return rec;
    }
    for (int k = 0; k < rec_bytes; ++k) {
        int b = get_byte();
        if (bad_byte(k, b)) SYMERROR("RULER");
        kept[k] = static_cast<uint8_t>(b);
    }
    return kept;
}

// Draws the record into SEQ and returns the image's length.  Later marks
// overwrite earlier ones, so "R" wins over "L", both over tab marks, tab
// marks over "-".  Column c is character c-1 of the image; column 0 names
// none, and its mark, as an empty slot's, goes to SEQ[255], which the
// terminator then writes over in any case.  Most slots of a ruler are
// empty: four in a row, their types 0xFF in one word, are passed over at
// once, with the mark 0 that the last of them leaves in SEQ[255].
size_t draw_image(const uint8_t* rec) {
    static constexpr char mark_of[256] = {0, '!', '#'};  // by tab type; an empty slot draws nothing
    constexpr uint64_t types = 0x00FF00FF00FF00FF;       // the type bytes of four slots, rec[0] in the low byte
    int left = rec[0], right = rec[1];
    std::memset(sc().SEQ, ' ', last_col);
    if (left < right) std::memset(sc().SEQ + left, '-', static_cast<size_t>(right - left));  // the dashes
    auto draw = [](int column, char mark) { sc().SEQ[mark && column ? column - 1 : last_col] = mark; };
    for (int slot = 0; slot < tab_slots;) {
        if (slot + 4 <= tab_slots) {
            uint64_t x;
            std::memcpy(&x, rec + 2 + 2 * slot, 8);
            if constexpr (std::endian::native == std::endian::big) x = swapped(x);
            if ((x & types) == types) {
                sc().SEQ[last_col] = 0;
                slot += 4;
                continue;
            }
        }
        draw(rec[3 + 2 * slot], mark_of[rec[2 + 2 * slot]]);
        ++slot;
    }
    draw(left, 'L');
    draw(right, 'R');
    sc().SEQ[right] = 0;
    return static_cast<size_t>(right);
}

// Reads one record, checks it, and, where the lister shows it, draws it
// and writes it.  In seqcount nothing shows the image, so there it is not
// drawn; the reader keeps it as the sequence's field.
template <bool ThenMark>
void draw_record() {
    uint8_t kept[rec_bytes];
    const uint8_t* rec = read_record(kept);
    if (!showing() && !parser_build) return;
    size_t len = draw_image(rec);
    if constexpr (parser_build) keep_read_text(sc().SEQ, len);
    if (!showing()) return;
    if (ThenMark) PUTALONE("RULER LINE");
    put(sc().SEQ, len);
    put("\r\n", 2);
}

}  // namespace

void RULER() {
    set_white(1);
    draw_record<true>();
    draw_record<false>();
    PUTALONE("RULER LINE");
    GETEND(0x5B, "RULER");
}

}  // namespace seqscan::core
