// The document stream, the framing of sequences and the fatal errors.
#include <cerrno>
#include <cstdio>

#include "seqscan/platform.h"
#include "seqscan/seqscan.h"

namespace {

uint8_t inbuf[INBLOCK];
int infd = 0;
bool ended = false;
const char* docname = "standard input";

// Room for the longest command-line word (128 KiB on the usual systems),
// so that a file name in a message is never cut.
char fatalmsg[FATALMAX];

}  // namespace

const uint8_t* INPOS = inbuf;
const uint8_t* INEND = inbuf;
size_t READMOST = INBLOCK;
uint32_t BLOCKNO = 0;

void OPENDOC(int fd, const char* name) {
    infd = fd;
    docname = name;
    ended = false;
    INPOS = INEND = inbuf;
    ++BLOCKNO;
}

// Reads the next block.  The end of the data is final: once read() has
// said 0, the stream yields the end value for good.  A failed read is no
// end of the document but a fatal error, so a damaged disk or a directory
// given as input is never counted as a short document.  A descriptor that
// a parent left non-blocking has nothing wrong with it: when it has no
// data yet, the stream waits for some.
bool NEXTBLK() {
    if (ended) return false;
    for (;;) {
        ptrdiff_t n = READFD(infd, inbuf, READMOST < sizeof inbuf ? READMOST : sizeof inbuf);
        if (n > 0) {
            INPOS = inbuf;
            INEND = inbuf + n;
            ++BLOCKNO;
            return true;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            WAITIN(infd);
            continue;
        }
        ended = true;
        INPOS = INEND = inbuf;
        if (n < 0) ERROR(docname, ": can't read\r\n");
        return false;
    }
}

namespace {

// Consumes the stream up to and including the next byte equal to `c`,
// block by block, refilling as needed.  False when the stream ends first.
// The byte is most often the very next one (a short sequence's trailing
// escape, a closing code right after the last field), so that one is
// looked at before the block is searched.
bool SKIPTO(int c) {
    if (INPOS < INEND && *INPOS == c) {
        ++INPOS;
        return true;
    }
    while (MORE()) {
        const void* at = std::memchr(INPOS, c, static_cast<size_t>(INEND - INPOS));
        if (at) {
            INPOS = static_cast<const uint8_t*>(at) + 1;
            return true;
        }
        INPOS = INEND;
    }
    return false;
}

}  // namespace

void GETESC(const char* name) {
    if (!SKIPTO(ESCAPE)) ESCERROR(name);
}

void GETEND(int code, const char* name) {
    if (!SKIPTO(code)) SYMERROR(name);
    GETESC(name);
}

void SPACE(char* text) {
    for (; *text; ++text)
        if (static_cast<uint8_t>(*text) == 0xFF) *text = ' ';
}

void ERROR(const char* first, const char* second) {
    std::snprintf(fatalmsg, sizeof fatalmsg, "\a\r\n\r\n%s%s\r\n", first, second);
    throw Fatal{};
}

void SYMERROR(const char* name) { ERROR("Symmetrical Sequence Error : ", name); }

void ESCERROR(const char* name) { ERROR("Missing Trailing Escape : ", name); }

const char* FATALMSG() { return fatalmsg; }
