// seqgen: large, well-formed Vellumet documents for measuring the two
// programs.  The same corpus, size and seed always give the same bytes.
//
//   seqgen CORPUS [MIB] [-s SEED] [-o FILE] [-v] [-d PERCENT | -e BYTES] [-n COUNT]
//
//   CORPUS  prose  a long report: a history header, headers and footers,
//                  section headings, paragraphs of words with sparse inline
//                  marks, footnotes and page marks (about 1% of the bytes
//                  in sequences)
//           dense  a merge-print catalogue: rulers, column and page
//                  settings, merge-print fields, conditions, index entries
//                  and tables (about 40% of the bytes in sequences)
//           plain  ASCII prose with LF line ends: no sequence and no
//                  control byte but the line feed
//           mix    a report whose sequences are spread through the text at
//                  a chosen density (-d or -e): attribute marks, soft
//                  hyphens and spaces, rows of numbers (page, column and
//                  font settings), strings (index entries, page marks,
//                  prompts), toggles, rulers, footnotes, headings and
//                  conditions, in a fixed mix of kinds
//   MIB     size in MiB (2^20 bytes, fractions allowed), exactly; 0 streams
//           without end until the reader goes away.  Default 512.
//   -s      seed, default 1
//   -o      write to FILE instead of standard output
//   -v      say on standard error how many bytes went into sequences
//   -d      mix: the share of the bytes in sequences, in per cent (default 5)
//   -e      mix: instead of a share, one sequence every BYTES bytes on average
//   -n      write COUNT documents into the folder FILE (-o, required), named
//           CORPUS-00000.doc and on, the i-th with seed SEED + i and a size
//           between half and one and a half times MIB
//
// The document is built of pieces (a paragraph, a footnote, a page mark,
// a table) that are never cut; when the next piece would overrun the size,
// the rest is filled with plain words, so any size gives a document that
// both programs read to its end without error or warning.  Block sequences
// always close before the next one opens, and the sequences that warn in
// the document body stand only in the header.
#include <fcntl.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

namespace {

// A document is written as raw bytes, and no program that the generator
// might start inherits its descriptor.
#ifdef _WIN32
constexpr int CREATEFLAGS = O_WRONLY | O_CREAT | O_TRUNC | O_BINARY | O_NOINHERIT;
#else
constexpr int CREATEFLAGS = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC;
#endif

// ---------------------------------------------------------------------------
// Deterministic choices: splitmix64, with our own range reduction so that
// the bytes do not depend on the standard library's distributions.

class Rng {
public:
    explicit Rng(uint64_t seed) : s_(seed) {}
    uint64_t next() {
        uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 .. n-1
    uint32_t below(uint32_t n) { return static_cast<uint32_t>(((next() >> 32) * n) >> 32); }
    // lo .. hi
    int range(int lo, int hi) { return lo + static_cast<int>(below(static_cast<uint32_t>(hi - lo + 1))); }
    // true with probability n in 10,000
    bool chance(uint32_t n) { return below(10000) < n; }

private:
    uint64_t s_;
};

// ---------------------------------------------------------------------------
// Words, most frequent first; picks lean towards the front of the list, so
// that the text has the short common words and the long rare ones of prose.

// clang-format off
constexpr std::string_view WORDS[] = {
    "the", "of", "and", "to", "a", "in", "is", "that", "for", "it", "as", "was", "with", "be",
    "by", "on", "not", "he", "this", "are", "or", "his", "from", "at", "which", "but", "have",
    "an", "had", "they", "you", "were", "their", "one", "all", "we", "can", "her", "has",
    "there", "been", "if", "more", "when", "will", "would", "who", "so", "no", "she", "other",
    "its", "may", "these", "about", "than", "into", "only", "them", "some", "time", "could",
    "new", "two", "any", "first", "such", "also", "over", "most", "then", "what", "those",
    "report", "survey", "year", "work", "under", "water", "county", "district", "between",
    "during", "should", "public", "number", "system", "program", "service", "development",
    "increase", "committee", "department", "management", "production", "agricultural",
    "estimated", "available", "following", "according", "established", "construction",
    "population", "conditions", "information", "requirements", "responsibility",
    "administration", "recommendations", "approximately", "transportation", "characteristics",
    "field", "river", "valley", "station", "records", "season", "average", "measured", "rainfall",
    "supply", "storage", "reservoir", "irrigation", "acres", "crops", "cost", "funds", "budget",
    "plan", "study", "data", "table", "figure", "section", "chapter", "appendix", "total",
    "annual", "monthly", "level", "rate", "growth", "demand", "area", "region", "local", "state",
    "federal", "office", "staff", "members", "board", "meeting", "review", "results", "method",
    "analysis", "sample", "sites", "north", "south", "east", "west", "upper", "lower", "main",
    "small", "large", "high", "low", "early", "late", "long", "short", "good", "poor", "each",
    "every", "several", "many", "much", "well", "made", "used", "found", "shown", "given",
    "taken", "based", "reported", "completed", "continued", "improved", "reduced", "required",
    "provided", "expected", "observed", "recorded", "compared", "mid-season", "well-known",
    "e.g.", "i.e.", "per", "cent", "1985", "1986", "1987", "12", "40", "250", "3.5", "No.",
};
// clang-format on
constexpr uint32_t NWORDS = sizeof WORDS / sizeof WORDS[0];

std::string_view word(Rng& r) {
    // The product of two uniform picks favours small indices.
    uint32_t a = r.below(NWORDS), b = r.below(NWORDS);
    return WORDS[(static_cast<uint64_t>(a) * b) / NWORDS];
}

constexpr char PUNCT[] = {',', ',', ',', ';', ':'};

// ---------------------------------------------------------------------------
// The output: a fixed buffer, written in large blocks; an exact limit.

class Out {
public:
    // Starts a document of `limit` bytes on fd, UINT64_MAX for no end.
    void start(int fd, uint64_t limit) {
        fd_ = fd;
        limit_ = limit;
        total_ = 0;
        used_ = 0;
    }
    uint64_t left() const { return limit_ - total_; }
    bool endless() const { return limit_ == UINT64_MAX; }
    void put(std::string_view s) {
        total_ += s.size();
        while (!s.empty()) {
            size_t n = std::min(s.size(), sizeof buf_ - used_);
            std::memcpy(buf_ + used_, s.data(), n);
            used_ += n;
            s.remove_prefix(n);
            if (used_ == sizeof buf_) flush();
        }
    }
    void flush() {
        const char* p = buf_;
        while (used_ > 0) {
            ssize_t w = write(fd_, p, used_);
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) {
                // The reader went away (an endless stream into a pipe): done.
                if (errno == EPIPE) _exit(0);
                std::perror("seqgen: write");
                _exit(1);
            }
            p += w;
            used_ -= static_cast<size_t>(w);
        }
    }

private:
    int fd_ = 1;
    uint64_t limit_ = 0;
    uint64_t total_ = 0;
    size_t used_ = 0;
    char buf_[1 << 20];
};

// ---------------------------------------------------------------------------
// Building pieces.  Every sequence goes through seq() or mark(), which keep
// the count of sequences and of their bytes for -v and for the mix.

class Piece {
public:
    std::string s;
    uint64_t seqbytes = 0;
    uint64_t seqs = 0;

    void text(std::string_view t) { s += t; }
    void ch(char c) { s += c; }
    void mark(int code) {
        s += '\x7F';
        s += static_cast<char>(code);
        s += '\x7F';
        seqbytes += 3;
        ++seqs;
    }
    void seq(int code, std::string_view payload) {
        s += '\x7F';
        s += static_cast<char>(code);
        s += payload;
        s += static_cast<char>(code);
        s += '\x7F';
        seqbytes += 4 + payload.size();
        ++seqs;
    }
    void clear() {
        s.clear();
        seqbytes = 0;
        seqs = 0;
    }
};

// A string parameter as the editor stores it: blanks as 0xFF.
std::string stored(std::string_view t) {
    std::string s(t);
    for (char& c : s)
        if (c == ' ') c = '\xFF';
    return s;
}

std::string num(long v) { return std::to_string(v); }

// An index entry's subentry "none" and its boldface flag.
constexpr std::string_view NOSUB{"\0", 1};
constexpr std::string_view BOLDFACE{"\x01", 1};

// Numbers, each preceded by a blank.  (A braced list is evaluated left to
// right, so the random picks in it come in the same order everywhere.)
std::string nums(std::initializer_list<long> v) {
    std::string s;
    for (long n : v) {
        s += ' ';
        s += num(n);
    }
    return s;
}

// String parameters as stored, each preceded by a blank, and the blank
// that must stand between the last one and the closing code.
std::string strs(std::initializer_list<std::string_view> v) {
    std::string s;
    for (std::string_view t : v) {
        s += ' ';
        s += stored(t);
    }
    s += ' ';
    return s;
}

// A few words joined by blanks.
std::string phrase(Rng& r, int lo, int hi) {
    std::string s;
    for (int i = r.range(lo, hi); i > 0; --i) {
        if (!s.empty()) s += ' ';
        s += word(r);
    }
    return s;
}

std::string capital(std::string s) {
    if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 'a' + 'A');
    return s;
}

// The codes in use.
// clang-format off
enum : int {
    SOFTSPACE = 0x02, ITALIC = 0x04, BOLD = 0x05, UNDERLINE = 0x06, SUPER = 0x09,
    MARKPAGE = 0x0B, REFER = 0x0C, PAUSE = 0x0E, NONBREAK = 0x10, INDEX = 0x12, CENTER = 0x13,
    LINDENT = 0x14, BUNDENT = 0x17, FOOTNOTE = 0x1A, FONT = 0x1C, COLOR = 0x1D,
    SOFTHYPHEN = 0x1E, FILE_ID = 0x20, RELEASE = 0x21, CREATE = 0x2A, LAST_MOD = 0x2B,
    KEYSTROKES = 0x2C, TITLE = 0x2D, AUTHOR = 0x2E, OPERATOR = 0x2F, DISTRIBUTION = 0x30,
    KEYWORDS = 0x31, HCOMMENT = 0x32, HEADBOTH = 0x42, FOOTBOTH = 0x45, COMMENT = 0x46,
    HARDPAGE = 0x47, SOFTPAGE = 0x48, NEED = 0x49, PAGENUM = 0x4A, READV = 0x4B, DATAF = 0x4C,
    SETV = 0x4D, REPEAT = 0x4E, ASKV = 0x4F, DISP = 0x50, INSERTF = 0x51, CNDSHN = 0x52,
    OTHRWIS = 0x53, ENDCND = 0x54, NXTCPY = 0x55, PGNMFORM = 0x57, SOFTCOL = 0x58,
    HARDCOL = 0x59, NCOL = 0x5A, RULER = 0x5B, EVENPOFF = 0x5C, ODDPOFF = 0x5D, HEADOFF = 0x5E,
    FOOTOFF = 0x5F, COLUMNS = 0x60, LPERPAGE = 0x61, TJUSTIFY = 0x62, TSPELL = 0x63,
    THYPHEN = 0x65, TUNDGAPS = 0x66, TNOTES = 0x68, HEIGHT = 0x69, TRAY = 0x6A, LEVEL1 = 0x6B,
    LEVEL2 = 0x6C, TABLE = 0x72, LEV1NUM = 0x74, HISTBOT = 0x75, TOP = 0x76,
};
// clang-format on

// A block: the opening sequence, what `inside` adds, the closing sequence.
template <class F>
void block(Piece& p, int code, Rng& r, F inside) {
    std::string params = nums({r.range(0, 9), r.range(0, 9), r.range(0, 99), r.range(0, 999), r.range(0, 999)});
    p.seq(code, params);
    inside();
    p.seq(code, params);
}

// A ruler: two records of margins and thirty tab slots.
std::string rulerpayload(Rng& r) {
    std::string rec;
    int left = r.range(1, 10), right = r.range(60, 80);
    rec += static_cast<char>(left);
    rec += static_cast<char>(right);
    int tabs = r.range(0, 12), col = left;
    for (int i = 0; i < 30; ++i) {
        if (i < tabs) {
            col += r.range(3, 8);
            rec += static_cast<char>(r.range(1, 2));
            rec += static_cast<char>(col);
        } else {
            rec += '\xFF';
            rec += '\0';
        }
    }
    rec += "\xFF\xFF";
    return rec + rec;
}

// The history header: FILE_ID, the history sequences, HISTBOT.  `extra`
// adds settings that may stand only before TOP; then TOP follows.
template <class F>
void header(Piece& p, Rng& r, std::string_view title, F extra) {
    std::string id = strs({"C:\\DOCS\\REPORT.DOC", "LASER PS"});
    id.pop_back();  // the number follows the second string after one blank
    p.seq(FILE_ID, id + nums({r.range(1, 999999)}));
    p.seq(RELEASE, " 4.20 ");
    p.seq(CREATE, nums({1986, r.range(1, 12), r.range(1, 28)}));
    p.seq(LAST_MOD, nums({1988, r.range(1, 12), r.range(1, 28)}));
    p.seq(KEYSTROKES, nums({r.range(100000, 9999999), r.range(100, 99999)}));
    p.seq(TITLE, strs({title}));
    p.seq(AUTHOR, strs({"M. Ortolan"}));
    p.seq(OPERATOR, strs({"Word Processing Centre"}));
    p.seq(DISTRIBUTION, strs({"Board of Directors", "District Engineer", "Planning Office", "Library", "File"}));
    p.seq(KEYWORDS, " water supply storage irrigation survey ");
    p.seq(HCOMMENT, strs({"Final text as approved by the committee"}));
    extra();
    p.mark(HISTBOT);
    p.text("\r\n");
    p.mark(TOP);
}

// ---------------------------------------------------------------------------
// The corpora

class Corpus {
public:
    Corpus(Rng& r) : r_(r) {}
    virtual ~Corpus() = default;
    virtual void opening(Piece& p) = 0;
    virtual void next(Piece& p) = 0;  // the next piece of the body

protected:
    Rng& r_;
};

// Lines of words, wrapped at a width, with an optional hook that may put
// a mark or sequence around or after each word.
struct Lines {
    int col = 0;
    int width = 72;
    const char* eol = "\r\n";
    int lines = 0;  // line ends written
    void newline(Piece& p) {
        p.text(eol);
        col = 0;
        ++lines;
    }
    void space(Piece& p, int need) {
        if (col > 0 && col + 1 + need > width) {
            newline(p);
        } else if (col > 0) {
            p.ch(' ');
            ++col;
        }
    }
};

class Prose : public Corpus {
public:
    using Corpus::Corpus;

    void opening(Piece& p) override {
        header(p, r_, "Annual Report of the Water Survey", [&] {
            p.seq(LPERPAGE, nums({66}));
            p.seq(HEADOFF, nums({3}));
            p.seq(FOOTOFF, nums({3, 4}));
        });
        block(p, HEADBOTH, r_, [&] { p.text("Annual Report of the Water Survey\r\n"); });
        block(p, FOOTBOTH, r_, [&] { p.text("Page "); });
        p.text("\r\n");
    }

    void next(Piece& p) override {
        if (chapterleft_ <= 0) {
            heading(p);
            chapterleft_ = r_.range(40, 120);
        }
        paragraph(p);
        --chapterleft_;
        if (chapterleft_ <= 0 && r_.chance(5000)) {
            p.seq(HARDPAGE, nums({r_.range(1, 300), 66, 54, 0}));
            ln_.lines = 0;
        }
    }

private:
    Lines ln_;
    int chapterleft_ = 0;
    int chapter_ = 0;

    void heading(Piece& p) {
        ++chapter_;
        block(p, LEVEL1, r_, [&] { p.text(num(chapter_) + ". " + capital(phrase(r_, 2, 6)) + "\r\n"); });
        p.text("\r\n");
        ln_.lines += 2;
    }

    // One word of running text, perhaps with a mark.
    void oneword(Piece& p) {
        std::string_view w = word(r_);
        ln_.space(p, static_cast<int>(w.size()));
        uint32_t k = r_.below(10000);
        if (k < 30) {  // an emphasised word
            int code = k < 15 ? ITALIC : k < 24 ? BOLD : UNDERLINE;
            p.mark(code);
            p.text(w);
            p.mark(code);
        } else if (k < 40) {  // a soft hyphen inside a long word
            if (w.size() < 8) {
                p.text(w);
            } else {
                size_t cut = w.size() / 2;
                p.text(w.substr(0, cut));
                p.mark(SOFTHYPHEN);
                p.text(w.substr(cut));
            }
        } else if (k < 42) {  // a footnote after the word
            p.text(w);
            footnote(p);
        } else if (k < 44) {  // an index entry
            p.text(w);
            p.seq(INDEX, strs({w, NOSUB, "x"}));
        } else {
            p.text(w);
        }
        ln_.col += static_cast<int>(w.size());
    }

    void footnote(Piece& p) {
        block(p, FOOTNOTE, r_, [&] {
            p.text(capital(phrase(r_, 4, 16)));
            p.text(".");
        });
    }

    void sentence(Piece& p) {
        int n = r_.range(5, 24);
        for (int i = 0; i < n; ++i) {
            oneword(p);
            if (i + 1 < n && r_.chance(800)) {
                p.ch(PUNCT[r_.below(sizeof PUNCT)]);
                ++ln_.col;
            }
        }
        p.ch('.');
        ++ln_.col;
    }

    void paragraph(Piece& p) {
        ln_.width = r_.range(64, 76);
        for (int n = r_.range(2, 8); n > 0; --n) sentence(p);
        ln_.newline(p);
        ln_.newline(p);
        if (ln_.lines >= 54) {
            p.seq(SOFTPAGE, nums({r_.range(1, 300), 66, 54, 0}));
            ln_.lines = 0;
        }
    }
};

class Plain : public Corpus {
public:
    using Corpus::Corpus;
    void opening(Piece&) override {}
    void next(Piece& p) override {
        ln_.eol = "\n";
        ln_.width = r_.range(60, 78);
        for (int n = r_.range(2, 8); n > 0; --n) {
            for (int i = r_.range(5, 24); i > 0; --i) {
                std::string_view w = word(r_);
                ln_.space(p, static_cast<int>(w.size()));
                p.text(w);
                ln_.col += static_cast<int>(w.size());
                if (i > 1 && r_.chance(800)) {
                    p.ch(PUNCT[r_.below(sizeof PUNCT)]);
                    ++ln_.col;
                }
            }
            p.ch('.');
            ++ln_.col;
        }
        ln_.newline(p);
        ln_.newline(p);
    }

private:
    Lines ln_;
};

// A merge-print catalogue: each piece is one record of a price list or a
// form letter, framed by the settings, merge fields and rulers that such a
// document carries.
class Dense : public Corpus {
public:
    using Corpus::Corpus;

    void opening(Piece& p) override {
        header(p, r_, "Parts Catalogue and Price List", [&] {
            p.seq(COLUMNS, nums({1, 4, 3}));
            p.seq(TJUSTIFY, "01");
            p.seq(TNOTES, "01");
        });
        p.seq(DATAF, strs({"C:\\DATA\\PARTS.DAT"}));
        p.seq(READV, " PART,DESC,PRICE,QTY,NOTE ");
        p.text("\r\n");
    }

    void next(Piece& p) override {
        switch (r_.below(4)) {
            case 0: table(p); break;
            case 1: letter(p); break;
            case 2: columns(p); break;
            default: entries(p); break;
        }
    }

private:
    // A table under its own ruler: rows of tab-separated fields.
    void table(Piece& p) {
        p.seq(RULER, rulerpayload(r_));
        block(p, TABLE, r_, [&] {
            p.mark(CENTER);
            p.mark(BOLD);
            p.text(capital(phrase(r_, 2, 4)));
            p.mark(BOLD);
            p.text("\r\n");
            for (int n = r_.range(3, 10); n > 0; --n) {
                p.text(num(r_.range(1000, 99999)));
                p.ch('\t');
                p.text(word(r_));
                p.ch('\t');
                bool font = r_.chance(5000);
                if (font) p.seq(FONT, nums({r_.range(1, 12), r_.range(1, 12)}));
                p.text(num(r_.range(1, 999)));
                p.ch('.');
                p.text(num(r_.range(10, 99)));
                if (font) p.seq(FONT, nums({r_.range(1, 12), r_.range(1, 12)}));
                p.ch('\t');
                if (r_.chance(5000)) p.seq(INDEX, strs({word(r_), word(r_), r_.chance(3000) ? BOLDFACE : "x"}));
                p.text(phrase(r_, 2, 8));
                p.text("\r\n");
            }
        });
        p.seq(NEED, nums({r_.range(2, 12)}));
        p.text("\r\n");
    }

    // A form letter: prompts, variables, a condition, a repeat, next copy.
    void letter(Piece& p) {
        p.seq(ASKV, " DATE " + stored("Date of the letter") + nums({r_.range(8, 20)}));
        p.seq(SETV, " CUSTNAME NAME ");
        p.seq(DISP, strs({"Printing letters for", word(r_)}));
        p.text("Dear ");
        p.seq(MARKPAGE, " NAME ");
        p.text(",\r\n\r\n");
        p.mark(LINDENT);
        p.text(capital(phrase(r_, 8, 20)) + ".\r\n");
        p.text(capital(phrase(r_, 8, 20)) + ".\r\n");
        p.seq(CNDSHN, strs({"QTY > " + num(r_.range(1, 99))}));
        p.text(capital(phrase(r_, 4, 10)) + ".");
        p.mark(OTHRWIS);
        p.text(capital(phrase(r_, 4, 10)) + ".");
        p.mark(ENDCND);
        p.text("\r\n");
        p.seq(REPEAT, strs({num(r_.range(1, 99))}));
        p.seq(SOFTSPACE, std::string("\0\x2A\x03\0", 4));
        p.text("See page ");
        p.seq(REFER, " NAME");
        p.seq(BUNDENT, nums({r_.range(1, 9), r_.range(10, 40)}));
        p.text("\r\n");
        p.seq(INSERTF, strs({"C:\\DOCS\\TERMS.DOC"}));
        p.mark(PAUSE);
        p.mark(NXTCPY);
        p.seq(HARDPAGE, nums({r_.range(1, 300), 66, 54, 0}));
        p.text("\r\n");
    }

    // Column and page settings around a run of two-column text.
    void columns(Piece& p) {
        p.seq(NCOL, nums({2, 1, r_.range(100, 9999), r_.range(1, 999), r_.range(100, 9999), r_.range(100, 9999),
                          r_.range(1, 999), 1, 0}));
        p.seq(LPERPAGE, nums({r_.range(50, 66), r_.range(50, 66)}));
        p.seq(EVENPOFF, nums({r_.range(0, 20)}));
        p.seq(ODDPOFF, nums({r_.range(0, 20), r_.range(0, 20)}));
        p.seq(HEIGHT, nums({r_.range(1, 12), r_.range(1, 12)}));
        p.seq(TRAY, nums({1, 2}));
        p.seq(PGNMFORM, nums({r_.range(1, 5)}));
        p.seq(PAGENUM, nums({r_.range(1, 400)}));
        p.seq(THYPHEN, "1");
        p.seq(TUNDGAPS, "10");
        p.seq(TSPELL, "01");
        p.text(capital(phrase(r_, 15, 40)) + ".\r\n");
        p.seq(SOFTCOL, nums({r_.range(1, 99), 66, 54, 1, 100, 200, 300, 10, 1}));
        p.text(capital(phrase(r_, 10, 30)) + ".\r\n");
        p.seq(HARDCOL, nums({r_.range(1, 99), 66, 54, 2, 100, 200, 300, 10, 1}));
        p.seq(COLOR, nums({r_.range(0, 15), r_.range(0, 15)}));
        p.mark(SUPER);
        p.text(num(r_.range(1, 9)));
        p.mark(SUPER);
        p.mark(NONBREAK);
        p.text(capital(phrase(r_, 6, 14)) + ".\r\n");
        p.seq(SOFTPAGE, nums({r_.range(1, 300), 66, 54, 0}));
        p.seq(LEV1NUM, nums({r_.range(1, 40)}));
    }

    // Index entries and cross-references in a short list.
    void entries(Piece& p) {
        block(p, LEVEL2, r_, [&] { p.text(capital(phrase(r_, 2, 5)) + "\r\n"); });
        for (int n = r_.range(2, 6); n > 0; --n) {
            std::string_view w = word(r_);
            p.text(w);
            p.seq(INDEX, strs({w, NOSUB, r_.chance(5000) ? BOLDFACE : "x"}));
            p.text(" ... ");
            p.seq(MARKPAGE, strs({word(r_)}));
            p.text(capital(phrase(r_, 6, 16)) + ".\r\n");
        }
        block(p, COMMENT, r_, [&] { p.text(capital(phrase(r_, 4, 10)) + ".\r\n"); });
    }
};

// A report with its sequences spread through the running text at a chosen
// density.  After each word it asks whether a sequence is due: for a share
// of the bytes, when the sequences' bytes so far fall below that share of
// all the bytes so far; for a spacing, when the bytes so far reach the
// spacing times one more than the sequences so far.  (A block, a pair of
// marks or a condition is two or three sequences.)
// Each sequence is of a kind drawn from one fixed mix, so that every
// density carries the same kinds; a block holds its own text and closes
// within the piece, so blocks never nest.
class Mix : public Corpus {
public:
    // share: of the bytes in sequences (0 to 1); every: bytes a sequence
    // on average, or 0 to hold the share instead.
    Mix(Rng& r, double share, double every) : Corpus(r), share_(share), every_(every) {}

    void opening(Piece& p) override {
        header(p, r_, "Survey of Water Rights and Allocations", [&] {
            p.seq(LPERPAGE, nums({66}));
            p.seq(FOOTOFF, nums({3, 4}));
        });
        p.text("\r\n");
        account(p);
    }

    // Words up to the end of the paragraph or until a sequence is due.
    void next(Piece& p) override {
        for (;;) {
            bool end = running(p);
            if (due(p)) {
                sequence(p);
                break;
            }
            if (end) break;
        }
        account(p);
    }

private:
    double share_;
    double every_;
    uint64_t total_ = 0;     // bytes in the pieces made so far
    uint64_t seqbytes_ = 0;  // of them in sequences
    uint64_t seqs_ = 0;      // sequences so far
    Lines ln_;
    int words_ = 0;      // words left in the sentence
    int sentences_ = 0;  // sentences left in the paragraph
    int chapter_ = 0;

    void account(const Piece& p) {
        total_ += p.s.size();
        seqbytes_ += p.seqbytes;
        seqs_ += p.seqs;
    }

    bool due(const Piece& p) {
        double total = static_cast<double>(total_ + p.s.size());
        if (every_ > 0) return total >= every_ * static_cast<double>(seqs_ + p.seqs + 1);
        return static_cast<double>(seqbytes_ + p.seqbytes) < share_ * total;
    }

    // One word of running text: sentences of 5 to 24 words, paragraphs of
    // 2 to 8 sentences, lines wrapped at 64 to 76 columns.  True at the end
    // of a paragraph.
    bool running(Piece& p) {
        std::string_view w = word(r_);
        if (sentences_ == 0) {
            sentences_ = r_.range(2, 8);
            ln_.width = r_.range(64, 76);
        }
        if (words_ == 0) words_ = r_.range(5, 24);
        ln_.space(p, static_cast<int>(w.size()));
        p.text(w);
        ln_.col += static_cast<int>(w.size());
        if (--words_ > 0) {
            if (r_.chance(800)) {
                p.ch(PUNCT[r_.below(sizeof PUNCT)]);
                ++ln_.col;
            }
            return false;
        }
        p.ch('.');
        ++ln_.col;
        if (--sentences_ > 0) return false;
        ln_.newline(p);
        ln_.newline(p);
        return true;
    }

    // Sequences that stand on a line of their own start one.
    void linestart(Piece& p) {
        if (ln_.col > 0) ln_.newline(p);
    }

    void sequence(Piece& p) {
        uint32_t k = r_.below(100);
        if (k < 24)
            emphasis(p);
        else if (k < 32)
            hyphen(p);
        else if (k < 36)
            p.seq(SOFTSPACE, std::string("\0\x2A\x03\0", 4));
        else if (k < 54)
            numbers(p);
        else if (k < 70)
            strings(p);
        else if (k < 75)
            toggle(p);
        else if (k < 83)
            footnote(p);
        else if (k < 89)
            heading(p);
        else if (k < 92)
            ruler(p);
        else if (k < 96)
            condition(p);
        else
            p.mark(k < 98 ? NONBREAK : LINDENT);
    }

    // An attribute around the next word, or a superscript number.
    void emphasis(Piece& p) {
        static constexpr int CODES[] = {ITALIC, ITALIC, BOLD, BOLD, UNDERLINE, SUPER};
        int code = CODES[r_.below(6)];
        ln_.space(p, 6);
        p.mark(code);
        std::string w = code == SUPER ? num(r_.range(1, 99)) : std::string(word(r_));
        p.text(w);
        p.mark(code);
        ln_.col += static_cast<int>(w.size());
    }

    // A soft hyphen in the middle of a long word.
    void hyphen(Piece& p) {
        std::string_view w = word(r_);
        while (w.size() < 8) w = word(r_);
        ln_.space(p, static_cast<int>(w.size()));
        p.text(w.substr(0, w.size() / 2));
        p.mark(SOFTHYPHEN);
        p.text(w.substr(w.size() / 2));
        ln_.col += static_cast<int>(w.size());
    }

    // A setting of page, column, font or colour, with its numbers.
    void numbers(Piece& p) {
        switch (r_.below(12)) {
            case 0: p.seq(FONT, nums({r_.range(1, 12), r_.range(1, 12)})); break;
            case 1: p.seq(COLOR, nums({r_.range(0, 15), r_.range(0, 15)})); break;
            case 2: p.seq(LPERPAGE, nums({r_.range(50, 66), r_.range(50, 66)})); break;
            case 3: p.seq(EVENPOFF, nums({r_.range(0, 20)})); break;
            case 4: p.seq(ODDPOFF, nums({r_.range(0, 20), r_.range(0, 20)})); break;
            case 5: p.seq(HEIGHT, nums({r_.range(1, 12), r_.range(1, 12)})); break;
            case 6: p.seq(PAGENUM, nums({r_.range(1, 400)})); break;
            case 7: p.seq(BUNDENT, nums({r_.range(1, 9), r_.range(10, 40)})); break;
            case 8: p.seq(NEED, nums({r_.range(2, 12)})); break;
            case 9: p.seq(SOFTPAGE, nums({r_.range(1, 300), 66, 54, 0})); break;
            case 10:
                p.seq(NCOL, nums({2, 1, r_.range(100, 9999), r_.range(1, 999), r_.range(100, 9999), r_.range(100, 9999),
                                  r_.range(1, 999), 1, 0}));
                break;
            default: p.seq(SOFTCOL, nums({r_.range(1, 99), 66, 54, 1, 100, 200, 300, 10, 1})); break;
        }
    }

    // An index entry or page mark after a word, a reference, a prompt.
    void strings(Piece& p) {
        std::string_view w = word(r_);
        switch (r_.below(5)) {
            case 0:
            case 1: p.seq(INDEX, strs({w, NOSUB, r_.chance(3000) ? BOLDFACE : "x"})); break;
            case 2: p.seq(MARKPAGE, strs({w})); break;
            case 3: p.seq(REFER, " NAME"); break;
            default: p.seq(DISP, strs({"Printing section", w})); break;
        }
    }

    void toggle(Piece& p) {
        switch (r_.below(5)) {
            case 0: p.seq(THYPHEN, "1"); break;
            case 1: p.seq(TUNDGAPS, "10"); break;
            case 2: p.seq(TSPELL, "01"); break;
            case 3: p.seq(TJUSTIFY, "01"); break;
            default: p.seq(TNOTES, "01"); break;
        }
    }

    void footnote(Piece& p) {
        block(p, FOOTNOTE, r_, [&] { p.text(capital(phrase(r_, 4, 16)) + "."); });
    }

    // A numbered heading, a subheading or a comment, on lines of their own.
    void heading(Piece& p) {
        linestart(p);
        switch (r_.below(3)) {
            case 0:
                ++chapter_;
                block(p, LEVEL1, r_, [&] { p.text(num(chapter_) + ". " + capital(phrase(r_, 2, 6)) + "\r\n"); });
                break;
            case 1: block(p, LEVEL2, r_, [&] { p.text(capital(phrase(r_, 2, 5)) + "\r\n"); }); break;
            default: block(p, COMMENT, r_, [&] { p.text(capital(phrase(r_, 4, 10)) + ".\r\n"); }); break;
        }
        ln_.newline(p);
    }

    void ruler(Piece& p) {
        linestart(p);
        p.seq(RULER, rulerpayload(r_));
    }

    // A condition of a merge print with the text of either case.
    void condition(Piece& p) {
        ln_.space(p, 0);
        p.seq(CNDSHN, strs({"QTY > " + num(r_.range(1, 99))}));
        p.text(capital(phrase(r_, 2, 6)) + ".");
        p.mark(OTHRWIS);
        p.text(capital(phrase(r_, 2, 6)) + ".");
        p.mark(ENDCND);
        ln_.col += 40;
    }
};

// Plain words for the last bytes, cut to exactly n.
void fill(Out& out, Rng& r, uint64_t n) {
    std::string s;
    while (s.size() < n) {
        s += word(r);
        s += s.size() % 70 < 8 ? '\n' : ' ';
    }
    s.resize(static_cast<size_t>(n));
    out.put(s);
}

// What went into a document, for -v.
struct Made {
    uint64_t bytes = 0;
    uint64_t seqbytes = 0;
    uint64_t seqs = 0;
};

struct Options {
    std::string_view corpus;
    uint64_t seed = 1;
    double share = 0.05;  // mix: of the bytes in sequences
    double every = 0;     // mix: bytes a sequence, or 0 to hold the share
};

// One document of `limit` bytes (UINT64_MAX: endless) on fd.
Made generate(Out& out, int fd, uint64_t limit, const Options& o, uint64_t seed) {
    out.start(fd, limit);
    Rng r(seed);
    Prose prose(r);
    Dense dense(r);
    Plain plain(r);
    Mix mix(r, o.share, o.every);
    Corpus& c = o.corpus == "prose"   ? static_cast<Corpus&>(prose)
                : o.corpus == "dense" ? static_cast<Corpus&>(dense)
                : o.corpus == "plain" ? static_cast<Corpus&>(plain)
                                      : static_cast<Corpus&>(mix);
    Made made;
    made.bytes = limit;
    Piece p;
    c.opening(p);
    for (;;) {
        if (p.s.size() > out.left()) {
            fill(out, r, out.left());
            break;
        }
        out.put(p.s);
        made.seqbytes += p.seqbytes;
        made.seqs += p.seqs;
        if (!out.endless() && out.left() == 0) break;
        p.clear();
        c.next(p);
    }
    out.flush();
    return made;
}

[[noreturn]] void usage() {
    std::fputs(
        "usage: seqgen prose|dense|plain|mix [MIB] [-s SEED] [-o FILE] [-v]\n"
        "              [-d PERCENT | -e BYTES] [-n COUNT]\n"
        "  MIB: size in MiB (default 512); 0: no end, until the reader goes away\n"
        "  -d: mix, per cent of the bytes in sequences (default 5)\n"
        "  -e: mix, one sequence every BYTES bytes on average instead\n"
        "  -n: COUNT documents of about MIB each into the folder -o names\n",
        stderr);
    std::exit(2);
}

}  // namespace

// A positive number from the command line, or the usage message.
double positive(const char* a, bool zero) {
    char* end = nullptr;
    double v = std::strtod(a, &end);
    if (end == a || *end || v < 0 || (v == 0 && !zero)) usage();
    return v;
}

void report(const char* name, const Made& m) {
    double bytes = static_cast<double>(m.bytes);
    std::fprintf(stderr, "seqgen: %s, %llu bytes, %.2f%% of them in sequences, %llu sequences", name,
                 static_cast<unsigned long long>(m.bytes), 100.0 * static_cast<double>(m.seqbytes) / bytes,
                 static_cast<unsigned long long>(m.seqs));
    if (m.seqs > 0) std::fprintf(stderr, ", one every %.0f bytes", bytes / static_cast<double>(m.seqs));
    std::fputc('\n', stderr);
}

// COUNT documents into a folder, sizes drawn between half and one and a
// half times the size given, each with a seed of its own.
int many(const char* dir, uint64_t count, double mib, const Options& o, bool verbose) {
    static Out out;
    Rng sizes(o.seed);
    Made all;
    for (uint64_t i = 0; i < count; ++i) {
        char name[4096];
        std::snprintf(name, sizeof name, "%s/%.*s-%05llu.doc", dir, static_cast<int>(o.corpus.size()), o.corpus.data(),
                      static_cast<unsigned long long>(i));
        int fd = open(name, CREATEFLAGS, 0644);
        if (fd < 0) {
            std::perror(name);
            return 1;
        }
        double scale = 0.5 + sizes.below(1001) / 1000.0;
        uint64_t limit = static_cast<uint64_t>(mib * scale * 1048576.0 + 0.5);
        Made m = generate(out, fd, limit, o, o.seed + i);
        all.bytes += m.bytes;
        all.seqbytes += m.seqbytes;
        all.seqs += m.seqs;
        if (close(fd) != 0) {
            std::perror(name);
            return 1;
        }
    }
    if (verbose && all.bytes > 0) report(dir, all);
    return 0;
}

int main(int argc, char** argv) {
    Options o;
    const char* file = nullptr;
    double mib = 512;
    uint64_t count = 0;
    bool verbose = false;
    bool sized = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        bool value = i + 1 < argc;
        if (a == "-s" && value) {
            o.seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (a == "-o" && value) {
            file = argv[++i];
        } else if (a == "-d" && value) {
            o.share = positive(argv[++i], true) / 100;
            if (o.share >= 1) usage();
        } else if (a == "-e" && value) {
            o.every = positive(argv[++i], false);
        } else if (a == "-n" && value) {
            count = static_cast<uint64_t>(positive(argv[++i], false));
        } else if (a == "-v") {
            verbose = true;
        } else if (o.corpus.empty() && (a == "prose" || a == "dense" || a == "plain" || a == "mix")) {
            o.corpus = a;
        } else if (!o.corpus.empty() && !sized) {
            mib = positive(argv[i], true);
            sized = true;
        } else {
            usage();
        }
    }
    if (o.corpus.empty()) usage();
#ifdef _WIN32
    _setmode(1, O_BINARY);  // standard output starts as text there
#else
    std::signal(SIGPIPE, SIG_IGN);
#endif
    if (count > 0) {
        if (!file || mib == 0) usage();
        return many(file, count, mib, o, verbose);
    }

    int fd = 1;
    if (file) {
        fd = open(file, CREATEFLAGS, 0644);
        if (fd < 0) {
            std::perror(file);
            return 1;
        }
    }
    uint64_t limit = mib == 0 ? UINT64_MAX : static_cast<uint64_t>(mib * 1048576.0 + 0.5);
    static Out out;
    Made made = generate(out, fd, limit, o, o.seed);
    if (verbose && limit > 0 && limit != UINT64_MAX) report(o.corpus.data(), made);
    if (file && close(fd) != 0) {
        std::perror(file);
        return 1;
    }
    return 0;
}
