// seqshow's main loop.  Ordinary text bytes are copied in bulk by the
// kernels of textcopy.h; only the line feed, the backspace and the escape
// byte need a step of their own.
#include "list.h"

#include "seqscan/dispatch.h"
#include "seqscan/format.h"
#include "seqscan/output.h"
#include "seqscan/state.h"
#include "seqscan/stream.h"
#include "seqscan/textcopy.h"

namespace seqscan::core {

namespace {

void step(uint8_t b) {
    switch (b) {
        case '\n':
            if (sc().SHOWSEQS || sc().SHOWTEXT) put("\r\n", 2);
            break;
        case '\b':
            if (sc().SHOWSEQS)
                PUTSEQ("O");
            else if (sc().SHOWTEXT)
                put_byte('\b');
            break;
        default:  // the escape byte
            dispatch(get_byte());
            break;
    }
}

}  // namespace

void list_doc() {
    static const CopyKernel kernels = pick_copy();
    for (auto& e : sc().ENV) e = 0;
    while (more_bytes()) {
        const uint8_t* p = sc().in_pos;
        // The copy writes as far as the buffer goes, line feeds included, and
        // asks for no room: where the buffer is full, the rest of the run
        // goes through put, which writes a long one straight through.
        if (sc().SHOWTEXT) {
            char* out = out_room(0);
            p = kernels.copy(p, sc().in_end, out, sc().out_lim());
            out_done(out);
        }
        // The copy stops most often at the escape byte itself.
        const uint8_t* q = p < sc().in_end && (*p == escape_byte || *p == '\b') ? p : kernels.find(p, sc().in_end);
        if (sc().SHOWTEXT) put(reinterpret_cast<const char*>(p), static_cast<size_t>(q - p));
        sc().in_pos = q;
        if (q == sc().in_end) continue;
        ++sc().in_pos;
        step(*q);
    }
    if (sc().SHOWSEQS) PUTALONE("----- END OF FILE -----");
}

}  // namespace seqscan::core
