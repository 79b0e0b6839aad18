// Standard output through one fixed buffer; warnings and the fatal end on
// standard error.  The stream only reads; everything written goes through here.
#include "seqscan/output.h"

#include <algorithm>
#include <cerrno>

#include "seqscan/fatal.h"
#include "seqscan/platform.h"

namespace {

char outbuf[OUTBLOCK];
bool outfailed = false;

}  // namespace

// A short write is continued, and a descriptor left non-blocking that is
// full is waited on, not failed.
bool WRITEALL(int fd, const char* p, size_t n) {
    while (n > 0) {
        ptrdiff_t w = WRITEFD(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            WAITOUT(fd);
            continue;
        }
        if (w <= 0) return false;
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

int WARNFD = 2;
char* OUTPOS = outbuf;
char* const OUTLIM = outbuf + OUTBLOCK;

void OUTFLUSH() {
    size_t n = static_cast<size_t>(OUTPOS - outbuf);
    OUTPOS = outbuf;
    if (outfailed || n == 0) return;
    if (!WRITEALL(1, outbuf, n)) {
        outfailed = true;
        ERROR("Write Error : ", "standard output");
    }
}

// A block larger than what the buffer has left: fill the buffer, flush,
// and write whole blocks straight through.
void OUTSLOW(const char* text, size_t n) {
    size_t room = static_cast<size_t>(OUTLIM - OUTPOS);
    std::memcpy(OUTPOS, text, room);
    OUTPOS += room;
    text += room;
    n -= room;
    OUTFLUSH();
    if (n >= OUTBLOCK) {
        if (!outfailed && !WRITEALL(1, text, n)) {
            outfailed = true;
            ERROR("Write Error : ", "standard output");
        }
        return;
    }
    std::memcpy(OUTPOS, text, n);
    OUTPOS += n;
}

void PUTTEXT(const char* text) { PUT(text, std::strlen(text)); }

void WARN(const char* first, const char* second) {
    OUTFLUSH();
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
    WRITEALL(WARNFD, msg, n);
}

void OUTRESET() {
    OUTPOS = outbuf;
    outfailed = false;
}

namespace {

void tostderr(const char* p) { WRITEALL(2, p, std::strlen(p)); }

}  // namespace

// What was written stays written: standard output is flushed before the
// message goes to standard error.  Should that flush fail, the message of
// the error that ended the run is still written, and the write error after it.
int FATALEND() {
    static char cause[FATALMAX];
    std::memcpy(cause, FATALMSG(), std::strlen(FATALMSG()) + 1);
    bool lost = false;
    try {
        OUTFLUSH();
    } catch (const Fatal&) {
        lost = true;  // the message is now the write error's
    }
    tostderr(cause);
    if (lost) tostderr(FATALMSG());
    return 1;
}
