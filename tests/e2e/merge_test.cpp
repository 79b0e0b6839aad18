// Whole-program cases for the merge-print and cross-reference sequences:
// data files, variables, prompts, messages, conditions, repeats, copies,
// page marks, page references and index entries.
#include "expect.h"

using namespace expecttest;

namespace {

const std::string FF = byte(0xFF);  // a stored blank

// An INDEX sequence: entry, subentry and flag, each followed by a blank.
std::string index(const std::string& entry, const std::string& sub, const std::string& flag) {
    return seq(0x12, entry + " " + sub + " " + flag + " ");
}
const std::string NOSUB = byte(0x00);
const std::string BOLDFLAG = byte(0x01);

class MergeListing : public testing::TestWithParam<Case> {};
TEST_P(MergeListing, ListsByteForByte) { expectrun(runtest::seqshow(), GetParam()); }

INSTANTIATE_TEST_SUITE_P(Descriptions, MergeListing, testing::Values(
    Case{"MARKPAGE is shown inline", {}, doc("a", seq(0x0B, "intro "), "b"),
         {"a"s + inl("MARK PAGE intro") + "b" + ENDLINE, "", 0}},
    Case{"REFER is shown inline", {}, doc("a", seq(0x0C, "intro "), "b"),
         {"a"s + inl("REFER TO PAGE intro") + "b" + ENDLINE, "", 0}},
    Case{"REFER closed directly by its code 0x0C", {}, doc("a", seq(0x0C, "intro"), "b"),
         {"a"s + inl("REFER TO PAGE intro") + "b" + ENDLINE, "", 0}},
    Case{"MARKPAGE: a zero byte ends the string", {}, doc(seq(0x0B, "intro"s + byte(0))),
         {inl("MARK PAGE intro") + ENDLINE, "", 0}},
    Case{"MARKPAGE: 0x7F inside the string belongs to it", {}, doc(seq(0x0B, "a"s + byte(0x7F) + "b "), "c"),
         {inl("MARK PAGE a"s + byte(0x7F) + "b") + "c" + ENDLINE, "", 0}},
    Case{"READV", {}, seq(0x4B, "names "), {alone("LOAD DATA names") + ENDLINE, "", 0}},
    Case{"DATAF", {}, seq(0x4C, "names.dat "), {alone("SELECT DATA FILE names.dat") + ENDLINE, "", 0}},
    Case{"SETV", {}, seq(0x4D, "x y "), {alone("USE x FOR y") + ENDLINE, "", 0}},
    Case{"REPEAT with a count", {}, seq(0x4E, "12 "), {alone("REPEAT 12 TIMES") + ENDLINE, "", 0}},
    Case{"REPEAT $", {}, seq(0x4E, "$ "), {alone("REPEAT UNTIL END OF DATA") + ENDLINE, "", 0}},
    Case{"REPEAT with any string that begins with $", {}, seq(0x4E, "$12 "),
         {alone("REPEAT UNTIL END OF DATA") + ENDLINE, "", 0}},
    Case{"ASKV: its number may touch the closing code", {}, seq(0x4F, "name prompt 20"),
         {alone("ASK FOR name WITH PROMPT prompt MAXIMUM LENGTH 20") + ENDLINE, "", 0}},
    Case{"ASKV with a negative number", {}, seq(0x4F, "name prompt -5 "),
         {alone("ASK FOR name WITH PROMPT prompt MAXIMUM LENGTH -5") + ENDLINE, "", 0}},
    Case{"DISP", {}, seq(0x50, "hello "), {alone("MESSAGE hello") + ENDLINE, "", 0}},
    Case{"INSERTF", {}, seq(0x51, "letter.doc "), {alone("INSERT DOCUMENT letter.doc") + ENDLINE, "", 0}},
    Case{"CNDSHN", {}, seq(0x52, "x=1 "), {alone("CONDITION x=1") + ENDLINE, "", 0}},
    Case{"PAUSE, OTHERWISE and NEXT COPY alone, END CONDITION inline", {},
         doc("a", mark(0x0E), "b", mark(0x53), "c", mark(0x54), "d", mark(0x55), "e"),
         {"a"s + alone("PAUSE") + "b"s + alone("OTHERWISE") + "c"s + inl("END CONDITION") + "d" +
              alone("NEXT COPY") + "e" + ENDLINE,
          "", 0}},
    Case{"a short sequence with stray bytes before its escape", {}, doc(byte(0x7F), byte(0x53), "xy", byte(0x7F), "b"),
         {alone("OTHERWISE") + "b" + ENDLINE, "", 0}}));

// Which strings get their blanks back and which keep the stored 0xFF.
INSTANTIATE_TEST_SUITE_P(StoredBlanks, MergeListing, testing::Values(
    Case{"MARKPAGE: blanks restored", {}, seq(0x0B, stored("big cats") + " "),
         {inl("MARK PAGE big cats") + ENDLINE, "", 0}},
    Case{"REFER: blanks restored", {}, seq(0x0C, stored("big cats")),
         {inl("REFER TO PAGE big cats") + ENDLINE, "", 0}},
    Case{"READV: blanks restored", {}, seq(0x4B, stored("a b") + " "), {alone("LOAD DATA a b") + ENDLINE, "", 0}},
    Case{"DISP: blanks restored", {}, seq(0x50, stored("hello there") + " "),
         {alone("MESSAGE hello there") + ENDLINE, "", 0}},
    Case{"CNDSHN: blanks restored", {}, seq(0x52, stored("x = 1") + " "), {alone("CONDITION x = 1") + ENDLINE, "", 0}},
    Case{"DATAF: 0xFF kept", {}, seq(0x4C, stored("a b") + " "),
         {alone("SELECT DATA FILE a" + FF + "b") + ENDLINE, "", 0}},
    Case{"INSERTF: 0xFF kept", {}, seq(0x51, stored("a b") + " "),
         {alone("INSERT DOCUMENT a" + FF + "b") + ENDLINE, "", 0}},
    Case{"SETV: 0xFF kept in both strings", {}, seq(0x4D, stored("a b") + " "s + stored("c d") + " "),
         {alone("USE a" + FF + "b FOR c" + FF + "d") + ENDLINE, "", 0}},
    Case{"REPEAT: 0xFF kept", {}, seq(0x4E, stored("1 2") + " "), {alone("REPEAT 1" + FF + "2 TIMES") + ENDLINE, "", 0}},
    Case{"ASKV: the first string keeps 0xFF, the prompt gets its blanks", {},
         seq(0x4F, stored("first name") + " "s + stored("your name") + " 20"),
         {alone("ASK FOR first" + FF + "name WITH PROMPT your name MAXIMUM LENGTH 20") + ENDLINE, "", 0}}));

INSTANTIATE_TEST_SUITE_P(IndexForms, MergeListing, testing::Values(
    Case{"no subentry, boldface", {}, doc("a", index("cats", NOSUB, BOLDFLAG), "b"),
         {"a"s + inl("INDEX ENTRY cats BOLDFACE") + "b" + ENDLINE, "", 0}},
    Case{"subentry, not boldface", {}, index("cats", "siamese", "x"),
         {inl("INDEX ENTRY cats SUBENTRY siamese") + ENDLINE, "", 0}},
    Case{"subentry and boldface", {}, index("cats", "siamese", BOLDFLAG),
         {inl("INDEX ENTRY cats SUBENTRY siamese BOLDFACE") + ENDLINE, "", 0}},
    Case{"no subentry, not boldface, stored blank in the entry", {}, index(stored("big cats"), NOSUB, "0"),
         {inl("INDEX ENTRY big cats") + ENDLINE, "", 0}},
    Case{"a subentry whose first byte is 0x00 is none, whatever follows it", {},
         index("cats", NOSUB + "xyz", "0"), {inl("INDEX ENTRY cats") + ENDLINE, "", 0}},
    Case{"a flag whose first byte is 0x01 is boldface, whatever follows it", {},
         index("cats", NOSUB, BOLDFLAG + "xyz"), {inl("INDEX ENTRY cats BOLDFACE") + ENDLINE, "", 0}},
    Case{"stored blanks restored in the subentry", {}, index("cats", stored("long hair"), "0"),
         {inl("INDEX ENTRY cats SUBENTRY long hair") + ENDLINE, "", 0}}));

// Strings longer than their buffers are consumed whole; what fits is kept.
// Descriptions are cut to 255 characters.
INSTANTIATE_TEST_SUITE_P(Lengths, MergeListing, testing::Values(
    Case{"MARKPAGE: 127 characters kept whole", {}, doc(seq(0x0B, rep(127, 'a') + " "), "x"),
         {inl("MARK PAGE "s + rep(127, 'a')) + "x" + ENDLINE, "", 0}},
    Case{"MARKPAGE: 300 characters, 127 kept, the rest consumed", {}, doc(seq(0x0B, rep(300, 'a') + " "), "x"),
         {inl("MARK PAGE "s + rep(127, 'a')) + "x" + ENDLINE, "", 0}},
    Case{"REFER: 128 characters closed directly, 127 kept", {}, doc(seq(0x0C, rep(128, 'a')), "x"),
         {inl("REFER TO PAGE "s + rep(127, 'a')) + "x" + ENDLINE, "", 0}},
    Case{"DATAF: 63 characters kept whole", {}, seq(0x4C, rep(63, 'f') + " "),
         {alone("SELECT DATA FILE "s + rep(63, 'f')) + ENDLINE, "", 0}},
    Case{"DATAF: 64 characters, 63 kept", {}, doc(seq(0x4C, rep(64, 'f') + " "), "x"),
         {alone("SELECT DATA FILE "s + rep(63, 'f')) + "x" + ENDLINE, "", 0}},
    Case{"INSERTF: 100 characters, 63 kept", {}, doc(seq(0x51, rep(100, 'f') + " "), "x"),
         {alone("INSERT DOCUMENT "s + rep(63, 'f')) + "x" + ENDLINE, "", 0}},
    Case{"REPEAT: 5 characters kept whole", {}, seq(0x4E, "12345 "), {alone("REPEAT 12345 TIMES") + ENDLINE, "", 0}},
    Case{"REPEAT: 9 characters, 5 kept", {}, doc(seq(0x4E, "123456789 "), "x"),
         {alone("REPEAT 12345 TIMES") + "x" + ENDLINE, "", 0}},
    Case{"CNDSHN: blanks restored in what was kept", {}, seq(0x52, stored(rep(126, 'c') + " d") + " "),
         {alone("CONDITION "s + rep(126, 'c') + " ") + ENDLINE, "", 0}},
    Case{"SETV: two strings of 127, the description cut to 255", {},
         doc(seq(0x4D, rep(127, 'a') + " "s + rep(127, 'b') + " "), "x"),
         {alone("USE "s + rep(127, 'a') + " FOR "s + rep(119, 'b')) + "x" + ENDLINE, "", 0}},
    Case{"ASKV: long strings, the description cut to 255", {},
         seq(0x4F, rep(200, 'a') + " "s + rep(200, 'b') + " 20"),
         {alone("ASK FOR "s + rep(127, 'a') + " WITH PROMPT "s + rep(107, 'b')) + ENDLINE, "", 0}},
    Case{"INDEX: long strings, the description cut to 255", {},
         index(rep(127, 'a'), rep(127, 'b'), BOLDFLAG),
         {inl("INDEX ENTRY "s + rep(127, 'a') + " SUBENTRY "s + rep(106, 'b')) + ENDLINE, "", 0}}));

INSTANTIATE_TEST_SUITE_P(Options, MergeListing, testing::Values(
    Case{"-s: no description, the text stays", {"-s"},
         doc("a", index("cats", NOSUB, "0"), seq(0x4B, "x "), mark(0x54), "b"), {"ab", "", 0}},
    Case{"-t: descriptions without the text", {"-t"}, doc("a", seq(0x0B, "p "), mark(0x0E), "b"),
         {inl("MARK PAGE p") + alone("PAUSE") + ENDLINE, "", 0}}));

INSTANTIATE_TEST_SUITE_P(Fatal, MergeListing, testing::Values(
    Case{"ASKV with no number", {}, doc("x", seq(0x4F, "name prompt ")), {"x", symerror("ASKV"), 1}},
    Case{"ASKV with a letter for its number", {}, seq(0x4F, "name prompt n "), {"", symerror("ASKV"), 1}},
    Case{"SETV with one string: the second swallows the closing code", {}, seq(0x4D, "x "),
         {"", symerror("SETV"), 1}},
    Case{"INDEX with two strings before the end of the document", {}, doc(byte(0x7F), byte(0x12), "cats siamese "),
         {"", symerror("INDEX"), 1}},
    Case{"MARKPAGE closed with no white space: the string runs on and the closing is lost", {},
         doc(seq(0x0B, "intro"), "more text"), {"", symerror("MARKPAGE"), 1}},
    Case{"DATAF with nothing before its closing code", {}, seq(0x4C, " "), {"", symerror("DATAF"), 1}},
    Case{"the document ends right after the code byte", {}, doc("x", byte(0x7F), byte(0x4B)),
         {"x", symerror("READV"), 1}},
    Case{"the document ends before the closing code", {}, doc(byte(0x7F), byte(0x50), "hello "),
         {"", symerror("DISP"), 1}},
    Case{"the document ends before the trailing escape", {}, doc(byte(0x7F), byte(0x52), "c ", byte(0x52)),
         {"", escerror("CNDSHN"), 1}},
    Case{"PAUSE cut off", {}, doc("x", byte(0x7F), byte(0x0E)), {"x", escerror("PAUSE"), 1}},
    Case{"OTHRWIS cut off", {}, doc(byte(0x7F), byte(0x53), "ab"), {"", escerror("OTHRWIS"), 1}},
    Case{"ENDCND cut off", {}, doc(byte(0x7F), byte(0x54)), {"", escerror("ENDCND"), 1}},
    Case{"NXTCPY cut off", {}, doc(byte(0x7F), byte(0x55)), {"", escerror("NXTCPY"), 1}},
    Case{"earlier sequences stay listed", {}, doc(seq(0x0B, "p "), "a", seq(0x4D, "x ")),
         {inl("MARK PAGE p") + "a", symerror("SETV"), 1}}));

// Word classes: INDEX ends a word, every other sequence here lets it run on.
class MergeWordClass : public testing::TestWithParam<WordClass> {};
TEST_P(MergeWordClass, EndsTheWordOrNot) { expectwordclass(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Merge, MergeWordClass, testing::Values(
    WordClass{"MARKPAGE", seq(0x0B, "p "), 1}, WordClass{"REFER", seq(0x0C, "p"), 1},
    WordClass{"PAUSE", mark(0x0E), 1}, WordClass{"INDEX ends a word", index("cats", NOSUB, "0"), 2},
    WordClass{"READV", seq(0x4B, "x "), 1}, WordClass{"DATAF", seq(0x4C, "x "), 1},
    WordClass{"SETV", seq(0x4D, "x y "), 1}, WordClass{"REPEAT", seq(0x4E, "2 "), 1},
    WordClass{"ASKV", seq(0x4F, "x y 3"), 1}, WordClass{"DISP", seq(0x50, "x "), 1},
    WordClass{"INSERTF", seq(0x51, "x "), 1}, WordClass{"CNDSHN", seq(0x52, "x "), 1},
    WordClass{"OTHRWIS", mark(0x53), 1}, WordClass{"ENDCND", mark(0x54), 1},
    WordClass{"NXTCPY", mark(0x55), 1}));

class MergeCount : public testing::TestWithParam<Case> {};
TEST_P(MergeCount, CountsAndMessages) { expectrun(runtest::seqcount(), GetParam()); }

INSTANTIATE_TEST_SUITE_P(Counter, MergeCount, testing::Values(
    Case{"strings with blanks and line feeds inside a sequence are no text", {},
         doc("abc", seq(0x50, "one\ntwo three "), "def\n"), {SIGNON + counts(1, 1, 7), "", 0}},
    Case{"a malformed sequence ends the count", {}, doc("abc", seq(0x4F, "x y ")),
         {SIGNON, symerror("ASKV"), 1}}));

}  // namespace
