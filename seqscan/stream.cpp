// The document stream and the framing of sequences.
#include "seqscan/stream.h"

#include <cerrno>
#include <cstring>

#include "seqscan/fatal.h"
#include "seqscan/format.h"
#include "seqscan/platform.h"
#include "seqscan/reader.h"

namespace seqscan::core {

size_t read_most = in_block;

void open_doc(int fd, const char* name) {
    Scan& s = sc();
    s.in_fd = fd;
    s.mem_pos = nullptr;
    s.mem_left = 0;
    s.doc_name = name;
    s.ended = false;
    s.in_pos = s.in_end = s.in_buf;
    s.in_buf[0] = stop_byte;
    s.block_offset = 0;
    ++s.block_no;
}

void open_memory(const uint8_t* data, size_t n, const char* name) {
    open_doc(-1, name);
    static constexpr uint8_t nothing[1] = {};
    sc().mem_pos = data ? data : nothing;  // an empty document may be at nullptr
    sc().mem_left = n;
}

// The next block of the document: read from its file, or copied from memory.
static ptrdiff_t take_block(Scan& s, size_t most) {
    if (!s.mem_pos) return read_fd(s.in_fd, s.in_buf, most);
    size_t n = s.mem_left < most ? s.mem_left : most;
    std::memcpy(s.in_buf, s.mem_pos, n);
    s.mem_pos += n;
    s.mem_left -= n;
    return static_cast<ptrdiff_t>(n);
}

// Reads the next block.  The end of the data is final: once read() has
// said 0, the stream yields the end value for good.  A failed read is no
// end of the document but a fatal error, so a damaged disk or a directory
// given as input is never counted as a short document.  A descriptor that
// a parent left non-blocking has nothing wrong with it: when it has no
// data yet, the stream waits for some.
bool next_block() {
    Scan& s = sc();
    if (s.ended) return false;
    if (s.feeding) {  // the bytes stay where they are, to be read again
        if (!s.feed_last) throw NeedMore{};
        s.ended = true;
        return false;
    }
    s.block_offset += static_cast<uint64_t>(s.in_end - s.in_buf);
    s.in_pos = s.in_end = s.in_buf;
    for (;;) {
        ptrdiff_t n = take_block(s, read_most < in_block ? read_most : in_block);
        if (n > 0) {
            s.in_pos = s.in_buf;
            s.in_end = s.in_buf + n;
            s.in_buf[n] = stop_byte;
            ++s.block_no;
            return true;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            wait_in(s.in_fd);
            continue;
        }
        s.ended = true;
        s.in_pos = s.in_end = s.in_buf;
        s.in_buf[0] = stop_byte;
        if (n < 0) fail_with(FatalKind::CannotRead, errno, s.doc_name, ": can't read\r\n");
        return false;
    }
}

Bytes next_bytes(const uint8_t* p) {
    sc().in_pos = p;
    next_block();
    return {sc().in_pos, sc().in_end};
}

void GETESC(const char* name) {
    StreamSource in;
    bool found = skip_to(in, escape_byte);
    in.done();
    if (!found) ESCERROR(name);
}

void GETEND(int code, const char* name) {
    StreamSource in;
    Closed closed = closing(in, code);
    in.done();
    if (closed == Closed::NoCode) SYMERROR(name);
    if (closed == Closed::NoEscape) ESCERROR(name);
}

void SPACE(char* text) { blanks(text, std::strlen(text)); }

}  // namespace seqscan::core
