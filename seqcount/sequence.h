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

// The sequence whose code byte the caller has read, `code`, with the stream
// after it: read by its handler, which leaves the stream after the sequence
// (in this block or a later one); then its word class: class 1 ends a
// word, class 2 is transparent (a word goes on through it), class 0 is a
// word of its own.  Returns the state after it.  The block loops read the
// code byte straight from the block where it lies there, and from the
// stream (get_byte) where the escape byte ends the block.
SEQSCAN_INLINE RunState count_sequence(int code, RunState now) {
    Scan& s = sc();
    dispatch(code);
    switch (s.ISWHITE) {
        case 1: now.word_open = false; break;
        case 0:
            if (!now.word_open && counting()) ++s.WORDS;
            break;
        default: break;
    }
    return now;
}

}  // namespace seqscan::core
