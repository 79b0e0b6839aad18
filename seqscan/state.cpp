// The scan state, and its start values; the Scan the programs keep, or
// the pointer to each thread's current one in the reading library.
#include "seqscan/state.h"

#include "seqscan/output.h"
#include "seqscan/stream.h"

namespace seqscan::core {

#if SEQSCAN_PARSER
constinit thread_local Scan* current_scan SEQSCAN_TLS_MODEL = nullptr;
#else
// Made when the process starts; its buffers lie in zeroed memory, so the
// program file holds none of them.
Scan the_scan;
#endif

// Every item at its start value.  Out of line and not constexpr, so that
// the programs' Scan is zeroed memory set up when they start rather than
// a copy of it in the program file.
Scan::Scan()
    : INBODY(0),
      NOTE(0),
      ENV{},
      SEQ{},
      I1(0),
      I2(0),
      I3(0),
      I4(0),
      I5(0),
      I6(0),
      I7(0),
      I8(0),
      I9(0),
      SHOWSEQS(counter_build ? 0 : 1),
      SHOWTEXT(counter_build ? 0 : 1),
      FORMATTE(0),
      ISWHITE(0),
      CHARS(0),
      WORDS(0),
      LINES(0),
      in_pos(in_buf),
      in_end(in_buf),
      block_offset(0),
      block_no(0),
      in_fd(0),
      ended(false),
      feeding(false),
      feed_last(false),
      mem_pos(nullptr),
      mem_left(0),
      doc_name("standard input"),
      out_pos(out_buf),
      out_failed(false),
      warn_fd(2),
      out_sink(nullptr),
      warn_sink(nullptr),
      keep_values(nullptr),
      read_kept(false),
      shown_alone(false),
      env_flipped(-1),
      read_count(0),
      fatal_kind(FatalKind::Other),
      fatal_errno(0) {
    fatal_msg[0] = 0;
    in_buf[0] = stop_byte;
}

void scan_reset() {
    Scan& s = sc();
    s.INBODY = 0;
    s.NOTE = 0;
    for (auto& e : s.ENV) e = 0;
    s.SEQ[0] = 0;
    s.I1 = s.I2 = s.I3 = s.I4 = s.I5 = s.I6 = s.I7 = s.I8 = s.I9 = 0;
    s.SHOWSEQS = counter_build ? 0 : 1;
    s.SHOWTEXT = counter_build ? 0 : 1;
    s.FORMATTE = 0;
    s.ISWHITE = 0;
    s.CHARS = s.WORDS = s.LINES = 0;
}

}  // namespace seqscan::core
