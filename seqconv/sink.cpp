#include "sink.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace seqconv {

void Sink::flush() {
    size_t n = static_cast<size_t>(pos_ - buf_);
    pos_ = buf_;
    ++flushes_;
    if (n > 0 && !drain(buf_, n)) throw WriteError{errno};
}

// A text longer than the room left: the buffer filled and handed on, then
// whole blocks straight through.
void Sink::put_slow(const char* p, size_t n) {
    size_t k = free();
    std::memcpy(pos_, p, k);
    pos_ += k;
    p += k;
    n -= k;
    flush();
    if (n >= block) {
        if (!drain(p, n)) throw WriteError{errno};
        return;
    }
    std::memcpy(pos_, p, n);
    pos_ += n;
}

// A descriptor a parent left non-blocking is waited on when full.
bool FdSink::drain(const char* p, size_t n) {
    while (n > 0) {
        ssize_t w = write(fd_, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd pfd{fd_, POLLOUT, 0};
            poll(&pfd, 1, -1);
            continue;
        }
        if (w == 0) errno = EIO;  // nothing taken, and no error said
        if (w <= 0) return false;
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

}  // namespace seqconv
