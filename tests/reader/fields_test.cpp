// What the events say a document means: each sequence's kind, role and
// named, typed fields, whether it ends a word, and where each text run
// stands (history header or body, the blocks open around it).
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "doc.h"
#include "seqscan/document.h"

using doctest::byte;
using doctest::doc;
using doctest::mark;
using doctest::seq;
using doctest::stored;
namespace code = seqscan::code;

namespace {

// Indexed by the integer value of a Kind, with no check of the range, so the order here must be
// that of the enumerators. A Kind put in the middle needs its name at the same place, or every
// later one prints wrongly.
const char* const kind_names[] = {"attribute", "mark",     "block", "break",   "layout", "toggle",     "merge",
                                  "page_mark", "page_ref", "index", "history", "ruler",  "unassigned", "reserved"};

// Writes one value so that two different ones are easy to tell apart in a failure. Text is quoted,
// so an empty one still shows, as in subentry=''.
std::string field_text(const seqscan::Field& f) {
    switch (f.type) {
        case seqscan::FieldType::Number: return std::to_string(f.number);
        case seqscan::FieldType::Text: return "'" + std::string(f.text, f.size) + "'";
        // A flag travels in the number member, and anything but zero is yes: TJUSTIFY with "01"
        // gives from=no to=yes.
        case seqscan::FieldType::Flag: return f.number ? "yes" : "no";
        case seqscan::FieldType::Date:
            // The parts are written as plain numbers without padding, so 1987 3 9 becomes
            // 1987-3-9, and a year held as 87 stays 87.
            return std::to_string(f.date.year) + "-" + std::to_string(f.date.month) + "-" + std::to_string(f.date.day);
        case seqscan::FieldType::List: {
            std::string l = "[";
            for (size_t k = 0; k < f.item_count; ++k) {
                // The bar goes before each item but the first: a and b give [a|b], and a list
                // without items gives [].
                l += k ? "|" : "";
                l.append(f.items[k].text, f.items[k].size);
            }
            return l + "]";
        }
    }
    return "?";
}

// Each sequence as "NAME kind [ends] field=value ...", each text run as
// "text 'bytes' history|body [innermost block role's code name]".
struct Meanings : seqscan::Reader {
    // Sequences and text runs share one list, so a comparison also checks the order in which they
    // arrived.
    std::vector<std::string> seen;
    void sequence(const seqscan::Sequence& s) override {
        std::string e = std::string(s.name) + " " + kind_names[static_cast<int>(s.kind)];
        // Written only when set, so an expected line without it also asserts that the sequence
        // does not end a word.
        if (s.ends_word) e += " ends";
        for (size_t k = 0; k < s.field_count; ++k)
            e += std::string(" ") + s.fields[k].name + "=" + field_text(s.fields[k]);
        seen.push_back(e);
    }
    void text(const seqscan::Text& t) override {
        // The other kinds of text leave no entry. Runs are not joined here: each call makes its
        // own entry, so where the reader cuts a run matters to the comparison.
        if (t.kind != seqscan::TextKind::Bytes) return;
        std::string e = "text '" + std::string(t.bytes, t.size) + "' " + (t.in_history ? "history" : "body");
        // A negative block means that none is open around the text, and then the entry stops at
        // history or body.
        if (t.block >= 0) {
            e += " in " + std::to_string(t.block);
            // One bit is set for each open block, so the count of set bits is the depth. Text in a
            // footnote (6) inside a table (15) gives "in 6 of 2", and after the footnote closes
            // "in 15 of 1".
            e += " of " + std::to_string(__builtin_popcount(t.open_blocks));
        }
        seen.push_back(e);
    }
};

// Read with the lister's view (as the free functions read) and without
// it: the meaning is the same either way.
std::vector<std::string> meanings(const std::string& d) {
    Meanings m;
    // EXPECT and not ASSERT, as a fatal assertion can't stand in a function that returns a value.
    // After a failed read the events gathered so far are still returned.
    EXPECT_TRUE(seqscan::read_memory(d.data(), d.size(), m).ok);
    Meanings plain;
    seqscan::Parser p;
    EXPECT_TRUE(p.read_memory(d.data(), d.size(), "doc", plain).ok);
    EXPECT_EQ(plain.seen, m.seen);
    return m.seen;
}

// One row of the table: the document's bytes and the complete list of entries it must give, so an
// extra or missing event fails as well as a wrong one. The first member only labels a failure.
struct Case {
    const char* what;
    std::string document;
    std::vector<std::string> seen;
};

// clang-format off
const Case cases[] = {
    {"attributes and marks: which ends a word", doc(mark(code::BOLD), mark(code::CENTER), mark(code::SOFTHYPHEN)),
     {"BOLD attribute", "CENTER mark ends", "SOFTHYPHEN mark"}},
    {"a soft space's dots", seq(code::SOFTSPACE, doc(byte(0), byte(0x2A), byte(3), byte(0))),
     {"SOFTSPACE mark ends dots=149"}},
    {"an indent's numbers", seq(code::BUNDENT, "3 -4"), {"BUNDENT mark value1=3 value2=-4"}},
    {"dates before 1900, in 1987 and after 1999, with the year as the document holds it",
     doc(seq(code::CREATE, "1899 12 31"), seq(code::LAST_MOD, "1987 3 9"), seq(code::CREATE, "2001 1 2"),
         seq(code::CREATE, "87 3 9")),
     {"CREATE history date=1899-12-31", "LAST_MOD history date=1987-3-9", "CREATE history date=2001-1-2",
      "CREATE history date=87-3-9"}},
    {"toggles as flags, one state or two", doc(seq(code::TJUSTIFY, "01"), seq(code::THYPHEN, "1"), seq(code::TNOTES, "01")),
     {"TJUSTIFY toggle from=no to=yes", "THYPHEN toggle from=yes", "TNOTES toggle first=no at_end=yes"}},
    {"index entries: entry, subentry and boldface", doc(seq(code::INDEX, stored("cat food") + " dog " + byte(1) + " "),
                                                        seq(code::INDEX, "bird " + byte(0) + " " + byte(0) + " "),
                                                        seq(code::INDEX, "fish fin x ")),
     {"INDEX index ends entry='cat food' subentry='dog' boldface=yes", "INDEX index ends entry='bird' subentry='' boldface=no",
      "INDEX index ends entry='fish' subentry='fin' boldface=no"}},
    {"every text with its stored blanks turned back", doc(seq(code::DATAF, stored("my data") + " "), seq(code::SETV, stored("a b") + " " + stored("c d") + " "),
                                                         seq(code::ASKV, stored("the name") + " " + stored("your name") + " 20"),
                                                         seq(code::INSERTF, stored("next doc") + " "), seq(code::REPEAT, "$ ")),
     {"DATAF merge file='my data'", "SETV merge value='a b' variable='c d'",
      "ASKV merge variable='the name' prompt='your name' length=20", "INSERTF merge file='next doc'", "REPEAT merge count='$'"}},
    {"a data file's names as a list", doc(seq(code::READV, stored("name, street town") + " "),
                                          seq(code::READV, stored(",a,,b ,") + " ")),
     {"READV merge variables=[name|street|town]", "READV merge variables=[a|b]"}},
    {"the history's lists, names and numbers", doc(seq(code::DISTRIBUTION, "a " + stored("b c") + " d e f "),
                                                   seq(code::FILE_ID, stored("C:\\A.DOC") + " LASER 123456"),
                                                   seq(code::KEYSTROKES, "7652654 87747")),
     {"DISTRIBUTION history names=[a|b c|d|e|f]", "FILE_ID history file='C:\\A.DOC' pdf='LASER' number=123456",
      "KEYSTROKES history total=7652654 last_session=87747"}},
    {"offsets with one value or two", doc(seq(code::HEADOFF, "3"), seq(code::FOOTOFF, "3 2")),
     {"HEADOFF layout from=3", "FOOTOFF layout from=3 to=2"}},
    {"a footnote's number beside its five", doc(seq(code::FOOTNOTE, "1 2 3 4 5"), seq(code::FOOTNOTE, "0 0 0 0 0")),
     {"FOOTNOTE block ends number=1 value1=1 value2=2 value3=3 value4=4 value5=5",
      "FOOTNOTE block ends number=1 value1=0 value2=0 value3=0 value4=0 value5=0"}},
    {"page marks, references and breaks", doc(seq(code::MARKPAGE, "terms "), seq(code::REFER, "terms" + byte(0x0C)), seq(code::HARDPAGE, "1 2 3 4")),
     {"MARKPAGE page_mark mark='terms'", "REFER page_ref mark='terms'", "HARDPAGE break ends value1=1 value2=2 value3=3 value4=4"}},
    {"unassigned and reserved codes", doc(mark(0x99), mark(0x00)), {"INVALID unassigned", "RESERVED reserved"}},
    {"text in the history header, in the body, and in blocks inside blocks",
     doc("before", seq(code::FILE_ID, "A LASER 1"), "head", mark(code::TOP), "body", seq(code::TABLE, "1 2 3 4 5"), "cell",
         seq(code::FOOTNOTE, "1 2 3 4 5"), "note", seq(code::FOOTNOTE, "1 2 3 4 5"), "again", seq(code::TABLE, "1 2 3 4 5"), "after"),
     {"text 'before' body", "FILE_ID history file='A' pdf='LASER' number=1", "text 'head' history", "TOP history ends",
      "text 'body' body", "TABLE block ends value1=1 value2=2 value3=3 value4=4 value5=5", "text 'cell' body in 15 of 1",
      "FOOTNOTE block ends number=1 value1=1 value2=2 value3=3 value4=4 value5=5", "text 'note' body in 6 of 2",
      "FOOTNOTE block ends number=1 value1=1 value2=2 value3=3 value4=4 value5=5", "text 'again' body in 15 of 1",
      "TABLE block ends value1=1 value2=2 value3=3 value4=4 value5=5", "text 'after' body"}},
};
// clang-format on

TEST(Meaning, EachKindOfSequenceHasItsFields) {
    // A row that fails does not stop those after it.
    for (const Case& c : cases) EXPECT_EQ(meanings(c.document), c.seen) << c.what;
}

// A ruler's two images are its fields, as the lister draws them.
TEST(Meaning, ARulersImagesAreItsFields) {
    // The record is 64 bytes: two at the start, thirty slots of two bytes at 2 to 61, and two at
    // the end.
    std::string rec(64, '\0');
    rec[0] = 1;
    rec[1] = 10;
    for (int slot = 0; slot < 30; ++slot) rec[2 + 2 * slot] = static_cast<char>(0xFF);
    // Must follow the loop, which has just written 0xFF over the first byte of this slot too. The
    // expected image has L in column 1, ! in column 5 and R in column 10, the numbers in bytes 0,
    // 3 and 1.
    rec[2] = 1;
    rec[3] = 5;
    rec[62] = rec[63] = static_cast<char>(0xFF);
    // The same record stands twice, 128 bytes in all, which is why both images are expected to be
    // equal. The zero bytes survive because the length travels with the string.
    std::vector<std::string> seen = meanings(seq(code::RULER, rec + rec));
    // ASSERT, as seen[0] below would be out of bounds if nothing had arrived.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], "RULER ruler ends image1='L---!----R' image2='L---!----R'");
}

// Every code says what it is before any is read, and its events say the same.
TEST(Meaning, CodeInfoNamesEveryCode) {
    int assigned = 0;
    // The counter is an int because a uint8_t would wrap from 255 to 0 and never end the loop.
    for (int c = 0; c < 256; ++c) {
        seqscan::CodeInfo info = seqscan::code_info(static_cast<uint8_t>(c));
        if (info.kind != seqscan::Kind::Unassigned && info.kind != seqscan::Kind::Reserved) ++assigned;
        EXPECT_NE(info.name, nullptr);
    }
    // The count of constants in the next test is the same number, so a new code changes both.
    EXPECT_EQ(assigned, 91);
    EXPECT_STREQ(seqscan::code_info(code::FILE_ID).name, "FILE_ID");
    EXPECT_EQ(seqscan::code_info(code::FOOTNOTE).role, seqscan::Role::Footnote);
    // 6 and 15 are the numbers that text events carry for a footnote and a table, and 16 shows
    // that a number without a role still gets an answer.
    EXPECT_EQ(seqscan::environment_role(6), seqscan::Role::Footnote);
    EXPECT_EQ(seqscan::environment_role(15), seqscan::Role::Table);
    EXPECT_EQ(seqscan::environment_role(16), seqscan::Role::Unassigned);
}

// The header's constants are the catalogue's codes, name for name.
TEST(Meaning, TheHeadersCodesAreTheCatalogues) {
    // HEADER_DIR has to be a string literal, as it is joined to the path at compile time. If the
    // file doesn't open, the loop never runs and the count at the end fails.
    std::ifstream in(HEADER_DIR "/seqscan/document.h");
    std::string line;
    int constants = 0;
    while (std::getline(in, line)) {
        std::smatch m;
        // A constant written in another form, with lower-case digits for instance, is passed over
        // silently here, and only the final count shows it.
        if (!std::regex_search(line, m, std::regex("inline constexpr uint8_t ([A-Z_0-9]+) = (0x[0-9A-F]{2});")))
            continue;
        ++constants;
        // With base 16, stoi accepts the 0x prefix: "0x1A" gives 26.
        int value = std::stoi(m[2].str(), nullptr, 16);
        // The right side is a std::string, so the characters are compared and not the pointers.
        EXPECT_EQ(seqscan::code_info(static_cast<uint8_t>(value)).name, m[1].str()) << line;
    }
    // The loop checks just the constants it finds, so this count is what catches one that is
    // absent from the header.
    EXPECT_EQ(constants, 91);
}

// The README's table of every sequence's kind, role and fields is the
// catalogue's, as code_info says it: made from it, and held to it here.
std::string sequence_table() {
    std::string t = "| code | name | kind | role | fields |\n| --- | --- | --- | --- | --- |\n";
    for (int c = 0; c < 256; ++c) {
        seqscan::CodeInfo info = seqscan::code_info(static_cast<uint8_t>(c));
        if (info.kind == seqscan::Kind::Unassigned || info.kind == seqscan::Kind::Reserved) continue;
        char code[8];
        std::snprintf(code, sizeof code, "0x%02X", c);
        // An empty fields string leaves the cell empty, without a pair of backquotes. The pointer
        // is read unchecked, so it must not be null.
        std::string fields = *info.fields ? std::string("`") + info.fields + "`" : "";
        t.append("| ").append(code).append(" | ").append(info.name).append(" | ");
        t.append(seqscan::kind_name(info.kind)).append(" | ").append(seqscan::role_name(info.role));
        t.append(" | ").append(fields).append(" |\n");
    }
    return t;
}

TEST(Meaning, TheReadmesTableIsTheCatalogues) {
    std::ifstream in(README_FILE);
    std::stringstream all;
    // The file is taken whole, as the table to compare spans many lines.
    all << in.rdbuf();
    std::string readme = all.str();
    // This marker includes its line feed and the end marker has none before it, so the text
    // between them starts with the header row and ends with the last row's line feed, just as
    // sequence_table builds it.
    const std::string begin = "<!-- the sequence table: made from code_info, held to it by the reader tests -->\n";
    const std::string end = "<!-- end of the sequence table -->";
    size_t b = readme.find(begin), e = readme.find(end);
    // Both markers must be found before the subtraction below, since npos in it would wrap to a
    // meaningless place. A README that can't be read also stops here, as an empty text.
    ASSERT_NE(b, std::string::npos);
    ASSERT_NE(e, std::string::npos);
    // With b at 100, a marker of 80 characters and e at 500, the table is the 320 characters from
    // 180. A failure prints the whole table, ready to be put between the markers.
    EXPECT_EQ(readme.substr(b + begin.size(), e - b - begin.size()), sequence_table())
        << "the table as the catalogue has it:\n"
        << sequence_table();
}

}  // namespace
