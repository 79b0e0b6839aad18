#include "launch.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace runtest {

namespace {

// Descriptors of the harness stay clear of 0, 1 and 2, which the child
// sets up for itself, and are closed in the program it runs.
int high(int fd) {
    if (fd < 0) throw std::runtime_error("descriptor");
    if (fd > 2) return fd;
    int moved = fcntl(fd, F_DUPFD_CLOEXEC, 3);
    close(fd);
    return moved;
}

int memfile(const std::string& content) {
    int fd = high(memfd_create("stream", MFD_CLOEXEC));
    if (!content.empty() && write(fd, content.data(), content.size()) != static_cast<ssize_t>(content.size()))
        throw std::runtime_error("write");
    lseek(fd, 0, SEEK_SET);
    return fd;
}

std::string readback(int fd) {
    std::string s;
    char buf[65536];
    off_t at = 0;
    for (ssize_t n; (n = pread(fd, buf, sizeof buf, at)) > 0; at += n) s.append(buf, static_cast<size_t>(n));
    return s;
}

}  // namespace

// The program is started with posix_spawn, which does not copy the test's
// memory (under the sanitizers the copy would cost more than the run).
// SIGPIPE is ignored in the test itself, so the program inherits that,
// or is given the default when the case wants it.
// A pipe whose end `nonblocking` (0 the reading end, 1 the writing end)
// is made non-blocking, as a parent process may leave it.
void nonblockingpipe(int p[2], int nonblocking) {
    if (pipe2(p, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    p[0] = high(p[0]);
    p[1] = high(p[1]);
    fcntl(p[nonblocking], F_SETFL, fcntl(p[nonblocking], F_GETFL) | O_NONBLOCK);
}

constexpr auto PAUSE = std::chrono::milliseconds(50);

// Feeds `input` into a pipe in a few pieces, after a pause before each, so
// that the program finds the pipe empty more than once; then closes it.
void feedslowly(int fd, const std::string& input) {
    size_t piece = input.size() / 3 + 1;
    for (size_t at = 0; at < input.size();) {
        std::this_thread::sleep_for(PAUSE);
        size_t n = std::min(piece, input.size() - at);
        ssize_t w = write(fd, input.data() + at, n);
        if (w <= 0) break;
        at += static_cast<size_t>(w);
    }
    close(fd);
}

// Writes `input` into a pipe and leaves it open: the program sees no end
// of its input.  Should the program end first, the write fails and stops.
void feedheld(int fd, const std::string& input) {
    for (size_t at = 0; at < input.size();) {
        ssize_t w = write(fd, input.data() + at, input.size() - at);
        if (w <= 0) break;
        at += static_cast<size_t>(w);
    }
}

// Reads a pipe to its end, after a pause in which the program fills it.
std::string drainlate(int fd) {
    std::this_thread::sleep_for(PAUSE);
    std::string s;
    char buf[65536];
    for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) s.append(buf, static_cast<size_t>(n));
    close(fd);
    return s;
}

Outcome launch(const Launch& l) {
    static const bool ignored = signal(SIGPIPE, SIG_IGN) != SIG_ERR;
    (void)ignored;
    int in = -1, out = -1, reader = -1, feeder = -1, holder = -1;
    int err = memfile("");
    if (l.in == In::DOCUMENT) in = memfile(l.input);
    if (l.in == In::NONBLOCKING) {
        int p[2];
        nonblockingpipe(p, 0);
        in = p[0];
        feeder = p[1];
    }
    if (l.in == In::HELDOPEN) {
        int p[2];
        if (pipe2(p, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
        in = high(p[0]);
        holder = high(p[1]);
    }
    if (l.in == In::DIRECTORY) in = high(open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    switch (l.out) {
        case Out::CAUGHT: out = memfile(""); break;
        case Out::DEVFULL: out = high(open("/dev/full", O_WRONLY | O_CLOEXEC)); break;
        case Out::CLOSED: break;
        case Out::READERGONE:
        case Out::READERLEAVES: {
            int p[2];
            if (pipe2(p, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
            reader = high(p[0]);
            out = high(p[1]);
            if (l.out == Out::READERGONE) {
                close(reader);
                reader = -1;
            }
            break;
        }
        case Out::NONBLOCKING: {
            int p[2];
            nonblockingpipe(p, 1);
            reader = p[0];
            out = p[1];
            break;
        }
    }
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    if (in >= 0)
        posix_spawn_file_actions_adddup2(&fa, in, 0);
    else
        posix_spawn_file_actions_addclose(&fa, 0);
    if (out >= 0)
        posix_spawn_file_actions_adddup2(&fa, out, 1);
    else
        posix_spawn_file_actions_addclose(&fa, 1);
    posix_spawn_file_actions_adddup2(&fa, err, 2);
    if (!l.cwd.empty()) posix_spawn_file_actions_addchdir_np(&fa, l.cwd.c_str());
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t def;
    sigemptyset(&def);
    if (!l.ignoresigpipe) sigaddset(&def, SIGPIPE);
    posix_spawnattr_setsigdefault(&attr, &def);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(l.program.c_str()));
    for (const auto& a : l.args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    int failed = posix_spawn(&pid, l.program.c_str(), &fa, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    posix_spawnattr_destroy(&attr);
    if (failed) throw std::runtime_error("posix_spawn " + l.program);

    Outcome o{"", "", 0};
    std::thread feeding, draining;
    if (feeder >= 0) {
        close(in);
        in = -1;
        feeding = std::thread(feedslowly, feeder, l.input);
        feeder = -1;
    }
    if (holder >= 0) {
        close(in);
        in = -1;
        feeding = std::thread(feedheld, holder, std::cref(l.input));
    }
    if (l.out == Out::NONBLOCKING) {
        close(out);
        out = -1;
        draining = std::thread([&o, fd = reader] { o.out = drainlate(fd); });
        reader = -1;
    }
    if (l.out == Out::READERLEAVES) {
        close(out);
        out = -1;
        char buf[4096];
        size_t taken = 0;
        for (ssize_t n; taken < 8192 && (n = read(reader, buf, sizeof buf)) > 0;) taken += static_cast<size_t>(n);
        close(reader);
        reader = -1;
    }
    // Waits at most l.seconds for the end of the run.
    bool hung = false;
    int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (pidfd >= 0) {
        pollfd p{pidfd, POLLIN, 0};
        int ready;
        while ((ready = poll(&p, 1, l.seconds * 1000)) < 0 && errno == EINTR) {
        }
        if (ready == 0) {
            hung = true;
            kill(pid, SIGKILL);
        }
        close(pidfd);
    }
    int st = 0;
    while (waitpid(pid, &st, 0) < 0 && errno == EINTR) {
    }
    if (feeding.joinable()) feeding.join();
    if (draining.joinable()) draining.join();
    if (holder >= 0) close(holder);
    o.status = hung ? HUNG : WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    if (l.out == Out::CAUGHT) o.out = readback(out);
    o.err = readback(err);
    for (int fd : {in, out, err, reader})
        if (fd >= 0) close(fd);
    return o;
}

}  // namespace runtest
