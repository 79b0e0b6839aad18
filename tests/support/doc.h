// Building test documents from readable pieces instead of hex dumps:
//   doc("abc", mark(0x05), "def", seq(0x40, " 1 2 3 4 5"))
#pragma once

#include <cstdint>
#include <string>

namespace doctest {

inline std::string byte(int b) { return std::string(1, static_cast<char>(b)); }

// A short sequence: escape, code, escape.
inline std::string mark(int code) { return byte(0x7F) + byte(code) + byte(0x7F); }

// A symmetrical sequence: escape, code, payload, code, escape.
inline std::string seq(int code, const std::string& payload) {
    return byte(0x7F) + byte(code) + payload + byte(code) + byte(0x7F);
}

// A string parameter as the editor stores it: each blank as 0xFF.
inline std::string stored(std::string text) {
    for (char& c : text)
        if (c == ' ') c = static_cast<char>(0xFF);
    return text;
}

inline std::string doc() { return {}; }
template <class... Rest>
std::string doc(const std::string& first, const Rest&... rest) {
    return first + doc(rest...);
}

}  // namespace doctest
