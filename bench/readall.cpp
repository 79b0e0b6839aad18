// readall: reads a file to its end and does nothing with it, the ceiling
// that bench/run holds the two programs against: the time of the read()
// calls alone, in blocks of 256 KiB into one static buffer.
//
//   readall FILE
//
// No output; exit status 1 when no file is named or it cannot be opened
// or read to its end.
#include <fcntl.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <cerrno>

namespace {

#ifdef _WIN32
constexpr int OPENFLAGS = O_RDONLY | O_BINARY | O_NOINHERIT;
#else
constexpr int OPENFLAGS = O_RDONLY | O_CLOEXEC;
#endif

constexpr unsigned BLOCK = 256 * 1024;
char block[BLOCK];

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 1;
    int fd = open(argv[1], OPENFLAGS);
    if (fd < 0) return 1;
    for (;;) {
        auto got = read(fd, block, BLOCK);
        if (got > 0) continue;
        if (got == 0) break;
        if (errno != EINTR) return 1;
    }
    return close(fd) == 0 ? 0 : 1;
}
