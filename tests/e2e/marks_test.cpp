// Whole-program cases for the inline character and line marks: their
// inline descriptions, the text that SOFTLINE, NONBREAK and OVERPRINT stand
// for, the soft space's dot count, the word classes and SOFTLINE's line.
#include "expect.h"

using namespace expecttest;

namespace {

// A soft space with its four raw payload bytes.
std::string softspace(int b1, int b2, int b3, int b4) { return seq(0x02, byte(b1) + byte(b2) + byte(b3) + byte(b4)); }

// Listed as [SL] plus a line end; -t keeps only the [SL] and -s only the line end. In seqcount it
// ends a word but adds no character, and it adds a line only after the TOP of a document that has
// a FILE_ID header.
const std::string SOFTLINE = mark(0x03);
// The description and the blank exclude each other: the plain listing shows [W] without a blank,
// -s writes the blank without [W], and both options together write nothing. It ends a word, yet
// the blank is not counted as a character.
const std::string NONBREAK = mark(0x10);
// Unlike SOFTLINE, it keeps its line end under -t, so that listing holds [NO NEW LINE], a line end
// and then ENDLINE. It is also transparent to the word count, although the listing breaks the line
// there.
const std::string OVERPRINT = mark(0x11);
// Opens the header that TOP closes. Text and line feeds between the two are not counted: with
// "x\n" in the header and "a" after TOP, the result is 0 lines, 1 word and 1 character. Text
// before FILE_ID does count.
const std::string FILEID = seq(0x20, "id p 1");

// ---------------------------------------------------------------------------
// seqshow

class MarksListing : public testing::TestWithParam<Listing> {};
// A Listing gives its name, options, document and expected output by position. The soft space
// count comes from the upper seven bits of two payload bytes: the third byte's times 128, plus the
// second byte's. For 0x2A and 0x03 that is 1 * 128 + 21 = 149, and for 0xFF twice 127 * 128 + 127
// = 16383. The first and fourth bytes do not affect it.
TEST_P(MarksListing, ListsByteForByte) { expectlisting(GetParam()); }

// Fits only marks that are listed inline and write no line end, run without options. The text is
// passed without its brackets: "B" for code 0x05 gives "a[B]b" and ENDLINE. SOFTLINE and OVERPRINT
// break the line after their description, so they have rows of their own.
Listing between(const char* what, int code, const std::string& text) {
    return {what, {}, doc("a", mark(code), "b"), "a[" + text + "]b" + ENDLINE};
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(PlainMarks, MarksListing, testing::Values(
    between("ITALIC", 0x04, "I"), between("BOLD", 0x05, "B"), between("UNDERLINE", 0x06, "U"),
    between("DOUBLE", 0x07, "E"), between("SUB", 0x08, "-"), between("SUPER", 0x09, "+"),
    between("STRIKEOUT", 0x0A, "S"), between("CENTER", 0x13, "CENTER"), between("LINDENT", 0x14, "TI"),
    between("BINDENT", 0x15, "TB"), between("LUNDENT", 0x16, "TO"), between("SOFTHYPHEN", 0x1E, "HYPHEN"),
    between("IHYPHEN", 0x1F, "-"), between("HINDENT", 0x28, "TH"), between("PINDENT", 0x29, "TP"),
    Listing{"stray bytes before a mark's escape are skipped", {}, doc("a", ESC, byte(0x05), "junk\n", ESC, "b"),
            "a[B]b" + ENDLINE},
    Listing{"-t: the marks on their lines, no text", {"-t"}, doc("ab", mark(0x05), "c\nd", mark(0x04)),
            "[B]\r\n[I]" + ENDLINE},
    Listing{"-s: the text alone", {"-s"}, doc("ab", mark(0x05), "c", mark(0x13)), "abc"}));
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(SoftSpace, MarksListing, testing::Values(
    Listing{"dot count 149", {}, doc("a", softspace(0x00, 0x2A, 0x03, 0x00), "b"), "a[SOFTSPACE 149 DOTS]b" + ENDLINE},
    Listing{"bit 0 of the second byte ignored", {}, softspace(0x00, 0x2B, 0x03, 0x00), "[SOFTSPACE 149 DOTS]" + ENDLINE},
    Listing{"bit 0 of the third byte ignored", {}, softspace(0x00, 0x00, 0x01, 0x00), "[SOFTSPACE 0 DOTS]" + ENDLINE},
    Listing{"the largest count", {}, softspace(0xFF, 0xFF, 0xFF, 0xFF), "[SOFTSPACE 16383 DOTS]" + ENDLINE},
    Listing{"payload bytes 0x02 and 0x7F taken by position", {}, softspace(0x02, 0x7F, 0x02, 0x7F),
            "[SOFTSPACE 191 DOTS]" + ENDLINE},
    Listing{"bytes after the four skipped up to the closing", {},
            doc(ESC, byte(0x02), byte(0), byte(0x2A), byte(0x03), byte(0), "x y", byte(0x02), "z", ESC, "b"),
            "[SOFTSPACE 149 DOTS]b" + ENDLINE}));
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(LineMarks, MarksListing, testing::Values(
    Listing{"SOFTLINE: [SL] and a line end", {}, doc("a", SOFTLINE, "b"), "a[SL]\r\nb" + ENDLINE},
    Listing{"SOFTLINE -t: [SL] alone", {"-t"}, doc("a", SOFTLINE, "b"), "[SL]" + ENDLINE},
    Listing{"SOFTLINE -s: the line end alone", {"-s"}, doc("a", SOFTLINE, "b"), "a\r\nb"},
    Listing{"SOFTLINE -s -t: nothing", {"-s", "-t"}, doc("a", SOFTLINE, "b"), ""},
    Listing{"NONBREAK: [W], no blank", {}, doc("a", NONBREAK, "b"), "a[W]b" + ENDLINE},
    Listing{"NONBREAK -t: [W]", {"-t"}, doc("a", NONBREAK, "b"), "[W]" + ENDLINE},
    Listing{"NONBREAK -s: one blank", {"-s"}, doc("a", NONBREAK, "b"), "a b"},
    Listing{"NONBREAK -s -t: nothing", {"-t", "-s"}, doc("a", NONBREAK, "b"), ""},
    Listing{"OVERPRINT: [NO NEW LINE] and a line end", {}, doc("a", OVERPRINT, "b"),
            "a[NO NEW LINE]\r\nb" + ENDLINE},
    Listing{"OVERPRINT -t: the same without text", {"-t"}, doc("a", OVERPRINT, "b"), "[NO NEW LINE]\r\n" + ENDLINE},
    Listing{"OVERPRINT -s: the line end alone", {"-s"}, doc("a", OVERPRINT, "b"), "a\r\nb"},
    Listing{"OVERPRINT -s -t: nothing", {"-s", "-t"}, doc("a", OVERPRINT, "b"), ""}));
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(Bundent, MarksListing, testing::Values(
    Listing{"two numbers", {}, doc("a", seq(0x17, "5 12"), "b"), "a[TU (5 12)]b" + ENDLINE},
    Listing{"a sign, and a third digit left to the closing search", {}, seq(0x17, "-3 123"), "[TU (-3 12)]" + ENDLINE},
    Listing{"three adjacent digits split at two", {}, seq(0x17, "512"), "[TU (51 2)]" + ENDLINE}));
// clang-format on

// ---------------------------------------------------------------------------
// Fatal errors, from both programs

class MarksFatal : public testing::TestWithParam<Broken> {};
// A Broken holds its name, the document, the output expected before the error, and the message.
// The message depends on where the document stops: before the closing code it is a sequence error,
// after it a missing trailing escape. Marks have no closing code, so they give only the latter.
// One SOFTSPACE payload contains 0x02, its own code; were that byte taken for the closing, the
// message would be the wrong one of the two.
TEST_P(MarksFatal, EndsTheRun) { expectfatal(GetParam()); }

// clang-format off
INSTANTIATE_TEST_SUITE_P(Malformed, MarksFatal, testing::Values(
    Broken{"SOFTSPACE cut inside its four bytes", doc("ab", ESC, byte(0x02), byte(0), byte(0x2A)), "ab",
           "Symmetrical Sequence Error : SOFTSPACE"},
    Broken{"SOFTSPACE cut before its closing", doc(ESC, byte(0x02), "\x01\x02\x03\x04", "x"), "",
           "Symmetrical Sequence Error : SOFTSPACE"},
    Broken{"SOFTSPACE cut after its closing", doc(ESC, byte(0x02), "\x01\x01\x01\x01", byte(0x02)), "",
           "Missing Trailing Escape : SOFTSPACE"},
    Broken{"BUNDENT with one number", seq(0x17, "5"), "", "Symmetrical Sequence Error : BUNDENT"},
    Broken{"BUNDENT cut after its closing", doc(ESC, byte(0x17), "5 6", byte(0x17)), "",
           "Missing Trailing Escape : BUNDENT"},
    Broken{"STRIKEOUT cut", doc("a", ESC, byte(0x0A)), "a", "Missing Trailing Escape : STRIKEOUT"},
    Broken{"UNDERLINE cut", doc(ESC, byte(0x06), "xy"), "", "Missing Trailing Escape : UNDERLINE"},
    Broken{"SOFTHYPHEN cut", doc(ESC, byte(0x1E)), "", "Missing Trailing Escape : SOFTHYPHEN"},
    Broken{"SUB cut", doc(ESC, byte(0x08)), "", "Missing Trailing Escape : SUB"},
    Broken{"SOFTLINE cut", doc(ESC, byte(0x03)), "", "Missing Trailing Escape : SOFTLINE"},
    Broken{"OVERPRINT cut", doc(ESC, byte(0x11)), "", "Missing Trailing Escape : OVERPRINT"}));
// clang-format on

// ---------------------------------------------------------------------------
// seqcount: word classes and SOFTLINE's line

class MarksCount : public testing::TestWithParam<Counting> {};
// The three numbers of a Counting are lines, words and characters. In "abcdef", NONBREAK, "gh" and
// a line feed, bold and italic do not split the first word, so the result is 1 line, 2 words and 9
// characters. The line feed counts as a character; the marks do not.
TEST_P(MarksCount, Counts) { expectcount(GetParam()); }

// "ab", the sequence, "cd": one word when the sequence is transparent, two
// when it ends a word; the sequence adds no characters.
Counting joins(const char* what, const std::string& sequence, long words) {
    // Lines stay 0 even for SOFTLINE, because this document has no header and so no TOP from which
    // soft line ends would count. The 4 is "ab" plus "cd". A payload such as BUNDENT's "5 12" must
    // not raise it, nor may its blank end a word.
    return {what, doc("ab", sequence, "cd"), 0, words, 4};
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(WordClasses, MarksCount, testing::Values(
    joins("SOFTSPACE ends a word", softspace(0, 0x2A, 3, 0), 2), joins("SOFTLINE ends a word", SOFTLINE, 2),
    joins("ITALIC is transparent", mark(0x04), 1), joins("BOLD is transparent", mark(0x05), 1),
    joins("UNDERLINE is transparent", mark(0x06), 1), joins("DOUBLE is transparent", mark(0x07), 1),
    joins("SUB is transparent", mark(0x08), 1), joins("SUPER is transparent", mark(0x09), 1),
    joins("STRIKEOUT is transparent", mark(0x0A), 1), joins("NONBREAK ends a word", NONBREAK, 2),
    joins("OVERPRINT is transparent", OVERPRINT, 1), joins("CENTER ends a word", mark(0x13), 2),
    joins("LINDENT is transparent", mark(0x14), 1), joins("BINDENT is transparent", mark(0x15), 1),
    joins("LUNDENT is transparent", mark(0x16), 1), joins("BUNDENT is transparent", seq(0x17, "5 12"), 1),
    joins("SOFTHYPHEN is transparent", mark(0x1E), 1), joins("IHYPHEN is transparent", mark(0x1F), 1),
    joins("HINDENT is transparent", mark(0x28), 1), joins("PINDENT is transparent", mark(0x29), 1),
    Counting{"bold and italic inside one word, a non-breaking space between two",
             doc("ab", mark(0x05), "cd", mark(0x04), "ef", NONBREAK, "gh\n"), 1, 2, 9}));
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(SoftLine, MarksCount, testing::Values(
    Counting{"no header: a soft line end adds no line, the line feed does", doc("a", SOFTLINE, "b\n", SOFTLINE), 1, 2, 3},
    Counting{"after TOP each soft line end adds a line", doc(FILEID, TOP, "a", SOFTLINE, "b", SOFTLINE), 2, 2, 2},
    Counting{"in the header, before TOP: no line", doc(FILEID, SOFTLINE, "x\n", SOFTLINE, TOP, "a"), 0, 1, 1},
    Counting{"before FILE_ID: the text counted, the soft line end not", doc("a", SOFTLINE, "b", FILEID, TOP), 0, 2, 2}));
// clang-format on

}  // namespace
