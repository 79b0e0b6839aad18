#include "harness.h"

#include <fcntl.h>
#include <sanitizer/common_interface_defs.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "seqscan/fatal.h"
#include "seqscan/fields.h"
#include "seqscan/output.h"
#include "seqscan/state.h"
#include "seqscan/stream.h"

using namespace seqscan::core;

extern "C" ssize_t __real_read(int fd, void* buf, size_t n);

namespace {

int feedfd = -1;  // the descriptor whose reads are served from memory
const uint8_t* src = nullptr;
size_t left = 0;  // bytes not yet served
bool inpieces = false;
harness::Rng pieces{0};

// One piece of the input: often a single byte or a few, so that fields,
// give-backs and sequences straddle block boundaries; sometimes the rest.
size_t nextpiece() {
    if (!inpieces) return left;
    uint64_t r = pieces.next();
    switch (r & 3) {
        case 0: return 1;
        case 1: return 1 + (r >> 8) % 16;
        case 2: return 1 + (r >> 8) % 1024;
        default: return left;
    }
}

}  // namespace

extern "C" ssize_t __wrap_read(int fd, void* buf, size_t n) {
    if (fd < 0 || fd != feedfd) return __real_read(fd, buf, n);
    size_t piece = std::min({nextpiece(), left, n});
    if (piece > 0) std::memcpy(buf, src, piece);
    src += piece;
    left -= piece;
    return static_cast<ssize_t>(piece);
}

namespace harness {

void init() {
    feedfd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    int out = memfd_create("standard output", MFD_CLOEXEC);
    if (feedfd < 0 || out < 0 || dup2(out, 1) < 0) {
        std::perror("fuzz harness");
        std::exit(2);
    }
    close(out);
}

// The whole input as one block, copied into an allocation of its own with
// the stop byte after it, as after every block the stream reads, and
// nothing more: the sanitizer sees any read past the stop byte.
std::unique_ptr<uint8_t[]> wholeblock;

void feedwhole(const uint8_t* data, size_t size) {
    inpieces = false;
    src = nullptr;
    left = 0;
    open_doc(feedfd, "standard input");
    wholeblock.reset(new uint8_t[size + 1]);
    if (size > 0) std::memcpy(wholeblock.get(), data, size);
    wholeblock[size] = stop_byte;
    sc().in_pos = wholeblock.get();
    sc().in_end = sc().in_pos + size;
}

void feedpieces(const uint8_t* data, size_t size, uint64_t seed) {
    inpieces = true;
    pieces = Rng{seed};
    src = data;
    left = size;
    open_doc(feedfd, "standard input");
}

size_t consumed(size_t size) {
    auto at = reinterpret_cast<uintptr_t>(sc().in_pos);
    auto lo = reinterpret_cast<uintptr_t>(wholeblock.get());
    // Once the data is used up the stream stands in its own buffer.
    return at >= lo && at <= lo + size ? static_cast<size_t>(at - lo) : size;
}

void prefill(size_t n) {
    static const std::string filler(out_block, FILLER);
    put(filler.data(), std::min(n, out_block - 1));
}

// The memory file is not emptied but written over from its start, so that
// its pages stay; only the bytes up to the write position are this run's.
std::string takeoutput(size_t filled) {
    off_t end = lseek(1, 0, SEEK_CUR);
    size_t size = static_cast<size_t>(end > 0 ? end : 0);
    check(size >= filled, "the output lost bytes put before it");
    size_t from = filled - std::min<size_t>(filled, 64);  // the filler's last bytes are looked at
    std::string text(size - from, '\0');
    if (!text.empty() &&
        pread(1, text.data(), text.size(), static_cast<off_t>(from)) != static_cast<ssize_t>(text.size()))
        fail("standard output could not be read back");
    if (lseek(1, 0, SEEK_SET) != 0) fail("standard output could not be rewound");
    check(text.find_first_not_of(FILLER) >= filled - from, "the output lost bytes put before it");
    text.erase(0, filled - from);
    return text;
}

Ending scantoend(void (*scan)()) {
    Ending e;
    try {
        scan();
        out_flush();
    } catch (const Fatal&) {
        e.fatal = true;
        check(fatal_end() == 1, "a fatal end that is no failure");
        e.message = fatal_message();
        check(isframing(fatal_message()), "a fatal message of an unknown shape");
    }
    return e;
}

bool isframing(const char* message) {
    static const char* const causes[] = {"Symmetrical Sequence Error : ", "Missing Trailing Escape : "};
    if (std::strncmp(message, "\a\r\n\r\n", 5) != 0) return false;
    const char* p = message + 5;
    const char* name = nullptr;
    for (const char* cause : causes)
        if (std::strncmp(p, cause, std::strlen(cause)) == 0) name = p + std::strlen(cause);
    if (!name) return false;
    p = name;
    while ((*p >= 'A' && *p <= 'Z') || (*p >= '0' && *p <= '9') || *p == '_') ++p;
    return p > name && std::strcmp(p, "\r\n") == 0;
}

uint64_t hash(const uint8_t* data, size_t size) {
    uint64_t h = 0xCBF29CE484222325ull;
    for (size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 0x100000001B3ull;
    return h;
}

void fail(const char* what) {
    std::string line = std::string("FAILED CHECK: ") + what;
    __sanitizer_report_error_summary(line.c_str());
    std::abort();
}

}  // namespace harness
