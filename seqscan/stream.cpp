// The document stream and the framing of sequences.
#include "seqscan/stream.h"

#include <cerrno>
#include <cstring>

#include "seqscan/fatal.h"
#include "seqscan/format.h"
#include "seqscan/platform.h"
#include "seqscan/reader.h"

namespace {

uint8_t inbuf[INBLOCK + 1];  // and the stop byte after the block (zero, as the buffer starts)
int infd = 0;
bool ended = false;
const char* docname = "standard input";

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
    inbuf[0] = STOPBYTE;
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
        ptrdiff_t n = READFD(infd, inbuf, READMOST < INBLOCK ? READMOST : INBLOCK);
        if (n > 0) {
            INPOS = inbuf;
            INEND = inbuf + n;
            inbuf[n] = STOPBYTE;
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
        inbuf[0] = STOPBYTE;
        if (n < 0) ERROR(docname, ": can't read\r\n");
        return false;
    }
}

Bytes REFILL(const uint8_t* p) {
    INPOS = p;
    NEXTBLK();
    return {INPOS, INEND};
}

void GETESC(const char* name) {
    StreamSource in;
    bool found = SKIPTO(in, ESCAPE);
    in.done();
    if (!found) ESCERROR(name);
}

void GETEND(int code, const char* name) {
    StreamSource in;
    Closed closed = CLOSING(in, code);
    in.done();
    if (closed == Closed::NOCODE) SYMERROR(name);
    if (closed == Closed::NOESCAPE) ESCERROR(name);
}

void SPACE(char* text) { BLANKS(text, std::strlen(text)); }
