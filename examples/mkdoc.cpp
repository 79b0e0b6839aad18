// mkdoc: builds a Vellumet document from a readable text description, so
// that the sample documents can be reviewed and edited as text.
//
//   mkdoc SOURCE [-o FILE]   write the document to FILE (standard output)
//   mkdoc SOURCE -c FILE     check that FILE holds exactly that document
//
// The description:
//
//   # comment        a line that begins with '#' is left out, line end and all
//   text             copied as it stands, line feeds included; a backslash at
//                    the end of a line joins the next line to it (no line feed)
//   {NAME}           a short sequence: 0x7F, the code byte, 0x7F
//   {NAME payload}   a symmetrical sequence: 0x7F, the code byte, the payload,
//                    the code byte again, 0x7F.  The payload is every byte after
//                    the one blank that follows the name, up to the closing
//                    brace, line ends included; in it '~' stands for a blank
//                    stored as 0xFF
//   {0xHH} {0xHH payload}   the same with the code byte given in hexadecimal
//   \{ \} \~ \\ \#   the character itself, in text and payloads alike
//   \xHH             the byte of that value
//
// NAME is the sequence's name as the programs' messages give it (BOLD,
// HEADBOTH, FILE_ID, KEYSTROKES...).  Two sequences carry raw bytes and are
// written with a payload of their own:
//
//   {SOFTSPACE n}    n dots: the four payload bytes 0, bits 6..0 of n shifted
//                    left by one, bits 13..7 of n shifted left by one, 0
//   {RULER L R tabs... | L R tabs...}
//                    the two 64-byte ruler records: left and right margin, up to
//                    thirty tab stops written !COL (type 1) or #COL (type 2),
//                    the other slots empty (0xFF 0x00), and the end marker
//                    0xFF 0xFF.  Without '|' the second record is the first.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "sequences.h"

namespace {

constexpr char ESC = 0x7F;
constexpr char STOREDBLANK = static_cast<char>(0xFF);

[[noreturn]] void fail(const std::string& where, const std::string& what) {
    std::cerr << "mkdoc: " << where << ": " << what << "\n";
    std::exit(2);
}

class Builder {
public:
    Builder(std::string src, std::string name) : src_(std::move(src)), name_(std::move(name)) {}

    std::string build() {
        bool linestart = true;
        while (pos_ < src_.size()) {
            char c = src_[pos_];
            if (linestart && c == '#') {
                size_t eol = src_.find('\n', pos_);
                pos_ = eol == std::string::npos ? src_.size() : eol + 1;
                ++line_;
                continue;
            }
            linestart = false;
            if (c == '\\' && pos_ + 1 < src_.size() && src_[pos_ + 1] == '\n') {
                pos_ += 2;  // a joined line
                ++line_;
                linestart = true;
                continue;
            }
            if (c == '{') {
                ++pos_;
                sequence();
                continue;
            }
            if (c == '}') fail(where(), "'}' with no '{' before it (write \\} for the character)");
            out_ += escaped(false);
            if (c == '\n') {
                ++line_;
                linestart = true;
            }
        }
        return out_;
    }

private:
    std::string where() const { return name_ + ":" + std::to_string(line_); }

    // One character of text or payload at pos_, escapes resolved.
    std::string escaped(bool payload) {
        char c = src_[pos_++];
        if (c == '~' && payload) return std::string(1, STOREDBLANK);
        if (c != '\\') return std::string(1, c);
        if (pos_ >= src_.size()) fail(where(), "'\\' at the end of the description");
        char e = src_[pos_++];
        if (e == 'x') {
            if (pos_ + 2 > src_.size() || !std::isxdigit(static_cast<unsigned char>(src_[pos_])) ||
                !std::isxdigit(static_cast<unsigned char>(src_[pos_ + 1])))
                fail(where(), "\\x needs two hexadecimal digits");
            int v = std::stoi(src_.substr(pos_, 2), nullptr, 16);
            pos_ += 2;
            return std::string(1, static_cast<char>(v));
        }
        if (std::strchr("{}~\\#", e)) return std::string(1, e);
        fail(where(), std::string("unknown escape \\") + e);
    }

    void sequence() {
        size_t start = pos_;
        while (pos_ < src_.size() && src_[pos_] != ' ' && src_[pos_] != '}') ++pos_;
        std::string name = src_.substr(start, pos_ - start);
        if (pos_ >= src_.size()) fail(where(), "{" + name + " is never closed");
        bool haspayload = src_[pos_] == ' ';
        if (haspayload) ++pos_;
        std::string payload;
        int startline = line_;
        while (haspayload) {
            if (pos_ >= src_.size()) fail(name_ + ":" + std::to_string(startline), "{" + name + " is never closed");
            if (src_[pos_] == '}') break;
            if (src_[pos_] == '\n') ++line_;
            payload += escaped(true);
        }
        ++pos_;  // '}'

        Sequence s = lookup(name);
        char code = static_cast<char>(s.code);
        bool named = s.name[0] != 0;
        if (named && s.form == Form::Short && haspayload)
            fail(where(), name + " is a short sequence and takes no payload");
        if (named && s.form != Form::Short && !haspayload) fail(where(), name + " needs a payload");
        out_ += ESC;
        out_ += code;
        if (haspayload) {
            if (s.form == Form::Dots) payload = dots(payload);
            if (s.form == Form::Rulers) payload = rulers(payload);
            out_ += payload;
            out_ += code;
        }
        out_ += ESC;
    }

    // A name of the table, or 0xHH for any code; that one has no name, and
    // its form follows from whether a payload is given.
    Sequence lookup(const std::string& name) {
        for (const Sequence& s : sequences)
            if (name == s.name) return s;
        if (name.size() == 4 && name[0] == '0' && name[1] == 'x' &&
            std::isxdigit(static_cast<unsigned char>(name[2])) && std::isxdigit(static_cast<unsigned char>(name[3]))) {
            int code = std::stoi(name.substr(2), nullptr, 16);
            return {"", code, Form::Symmetrical};
        }
        fail(where(), "no sequence is named '" + name + "'");
    }

    int number(std::istringstream& in, const std::string& what, int lo, int hi) {
        long v;
        if (!(in >> v) || v < lo || v > hi)
            fail(where(), what + " must be a number from " + std::to_string(lo) + " to " + std::to_string(hi));
        return static_cast<int>(v);
    }

    std::string dots(const std::string& payload) {
        std::istringstream in(payload);
        int n = number(in, "the dot count of SOFTSPACE", 0, (1 << 14) - 1);
        std::string b;
        b += '\0';
        b += static_cast<char>((n & 0x7F) << 1);
        b += static_cast<char>((n >> 7) << 1);
        b += '\0';
        return b;
    }

    std::string record(const std::string& text) {
        std::istringstream in(text);
        std::string b;
        b += static_cast<char>(number(in, "a ruler margin", 0, 255));
        b += static_cast<char>(number(in, "a ruler margin", 0, 255));
        int tabs = 0;
        for (std::string tab; in >> tab;) {
            if (++tabs > 30) fail(where(), "a ruler holds at most thirty tab stops");
            if (tab.size() < 2 || (tab[0] != '!' && tab[0] != '#'))
                fail(where(), "a tab stop is written !COLUMN or #COLUMN, not '" + tab + "'");
            std::istringstream col(tab.substr(1));
            b += static_cast<char>(tab[0] == '!' ? 1 : 2);
            b += static_cast<char>(number(col, "a tab column", 0, 255));
        }
        for (; tabs < 30; ++tabs) {
            b += STOREDBLANK;  // empty slot: type 0xFF
            b += '\0';
        }
        b += STOREDBLANK;  // end marker 0xFF 0xFF
        b += STOREDBLANK;
        return b;
    }

    std::string rulers(const std::string& payload) {
        size_t bar = payload.find('|');
        std::string first = payload.substr(0, bar);
        std::string second = bar == std::string::npos ? first : payload.substr(bar + 1);
        return record(first) + record(second);
    }

    std::string src_;
    std::string name_;
    std::string out_;
    size_t pos_ = 0;
    int line_ = 1;
};

std::string slurp(const char* path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) fail(path, "can't read");
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

void usage() {
    std::cerr << "usage: mkdoc SOURCE [-o FILE]\n       mkdoc SOURCE -c FILE\n";
    std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 4) usage();
    std::string doc = Builder(slurp(argv[1]), argv[1]).build();
    if (argc == 2) {
        std::cout.write(doc.data(), static_cast<std::streamsize>(doc.size()));
        return std::cout.flush() ? 0 : 1;
    }
    if (std::strcmp(argv[2], "-o") == 0) {
        std::ofstream f(argv[3], std::ios::binary);
        f.write(doc.data(), static_cast<std::streamsize>(doc.size()));
        if (!f.flush()) fail(argv[3], "can't write");
        return 0;
    }
    if (std::strcmp(argv[2], "-c") != 0) usage();
    std::string have = slurp(argv[3]);
    if (have == doc) return 0;
    size_t at = 0;
    while (at < have.size() && at < doc.size() && have[at] == doc[at]) ++at;
    std::cerr << "mkdoc: " << argv[3] << " differs from what " << argv[1] << " describes, from byte " << at << " on ("
              << have.size() << " bytes, described " << doc.size() << ")\n";
    return 1;
}
