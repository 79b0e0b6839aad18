// The one loop over a document's bytes, for the lister and the reader.
//
// Most of a document is text, which a step takes in bulk, up to the next
// line feed, backspace or escape byte; then it takes that byte, which
// needs a step of its own.  What is made of each is the sink's: the lister
// copies the text and lists the sequences (seqshow/list.cpp), the reader
// hands events to a program (document.cpp).  A sink has
//
//   copy(p, e)      the text from p on copied in bulk where it can be (the
//                   lister's copy kernel); returns where it stopped, p for a
//                   sink that copies nothing ahead.  It may take the
//                   sequences it meets on its way too (the lister's does),
//                   the stream then standing in the block where it returns
//   text(p, q)      the run [p, q) the search found, perhaps empty; false
//                   makes the step end before the byte at q, which the next
//                   one takes
//   line_end(at), backspace(at), sequence(at)
//                   the byte at `at`; the stream stands after it, and a
//                   sequence's handler reads on from there
#pragma once

#include <cstdint>

#include "seqscan/format.h"
#include "seqscan/inline.h"
#include "seqscan/scan.h"
#include "seqscan/stream.h"
#include "seqscan/textcopy.h"

namespace seqscan::core {

// One step: a run of text and the byte after it.  Returns false at the end
// of the data.  The copy stops most often at the very byte that ends the
// run (an escape byte or a backspace: it copies line feeds), which is
// looked at before the search is called.
template <class Sink>
SEQSCAN_INLINE bool drive_step(Sink& sink, FindFn find) {
    if (!more_bytes()) return false;
    Scan& s = sc();
    const uint8_t* p = sink.copy(s.in_pos, s.in_end);
    const uint8_t* q = p < s.in_end && (*p == escape_byte || *p == '\b') ? p : find(p, s.in_end);
    bool go_on = sink.text(p, q);
    s.in_pos = q;
    if (!go_on || q == s.in_end) return true;
    ++s.in_pos;
    switch (*q) {
        case '\n': sink.line_end(q); break;
        case '\b': sink.backspace(q); break;
        default: sink.sequence(q); break;  // the escape byte
    }
    return true;
}

}  // namespace seqscan::core
