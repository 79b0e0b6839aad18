// The ruler line: two 64-byte raw records, each a left margin, a right
// margin, thirty tab slots and the end marker 0xFF 0xFF, read by count and
// drawn as a ruler image in SEQ (character k stands for column k).
#include "ruler.h"

#include <algorithm>
#include <cstring>

#include "shapes.h"

namespace {

constexpr int TABSLOTS = 30;
constexpr int LASTCOL = 255;  // the image's room in SEQ: columns 1 to 255
constexpr int EMPTYSLOT = 0xFF;
constexpr int RECBYTES = 2 + 2 * TABSLOTS + 2;

// A tab slot holds type 1 (left tab), 2 (decimal tab) or is empty, and
// the end marker is 0xFF 0xFF; anything else, a record cut short by the
// end of the stream included, is malformed.  Whether byte k of a record
// makes it so is known once that byte is read: the margins and the
// columns are never checked.
constexpr bool BADBYTE(int k, int b) {
    if (k >= RECBYTES - 2) return b != 0xFF;
    if (k >= 2 && k % 2 == 0) return b != 1 && b != 2 && b != EMPTYSLOT;
    return false;
}

// The same test a whole record at a time, for a record that lies in the
// block: each byte of it may be anything, a tab type (1, 2 or 0xFF) or
// 0xFF alone, as BADBYTE says, and the record is checked eight bytes a
// word with masks of those places, made from BADBYTE when the program is
// compiled.
struct Places {
    uint64_t any[RECBYTES / 8] = {};   // 0x80 where a byte may be anything
    uint64_t type[RECBYTES / 8] = {};  // where it may be 1 or 2 (or 0xFF)
    uint64_t ff[RECBYTES / 8] = {};    // where it may be 0xFF
};

consteval Places PLACES() {
    Places m;
    for (int k = 0; k < RECBYTES; ++k) {
        bool good[256];
        int goods = 0;
        for (int b = 0; b < 256; ++b) goods += good[b] = !BADBYTE(k, b);
        uint64_t bit = uint64_t{0x80} << (8 * (k % 8));
        if (goods == 256)
            m.any[k / 8] |= bit;
        else if (goods == 3 && good[1] && good[2] && good[0xFF])
            m.type[k / 8] |= bit, m.ff[k / 8] |= bit;
        else if (goods == 1 && good[0xFF])
            m.ff[k / 8] |= bit;
        else
            throw "a byte of the record has a test that the masks cannot say";
    }
    return m;
}
constexpr Places PLACE = PLACES();

bool RECORDOK(const uint8_t* rec) {
    constexpr uint64_t ONES = 0x0101010101010101, TOPS = 0x80 * ONES;
    for (int w = 0; w < RECBYTES / 8; ++w) {
        uint64_t x;
        std::memcpy(&x, rec + 8 * w, 8);
        if constexpr (std::endian::native == std::endian::big) x = SWAPPED(x);  // rec[0] in the low byte
        uint64_t ok = PLACE.any[w] | (PLACE.type[w] & (ZEROBYTES(x ^ ONES) | ZEROBYTES(x ^ 2 * ONES))) |
                      (PLACE.ff[w] & ZEROBYTES(~x));
        if (ok != TOPS) return false;
    }
    return true;
}

// Reads one record and checks it: from the block at once when it holds
// it all, where `rec` is left pointing at it; otherwise byte by byte into
// `kept`, each checked as it comes, so that a malformed record ends the
// run at the byte that is wrong and nothing after it is waited for.  A
// record that passes has all its bytes: a record cut short fails on its
// end marker at the latest.
const uint8_t* READREC(uint8_t (&kept)[RECBYTES]) {
    if (FASTSEQS && INEND - INPOS >= RECBYTES) {
        const uint8_t* rec = INPOS;
        if (!RECORDOK(rec)) SYMERROR("RULER");
        INPOS += RECBYTES;
        return rec;
    }
    for (int k = 0; k < RECBYTES; ++k) {
        int b = GETBYTE();
        if (BADBYTE(k, b)) SYMERROR("RULER");
        kept[k] = static_cast<uint8_t>(b);
    }
    return kept;
}

// Draws the record into SEQ and returns the image's length.  Later marks
// overwrite earlier ones, so "R" wins over "L", both over tab marks, tab
// marks over "-".  A column 0 names no column of the image: its mark goes
// to SEQ[255], which the terminator then writes over in any case.
size_t DRAWIMG(const uint8_t* rec) {
    static constexpr char MARKOF[256] = {0, '!', '#'};  // by tab type; an empty slot draws nothing
    int left = rec[0], right = rec[1];
    std::memset(SEQ, ' ', LASTCOL);
    if (left < right) std::memset(SEQ + left, '-', static_cast<size_t>(right - left));  // the dashes
    for (int slot = 0; slot < TABSLOTS; ++slot) {
        char mark = MARKOF[rec[2 + 2 * slot]];
        int column = rec[3 + 2 * slot];
        SEQ[mark && column ? column - 1 : LASTCOL] = mark;
    }
    SEQ[left ? left - 1 : LASTCOL] = 'L';
    SEQ[right ? right - 1 : LASTCOL] = 'R';
    SEQ[right] = 0;
    return static_cast<size_t>(right);
}

// Reads one record, checks it, and, where the lister shows it, draws it
// and writes it.  In seqcount nothing shows the image, so there it is not
// drawn.
template <bool THEN_MARK>
void DRAWREC() {
    uint8_t kept[RECBYTES];
    const uint8_t* rec = READREC(kept);
    if (!SHOWING()) return;
    size_t len = DRAWIMG(rec);
    if (THEN_MARK) PUTALONE("RULER LINE");
    PUT(SEQ, len);
    PUT("\r\n", 2);
}

}  // namespace

void RULER() {
    SETWHITE(1);
    DRAWREC<true>();
    DRAWREC<false>();
    PUTALONE("RULER LINE");
    GETEND(0x5B, "RULER");
}
