// seqshow's main loop.  Ordinary text bytes are copied in bulk; only the
// line feed, the backspace and the escape byte need a step of their own.
#include "list.h"

#include "../seqscan/seqscan.h"

namespace {

constexpr bool special(uint8_t b) { return b == '\n' || b == '\b' || b == ESCAPE; }

// The first byte in [p, e) that needs a step of its own, or e.
const uint8_t* findspecial(const uint8_t* p, const uint8_t* e) {
    while (p < e && !special(*p)) ++p;
    return p;
}

void step(uint8_t b) {
    switch (b) {
        case '\n':
            if (SHOWSEQS || SHOWTEXT) PUT("\r\n", 2);
            break;
        case '\b':
            if (SHOWSEQS)
                PUTSEQ("O");
            else if (SHOWTEXT)
                PUTBYTE('\b');
            break;
        default:  // the escape byte
            DISPATCH(GETBYTE());
            break;
    }
}

}  // namespace

void LISTDOC() {
    for (auto& e : ENV) e = 0;
    while (MORE()) {
        const uint8_t* p = INPOS;
        const uint8_t* q = findspecial(p, INEND);
        if (SHOWTEXT) PUT(reinterpret_cast<const char*>(p), static_cast<size_t>(q - p));
        INPOS = q;
        if (q == INEND) continue;
        ++INPOS;
        step(*q);
    }
    if (SHOWSEQS) PUTALONE("----- END OF FILE -----");
}
