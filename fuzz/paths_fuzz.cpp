// The two ways of reading a sequence held to each other: read whole from
// the block (fast_seqs) and byte by byte through GETFLDS and GETEND, the
// reference.  Built twice, as paths_count_fuzz against seqcount's build
// of the library and as paths_show_fuzz against seqshow's.
//
// Each input is scanned four ways, each from the state a run starts in:
// from the block and byte by byte, each with the input read in place and
// read in pieces (so that sequences straddle block edges where the input
// says).  All four must write the same output (seqcount's counts, or
// seqshow's listing under options that follow from the input), the same
// warnings, and end the same way: with the same fatal message and exit
// status, or none.
#include <sys/mman.h>
#include <unistd.h>

#include <string>

#include "harness.h"
#include "seqscan/fatal.h"
#include "seqscan/fields.h"
#include "seqscan/format.h"
#include "seqscan/output.h"
#include "seqscan/state.h"
#include "seqscan/stream.h"
#include "tests/support/drive.h"
#if SEQSCAN_COUNTER
#include "seqcount/count.h"

using namespace seqscan::core;
#endif

namespace {

int warnings = -1;  // a memory file that catches the warnings of one run

struct Outcome {
    std::string out;
    std::string warned;
    std::string message;  // empty when no fatal error ended the run
    int status = 0;
    bool operator==(const Outcome&) const = default;
};

std::string takewarnings() {
    off_t end = lseek(warnings, 0, SEEK_CUR);
    std::string s(static_cast<size_t>(end > 0 ? end : 0), '\0');
    if (!s.empty() && pread(warnings, s.data(), s.size(), 0) != static_cast<ssize_t>(s.size()))
        harness::fail("the warnings could not be read back");
    if (ftruncate(warnings, 0) != 0 || lseek(warnings, 0, SEEK_SET) != 0)
        harness::fail("the warnings could not be emptied");
    return s;
}

template <class Feed>
Outcome scan_once(bool fast, bool seqs, bool text, Feed feed) {
    scan_reset();
    out_reset();
    fast_seqs = fast;
    if constexpr (!counter_build) {
        sc().SHOWSEQS = seqs;
        sc().SHOWTEXT = text;
    }
    feed();
    Outcome o;
    o.status = drive::run();
    if (o.status != 0) o.message = fatal_message();
    fast_seqs = true;
    o.out = harness::takeoutput();
    o.warned = takewarnings();
    return o;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    harness::init();
#if SEQSCAN_COUNTER
    count_scan = pick_scan();
    count_step = pick_step();
    count_block = pick_block();
#endif
    warnings = memfd_create("warnings", MFD_CLOEXEC);
    if (warnings < 0) harness::fail("no memory file for the warnings");
    sc().warn_fd = warnings;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    uint64_t h = harness::hash(data, size);
    bool seqs = (h & 1) == 0, text = (h & 2) == 0;
    auto whole = [&] { harness::feedwhole(data, size); };
    auto pieces = [&] { harness::feedpieces(data, size, h); };
    Outcome reference = scan_once(false, seqs, text, whole);
    harness::check(scan_once(true, seqs, text, whole) == reference,
                   "read from the block, the input read whole, differs");
    harness::check(scan_once(false, seqs, text, pieces) == reference,
                   "byte by byte, the input read in pieces, differs");
    harness::check(scan_once(true, seqs, text, pieces) == reference,
                   "read from the block, the input read in pieces, differs");
    return 0;
}
