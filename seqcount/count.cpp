// seqcount's main loop: text runs are counted in bulk, each sequence is
// handed to its handler, and its word class decides whether it ends a word.
#include "count.h"

#include "seqscan/dispatch.h"
#include "seqscan/state.h"
#include "seqscan/stream.h"
#include "sequence.h"

namespace seqscan::core {

bool INWORD = false;
TextScanFn count_scan = scan_text_plain;
StepScanFn count_step = nullptr;
BlockCountFn count_block = nullptr;

namespace {
StepCache step;           // the step that the last run was counted in
uint32_t step_block = 0;  // the block it belongs to
}  // namespace

// Counts the text bytes that the stream holds up to the next escape byte
// (or the end of the block) and moves past them, in one pass over them:
// the kernel finds the run's end as it counts it.  Returns true when an
// escape byte stands next.  Where nothing counts, the counts are dropped,
// but INWORD still follows the words.
static bool count_run() {
    const uint8_t* p = sc().in_pos;
    size_t n = static_cast<size_t>(sc().in_end - p);
    RunCounts run{0, 0};
    size_t len;
    if (count_step) {
        if (step_block != sc().block_no) {
            step.at = nullptr;
            step_block = sc().block_no;
        }
        len = count_step(p, n, INWORD, run, step);
    } else {
        len = count_scan(p, n, INWORD, run);
    }
    if (counting()) {
        sc().CHARS += static_cast<int64_t>(len);
        sc().LINES += static_cast<int64_t>(run.line_feeds);
        sc().WORDS += static_cast<int64_t>(run.word_starts);
    }
    sc().in_pos = p + len;
    return len < n;
}

// The sequence at in_pos, the word state in INWORD.
static void sequence() {
    ++sc().in_pos;
    INWORD = count_sequence(get_byte(), {INWORD}).word_open;
}

// The block loop when the kernel has one (count_block); the runs one at a
// time through the step scanner or the scanner otherwise.
void count_doc() {
    if (count_block) {
        RunState now{INWORD};
        while (more_bytes()) now = count_block(now);
        INWORD = now.word_open;
        return;
    }
    while (more_bytes())
        if (count_run()) sequence();
}

}  // namespace seqscan::core
