// The calls of the operating system that the programs make, the same on
// every system: posix.cpp has them for POSIX systems, windows.cpp for
// Windows, and the build compiles the one for its system.  Every byte of a
// document and of the output goes through as it stands, on Windows as well
// (no line ends translated, no end-of-file byte).
#pragma once

#include <cstddef>

namespace seqscan::core {

// At the start of a program: standard input, output and error carry raw
// bytes, and a call on a descriptor that is not open (standard input
// closed, say) fails as any other failed call does.
void start_io();

// The file `name` opened to be read, or -1 when it cannot be: a directory
// opens on some systems but cannot be read as a document, and is refused
// in the same way.
int open_read(const char* name);
void close_fd(int fd);

// As read() and write(): the bytes moved, which may be fewer than n, or -1
// with errno set; read_fd gives 0 at the end of the data.
ptrdiff_t read_fd(int fd, void* p, size_t n);
ptrdiff_t write_fd(int fd, const void* p, size_t n);

// Wait until fd, which a parent may have left non-blocking, has bytes to
// read (or its end), or takes bytes to write.
void wait_in(int fd);
void wait_out(int fd);

// True when the input is a regular file that is standard output's own
// file and still has bytes to be read: reading it would meet what the
// program writes.  The drivers refuse such an input before anything is
// written ("NAME: input is output").  The open descriptor fd is read from
// where it stands, the file `name` from its start.
bool is_output(int fd);
bool is_output(const char* name);

}  // namespace seqscan::core
