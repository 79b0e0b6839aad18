// Starting a built program with its standard streams set up as a test
// needs, and collecting everything it writes and how it ends.  The one
// launcher of the tests: run() and runopen() (run.h) are made from it.
#pragma once

#include <string>
#include <vector>

namespace runtest {

enum class In {
    DOCUMENT,     // a file holding the input
    DIRECTORY,    // the root folder
    CLOSED,       // no descriptor 0 at all
    NONBLOCKING,  // a non-blocking pipe, empty at first, fed the input in pieces with pauses
    HELDOPEN,     // a pipe holding the input, whose writing end stays open until the run ends
};

enum class Out {
    CAUGHT,        // a file, read back afterwards
    DEVFULL,       // /dev/full: every write fails for want of space
    CLOSED,        // no descriptor 1 at all
    READERGONE,    // a pipe whose reader has gone before the program starts
    READERLEAVES,  // a pipe whose reader takes a few KiB and goes
    NONBLOCKING,   // a non-blocking pipe, left to fill before its reader starts
};

struct Launch {
    std::string program;
    std::vector<std::string> args = {};
    std::string input = {};
    In in = In::DOCUMENT;
    Out out = Out::CAUGHT;
    bool ignoresigpipe = false;  // SIGPIPE ignored, as a parent may leave it
    std::string cwd = {};        // where the program runs, if not here
    int seconds = 60;            // a run that takes longer is a hang, and is ended
};

// A run that was ended for taking too long.
inline constexpr int HUNG = -1;

struct Outcome {
    std::string out;  // with Out::CAUGHT and Out::NONBLOCKING
    std::string err;
    int status;  // the exit status, 128 + the signal that ended the run, or HUNG
};

Outcome launch(const Launch& l);

}  // namespace runtest
