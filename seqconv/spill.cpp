#include "spill.h"

#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <bit>
#include <cassert>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace seqconv {

namespace {

[[noreturn]] void fail(int e) { throw WriteError{e ? e : EIO, spill_place}; }

}  // namespace

const char* spill_dir() {
#ifdef _WIN32
    const char* dir = std::getenv("TEMP");  // where tmpfile() makes its files
    return dir && *dir ? dir : "the system's temporary folder";
#else
    const char* dir = std::getenv("TMPDIR");
    return dir && *dir ? dir : "/tmp";
#endif
}

// ---------------------------------------------------------------------------
// The temporary file

#ifdef _WIN32

// Windows: tmpfile() makes a file that is removed when it is closed or
// the program ends.
SpillFile::~SpillFile() {
    if (file_) std::fclose(file_);
}

void SpillFile::make() {
    errno = 0;
    file_ = std::tmpfile();
    if (!file_) fail(errno);
}

void SpillFile::append(const char* p, size_t n) {
    if (n == 0) return;
    if (!file_) make();
    if (_fseeki64(file_, static_cast<long long>(size_), SEEK_SET) != 0) fail(errno);
    if (std::fwrite(p, 1, n, file_) != n) fail(errno);
    size_ += n;
}

void SpillFile::read(uint64_t at, char* to, size_t n) {
    if (n == 0) return;
    if (!file_ || at + n > size_) fail(EIO);
    if (std::fflush(file_) != 0 || _fseeki64(file_, static_cast<long long>(at), SEEK_SET) != 0) fail(errno);
    if (std::fread(to, 1, n, file_) != n) fail(errno);
}

void SpillFile::clear() {
    if (file_ && size_ > 0 && _chsize_s(_fileno(file_), 0) != 0) fail(errno);
    size_ = 0;
}

#else

SpillFile::~SpillFile() {
    if (fd_ >= 0) close(fd_);
}

int file_made_and_unlinked(const char* dir) {
    std::string path = dir;
    if (path.back() != '/') path += '/';
    path += "seqconv-held.XXXXXX";
    sigset_t all, old;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &old);
    int fd = mkostemp(path.data(), O_CLOEXEC);
    int e = errno;
    if (fd >= 0 && unlink(path.c_str()) != 0) {
        e = errno;
        close(fd);
        fd = -1;
    }
    sigprocmask(SIG_SETMASK, &old, nullptr);
    errno = e;
    return fd;
}

// In $TMPDIR, else /tmp: a file without a name where the system makes one
// (O_TMPFILE), else one made and unlinked at once.
void SpillFile::make() {
    const char* dir = spill_dir();
#ifdef O_TMPFILE
    fd_ = open(dir, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd_ >= 0) return;
    // A file system or a kernel without it says so in one of these ways.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) fail(errno);
#endif
    fd_ = file_made_and_unlinked(dir);
    if (fd_ < 0) fail(errno);
}

void SpillFile::append(const char* p, size_t n) {
    if (n > 0 && fd_ < 0) make();
    while (n > 0) {
        ssize_t w = pwrite(fd_, p, n, static_cast<off_t>(size_));
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) fail(w < 0 ? errno : ENOSPC);
        p += w;
        n -= static_cast<size_t>(w);
        size_ += static_cast<uint64_t>(w);
    }
}

void SpillFile::read(uint64_t at, char* to, size_t n) {
    if (n > 0 && (fd_ < 0 || at + n > size_)) fail(EIO);
    while (n > 0) {
        ssize_t r = pread(fd_, to, n, static_cast<off_t>(at));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) fail(r < 0 ? errno : EIO);  // nothing where bytes were written: cut by someone else
        to += r;
        at += static_cast<uint64_t>(r);
        n -= static_cast<size_t>(r);
    }
}

void SpillFile::clear() {
    if (fd_ >= 0 && size_ > 0 && ftruncate(fd_, 0) != 0) fail(errno);
    size_ = 0;
}

#endif

// ---------------------------------------------------------------------------
// Held text

bool HeldText::drain(const char* p, size_t n) {
    if (file_.size() == 0 && memory_.size() < bound_) {
        // Its whole room at once: grown by doubling, each room left behind
        // would stay with the process.
        if (memory_.capacity() < bound_) memory_.reserve(bound_);
        size_t k = std::min(n, bound_ - memory_.size());
        memory_.append(p, k);
        p += k;
        n -= k;
    }
    file_.append(p, n);
    return true;
}

void HeldText::copy_to(Sink& out) {
    out.put(memory_.data(), memory_.size());
    // Straight into the output's buffer: what room it has when that is
    // large, else a whole block of it.
    constexpr size_t large = 64 * 1024;
    for (uint64_t at = 0, size = file_.size(); at < size;) {
        size_t want = out.free() >= large ? out.free() : Sink::block;
        want = static_cast<size_t>(std::min<uint64_t>(want, size - at));
        char* to = out.room(want);
        file_.read(at, to, want);
        out.done(to + want);
        at += want;
    }
    // The buffer's bytes came last.
    std::string_view last = pending();
    out.put(last.data(), last.size());
}

void HeldText::clear() {
    discard();
    memory_.clear();
    file_.clear();
}

// ---------------------------------------------------------------------------
// The index's entries

namespace {

// A run's record: the sizes, the flags, the number and the offset, then
// the key.
constexpr size_t record_head = 2 + 2 + 1 + 8 + 8;
constexpr size_t record_most = record_head + IndexSort::key_most;

struct Record {
    uint64_t prefix;
    std::string_view key;
    size_t entry_size;
    long id;
    uint64_t offset;
    bool bold, key_bold;
};

inline uint64_t byte_swap(uint64_t v) {
#if defined(__GNUC__) || defined(__clang__)
    return __builtin_bswap64(v);
#else
    v = ((v & 0x00FF00FF00FF00FFull) << 8) | ((v >> 8) & 0x00FF00FF00FF00FFull);
    v = ((v & 0x0000FFFF0000FFFFull) << 16) | ((v >> 16) & 0x0000FFFF0000FFFFull);
    return (v << 32) | (v >> 32);
#endif
}

// 8 bytes at p as one big-endian number.
inline uint64_t load_big_endian(const char* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    if constexpr (std::endian::native == std::endian::little) v = byte_swap(v);
    return v;
}

// A key's prefix: its first 8 bytes as one big-endian number, zeros past
// its n bytes, read from p where 8 bytes may be read whatever n is.  Keys
// compare as their prefixes do where those differ.
inline uint64_t prefix_of(const char* p, size_t n) {
    uint64_t v = load_big_endian(p);
    return n >= 8 ? v : v & ~(~uint64_t{0} >> (8 * n));
}

// Two keys of equal prefixes compared, as memcmp and then the shorter
// first: their first 8 bytes (or all of the shorter) are equal.
inline int rest_compare(const char* a, size_t a_size, const char* b, size_t b_size) {
    size_t n = std::min(a_size, b_size);
    if (n > 8) {
        int c = std::memcmp(a + 8, b + 8, n - 8);
        if (c != 0) return c;
    }
    return a_size < b_size ? -1 : a_size > b_size;
}

inline bool same_key(uint64_t a_prefix, std::string_view a, uint64_t b_prefix, std::string_view b) {
    return a_prefix == b_prefix && a.size() == b.size() &&
           (a.size() <= 8 || std::memcmp(a.data() + 8, b.data() + 8, a.size() - 8) == 0);
}

// The order of the index: by key, then by number, which is the order the
// entries came in; every entry has a number of its own, so any merge of
// runs sorted so gives the one order.
inline bool before(const Record& a, const Record& b) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    int c = rest_compare(a.key.data(), a.key.size(), b.key.data(), b.key.size());
    return c < 0 || (c == 0 && a.id < b.id);
}

size_t put_record(char* to, const Record& r) {
    auto entry = static_cast<uint16_t>(r.entry_size);
    auto key = static_cast<uint16_t>(r.key.size());
    uint8_t flags = static_cast<uint8_t>((r.bold ? 1 : 0) | (r.key_bold ? 2 : 0));
    int64_t id = r.id;
    std::memcpy(to, &entry, 2);
    std::memcpy(to + 2, &key, 2);
    std::memcpy(to + 4, &flags, 1);
    std::memcpy(to + 5, &id, 8);
    std::memcpy(to + 13, &r.offset, 8);
    std::memcpy(to + record_head, r.key.data(), r.key.size());
    return record_head + r.key.size();
}

}  // namespace

// A run read back a buffer at a time; `head` the record it stands at, its
// key within the buffer until the next step.
class IndexSort::RunReader {
public:
    RunReader(SpillFile& file, const Run& run, size_t buffer)
        : file_(file), at_(run.begin), end_(run.end), room_(std::max(buffer, 2 * record_most)), buf_(room_ + 8) {
        step();
    }
    bool done() const { return done_; }
    const Record& head() const { return head_; }
    void step() {
        if (have_ - pos_ < record_head || have_ - pos_ < record_head + key_size()) refill();
        if (have_ == pos_) {
            done_ = true;
            return;
        }
        const char* p = buf_.data() + pos_;
        uint16_t entry, key;
        uint8_t flags;
        int64_t id;
        std::memcpy(&entry, p, 2);
        std::memcpy(&key, p + 2, 2);
        std::memcpy(&flags, p + 4, 1);
        std::memcpy(&id, p + 5, 8);
        std::memcpy(&head_.offset, p + 13, 8);
        head_.key = {p + record_head, key};
        head_.prefix = prefix_of(p + record_head, key);  // the buffer's 8 more bytes past its room
        head_.entry_size = entry;
        head_.id = static_cast<long>(id);
        head_.bold = flags & 1;
        head_.key_bold = flags & 2;
        pos_ += record_head + key;
    }

private:
    size_t key_size() const {
        uint16_t key;
        std::memcpy(&key, buf_.data() + pos_ + 2, 2);
        return key;
    }
    // The rest of the buffer moved to its front, and filled from the run.
    void refill() {
        size_t rest = have_ - pos_;
        std::memmove(buf_.data(), buf_.data() + pos_, rest);
        size_t n = static_cast<size_t>(std::min<uint64_t>(room_ - rest, end_ - at_));
        file_.read(at_, buf_.data() + rest, n);
        at_ += n;
        pos_ = 0;
        have_ = rest + n;
        if (have_ != 0 && (have_ < record_head || have_ < record_head + key_size())) fail(EIO);
    }

    SpillFile& file_;
    uint64_t at_, end_;
    size_t room_;
    std::vector<char> buf_;
    size_t pos_ = 0, have_ = 0;
    Record head_{};
    bool done_ = false;
};

// A run written to the end of the file through a buffer.
class IndexSort::RunWriter {
public:
    RunWriter(SpillFile& file, size_t buffer) : file_(file), begin_(file.size()), buf_(std::max(buffer, record_most)) {}
    void put(const Record& r) {
        if (buf_.size() - n_ < record_most) flush();
        n_ += put_record(buf_.data() + n_, r);
    }
    Run finish(int level) {
        flush();
        return {begin_, file_.size(), level};
    }

private:
    void flush() {
        file_.append(buf_.data(), n_);
        n_ = 0;
    }
    SpillFile& file_;
    uint64_t begin_;
    std::vector<char> buf_;
    size_t n_ = 0;
};

IndexSort::IndexSort(size_t bound, size_t fan_in, size_t buffer)
    : bound_(bound), fan_in_(std::max<size_t>(fan_in, 2)), buffer_(buffer) {}

long IndexSort::add(std::string_view entry, std::string_view subentry, bool bold, uint64_t offset) {
    entry = entry.substr(0, 255);
    subentry = subentry.substr(0, 255);
    size_t key = entry.size() + 1 + subentry.size();
    // Half the bound for the keys (room for the longest at least), half
    // for the rest, each taken at once.
    if (!arena_) {
        arena_room_ = std::max(bound_ / 2, key_most);
        arena_.reset(new char[arena_room_ + 8]);
        constexpr size_t each = sizeof(Held) + sizeof(uint32_t) + sizeof(uint64_t);
        held_room_ = std::clamp<size_t>(bound_ / 2 / each, 1, UINT32_MAX);
        held_.reserve(held_room_);
        at_.reserve(held_room_);
        offset_.reserve(held_room_);
    }
    if (!held_.empty() && (arena_size_ + key > arena_room_ || held_.size() == held_room_)) spill_held();
    char* k = arena_.get() + arena_size_;
    // (An empty text may have no bytes at all: nullptr.)
    if (!entry.empty()) std::memcpy(k, entry.data(), entry.size());
    k[entry.size()] = '\0';
    if (!subentry.empty()) std::memcpy(k + entry.size() + 1, subentry.data(), subentry.size());
    // Zeros after it, until the next key's bytes take their place: its
    // first 8 bytes are its prefix, whatever its size.
    std::memset(k + key, 0, 8);
    held_.push_back({load_big_endian(k), static_cast<uint32_t>(held_.size()), static_cast<uint16_t>(key),
                     static_cast<uint8_t>(entry.size()), bold ? Held::bold : uint8_t{0}});
    at_.push_back(static_cast<uint32_t>(arena_size_));
    offset_.push_back(offset);
    arena_size_ += key;
    return ++count_;
}

// The held entries in order, each with whether some entry of its key
// among them is bold.  Most pairs differ in their prefixes, and are told
// apart by them alone.
void IndexSort::sort_held() {
    const char* arena = arena_.get();
    const uint32_t* at = at_.data();
    std::sort(held_.begin(), held_.end(), [arena, at](const Held& a, const Held& b) {
        if (a.prefix != b.prefix) return a.prefix < b.prefix;
        // rest_compare's, the keys looked up only where both go past their prefixes.
        if (a.key_size > 8 && b.key_size > 8) {
            int c = std::memcmp(arena + at[a.seq] + 8, arena + at[b.seq] + 8, std::min(a.key_size, b.key_size) - 8u);
            if (c != 0) return c < 0;
        }
        return a.key_size != b.key_size ? a.key_size < b.key_size : a.seq < b.seq;
    });
    auto same = [arena, at](const Held& a, const Held& b) {
        return same_key(a.prefix, {arena + at[a.seq], a.key_size}, b.prefix, {arena + at[b.seq], b.key_size});
    };
    for (size_t k = 0; k < held_.size();) {
        size_t j = k + 1;
        uint8_t bold = held_[k].flags & Held::bold;
        for (; j < held_.size() && same(held_[j], held_[k]); ++j) bold |= held_[j].flags & Held::bold;
        if (bold)
            for (; k < j; ++k) held_[k].flags |= Held::key_bold;
        k = j;
    }
}

// The held entries sorted into a run of their own; runs merged while the
// last fan_in are of one level, so that a document's runs stay few.
void IndexSort::spill_held() {
    sort_held();
    RunWriter w(file_, buffer_);
    for (const Held& h : held_)
        w.put({h.prefix,
               {key_at(h), h.key_size},
               h.entry_size,
               first_id_ + static_cast<long>(h.seq),
               offset_[h.seq],
               (h.flags & Held::bold) != 0,
               (h.flags & Held::key_bold) != 0});
    runs_.push_back(w.finish(0));
    arena_size_ = 0;
    held_.clear();
    at_.clear();
    offset_.clear();
    first_id_ = count_ + 1;
    while (runs_.size() >= fan_in_) {
        int level = runs_.back().level;
        size_t same = 0;
        while (same < runs_.size() && runs_[runs_.size() - 1 - same].level == level) ++same;
        if (same < fan_in_) break;
        merge_tail(fan_in_);
    }
}

// The last n runs merged into one, written after them.
void IndexSort::merge_tail(size_t n) {
    size_t first = runs_.size() - n;
    int level = runs_.back().level;
    for (size_t k = first; k < runs_.size(); ++k) level = std::max(level, runs_[k].level);
    RunWriter w(file_, buffer_);
    merge(runs_.data() + first, n, &w, nullptr);
    runs_.resize(first);
    runs_.push_back(w.finish(level + 1));
}

// Runs merged into a writer or handed to `f`.  An entry that begins its
// key stands at the head of every run that holds the key, each with the
// run's say of whether one of them is bold.  The next entry is the
// winner of a tree of losers over the runs' heads: each node holds the run
// that lost the match there, the root's parent the one that won, and a
// run that stepped plays its way back up against the losers on its path
// (a run at its end loses to every other).
void IndexSort::merge(const Run* runs, size_t n, RunWriter* to, const ItemFn* f) {
    std::vector<RunReader> readers;
    readers.reserve(n);
    for (size_t k = 0; k < n; ++k) readers.emplace_back(file_, runs[k], buffer_);
    auto wins = [&readers](size_t a, size_t b) {
        const RunReader& x = readers[a];
        const RunReader& y = readers[b];
        return !x.done() && (y.done() || before(x.head(), y.head()));
    };
    // The tree: node k's children are 2k and 2k+1, run r's leaf is n+r.
    std::vector<size_t> loser(n), winner(2 * n);
    for (size_t r = 0; r < n; ++r) winner[n + r] = r;
    for (size_t k = n - 1; k >= 1; --k) {
        size_t a = winner[2 * k], b = winner[2 * k + 1];
        bool a_wins = wins(a, b);
        winner[k] = a_wins ? a : b;
        loser[k] = a_wins ? b : a;
    }
    size_t top = n == 1 ? 0 : winner[1];
    char last[key_most];
    std::string_view last_key;
    uint64_t last_prefix = 0;
    bool key_bold = false;
    while (!readers[top].done()) {
        RunReader& least = readers[top];
        const Record& rec = least.head();
        bool first = last_key.data() == nullptr || !same_key(rec.prefix, rec.key, last_prefix, last_key);
        if (first) {
            std::memcpy(last, rec.key.data(), rec.key.size());
            last_key = {last, rec.key.size()};
            last_prefix = rec.prefix;
            key_bold = false;
            for (const RunReader& r : readers)
                if (!r.done() && same_key(r.head().prefix, r.head().key, rec.prefix, rec.key))
                    key_bold |= r.head().key_bold;
        }
        if (to) {
            Record r = rec;
            r.key_bold = key_bold;
            to->put(r);
        } else {
            (*f)({{rec.key.data(), rec.entry_size},
                  {rec.key.data() + rec.entry_size + 1, rec.key.size() - rec.entry_size - 1},
                  rec.id,
                  rec.offset,
                  first,
                  key_bold});
        }
        least.step();
        for (size_t k = (n + top) / 2; k >= 1; k /= 2)
            if (wins(loser[k], top)) std::swap(loser[k], top);
    }
}

void IndexSort::sorted(ItemFn f) {
    if (runs_.empty()) {
        sort_held();
        const char* arena = arena_.get();
        for (size_t k = 0; k < held_.size(); ++k) {
            const Held& h = held_[k];
            const char* key = arena + at_[h.seq];
            bool first = k == 0 || !same_key(h.prefix, {key, h.key_size}, held_[k - 1].prefix,
                                             {key_at(held_[k - 1]), held_[k - 1].key_size});
            f({{key, h.entry_size},
               {key + h.entry_size + 1, h.key_size - h.entry_size - 1u},
               first_id_ + static_cast<long>(h.seq),
               offset_[h.seq],
               first,
               (h.flags & Held::key_bold) != 0});
        }
    } else {
        // (The add that spilled the last run holds its own entry since.)
        assert(!held_.empty());
        spill_held();
        while (runs_.size() > fan_in_) merge_tail(fan_in_);
        merge(runs_.data(), runs_.size(), nullptr, &f);
    }
    clear();
}

void IndexSort::clear() {
    arena_size_ = 0;
    held_.clear();
    at_.clear();
    offset_.clear();
    first_id_ = 1;
    runs_.clear();
    file_.clear();
    count_ = 0;
}

}  // namespace seqconv
