// The field reader GETFLDS, with every format the handlers use, and the
// closing that follows it (GETEND, GETESC).
//
// Input: a byte choosing the format, the closing code, a byte choosing the
// size of the text buffers, then the payload.  The fields are read twice,
// in place and in pieces, and compared with a reading of the same rules
// written out here: the count, every value stored, every destination left
// alone, and where the stream stands afterwards (in place: then closed
// with GETEND as a handler does; in pieces: the rest of the stream).
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "harness.h"
#include "seqscan/fatal.h"
#include "seqscan/fields.h"
#include "seqscan/format.h"
#include "seqscan/output.h"
#include "seqscan/state.h"
#include "seqscan/stream.h"

using namespace seqscan::core;

namespace {

enum Kind { N16, N32, TEXT };
struct Conv {
    Kind kind;
    int width;  // digits taken by a number
};

struct FormatCase {
    const char* text;
    std::vector<Conv> convs;
};

constexpr Conv d(int w) { return {N16, w}; }
constexpr Conv D(int w) { return {N32, w}; }
constexpr Conv S{TEXT, 0};

// clang-format off
const FormatCase FORMATS[] = {
    {"%3d %3d %3d %4d %4d", {d(3), d(3), d(3), d(4), d(4)}},
    {"%3d %3d", {d(3), d(3)}},
    {"%2d %2d", {d(2), d(2)}},
    {"%d %d", {d(11), d(11)}},
    {"%d", {d(11)}},
    {"%1d%1d", {d(1), d(1)}},
    {"%1d %2d %2d", {d(1), d(2), d(2)}},
    {"%4d %2d %2d", {d(4), d(2), d(2)}},
    {"%3d %4d %4d %1d", {d(3), d(4), d(4), d(1)}},
    {"%3d %4d %4d %2d %5d %5d %5d %3d %1d", {d(3), d(4), d(4), d(2), d(5), d(5), d(5), d(3), d(1)}},
    {"%1d %1d %5d %3d %5d %5d %3d %1d %1d", {d(1), d(1), d(5), d(3), d(5), d(5), d(3), d(1), d(1)}},
    {"%8ld %8ld", {D(8), D(8)}},
    {"%s ", {S}},
    {"%s %s ", {S, S}},
    {"%s %s %s", {S, S, S}},
    {"%s %s %s %s %s ", {S, S, S, S, S}},
    {"%s %s %d", {S, S, d(11)}},
    {"%s %s %6D", {S, S, D(6)}},
};
// clang-format on
constexpr size_t NFORMATS = sizeof FORMATS / sizeof FORMATS[0];
constexpr size_t TEXTSIZES[] = {1, 2, 8, 128, 256};

constexpr int16_t UNSET16 = 0x5A5A;
constexpr int32_t UNSET32 = 0x5A5A5A5A;
constexpr char UNSETC = 'Z';

// One set of destinations: a slot per conversion, texts in blocks of
// exactly their size so that the sanitizer sees a byte stored past one.
struct Slots {
    std::array<int16_t, 9> n16;
    std::array<int32_t, 9> n32;
    std::vector<std::vector<char>> texts;
    explicit Slots(size_t textsize) : texts(9, std::vector<char>(textsize, UNSETC)) {
        n16.fill(UNSET16);
        n32.fill(UNSET32);
    }
    bool operator==(const Slots&) const = default;
};

bool white(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

// The rules of the field reader, read from a byte array.
struct Model {
    const uint8_t* p;
    size_t n, pos = 0;
    int get() { return pos < n ? p[pos++] : doc_end; }
    int skipwhite() {
        int c;
        do c = get();
        while (white(c));
        return c;
    }

    int fields(const FormatCase& f, Slots& s) {
        int count = 0;
        for (size_t i = 0; i < f.convs.size(); ++i) {
            const Conv& conv = f.convs[i];
            int c = skipwhite();
            if (conv.kind == TEXT) {
                if (c == doc_end) return count == 0 ? -1 : count;
                std::vector<char>& t = s.texts[i];
                size_t kept = 0;
                do {
                    if (kept + 1 < t.size()) t[kept++] = static_cast<char>(c);
                    c = get();
                } while (c != doc_end && c != 0 && !white(c));
                t[kept] = 0;
                if (white(c)) --pos;
                ++count;
                continue;
            }
            bool negative = c == '-';
            if (c == '-' || c == '+') c = get();
            if (c < '0' || c > '9') {
                if (c == doc_end) return count == 0 ? -1 : count;
                --pos;
                return count;
            }
            uint32_t v = 0;
            for (int taken = 0; taken < conv.width && c >= '0' && c <= '9'; ++taken) {
                v = v * 10 + static_cast<uint32_t>(c - '0');
                c = get();
            }
            if (negative) v = ~v + 1;
            if (conv.kind == N16)
                s.n16[i] = static_cast<int16_t>(static_cast<uint16_t>(v));
            else
                s.n32[i] = static_cast<int32_t>(v);
            ++count;
            if (c == doc_end) return count;
            --pos;
        }
        return count;
    }

    // GETEND: "" when closed, else the cause of the fatal error.
    std::string close(int code) {
        for (;;) {
            int c = get();
            if (c == doc_end) return "Symmetrical Sequence Error : ";
            if (c != code) continue;
            for (;;) {
                c = get();
                if (c == escape_byte) return "";
                if (c == doc_end) return "Missing Trailing Escape : ";
            }
        }
    }
};

int16_t readfields(const FormatCase& f, Slots& s) {
    std::vector<Field> into;
    for (size_t i = 0; i < 9; ++i) {
        Kind k = i < f.convs.size() ? f.convs[i].kind : N16;
        if (k == N16)
            into.emplace_back(s.n16[i]);
        else if (k == N32)
            into.emplace_back(s.n32[i]);
        else
            into.emplace_back(s.texts[i].data(), s.texts[i].size());
    }
    return GETFLDS(f.text, {into[0], into[1], into[2], into[3], into[4], into[5], into[6], into[7], into[8]});
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    harness::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    const FormatCase& f = FORMATS[data[0] % NFORMATS];
    int code = data[1];
    size_t textsize = TEXTSIZES[data[2] % (sizeof TEXTSIZES / sizeof TEXTSIZES[0])];
    const uint8_t* payload = data + 3;
    size_t n = size - 3;

    Slots expected(textsize);
    Model model{payload, n};
    int count = model.fields(f, expected);
    size_t after = model.pos;
    std::string cause = model.close(code);

    // In place, then closed as a handler closes its sequence.
    scan_reset();
    harness::feedwhole(payload, n);
    Slots got(textsize);
    harness::check(readfields(f, got) == count, "the count differs from the rules");
    harness::check(got == expected, "the fields stored differ from the rules");
    harness::check(harness::consumed(n) == after, "the stream stands elsewhere after the fields");
    std::string fatal;
    try {
        GETEND(code, "FIELDS");
    } catch (const Fatal&) {
        fatal = fatal_message();
    }
    if (cause.empty())
        harness::check(fatal.empty() && harness::consumed(n) == model.pos,
                       "the closing was not found where the rules find it");
    else
        harness::check(fatal == "\a\r\n\r\n" + cause + "FIELDS\r\n", "the closing fails otherwise than the rules say");

    // In pieces: the same fields, and the rest of the stream as it was left.
    scan_reset();
    harness::feedpieces(payload, n, harness::hash(data, size));
    Slots again(textsize);
    harness::check(readfields(f, again) == count && again == expected, "reading in pieces changes the fields");
    std::string rest;
    for (int c = get_byte(); c != doc_end; c = get_byte()) rest += static_cast<char>(c);
    harness::check(rest == std::string(reinterpret_cast<const char*>(payload) + after, n - after),
                   "reading in pieces leaves the stream elsewhere");
    return 0;
}
