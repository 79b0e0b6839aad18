// seqcount: the lines, words and characters of Vellumet documents,
// without their sequences and without their history headers.
#include <cinttypes>
#include <cstdio>

#include "count.h"
#include "seqscan/platform.h"
#include "seqscan/seqscan.h"

static const char SIGNON[] = "Vellumet word count program\r\n\r\n";

// Each document is counted from the state the first one starts in: a
// header or a word left open by the document before does not carry over.
static void startdoc() {
    for (auto& e : ENV) e = 0;
    INBODY = 0;
    FORMATTE = 0;
    INWORD = false;
}

// The name line takes the file name whole, however long it is.
static void report(const char* name) {
    if (name) {
        PUTTEXT(name);
        PUT(":\r\n", 3);
    }
    char counts[128];
    // clang-format off
    std::snprintf(counts, sizeof counts,
                  "  Lines:       %6" PRId64 "\r\n"
                  "  Words:       %6" PRId64 "\r\n"
                  "  Characters:  %6" PRId64 "\r\n",
                  LINES, WORDS, CHARS);
    // clang-format on
    PUTTEXT(counts);
    CHARS = WORDS = LINES = 0;
}

// A directory cannot be read as a document: it is refused as a file that
// cannot be opened.
static int opendoc(const char* name) {
    int fd = OPENREAD(name);
    if (fd < 0) ERROR(name, ": can't open\r\n");
    return fd;
}

// Every document is looked at before anything is written: one that is
// standard output's own file would be read while the counts go into it
// (appended, they are read back; written over, they destroy the document),
// and with it the run is refused at once.  A name that cannot be looked at
// says "can't open" when its turn comes.
static void refuseoutput(int argc, char** argv) {
    if (argc < 2) {
        if (ISOUTPUT(0)) ERROR("standard input", INISOUT);
        return;
    }
    for (int i = 1; i < argc; ++i)
        if (ISOUTPUT(argv[i])) ERROR(argv[i], INISOUT);
}

static void MAIN(int argc, char** argv) {
    refuseoutput(argc, argv);
    INWORD = false;
    PUTTEXT(SIGNON);
    if (argc < 2) {
        OPENDOC(0, "standard input");
        startdoc();
        COUNTDOC();
        report(nullptr);
        return;
    }
    for (int i = 1; i < argc; ++i) {
        int fd = opendoc(argv[i]);
        OPENDOC(fd, argv[i]);
        startdoc();
        COUNTDOC();
        CLOSEFD(fd);
        report(argv[i]);
    }
}

int main(int argc, char** argv) {
    STARTIO();
    TEXTSCAN = pick_scan();
    STEPSCAN = pick_step();
    try {
        MAIN(argc, argv);
        OUTFLUSH();
    } catch (const Fatal&) {
        return FATALEND();
    }
    return 0;
}
