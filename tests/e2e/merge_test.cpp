// Whole-program cases for the merge-print and cross-reference sequences:
// data files, variables, prompts, messages, conditions, repeats, copies,
// page marks, page references and index entries.
#include "expect.h"

using namespace expecttest;

namespace {

// Used on the expected side, for strings that are listed with the stored byte still in them: those
// of DATAF, INSERTF, SETV and REPEAT, and the first string of ASKV. A blank inside a string has to
// be stored this way because a real blank would end the string. Joining it as a separate string
// also matters for the text that follows: in a literal, the b after \xFF would be read as one more
// hexadecimal digit of the escape.
const std::string FF = byte(0xFF);  // a stored blank

// An INDEX sequence: entry, subentry and flag, each followed by a blank.
std::string index(const std::string& entry, const std::string& sub, const std::string& flag) {
    // The blank after each part is what ends that string, so the three parts are read back in the
    // order entry, subentry, flag. A blank within a part has to go through stored() first. Passed
    // plainly, "big cats" would be read as the entry "big" with the subentry "cats", and the real
    // subentry would be taken for the flag. For "cats", NOSUB and BOLDFLAG the payload is cats,
    // 0x00 and 0x01, each with its blank, and the listing shows INDEX ENTRY cats BOLDFACE.
    return seq(0x12, entry + " " + sub + " " + flag + " ");
}
// One zero byte in the place of the subentry, which keeps the flag in third position. Only the
// first byte decides: with "xyz" after the zero there is still no subentry, and the listing goes
// straight from the entry to the flag's part. It must be a real zero byte; the digit "0" is an
// ordinary character and would be listed as a subentry.
const std::string NOSUB = byte(0x00);
// The flag is judged by its first byte alone, and only 0x01 there adds BOLDFACE. With "xyz" behind
// it the entry is still bold, while the flags "0" and "x" used in other cases are not. These are
// characters, not small numbers, so writing "1" here would not give the boldface form either.
const std::string BOLDFLAG = byte(0x01);

// Six groups of cases share this fixture, so their names must differ. The expected lengths follow
// from two limits applied in turn: first each string is cut to what its buffer keeps, then the
// whole description to 255 characters. A string keeps 127 characters in MARKPAGE, 63 in DATAF and
// 5 in REPEAT. For SETV, "USE " takes 4, the first string 127 and " FOR " 5, which leaves 119 of
// the second string's 127. For INDEX it is 12 + 127 + 10 + 106 = 255, so BOLDFACE no longer fits
// and is missing from the expected text.
class MergeListing : public testing::TestWithParam<Case> {};
// Runs seqshow on each case. What may stand before the closing code differs by sequence, and the
// inputs depend on it. Most strings need a blank first, or they take the closing code in as text:
// MARKPAGE's "intro" without one runs on into "more text", and the run ends in an error. A zero
// byte also ends MARKPAGE's string. REFER's string stops at its own code 0x0C, and ASKV's number
// stops at the first byte that is no digit, so "20" may touch the closing. SETV with one string
// fails because the second string swallows the closing code.
TEST_P(MergeListing, ListsByteForByte) { expectrun(runtest::seqshow(), GetParam()); }

// clang-format off
INSTANTIATE_TEST_SUITE_P(Descriptions, MergeListing, testing::Values(
    Case{.what = "MARKPAGE is shown inline", .input = doc("a", seq(0x0B, "intro "), "b"),
         .expected = {.out = "a"s + inl("MARK PAGE intro") + "b" + ENDLINE}},
    Case{.what = "REFER is shown inline", .input = doc("a", seq(0x0C, "intro "), "b"),
         .expected = {.out = "a"s + inl("REFER TO PAGE intro") + "b" + ENDLINE}},
    Case{.what = "REFER closed directly by its code 0x0C", .input = doc("a", seq(0x0C, "intro"), "b"),
         .expected = {.out = "a"s + inl("REFER TO PAGE intro") + "b" + ENDLINE}},
    Case{.what = "MARKPAGE: a zero byte ends the string", .input = doc(seq(0x0B, "intro"s + byte(0))),
         .expected = {.out = inl("MARK PAGE intro") + ENDLINE}},
    Case{.what = "MARKPAGE: 0x7F inside the string belongs to it",
         .input = doc(seq(0x0B, "a"s + byte(0x7F) + "b "), "c"),
         .expected = {.out = inl("MARK PAGE a"s + byte(0x7F) + "b") + "c" + ENDLINE}},
    Case{.what = "READV", .input = seq(0x4B, "names "), .expected = {.out = alone("LOAD DATA names") + ENDLINE}},
    Case{.what = "DATAF", .input = seq(0x4C, "names.dat "),
         .expected = {.out = alone("SELECT DATA FILE names.dat") + ENDLINE}},
    Case{.what = "SETV", .input = seq(0x4D, "x y "), .expected = {.out = alone("USE x FOR y") + ENDLINE}},
    Case{.what = "REPEAT with a count", .input = seq(0x4E, "12 "),
         .expected = {.out = alone("REPEAT 12 TIMES") + ENDLINE}},
    Case{.what = "REPEAT $", .input = seq(0x4E, "$ "),
         .expected = {.out = alone("REPEAT UNTIL END OF DATA") + ENDLINE}},
    Case{.what = "REPEAT with any string that begins with $", .input = seq(0x4E, "$12 "),
         .expected = {.out = alone("REPEAT UNTIL END OF DATA") + ENDLINE}},
    Case{.what = "ASKV: its number may touch the closing code", .input = seq(0x4F, "name prompt 20"),
         .expected = {.out = alone("ASK FOR name WITH PROMPT prompt MAXIMUM LENGTH 20") + ENDLINE}},
    Case{.what = "ASKV with a negative number", .input = seq(0x4F, "name prompt -5 "),
         .expected = {.out = alone("ASK FOR name WITH PROMPT prompt MAXIMUM LENGTH -5") + ENDLINE}},
    Case{.what = "DISP", .input = seq(0x50, "hello "), .expected = {.out = alone("MESSAGE hello") + ENDLINE}},
    Case{.what = "INSERTF", .input = seq(0x51, "letter.doc "),
         .expected = {.out = alone("INSERT DOCUMENT letter.doc") + ENDLINE}},
    Case{.what = "CNDSHN", .input = seq(0x52, "x=1 "), .expected = {.out = alone("CONDITION x=1") + ENDLINE}},
    Case{.what = "PAUSE, OTHERWISE and NEXT COPY alone, END CONDITION inline",
         .input = doc("a", mark(0x0E), "b", mark(0x53), "c", mark(0x54), "d", mark(0x55), "e"),
         .expected = {.out = "a"s + alone("PAUSE") + "b"s + alone("OTHERWISE") + "c"s + inl("END CONDITION") + "d" + alone("NEXT COPY") + "e" + ENDLINE}},
    Case{.what = "a short sequence with stray bytes before its escape",
         .input = doc(byte(0x7F), byte(0x53), "xy", byte(0x7F), "b"),
         .expected = {.out = alone("OTHERWISE") + "b" + ENDLINE}}));
// clang-format on

// Which strings get their blanks back and which keep the stored 0xFF.
// clang-format off
INSTANTIATE_TEST_SUITE_P(StoredBlanks, MergeListing, testing::Values(
    Case{.what = "MARKPAGE: blanks restored", .input = seq(0x0B, stored("big cats") + " "),
         .expected = {.out = inl("MARK PAGE big cats") + ENDLINE}},
    Case{.what = "REFER: blanks restored", .input = seq(0x0C, stored("big cats")),
         .expected = {.out = inl("REFER TO PAGE big cats") + ENDLINE}},
    Case{.what = "READV: blanks restored", .input = seq(0x4B, stored("a b") + " "),
         .expected = {.out = alone("LOAD DATA a b") + ENDLINE}},
    Case{.what = "DISP: blanks restored", .input = seq(0x50, stored("hello there") + " "),
         .expected = {.out = alone("MESSAGE hello there") + ENDLINE}},
    Case{.what = "CNDSHN: blanks restored", .input = seq(0x52, stored("x = 1") + " "),
         .expected = {.out = alone("CONDITION x = 1") + ENDLINE}},
    Case{.what = "DATAF: 0xFF kept", .input = seq(0x4C, stored("a b") + " "),
         .expected = {.out = alone("SELECT DATA FILE a" + FF + "b") + ENDLINE}},
    Case{.what = "INSERTF: 0xFF kept", .input = seq(0x51, stored("a b") + " "),
         .expected = {.out = alone("INSERT DOCUMENT a" + FF + "b") + ENDLINE}},
    Case{.what = "SETV: 0xFF kept in both strings", .input = seq(0x4D, stored("a b") + " "s + stored("c d") + " "),
         .expected = {.out = alone("USE a" + FF + "b FOR c" + FF + "d") + ENDLINE}},
    Case{.what = "REPEAT: 0xFF kept", .input = seq(0x4E, stored("1 2") + " "),
         .expected = {.out = alone("REPEAT 1" + FF + "2 TIMES") + ENDLINE}},
    Case{.what = "ASKV: the first string keeps 0xFF, the prompt gets its blanks",
         .input = seq(0x4F, stored("first name") + " "s + stored("your name") + " 20"),
         .expected = {.out = alone("ASK FOR first" + FF + "name WITH PROMPT your name MAXIMUM LENGTH 20") + ENDLINE}}));
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(IndexForms, MergeListing, testing::Values(
    Case{.what = "no subentry, boldface", .input = doc("a", index("cats", NOSUB, BOLDFLAG), "b"),
         .expected = {.out = "a"s + inl("INDEX ENTRY cats BOLDFACE") + "b" + ENDLINE}},
    Case{.what = "subentry, not boldface", .input = index("cats", "siamese", "x"),
         .expected = {.out = inl("INDEX ENTRY cats SUBENTRY siamese") + ENDLINE}},
    Case{.what = "subentry and boldface", .input = index("cats", "siamese", BOLDFLAG),
         .expected = {.out = inl("INDEX ENTRY cats SUBENTRY siamese BOLDFACE") + ENDLINE}},
    Case{.what = "no subentry, not boldface, stored blank in the entry",
         .input = index(stored("big cats"), NOSUB, "0"), .expected = {.out = inl("INDEX ENTRY big cats") + ENDLINE}},
    Case{.what = "a subentry whose first byte is 0x00 is none, whatever follows it",
         .input = index("cats", NOSUB + "xyz", "0"), .expected = {.out = inl("INDEX ENTRY cats") + ENDLINE}},
    Case{.what = "a flag whose first byte is 0x01 is boldface, whatever follows it",
         .input = index("cats", NOSUB, BOLDFLAG + "xyz"),
         .expected = {.out = inl("INDEX ENTRY cats BOLDFACE") + ENDLINE}},
    Case{.what = "stored blanks restored in the subentry", .input = index("cats", stored("long hair"), "0"),
         .expected = {.out = inl("INDEX ENTRY cats SUBENTRY long hair") + ENDLINE}}));
// clang-format on

// Strings longer than their buffers are consumed whole; what fits is kept.
// Descriptions are cut to 255 characters.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Lengths, MergeListing, testing::Values(
    Case{.what = "MARKPAGE: 127 characters kept whole", .input = doc(seq(0x0B, rep(127, 'a') + " "), "x"),
         .expected = {.out = inl("MARK PAGE "s + rep(127, 'a')) + "x" + ENDLINE}},
    Case{.what = "MARKPAGE: 300 characters, 127 kept, the rest consumed",
         .input = doc(seq(0x0B, rep(300, 'a') + " "), "x"),
         .expected = {.out = inl("MARK PAGE "s + rep(127, 'a')) + "x" + ENDLINE}},
    Case{.what = "REFER: 128 characters closed directly, 127 kept", .input = doc(seq(0x0C, rep(128, 'a')), "x"),
         .expected = {.out = inl("REFER TO PAGE "s + rep(127, 'a')) + "x" + ENDLINE}},
    Case{.what = "DATAF: 63 characters kept whole", .input = seq(0x4C, rep(63, 'f') + " "),
         .expected = {.out = alone("SELECT DATA FILE "s + rep(63, 'f')) + ENDLINE}},
    Case{.what = "DATAF: 64 characters, 63 kept", .input = doc(seq(0x4C, rep(64, 'f') + " "), "x"),
         .expected = {.out = alone("SELECT DATA FILE "s + rep(63, 'f')) + "x" + ENDLINE}},
    Case{.what = "INSERTF: 100 characters, 63 kept", .input = doc(seq(0x51, rep(100, 'f') + " "), "x"),
         .expected = {.out = alone("INSERT DOCUMENT "s + rep(63, 'f')) + "x" + ENDLINE}},
    Case{.what = "REPEAT: 5 characters kept whole", .input = seq(0x4E, "12345 "),
         .expected = {.out = alone("REPEAT 12345 TIMES") + ENDLINE}},
    Case{.what = "REPEAT: 9 characters, 5 kept", .input = doc(seq(0x4E, "123456789 "), "x"),
         .expected = {.out = alone("REPEAT 12345 TIMES") + "x" + ENDLINE}},
    Case{.what = "CNDSHN: blanks restored in what was kept", .input = seq(0x52, stored(rep(126, 'c') + " d") + " "),
         .expected = {.out = alone("CONDITION "s + rep(126, 'c') + " ") + ENDLINE}},
    Case{.what = "SETV: two strings of 127, the description cut to 255",
         .input = doc(seq(0x4D, rep(127, 'a') + " "s + rep(127, 'b') + " "), "x"),
         .expected = {.out = alone("USE "s + rep(127, 'a') + " FOR "s + rep(119, 'b')) + "x" + ENDLINE}},
    Case{.what = "ASKV: long strings, the description cut to 255",
         .input = seq(0x4F, rep(200, 'a') + " "s + rep(200, 'b') + " 20"),
         .expected = {.out = alone("ASK FOR "s + rep(127, 'a') + " WITH PROMPT "s + rep(107, 'b')) + ENDLINE}},
    Case{.what = "INDEX: long strings, the description cut to 255",
         .input = index(rep(127, 'a'), rep(127, 'b'), BOLDFLAG),
         .expected = {.out = inl("INDEX ENTRY "s + rep(127, 'a') + " SUBENTRY "s + rep(106, 'b')) + ENDLINE}}));
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(Options, MergeListing, testing::Values(
    Case{.what = "-s: no description, the text stays", .args = {"-s"},
         .input = doc("a", index("cats", NOSUB, "0"), seq(0x4B, "x "), mark(0x54), "b"), .expected = {.out = "ab"}},
    Case{.what = "-t: descriptions without the text", .args = {"-t"},
         .input = doc("a", seq(0x0B, "p "), mark(0x0E), "b"),
         .expected = {.out = inl("MARK PAGE p") + alone("PAUSE") + ENDLINE}}));
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(Fatal, MergeListing, testing::Values(
    Case{.what = "ASKV with no number", .input = doc("x", seq(0x4F, "name prompt ")),
         .expected = {.out = "x", .err = symerror("ASKV"), .status = 1}},
    Case{.what = "ASKV with a letter for its number", .input = seq(0x4F, "name prompt n "),
         .expected = {.out = "", .err = symerror("ASKV"), .status = 1}},
    Case{.what = "SETV with one string: the second swallows the closing code", .input = seq(0x4D, "x "),
         .expected = {.out = "", .err = symerror("SETV"), .status = 1}},
    Case{.what = "INDEX with two strings before the end of the document",
         .input = doc(byte(0x7F), byte(0x12), "cats siamese "),
         .expected = {.out = "", .err = symerror("INDEX"), .status = 1}},
    Case{.what = "MARKPAGE closed with no white space: the string runs on and the closing is lost",
         .input = doc(seq(0x0B, "intro"), "more text"),
         .expected = {.out = "", .err = symerror("MARKPAGE"), .status = 1}},
    Case{.what = "DATAF with nothing before its closing code", .input = seq(0x4C, " "),
         .expected = {.out = "", .err = symerror("DATAF"), .status = 1}},
    Case{.what = "the document ends right after the code byte", .input = doc("x", byte(0x7F), byte(0x4B)),
         .expected = {.out = "x", .err = symerror("READV"), .status = 1}},
    Case{.what = "the document ends before the closing code", .input = doc(byte(0x7F), byte(0x50), "hello "),
         .expected = {.out = "", .err = symerror("DISP"), .status = 1}},
    Case{.what = "the document ends before the trailing escape",
         .input = doc(byte(0x7F), byte(0x52), "c ", byte(0x52)),
         .expected = {.out = "", .err = escerror("CNDSHN"), .status = 1}},
    Case{.what = "PAUSE cut off", .input = doc("x", byte(0x7F), byte(0x0E)),
         .expected = {.out = "x", .err = escerror("PAUSE"), .status = 1}},
    Case{.what = "OTHRWIS cut off", .input = doc(byte(0x7F), byte(0x53), "ab"),
         .expected = {.out = "", .err = escerror("OTHRWIS"), .status = 1}},
    Case{.what = "ENDCND cut off", .input = doc(byte(0x7F), byte(0x54)),
         .expected = {.out = "", .err = escerror("ENDCND"), .status = 1}},
    Case{.what = "NXTCPY cut off", .input = doc(byte(0x7F), byte(0x55)),
         .expected = {.out = "", .err = escerror("NXTCPY"), .status = 1}},
    Case{.what = "earlier sequences stay listed", .input = doc(seq(0x0B, "p "), "a", seq(0x4D, "x ")),
         .expected = {.out = inl("MARK PAGE p") + "a", .err = symerror("SETV"), .status = 1}}));
// clang-format on

// Word classes: INDEX ends a word, every other sequence here lets it run on.
class MergeWordClass : public testing::TestWithParam<WordClass> {};
// The expected 1 or 2 is the number of words in the text around the sequence, so blanks in a
// payload must not count: SETV's "x y " still leaves one word. The listing form gives no hint
// here. PAUSE, OTHRWIS and NXTCPY stand on lines of their own and let the word run on, while INDEX
// is shown inline and ends it. Strings in the payloads carry their closing blank, except for
// REFER, whose code ends the string; without the blank the sequence would be malformed and there
// would be no count.
TEST_P(MergeWordClass, EndsTheWordOrNot) { expectwordclass(GetParam()); }

// clang-format off
INSTANTIATE_TEST_SUITE_P(Merge, MergeWordClass, testing::Values(
    WordClass{"MARKPAGE", seq(0x0B, "p "), 1}, WordClass{"REFER", seq(0x0C, "p"), 1},
    WordClass{"PAUSE", mark(0x0E), 1}, WordClass{"INDEX ends a word", index("cats", NOSUB, "0"), 2},
    WordClass{"READV", seq(0x4B, "x "), 1}, WordClass{"DATAF", seq(0x4C, "x "), 1},
    WordClass{"SETV", seq(0x4D, "x y "), 1}, WordClass{"REPEAT", seq(0x4E, "2 "), 1},
    WordClass{"ASKV", seq(0x4F, "x y 3"), 1}, WordClass{"DISP", seq(0x50, "x "), 1},
    WordClass{"INSERTF", seq(0x51, "x "), 1}, WordClass{"CNDSHN", seq(0x52, "x "), 1},
    WordClass{"OTHRWIS", mark(0x53), 1}, WordClass{"ENDCND", mark(0x54), 1},
    WordClass{"NXTCPY", mark(0x55), 1}));
// clang-format on

class MergeCount : public testing::TestWithParam<Case> {};
// Runs the same kind of sequences through seqcount, which has to read each one to its end to know
// where text resumes. In the first case "abc" and "def" with its line feed give 1 line, 1 word and
// 7 characters. If the DISP payload were taken as text, its line feed would make 2 lines and its
// blanks would split the word. An ASKV without its number ends the run with the same message as in
// the listing, status 1 and no counts after the sign-on, even though "abc" had already been read.
TEST_P(MergeCount, CountsAndMessages) { expectrun(runtest::seqcount(), GetParam()); }

// clang-format off
INSTANTIATE_TEST_SUITE_P(Counter, MergeCount, testing::Values(
    Case{.what = "strings with blanks and line feeds inside a sequence are no text",
         .input = doc("abc", seq(0x50, "one\ntwo three "), "def\n"), .expected = {.out = SIGNON + counts(1, 1, 7)}},
    Case{.what = "a malformed sequence ends the count", .input = doc("abc", seq(0x4F, "x y ")),
         .expected = {.out = SIGNON, .err = symerror("ASKV"), .status = 1}}));
// clang-format on

}  // namespace
