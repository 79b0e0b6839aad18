// seqconv: converts Vellumet documents into HTML, Markdown, plain text or
// JSON Lines.  The options, the loop over the inputs, the exit status:
// 0 when every document converted, 1 when one failed (the run goes on with
// the next), 2 for a usage error.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "charset.h"
#include "convert.h"
#include "sink.h"

namespace {

using seqconv::Format;

// Ends its own line, because usage_error() and --help print it just as it is.
constexpr char usage_line[] = "usage: seqconv [--to html|md|text|jsonl] [--from CHARSET] [-o FILE] [FILE...]\n";

constexpr char help[] =
    "Converts Vellumet documents into HTML, Markdown, plain text or JSON Lines.\n"
    "\n"
    "  --to FORMAT     html (the default), md, text or jsonl\n"
    "  --from CHARSET  the documents' character set, as iconv names it (default CP437)\n"
    "  -o FILE         write to FILE instead of standard output (one document at most)\n"
    "  --help          this text, and nothing else done\n"
    "  --version       the version, and nothing else done\n"
    "\n"
    "With no FILE, or for -, the document is read from standard input.\n"
    "Exit status: 0 when every document converted, 1 when one failed, 2 for a usage error.\n";

// Goes straight to the descriptor, past the sink, and continues after a short write. On an error
// it gives up quietly, as there is nowhere left to report it.
void say(int fd, const std::string& s) {
    const char* p = s.data();
    size_t n = s.size();
    while (n > 0) {
        ssize_t w = write(fd, p, n);
        if (w <= 0) return;
        p += w;
        n -= static_cast<size_t>(w);
    }
}

// Does not return, so value_of() and parse() can call it in the middle of their work and need no
// error result.
[[noreturn]] void usage_error(const std::string& what) {
    say(2, "seqconv: " + what + "\n" + usage_line);
    std::exit(2);
}

class Stderr final : public seqconv::Diagnostics {
public:
    // The text is written as it comes, by its size; no line end is added.
    void line(const char* text, size_t n) override { say(2, std::string(text, n)); }
};

// Borrows both the descriptor and the name: main() closes the one, and the other must outlive the
// conversion.
class FdInput final : public seqconv::Input {
public:
    FdInput(int fd, const char* name) : fd_(fd), name_(name) {}
    seqscan::Result read(seqscan::Reader& reader) override { return seqscan::read_fd(fd_, name_, reader); }

private:
    int fd_;
    const char* name_;
};

// The strings point into argv or at literals, so nothing is copied or freed. A null output means
// standard output.
struct Options {
    Format format = Format::Html;
    const char* charset = "CP437";
    const char* output = nullptr;
    std::vector<const char*> inputs;
};

// The value of an option: "--to html", "--to=html"; "-o FILE", "-oFILE".
const char* value_of(int& i, int argc, char** argv, const char* name) {
    // Expects that is_option() has matched the same name. A name longer than two characters is a
    // long option: --to=html has n = 4 and gives the text from index 5, while -oFILE gives the
    // text from index 2.
    const char* arg = argv[i];
    size_t n = std::strlen(name);
    if (arg[n] == '=' && n > 2) return arg + n + 1;
    if (arg[n] != 0 && n == 2) return arg + n;
    if (i + 1 >= argc) usage_error(std::string(name) + " needs a value");
    // Moving i on makes the loop in parse() skip the value instead of taking it for an input.
    return argv[++i];
}

bool is_option(const char* arg, const char* name) {
    size_t n = std::strlen(name);
    if (std::strncmp(arg, name, n) != 0) return false;
    // A long option must end here or go on with =, so --tofu is not --to; a short one may have its
    // value attached, so anything that starts with -o matches.
    return arg[n] == 0 || (n > 2 && arg[n] == '=') || n == 2;
}

// Options and inputs may be mixed in any order. A repeated --to or --from replaces the earlier
// one, while a second -o is an error. --help and --version act as soon as they are reached, so
// later arguments are not looked at.
Options parse(int argc, char** argv) {
    Options o;
    bool output_given = false;
    bool options_end = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        // A lone - is an input, and after -- so is anything, even if it starts with a dash.
        if (options_end || arg[0] != '-' || std::strcmp(arg, "-") == 0) {
            o.inputs.push_back(arg);
        } else if (std::strcmp(arg, "--") == 0) {
            options_end = true;
        } else if (std::strcmp(arg, "--help") == 0) {
            say(1, std::string(usage_line) + help);
            std::exit(0);
        } else if (std::strcmp(arg, "--version") == 0) {
            say(1, std::string("seqconv ") + seqscan::version() + "\n");
            std::exit(0);
        } else if (is_option(arg, "--to")) {
            const char* v = value_of(i, argc, argv, "--to");
            if (!seqconv::parse_format(v, o.format))
                usage_error(std::string("--to ") + v + ": the formats are html, md, text and jsonl");
        } else if (is_option(arg, "--from")) {
            o.charset = value_of(i, argc, argv, "--from");
        } else if (is_option(arg, "-o")) {
            if (output_given) usage_error("-o given twice");
            output_given = true;
            o.output = value_of(i, argc, argv, "-o");
        } else {
            usage_error(std::string("unknown option ") + arg);
        }
    }
    // Tested after the loop because the files may come before or after -o.
    if (o.output && o.inputs.size() > 1) usage_error("-o writes one document: name at most one FILE with it");
    return o;
}

// Device and inode together identify a file, so two paths or hard links to one file are found
// equal.
bool same_file(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

}  // namespace

int main(int argc, char** argv) {
    Options opts = parse(argc, argv);
    static seqconv::Charset charset;
    // load() gives null on success and otherwise the reason. This comes before the output is
    // opened, so a wrong charset name leaves an existing output file untouched.
    if (const char* why = charset.load(opts.charset))
        usage_error(std::string("--from ") + opts.charset + ": " + opts.charset + " " + why);
    // From here on there is at least one input, which the use of inputs[0] below relies on.
    if (opts.inputs.empty()) opts.inputs.push_back("-");

    Stderr diag;
    int out_fd = 1;
    const char* out_name = "standard output";
    // The output's own file, which no input may be: converting it would
    // read back, or write over, what is written.
    struct stat out_st {};
    bool out_is_file = false;
    if (opts.output) {
        out_name = opts.output;
        // Must come before open(), whose O_TRUNC would empty the input before it could be
        // compared. One input is enough to check, since parse() allows no more with -o.
        if (stat(opts.output, &out_st) == 0 && S_ISREG(out_st.st_mode)) {
            struct stat in_st {};
            const char* in = opts.inputs[0];
            bool is_stdin = std::strcmp(in, "-") == 0;
            if ((is_stdin ? fstat(0, &in_st) : stat(in, &in_st)) == 0 && same_file(in_st, out_st)) {
                say(2, std::string("seqconv: ") + (is_stdin ? "standard input" : in) + ": input is output\n");
                return 1;
            }
        }
        out_fd = open(opts.output, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (out_fd < 0) {
            say(2, std::string("seqconv: ") + opts.output + ": can't open for writing\n");
            return 1;
        }
    }
    // Asked of the descriptor, so that a standard output the shell has redirected to a file is
    // covered too.
    out_is_file = fstat(out_fd, &out_st) == 0 && S_ISREG(out_st.st_mode);

    // Static because the sink holds its buffer of 256 KiB inside itself, which would otherwise lie
    // on the stack.
    static seqconv::FdSink sink(out_fd);
    int status = 0;
    try {
        for (const char* in : opts.inputs) {
            bool is_stdin = std::strcmp(in, "-") == 0;
            const char* name = is_stdin ? "standard input" : in;
            int fd = is_stdin ? 0 : open(in, O_RDONLY | O_CLOEXEC);
            struct stat st {};
            // A directory can be opened for reading, so it has to be refused by its type.
            if (fd < 0 || fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
                // Skips the -1 of a failed open and leaves standard input alone.
                if (fd > 0) close(fd);
                say(2, std::string("seqconv: ") + name + ": can't open\n");
                status = 1;
                continue;
            }
            if (out_is_file && same_file(st, out_st) && st.st_size > 0) {
                if (!is_stdin) close(fd);
                say(2, std::string("seqconv: ") + name + ": input is output\n");
                status = 1;
                continue;
            }
            FdInput input(fd, name);
            // A failed document sets the exit status but lets the loop go on; a WriteError leaves
            // the loop, since the documents share one output.
            if (!seqconv::convert(input, name, opts.format, charset, sink, diag)) status = 1;
            if (!is_stdin) close(fd);
        }
        sink.flush();
        // Some file systems report a failed write only on close, so its result counts as a write
        // error. The flush has to come first, while the descriptor is open.
        if (opts.output && close(out_fd) != 0) throw seqconv::WriteError{};
    } catch (const seqconv::WriteError&) {
        say(2, std::string("seqconv: ") + out_name + ": write error\n");
        return 1;
    }
    return status;
}
