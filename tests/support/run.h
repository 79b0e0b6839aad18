// Running the built programs as a user would: arguments, standard input,
// and everything they write and return.
#pragma once

#include <string>
#include <vector>

namespace runtest {

struct Result {
    std::string out;
    std::string err = {};
    int status = 0;  // exit status, or 128 + signal number
    bool operator==(const Result&) const = default;
};

// Runs `program` with `args`, feeding `input` on standard input.
Result run(const std::string& program, const std::vector<std::string>& args, const std::string& input);

// Runs `program` with `args`, writes `input` on standard input and keeps
// the pipe open: the program sees no end of its input.  It is killed once
// `seconds` have passed; a run killed so has the status TIMEDOUT.
inline constexpr int TIMEDOUT = -1;  // HUNG of launch.h
Result runopen(const std::string& program, const std::vector<std::string>& args, const std::string& input, int seconds);

// The programs under test; seqconv() is empty where seqconv is not built.
std::string seqcount();
std::string seqshow();
std::string seqconv();

// A file in a fresh temporary folder, removed with the object.
class TempFile {
public:
    explicit TempFile(const std::string& content, const std::string& name = "doc");
    ~TempFile();
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    const std::string& path() const { return path_; }
    const std::string& dir() const { return dir_; }

private:
    std::string dir_;
    std::string path_;
};

}  // namespace runtest
