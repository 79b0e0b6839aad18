// seqshow: lists a Vellumet document from standard input with every
// sequence described in square brackets.
//   -s  no descriptions of sequences (nor backspace marks, nor end line)
//   -t  no text of the document
#include <fcntl.h>

#include <cstring>

#include "list.h"
#include "seqscan/fatal.h"
#include "seqscan/output.h"
#include "seqscan/platform.h"
#include "seqscan/state.h"
#include "seqscan/stream.h"

using namespace seqscan::core;

// Only the first two arguments are looked at, each compared with both
// options; anything else is ignored.
static void options(int argc, char** argv) {
    for (int i = 1; i < argc && i <= 2; ++i) {
        if (std::strcmp(argv[i], "-s") == 0) sc().SHOWSEQS = 0;
        if (std::strcmp(argv[i], "-t") == 0) sc().SHOWTEXT = 0;
    }
}

// Into a pipe, each output block is written while the reader drains the
// one before, if the pipe holds more than a block: with the usual 64 KiB
// the lister would wait for each block to be read before it makes the
// next.  Standard output that is no pipe refuses, and nothing changes.
static void widen_pipe() {
#ifdef F_SETPIPE_SZ
    fcntl(1, F_SETPIPE_SZ, static_cast<int>(4 * out_block));
#endif
}

// Standard input that is standard output's own file would be read while
// the listing goes into it: appended, the listing is read back without
// end; written over, it destroys the document.  It is refused before
// anything is read or written.
static void refuse_output() {
    if (is_output(0)) ERROR("standard input", in_is_out);
}

int main(int argc, char** argv) {
    start_io();
    options(argc, argv);
    widen_pipe();
    try {
        refuse_output();
        open_doc(0, "standard input");
        list_doc();
        out_flush();
    } catch (const Fatal&) {
        return fatal_end();
    }
    return 0;
}
