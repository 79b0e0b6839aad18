#include "spill.h"

#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#endif

#include <algorithm>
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
constexpr size_t record_most = record_head + 255 + 1 + 255;

struct Record {
    std::string_view key;
    size_t entry_size;
    long id;
    uint64_t offset;
    bool bold, key_bold;
};

// The order of the index: by key, then by number, which is the order the
// entries came in; every entry has a number of its own, so any merge of
// runs sorted so gives the one order.
bool before(std::string_view a_key, long a_id, std::string_view b_key, long b_id) {
    int c = a_key.compare(b_key);
    return c < 0 || (c == 0 && a_id < b_id);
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
        : file_(file), at_(run.begin), end_(run.end), buf_(std::max(buffer, 2 * record_most)) {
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
        size_t n = static_cast<size_t>(std::min<uint64_t>(buf_.size() - rest, end_ - at_));
        file_.read(at_, buf_.data() + rest, n);
        at_ += n;
        pos_ = 0;
        have_ = rest + n;
        if (have_ != 0 && (have_ < record_head || have_ < record_head + key_size())) fail(EIO);
    }

    SpillFile& file_;
    uint64_t at_, end_;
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
    // Half the bound for the keys, half for the rest, each taken at once.
    if (held_.capacity() == 0) {
        arena_.reserve(std::max(bound_ / 2, 2 * key));
        held_.reserve(std::max<size_t>(bound_ / 2 / sizeof(Held), 1));
    }
    if (!held_.empty() && (arena_.size() + key > arena_.capacity() || held_.size() == held_.capacity())) spill_held();
    Held h{offset,
           ++count_,
           static_cast<uint32_t>(arena_.size()),
           static_cast<uint16_t>(entry.size()),
           static_cast<uint16_t>(key),
           bold,
           false};
    arena_.append(entry);
    arena_.push_back('\0');
    arena_.append(subentry);
    held_.push_back(h);
    return h.id;
}

// The held entries in order, each with whether some entry of its key
// among them is bold.
void IndexSort::sort_held() {
    std::sort(held_.begin(), held_.end(),
              [this](const Held& a, const Held& b) { return before(key_of(a), a.id, key_of(b), b.id); });
    for (size_t k = 0; k < held_.size();) {
        size_t j = k;
        bool bold = false;
        for (; j < held_.size() && key_of(held_[j]) == key_of(held_[k]); ++j) bold |= held_[j].bold;
        for (; k < j; ++k) held_[k].key_bold = bold;
    }
}

// The held entries sorted into a run of their own; runs merged while the
// last fan_in are of one level, so that a document's runs stay few.
void IndexSort::spill_held() {
    sort_held();
    RunWriter w(file_, buffer_);
    for (const Held& h : held_) w.put({key_of(h), h.entry_size, h.id, h.offset, h.bold, h.key_bold});
    runs_.push_back(w.finish(0));
    arena_.clear();
    held_.clear();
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
// run's say of whether one of them is bold.
void IndexSort::merge(const Run* runs, size_t n, RunWriter* to, const std::function<void(const Item&)>* f) {
    std::vector<RunReader> readers;
    readers.reserve(n);
    for (size_t k = 0; k < n; ++k) readers.emplace_back(file_, runs[k], buffer_);
    std::string last;
    bool have_last = false, key_bold = false;
    for (;;) {
        RunReader* least = nullptr;
        for (RunReader& r : readers)
            if (!r.done() && (!least || before(r.head().key, r.head().id, least->head().key, least->head().id)))
                least = &r;
        if (!least) break;
        Record rec = least->head();
        bool first = !have_last || rec.key != last;
        if (first) {
            last.assign(rec.key);
            have_last = true;
            key_bold = false;
            for (const RunReader& r : readers)
                if (!r.done() && r.head().key == rec.key) key_bold |= r.head().key_bold;
        }
        if (to) {
            rec.key_bold = key_bold;
            to->put(rec);
        } else {
            (*f)({rec.key.substr(0, rec.entry_size), rec.key.substr(rec.entry_size + 1), rec.id, rec.offset, first,
                  key_bold});
        }
        least->step();
    }
}

void IndexSort::sorted(const std::function<void(const Item&)>& f) {
    if (runs_.empty()) {
        sort_held();
        for (size_t k = 0; k < held_.size(); ++k) {
            const Held& h = held_[k];
            std::string_view key = key_of(h);
            bool first = k == 0 || key != key_of(held_[k - 1]);
            f({key.substr(0, h.entry_size), key.substr(h.entry_size + 1), h.id, h.offset, first, h.key_bold});
        }
    } else {
        if (!held_.empty()) spill_held();
        while (runs_.size() > fan_in_) merge_tail(fan_in_);
        merge(runs_.data(), runs_.size(), nullptr, &f);
    }
    clear();
}

void IndexSort::clear() {
    arena_.clear();
    held_.clear();
    runs_.clear();
    file_.clear();
    count_ = 0;
}

}  // namespace seqconv
