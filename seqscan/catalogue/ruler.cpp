// The ruler line: two 64-byte raw records, each a left margin, a right
// margin, thirty tab slots and the end marker 0xFF 0xFF, read by count and
// drawn as a ruler image in SEQ (character k stands for column k).
#include <algorithm>
#include <cstring>

#include "catalogue.h"

namespace {

constexpr int TABSLOTS = 30;
constexpr int LASTCOL = 255;  // the image's room in SEQ: columns 1 to 255
constexpr int EMPTYSLOT = 0xFF;

// A column byte outside 1..255 (0, or the end value of a cut-short record)
// names no column of the image and draws nothing.
void MARKCOL(int column, char c) {
    if (column >= 1 && column <= LASTCOL) SEQ[column - 1] = c;
}

constexpr int RECBYTES = 2 + 2 * TABSLOTS + 2;

// One record's bytes, in the order stored; a record cut short by the end
// of the stream holds the end value where its bytes are missing.  Taken
// from the block at once when it holds them all.
struct Record {
    int bytes[RECBYTES];
    int left() const { return bytes[0]; }
    int right() const { return bytes[1]; }
    int type(int slot) const { return bytes[2 + 2 * slot]; }
    int column(int slot) const { return bytes[3 + 2 * slot]; }
};

// A tab slot holds type 1 (left tab), 2 (decimal tab) or is empty, and
// the end marker is 0xFF 0xFF; anything else, a record cut short by the
// end of the stream included, is malformed.  Whether byte k of a record
// makes it so is known once that byte is read: the margins and the
// columns are never checked.
bool BADBYTE(int k, int b) {
    if (k >= RECBYTES - 2) return b != 0xFF;
    if (k >= 2 && k % 2 == 0) return b != 1 && b != 2 && b != EMPTYSLOT;
    return false;
}

// Reads one record and checks it.  Taken from the block at once when it
// holds them all; otherwise byte by byte, each checked as it comes, so
// that a malformed record ends the run at the byte that is wrong and
// nothing after it is waited for.
void READREC(Record& rec) {
    if (INEND - INPOS >= RECBYTES) {
        // In the block the tab types and the end marker are checked where
        // they lie, and the record is kept only where it is drawn.
        const uint8_t* p = INPOS;
        for (int slot = 0; slot < TABSLOTS; ++slot) {
            int type = p[2 + 2 * slot];
            if (type != 1 && type != 2 && type != EMPTYSLOT) SYMERROR("RULER");
        }
        if (p[RECBYTES - 2] != 0xFF || p[RECBYTES - 1] != 0xFF) SYMERROR("RULER");
        if (SHOWING())
            for (int k = 0; k < RECBYTES; ++k) rec.bytes[k] = p[k];
        INPOS += RECBYTES;
        return;
    }
    for (int k = 0; k < RECBYTES; ++k) {
        rec.bytes[k] = GETBYTE();
        if (BADBYTE(k, rec.bytes[k])) SYMERROR("RULER");
    }
}

// Draws the record into SEQ.  Later marks overwrite earlier ones, so "R"
// wins over "L", both over tab marks, tab marks over "-".
void DRAWIMG(const Record& rec) {
    std::memset(SEQ, ' ', LASTCOL);
    int from = std::max(rec.left() + 1, 1), to = std::min(rec.right(), LASTCOL);  // the dashes
    if (from <= to) std::memset(SEQ + from - 1, '-', static_cast<size_t>(to - from + 1));
    for (int slot = 0; slot < TABSLOTS; ++slot) {
        if (rec.type(slot) == 1)
            MARKCOL(rec.column(slot), '!');
        else if (rec.type(slot) == 2)
            MARKCOL(rec.column(slot), '#');
    }
    MARKCOL(rec.left(), 'L');
    MARKCOL(rec.right(), 'R');
    SEQ[rec.right() > 0 ? rec.right() : 0] = 0;
}

// Reads one record, checks it and draws it.  Only the lister shows the
// image: in seqcount nothing shows it, so there it is not drawn.
void DRAWREC() {
    Record rec;
    READREC(rec);
    if (SHOWING()) DRAWIMG(rec);
}

void SHOWIMG() {
    if (!SHOWING()) return;
    PUTTEXT(SEQ);
    PUT("\r\n", 2);
}

}  // namespace

void RULER() {
    SETWHITE(1);
    DRAWREC();
    PUTALONE("RULER LINE");
    SHOWIMG();
    DRAWREC();
    SHOWIMG();
    PUTALONE("RULER LINE");
    GETEND(0x5B, "RULER");
}
