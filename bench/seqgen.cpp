// seqgen: large, well-formed Vellumet documents for measuring the two
// programs.  The same corpus, size and seed always give the same bytes.
//
//   seqgen CORPUS [MIB] [-s SEED] [-o FILE] [-v]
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
//   MIB     size in MiB (2^20 bytes, fractions allowed), exactly; 0 streams
//           without end until the reader goes away.  Default 512.
//   -s      seed, default 1
//   -o      write to FILE instead of standard output
//   -v      say on standard error how many bytes went into sequences
//
// The document is built of pieces (a paragraph, a footnote, a page mark,
// a table) that are never cut; when the next piece would overrun the size,
// the rest is filled with plain words, so any size gives a document that
// both programs read to its end without error or warning.  Block sequences
// always close before the next one opens, and the sequences that warn in
// the document body stand only in the header.
#include <fcntl.h>
#include <unistd.h>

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
    Out(int fd, uint64_t limit) : fd_(fd), limit_(limit) {}
    ~Out() { flush(); }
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
    int fd_;
    uint64_t limit_;
    uint64_t total_ = 0;
    size_t used_ = 0;
    char buf_[1 << 20];
};

// ---------------------------------------------------------------------------
// Building pieces.  Every sequence goes through seq() or mark(), which keep
// the count of sequence bytes for -v.

class Piece {
public:
    std::string s;
    uint64_t seqbytes = 0;

    void text(std::string_view t) { s += t; }
    void ch(char c) { s += c; }
    void mark(int code) {
        s += '\x7F';
        s += static_cast<char>(code);
        s += '\x7F';
        seqbytes += 3;
    }
    void seq(int code, std::string_view payload) {
        s += '\x7F';
        s += static_cast<char>(code);
        s += payload;
        s += static_cast<char>(code);
        s += '\x7F';
        seqbytes += 4 + payload.size();
    }
    void clear() {
        s.clear();
        seqbytes = 0;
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
    p.seq(DISTRIBUTION,
          strs({"Board of Directors", "District Engineer", "Planning Office", "Library", "File"}));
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
        block(p, LEVEL1, r_, [&] {
            p.text(num(chapter_) + ". " + capital(phrase(r_, 2, 6)) + "\r\n");
        });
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
                if (r_.chance(5000))
                    p.seq(INDEX, strs({word(r_), word(r_), r_.chance(3000) ? BOLDFACE : "x"}));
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
        p.seq(NCOL, nums({2, 1, r_.range(100, 9999), r_.range(1, 999), r_.range(100, 9999),
                         r_.range(100, 9999), r_.range(1, 999), 1, 0}));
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

[[noreturn]] void usage() {
    std::fputs("usage: seqgen prose|dense|plain [MIB] [-s SEED] [-o FILE] [-v]\n"
               "  MIB: size in MiB (default 512); 0: no end, until the reader goes away\n",
               stderr);
    std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
    const char* corpus = nullptr;
    const char* file = nullptr;
    double mib = 512;
    uint64_t seed = 1;
    bool verbose = false;
    bool sized = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        if (a == "-s" && i + 1 < argc) {
            seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (a == "-o" && i + 1 < argc) {
            file = argv[++i];
        } else if (a == "-v") {
            verbose = true;
        } else if (!corpus && (a == "prose" || a == "dense" || a == "plain")) {
            corpus = argv[i];
        } else if (corpus && !sized) {
            char* end = nullptr;
            mib = std::strtod(argv[i], &end);
            if (*end || mib < 0) usage();
            sized = true;
        } else {
            usage();
        }
    }
    if (!corpus) usage();

    int fd = 1;
    if (file) {
        fd = open(file, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) {
            std::perror(file);
            return 1;
        }
    }
    std::signal(SIGPIPE, SIG_IGN);

    uint64_t limit = mib == 0 ? UINT64_MAX : static_cast<uint64_t>(mib * 1048576.0 + 0.5);
    static Out out(fd, limit);
    Rng r(seed);
    Prose prose(r);
    Dense dense(r);
    Plain plain(r);
    Corpus& c = corpus[0] == 'p' ? (corpus[1] == 'r' ? static_cast<Corpus&>(prose) : plain) : dense;

    Piece p;
    uint64_t seqbytes = 0;
    c.opening(p);
    for (;;) {
        if (p.s.size() > out.left()) {
            fill(out, r, out.left());
            break;
        }
        out.put(p.s);
        seqbytes += p.seqbytes;
        if (!out.endless() && out.left() == 0) break;
        p.clear();
        c.next(p);
    }
    out.flush();
    if (verbose && limit > 0)
        std::fprintf(stderr, "seqgen: %s, %llu bytes, %.2f%% of them in sequences\n", corpus,
                     static_cast<unsigned long long>(limit),
                     100.0 * static_cast<double>(seqbytes) / static_cast<double>(limit));
    if (file && close(fd) != 0) {
        std::perror(file);
        return 1;
    }
    return 0;
}
