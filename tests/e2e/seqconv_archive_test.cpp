// Whole-program cases for seqconv's output folder (-d, --output-dir): a
// file for each document named after it, numbered where names collide,
// each the document's own conversion; the index page of an HTML run; the
// progress line on a terminal; the refusal of several HTML pages on
// standard output; and the folder left with no temporary file and no page
// of an earlier run lost after a failed or an interrupted run.
#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <thread>

#include "expect.h"

using namespace expecttest;
namespace fs = std::filesystem;

namespace {

// Expected after the message when the command line itself is refused, with status 2. Failures of
// files and folders end with status 1 and come without it.
const std::string USAGE =
    "usage: seqconv [--to html|md|text|jsonl] [--from CHARSET] [--lang TAG] [-o FILE | -d DIR] [FILE...]\n";
// Names of files in EXAMPLES_DIR. The first test below converts them all and spells out the
// resulting page names and totals, so a name added here must be added there too.
const char* const SAMPLES[] = {"letter", "report", "formletter", "rulers"};

// A file that can't be opened reads as an empty string, so a missing page shows up as a failed
// comparison and not as an exception.
std::string slurp(const fs::path& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// An existing file is emptied first, and a link is followed to its target. No folder is made, so
// the one in the path must already exist.
void spit(const fs::path& path, const std::string& s) {
    std::ofstream f(path, std::ios::binary);
    f << s;
}

// The names in a folder, sorted, hidden ones (the temporary files) too.
std::vector<std::string> names_in(const fs::path& dir) {
    std::vector<std::string> names;
    // The iterator leaves out only the entries for the folder itself and its parent, so a
    // forgotten temporary file makes a comparison of the list fail. Its order is unspecified,
    // hence the sort.
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

bool has(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

// A fresh folder for a case, removed with it, the run's current folder
// while it stands, so that the documents are named as a user names them.
class Folder {
public:
    Folder() {
        char tmpl[] = "/tmp/seqconv-archive-XXXXXX";
        // mkdtemp writes the final name over the X characters, so it needs a writable array and
        // not a string literal.
        if (!mkdtemp(tmpl)) throw std::runtime_error("mkdtemp");
        dir_ = tmpl;
        // The old folder must be noted before the change, as the destructor goes back to it. The
        // current folder belongs to the whole process, so one Folder has to end before the next
        // begins, as in the loops that declare theirs inside the body. EXAMPLES_DIR must be an
        // absolute path, since samples are copied after the change.
        old_ = fs::current_path();
        fs::current_path(dir_);
    }
    ~Folder() {
        // Leaving comes before removing, or the test process would be left standing in a folder
        // that no longer exists.
        fs::current_path(old_);
        fs::remove_all(dir_);
    }
    // A copy would remove the same folder a second time and change the current folder again, so
    // copying is ruled out.
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    // A sample copied to `to` (its folders made).
    void sample(const std::string& name, const std::string& to) const {
        // A plain name such as "letter" has an empty parent path, which names no folder to make.
        // The dot stands in for it, and as that folder exists the call does nothing.
        fs::create_directories(fs::path(to).parent_path().empty() ? "." : fs::path(to).parent_path());
        fs::copy_file(fs::path(EXAMPLES_DIR) / name, to, fs::copy_options::overwrite_existing);
    }

private:
    // dir_ is an absolute path under /tmp, so it still names the right folder once the destructor
    // has gone back to old_.
    fs::path dir_, old_;
};

// Names in args are relative to the current folder that Folder has set, and they appear in the
// messages and in the index just as they are given here.
runtest::Result seqconv(const std::vector<std::string>& args, const std::string& input = "") {
    return runtest::run(runtest::seqconv(), args, input);
}

// seqcount's figure of words for a document.
std::string words_of(const std::string& path) {
    // The result is kept in a variable because the match refers to its text. If seqcount prints no
    // such figure, the group is empty and so is the returned string, which then differs from the
    // number in the index.
    runtest::Result r = runtest::run(runtest::seqcount(), {path}, "");
    std::smatch m;
    std::regex_search(r.out, m, std::regex("Words: +([0-9]+)"));
    return m[1];
}

// The row of the index that links to `page`.
std::string row_of(const std::string& index, const std::string& page) {
    // The page is looked up as it stands in the link, so a name with special characters would have
    // to be given percent-encoded.
    size_t at = index.find("<a href=\"" + page + "\">");
    // The returned text explains the miss in the failure message, since the tests compare or
    // search whatever comes back.
    if (at == std::string::npos) return "NO ROW FOR " + page + " IN: " + index;
    // The search goes backwards from the link to the start of its row, so the row's class
    // attribute is included. The end tag is left out, and expected rows therefore stop at the last
    // cell.
    size_t b = index.rfind("<tr", at), e = index.find("</tr>", at);
    return index.substr(b, e - b);
}

// Whoever calls start() owns both members: the process must be reaped with wait_for() and the
// descriptor closed.
struct Child {
    pid_t pid;
    int in;  // the write end of its standard input, held open
};

// seqconv started with a pipe as standard input, kept open, standard
// output on /dev/null and standard error on `err` (/dev/null when -1);
// with a file-size limit when fsize is set.
Child start(const std::vector<std::string>& args, rlim_t fsize = RLIM_INFINITY, int err = -1) {
    int p[2];
    // Both ends close on exec. If the program inherited the write end of its own standard input,
    // it would never see the end of that input, even after the test had closed its end.
    if (pipe2(p, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    std::string program = runtest::seqconv();
    // execv takes pointers to writable characters, so argv points into these copies. They must not
    // change or go away before the call, and the list must end with a null pointer.
    std::vector<std::string> a = args;
    std::vector<char*> argv{program.data()};
    for (auto& s : a) argv.push_back(s.data());
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        // The copy made by dup2 does not carry the close-on-exec flag, so standard input survives
        // the exec while the pipe's two original descriptors do not.
        dup2(p[0], 0);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(err >= 0 ? err : null, 2);
        // A signal that is ignored stays ignored across exec. The test may have been started that
        // way, for example in the background, so the defaults are restored before a test relies on
        // SIGINT or SIGTERM.
        for (int s : {SIGINT, SIGTERM, SIGHUP}) signal(s, SIG_DFL);
        // By default, exceeding the file-size limit kills the process. With the signal ignored,
        // which exec preserves, the write fails with "File too large" instead, and the program can
        // report it.
        signal(SIGXFSZ, SIG_IGN);
        rlimit fl{fsize, fsize};
        setrlimit(RLIMIT_FSIZE, &fl);
        execv(program.c_str(), argv.data());
        // Reached only if execv fails. _exit skips the exit handlers and the buffered output that
        // the child has copied from the test process; 127 is the shell's status for a command that
        // can't be run.
        _exit(127);
    }
    // The child has its own copy of the read end. The write end goes to the caller, and as long as
    // it is open the program waits for more input.
    close(p[0]);
    return {pid, p[1]};
}

// This blocks until the process ends and then reaps it. Death by a signal is given as a shell
// gives it, 128 plus the number: 130 for SIGINT and 143 for SIGTERM.
int wait_for(pid_t pid) {
    int st = 0;
    waitpid(pid, &st, 0);
    return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
}

class SeqconvArchive : public testing::Test {
protected:
    void SetUp() override {
        // An empty path means there is no program to run. A skip in SetUp also keeps the test body
        // from running.
        if (runtest::seqconv().empty()) GTEST_SKIP() << "seqconv is not built here (no iconv)";
    }
};

// ---------------------------------------------------------------------------
// The folder's files and the index

TEST_F(SeqconvArchive, AFolderOfSamplesAndAMalformedDocumentGetsAPageEachAndAnIndex) {
    Folder f;
    std::vector<std::string> args = {"-d", "out"};
    for (const char* s : SAMPLES) {
        f.sample(s, std::string("archive/") + s);
        args.push_back(std::string("archive/") + s);
    }
    // The error expected below names byte 171, so it depends on this length of 200 and on the
    // sample's own bytes. The archive folder exists by now because the loop has copied the samples
    // into it.
    spit("archive/damaged.vel", slurp(fs::path(EXAMPLES_DIR) / "letter").substr(0, 200));
    args.push_back("archive/damaged.vel");
    // This file is not created, so that one document of the run can't be opened at all.
    args.push_back("archive/missing.vel");
    runtest::Result r = seqconv(args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    // The messages, and no progress line: standard error is no terminal.
    EXPECT_EQ(r.err,
              "seqconv: archive/damaged.vel: byte 171: Symmetrical Sequence Error : KEYWORDS\n"
              "seqconv: archive/missing.vel: can't open: No such file or directory\n");
    // Five pages and the index. The damaged document still gets a page, while the missing one gets
    // none.
    EXPECT_EQ(names_in("out"), (std::vector<std::string>{"damaged.vel.html", "formletter.html", "index.html",
                                                         "letter.html", "report.html", "rulers.html"}));
    // Each page is the page the document alone makes on standard output.
    for (const char* s : SAMPLES)
        EXPECT_EQ(slurp(std::string("out/") + s + ".html"), seqconv({std::string("archive/") + s}).out) << s;
    // The page of a failed document is also compared with standard output: the folder must hold
    // just what a single run would have printed.
    EXPECT_EQ(slurp("out/damaged.vel.html"), seqconv({"archive/damaged.vel"}).out);

    std::string index = slurp("out/index.html");
    // The total counts arguments, not pages: four samples, the damaged document and the missing
    // one make 6, of which the last two failed.
    EXPECT_TRUE(has(index, "<p>6 documents: 4 converted (0 with warnings), 2 failed</p>")) << index;
    // The whole row is compared. The title, author and dates come from the letter sample and must
    // change with it, but the word figure is taken from seqcount and so follows by itself.
    EXPECT_EQ(row_of(index, "letter.html"),
              "<tr class=\"converted\"><td class=\"document\"><a href=\"letter.html\">archive/letter</a></td>"
              "<td class=\"title\">Order of March 9</td><td class=\"author\">Ruth Kessler</td>"
              "<td class=\"created\">1987-03-09</td><td class=\"modified\">1987-03-12</td>"
              "<td class=\"words\">" +
                  words_of("archive/letter") + "</td><td class=\"result\">converted</td>");
    // Every sample's words as seqcount counts them.
    for (const char* s : SAMPLES)
        EXPECT_TRUE(has(row_of(index, std::string(s) + ".html"),
                        "<td class=\"words\">" + words_of(std::string("archive/") + s) + "</td>"))
            << s;
    EXPECT_TRUE(has(row_of(index, "damaged.vel.html"), "<td class=\"result\">failed</td>"));
    // A document that could not be opened has its row, with no page to link to.
    EXPECT_TRUE(has(index,
                    "<tr class=\"failed\"><td class=\"document\">archive/missing.vel</td><td class=\"title\"></td>"
                    "<td class=\"author\"></td><td class=\"created\"></td><td class=\"modified\"></td>"
                    "<td class=\"words\"></td><td class=\"result\">failed</td></tr>"))
        << index;
}

TEST_F(SeqconvArchive, ADocumentThatWarnsIsMarkedSoInTheIndex) {
    Folder f;
    // The pair of 0x1A sequences lies inside the pair of 0x42 sequences, and this nesting brings
    // about the warning.
    spit("nested.vel", doc(seq(0x42, " 1 0 0 0 0"), "Head", seq(0x1A, " 1 0 0 0 0"), "a note", seq(0x1A, " 1 0 0 0 0"),
                           seq(0x42, " 1 0 0 0 0"), "Body.\n"));
    runtest::Result r = seqconv({"-d", "out", "nested.vel"});
    // A warning is no failure: the status stays 0, and the summary below counts the document as
    // converted and again among those with warnings.
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(has(r.err, "Nested environments")) << r.err;
    std::string index = slurp("out/index.html");
    EXPECT_TRUE(has(row_of(index, "nested.vel.html"), "<td class=\"result\">warned</td>")) << index;
    EXPECT_TRUE(has(index, "<p>1 document: 1 converted (1 with warnings), 0 failed</p>")) << index;
}

// The index counts a document's words as seqcount does: the text within
// its history header is none of them, nor are its sequences' texts.
TEST_F(SeqconvArchive, TheIndexCountsTheWordsOfTheBodyAlone) {
    Folder f;
    // The three words are Body, words and here. The note in the header and the stored title add
    // none, and the two 0x05 marks around the middle word neither add nor join any.
    spit("history.vel",
         doc(seq(0x20, "LETTER.VEL LASER.PDF 2417 "), "a note in the header\r\n", seq(0x2D, stored("A title") + " "),
             mark(0x75), TOP, "Body ", mark(0x05), "words", mark(0x05), " here.\r\n"));
    runtest::Result r = seqconv({"-d", "out", "history.vel"});
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string row = row_of(slurp("out/index.html"), "history.vel.html");
    EXPECT_TRUE(has(row, "<td class=\"words\">3</td>")) << row;
    // The figure is written out for both programs, so an error they had in common would not pass
    // unnoticed.
    EXPECT_EQ(words_of("history.vel"), "3");
}

TEST_F(SeqconvArchive, NamesThatCollideGetANumberAndTheIndexKeepsItsOwn) {
    struct Case {
        const char* to;
        std::vector<std::string> names;
    };
    // Each list is in the sorted order of names_in, where a hyphen comes before a dot and
    // letter-2.html thus before letter.html. In HTML the name index.html is kept for the index
    // page, so d/index becomes index-2.html. The other formats write no index, and there it keeps
    // its plain name.
    const Case cases[] = {
        {"html", {"index-2.html", "index.html", "letter-2.html", "letter-3.html", "letter.html"}},
        {"md", {"index.md", "letter-2.md", "letter-3.md", "letter.md"}},
        {"text", {"index.txt", "letter-2.txt", "letter-3.txt", "letter.txt"}},
        {"jsonl", {"index.jsonl", "letter-2.jsonl", "letter-3.jsonl", "letter.jsonl"}},
    };
    for (const Case& c : cases) {
        // A new folder for each format, so that files of the previous round can neither take a
        // name nor appear in the list.
        Folder f;
        for (const char* p : {"a/letter", "b/letter", "c/letter", "d/index"}) f.sample("letter", p);
        runtest::Result r = seqconv({"--to", c.to, "--output-dir=out", "a/letter", "b/letter", "c/letter", "d/index"});
        EXPECT_EQ(r.status, 0) << c.to << r.err;
        EXPECT_EQ(names_in("out"), c.names) << c.to;
        // The numbered ones in the order of the inputs, each its own conversion.
        EXPECT_EQ(slurp(std::string("out/letter-3") + fs::path(c.names.back()).extension().string()),
                  seqconv({"--to", c.to, "c/letter"}).out)
            << c.to;
    }
}

TEST_F(SeqconvArchive, EachFormatWritesItsExtensionAndEachFileIsTheDocumentAlone) {
    for (const char* to : {"md", "text", "jsonl"}) {
        Folder f;
        f.sample("letter", "letter");
        f.sample("report", "report.vel");
        // The folder is given with a trailing slash, which must make no difference. One input has
        // an extension and one has none: the new one is added to the full name, so report.vel
        // becomes report.vel.md.
        runtest::Result r = seqconv({"--to", to, "-d", "out/", "letter", "report.vel"});
        EXPECT_EQ(r.status, 0) << to << r.err;
        std::string ext = std::string(to) == "md" ? ".md" : std::string(to) == "text" ? ".txt" : ".jsonl";
        // The exact list also shows that these formats leave no index in the folder.
        EXPECT_EQ(names_in("out"), (std::vector<std::string>{"letter" + ext, "report.vel" + ext})) << to;
        // The second file begins as the document alone does: nothing of
        // the one before separates them.
        EXPECT_EQ(slurp("out/report.vel" + ext), seqconv({"--to", to, "report.vel"}).out) << to;
        EXPECT_EQ(slurp("out/letter" + ext), seqconv({"--to", to, "letter"}).out) << to;
    }
}

TEST_F(SeqconvArchive, StandardInputIsNamedStdinAndAMissingFolderIsMade) {
    Folder f;
    runtest::Result r = seqconv({"-d", "new", "-"}, "Plain words here.\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(names_in("new"), (std::vector<std::string>{"index.html", "stdin.html"}));
    // The file is called stdin.html, but the index shows the reader "standard input" as the
    // document's name.
    EXPECT_TRUE(has(row_of(slurp("new/index.html"), "stdin.html"), ">standard input</a>"));
    EXPECT_TRUE(has(row_of(slurp("new/index.html"), "stdin.html"), "<td class=\"words\">3</td>"));
}

TEST_F(SeqconvArchive, ANameIsEscapedInTheIndexAndItsLink) {
    Folder f;
    // The name holds characters that matter in HTML, in a link or in both, and a control byte. The
    // hex escape ends at the dot, which is no hex digit.
    std::string name = "a <b>&\"x\" %\x01.vel";
    f.sample("letter", name);
    runtest::Result r = seqconv({"-d", "out", name});
    EXPECT_EQ(r.status, 0) << r.err;
    std::string index = slurp("out/index.html");
    // The link is percent-encoded, the percent sign itself as %25 and the control byte as %01. The
    // visible text uses entities for the angle brackets and the ampersand, leaves the quotes as
    // they are and shows U+FFFD, the bytes EF BF BD, for the control byte.
    EXPECT_TRUE(
        has(index, "<a href=\"a%20%3Cb%3E%26%22x%22%20%25%01.vel.html\">a &lt;b&gt;&amp;\"x\" %\xEF\xBF\xBD.vel</a>"))
        << index;
    // On disk the name is kept as it was, with no escaping.
    EXPECT_TRUE(fs::exists("out/" + name + ".html"));
}

// ---------------------------------------------------------------------------
// What is refused

TEST_F(SeqconvArchive, SeveralHtmlPagesOnStandardOutputAreAUsageErrorThatNamesTheFolderOption) {
    Folder f;
    f.sample("letter", "letter");
    f.sample("report", "report");
    struct Case {
        std::vector<std::string> args;
        int status;
    };
    // Standard input counts as a document, so a file and a dash are already too many for HTML. The
    // other formats may follow one another on standard output, and a single HTML page is accepted.
    const Case cases[] = {
        {{"letter", "report"}, 2},
        {{"--to", "html", "letter", "-"}, 2},
        {{"--to", "text", "letter", "report"}, 0},
        {{"--to", "md", "letter", "report"}, 0},
        {{"--to", "jsonl", "letter", "report"}, 0},
        {{"letter"}, 0},
    };
    for (const Case& c : cases) {
        runtest::Result r = seqconv(c.args);
        EXPECT_EQ(r.status, c.status) << c.args[0];
        if (c.status != 2) continue;
        // The refusal comes before any conversion: not even the first page has been printed.
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err,
                  "seqconv: standard output takes one HTML page: write several documents into a folder with "
                  "--output-dir DIR\n" +
                      USAGE);
    }
}

TEST_F(SeqconvArchive, OptionsOfTheFolderThatAreRefused) {
    Folder f;
    spit("file", "not a folder\n");
    struct Case {
        std::vector<std::string> args;
        std::string err;
        int status;
    };
    // Faults in the options give status 2 with the usage text, folders that can't be used give
    // status 1 without it. A missing folder is made only if its parent exists, so no/such/place is
    // refused where a plain new name would do.
    const Case cases[] = {
        {{"-d", "out", "-o", "x.html", "-"},
         "seqconv: -o and --output-dir exclude each other: -o writes one file, -d a folder\n" + USAGE,
         2},
        {{"-d", "out", "--output-dir", "out2"}, "seqconv: --output-dir given twice\n" + USAGE, 2},
        {{"--output-dir="}, "seqconv: --output-dir needs the name of a folder\n" + USAGE, 2},
        {{"-d"}, "seqconv: -d needs a value\n" + USAGE, 2},
        {{"-d", "file", "-"}, "seqconv: file: not a folder\n", 1},
        {{"-d", "no/such/place", "-"}, "seqconv: no/such/place: can't make the folder: No such file or directory\n", 1},
        {{"-d", "file/sub", "-"}, "seqconv: file/sub: can't make the folder: Not a directory\n", 1},
    };
    for (const Case& c : cases) {
        runtest::Result r = seqconv(c.args, "text\n");
        EXPECT_EQ(r.err, c.err) << c.args[1];
        EXPECT_EQ(r.status, c.status) << c.args[1];
        EXPECT_EQ(r.out, "");
    }
    // None of the refused runs has made a folder or an output file before giving up.
    EXPECT_EQ(names_in("."), std::vector<std::string>{"file"});
}

// -o with a name of no folder writes its temporary file in the current one.
TEST_F(SeqconvArchive, AnOutputFileNamedWithoutAFolderIsWrittenInTheCurrentOne) {
    Folder f;
    spit("page.txt", "the old page\n");
    // Without a file argument the document comes from standard input.
    runtest::Result r = seqconv({"--to", "text", "-o", "page.txt"}, "words\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(slurp("page.txt"), "words\n");
    // The page that was there has been replaced, and no temporary file stays beside it.
    EXPECT_EQ(names_in("."), std::vector<std::string>{"page.txt"});
}

TEST_F(SeqconvArchive, TheFolderMayBeGivenAttachedToTheOption) {
    Folder f;
    runtest::Result r = seqconv({"--to", "text", "-dout", "-"}, "words\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(slurp("out/stdin.txt"), "words\n");
}

TEST_F(SeqconvArchive, AnEarlierRunsPageIsReplacedAndAPageThatIsItsInputRefused) {
    Folder f;
    spit("a.vel", "new words\n");
    spit("b.vel", "kept\n");
    fs::create_directory("out");
    spit("out/a.vel.txt", "the old page\n");
    // A link's target is taken from the folder the link is in, so this one leads to b.vel itself.
    // Writing the page through it would overwrite the document being read.
    fs::create_symlink("../b.vel", "out/b.vel.txt");
    runtest::Result r = seqconv({"--to", "text", "-d", "out", "a.vel", "b.vel"});
    // The message names the document and not the page. One refused document sets the status to 1,
    // but a.vel, which came before it, has been converted.
    EXPECT_EQ(r.err, "seqconv: b.vel: input is output\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(slurp("out/a.vel.txt"), "new words\n");
    EXPECT_EQ(slurp("b.vel"), "kept\n");
    EXPECT_EQ(names_in("out"), (std::vector<std::string>{"a.vel.txt", "b.vel.txt"}));
}

TEST_F(SeqconvArchive, APageOrAnIndexThatIsAFolderIsAMessageAndTheRestIsWritten) {
    Folder f;
    spit("a", "first\n");
    spit("b", "second\n");
    // This makes out as well as a folder in the place where the page for a belongs.
    fs::create_directories("out/a.html");
    runtest::Result r = seqconv({"-d", "out", "a", "b"});
    EXPECT_EQ(r.err, "seqconv: out/a.html: can't open for writing: Is a directory\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(has(slurp("out/b.html"), "second")) << slurp("out/b.html");
    // The index lists a among the failed, with no link.
    EXPECT_TRUE(has(slurp("out/index.html"), ">b<")) << slurp("out/index.html");
    EXPECT_FALSE(has(slurp("out/index.html"), "href=\"a.html\"")) << slurp("out/index.html");
    // The second half starts afresh, with a folder now in the place of the index. The page is
    // still written, and the run fails for the index alone.
    fs::remove_all("out");
    fs::create_directories("out/index.html");
    r = seqconv({"-d", "out", "a"});
    EXPECT_EQ(r.err, "seqconv: out/index.html: can't open for writing: Is a directory\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(has(slurp("out/a.html"), "first"));
}

// ---------------------------------------------------------------------------
// Failed and interrupted runs

TEST_F(SeqconvArchive, AnInterruptedRunLeavesNoTemporaryFileAndTheEarlierRunsPages) {
    for (int sig : {SIGINT, SIGTERM}) {
        Folder f;
        f.sample("letter", "letter");
        fs::create_directory("out");
        spit("out/index.html", "the old index\n");
        spit("out/stdin.html", "the old page\n");
        // The dash comes last and its pipe stays open, so the program finishes the letter and then
        // waits in the middle of the second document.
        Child c = start({"-d", "out", "letter", "-"});
        EXPECT_EQ(write(c.in, "half a page\n", 12), 12);
        // The letter's page stands, and the temporary file of standard input's.
        for (int i = 0; i < 300 && names_in("out").size() < 4; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // The loop above polls for up to about 3 seconds, until four names are there: the two old
        // pages, the letter's page and one temporary file. A signal sent sooner might find no
        // temporary file to clean up.
        EXPECT_EQ(names_in("out").size(), 4u) << sig;
        kill(c.pid, sig);
        // The process is waited for while its input is still open, so the signal ends the run and
        // not the end of the input.
        EXPECT_EQ(wait_for(c.pid), 128 + sig);
        close(c.in);
        EXPECT_EQ(names_in("out"), (std::vector<std::string>{"index.html", "letter.html", "stdin.html"})) << sig;
        EXPECT_EQ(slurp("out/index.html"), "the old index\n");
        EXPECT_EQ(slurp("out/stdin.html"), "the old page\n");
        // The page completed before the signal stays in the folder and is whole.
        EXPECT_EQ(slurp("out/letter.html"), seqconv({"letter"}).out);
    }
}

TEST_F(SeqconvArchive, AFailedWriteEndsTheRunWithNoTemporaryFileAndTheOldIndexKept) {
    Folder f;
    // With 100000 bytes of text the page can't fit within the 4096 bytes that start() is told to
    // allow.
    spit("big", std::string(100000, 'a'));
    fs::create_directory("out");
    spit("out/index.html", "the old index\n");
    spit("out/big.html", "the old page\n");
    int err = open("err", O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // The document is given twice to show that the run ends at the first failed write: one message
    // is expected, and no big-2.html.
    Child c = start({"-d", "out", "big", "big"}, 4096, err);
    close(c.in);
    // The child has its own copy of this descriptor. The messages are read back from the file by
    // name once the process has ended.
    close(err);
    EXPECT_EQ(wait_for(c.pid), 1);
    EXPECT_EQ(without_coverage_notes(slurp("err")), "seqconv: out/big.html: write error: File too large\n");
    EXPECT_EQ(names_in("out"), (std::vector<std::string>{"big.html", "index.html"}));
    EXPECT_EQ(slurp("out/index.html"), "the old index\n");
    EXPECT_EQ(slurp("out/big.html"), "the old page\n");
}

TEST_F(SeqconvArchive, AMalformedDocumentLeavesItsMarkedPageAndNoTemporaryFile) {
    Folder f;
    // The document ends inside a sequence that was opened but not closed.
    spit("cut.vel", doc("one\n", ESC, byte(0x05)));
    runtest::Result r = seqconv({"--to", "text", "-d", "out", "cut.vel"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(names_in("out"), std::vector<std::string>{"cut.vel.txt"});
    // A malformed document differs from a failed write here: its page is put in place under the
    // proper name, with a note where the conversion ended.
    EXPECT_TRUE(has(slurp("out/cut.vel.txt"), "The conversion stopped here"));
}

// ---------------------------------------------------------------------------
// The progress line

TEST_F(SeqconvArchive, OnATerminalAProgressLineIsRewrittenInPlaceAndClearedAtTheEnd) {
    Folder f;
    f.sample("letter", "letter");
    f.sample("report", "report");
    int master = -1, slave = -1;
    // An assertion and not an expectation, since nothing below can work without the terminal.
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    std::string program = runtest::seqconv();
    pid_t pid = fork();
    if (pid == 0) {
        // Standard input and output are no terminal here. Only standard error is one, and that is
        // enough for the progress line to appear.
        int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(slave, 2);
        execl(program.c_str(), program.c_str(), "-d", "out", "letter", "missing", "report",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    // The test must give up its own copy of this end, or the read loop below would wait forever
    // after the program has ended.
    close(slave);
    EXPECT_EQ(wait_for(pid), 1);
    std::string got;
    char buf[4096];
    // Once no process holds the other end, Linux makes this read fail instead of returning 0, so
    // the loop ends on either. The output is read after the process has ended, which works because
    // so short a text fits in the terminal's buffer.
    for (ssize_t n; (n = read(master, buf, sizeof buf)) > 0;) got.append(buf, static_cast<size_t>(n));
    close(master);
    // The text has 22 characters, so the string has 24: a carriage return, 22 spaces to cover the
    // line and a carriage return to go back to its start.
    std::string blank(std::string("seqconv: 1/3 documents").size() + 2, ' ');  // the line blanked out
    blank.front() = blank.back() = '\r';
    // The terminal turns each line end into CR LF.
    EXPECT_EQ(got, "\rseqconv: 0/3 documents\rseqconv: 1/3 documents" + blank +
                       "seqconv: missing: can't open: No such file or directory\r\n"
                       "\rseqconv: 2/3 documents\rseqconv: 3/3 documents" +
                       blank);
}

}  // namespace
