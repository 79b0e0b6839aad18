/*
 * Counts the words in one document's text outside history and prints the total after the title.
 */
#include <seqscan/document.h>

#include <cctype>
#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    seqscan::Parser parser;
    parser.open_file(argv[1]);
    long words = 0;
    bool in_word = false;
    std::string title;
    while (const seqscan::Event* e = parser.next()) {
        if (e->type == seqscan::EventType::Text && !e->text.in_history) {
            for (size_t k = 0; k < e->text.size; ++k) {
                bool blank = std::isspace(static_cast<unsigned char>(e->text.bytes[k]));
                // Only a word's first byte adds 1; in_word lasts across events, so "wo" and "rd"
                // in two successive text events count once.
                words += !blank && !in_word;
                in_word = !blank;
            }
        } else if (e->type == seqscan::EventType::Sequence) {
            const seqscan::Sequence& s = e->sequence;
            if (s.ends_word) in_word = false;
            // Copied because it is printed after the loop; a later title replaces an earlier one.
            if (s.role == seqscan::Role::Title) title.assign(s.fields[0].text, s.fields[0].size);
        }
    }
    std::printf("%s: %ld words\n", title.c_str(), words);
    return parser.result().ok ? 0 : 1;
}
