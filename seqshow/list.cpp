// seqshow's main loop: the one loop over a document (seqscan/drive.h),
// with the lister's sink.  Ordinary text bytes are copied in bulk by the
// kernels of seqscan/textcopy.h; only the line feed, the backspace and
// the escape byte need a step of their own.
#include "list.h"

#include "seqscan/dispatch.h"
#include "seqscan/drive.h"
#include "seqscan/output.h"
#include "seqscan/state.h"
#include "seqscan/stream.h"
#include "seqscan/textcopy.h"

namespace seqscan::core {

namespace {

// What the lister makes of a document: its text as it stands, a line
// feed as CR LF, a backspace as its mark, each sequence as its listing.
struct Listing {
    const CopyKernel& kernels;

    // The copy writes as far as the buffer goes, line feeds included, and
    // asks for no room: where the buffer is full, the rest of the run goes
    // through put, which writes a long one straight through.  Where it
    // stops at an escape byte, the sequence is listed there and the copy
    // goes on after it, so that a dense text's runs and sequences take no
    // step of the one loop each; anything else it stops at (a backspace,
    // the block's last bytes, a full buffer) is the step's.  A sequence
    // right after another (nearly half of a dense text's) is listed
    // without a call of the copy for the empty run between them; at the
    // block's end the stop byte stands there, which the copy then takes.
    // The positions are read back from the Scan after each sequence, as
    // its handler moves them (into the next block, when it reads past this
    // one).
    SEQSCAN_INLINE const uint8_t* copy(const uint8_t* p, const uint8_t*) {
        Scan& s = sc();
        if (!s.SHOWTEXT) return p;
        for (;;) {
            if (*p != escape_byte) {
                char* out = out_room(0);
                p = kernels.copy(p, s.in_end, out, s.out_lim());
                out_done(out);
                if (p == s.in_end || *p != escape_byte) return p;
            }
            if (p + 1 < s.in_end) {  // the code byte in the block, as nearly always
                s.in_pos = p + 2;
                dispatch(p[1]);
            } else {
                s.in_pos = p + 1;
                sequence(p);
            }
            p = s.in_pos;
        }
    }
    // Most often the copy has taken the whole run, and it is empty here.
    SEQSCAN_INLINE bool text(const uint8_t* p, const uint8_t* q) {
        if (p != q && sc().SHOWTEXT) put(reinterpret_cast<const char*>(p), static_cast<size_t>(q - p));
        return true;
    }
    void line_end(const uint8_t*) {
        if (sc().SHOWSEQS || sc().SHOWTEXT) put("\r\n", 2);
    }
    void backspace(const uint8_t*) {
        if (sc().SHOWSEQS)
            PUTSEQ("O");
        else if (sc().SHOWTEXT)
            put_byte('\b');
    }
    void sequence(const uint8_t*) { dispatch(get_byte()); }
};

}  // namespace

void list_doc() {
    static const CopyKernel kernels = pick_copy();
    for (auto& e : sc().ENV) e = 0;
    Listing listing{kernels};
    while (drive_step(listing, kernels.find)) {
    }
    if (sc().SHOWSEQS) PUTALONE("----- END OF FILE -----");
}

}  // namespace seqscan::core
