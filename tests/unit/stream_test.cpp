// The document stream and the framing routines: the end value, give-back,
// raw bytes, block boundaries, GETESC/GETEND with their fatal messages, SPACE.
#include <fcntl.h>
#include <gtest/gtest.h>
#ifdef _WIN32
#include <io.h>
#include <process.h>
#include <sys/stat.h>

#include <filesystem>
#else
#include <unistd.h>
#endif

#include "expect.h"
#include "feed.h"

using namespace seqscan::core;

using doctest::byte;
using expecttest::fatal;
using feedtest::Feed;

namespace {

// A document of n bytes that differ from their neighbours and never hold
// the escape byte, so that a lost, doubled or shifted byte shows.
std::string pattern(size_t n) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>(i % 127);
    return s;
}

TEST(Stream, EndValueStaysOnceReached) {
    Feed feed("ab");
    EXPECT_EQ(get_byte(), 'a');
    EXPECT_EQ(get_byte(), 'b');
    for (int i = 0; i < 3; ++i) EXPECT_EQ(get_byte(), doc_end) << "read " << i + 1 << " after the end";
}

TEST(Stream, EmptyDocumentYieldsOnlyTheEndValue) {
    Feed feed("");
    EXPECT_EQ(get_byte(), doc_end);
    EXPECT_EQ(get_byte(), doc_end);
}

// Every byte value comes through unchanged and unsigned: CR is not joined
// with the LF after it, 0x1A does not end the stream, 0xFF is 255 and not
// the end value.
TEST(Stream, EveryByteValueIsDeliveredAsStored) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += byte(b);
    all += "\r\n\x1A\x1A\r";
    Feed feed(all);
    for (unsigned char expected : all) ASSERT_EQ(get_byte(), expected);
    EXPECT_EQ(get_byte(), doc_end);
}

TEST(Stream, GivenBackByteIsReadAgain) {
    Feed feed("xy");
    EXPECT_EQ(get_byte(), 'x');
    unget_byte();
    EXPECT_EQ(get_byte(), 'x');
    EXPECT_EQ(get_byte(), 'y');
    unget_byte();
    EXPECT_EQ(Feed::rest(), "y");
}

TEST(Stream, DocumentOfSeveralBlocksIsReadWhole) {
    const std::string document = pattern(3 * in_block + 123);
    Feed feed(document);
    EXPECT_EQ(Feed::rest(), document);
    EXPECT_EQ(get_byte(), doc_end);
}

// The byte given back may be the last of a block or the first of the next.
TEST(Stream, GiveBackAtTheBlockBoundary) {
    const std::string document = pattern(in_block + 10);
    Feed feed(document);
    for (size_t i = 0; i < in_block; ++i) ASSERT_EQ(get_byte(), static_cast<unsigned char>(document[i]));
    unget_byte();
    EXPECT_EQ(get_byte(), static_cast<unsigned char>(document[in_block - 1]));
    EXPECT_EQ(get_byte(), static_cast<unsigned char>(document[in_block]));  // a fresh block
    unget_byte();
    EXPECT_EQ(Feed::rest(), document.substr(in_block));
}

// A failed read is no end of the document: it is fatal, with the name.
// A directory opens on POSIX systems and fails to read; on Windows, where
// it does not open, a file open only for writing fails to read.
TEST(Stream, ReadErrorIsFatal) {
#ifdef _WIN32
    std::string path =
        (std::filesystem::temp_directory_path() / ("seqscan-unreadable-" + std::to_string(_getpid()))).string();
    int fd = _open(path.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY | _O_TEMPORARY, _S_IREAD | _S_IWRITE);
    ASSERT_GE(fd, 0);
#else
    int fd = open("/", O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
#endif
    scan_reset();
    out_reset();
    open_doc(fd, "some/dir");
    EXPECT_THROW(get_byte(), Fatal);
    EXPECT_STREQ(fatal_message(), fatal("some/dir: can't read\r\n").c_str());
    EXPECT_EQ(get_byte(), doc_end);
    close(fd);
}

// ---------------------------------------------------------------------------
// GETESC and GETEND

struct CloseCase {
    const char* what;
    int code;  // the closing code for GETEND; -1 calls GETESC
    std::string input;
    std::string rest;   // what the stream yields after a closing that returns
    std::string fatal;  // the message, when the closing is fatal
};

void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.what; }

class Closing : public testing::TestWithParam<CloseCase> {};

TEST_P(Closing, SkipsThroughTheSequenceOrEndsTheRun) {
    const CloseCase& c = GetParam();
    Feed feed(c.input);
    auto closing = [&] { c.code < 0 ? GETESC("BOLD") : GETEND(c.code, "HEADEVEN"); };
    if (c.fatal.empty()) {
        EXPECT_NO_THROW(closing());
        EXPECT_EQ(Feed::rest(), c.rest);
    } else {
        EXPECT_THROW(closing(), Fatal);
        EXPECT_STREQ(fatal_message(), fatal(c.fatal).c_str());
        EXPECT_EQ(get_byte(), doc_end);
    }
}

const std::string ESC = byte(0x7F);

// clang-format off
INSTANTIATE_TEST_SUITE_P(Framing, Closing, testing::Values(
    CloseCase{"GETESC: the escape right away", -1, ESC + "after", "after", ""},
    CloseCase{"GETESC: stray bytes before the escape are skipped", -1, "st\x05ray\n" + ESC + "x" + ESC,
              "x" + ESC, ""},
    CloseCase{"GETESC: no escape before the end", -1, "abc", "", "Missing Trailing Escape : BOLD"},
    CloseCase{"GETESC: at the end already", -1, "", "", "Missing Trailing Escape : BOLD"},
    CloseCase{"GETESC: escape beyond a block boundary", -1, std::string(in_block + 5, 'a') + ESC + "z",
              "z", ""},
    CloseCase{"GETEND: closing code, then escape", 0x40, "1 2" + byte(0x40) + ESC + "x", "x", ""},
    CloseCase{"GETEND: an escape before the closing code is skipped", 0x40,
              ESC + " junk " + byte(0x40) + "more" + ESC + "x", "x", ""},
    CloseCase{"GETEND: a white-space closing code", 0x0C, "\f" + ESC + "z", "z", ""},
    CloseCase{"GETEND: the first byte equal to the code closes", 0x41, "AA" + ESC + "z", "z", ""},
    CloseCase{"GETEND: the end before the closing code", 0x40, "1 2 3",
              "", "Symmetrical Sequence Error : HEADEVEN"},
    CloseCase{"GETEND: an escape is no closing code", 0x40, "1 2" + ESC,
              "", "Symmetrical Sequence Error : HEADEVEN"},
    CloseCase{"GETEND: the end after the closing code", 0x40, "1" + byte(0x40),
              "", "Missing Trailing Escape : HEADEVEN"},
    CloseCase{"GETEND: stray bytes after the closing code, then the end", 0x40,
              "1" + byte(0x40) + "junk", "", "Missing Trailing Escape : HEADEVEN"}));
// clang-format on

TEST(Fatal, MessagesCarryBellLineEndsAndBothTexts) {
    EXPECT_THROW(ERROR("first", "second"), Fatal);
    EXPECT_STREQ(fatal_message(), "\a\r\n\r\nfirstsecond\r\n");
    EXPECT_THROW(SYMERROR("FOOTNOTE"), Fatal);
    EXPECT_STREQ(fatal_message(), fatal("Symmetrical Sequence Error : FOOTNOTE").c_str());
    EXPECT_THROW(ESCERROR("TOP"), Fatal);
    EXPECT_STREQ(fatal_message(), fatal("Missing Trailing Escape : TOP").c_str());
}

// A file name far longer than any path is still written whole.
TEST(Fatal, LongFileNameIsNotCut) {
    const std::string name(100000, 'n');
    EXPECT_THROW(ERROR(name.c_str(), ": can't open\r\n"), Fatal);
    EXPECT_EQ(fatal_message(), fatal(name + ": can't open\r\n"));
}

// ---------------------------------------------------------------------------
// SPACE

TEST(Space, StoredBlanksBecomeBlanks) {
    char text[] =
        "abc\xFF"
        "defg\xFF\xFF";
    SPACE(text);
    EXPECT_STREQ(text, "abc defg  ");
}

TEST(Space, OtherBytesStayAndTheTerminatorEndsIt) {
    char text[] = "\xFE\x7F \x01\xFF\0\xFF";
    SPACE(text);
    EXPECT_EQ(std::string(text, sizeof text), std::string("\xFE\x7F \x01 \0\xFF\0", 8));
    char empty[] = "";
    SPACE(empty);
    EXPECT_STREQ(empty, "");
}

}  // namespace
