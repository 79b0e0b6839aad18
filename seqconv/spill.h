// What a conversion holds until the end of a document, in bounded memory:
// the footnotes' and the footers' text (HeldText) and the index's entries,
// sorted (IndexSort); convert.cpp keeps the runs of bad bytes of a long
// text in a SpillFile of its own.  Each keeps what it holds in memory up
// to a bound and the rest in a temporary file, which no exit leaves
// behind: it has no name from the start (O_TMPFILE), or loses it as soon
// as it is made, in $TMPDIR or /tmp.  A failed write or read of it throws WriteError with
// its errno and spill_place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "sink.h"

namespace seqconv {

// The place of a WriteError of the temporary file, which tells it apart
// from one of the output.
inline constexpr const char spill_place[] = "the temporary file of held text";

// The folder of the temporary file: $TMPDIR, else /tmp.
const char* spill_dir();

#ifndef _WIN32
// A file made in `dir` (not empty) and unlinked at once, with every signal held off in
// between, so that no exit finds it with a name: the temporary file where
// the system cannot make one without a name.  Its descriptor, or -1 with
// errno.
int file_made_and_unlinked(const char* dir);
#endif

// The temporary file: bytes appended at its end and read back from
// anywhere.  It is made at the first append and kept, emptied, for the
// next document.
class SpillFile {
public:
    SpillFile() = default;
    ~SpillFile();
    SpillFile(const SpillFile&) = delete;
    SpillFile& operator=(const SpillFile&) = delete;

    uint64_t size() const { return size_; }
    void append(const char* p, size_t n);
    // Exactly n bytes from `at`, all appended before.
    void read(uint64_t at, char* to, size_t n);
    // Empty again (its room given back to the file system).
    void clear();

private:
    void make();
#ifdef _WIN32
    std::FILE* file_ = nullptr;
#else
    int fd_ = -1;
#endif
    uint64_t size_ = 0;
};

// A sink that holds what is written into it until it is copied out: the
// first `bound` bytes in memory (besides the sink's buffer), the rest in
// a temporary file.
class HeldText final : public Sink {
public:
    static constexpr size_t default_bound = 1024 * 1024;
    explicit HeldText(size_t bound = default_bound) : bound_(bound) {}

    // Everything written since the last clear, written into `out` in that
    // order, the file's part read back in large blocks; what is held stays.
    void copy_to(Sink& out);
    // Nothing held (what the buffer holds is dropped, not written).
    void clear();
    // The bytes held, those in the buffer too.
    uint64_t size() const { return memory_.size() + file_.size() + pending().size(); }
    bool spilled() const { return file_.size() > 0; }

private:
    bool drain(const char* p, size_t n) override;
    size_t bound_;
    std::string memory_;
    SpillFile file_;
};

// A callable's reference, for a call a time without std::function's
// wrapping: valid while the callable it was made from lives.
template <class Signature>
class FunctionRef;
template <class R, class... Args>
class FunctionRef<R(Args...)> {
public:
    template <class F, class = std::enable_if_t<!std::is_same_v<std::remove_cvref_t<F>, FunctionRef>>>
    FunctionRef(F&& f)  // NOLINT: made from any callable, as std::function is
        : callable_(const_cast<void*>(static_cast<const void*>(std::addressof(f)))),
          call_([](void* c, Args... args) -> R {
              return (*static_cast<std::remove_reference_t<F>*>(c))(std::forward<Args>(args)...);
          }) {}
    R operator()(Args... args) const { return call_(callable_, std::forward<Args>(args)...); }

private:
    void* callable_;
    R (*call_)(void*, Args...);
};

// The index's entries, each a key (its entry and subentry) and where it
// stands, given back sorted by key, the entries of one key in the order
// they came: the order of a stable sort.  They are held in memory up to a
// bound of bytes; beyond it each full load is sorted and written to the
// temporary file as a run, runs are merged `fan_in` at a time into longer
// ones as they pile up (a tree of losers picks each next entry), and the
// last merge hands the entries over.  Keys are compared by their first 8
// bytes as one big-endian number, held beside them, and by the rest only
// where those are equal.
class IndexSort {
public:
    static constexpr size_t default_bound = 1024 * 1024;
    static constexpr size_t default_fan_in = 16;
    static constexpr size_t default_buffer = 32 * 1024;  // a run's read buffer while merging
    explicit IndexSort(size_t bound = default_bound, size_t fan_in = default_fan_in, size_t buffer = default_buffer);

    // An entry (each text at most 255 bytes): its number, counted from 1
    // in the order the entries came.
    long add(std::string_view entry, std::string_view subentry, bool bold, uint64_t offset);
    bool empty() const { return count_ == 0; }

    struct Item {
        std::string_view entry, subentry;  // valid for the call
        long id;
        uint64_t offset;
        bool first;  // the first entry of its key
        bool bold;   // for the first: some entry of its key is bold
    };
    using ItemFn = FunctionRef<void(const Item&)>;
    // Every entry in order, to `f`; then nothing is held.
    void sorted(ItemFn f);
    void clear();

    // The runs in the temporary file now (for the tests).
    size_t runs() const { return runs_.size(); }

    // The most bytes of a key: entry, a zero byte, subentry.
    static constexpr size_t key_most = 255 + 1 + 255;

private:
    // A held entry as the sort moves it, in 16 bytes; where its key
    // stands and its offset are in at_ and offset_ by its seq.
    struct Held {
        uint64_t prefix;  // the key's first 8 bytes, big-endian, zeros past its end
        uint32_t seq;     // its place in the order the held entries came: its number less first_id_
        uint16_t key_size;
        uint8_t entry_size;
        uint8_t flags;  // bold; key_bold: some held entry of its key is bold
        static constexpr uint8_t bold = 1, key_bold = 2;
    };
    struct Run {
        uint64_t begin, end;
        int level;  // merged from fan_in runs of the level below
    };
    class RunReader;
    class RunWriter;

    const char* key_at(const Held& h) const { return arena_.get() + at_[h.seq]; }
    void sort_held();
    void spill_held();
    void merge_tail(size_t n);
    void merge(const Run* runs, size_t n, RunWriter* to, const ItemFn* f);

    size_t bound_, fan_in_, buffer_;
    // The keys, one after another, in a room taken at the first entry and
    // kept: arena_room_ bytes, and 8 more for the zeros after the last.
    std::unique_ptr<char[]> arena_;
    size_t arena_size_ = 0, arena_room_ = 0;
    std::vector<Held> held_;
    std::vector<uint32_t> at_;      // the held keys' places in the arena, in the order they came
    std::vector<uint64_t> offset_;  // and their offsets
    size_t held_room_ = 0;
    long first_id_ = 1;  // the number of the first held entry
    std::vector<Run> runs_;
    SpillFile file_;
    long count_ = 0;
};

}  // namespace seqconv
