// Whole documents through seqshow's build: the filter loop, every handler
// and its description, the output buffer.
//
// The options ("-s", "-t", both or none) follow from the input.  Each
// input is listed three ways, each from the state a run starts in:
//   A  read in place;
//   B  read in pieces, and for half the inputs with the output buffer all
//      but full at the start, so that the listing is flushed or written
//      past the buffer early on;
//   C  a prefix of it, read in place.
// A and B must give the same listing and the same fatal message; a fatal
// message always has its one shape; the listing of a prefix is a prefix
// of the whole listing, but for the end line of a prefix read to its end;
// with both options nothing is written; and a text without sequences is
// listed as the plain text rules say.  The search-and-copy kernels of
// copy_kernels that run on this processor are checked on the input
// directly: each copies it as the byte-by-byte copy does, into an output
// buffer whose room follows from the input.
#include <cstring>
#include <string>
#include <vector>

#include "harness.h"
#include "seqscan/fatal.h"
#include "seqscan/format.h"
#include "seqscan/output.h"
#include "seqscan/state.h"
#include "seqscan/stream.h"
#include "seqshow/list.h"
#include "tests/support/kernels.h"
#include "tests/support/reference.h"

using namespace seqscan::core;

namespace {

const std::string ENDLINE = "\r\n[----- END OF FILE -----]\r\n";

struct Outcome {
    bool fatal = false;
    std::string message;
    std::string out;
    bool operator==(const Outcome&) const = default;
};

struct Options {
    bool seqs, text;
};

template <class Feed>
Outcome list(Options opts, Feed feed, size_t filled = 0) {
    scan_reset();
    out_reset();
    sc().SHOWSEQS = opts.seqs;
    sc().SHOWTEXT = opts.text;
    harness::prefill(filled);
    feed();
    Outcome o;
    harness::Ending end = harness::scantoend(list_doc);
    o.fatal = end.fatal;
    o.message = end.message;
    o.out = harness::takeoutput(filled);
    return o;
}

bool startswith(const std::string& s, const std::string& head) { return s.compare(0, head.size(), head) == 0; }
bool endsinendline(const std::string& s) {
    return s.size() >= ENDLINE.size() && s.compare(s.size() - ENDLINE.size(), ENDLINE.size(), ENDLINE) == 0;
}

// The listing of a text without sequences.
std::string plainlisting(const uint8_t* p, size_t n, Options opts) {
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        if (p[i] == '\n') {
            if (opts.seqs || opts.text) s += "\r\n";
        } else if (p[i] == '\b') {
            if (opts.seqs)
                s += "[O]";
            else if (opts.text)
                s += '\b';
        } else if (opts.text) {
            s += static_cast<char>(p[i]);
        }
    }
    if (opts.seqs) s += ENDLINE;
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    harness::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    uint64_t h = harness::hash(data, size);
    Options opts{(h & 1) == 0, (h & 2) == 0};
    Outcome a = list(opts, [&] { harness::feedwhole(data, size); });
    size_t filled = (h & 4) ? out_block - 1 - (h >> 40) % 2048 : 0;
    Outcome b = list(
        opts, [&] { harness::feedpieces(data, size, h); }, filled);
    harness::check(a == b, "the listing depends on how the input was read");
    if (!opts.seqs && !opts.text) harness::check(a.out.empty(), "\"-s -t\" wrote to standard output");
    if (!a.fatal && opts.seqs) harness::check(endsinendline(a.out), "a listing read to its end has no end line");

    if (!std::memchr(data, escape_byte, size))
        harness::check(!a.fatal && a.out == plainlisting(data, size, opts),
                       "a text without sequences is not listed as plain text");

    if (size > 0) {
        std::vector<uint8_t> prefix(data, data + (h >> 32) % size);  // its own block, for the sanitizer
        Outcome c = list(opts, [&] { harness::feedwhole(prefix.data(), prefix.size()); });
        std::string listed = c.out;
        if (!c.fatal && opts.seqs) {
            harness::check(endsinendline(c.out), "a prefix read to its end has no end line");
            listed.resize(c.out.size() - ENDLINE.size());
        }
        harness::check(startswith(a.out, listed), "the listing of a prefix is no prefix of the listing");
    }

    // The copy kernels on the input as it stands, with room for a step or
    // two as often as with room to spare.
    static const std::vector<CopyKernel> kernels = kerneltest::runnable(copy_kernels);
    size_t room = (h & 16) ? 1 + (h >> 16) % (3 * copy_room) : size_t{1} << 12;
    std::string bytewise = reference::copied(data, size);
    for (const CopyKernel& k : kernels)
        harness::check(kerneltest::copied(k, data, size, room) == bytewise,
                       "a copy kernel differs from the byte-at-a-time copy");
    return 0;
}
