// seqcount's main loop over one document.
#pragma once

#include "textrun.h"

namespace seqscan::core {

extern bool INWORD;               // the scan is inside a word
extern TextScanFn count_scan;     // the text-run kernel in use: finds a run and counts it
extern StepScanFn count_step;     // when set, runs go through it and share their steps
extern BlockCountFn count_block;  // when set, the block loop takes text and sequences

// Counts the document standing in the stream up to its end, into CHARS,
// WORDS and LINES.  A malformed sequence throws Fatal.
void count_doc();

}  // namespace seqscan::core
