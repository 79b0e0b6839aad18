// Where a conversion writes: one fixed buffer of 256 KiB, handed on in
// large blocks.  A writer takes room for what it writes in place with
// room(n), writes there and hands done() the end; put() copies a text.
// A failed write throws WriteError with its errno; what was written
// before stays written.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace seqconv {

struct WriteError {
    int error;                    // the errno of the write that failed
    const char* place = nullptr;  // nullptr: the output; spill_place: the temporary file of held text
};

// The decimal digits of v, a minus sign first when it is negative, stored
// at `to`, which has room for most_digits bytes (all of them may be
// written): returns the number's end.
inline constexpr size_t most_digits = 20;
char* write_number(char* to, unsigned long long v);
inline char* write_number(char* to, long long v) {
    if (v >= 0) return write_number(to, static_cast<unsigned long long>(v));
    *to = '-';
    return write_number(to + 1, 0ull - static_cast<unsigned long long>(v));
}

class Sink {
public:
    static constexpr size_t block = 256 * 1024;
    // Slack after the room asked for: a writer may store up to this many
    // bytes past what it keeps (whole vectors, whole table entries).
    static constexpr size_t slack = 32;

    Sink() = default;
    virtual ~Sink() = default;
    Sink(const Sink&) = delete;
    Sink& operator=(const Sink&) = delete;

    size_t free() const { return static_cast<size_t>(lim_ - pos_); }
    char* room(size_t n) {  // n at most block
        if (n > free()) flush();
        return pos_;
    }
    void done(char* end) { pos_ = end; }
    // The bytes written and not yet handed on, the last written last: a
    // writer may look back at them, and take the last back with done().
    std::string_view pending() const { return {buf_, static_cast<size_t>(pos_ - buf_)}; }
    void put(const char* p, size_t n) {
        if (n > free()) return put_slow(p, n);
        if (n == 0) return;  // an empty piece may have no bytes at all (nullptr)
        std::memcpy(pos_, p, n);
        pos_ += n;
    }
    void put(const std::string& s) { put(s.data(), s.size()); }
    template <size_t N>
    void put_literal(const char (&text)[N]) {
        put(text, N - 1);
    }
    void put_number(unsigned long long v) { done(write_number(room(most_digits), v)); }
    void put_number(long long v) { done(write_number(room(most_digits), v)); }
    // Everything in the buffer handed on.
    void flush();
    // How many times it was: a writer that looks back at pending() knows
    // the bytes it saw there are still there while this stays the same.
    unsigned long flushes() const { return flushes_; }

protected:
    // All n bytes taken, or false with errno set.
    virtual bool drain(const char* p, size_t n) = 0;
    // What the buffer holds dropped, not handed on.
    void discard() { pos_ = buf_; }

private:
    void put_slow(const char* p, size_t n);

    char buf_[block + slack];
    char* pos_ = buf_;
    unsigned long flushes_ = 0;
    char* const lim_ = buf_ + block;
};

// A descriptor: every write() checked, a short one continued.
class FdSink final : public Sink {
public:
    explicit FdSink(int fd) : fd_(fd) {}
    // Writes to another descriptor from now on (the buffer flushed first).
    void retarget(int fd) {
        flush();
        fd_ = fd;
    }

private:
    bool drain(const char* p, size_t n) override;
    int fd_;
};

// Memory, as much as is written: the output of the fuzz target and of
// the tests.
class StringSink final : public Sink {
public:
    std::string text;
    void clear() {
        flush();
        text.clear();
    }

private:
    bool drain(const char* p, size_t n) override {
        text.append(p, n);
        return true;
    }
};

}  // namespace seqconv
