// The calls of the operating system on POSIX systems (platform.h).
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "seqscan/platform.h"

namespace seqscan::core {

// Descriptors carry raw bytes already, and a call on one that is not open
// fails with EBADF.
void start_io() {}

int open_read(const char* name) {
    int fd = open(name, O_RDONLY | O_CLOEXEC);
    struct stat st;
    if (fd >= 0 && fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        close(fd);
        fd = -1;
    }
    return fd;
}

void close_fd(int fd) { close(fd); }

ptrdiff_t read_fd(int fd, void* p, size_t n) { return read(fd, p, n); }

ptrdiff_t write_fd(int fd, const void* p, size_t n) { return write(fd, p, n); }

namespace {

void wait_for(int fd, short events) {
    pollfd p{fd, events, 0};
    while (poll(&p, 1, -1) < 0 && errno == EINTR) {
    }
}

// A regular file that is also standard output and still has bytes to be
// read would be read while the program writes into it: output appended to
// it is read back without end, output written over it destroys what is yet
// to be read.  A file that standard output emptied (`> doc`) has nothing
// left to read and is no danger.
bool is_output_of(const struct stat& input, off_t at) {
    struct stat out;
    return S_ISREG(input.st_mode) && at < input.st_size && fstat(1, &out) == 0 && S_ISREG(out.st_mode) &&
           out.st_dev == input.st_dev && out.st_ino == input.st_ino;
}

}  // namespace

void wait_in(int fd) { wait_for(fd, POLLIN); }

void wait_out(int fd) { wait_for(fd, POLLOUT); }

bool is_output(int fd) {
    struct stat st;
    return fstat(fd, &st) == 0 && is_output_of(st, lseek(fd, 0, SEEK_CUR));
}

bool is_output(const char* name) {
    struct stat st;
    return stat(name, &st) == 0 && is_output_of(st, 0);
}

}  // namespace seqscan::core
