// The ruler line: two 64-byte raw records, each a left margin, a right
// margin, thirty tab slots and the end marker 0xFF 0xFF, read by count and
// drawn as a ruler image in SEQ (character k stands for column k).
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

// Reads one record and draws it.  Later marks overwrite earlier ones, so
// "R" wins over "L", both over tab marks, tab marks over "-".
void DRAWREC() {
    std::memset(SEQ, ' ', LASTCOL);
    int left = GETBYTE();
    int right = GETBYTE();
    for (int k = left + 1; k <= right; ++k) MARKCOL(k, '-');
    for (int slot = 0; slot < TABSLOTS; ++slot) {
        int type = GETBYTE();
        int column = GETBYTE();
        if (type == 1)
            MARKCOL(column, '!');
        else if (type == 2)
            MARKCOL(column, '#');
        else if (type != EMPTYSLOT)
            SYMERROR("RULER");  // also a record cut short by the end of the stream
    }
    MARKCOL(left, 'L');
    MARKCOL(right, 'R');
    SEQ[right > 0 ? right : 0] = 0;
    int end1 = GETBYTE();
    int end2 = GETBYTE();
    if (end1 != 0xFF || end2 != 0xFF) SYMERROR("RULER");
}

void SHOWIMG() {
    if (!SHOWSEQS) return;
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
