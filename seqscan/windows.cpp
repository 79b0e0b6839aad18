// The calls of the operating system on Windows (platform.h), through the
// C runtime's descriptors and, where it has no answer, the system's calls.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "seqscan/platform.h"

namespace seqscan::core {

namespace {

// A bad descriptor given to the runtime ends the program unless this
// handler says to go on; then the call fails with EBADF, as on POSIX
// systems.
void go_on(const wchar_t*, const wchar_t*, const wchar_t*, unsigned, uintptr_t) {}

// One call of the runtime moves at most this many bytes: its count is an
// unsigned int.  The callers go on with the rest.
constexpr size_t most_bytes = size_t{1} << 30;

unsigned bounded(size_t n) { return static_cast<unsigned>(n < most_bytes ? n : most_bytes); }

// The file of `in`, to be read from offset `at`, is standard output's own
// file with bytes left to read.  A file is known by its volume's serial
// number and its index in the volume (st_ino means nothing here).
bool same_as_out(HANDLE in, long long at) {
    HANDLE out = reinterpret_cast<HANDLE>(_get_osfhandle(1));
    if (in == INVALID_HANDLE_VALUE || out == INVALID_HANDLE_VALUE) return false;
    if (GetFileType(in) != FILE_TYPE_DISK || GetFileType(out) != FILE_TYPE_DISK) return false;
    BY_HANDLE_FILE_INFORMATION a, b;
    if (!GetFileInformationByHandle(in, &a) || !GetFileInformationByHandle(out, &b)) return false;
    if ((a.dwFileAttributes | b.dwFileAttributes) & FILE_ATTRIBUTE_DIRECTORY) return false;
    long long size = static_cast<long long>(a.nFileSizeHigh) << 32 | a.nFileSizeLow;
    return at < size && a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
           a.nFileIndexLow == b.nFileIndexLow;
}

}  // namespace

// The runtime's standard descriptors start as text, which would turn CR LF
// into LF and take 0x1A as the end of the data.
void start_io() {
    _set_invalid_parameter_handler(go_on);
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

// A directory does not open as a file here, but should it, it is refused
// as on POSIX systems.
int open_read(const char* name) {
    int fd = _open(name, _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    struct _stat64 st;
    if (fd >= 0 && _fstat64(fd, &st) == 0 && (st.st_mode & _S_IFMT) == _S_IFDIR) {
        _close(fd);
        fd = -1;
    }
    return fd;
}

void close_fd(int fd) { _close(fd); }

ptrdiff_t read_fd(int fd, void* p, size_t n) { return _read(fd, p, bounded(n)); }

ptrdiff_t write_fd(int fd, const void* p, size_t n) { return _write(fd, p, bounded(n)); }

// The runtime's descriptors are never non-blocking: a read or a write
// waits by itself and never fails with EAGAIN, so there is nothing to wait
// for (and Windows has no poll() on them).
void wait_in(int) {}
void wait_out(int) {}

bool is_output(int fd) { return same_as_out(reinterpret_cast<HANDLE>(_get_osfhandle(fd)), _lseeki64(fd, 0, SEEK_CUR)); }

bool is_output(const char* name) {
    HANDLE in = CreateFileA(name, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (in == INVALID_HANDLE_VALUE) return false;
    bool same = same_as_out(in, 0);
    CloseHandle(in);
    return same;
}

}  // namespace seqscan::core
