// What the converter holds until a document's end, in bounded memory: the
// held text comes back byte for byte whatever its bound and however it
// was written, its temporary file leaves nothing behind and its failures
// carry their cause; the index's entries come back in the order of a
// stable sort by key, across any number of runs and merges.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "seqconv/spill.h"

namespace {

using seqconv::HeldText;
using seqconv::IndexSort;

// Bytes that tell every offset apart, so that a block out of place shows.
std::string pattern(size_t n, unsigned seed) {
    std::string s(n, '\0');
    std::mt19937 g(seed);
    for (char& c : s) c = static_cast<char>(g());
    return s;
}

// $TMPDIR set to a folder of the test's own for its life, and put back.
class TmpDir {
public:
    TmpDir() {
        char name[] = "/tmp/seqconv-spill-XXXXXX";
        path_ = mkdtemp(name) ? name : "";
        const char* old = std::getenv("TMPDIR");
        had_ = old != nullptr;
        if (had_) old_ = old;
        setenv("TMPDIR", path_.c_str(), 1);
    }
    ~TmpDir() {
        if (had_)
            setenv("TMPDIR", old_.c_str(), 1);
        else
            unsetenv("TMPDIR");
        rmdir(path_.c_str());
    }
    const std::string& path() const { return path_; }
    std::vector<std::string> names() const {
        std::vector<std::string> n;
        DIR* d = opendir(path_.c_str());
        while (dirent* e = d ? readdir(d) : nullptr)
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") n.emplace_back(e->d_name);
        if (d) closedir(d);
        return n;
    }

private:
    std::string path_, old_;
    bool had_ = false;
};

// Held text comes back as it was written: puts of every size, below the
// bound, across it, of whole blocks and more, into an output that holds
// bytes already; what is held stays for a second copy, and after clear
// the next document's text alone is held.
TEST(HeldText, GivesBackWhatWasWrittenAcrossItsBound) {
    struct Row {
        const char* what;
        size_t bound, total, most_put;
        bool spilled;
    };
    const Row rows[] = {
        {"nothing", 100, 0, 1, false},
        {"within the buffer, never handed on", 0, 1000, 100, false},
        {"within the bound", 4 << 20, 3 << 20, 5000, false},
        {"the bound exactly", 1 << 20, 1 << 20, 4096, false},
        {"a byte past the bound", 1 << 20, (1 << 20) + HeldText::block + 1, 4096, true},
        {"no memory: all in the file", 0, 3 << 20, 70000, true},
        {"many blocks past a small bound", 1000, 5 << 20, 9000, true},
        {"puts larger than a block", 300000, 4 << 20, 3 * HeldText::block, true},
    };
    TmpDir tmp;
    for (const Row& r : rows) {
        std::string text = pattern(r.total, static_cast<unsigned>(r.total));
        HeldText held(r.bound);
        std::mt19937 g(7);
        for (size_t at = 0; at < text.size();) {
            size_t n = std::min<size_t>(text.size() - at, 1 + g() % r.most_put);
            held.put(text.data() + at, n);
            at += n;
        }
        EXPECT_EQ(held.size(), text.size()) << r.what;
        seqconv::StringSink out;
        out.put("before", 6);
        held.copy_to(out);
        EXPECT_EQ(held.spilled(), r.spilled) << r.what;
        held.copy_to(out);
        out.flush();
        ASSERT_EQ(out.text.size(), 6 + 2 * text.size()) << r.what;
        EXPECT_TRUE(out.text == "before" + text + text) << r.what;
        held.put("next", 4);
        held.clear();
        held.put("other", 5);
        seqconv::StringSink again;
        held.copy_to(again);
        again.flush();
        EXPECT_EQ(again.text, "other") << r.what;
        EXPECT_EQ(tmp.names(), std::vector<std::string>{}) << r.what << ": the file has a name in " << tmp.path();
    }
}

// The temporary file's folder is $TMPDIR, and /tmp where it is not set or
// set to nothing (an empty name is no folder).
TEST(HeldText, TheFolderIsTmpdirElseTmp) {
    TmpDir tmp;
    EXPECT_EQ(std::string(seqconv::spill_dir()), tmp.path());
    setenv("TMPDIR", "", 1);
    EXPECT_EQ(std::string(seqconv::spill_dir()), "/tmp");
    unsetenv("TMPDIR");
    EXPECT_EQ(std::string(seqconv::spill_dir()), "/tmp");
}

// The temporary file cannot be made: a WriteError with the system's cause,
// told apart from a failure of the output.
TEST(HeldText, AFileThatCannotBeMadeIsAWriteErrorWithItsCause) {
    TmpDir tmp;
    setenv("TMPDIR", (tmp.path() + "/missing").c_str(), 1);
    EXPECT_EQ(std::string(seqconv::spill_dir()), tmp.path() + "/missing");
    HeldText held(10);
    std::string text = pattern(HeldText::block + 100, 1);
    try {
        held.put(text.data(), text.size());
        held.flush();
        FAIL() << "no error";
    } catch (const seqconv::WriteError& e) {
        EXPECT_EQ(e.error, ENOENT);
        EXPECT_EQ(e.place, seqconv::spill_place);
    }
}

// Where the file system cannot make a file without a name (/proc answers
// EOPNOTSUPP), the file is made with a name and unlinked at once; where that
// fails too, the WriteError carries the cause of the second try.
TEST(HeldText, WithoutUnnamedFilesTheFileIsMadeAndUnlinkedOrFailsWithItsCause) {
    TmpDir tmp;
    setenv("TMPDIR", "/proc", 1);
    HeldText held(10);
    std::string text = pattern(HeldText::block + 100, 2);
    try {
        held.put(text.data(), text.size());
        held.flush();
        FAIL() << "no error";
    } catch (const seqconv::WriteError& e) {
        EXPECT_EQ(e.error, ENOENT);  // mkostemp's, not open's EOPNOTSUPP
        EXPECT_EQ(e.place, seqconv::spill_place);
    }
    for (const std::string& dir : {tmp.path(), tmp.path() + "/"}) {
        int fd = seqconv::file_made_and_unlinked(dir.c_str());
        ASSERT_GE(fd, 0) << dir;
        EXPECT_EQ(tmp.names(), std::vector<std::string>{}) << dir << ": the file kept its name";
        EXPECT_EQ(pwrite(fd, "held", 4, 0), 4) << dir;
        char back[4] = {};
        EXPECT_EQ(pread(fd, back, 4, 0), 4) << dir;
        EXPECT_EQ(std::string(back, 4), "held") << dir;
        close(fd);
    }
    errno = 0;
    EXPECT_EQ(seqconv::file_made_and_unlinked((tmp.path() + "/missing").c_str()), -1);
    EXPECT_EQ(errno, ENOENT);
}

// A read of bytes never appended, from a file not made or past its end,
// or of bytes the file no longer holds, is an error of the file (EIO),
// not bytes made up.
TEST(SpillFile, AReadPastWhatWasAppendedIsAnError) {
    TmpDir tmp;
    seqconv::SpillFile file;
    char to[8];
    file.read(0, to, 0);  // nothing asked, nothing to fail
    auto fails = [&](uint64_t at, size_t n) {
        try {
            file.read(at, to, n);
        } catch (const seqconv::WriteError& e) {
            return e.error == EIO && e.place == seqconv::spill_place;
        }
        return false;
    };
    EXPECT_TRUE(fails(0, 1)) << "no file made yet";
    file.append("abcdef", 6);
    file.read(2, to, 4);
    EXPECT_EQ(std::string(to, 4), "cdef");
    EXPECT_TRUE(fails(3, 4)) << "past the end";
    file.clear();
    EXPECT_TRUE(fails(0, 1)) << "emptied";
    EXPECT_EQ(tmp.names(), std::vector<std::string>{});
    // The file cut by someone else after it was written: the bytes that
    // were there are an error to read too.
    file.append("abcdef", 6);
    int cut = 0;
    for (int fd = 3; fd < 1024 && cut == 0; ++fd) {
        char link[4096];
        ssize_t n = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), link, sizeof link);
        if (n > 0 && std::string(link, static_cast<size_t>(n)).rfind(tmp.path() + "/", 0) == 0) cut = fd;
    }
    ASSERT_NE(cut, 0) << "no descriptor of the file";
    ASSERT_EQ(ftruncate(cut, 2), 0);
    file.read(0, to, 2);
    EXPECT_EQ(std::string(to, 2), "ab");
    EXPECT_TRUE(fails(0, 6)) << "cut";
}

// The order the converter's index had before entries were spilled: a
// stable sort by entry, a zero byte, subentry; an entry first of its key,
// and bold when any entry of its key is.
struct Entry {
    std::string entry, sub;
    bool bold;
};
std::vector<IndexSort::Item> in_memory(const std::vector<Entry>& entries) {
    std::vector<long> order(entries.size());
    for (size_t k = 0; k < order.size(); ++k) order[k] = static_cast<long>(k);
    auto key = [&](long k) { return entries[k].entry + '\0' + entries[k].sub; };
    std::stable_sort(order.begin(), order.end(), [&](long a, long b) { return key(a) < key(b); });
    std::vector<IndexSort::Item> items;
    for (size_t k = 0; k < order.size(); ++k) {
        const Entry& e = entries[order[k]];
        bool first = k == 0 || key(order[k - 1]) != key(order[k]);
        bool bold = false;
        for (size_t j = k; first && j < order.size() && key(order[j]) == key(order[k]); ++j)
            bold |= entries[order[j]].bold;
        items.push_back({e.entry, e.sub, order[k] + 1, static_cast<uint64_t>(order[k]) * 10, first, first && bold});
    }
    return items;
}

std::string shown(const IndexSort::Item& i) {
    return std::string(i.entry) + "|" + std::string(i.subentry) + "|" + std::to_string(i.id) + "|" +
           std::to_string(i.offset) + (i.first ? "|first" : "") + (i.first && i.bold ? "|bold" : "");
}

TEST(IndexSort, GivesTheOrderOfAStableSortAcrossRunsAndMerges) {
    std::mt19937 g(11);
    auto word = [&](size_t most, const char* letters) {
        std::string w(1 + g() % most, ' ');
        for (char& c : w) c = letters[g() % std::char_traits<char>::length(letters)];
        return w;
    };
    std::vector<Entry> same(3000, {"cats", "", false});
    same[2500].bold = true;  // the key's one bold entry stands in a late run
    std::vector<Entry> prefixes;
    for (int k = 0; k < 2000; ++k)
        prefixes.push_back({k % 2 ? "a" : "ab", k % 3 ? "" : (k % 5 ? "b" : "\x01"), k % 7 == 0});
    std::vector<Entry> high;  // bytes past 0x7F sort after ASCII, as unsigned bytes
    for (int k = 0; k < 1500; ++k) high.push_back({k % 2 ? "\xE9t\xE9" : "ete", word(2, "xy"), false});
    std::vector<Entry> mixed;
    for (int k = 0; k < 4000; ++k) mixed.push_back({word(3, "abc"), k % 4 ? "" : word(2, "ab"), g() % 9 == 0});
    // Keys that differ at either side of their first 8 bytes, or only in
    // their sizes, zero bytes and 0xFF among their bytes.
    std::vector<Entry> eight;
    for (int k = 0; k < 3000; ++k) {
        static constexpr char bytes[] = {'\0', 'a', 'b', '\xFF'};
        auto part = [&](size_t least, size_t most) {
            std::string w(least + g() % (most - least + 1), 'a');
            for (size_t i = 6; i < w.size(); ++i) w[i] = bytes[g() % 4];  // the first 6 alike, the rest not
            return w;
        };
        eight.push_back({part(1, 12), k % 3 ? part(0, 10) : "", g() % 5 == 0});
    }
    // Empty entries and subentries, whose keys sort before every other.
    std::vector<Entry> empty;
    for (int k = 0; k < 600; ++k) empty.push_back({k % 3 ? "" : "a", k % 2 ? "" : "b", k % 5 == 0});
    // Two loads of the bound: the run spilled while the entries came and
    // the last load's are merged into one run before they are handed over.
    const std::vector<Entry> two(mixed.begin(), mixed.begin() + 50);
    std::vector<Entry> longest;
    for (int k = 0; k < 600; ++k)
        longest.push_back({std::string(255, static_cast<char>('a' + k % 3)), std::string(200 + k % 56, 'z'), k == 599});
    struct Row {
        const char* what;
        const std::vector<Entry>* entries;
        size_t bound, fan_in, buffer;
    };
    const std::vector<Entry> none, one{{"only", "sub", true}};
    const Row rows[] = {
        {"no entries", &none, 100, 2, 64},
        {"one entry", &one, 100, 2, 64},
        {"in memory", &mixed, 1 << 20, 16, 32768},
        {"equal keys in many runs, merged in levels", &same, 2000, 2, 64},
        {"equal keys, a merge of many runs at once", &same, 2000, 64, 64},
        {"keys that are prefixes of one another", &prefixes, 3000, 3, 512},
        {"bytes past 0x7F", &high, 1000, 4, 2048},
        {"keys about their first 8 bytes, in memory", &eight, 1 << 20, 16, 32768},
        {"keys about their first 8 bytes, many runs", &eight, 2500, 5, 300},
        {"mixed keys, many runs and levels", &mixed, 1500, 3, 100},
        {"mixed keys, one run past the bound", &mixed, 100000, 16, 32768},
        {"the longest keys, records across buffers", &longest, 5000, 2, 700},
        {"empty entries and subentries", &empty, 1000, 2, 64},
        {"two loads, one run when they are handed over", &two, 2000, 2, 64},
    };
    TmpDir tmp;
    for (const Row& r : rows) {
        IndexSort sort(r.bound, r.fan_in, r.buffer);
        size_t most_runs = 0;
        for (int pass = 0; pass < 2; ++pass) {  // the sort used again after it gave back its entries
            for (size_t k = 0; k < r.entries->size(); ++k) {
                const Entry& e = (*r.entries)[k];
                EXPECT_EQ(sort.add(e.entry, e.sub, e.bold, k * 10), static_cast<long>(k) + 1) << r.what;
                most_runs = std::max(most_runs, sort.runs());
                ASSERT_LE(sort.runs(), r.fan_in * 8) << r.what;
            }
            EXPECT_EQ(sort.empty(), r.entries->empty()) << r.what;
            std::vector<std::string> got, want;
            sort.sorted([&](const IndexSort::Item& i) { got.push_back(shown(i)); });
            for (const IndexSort::Item& i : in_memory(*r.entries)) want.push_back(shown(i));
            EXPECT_EQ(got, want) << r.what;
            EXPECT_TRUE(sort.empty()) << r.what;
        }
        if (r.bound < 10000 && r.entries->size() > 100) {
            EXPECT_GT(most_runs, 1u) << r.what;
        }
        EXPECT_EQ(tmp.names(), std::vector<std::string>{}) << r.what;
    }
}

}  // namespace
