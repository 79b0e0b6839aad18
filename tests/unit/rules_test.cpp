// The reading rules of a sequence's payload, each row run through both
// byte sources: the stream source on the whole payload, the stream source
// refilled in blocks of every size, and the block source on the payload
// cut at every byte offset.  A row says what the whole payload gives; the
// stream in blocks must give the same, and the block source either the
// same or "not here", and the same when it holds the whole sequence.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "feed.h"
#include "seqscan/reader.h"

using namespace seqscan::core;

using feedtest::Feed;

namespace {

// What one read of a row gave: the count, the fields (numbers as their
// 32-bit values, texts as a 128-byte buffer keeps them), where the stream
// stood after the fields and after the closing (offsets in the payload),
// and how the closing went.
struct Read {
    int count = 0;
    std::vector<std::string> fields;
    size_t next = 0;
    Closed closed = Closed::Whole;
    size_t end = 0;
    bool operator==(const Read&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Read& r) {
    os << "{count " << r.count << ", fields";
    for (const std::string& f : r.fields) os << ' ' << testing::PrintToString(f);
    return os << ", next " << r.next << ", closed " << static_cast<int>(r.closed) << ", end " << r.end << "}";
}

// The fields as the rules hand them over: every piece of a text kept.
struct Recorder {
    explicit Recorder(const Format& f) : format(f) {}
    const Format& format;
    uint32_t numbers[Format::most_conv] = {};
    std::string texts[Format::most_conv];
    void number(int i, uint32_t v) { numbers[i] = v; }
    void keep(int i, const uint8_t* from, size_t n) { texts[i].append(reinterpret_cast<const char*>(from), n); }
    void kept(int) {}
    std::vector<std::string> fields(int count) const {
        std::vector<std::string> f;
        for (int i = 0; i < count; ++i) {
            if (!format.conv[i].text) {
                f.push_back(std::to_string(static_cast<int32_t>(numbers[i])));
                continue;
            }
            auto bytes = reinterpret_cast<const uint8_t*>(texts[i].data());
            f.push_back(texts[i].substr(0, kept_len(bytes, texts[i].size(), sizeof(char[128]) - 1)));
        }
        return f;
    }
};

struct Row {
    const char* what;
    const char* format;
    std::string payload;  // what follows the code byte
    int code;
    Read whole;
};
void PrintTo(const Row& r, std::ostream* os) { *os << r.what; }

// The payload read from the stream, in blocks of `block` bytes: the fields,
// and then (in a second run, as the stream cannot be looked back into)
// the closing.  Where it stands is what is left of the stream.
Read fromstream(const Row& row, size_t block) {
    Format format = Format::parse(row.format);
    Read r;
    for (bool close : {false, true}) {
        Feed feed(row.payload);
        read_most = block;
        StreamSource in;
        Recorder into(format);
        int16_t count;
        read_fields(in, format, into, count);
        Closed closed = close ? closing(in, row.code) : Closed::Whole;
        in.done();
        size_t at = row.payload.size() - Feed::rest().size();
        read_most = in_block;
        r.count = count;
        r.fields = into.fields(count);
        if (close) {
            r.closed = closed;
            r.end = at;
        } else {
            r.next = at;
        }
    }
    return r;
}

// The first n bytes of the payload as a block, the stop byte after them;
// false when the block source cannot tell.
bool fromblock(const Row& row, size_t n, Read& r) {
    Format format = Format::parse(row.format);
    std::vector<uint8_t> block(row.payload.begin(), row.payload.begin() + static_cast<ptrdiff_t>(n));
    block.push_back(stop_byte);
    const uint8_t* start = block.data();
    BlockSource in{start, start + n};
    Recorder into(format);
    int16_t count;
    if (read_fields(in, format, into, count) == Got::NotHere) return false;
    r.count = count;
    r.fields = into.fields(count);
    r.next = static_cast<size_t>(in.p - start);
    r.closed = closing(in, row.code);
    if (r.closed == Closed::NotHere) return false;
    r.end = static_cast<size_t>(in.p - start);
    return true;
}

const std::string ZERO(1, '\0');

// clang-format off
const Row ROWS[] = {
    // what                                   format        payload                               code   count fields              next  closed            end
    {"digits up to the width; the rest stays", "%3d %3d",   " 1234 5\x1C\x7F",                    0x1C, {2, {"123", "4"},           5, Closed::Whole,   9}},
    {"a sign is not counted in the width",    "%2d",       "-12x\x1C\x7F",                       0x1C, {1, {"-12"},                3, Closed::Whole,   6}},
    {"a sign then no digit: the sign stays consumed", "%d", "+a\x1C\x7F",                        0x1C, {0, {},                     1, Closed::Whole,   4}},
    {"a field that fails gives its byte back", "%d %d",     "7 x\x1C\x7F",                        0x1C, {1, {"7"},                  2, Closed::Whole,   5}},
    {"all five white-space bytes before a field", "%d",     "\t\n\f\r 42\x1C\x7F",                0x1C, {1, {"42"},                 7, Closed::Whole,   9}},
    {"0x0B is no white space",                "%d",        "\x0B" "5\x1C\x7F",                   0x1C, {0, {},                     0, Closed::Whole,   4}},
    {"adjacent one-digit fields",             "%1d%1d",    "10\x62\x7F",                         0x62, {2, {"1", "0"},             2, Closed::Whole,   4}},
    {"the value is held in 32 bits",          "%d",        "12345678901x\x1C\x7F",               0x1C, {1, {"-539222987"},        11, Closed::Whole,  14}},
    {"32-bit fields of eight digits",         "%8ld %8ld", " 123456789 5\x2C\x7F",               0x2C, {2, {"12345678", "9"},     10, Closed::Whole,  14}},
    {"numbers of one to eight digits, each up to its width", "%1d %2d %3d %4d %5d %6D %8ld", " 7 42 123 4321 12345 123456 12345678\x1C\x7F", 0x1C, {7, {"7", "42", "123", "4321", "12345", "123456", "12345678"}, 36, Closed::Whole, 38}},
    {"numbers of one, nine, ten and eleven digits", "%d %d %d %d %d", " 5 123456789 1234567890 00000000042 2147483647\x1C\x7F", 0x1C, {5, {"5", "123456789", "1234567890", "42", "2147483647"}, 46, Closed::Whole, 48}},
    {"a run of digits longer than every width", "%2d %5d %6D %8ld %d %d", " 123456789012345678901234567890123\x1C\x7F", 0x1C, {6, {"12", "34567", "890123", "45678901", "1981952532", "3"}, 34, Closed::Whole, 36}},
    {"ten and eleven digits wrap around 32 bits", "%d %d %d %d", " 4294967296 4294967297 99999999999 -4294967295\x1C\x7F", 0x1C, {4, {"0", "1", "1215752191", "1"}, 46, Closed::Whole, 48}},
    {"a sign before runs of every length", "%d %d %d %2d %d %6D", " -12345678 +9 -0 -123 +1234567\x1C\x7F", 0x1C, {6, {"-12345678", "9", "0", "-12", "3", "123456"}, 29, Closed::Whole, 32}},
    {"digits up to the end of the data, the width reached", "%8ld %d", " 1234567890123", 0x1C, {2, {"12345678", "90123"}, 14, Closed::NoCode, 14}},
    {"a number ends at ':'", "%d %d", " 09:5 \x1C\x7F", 0x1C, {1, {"9"}, 3, Closed::Whole, 8}},
    {"a number ends at '/'", "%d %d", " 1234/5 \x1C\x7F", 0x1C, {1, {"1234"}, 5, Closed::Whole, 10}},
    {"a number ends at a digit with its top bit set", "%d %d", " 123\xB1" "4 \x1C\x7F", 0x1C, {1, {"123"}, 4, Closed::Whole, 9}},
    {"the stream ends right after the digits", "%d %d",     "12",                                 0x1C, {1, {"12"},                 2, Closed::NoCode,   2}},
    {"the stream ends before the first field", "%d",        "  \n",                               0x1C, {-1, {},                    3, Closed::NoCode,   3}},
    {"a closing code that is white space",    "%s ",       " word\x0C\x7F",                      0x0C, {1, {"word"},               5, Closed::Whole,   7}},
    {"a closing blank after a number",        "%s %s %6D", " id pdf 123456 \x7F",                0x20, {3, {"id", "pdf", "123456"}, 14, Closed::Whole, 16}},
    {"a closing zero byte, as the stop byte is, the byte after next", "%d", std::string(" 5 ") + ZERO + "\x7F", 0x00, {1, {"5"}, 2, Closed::Whole, 5}},
    {"a zero byte ends a string and is consumed", "%s %s",  std::string(" ab") + ZERO + "cd \x12\x7F",         0x12, {2, {"ab", "cd"},           6, Closed::Whole,   9}},
    {"a zero first byte: the buffer keeps nothing", "%s %s", std::string(" ") + ZERO + "abc x \x12\x7F",       0x12, {2, {"", "x"},              7, Closed::Whole,  10}},
    {"stored blanks and escapes belong to a string", "%s",  " a\xFF" "b\x7F" "c \x0B\x7F",        0x0B, {1, {"a\xFF" "b\x7F" "c"},  6, Closed::Whole,   9}},
    {"the code byte inside a string belongs to it", "%s ",  " x\x0By \x0B\x7F",                   0x0B, {1, {"x\x0By"},             4, Closed::Whole,   7}},
    {"a string up to the end of the data",    "%s %s",     " abc",                               0x12, {1, {"abc"},                4, Closed::NoCode,   4}},
    {"a string longer than its buffer",       "%s",        std::string(" ") + std::string(200, 'a') + " \x4B\x7F", 0x4B, {1, {std::string(127, 'a')}, 201, Closed::Whole, 204}},
    {"bytes before the closing code and after it are skipped", "%d", " 5junk\x7Fjunk\x1Cstray\x7F", 0x1C, {1, {"5"}, 2, Closed::Whole, 18}},
    {"a closing code after two blanks, eight bytes to look at", "%d", " 5  \x1C\x7F" "12345678", 0x1C, {1, {"5"},                  2, Closed::Whole,   6}},
    {"a closing code from 0x80 up, eight bytes to look at", "%d", " 5  \xCA\x7F" "12345678", 0xCA, {1, {"5"},                  2, Closed::Whole,   6}},
    {"a closing code the eighth byte on, its escape the ninth", "%d", " 5abcdefg\x1C" "hijklmno\x7F" "tail1234", 0x1C, {1, {"5"},         2, Closed::Whole,  19}},
    {"no trailing escape",                    "%d",        " 5\x1C",                             0x1C, {1, {"5"},                  2, Closed::NoEscape, 3}},
    {"no closing code",                       "%d",        " 5 \x7F more",                       0x1C, {1, {"5"},                  2, Closed::NoCode,   9}},
};
// clang-format on

class Rules : public testing::TestWithParam<Row> {};

TEST_P(Rules, TheWholePayloadGivesWhatTheRowSays) { EXPECT_EQ(fromstream(GetParam(), in_block), GetParam().whole); }

TEST_P(Rules, EveryBlockSizeOfTheStreamGivesTheSame) {
    const Row& row = GetParam();
    for (size_t block = 1; block <= row.payload.size(); ++block)
        ASSERT_EQ(fromstream(row, block), row.whole) << block << "-byte blocks";
}

// Cut anywhere, the block tells the whole payload's result or nothing;
// holding a whole sequence that closes, it always tells.
TEST_P(Rules, TheBlockCutAtEveryOffsetGivesTheSameOrNothing) {
    const Row& row = GetParam();
    for (size_t n = 0; n <= row.payload.size(); ++n) {
        Read r;
        if (fromblock(row, n, r))
            ASSERT_EQ(r, row.whole) << "the block cut after " << n << " bytes";
        else
            ASSERT_FALSE(n == row.payload.size() && row.whole.closed == Closed::Whole)
                << "the whole sequence in the block, and it cannot tell";
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, Rules, testing::ValuesIn(ROWS));

}  // namespace
