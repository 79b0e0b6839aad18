// seqshow's main loop over its one document.
#pragma once

namespace seqscan::core {

// Lists the document standing in the stream up to its end: text, line
// ends as CR LF, backspace marks, every sequence through its handler, and
// the end line.  A malformed sequence throws Fatal.
void list_doc();

}  // namespace seqscan::core
