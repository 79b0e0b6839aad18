#include "sink.h"

#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>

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

namespace {

// "00" to "99", each pair of digits at twice its value.
constexpr auto digit_pairs = [] {
    std::array<char, 200> pairs{};
    for (int v = 0; v < 100; ++v) {
        pairs[2 * v] = static_cast<char>('0' + v / 10);
        pairs[2 * v + 1] = static_cast<char>('0' + v % 10);
    }
    return pairs;
}();

// The digits of v from the last, two a step, ending at `end`: returns the first.
template <class Unsigned>
char* digits_before(char* end, Unsigned v) {
    while (v >= 100) {
        Unsigned q = v / 100;
        end -= 2;
        std::memcpy(end, &digit_pairs[2 * (v - q * 100)], 2);
        v = q;
    }
    if (v >= 10) {
        end -= 2;
        std::memcpy(end, &digit_pairs[2 * v], 2);
    } else {
        *--end = static_cast<char>('0' + v);
    }
    return end;
}

// A number of five to eight digits (most offsets of a document) as
// its two halves of four digits, each two pairs, without a loop: the
// eight digits made, and eight bytes copied from the first that counts.
char* write_eight_digits(char* to, uint32_t v) {
    const uint32_t high = v / 10000, low = v % 10000;
    char digits[16] = {};
    std::memcpy(digits, &digit_pairs[2 * (high / 100)], 2);
    std::memcpy(digits + 2, &digit_pairs[2 * (high % 100)], 2);
    std::memcpy(digits + 4, &digit_pairs[2 * (low / 100)], 2);
    std::memcpy(digits + 6, &digit_pairs[2 * (low % 100)], 2);
    const size_t n = v >= 1000000 ? (v >= 10000000 ? 8 : 7) : (v >= 100000 ? 6 : 5);
    std::memcpy(to, digits + 8 - n, 8);
    return to + n;
}

}  // namespace

// Any other: the digits made at the end of the first half of a buffer
// twice their longest, and a whole most_digits bytes copied from their
// first: one copy of a fixed size, whatever their count.  A number that
// fits 32 bits is made in 32-bit arithmetic.
char* write_number(char* to, unsigned long long v) {
    if (v >= 10000 && v < 100000000) return write_eight_digits(to, static_cast<uint32_t>(v));
    char buffer[2 * most_digits] = {};
    char* const end = buffer + most_digits;
    char* first = v <= UINT32_MAX ? digits_before(end, static_cast<uint32_t>(v)) : digits_before(end, v);
    std::memcpy(to, first, most_digits);
    return to + (end - first);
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
