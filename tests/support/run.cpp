#include "run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace runtest {

std::string seqcount() { return SEQCOUNT_PATH; }
std::string seqshow() { return SEQSHOW_PATH; }

Result run(const std::string& program, const std::vector<std::string>& args, const std::string& input) {
    int in[2], out[2], err[2];
    if (pipe(in) || pipe(out) || pipe(err)) throw std::runtime_error("pipe");
    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork");
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    close(err[1]);
    signal(SIGPIPE, SIG_IGN);
    fcntl(in[1], F_SETFL, O_NONBLOCK);
    Result r{"", "", 0};
    size_t sent = 0;
    int inw = in[1];
    if (input.empty()) {
        close(inw);
        inw = -1;
    }
    bool outopen = true, erropen = true;
    char buf[65536];
    while (outopen || erropen || inw >= 0) {
        pollfd fds[3];
        int n = 0;
        if (outopen) fds[n++] = {out[0], POLLIN, 0};
        if (erropen) fds[n++] = {err[0], POLLIN, 0};
        if (inw >= 0) fds[n++] = {inw, POLLOUT, 0};
        if (poll(fds, static_cast<nfds_t>(n), -1) < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error("poll");
        }
        for (int i = 0; i < n; ++i) {
            if (!fds[i].revents) continue;
            if (fds[i].fd == inw) {
                ssize_t w = write(inw, input.data() + sent, input.size() - sent);
                if (w > 0) sent += static_cast<size_t>(w);
                if (w < 0 && errno != EAGAIN) sent = input.size();  // reader gone
                if (sent == input.size()) {
                    close(inw);
                    inw = -1;
                }
                continue;
            }
            ssize_t got = read(fds[i].fd, buf, sizeof buf);
            if (got > 0) {
                (fds[i].fd == out[0] ? r.out : r.err).append(buf, static_cast<size_t>(got));
            } else {
                if (fds[i].fd == out[0]) outopen = false;
                else erropen = false;
                close(fds[i].fd);
            }
        }
    }
    int st = 0;
    waitpid(pid, &st, 0);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    return r;
}

Result runopen(const std::string& program, const std::vector<std::string>& args, const std::string& input,
               int seconds) {
    int in[2], out[2], err[2];
    if (pipe(in) || pipe(out) || pipe(err)) throw std::runtime_error("pipe");
    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork");
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    close(err[1]);
    signal(SIGPIPE, SIG_IGN);
    // The input is small: it fits the pipe, and the writer's end stays open.
    if (write(in[1], input.data(), input.size()) != static_cast<ssize_t>(input.size()))
        throw std::runtime_error("write");
    Result r{"", "", 0};
    bool outopen = true, erropen = true, killed = false;
    int waited = 0;  // milliseconds
    char buf[65536];
    while (outopen || erropen) {
        pollfd fds[2];
        int n = 0;
        if (outopen) fds[n++] = {out[0], POLLIN, 0};
        if (erropen) fds[n++] = {err[0], POLLIN, 0};
        int ready = poll(fds, static_cast<nfds_t>(n), 100);
        if (ready < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error("poll");
        }
        if (ready == 0) {
            waited += 100;
            if (!killed && waited >= seconds * 1000) {
                kill(pid, SIGKILL);
                killed = true;
            }
            continue;
        }
        for (int i = 0; i < n; ++i) {
            if (!fds[i].revents) continue;
            ssize_t got = read(fds[i].fd, buf, sizeof buf);
            if (got > 0) {
                (fds[i].fd == out[0] ? r.out : r.err).append(buf, static_cast<size_t>(got));
            } else {
                if (fds[i].fd == out[0]) outopen = false;
                else erropen = false;
                close(fds[i].fd);
            }
        }
    }
    close(in[1]);
    int st = 0;
    waitpid(pid, &st, 0);
    r.status = killed ? TIMEDOUT : WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    return r;
}

TempFile::TempFile(const std::string& content, const std::string& name) {
    char tmpl[] = "/tmp/seqscan-test-XXXXXX";
    if (!mkdtemp(tmpl)) throw std::runtime_error("mkdtemp");
    dir_ = tmpl;
    path_ = dir_ + "/" + name;
    std::ofstream f(path_, std::ios::binary);
    f.write(content.data(), static_cast<std::streamsize>(content.size()));
}

TempFile::~TempFile() {
    unlink(path_.c_str());
    rmdir(dir_.c_str());
}

}  // namespace runtest
