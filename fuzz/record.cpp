// seqrecord: stands in for seqcount and seqshow while the whole-program
// tests run (see seedharvest in CMakeLists.txt), and keeps every document
// they are given, on standard input or by name, as a file of the folder
// that SEQSCAN_SEEDS names: the seeds of the fuzz corpus.  The file's
// name is a hash of its bytes, so a document kept twice is one file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr size_t LARGEST = 256 * 1024;  // larger documents make poor seeds

std::string slurp(int fd) {
    std::string s;
    char buf[65536];
    for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) {
        if (s.size() <= LARGEST) s.append(buf, static_cast<size_t>(n));
    }
    return s;
}

void keep(const char* dir, const std::string& doc) {
    if (doc.empty() || doc.size() > LARGEST) return;
    uint64_t h = 0xCBF29CE484222325ull;
    for (unsigned char c : doc) h = (h ^ c) * 0x100000001B3ull;
    char name[32];
    std::snprintf(name, sizeof name, "/%016llx", static_cast<unsigned long long>(h));
    std::string path = std::string(dir) + name;
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    if (write(fd, doc.data(), doc.size()) != static_cast<ssize_t>(doc.size())) unlink(path.c_str());
    close(fd);
}

}  // namespace

int main(int argc, char** argv) {
    const char* dir = std::getenv("SEQSCAN_SEEDS");
    std::string input = slurp(0);
    if (!dir) return 0;
    keep(dir, input);
    for (int i = 1; i < argc; ++i) {
        struct stat st;
        if (stat(argv[i], &st) != 0 || !S_ISREG(st.st_mode)) continue;
        int fd = open(argv[i], O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        keep(dir, slurp(fd));
        close(fd);
    }
    return 0;
}
