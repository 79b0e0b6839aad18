// seqcount's main loop: text runs are counted in bulk, each sequence is
// handed to its handler, and its word class decides whether it ends a word.
#include "count.h"

#include <cstring>

#include "../seqscan/seqscan.h"

bool INWORD = false;
TextRunFn TEXTRUN = TEXTRUN_PLAIN;

// Text counts before a history header and again from TOP on.
static bool counting() { return INBODY || !FORMATTE; }

// Counts the text bytes that the stream holds up to the next escape byte
// (or the end of the block) and moves past them.  Returns true when an
// escape byte stands next.
static bool countrun() {
    const uint8_t* p = INPOS;
    size_t n = static_cast<size_t>(INEND - p);
    const void* esc = std::memchr(p, ESCAPE, n);
    size_t len = esc ? static_cast<size_t>(static_cast<const uint8_t*>(esc) - p) : n;
    if (len > 0) {
        if (counting()) {
            RunCounts run = TEXTRUN(p, len, INWORD);
            CHARS += static_cast<int64_t>(len);
            LINES += static_cast<int64_t>(run.lines);
            WORDS += static_cast<int64_t>(run.words);
        } else {
            INWORD = ISWORD(p[len - 1]);  // words are followed even where nothing counts
        }
    }
    INPOS = p + len;
    return esc != nullptr;
}

static void sequence() {
    ++INPOS;  // the escape byte
    DISPATCH(GETBYTE());
    switch (ISWHITE) {
        case 1: INWORD = false; break;
        case 0:
            if (!INWORD && counting()) ++WORDS;
            break;
        default: break;
    }
}

void COUNTDOC() {
    while (MORE())
        if (countrun()) sequence();
}
