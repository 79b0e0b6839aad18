#include "charset.h"

#include <iconv.h>

#include <cassert>
#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

namespace seqconv {

namespace {

void set_bad(Glyph& g) {
    std::memcpy(g.utf8, replacement, 3);
    g.size = 3;
    g.bad = true;
}

// A C1 control (U+0080 to U+009F) in UTF-8: 0xC2 then 0x80 to 0x9F.
bool is_c1(const Glyph& g) {
    return g.size == 2 && static_cast<uint8_t>(g.utf8[0]) == 0xC2 && static_cast<uint8_t>(g.utf8[1]) < 0xA0;
}

enum class Converted { Ok, NoCharacter, Incomplete };

// Bytes through iconv, from its initial state, into at most `room` bytes
// of UTF-8 (16 unless said); `size` is what came out.
Converted convert_bytes(iconv_t cd, const uint8_t* bytes, size_t n, char* out, size_t& size, size_t room = 16) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* ip = reinterpret_cast<char*>(const_cast<uint8_t*>(bytes));  // (iconv only reads it)
    size_t il = n;
    char* op = out;
    size_t ol = room;
    size = 0;
    if (iconv(cd, &ip, &il, &op, &ol) == static_cast<size_t>(-1)) {
        if (errno == EINVAL) return Converted::Incomplete;
        return Converted::NoCharacter;  // EILSEQ, or E2BIG: more than the room holds
    }
    // A stateful set may hold output back until its state is reset.
    if (iconv(cd, nullptr, nullptr, &op, &ol) == static_cast<size_t>(-1)) return Converted::NoCharacter;
    size = static_cast<size_t>(op - out);
    return size > 0 ? Converted::Ok : Converted::NoCharacter;
}

// A byte converted alone, from the initial state: what came of it.
struct Alone {
    Converted how;
    size_t size;
    char out[16];
};

// Its glyph, when it is one a glyph holds.
Converted glyph_of(const Alone& one, Glyph& g) {
    if (one.how == Converted::Ok && one.size > sizeof g.utf8) return Converted::NoCharacter;
    std::memcpy(g.utf8, one.out, one.size);
    g.size = static_cast<uint8_t>(one.size);
    return one.how;
}

// Whether byte `a` changes what the byte after it means: a shift or the
// start of an escape of a stateful set.  The two bytes must convert to
// what each converts to alone (each converted once, before).  (A byte
// that waits for the next alone never comes here: load() has refused its
// set already.)  `b` is a character alone: some_shift asks about no pair
// with one that is not.
bool shifts(iconv_t cd, const Alone alone[256], uint8_t a, uint8_t b) {
    const Alone &one = alone[a], &two = alone[b];
    assert(two.how == Converted::Ok);
    char both[16];
    size_t nb = 0;
    const uint8_t pair[2] = {a, b};
    Converted cb = convert_bytes(cd, pair, 2, both, nb);
    if (one.how != Converted::Ok) {
        // A byte that is no character alone, then one that is: a set whose
        // bytes stand alone refuses the pair or gives the second as it is.
        return cb == Converted::Incomplete ||
               (cb == Converted::Ok && (nb != two.size || std::memcmp(both, two.out, two.size) != 0));
    }
    return cb != Converted::Ok || nb != one.size + two.size || std::memcmp(both, one.out, one.size) != 0 ||
           std::memcmp(both + one.size, two.out, two.size) != 0;
}

// Whether `in` converts, from the initial state, to `want` exactly.
bool converts_to(iconv_t cd, const uint8_t* in, size_t n, std::string_view want) {
    std::string out(want.size() + 16, '\0');
    size_t size = 0;
    return convert_bytes(cd, in, n, out.data(), size, out.size()) == Converted::Ok &&
           std::string_view(out.data(), size) == want;
}

// Whether some byte shifts b after it.  The bytes that are characters
// alone are checked in one conversion, each of them with b after it, the
// whole to be what each converts to alone, over again (a call of iconv
// for each pair cost most of a set's loading); where it is not, and for
// each byte that is no character alone, pair by pair.
bool some_shift(iconv_t cd, const Alone alone[256], uint8_t b) {
    const Alone& after = alone[b];
    if (after.how != Converted::Ok) return false;  // (no pair with it tells a shift)
    uint8_t in[512];
    size_t n = 0;
    std::string want;
    for (int a = 0; a < 256; ++a) {
        if (alone[a].how != Converted::Ok) continue;
        in[n++] = static_cast<uint8_t>(a);
        in[n++] = b;
        want.append(alone[a].out, alone[a].size).append(after.out, after.size);
    }
    const bool all_alone = converts_to(cd, in, n, want);
    for (int a = 0; a < 256; ++a)
        if ((!all_alone || alone[a].how != Converted::Ok) && shifts(cd, alone, static_cast<uint8_t>(a), b)) return true;
    return false;
}

// Whether iconv can open any character set of its modules: a set the C
// library holds in its modules (never built in), which every installation
// of them has.
bool modules_present() {
    iconv_t cd = iconv_open("UTF-8", "ISO-8859-15");
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    iconv_close(cd);
    return true;
}

}  // namespace

const char* const Charset::unknown = "a character set unknown to iconv";
const char* const Charset::no_modules = "the C library's character-set modules (gconv) are not installed";
const char* const Charset::not_single = "a character set whose bytes are not one character each cannot be read";
const char* const Charset::not_ascii = "a character set that is not ASCII below 0x80 cannot be read";

const char* Charset::load(const char* name) {
    // iconv takes the empty name for the locale's set; a document's set is
    // named, never taken from where the converter happens to run.
    if (name[0] == 0 || std::strlen(name) >= sizeof name_) return unknown;
    std::strcpy(name_, name);
    iconv_t cd = iconv_open("UTF-8", name);
    if (cd == reinterpret_cast<iconv_t>(-1)) return modules_present() ? unknown : no_modules;
    const char* why = nullptr;
    Alone raw[256];
    Glyph alone[256] = {};
    Converted how[256];
    for (int b = 0; b < 256 && !why; ++b) {
        const auto byte = static_cast<uint8_t>(b);
        raw[b].how = convert_bytes(cd, &byte, 1, raw[b].out, raw[b].size);
        how[b] = glyph_of(raw[b], alone[b]);
        if (how[b] == Converted::Incomplete) why = not_single;
    }
    // Every byte stands for itself alone: none shifts the next one.
    for (uint8_t b : {uint8_t{'A'}, uint8_t{0xC1}})
        if (!why && some_shift(cd, raw, b)) why = not_single;
    for (int b = 0x20; b < 0x7F && !why; ++b)
        if (how[b] != Converted::Ok || alone[b].size != 1 || alone[b].utf8[0] != static_cast<char>(b)) why = not_ascii;
    iconv_close(cd);
    if (why) return why;
    for (int b = 0; b < 256; ++b) {
        Glyph& g = glyphs_[b];
        g = {};
        if (b < 0x80) {
            g.utf8[0] = static_cast<char>(b);
            g.size = 1;
            if (b < 0x20 && b != '\t' && b != '\f') set_bad(g);
            continue;
        }
        g = alone[b];
        if (how[b] != Converted::Ok || is_c1(g)) set_bad(g);
    }
    return nullptr;
}

}  // namespace seqconv
