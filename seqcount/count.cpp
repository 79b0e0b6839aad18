// seqcount's main loop: text runs are counted in bulk, each sequence is
// handed to its handler, and its word class decides whether it ends a word.
#include "count.h"

#include "seqscan/seqscan.h"

bool INWORD = false;
TextScanFn TEXTSCAN = scan_text_plain;
StepScanFn STEPSCAN = nullptr;

namespace {
StepCache step;          // the step that the last run was counted in
uint32_t stepblock = 0;  // the block it belongs to
}  // namespace

// Text counts before a history header and again from TOP on.
static bool counting() { return INBODY || !FORMATTE; }

// Counts the text bytes that the stream holds up to the next escape byte
// (or the end of the block) and moves past them, in one pass over them:
// the kernel finds the run's end as it counts it.  Returns true when an
// escape byte stands next.  Where nothing counts, the counts are dropped,
// but INWORD still follows the words.
static bool countrun() {
    const uint8_t* p = INPOS;
    size_t n = static_cast<size_t>(INEND - p);
    RunCounts run{0, 0};
    size_t len;
    if (STEPSCAN) {
        if (stepblock != BLOCKNO) {
            step.at = nullptr;
            stepblock = BLOCKNO;
        }
        len = STEPSCAN(p, n, INWORD, run, step);
    } else {
        len = TEXTSCAN(p, n, INWORD, run);
    }
    if (counting()) {
        CHARS += static_cast<int64_t>(len);
        LINES += static_cast<int64_t>(run.line_feeds);
        WORDS += static_cast<int64_t>(run.word_starts);
    }
    INPOS = p + len;
    return len < n;
}

static void sequence() {
    ++INPOS;  // the escape byte
    DISPATCH(GETBYTE());
    switch (ISWHITE) {
        case 1: INWORD = false; break;
        case 0:
            if (!INWORD && counting()) ++WORDS;
            break;
        default: break;
    }
}

void COUNTDOC() {
    while (MORE())
        if (countrun()) sequence();
}
