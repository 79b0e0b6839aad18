// Feeding the document stream from a string, for the library's unit tests.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

#include "seqscan/seqscan.h"

namespace feedtest {

// Opens the stream on a document held in memory.  The scan state goes
// back to its start values, so that each case begins as a fresh run.
class Feed {
public:
    explicit Feed(const std::string& document) {
        fd_ = memfd_create("document", 0);
        if (fd_ < 0) throw std::runtime_error("memfd_create");
        if (write(fd_, document.data(), document.size()) != static_cast<ssize_t>(document.size()))
            throw std::runtime_error("write");
        lseek(fd_, 0, SEEK_SET);
        SCANRESET();
        OUTRESET();
        OPENDOC(fd_, "test document");
    }
    ~Feed() {
        OUTRESET();
        close(fd_);
    }
    Feed(const Feed&) = delete;
    Feed& operator=(const Feed&) = delete;

    // The rest of the stream, byte values, the end value not included.
    static std::string rest() {
        std::string s;
        for (int c = GETBYTE(); c != ENDVALUE; c = GETBYTE()) s += static_cast<char>(c);
        return s;
    }

private:
    int fd_;
};

}  // namespace feedtest
