// The document stream and the framing of sequences.
#include "seqscan/stream.h"

#include <cerrno>
#include <cstring>

#include "seqscan/fatal.h"
#include "seqscan/format.h"
#include "seqscan/platform.h"
#include "seqscan/reader.h"

namespace seqscan::core {

namespace {

uint8_t in_buf[in_block + 1];  // and the stop byte after the block (zero, as the buffer starts)
int in_fd = 0;
const uint8_t* mem_pos = nullptr;  // a document in memory: what is left of it
size_t mem_left = 0;
bool ended = false;
const char* doc_name = "standard input";

}  // namespace

const uint8_t* in_pos = in_buf;
const uint8_t* in_end = in_buf;
const uint8_t* const in_first = in_buf;
uint64_t block_offset = 0;
size_t read_most = in_block;
uint32_t block_no = 0;

void open_doc(int fd, const char* name) {
    in_fd = fd;
    mem_pos = nullptr;
    mem_left = 0;
    doc_name = name;
    ended = false;
    in_pos = in_end = in_buf;
    in_buf[0] = stop_byte;
    block_offset = 0;
    ++block_no;
}

void open_memory(const uint8_t* data, size_t n, const char* name) {
    open_doc(-1, name);
    mem_pos = data;
    mem_left = n;
}

// The next block of the document: read from its file, or copied from memory.
static ptrdiff_t take_block(size_t most) {
    if (!mem_pos) return read_fd(in_fd, in_buf, most);
    size_t n = mem_left < most ? mem_left : most;
    std::memcpy(in_buf, mem_pos, n);
    mem_pos += n;
    mem_left -= n;
    return static_cast<ptrdiff_t>(n);
}

// Reads the next block.  The end of the data is final: once read() has
// said 0, the stream yields the end value for good.  A failed read is no
// end of the document but a fatal error, so a damaged disk or a directory
// given as input is never counted as a short document.  A descriptor that
// a parent left non-blocking has nothing wrong with it: when it has no
// data yet, the stream waits for some.
bool next_block() {
    if (ended) return false;
    block_offset += static_cast<uint64_t>(in_end - in_buf);
    in_pos = in_end = in_buf;
    for (;;) {
        ptrdiff_t n = take_block(read_most < in_block ? read_most : in_block);
        if (n > 0) {
            in_pos = in_buf;
            in_end = in_buf + n;
            in_buf[n] = stop_byte;
            ++block_no;
            return true;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            wait_in(in_fd);
            continue;
        }
        ended = true;
        in_pos = in_end = in_buf;
        in_buf[0] = stop_byte;
        if (n < 0) ERROR(doc_name, ": can't read\r\n");
        return false;
    }
}

Bytes next_bytes(const uint8_t* p) {
    in_pos = p;
    next_block();
    return {in_pos, in_end};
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
