// Standard output through one fixed buffer; warnings and the fatal end on
// standard error.  The stream only reads; everything written goes through here.
#include "seqscan/output.h"

#include <algorithm>
#include <cerrno>

#include "seqscan/fatal.h"
#include "seqscan/platform.h"

namespace seqscan::core {

namespace {

char out_buf[out_block];
bool out_failed = false;

}  // namespace

// A short write is continued, and a descriptor left non-blocking that is
// full is waited on, not failed.
bool write_all(int fd, const char* p, size_t n) {
    while (n > 0) {
        ptrdiff_t w = write_fd(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            wait_out(fd);
            continue;
        }
        if (w <= 0) return false;
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

int warn_fd = 2;
bool (*out_sink)(const char* p, size_t n) = nullptr;
void (*warn_sink)(const char* text, size_t n) = nullptr;
char* out_pos = out_buf;
char* const out_lim = out_buf + out_block;

// Where the written bytes go: standard output, or the document reader's sink.
static bool write_out(const char* p, size_t n) { return out_sink ? out_sink(p, n) : write_all(1, p, n); }

void out_flush() {
    size_t n = static_cast<size_t>(out_pos - out_buf);
    out_pos = out_buf;
    if (out_failed || n == 0) return;
    if (!write_out(out_buf, n)) {
        out_failed = true;
        ERROR("Write Error : ", "standard output");
    }
}

// A block larger than what the buffer has left: fill the buffer, flush,
// and write whole blocks straight through.
void out_slow(const char* text, size_t n) {
    size_t room = static_cast<size_t>(out_lim - out_pos);
    std::memcpy(out_pos, text, room);
    out_pos += room;
    text += room;
    n -= room;
    out_flush();
    if (n >= out_block) {
        if (!out_failed && !write_out(text, n)) {
            out_failed = true;
            ERROR("Write Error : ", "standard output");
        }
        return;
    }
    std::memcpy(out_pos, text, n);
    out_pos += n;
}

void put_text(const char* text) { put(text, std::strlen(text)); }

void warn(const char* first, const char* second) {
    out_flush();
    char msg[512];
    size_t n = 0;
    auto add = [&](const char* s) {
        size_t k = std::min(std::strlen(s), sizeof msg - n);
        std::memcpy(msg + n, s, k);
        n += k;
    };
    add("\a\r\n");
    add(first);
    add(second);
    add("\r\n");
    if (warn_sink)
        warn_sink(msg, n);
    else
        write_all(warn_fd, msg, n);
}

void out_reset() {
    out_pos = out_buf;
    out_failed = false;
}

namespace {

void to_stderr(const char* p) { write_all(2, p, std::strlen(p)); }

}  // namespace

// What was written stays written: standard output is flushed before the
// message goes to standard error.  Should that flush fail, the message of
// the error that ended the run is still written, and the write error after it.
int fatal_end() {
    static char cause[fatal_max];
    std::memcpy(cause, fatal_message(), std::strlen(fatal_message()) + 1);
    bool lost = false;
    try {
        out_flush();
    } catch (const Fatal&) {
        lost = true;  // the message is now the write error's
    }
    to_stderr(cause);
    if (lost) to_stderr(fatal_message());
    return 1;
}

}  // namespace seqscan::core
