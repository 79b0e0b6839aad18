// Sequences across the edges of read blocks.  A sequence that lies whole
// in the block is read there at once; one that crosses the block's edge is
// read byte by byte.  Both must give what the document gives read in one
// block, wherever the edge falls: each document here is read with blocks
// of a few bytes, starting at every offset, and with the reading from the
// block switched off, and every way must write the same output, the same
// warnings and fatal message, and end with the same status.
//
// This source is built twice, against each program's build of the
// library: the counter's counts and the lister's listing are compared.
#include <gtest/gtest.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <cstdio>
#include <string>
#include <vector>

#include "doc.h"
#include "drive.h"
#include "feed.h"
#if SEQSCAN_COUNTER
#include "seqcount/count.h"

using namespace seqscan::core;
#endif

using namespace doctest;

namespace {

struct Outcome {
    std::string out;  // standard output
    std::string err;  // standard error: warnings, then the fatal message
    int status;
    bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Outcome& o) {
    auto shown = [](const std::string& s) {
        std::string t;
        for (unsigned char c : s) {
            if (c >= 0x20 && c < 0x7F) {
                t += static_cast<char>(c);
            } else {
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\x%02X", c);
                t += hex;
            }
        }
        return t;
    };
    return os << "{out \"" << shown(o.out) << "\", err \"" << shown(o.err) << "\", status " << o.status << "}";
}

// The document scanned as one program run: `readmost` bytes a read at
// most, with or without the reading from the block.  Standard output and
// standard error are caught in memory files for the length of the run.
Outcome scan(const std::string& document, size_t readmost, bool fast) {
    int out = feedtest::memfile("out"), err = feedtest::memfile("err");
    std::fflush(stdout);
    std::fflush(stderr);
    int savedout = dup(1), savederr = dup(2);
    dup2(out, 1);
    dup2(err, 2);
    Outcome o{"", "", 0};
    {
        feedtest::Feed feed(document);
        read_most = readmost;
        fast_seqs = fast;
#if SEQSCAN_COUNTER
        count_scan = pick_scan();
        count_block = pick_block();  // the programs' loop
#endif
        o.status = drive::run();
        read_most = in_block;
        fast_seqs = true;
#if SEQSCAN_COUNTER
        count_block = nullptr;
#endif
    }
    dup2(savedout, 1);
    dup2(savederr, 2);
    close(savedout);
    close(savederr);
    o.out = feedtest::contents(out);
    o.err = feedtest::contents(err);
    close(out);
    close(err);
    return o;
}

struct Doc {
    const char* what;
    std::string bytes;
};
void PrintTo(const Doc& d, std::ostream* os) { *os << d.what; }

// A ruler record: margins, thirty tab slots (two stops), the end marker.
std::string record(int left, int right) {
    std::string r = byte(left) + byte(right) + byte(1) + byte(5) + byte(2) + byte(0x7F);
    for (int i = 2; i < 30; ++i) r += byte(0xFF) + byte(0x5B);
    return r + byte(0xFF) + byte(0xFF);
}

const std::string HISTORY = seq(0x20, " C:\\DOC\\A.DOC " + stored("LASER PS") + " 123456 ") +
                            seq(0x21, " " + stored("4.20 beta") + " ") + seq(0x2A, " 1986 9 28") +
                            seq(0x2C, " 7652654 87747") + seq(0x2D, " " + stored("A title") + " ") + mark(0x75) +
                            mark(0x76);

// clang-format off
const Doc DOCS[] = {
    {"number fields: block, offsets, toggles, columns",
     doc("one two ", seq(0x40, " 12 -34 +5 6789 0"), "three", seq(0x40, "1 2 3 4 5"), " four\n",
         seq(0x5C, " 7"), seq(0x5E, " 12 345"), seq(0x62, "01"), seq(0x65, "1x"), seq(0x60, "1 2 3"),
         seq(0x59, " 86 66 54 1 100 200 300 10 1"), seq(0x1A, " 1 2 3 4 5"), "note", seq(0x1A, " 1 2 3 4 5"),
         "\nend")},
    {"number fields: widths, the closing code right after the digits, junk before it",
     doc("a", seq(0x1C, "123 4"), "b", seq(0x49, "42junk\x7Fjunk"), "c", seq(0x17, " 1 2 3 4"), "d",
         seq(0x2B, " 2001 12 31"), "e", seq(0x5A, "123456789"), "f")},
    {"string fields: stored blanks, zero bytes, long descriptions",
     doc("see ", seq(0x0C, " " + stored("page one") + "\x0C"), " and ", seq(0x0B, " here "), "x",
         seq(0x12, " " + stored("an entry") + " sub" + byte(0x00) + "after \x01 "), "y",
         seq(0x12, " entry " + byte(0x00) + " \x02 "),
         seq(0x4D, " " + stored("v a l") + " name "), seq(0x4E, " 123456789 "), seq(0x4E, " $1 "),
         seq(0x4F, " name " + stored("a prompt") + " 40"), seq(0x4C, " " + stored("data file") + " "),
         seq(0x30, " " + std::string(100, 'a') + " " + std::string(100, 'b') + " c d " + std::string(120, 'e') + " "),
         "z")},
    {"a history header, header sequences in the body and nested blocks warn",
     doc(HISTORY, "body text ", seq(0x21, " again "), seq(0x41, " 1 2 3 4 5"), seq(0x46, " 1 2 3 4 5"),
         seq(0x46, " 1 2 3 4 5"), seq(0x41, " 1 2 3 4 5"), mark(0x18), " done")},
    {"raw payloads: soft spaces and a ruler",
     doc("a", byte(0x7F), byte(0x02), byte(0x02), byte(0x10), byte(0x7F), byte(0x00), byte(0x02), byte(0x7F), "b",
         byte(0x7F), byte(0x5B), record(1, 40), record(0x5B, 0x7F), "junk", byte(0x5B), byte(0x7F), "c")},
    {"short sequences and marks within words",
     doc("wo", mark(0x05), "rd", mark(0x03), "next", mark(0x10), "x", mark(0x11), mark(0x00), mark(0x99),
         byte(0x7F), byte(0x05), "stray", byte(0x7F), "\bq\n")},
    {"a string field cut by the end of the document", doc("a", seq(0x2D, " title "), byte(0x7F), byte(0x2E), " auth")},
    {"a number field cut by the end of the document", doc("a", byte(0x7F), byte(0x40), " 1 2 3 4 5")},
    {"too few fields", doc("a", seq(0x40, " 1 2 x 4 5"), "b")},
    {"no closing code", doc("a", byte(0x7F), byte(0x1C), " 1 2 ", byte(0x7F), "more text")},
    {"no trailing escape", doc("a", byte(0x7F), byte(0x1C), " 1 2", byte(0x1C), "more text")},
    {"a bad ruler record", doc("a", byte(0x7F), byte(0x5B), record(1, 9).substr(0, 10), byte(3), "rest of it")},
};
// clang-format on

class Edges : public testing::TestWithParam<Doc> {};

// Blocks of 1, 2, 3, 5, 16 and 61 bytes, after 0 to block-1 bytes of text
// put in front, so that the edges fall at every offset of every sequence.
TEST_P(Edges, EveryBlockEdgeGivesTheWholeDocumentsResult) {
    const std::string& d = GetParam().bytes;
    const Outcome whole = scan(d, in_block, true);
    ASSERT_EQ(scan(d, in_block, false), whole) << "read byte by byte";
    for (size_t block : {1, 2, 3, 5, 16, 61}) {
        for (size_t pad = 0; pad < block; ++pad) {
            std::string padded = std::string(pad, 'p') + d;
            Outcome expected = pad ? scan(padded, in_block, false) : whole;
            ASSERT_EQ(scan(padded, block, true), expected) << block << "-byte blocks after " << pad << " bytes";
        }
    }
}

// Every prefix of the document: the cut falls at every byte of every
// sequence, read whole and in blocks.
TEST_P(Edges, EveryCutGivesTheSameResultBothWays) {
    const std::string& d = GetParam().bytes;
    for (size_t n = 0; n <= d.size(); ++n) {
        std::string cut = d.substr(0, n);
        Outcome expected = scan(cut, in_block, false);
        ASSERT_EQ(scan(cut, in_block, true), expected) << "cut after " << n << " bytes";
        ASSERT_EQ(scan(cut, 7, true), expected) << "cut after " << n << " bytes, in 7-byte blocks";
    }
}

INSTANTIATE_TEST_SUITE_P(Documents, Edges, testing::ValuesIn(DOCS));

}  // namespace
