// The numbers of a description as printf writes them: put_number against
// snprintf for every width and padding the rows' slots use and a few more,
// over the small numbers, each power of ten and its neighbours, and the
// extremes of the 16-, 32- and 64-bit ranges, each also negative; and
// put_digits against "%lu".  Neither writes outside what it returns.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "seqscan/catalogue/describe.h"

using namespace seqscan::core;

namespace {

// 0 to 9999 (every number of one to four digits, which put_number writes
// in a way of their own), every power of ten that a long holds and its
// neighbours, the extremes of the 16- and 32-bit ranges and theirs, and the
// negatives of all those; LONG_MIN and LONG_MAX and theirs.
std::vector<long> numbers() {
    std::vector<long> positive;
    for (long v = 0; v <= 9999; ++v) positive.push_back(v);
    for (long p = 1;; p *= 10) {
        positive.insert(positive.end(), {p - 1, p, p + 1});
        if (p > LONG_MAX / 10) break;
    }
    // Made in 64 bits, as a long of 32 bits (Windows) holds neither 2^31
    // nor INT32_MAX + 1; those it cannot hold are left out there.
    for (int64_t v : {int64_t{INT16_MAX}, -int64_t{INT16_MIN}, int64_t{INT32_MAX}, -int64_t{INT32_MIN}})
        for (int64_t w : {v - 1, v, v + 1})
            if (static_cast<int64_t>(static_cast<long>(w)) == w) positive.push_back(static_cast<long>(w));
    std::vector<long> all;
    for (long v : positive) all.insert(all.end(), {v, -v});
    all.insert(all.end(), {LONG_MAX - 1, LONG_MAX, LONG_MIN + 1, LONG_MIN});
    return all;
}

struct Slot {
    int width;
    bool zeros;
};

// The slots the rows' descriptions hold ("%d" and "%ld", "%1d" to "%5d",
// "%8ld", "%02d"), and the other widths to 12, the widest a long's
// characters take (20) and its neighbours, and 25, each padded both ways.
std::vector<Slot> slots() {
    std::vector<Slot> all;
    for (int width = 0; width <= 12; ++width) all.insert(all.end(), {{width, false}, {width, true}});
    for (int width : {19, 20, 21, 25}) all.insert(all.end(), {{width, false}, {width, true}});
    return all;
}

// A buffer whose bytes all start as a mark, so that a byte written outside
// what a writer returns is seen.
constexpr char untouched = '#';
constexpr size_t room = 64;

std::string shown(const std::vector<std::string>& mismatches) {
    std::string s = std::to_string(mismatches.size()) + " differ, the first:";
    for (size_t k = 0; k < mismatches.size() && k < 20; ++k) s += "\n  " + mismatches[k];
    return s;
}

TEST(PutNumber, WritesEveryNumberAsPrintfDoesInEverySlot) {
    std::vector<std::string> mismatches;
    for (Slot slot : slots()) {
        const char* format = slot.zeros ? "%0*ld" : "%*ld";
        for (long v : numbers()) {
            char want[room];
            int n = std::snprintf(want, sizeof want, format, slot.width, v);
            char got[room];
            std::memset(got, untouched, sizeof got);
            char* end = put_number(got, v, slot.width, slot.zeros);
            std::string what = std::string("%") + (slot.zeros ? "0" : "") +
                               (slot.width > 0 ? std::to_string(slot.width) : "") + "ld of " + std::to_string(v) + ": ";
            std::string written(got, static_cast<size_t>(end - got));
            if (written != std::string(want, static_cast<size_t>(n)))
                mismatches.push_back(what + "\"" + written + "\" where printf writes \"" + want + "\"");
            else if (std::string(end, got + room) != std::string(static_cast<size_t>(got + room - end), untouched))
                mismatches.push_back(what + "a byte written after its end");
        }
    }
    EXPECT_TRUE(mismatches.empty()) << shown(mismatches);
}

TEST(PutDigits, WritesTheDigitsRightBeforeTheEndAsPrintfDoes) {
    std::vector<unsigned long> values;
    for (long v : numbers()) values.push_back(static_cast<unsigned long>(v));
    values.insert(values.end(), {ULONG_MAX - 1, ULONG_MAX, ULONG_MAX / 2 + 1});
    std::vector<std::string> mismatches;
    for (unsigned long u : values) {
        char want[room];
        size_t n = static_cast<size_t>(std::snprintf(want, sizeof want, "%lu", u));
        char got[room];
        std::memset(got, untouched, sizeof got);
        char* end = got + room - 8;  // bytes after the end, which must stay as they were
        put_digits(end, u);
        std::string before(got, static_cast<size_t>(end - got) - n);
        if (std::string(end - n, n) != want)
            mismatches.push_back(std::to_string(u) + ": \"" + std::string(end - n, n) + "\" where printf writes \"" +
                                 want + "\"");
        else if (before != std::string(before.size(), untouched) || std::string(end, 8) != std::string(8, untouched))
            mismatches.push_back(std::to_string(u) + ": a byte written outside its digits");
    }
    EXPECT_TRUE(mismatches.empty()) << shown(mismatches);
}

}  // namespace
