/*
 * Runs a program through launch() and hands back what it wrote and its status as a Result; a
 * TempFile gives such runs a document on disk.
 */
#include "run.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "launch.h"

namespace runtest {

std::string seqcount() { return SEQCOUNT_PATH; }
std::string seqshow() { return SEQSHOW_PATH; }
std::string seqconv() { return SEQCONV_PATH; }

// Standard input and output are files in memory, standard error too.
Result run(const std::string& program, const std::vector<std::string>& args, const std::string& input) {
    Outcome o = launch({.program = program, .args = args, .input = input});
    return {o.out, o.err, o.status};
}

Result runopen(const std::string& program, const std::vector<std::string>& args, const std::string& input,
               int seconds) {
    Outcome o = launch({.program = program, .args = args, .input = input, .in = In::HELDOPEN, .seconds = seconds});
    return {o.out, o.err, o.status};
}

TempFile::TempFile(const std::string& content, const std::string& name) {
    // mkdtemp writes the folder's real name over the X's, so this has to be a writable array.
    char tmpl[] = "/tmp/seqscan-test-XXXXXX";
    if (!mkdtemp(tmpl)) throw std::runtime_error("mkdtemp");
    dir_ = tmpl;
    path_ = dir_ + "/" + name;
    std::ofstream f(path_, std::ios::binary);
    // Buffered bytes reach the file when f closes at the end of the constructor, before a caller
    // can use path().
    f.write(content.data(), static_cast<std::streamsize>(content.size()));
}

TempFile::~TempFile() {
    // rmdir removes only an empty folder, so the file goes first; anything else left in dir()
    // keeps the folder there.
    unlink(path_.c_str());
    rmdir(dir_.c_str());
}

}  // namespace runtest
