// Standard output through one fixed buffer; warnings and the fatal end on
// standard error.  The stream only reads; everything written goes through here.
#include "seqscan/output.h"

#include <algorithm>
#include <cerrno>

#include "seqscan/fatal.h"
#include "seqscan/platform.h"

namespace seqscan::core {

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

// Where the written bytes go: standard output, or the document reader's sink.
static bool write_out(Scan& s, const char* p, size_t n) { return s.out_sink ? s.out_sink(p, n) : write_all(1, p, n); }

[[noreturn]] static void write_failed(Scan& s, int error_number) {
    s.out_failed = true;
    fail_with(FatalKind::WriteError, error_number, "Write Error : ", "standard output");
}

void out_flush() {
    Scan& s = sc();
    size_t n = static_cast<size_t>(s.out_pos - s.out_buf);
    s.out_pos = s.out_buf;
    if (s.out_failed || n == 0) return;
    if (!write_out(s, s.out_buf, n)) write_failed(s, errno);
}

// A block larger than what the buffer has left: fill the buffer, flush,
// and write whole blocks straight through.
void out_slow(const char* text, size_t n) {
    Scan& s = sc();
    size_t room = static_cast<size_t>(s.out_lim() - s.out_pos);
    std::memcpy(s.out_pos, text, room);
    s.out_pos += room;
    text += room;
    n -= room;
    out_flush();
    if (n >= out_block) {
        if (!s.out_failed && !write_out(s, text, n)) write_failed(s, errno);
        return;
    }
    std::memcpy(s.out_pos, text, n);
    s.out_pos += n;
}

void put_text(const char* text) { put(text, std::strlen(text)); }

void warn(WarnKind kind, const char* first, const char* second) {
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
    if (sc().warn_sink)
        sc().warn_sink(kind, msg, n);
    else
        write_all(sc().warn_fd, msg, n);
}

void out_reset() {
    sc().out_pos = sc().out_buf;
    sc().out_failed = false;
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
