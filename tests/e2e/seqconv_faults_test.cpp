// Whole-program cases for seqconv's faults: -o's page written through a
// temporary file and never lost, write errors and their causes, closed and
// non-blocking standard streams, file-size and memory limits, refused
// character sets, and messages that keep their shape whatever a file is
// called.  The program is started with fork and exec here, as the cases
// need standard error closed or non-blocking and limits set in the child.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "expect.h"

using namespace expecttest;

namespace {

const std::string USAGE =
    "usage: seqconv [--to html|md|text|jsonl] [--from CHARSET] [--lang TAG] [-o FILE | -d DIR] [FILE...]\n";

std::string slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

std::string slurp_fd(int fd) {
    std::string s;
    char buf[4096];
    lseek(fd, 0, SEEK_SET);
    for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) s.append(buf, static_cast<size_t>(n));
    return s;
}

// The names in a folder, but . and ..
std::vector<std::string> names_in(const std::string& dir) {
    std::vector<std::string> names;
    DIR* d = opendir(dir.c_str());
    while (dirent* e = d ? readdir(d) : nullptr)
        if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.emplace_back(e->d_name);
    if (d) closedir(d);
    std::sort(names.begin(), names.end());
    return names;
}

struct Child {
    std::vector<std::string> args = {};
    std::string input = {};        // on standard input, from a file
    std::string in_file = {};      // or standard input on this file
    std::string out_file = {};     // standard output appended to this file
    bool out_nonblocking = false;  // standard output a non-blocking pipe, read late
    bool close_err = false;        // standard error closed
    bool close_in = false;         // standard input closed
    bool out_devfull = false;      // standard output on /dev/full
    bool err_nonblocking = false;  // standard error a non-blocking pipe, read late
    rlim_t fsize = RLIM_INFINITY;  // RLIMIT_FSIZE, SIGXFSZ ignored
    rlim_t as = RLIM_INFINITY;     // RLIMIT_AS
    std::string tmpdir = {};       // TMPDIR, when not empty
};

struct Ran {
    std::string out, err;
    int status;
};

int memfile(const std::string& s) {
    char name[] = "/tmp/seqconv-faults-XXXXXX";
    int fd = mkostemp(name, O_CLOEXEC);
    unlink(name);
    if (!s.empty() && write(fd, s.data(), s.size()) != static_cast<ssize_t>(s.size())) return -1;
    lseek(fd, 0, SEEK_SET);
    return fd;
}

Ran start(const Child& c) {
    int in = c.in_file.empty() ? memfile(c.input) : open(c.in_file.c_str(), O_RDONLY | O_CLOEXEC);
    int out = c.out_file.empty() ? memfile("") : open(c.out_file.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    int err = memfile("");
    int pipe_fds[2] = {-1, -1};
    if (c.err_nonblocking || c.out_nonblocking) {
        if (pipe2(pipe_fds, O_CLOEXEC) != 0) return {"", "pipe", -1};
        fcntl(pipe_fds[1], F_SETFL, fcntl(pipe_fds[1], F_GETFL) | O_NONBLOCK);
        fcntl(pipe_fds[0], F_SETPIPE_SZ, 4096);
    }
    int full = c.out_devfull ? open("/dev/full", O_WRONLY | O_CLOEXEC) : -1;
    std::vector<char*> argv;
    std::string program = runtest::seqconv();
    argv.push_back(program.data());
    std::vector<std::string> args = c.args;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(in, 0);
        dup2(c.out_devfull ? full : c.out_nonblocking ? pipe_fds[1] : out, 1);
        dup2(c.err_nonblocking ? pipe_fds[1] : err, 2);
        if (c.close_in) close(0);
        if (c.close_err) close(2);
        signal(SIGXFSZ, SIG_IGN);
        rlimit fl{c.fsize, c.fsize};
        setrlimit(RLIMIT_FSIZE, &fl);
        rlimit al{c.as, c.as};
        setrlimit(RLIMIT_AS, &al);
        if (!c.tmpdir.empty()) setenv("TMPDIR", c.tmpdir.c_str(), 1);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    Ran r{"", "", 0};
    if (c.err_nonblocking || c.out_nonblocking) {
        close(pipe_fds[1]);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::string& got = c.out_nonblocking ? r.out : r.err;
        char buf[4096];
        for (ssize_t n; (n = read(pipe_fds[0], buf, sizeof buf)) > 0;) got.append(buf, static_cast<size_t>(n));
        close(pipe_fds[0]);
    }
    int st = 0;
    waitpid(pid, &st, 0);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    if (!c.out_nonblocking && c.out_file.empty()) r.out = slurp_fd(out);
    if (!c.err_nonblocking) r.err = slurp_fd(err);
    for (int fd : {in, out, err, full})
        if (fd >= 0) close(fd);
    return r;
}

class SeqconvFaults : public testing::Test {
protected:
    void SetUp() override {
        if (runtest::seqconv().empty()) GTEST_SKIP() << "seqconv is not built here (no iconv)";
    }
};

// ---------------------------------------------------------------------------
// -o: the page replaced only when the document converted

TEST_F(SeqconvFaults, AMissingInputLeavesTheOutputFileAsItWas) {
    TempFile page("the old page\n", "page.html");
    Ran r = start({.args = {"-o", page.path(), page.dir() + "/no-such.vel"}});
    EXPECT_EQ(r.err, "seqconv: " + page.dir() + "/no-such.vel: can't open: No such file or directory\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(slurp(page.path()), "the old page\n");
    EXPECT_EQ(names_in(page.dir()), std::vector<std::string>{"page.html"});
}

TEST_F(SeqconvFaults, TheOutputFileIsReplacedWholeWithTheModeOfANewFile) {
    TempFile page("the old page\n", "page.txt");
    chmod(page.path().c_str(), 0600);
    Ran r = start({.args = {"--to", "text", "-o", page.path()}, .input = "new\n"});
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(slurp(page.path()), "new\n");
    struct stat st {};
    stat(page.path().c_str(), &st);
    mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
    EXPECT_EQ(names_in(page.dir()), std::vector<std::string>{"page.txt"});
}

TEST_F(SeqconvFaults, AMalformedDocumentsMarkedPageIsWritten) {
    TempFile page("the old page\n", "page.txt");
    Ran r = start({.args = {"--to", "text", "-o", page.path()}, .input = doc("one\n", ESC, byte(0x05))});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(slurp(page.path()).find("The conversion stopped here"), std::string::npos) << slurp(page.path());
    EXPECT_EQ(names_in(page.dir()), std::vector<std::string>{"page.txt"});
}

TEST_F(SeqconvFaults, AFileSizeLimitIsReportedAndTheOutputFileKept) {
    TempFile page("the old page\n", "page.txt");
    Ran r = start({.args = {"--to", "text", "-o", page.path()}, .input = std::string(100000, 'a'), .fsize = 4096});
    EXPECT_EQ(without_coverage_notes(r.err), "seqconv: " + page.path() + ": write error: File too large\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(slurp(page.path()), "the old page\n");
    EXPECT_EQ(names_in(page.dir()), std::vector<std::string>{"page.txt"});
}

// Text written straight through past the buffer (held footnotes of more
// than two blocks) that the file-size limit cuts is a write error too,
// once what fitted was written.
TEST_F(SeqconvFaults, AFileSizeLimitThatCutsALongPieceIsReported) {
    const std::string note = seq(0x1A, " 1 0 0 0 0");
    Ran r = start(
        {.args = {"--to", "text"}, .input = doc("text", note, std::string(800000, 'n'), note, "\n"), .fsize = 300000});
    EXPECT_EQ(without_coverage_notes(r.err), "seqconv: standard output: write error: File too large\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out.size(), 300000u);
    EXPECT_EQ(r.out.rfind("text[1]\n\n[1] nnn", 0), 0u) << r.out.substr(0, 40);
}

// Text held past its bound in memory goes to a temporary file in $TMPDIR,
// which has no name there, and comes back whole: the footnotes, the
// footers and the index of a document that holds megabytes of each.
TEST_F(SeqconvFaults, HeldTextPastItsBoundComesBackWholeAndLeavesNoFile) {
    const std::string B = " 1 0 0 0 0";
    std::string doc, body, footers, notes;
    std::vector<std::string> keys;
    for (int i = 1; i <= 12000; ++i) {
        std::string n = std::to_string(i), key = "key" + std::to_string(i % 50) + std::string(100, 'x');
        std::string note = "note " + n + " " + std::string(150, 'n'), foot = "foot " + n + " " + std::string(100, 'f');
        doc += "w" + n + seq(0x1A, B) + note + seq(0x1A, B) + seq(0x12, key + " " + byte(0) + " 0 ") + "\n" +
               seq(0x45, B) + foot + "\n" + seq(0x45, B);
        body += "w" + n + "[" + n + "]\n\n";
        footers += "[Footer, every page]\n\n" + foot + "\n\n[End of footer]\n\n";
        notes += "[" + n + "] " + note + "\n";
        if (i <= 50) keys.push_back(key);
    }
    std::sort(keys.begin(), keys.end());
    std::string index = "Index\n\n";
    for (const std::string& k : keys) index += k + "\n";
    TempFile page("", "page.txt");
    Ran r = start({.args = {"--to", "text", "-o", page.path()}, .input = doc, .tmpdir = page.dir()});
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
    std::string want = body + index + "\n" + footers + notes;
    EXPECT_GT(notes.size(), 3u << 20 >> 1);
    EXPECT_GT(footers.size(), 3u << 20 >> 1);
    std::string got = slurp(page.path());
    EXPECT_EQ(got.size(), want.size());
    EXPECT_TRUE(got == want);
    EXPECT_EQ(names_in(page.dir()), std::vector<std::string>{"page.txt"});
}

// The temporary file that cannot be made or written is a message with its
// cause, and the page is left as it was.
TEST_F(SeqconvFaults, ATemporaryFileThatFailsIsReportedAndTheOutputFileKept) {
    struct Row {
        const char* what;
        std::string tmpdir;  // in the page's folder
        rlim_t fsize;
        const char* cause;
    };
    const Row rows[] = {
        {"a folder that does not exist", "/missing", RLIM_INFINITY, "No such file or directory"},
        {"a file-size limit", "", 2 << 20, "File too large"},
    };
    std::string note = seq(0x1A, " 1 0 0 0 0");
    std::string doc = note + std::string(4 << 20, 'n') + note;
    for (const Row& row : rows) {
        TempFile page("the old page\n", "page.txt");
        std::string tmpdir = page.dir() + row.tmpdir;
        Ran r =
            start({.args = {"--to", "text", "-o", page.path()}, .input = doc, .fsize = row.fsize, .tmpdir = tmpdir});
        EXPECT_EQ(without_coverage_notes(r.err),
                  "seqconv: standard input: can't hold text in a temporary file in " + tmpdir + ": " + row.cause + "\n")
            << row.what;
        EXPECT_EQ(r.status, 1) << row.what;
        EXPECT_EQ(slurp(page.path()), "the old page\n") << row.what;
        EXPECT_EQ(names_in(page.dir()), std::vector<std::string>{"page.txt"}) << row.what;
    }
}

// `seqconv --to text -o PAGE` reading a pipe that `first` was written to,
// its signals as `setup` leaves them; the pipe's write end in `feed`.
// Returns once the temporary file stands beside the page (the input has
// been opened), or after two seconds.
pid_t convert_from_pipe(const TempFile& page, void (*setup)(), const std::string& first, int& feed) {
    int p[2];
    if (pipe2(p, O_CLOEXEC) != 0) return -1;
    std::string program = runtest::seqconv();
    std::string out = page.path();
    pid_t pid = fork();
    if (pid == 0) {
        dup2(p[0], 0);
        setup();
        execl(program.c_str(), program.c_str(), "--to", "text", "-o", out.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(p[0]);
    feed = p[1];
    EXPECT_EQ(write(feed, first.data(), first.size()), static_cast<ssize_t>(first.size()));
    for (int i = 0; i < 200 && names_in(page.dir()).size() < 2; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return pid;
}

TEST_F(SeqconvFaults, ASignalRemovesTheTemporaryFileAndEndsTheRunByIt) {
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        TempFile page("the old page\n", "page.txt");
        int feed = -1;
        pid_t pid = convert_from_pipe(
            page,
            [] {
                for (int s : {SIGINT, SIGTERM, SIGHUP}) signal(s, SIG_DFL);
            },
            "half a page\n", feed);
        ASSERT_GT(pid, 0);
        EXPECT_EQ(names_in(page.dir()).size(), 2u) << sig;
        kill(pid, sig);
        int st = 0;
        waitpid(pid, &st, 0);
        close(feed);
        EXPECT_TRUE(WIFSIGNALED(st) && WTERMSIG(st) == sig) << sig;
        EXPECT_EQ(names_in(page.dir()), std::vector<std::string>{"page.txt"}) << sig;
        EXPECT_EQ(slurp(page.path()), "the old page\n") << sig;
    }
}

TEST_F(SeqconvFaults, ASignalThatTheParentIgnoredStaysIgnored) {
    TempFile page("the old page\n", "page.txt");
    int feed = -1;
    pid_t pid = convert_from_pipe(
        page,
        [] {
            signal(SIGHUP, SIG_IGN); /* as nohup leaves it */
        },
        "a whole ", feed);
    ASSERT_GT(pid, 0);
    kill(pid, SIGHUP);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_EQ(write(feed, "page\n", 5), 5);
    close(feed);
    int st = 0;
    waitpid(pid, &st, 0);
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << st;
    EXPECT_EQ(slurp(page.path()), "a whole page\n");
    EXPECT_EQ(names_in(page.dir()), std::vector<std::string>{"page.txt"});
}

TEST_F(SeqconvFaults, AnOutputFileThatCannotBeMadeIsAMessageAfterTheInputOpened) {
    TempFile page("the old page\n", "page.txt");
    // In a folder that does not exist; and a name longer than a path may
    // be, in folders of no length at all.
    std::string dots;
    for (int i = 0; i < 2100; ++i) dots += "./";
    const std::pair<std::string, const char*> cases[] = {
        {page.dir() + "/no-such/page.txt", "No such file or directory"},
        {page.dir() + "/" + dots + "page.txt", "File name too long"},
    };
    for (const auto& [target, cause] : cases) {
        // The document named, and on standard input.
        for (const std::string& input : {page.path(), std::string("-")}) {
            Ran r = start({.args = {"--to", "text", "-o", target, input}, .input = "words\n"});
            EXPECT_EQ(r.err, "seqconv: " + target + ": can't open for writing: " + cause + "\n") << input;
            EXPECT_EQ(r.status, 1) << input;
            EXPECT_EQ(slurp(page.path()), "the old page\n") << input;
            EXPECT_EQ(names_in(page.dir()), std::vector<std::string>{"page.txt"}) << input;
        }
    }
}

// A folder made where the page is to stand while the document was read:
// the temporary file cannot be renamed over it, which is a message with
// its cause, the temporary file removed, with -o and with -d alike.
TEST_F(SeqconvFaults, APageThatCannotReplaceItsTargetIsAMessageAndLeavesNoFile) {
    TempFile dir_of("", "fifo-folder");
    const std::string dir = dir_of.dir() + "/pages";
    struct Row {
        std::vector<std::string> args;
        std::string target, out_dir;
    };
    const std::string input = dir + "/doc.vel";
    const Row rows[] = {
        {{"--to", "text", "-o", dir + "/page.txt", input}, dir + "/page.txt", dir},
        {{"--to", "text", "-d", dir + "/out", input}, dir + "/out/doc.vel.txt", dir + "/out"},
    };
    for (const Row& row : rows) {
        mkdir(dir.c_str(), 0700);
        mkdir((dir + "/out").c_str(), 0700);
        ASSERT_EQ(mkfifo(input.c_str(), 0600), 0);
        // The document comes once its target's temporary file stands, and
        // ends once a folder stands where the target is to go.
        std::thread writer([&] {
            int fd = open(input.c_str(), O_WRONLY | O_CLOEXEC);
            for (int k = 0; k < 500 && names_in(row.out_dir).size() < (row.out_dir == dir ? 3u : 1u); ++k)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            mkdir(row.target.c_str(), 0700);
            ssize_t w = write(fd, "words\n", 6);
            EXPECT_EQ(w, 6);
            close(fd);
        });
        Ran r = start({.args = row.args});
        writer.join();
        EXPECT_EQ(r.err, "seqconv: " + row.target + ": can't write the page there: Is a directory\n") << row.target;
        EXPECT_EQ(r.status, 1) << row.target;
        std::vector<std::string> left = names_in(row.out_dir), want = {"doc.vel", "out", "page.txt"};
        if (row.out_dir != dir) want = {"doc.vel.txt"};
        EXPECT_EQ(left, want) << row.target << ": the temporary file stayed";
        rmdir(row.target.c_str());
        unlink(input.c_str());
        rmdir((dir + "/out").c_str());
        rmdir(dir.c_str());
    }
}

TEST_F(SeqconvFaults, AnOutputThatIsTheInputIsRefusedAndTheFileKept) {
    TempFile page("words\n", "page.txt");
    // -o naming the file standard input reads.
    Ran r = start({.args = {"--to", "text", "-o", page.path()}, .in_file = page.path()});
    EXPECT_EQ(r.err, "seqconv: standard input: input is output\n");
    EXPECT_EQ(r.status, 1);
    // Standard output appended to the input (>>), named or standard input.
    Ran a = start({.args = {"--to", "text", page.path()}, .out_file = page.path()});
    EXPECT_EQ(a.err, "seqconv: " + page.path() + ": input is output\n");
    EXPECT_EQ(a.status, 1);
    Ran s = start({.args = {"--to", "text"}, .in_file = page.path(), .out_file = page.path()});
    EXPECT_EQ(s.err, "seqconv: standard input: input is output\n");
    EXPECT_EQ(s.status, 1);
    EXPECT_EQ(slurp(page.path()), "words\n");
}

// An input that is standard output's file and empty (the shell's > made it
// so before the run) has nothing to read back: it converts.
TEST_F(SeqconvFaults, AnEmptyInputThatIsStandardOutputConverts) {
    TempFile page("", "page.html");
    Ran r = start({.args = {page.path()}, .out_file = page.path()});
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
    const std::string written = slurp(page.path());
    EXPECT_EQ(written.rfind("<!DOCTYPE html>\n", 0), 0u) << written;
    EXPECT_NE(written.find("<title>page.html</title>"), std::string::npos) << written;
}

TEST_F(SeqconvFaults, AnInputThatFailsToReadNamesTheCause) {
    // /proc/self/mem has nothing at offset 0: its read fails.
    Ran r = start({.args = {"--to", "text", "/proc/self/mem"}});
    EXPECT_EQ(r.err, "seqconv: /proc/self/mem: can't read: Input/output error\n");
    EXPECT_EQ(r.status, 1);
}

// A limit on the address space leaves a sanitizer no room for its shadow
// memory: with one (GCC says so by __SANITIZE_*, clang by __has_feature),
// the test is left out.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define SEQSCAN_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define SEQSCAN_SANITIZED 1
#endif
#endif
#ifndef SEQSCAN_SANITIZED
TEST_F(SeqconvFaults, RunningOutOfMemoryIsAMessageAndTheOutputFileKept) {
#ifdef SEQSCAN_UNDER_EMULATOR
    GTEST_SKIP() << "the emulator, not the program, is held to the limit on memory";
#endif
    // A footnote is held until the page's end, beyond a bound in a
    // temporary file: one of 64 MiB converts in less memory than itself.
    TempFile page("the old page\n", "page.txt");
    std::string inside(64 << 20, 'a');
    std::string doc = seq(0x1A, " 1 0 0 0 0") + inside + seq(0x1A, " 1 0 0 0 0");
    Ran whole =
        start({.args = {"--to", "text", "-o", page.path()}, .input = doc, .as = 48 << 20, .tmpdir = page.dir()});
    EXPECT_EQ(whole.err, "");
    EXPECT_EQ(whole.status, 0);
    EXPECT_TRUE(slurp(page.path()) == "[1]\n\n[1] " + inside + "\n");
    EXPECT_EQ(names_in(page.dir()), std::vector<std::string>{"page.txt"});
    // With less and less memory, the first run that fails says why, and
    // leaves the page as it was.
    doc = seq(0x1A, " 1 0 0 0 0") + std::string(2 << 20, 'a') + seq(0x1A, " 1 0 0 0 0");
    for (rlim_t as = 20 << 20; as > 1 << 20; as -= 512 << 10) {
        std::ofstream(page.path(), std::ios::binary) << "the old page\n";
        Ran r = start({.args = {"-o", page.path()}, .input = doc, .as = as, .tmpdir = page.dir()});
        if (r.status == 0) continue;
        EXPECT_EQ(r.err, "seqconv: standard input: Cannot allocate memory\n") << as;
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(slurp(page.path()), "the old page\n");
        EXPECT_EQ(names_in(page.dir()), std::vector<std::string>{"page.txt"});
        return;
    }
    ADD_FAILURE() << "memory never ran out";
}
#endif

// ---------------------------------------------------------------------------
// Standard streams

TEST_F(SeqconvFaults, AClosedStandardErrorKeepsMessagesOutOfThePage) {
    TempFile page("", "page.txt");
    Ran r = start({.args = {"--to", "text", "-o", page.path(), page.dir() + "/missing"}, .close_err = true});
    EXPECT_EQ(r.status, 1);
    Ran ok = start({.args = {"--to", "text", "-o", page.path()}, .input = "a\x01 b\n", .close_err = true});
    EXPECT_EQ(ok.status, 0);
    EXPECT_EQ(slurp(page.path()), "a\xEF\xBF\xBD b\n");
}

TEST_F(SeqconvFaults, AClosedStandardInputReadsAsEmpty) {
    Ran r = start({.args = {"--to", "text"}, .close_in = true});
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
}

TEST_F(SeqconvFaults, MessagesWaitOutANonBlockingStandardError) {
    std::string doc;
    for (int i = 0; i < 400; ++i) doc += "word\x01 ";
    Ran r = start({.args = {"--to", "text"}, .input = doc, .err_nonblocking = true});
    EXPECT_EQ(r.status, 0);
    size_t lines = static_cast<size_t>(std::count(r.err.begin(), r.err.end(), '\n'));
    EXPECT_EQ(lines, 400u);
    EXPECT_NE(r.err.rfind("byte 2398: byte 0x01 is no character of CP437\n"), std::string::npos);
}

TEST_F(SeqconvFaults, AFullNonBlockingStandardOutputIsWaitedOut) {
    std::string words;
    for (int i = 0; words.size() < 600000; ++i) words += "word " + std::to_string(i) + "\n";
    Ran r = start({.args = {"--to", "text"}, .input = words, .out_nonblocking = true});
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.out == words) << r.out.size() << " bytes of " << words.size();
}

TEST_F(SeqconvFaults, StandardOutputIsFlushedBeforeEachMessage) {
    TempFile a("first\n", "a.vel");
    TempFile b("second\n", "b.vel");
    // Both streams into one file, as 2>&1 makes them.
    int both = memfile("");
    std::string program = runtest::seqconv();
    pid_t pid = fork();
    if (pid == 0) {
        dup2(both, 1);
        dup2(both, 2);
        execl(program.c_str(), program.c_str(), "--to", "text", a.path().c_str(), "/nonexistent", b.path().c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    int st = 0;
    waitpid(pid, &st, 0);
    EXPECT_EQ(slurp_fd(both), "first\nseqconv: /nonexistent: can't open: No such file or directory\nsecond\n");
    close(both);
}

TEST_F(SeqconvFaults, WriteErrorsNameTheirCause) {
    Ran r = start({.args = {"--to", "text"}, .input = "text\n", .out_devfull = true});
    EXPECT_EQ(r.err, "seqconv: standard output: write error: No space left on device\n");
    EXPECT_EQ(r.status, 1);
    for (const char* option : {"--help", "--version"}) {
        Ran h = start({.args = {option}, .out_devfull = true});
        EXPECT_EQ(h.err, "seqconv: standard output: write error: No space left on device\n") << option;
        EXPECT_EQ(h.status, 1) << option;
    }
}

// ---------------------------------------------------------------------------
// Character sets

struct Refusal {
    const char* from;
    std::string message;
};

class SeqconvRefusal : public testing::TestWithParam<Refusal> {
protected:
    void SetUp() override {
        if (runtest::seqconv().empty()) GTEST_SKIP() << "seqconv is not built here (no iconv)";
    }
};

TEST_P(SeqconvRefusal, IsAUsageErrorWithTheTrueReason) {
    Result r = run(runtest::seqconv(), {"--from", GetParam().from}, "");
    EXPECT_EQ(r, (Result{"", "seqconv: " + GetParam().message + "\n" + USAGE, 2}));
}

const std::string MULTI = ": a character set whose bytes are not one character each cannot be read";
// clang-format off
INSTANTIATE_TEST_SUITE_P(CharacterSets, SeqconvRefusal, testing::Values(
    Refusal{"ISO-2022-JP", "ISO-2022-JP" + MULTI},
    Refusal{"ISO-2022-KR", "ISO-2022-KR" + MULTI},
    Refusal{"UTF-7", "UTF-7" + MULTI},
    Refusal{"UTF-16", "UTF-16" + MULTI},
    Refusal{"UTF-32", "UTF-32" + MULTI},
    Refusal{"SHIFT_JIS", "SHIFT_JIS" + MULTI},
    // A shift byte that converts to nothing alone and changes the next.
    Refusal{"IBM930", "IBM930" + MULTI},
    // Bytes that stand for several characters, or wait for the next.
    Refusal{"TSCII", "TSCII" + MULTI},
    // Diacritics that come before their letter.
    Refusal{"ISO_6937", "ISO_6937" + MULTI},
    Refusal{"", "--from needs the name of a character set"},
    Refusal{"NO\x1B[1mSUCH", "NO\\e[1mSUCH: a character set unknown to iconv"}));
// clang-format on

// ---------------------------------------------------------------------------
// Messages

TEST_F(SeqconvFaults, ARunOfBytesThatAreNotCharactersIsOneWarning) {
    Result r = run(runtest::seqconv(), {"--to", "text"},
                   "a\x01\x02\x03"
                   "b\x04"
                   "c\n");
    EXPECT_EQ(r.err,
              "seqconv: standard input: byte 1: 3 bytes from offset 1 are not characters of CP437\n"
              "seqconv: standard input: byte 5: byte 0x04 is no character of CP437\n");
    EXPECT_EQ(r.status, 0);
    Result j = run(runtest::seqconv(), {"--to", "jsonl"},
                   "a\x01\x02"
                   "b\n");
    EXPECT_NE(j.out.find("{\"type\":\"warning\",\"offset\":1,\"message\":\"2 bytes from offset 1 are not characters "
                         "of CP437\"}\n{\"type\":\"text\""),
              std::string::npos)
        << j.out;
}

TEST_F(SeqconvFaults, ALongNameKeepsTheMessagesEnding) {
    TempFile in("a\x01\n");
    // A name of more than 1,200 bytes, in folders of no length at all.
    std::string dots;
    for (int i = 0; i < 600; ++i) dots += "./";
    std::string name = in.dir() + "/" + dots + "doc";
    Result r = run(runtest::seqconv(), {"--to", "text", name}, "");
    EXPECT_EQ(r.err, "seqconv: " + name + ": byte 1: byte 0x01 is no character of CP437\n");
    Result missing = run(runtest::seqconv(), {name + "x"}, "");
    EXPECT_EQ(missing.err, "seqconv: " + name + "x: can't open: No such file or directory\n");
}

TEST_F(SeqconvFaults, ControlBytesOfANameAreEscapedInMessages) {
    Result r = run(runtest::seqconv(), {"x\nseqconv: forged\a\x1B[1m\x01"}, "");
    EXPECT_EQ(r.err, "seqconv: x\\nseqconv: forged\\a\\e[1m\\x01: can't open: No such file or directory\n");
    EXPECT_EQ(r.status, 1);
}

}  // namespace
