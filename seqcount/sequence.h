// A sequence in the word counter: its handler, then its word class, which
// decides whether it ends a word.  Inline, so that the kernels' block
// loops (textrun.h) take it into their own code with no call of their own
// around the handler's.
#pragma once

#include "seqscan/dispatch.h"
#include "seqscan/scan.h"
#include "seqscan/stream.h"
#include "textrun.h"

namespace seqscan::core {

// Text counts before a history header and again from TOP on.
inline bool counting() { return sc().INBODY || !sc().FORMATTE; }

// The sequence whose escape byte is at `esc`, in the block: read by its
// handler, which leaves the stream after it (in this block or a later
// one); then its word class: class 1 ends a word, class 2 is transparent
// (a word goes on through it), class 0 is a word of its own.  Returns the
// state after it.
SEQSCAN_INLINE RunState count_sequence(const uint8_t* esc, RunState now) {
    Scan& s = sc();
    s.in_pos = esc + 1;
    dispatch(get_byte());
    switch (s.ISWHITE) {
        case 1: now.word_open = false; break;
        case 0:
            if (!now.word_open && counting()) ++s.WORDS;
            break;
        default: break;
    }
    return {now.word_open, counting()};
}

}  // namespace seqscan::core
