// seqconv: converts Vellumet documents into HTML, Markdown, plain text or
// JSON Lines.  The options, the loop over the inputs, the exit status:
// 0 when every document converted, 1 when one failed (the run goes on with
// the next), 2 for a usage error.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "charset.h"
#include "convert.h"
#include "index.h"
#include "sink.h"
#include "spill.h"

namespace {

using seqconv::Format;

constexpr char usage_line[] =
    "usage: seqconv [--to html|md|text|jsonl] [--from CHARSET] [--lang TAG] [-o FILE | -d DIR] [FILE...]\n";

constexpr char help[] =
    "Converts Vellumet documents into HTML, Markdown, plain text or JSON Lines.\n"
    "\n"
    "  --to FORMAT     html (the default), md, text or jsonl\n"
    "  --from CHARSET  the documents' character set, as iconv names it (default CP437)\n"
    "  --lang TAG      the documents' language, as en or en-GB, given to the HTML pages\n"
    "  -o FILE         write to FILE instead of standard output (one document at most)\n"
    "  -d DIR, --output-dir DIR\n"
    "                  write each document into a file of its own in DIR, named after\n"
    "                  it, and for html an index.html that lists them\n"
    "  --help          this text, and nothing else done\n"
    "  --version       the version, and nothing else done\n"
    "\n"
    "With no FILE, or for -, the document is read from standard input.\n"
    "Standard output takes one HTML page: several documents in HTML need -d.\n"
    "Exit status: 0 when every document converted, 1 when one failed, 2 for a usage error.\n";

// A name as messages show it: its control bytes escaped (\n, \a, \e,
// \x01), so that no file name can end a message line or forge another.
std::string shown(const char* name) {
    std::string s;
    for (const char* p = name; *p; ++p) {
        auto b = static_cast<unsigned char>(*p);
        if (b >= 0x20 && b != 0x7F) {
            s.push_back(*p);
            continue;
        }
        static constexpr char hex[] = "0123456789abcdef";
        switch (b) {
            case '\n': s += "\\n"; break;
            case '\t': s += "\\t"; break;
            case '\r': s += "\\r"; break;
            case '\a': s += "\\a"; break;
            case 0x1B: s += "\\e"; break;
            default: s += std::string("\\x") + hex[b >> 4] + hex[b & 15];
        }
    }
    return s;
}

// Writes all of s, waiting out a descriptor a parent left non-blocking;
// the errno of the write that failed, or 0.
int write_all(int fd, const std::string& s) {
    const char* p = s.data();
    size_t n = s.size();
    while (n > 0) {
        ssize_t w = write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd pfd{fd, POLLOUT, 0};
            poll(&pfd, 1, -1);
            continue;
        }
        if (w < 0) return errno;
        if (w == 0) return EIO;
        p += w;
        n -= static_cast<size_t>(w);
    }
    return 0;
}

// The sink of standard output, when the page goes there: flushed before
// each message, so that with 2>&1 the messages stand where they were made.
seqconv::Sink* stdout_sink = nullptr;

// The run's one output buffer, on standard output until a file takes it.
seqconv::FdSink stdout_fd_sink(1);

// The progress line of an output folder's run, on a terminal: how wide
// it stands there, 0 when none does.
size_t progress_width = 0;
// Whether one stands, for the signal handler: a signal that ends the run
// ends the line, so that the shell's prompt does not follow it.
volatile sig_atomic_t progress_on = 0;

// The progress line blanked out, so that a message or the shell's prompt
// takes its place.
void clear_progress() {
    if (progress_width == 0) return;
    std::string blank(progress_width + 2, ' ');
    blank.front() = blank.back() = '\r';
    write_all(2, blank);
    progress_width = 0;
    progress_on = 0;
}

// "seqconv: 12/340 documents", over the line it stood on before: never
// a shorter one, as the count only grows (a message blanks the line out).
void show_progress(size_t done, size_t total) {
    std::string line = "seqconv: " + std::to_string(done) + "/" + std::to_string(total) + " documents";
    write_all(2, "\r" + line);
    progress_width = line.size();
    progress_on = 1;
}

// "seqconv: TEXT" on standard error, a line.
void say(const std::string& text) {
    if (stdout_sink) stdout_sink->flush();
    clear_progress();
    write_all(2, "seqconv: " + text + "\n");
}

[[noreturn]] void usage_error(const std::string& what) {
    write_all(2, "seqconv: " + what + "\n" + usage_line);
    std::exit(2);
}

// The converter's messages, which name the document as it is named (the
// page and the JSON Lines escape it in their own ways): its control bytes
// escaped here, as every name on standard error is, but for the line end
// that each line comes with.
class Stderr final : public seqconv::Diagnostics {
public:
    size_t lines = 0;  // written for the document being converted
    void line(const char* text, size_t n) override {
        if (stdout_sink) stdout_sink->flush();
        clear_progress();
        ++lines;
        write_all(2, shown(std::string(text, n - 1).c_str()) + "\n");
    }
};

// The run's one parser.  Only JSON Lines writes each sequence's
// description, the lister's view, which costs more to make than the
// sequence does to read: the other formats read without it.
seqscan::Parser& run_parser() {
    static seqscan::Parser parser;
    return parser;
}

// A document read from a descriptor; with a row, what the index shows of
// it is gathered on the way.
class FdInput final : public seqconv::Input {
public:
    FdInput(int fd, const char* name, seqconv::IndexRow* row = nullptr) : fd_(fd), name_(name), row_(row) {}
    seqscan::Result read(seqscan::Reader& reader) override {
        if (!row_) return run_parser().read_fd(fd_, name_, reader);
        seqconv::Gatherer gatherer(reader, *row_);
        return run_parser().read_fd(fd_, name_, gatherer);
    }

private:
    int fd_;
    const char* name_;
    seqconv::IndexRow* row_;
};

struct Options {
    Format format = Format::Html;
    const char* charset = "CP437";
    const char* output = nullptr;
    const char* output_dir = nullptr;
    std::vector<const char*> inputs;
};

// The text of --help or --version on standard output: the exit status, 1
// when it could not be written.
int answer(const std::string& text) {
    if (int e = write_all(1, text)) {
        write_all(2, std::string("seqconv: standard output: write error: ") + std::strerror(e) + "\n");
        return 1;
    }
    return 0;
}

// The value of an option: "--to html", "--to=html"; "-o FILE", "-oFILE".
const char* value_of(int& i, int argc, char** argv, const char* name) {
    const char* arg = argv[i];
    size_t n = std::strlen(name);
    if (arg[n] == '=' && n > 2) return arg + n + 1;
    if (n == 2 && arg[n] != 0) return arg + n;
    if (i + 1 >= argc) usage_error(std::string(name) + " needs a value");
    return argv[++i];
}

bool is_option(const char* arg, const char* name) {
    size_t n = std::strlen(name);
    if (std::strncmp(arg, name, n) != 0) return false;
    // A long option must end here or go on with =, so --tofu is not --to; a short one may have its
    // value attached, so anything that starts with -o matches.
    return arg[n] == 0 || (n > 2 && arg[n] == '=') || n == 2;
}

seqconv::Charset& charset_of_run() {
    static seqconv::Charset charset;
    return charset;
}

Options parse(int argc, char** argv) {
    Options o;
    bool output_given = false;
    bool options_end = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (options_end || arg[0] != '-' || std::strcmp(arg, "-") == 0) {
            o.inputs.push_back(arg);
        } else if (std::strcmp(arg, "--") == 0) {
            options_end = true;
        } else if (std::strcmp(arg, "--help") == 0) {
            std::exit(answer(std::string(usage_line) + help));
        } else if (std::strcmp(arg, "--version") == 0) {
            std::exit(answer(std::string("seqconv ") + seqscan::version() + "\n"));
        } else if (is_option(arg, "--to")) {
            const char* v = value_of(i, argc, argv, "--to");
            if (!seqconv::parse_format(v, o.format))
                usage_error(std::string("--to ") + v + ": the formats are html, md, text and jsonl");
        } else if (is_option(arg, "--from")) {
            o.charset = value_of(i, argc, argv, "--from");
        } else if (is_option(arg, "--lang")) {
            const char* v = value_of(i, argc, argv, "--lang");
            if (!seqconv::is_language_tag(v))
                usage_error(std::string("--lang ") + shown(v) +
                            ": not a language tag (such as en, en-GB or de-CH-1996)");
            seqconv::set_language(v);
        } else if (is_option(arg, "-o")) {
            if (output_given) usage_error("-o given twice");
            output_given = true;
            o.output = value_of(i, argc, argv, "-o");
        } else if (is_option(arg, "-d") || is_option(arg, "--output-dir")) {
            if (o.output_dir) usage_error("--output-dir given twice");
            o.output_dir = value_of(i, argc, argv, arg[1] == 'd' ? "-d" : "--output-dir");
            if (o.output_dir[0] == 0) usage_error("--output-dir needs the name of a folder");
        } else {
            usage_error(std::string("unknown option ") + arg);
        }
    }
    if (o.output && o.output_dir)
        usage_error("-o and --output-dir exclude each other: -o writes one file, -d a folder");
    if (o.output && o.inputs.size() > 1) usage_error("-o writes one document: name at most one FILE with it");
    if (!o.output_dir && o.format == Format::Html && o.inputs.size() > 1)
        usage_error("standard output takes one HTML page: write several documents into a folder with --output-dir DIR");
    return o;
}

// An input as messages name it.
std::string shown_input(const char* in, bool is_stdin) {
    if (is_stdin) return "standard input";
    return shown(in);
}

// Device and inode together identify a file, so two paths or hard links to one file are found
// equal.
bool same_file(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Descriptors 0 to 2 closed at start are opened on /dev/null, before any
// file is opened: a file opened first would take the number, and standard
// error's messages would be written into the page.
void open_standard_descriptors() {
    for (int fd = 0; fd < 3; ++fd)
        if (fcntl(fd, F_GETFD) < 0) open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
}

// The temporary file of -o, beside its target, and whether it stands: a
// signal that ends the run removes it.
char temp_path[PATH_MAX + 16];
volatile sig_atomic_t temp_made = 0;

// (A run that it ends writes no coverage counts: its lines are left out
// of the figures.  The signal tests of seqconv_faults_test.cpp take it.)
// GCOVR_EXCL_START
extern "C" void on_signal(int sig) {
    if (temp_made) unlink(temp_path);
    if (progress_on) (void)!write(2, "\n", 1);
    signal(sig, SIG_DFL);
    raise(sig);  // delivered, with its default action, once this returns
}
// GCOVR_EXCL_STOP

// SIGINT, SIGTERM and SIGHUP remove the temporary file; one the parent
// left ignored (nohup) stays ignored.
void catch_signals() {
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction old {};
        sigaction(sig, nullptr, &old);
        if (old.sa_handler == SIG_IGN) continue;
        struct sigaction sa {};
        sa.sa_handler = on_signal;
        sigemptyset(&sa.sa_mask);
        sigaction(sig, &sa, nullptr);
    }
}

void drop_temp() {
    if (!temp_made) return;
    unlink(temp_path);
    temp_made = 0;
}

// ".NAME.XXXXXX" in the target's folder, with the mode a new file gets;
// -1 with errno when it cannot be made.  Signals wait while it is made,
// so that none comes between the file and the flag that says it stands.
int make_temp(const char* target) {
    std::string t = target;
    size_t slash = t.rfind('/');
    std::string dir = t.substr(0, slash == std::string::npos ? 0 : slash + 1);
    std::string tmpl = dir + "." + t.substr(dir.size()) + ".XXXXXX";
    if (tmpl.size() >= sizeof temp_path) {
        errno = ENAMETOOLONG;
        return -1;
    }
    std::memcpy(temp_path, tmpl.c_str(), tmpl.size() + 1);
    sigset_t all, old;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &old);
    int fd = mkostemp(temp_path, O_CLOEXEC);
    int e = errno;
    if (fd >= 0) temp_made = 1;
    sigprocmask(SIG_SETMASK, &old, nullptr);
    if (fd < 0) {
        errno = e;
        return -1;
    }
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    return fd;
}

// The descriptor -o writes to: a temporary file beside a target that is a
// file or does not exist yet, renamed over it at the end; the target
// itself when it is something else (a device, a pipe).
int open_output(const char* target, bool& temp) {
    struct stat st {};
    temp = !(stat(target, &st) == 0 && !S_ISREG(st.st_mode));
    if (!temp) return open(target, O_WRONLY | O_CLOEXEC);
    catch_signals();
    return make_temp(target);
}

std::string cause(int e) { return std::strerror(e); }

// The file being written, as messages name it: a failed write names it.
std::string writing_to = "standard output";

// The file of open_output closed and, when it is a temporary file, renamed
// over its target; false when the rename failed, said as "can't write the
// WHAT there" (the temporary file removed then).  A failed close is a
// failed write.
bool finish_output(int fd, bool temp, const char* target, const char* what) {
    if (close(fd) != 0) throw seqconv::WriteError{errno};
    if (temp && rename(temp_path, target) != 0) {
        int e = errno;
        drop_temp();
        say(writing_to + ": can't write the " + what + " there: " + cause(e));
        return false;
    }
    temp_made = 0;
    return true;
}

// An input opened for reading and its status taken: its descriptor, or
// -1 when it cannot be read (a folder among them), said as `current`.
int open_input(const char* in, bool is_stdin, struct stat& st, const std::string& current) {
    int fd = is_stdin ? 0 : open(in, O_RDONLY | O_CLOEXEC);
    int e = fd < 0 ? errno : fstat(fd, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : 0;
    if (e == 0) return fd;
    if (fd > 0) close(fd);
    say(current + ": can't open: " + cause(e));
    return -1;
}

// The one conversion of the run: every input in turn into the output.
// Returns the exit status.
int run(const Options& opts, seqconv::FdSink& sink, std::string& current) {
    Stderr diag;
    std::string out_name = opts.output ? shown(opts.output) : "standard output";
    writing_to = out_name;
    // The output's own file, which no input may be: converting it would
    // read back, or write over, what is written.
    struct stat out_st {};
    bool out_is_file = false;
    if (opts.output) {
        if (stat(opts.output, &out_st) == 0 && S_ISREG(out_st.st_mode)) {
            struct stat in_st {};
            const char* in = opts.inputs[0];
            bool is_stdin = std::strcmp(in, "-") == 0;
            if ((is_stdin ? fstat(0, &in_st) : stat(in, &in_st)) == 0 && same_file(in_st, out_st)) {
                say(shown_input(in, is_stdin) + ": input is output");
                return 1;
            }
        }
    } else {
        out_is_file = fstat(1, &out_st) == 0 && S_ISREG(out_st.st_mode);
        stdout_sink = &sink;
    }
    int out_fd = opts.output ? -1 : 1;
    bool temp = false;
    int status = 0;
    for (const char* in : opts.inputs) {
        bool is_stdin = std::strcmp(in, "-") == 0;
        current = shown_input(in, is_stdin);
        const char* named = is_stdin ? "standard input" : in;  // as the page and its messages name it
        struct stat st {};
        int fd = open_input(in, is_stdin, st, current);
        if (fd < 0) {
            status = 1;
            continue;
        }
        if (out_is_file && same_file(st, out_st) && st.st_size > 0) {
            if (!is_stdin) close(fd);
            say(current + ": input is output");
            status = 1;
            continue;
        }
        // The output of -o is made only now that its input is open: an
        // input that cannot be read leaves the target as it was.
        if (out_fd < 0) {
            out_fd = open_output(opts.output, temp);
            if (out_fd < 0) {
                int e = errno;
                if (!is_stdin) close(fd);
                say(out_name + ": can't open for writing: " + cause(e));
                return 1;
            }
            sink.retarget(out_fd);
        }
        FdInput input(fd, named);
        if (!seqconv::convert(input, named, opts.format, charset_of_run(), sink, diag)) status = 1;
        if (!is_stdin) close(fd);
    }
    sink.flush();
    if (out_fd > 1) {
        // A malformed document's page, closed and marked where it stopped,
        // is written too: it holds what could be read, and the exit status
        // says it is not whole.
        if (!finish_output(out_fd, temp, opts.output, "page")) return 1;
    }
    return status;
}

const char* extension_of(Format format) {
    switch (format) {
        case Format::Html: return ".html";
        case Format::Markdown: return ".md";
        case Format::Text: return ".txt";
        case Format::Jsonl: break;
    }
    return ".jsonl";
}

// The file name of a document's page in the folder: its base name with
// the format's extension added ("letter.vel" becomes "letter.vel.html"),
// "stdin" for standard input; a name the run has given already (or the
// index's) gets a number before the extension, "letter-2.html".
std::string page_name(const char* in, bool is_stdin, const char* ext, std::set<std::string>& taken) {
    std::string base = is_stdin ? "stdin" : in;
    size_t slash = base.rfind('/');
    if (slash != std::string::npos) base.erase(0, slash + 1);
    std::string name = base + ext;
    for (unsigned k = 2; taken.count(name); ++k) name = base + "-" + std::to_string(k) + ext;
    taken.insert(name);
    return name;
}

// One page written into the folder through its temporary file; false
// when it could not be made or renamed there, said why.
bool write_page(const std::string& target, int fd, const char* named, const Options& opts, seqconv::FdSink& sink,
                Stderr& diag, seqconv::IndexRow& row) {
    bool temp = false;
    writing_to = shown(target.c_str());
    int out_fd = open_output(target.c_str(), temp);
    if (out_fd < 0) {
        say(writing_to + ": can't open for writing: " + cause(errno));
        return false;
    }
    sink.retarget(out_fd);
    seqconv::begin_output();
    diag.lines = 0;
    FdInput input(fd, named, &row);
    bool ok = seqconv::convert(input, named, opts.format, charset_of_run(), sink, diag);
    sink.flush();
    if (!finish_output(out_fd, temp, target.c_str(), "page")) return false;
    row.outcome = !ok ? seqconv::Outcome::Failed : diag.lines ? seqconv::Outcome::Warned : seqconv::Outcome::Converted;
    return true;
}

// Every input into a file of its own in the output folder, and for HTML
// the index of them last.  Returns the exit status.
int run_dir(const Options& opts, seqconv::FdSink& sink, std::string& current) {
    Stderr diag;
    std::string dir = opts.output_dir;
    std::string shown_dir = shown(opts.output_dir);
    struct stat dir_st {};
    if (stat(dir.c_str(), &dir_st) != 0 && (errno != ENOENT || mkdir(dir.c_str(), 0777) != 0)) {
        say(shown_dir + ": can't make the folder: " + cause(errno));
        return 1;
    }
    if (stat(dir.c_str(), &dir_st) != 0 || !S_ISDIR(dir_st.st_mode)) {
        say(shown_dir + ": not a folder");
        return 1;
    }
    if (dir.back() != '/') dir.push_back('/');
    std::set<std::string> taken;
    if (opts.format == Format::Html) taken.insert("index.html");
    // The index's rows, one a document (its names, title and author: half
    // a kilobyte or so), kept only for the index of HTML pages; the other
    // formats gather each into one row, which the next overwrites.
    std::vector<seqconv::IndexRow> rows;
    seqconv::IndexRow scratch;
    bool keep_rows = opts.format == Format::Html;
    bool on_terminal = isatty(2);
    int status = 0;
    size_t done = 0;
    for (const char* in : opts.inputs) {
        if (on_terminal) show_progress(done, opts.inputs.size());
        ++done;
        bool is_stdin = std::strcmp(in, "-") == 0;
        current = shown_input(in, is_stdin);
        const char* named = is_stdin ? "standard input" : in;
        seqconv::IndexRow& row = keep_rows ? rows.emplace_back() : (scratch = {});
        row.name = named;
        struct stat st {};
        int fd = open_input(in, is_stdin, st, current);
        if (fd < 0) {
            status = 1;
            continue;
        }
        std::string name = page_name(in, is_stdin, extension_of(opts.format), taken);
        std::string target = dir + name;
        struct stat target_st {};
        if (stat(target.c_str(), &target_st) == 0 && same_file(st, target_st)) {
            say(current + ": input is output");
            status = 1;
        } else if (write_page(target, fd, named, opts, sink, diag, row)) {
            row.page = name;
            if (row.outcome == seqconv::Outcome::Failed) status = 1;
        } else {
            status = 1;
        }
        if (!is_stdin) close(fd);
    }
    if (on_terminal) {
        show_progress(done, opts.inputs.size());
        clear_progress();
    }
    if (opts.format != Format::Html) return status;
    std::string target = dir + "index.html";
    writing_to = shown(target.c_str());
    bool temp = false;
    int out_fd = open_output(target.c_str(), temp);
    if (out_fd < 0) {
        say(writing_to + ": can't open for writing: " + cause(errno));
        return 1;
    }
    sink.retarget(out_fd);
    seqconv::write_index(sink, rows, charset_of_run());
    sink.flush();
    if (!finish_output(out_fd, temp, target.c_str(), "index")) return 1;
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    open_standard_descriptors();
    Options opts = parse(argc, argv);
    if (opts.charset[0] == 0) usage_error("--from needs the name of a character set");
    if (const char* why = charset_of_run().load(opts.charset)) {
        const char* lead = why == seqconv::Charset::no_modules ? "iconv cannot open " : "";
        usage_error(lead + shown(opts.charset) + ": " + why);
    }
    if (opts.inputs.empty()) opts.inputs.push_back("-");

    std::string current = "standard input";
    try {
        run_parser().set_listing(opts.format == Format::Jsonl);
        // Every writer takes line ends in its runs, a run between two
        // sequences at a time (the JSON Lines write each line end's own
        // lines from there).
        run_parser().set_line_feeds_in_text(true);
        return opts.output_dir ? run_dir(opts, stdout_fd_sink, current) : run(opts, stdout_fd_sink, current);
    } catch (const seqconv::WriteError& e) {
        drop_temp();
        stdout_sink = nullptr;  // what it holds cannot be written
        if (e.place == seqconv::spill_place)
            say(current + ": can't hold text in a temporary file in " + shown(seqconv::spill_dir()) + ": " +
                cause(e.error));
        else
            say(writing_to + ": write error: " + cause(e.error));
    } catch (const std::bad_alloc&) {
        drop_temp();
        stdout_sink = nullptr;
        say(current + ": " + cause(ENOMEM));
    }
    return 1;
}
