// seqcount: the lines, words and characters of Vellumet documents,
// without their sequences and without their history headers.
#include <cinttypes>
#include <cstdio>

#include "count.h"
#include "seqscan/fatal.h"
#include "seqscan/output.h"
#include "seqscan/platform.h"
#include "seqscan/state.h"
#include "seqscan/stream.h"

using namespace seqscan::core;

static const char SIGNON[] = "Vellumet word count program\r\n\r\n";

// Each document is counted from the state the first one starts in: a
// header or a word left open by the document before does not carry over.
static void start_doc() {
    for (auto& e : sc().ENV) e = 0;
    sc().INBODY = 0;
    sc().FORMATTE = 0;
    INWORD = false;
}

// The name line takes the file name whole, however long it is.
static void report(const char* name) {
    if (name) {
        put_text(name);
        put(":\r\n", 3);
    }
    char counts[128];
    // clang-format off
    std::snprintf(counts, sizeof counts,
                  "  Lines:       %6" PRId64 "\r\n"
                  "  Words:       %6" PRId64 "\r\n"
                  "  Characters:  %6" PRId64 "\r\n",
                  sc().LINES, sc().WORDS, sc().CHARS);
    // clang-format on
    put_text(counts);
    sc().CHARS = sc().WORDS = sc().LINES = 0;
}

// A directory cannot be read as a document: it is refused as a file that
// cannot be opened.
static int open_input(const char* name) {
    int fd = open_read(name);
    if (fd < 0) ERROR(name, ": can't open\r\n");
    return fd;
}

// Every document is looked at before anything is written: one that is
// standard output's own file would be read while the counts go into it
// (appended, they are read back; written over, they destroy the document),
// and with it the run is refused at once.  A name that cannot be looked at
// says "can't open" when its turn comes.
static void refuse_output(int argc, char** argv) {
    if (argc < 2) {
        if (is_output(0)) ERROR("standard input", in_is_out);
        return;
    }
    for (int i = 1; i < argc; ++i)
        if (is_output(argv[i])) ERROR(argv[i], in_is_out);
}

static void MAIN(int argc, char** argv) {
    refuse_output(argc, argv);
    INWORD = false;
    put_text(SIGNON);
    if (argc < 2) {
        open_doc(0, "standard input");
        start_doc();
        count_doc();
        report(nullptr);
        return;
    }
    for (int i = 1; i < argc; ++i) {
        int fd = open_input(argv[i]);
        open_doc(fd, argv[i]);
        start_doc();
        count_doc();
        close_fd(fd);
        report(argv[i]);
    }
}

int main(int argc, char** argv) {
    start_io();
    count_scan = pick_scan();
    count_step = pick_step();
    count_block = pick_block();
    try {
        MAIN(argc, argv);
        out_flush();
    } catch (const Fatal&) {
        return fatal_end();
    }
    return 0;
}
