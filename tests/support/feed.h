// Feeding the document stream from a string, for the library's unit tests.
#pragma once

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <stdexcept>
#include <string>

#include "seqscan/dispatch.h"
#include "seqscan/fatal.h"
#include "seqscan/fields.h"
#include "seqscan/format.h"
#include "seqscan/output.h"
#include "seqscan/state.h"
#include "seqscan/stream.h"

// The tests name the library's own functions and types unqualified.
using namespace seqscan::core;

namespace feedtest {

// A file of no name, empty, open to read and write raw bytes; it goes
// when it is closed.  On Windows, which has no memory files, a temporary
// file that the system removes when it is closed.
inline int memfile(const char* name) {
#ifdef _WIN32
    static std::atomic<unsigned> made{0};
    std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        (std::string("seqscan-") + name + "-" + std::to_string(_getpid()) + "-" + std::to_string(made++));
    int fd = _open(path.string().c_str(), _O_RDWR | _O_CREAT | _O_EXCL | _O_BINARY | _O_TEMPORARY | _O_NOINHERIT,
                   _S_IREAD | _S_IWRITE);
#else
    int fd = memfd_create(name, 0);
#endif
    if (fd < 0) throw std::runtime_error(std::string("memfile ") + name);
    return fd;
}

// Everything in the file fd, read from its start.
inline std::string contents(int fd) {
    std::string s;
    lseek(fd, 0, SEEK_SET);
    char buf[65536];
    for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) s.append(buf, static_cast<size_t>(n));
    return s;
}

// Opens the stream on a document held in memory.  The scan state goes
// back to its start values, so that each case begins as a fresh run.
class Feed {
public:
    explicit Feed(const std::string& document) {
        fd_ = memfile("document");
        if (write(fd_, document.data(), document.size()) != static_cast<ssize_t>(document.size()))
            throw std::runtime_error("write");
        lseek(fd_, 0, SEEK_SET);
        scan_reset();
        out_reset();
        open_doc(fd_, "test document");
    }
    ~Feed() {
        out_reset();
        close(fd_);
    }
    Feed(const Feed&) = delete;
    Feed& operator=(const Feed&) = delete;

    // The rest of the stream, byte values, the end value not included.
    static std::string rest() {
        std::string s;
        for (int c = get_byte(); c != doc_end; c = get_byte()) s += static_cast<char>(c);
        return s;
    }

private:
    int fd_;
};

}  // namespace feedtest
