// seqshow's main loop.  Ordinary text bytes are copied in bulk by the
// kernels of textcopy.h; only the line feed, the backspace and the escape
// byte need a step of their own.
#include "list.h"

#include "seqscan/seqscan.h"
#include "textcopy.h"

namespace {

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
    static const CopyKernel kernels = pick_copy();
    for (auto& e : ENV) e = 0;
    while (MORE()) {
        const uint8_t* p = INPOS;
        if (SHOWTEXT) p = kernels.copy(p, INEND, OUTPOS, OUTLIM);  // line feeds included
        // The copy stops most often at the escape byte itself.
        const uint8_t* q = p < INEND && (*p == ESCAPE || *p == '\b') ? p : kernels.find(p, INEND);
        if (SHOWTEXT) PUT(reinterpret_cast<const char*>(p), static_cast<size_t>(q - p));
        INPOS = q;
        if (q == INEND) continue;
        ++INPOS;
        step(*q);
    }
    if (SHOWSEQS) PUTALONE("----- END OF FILE -----");
}
