// The portable text-run counter.  Each position is judged on its own byte
// and the byte before it, with no carried state inside the loop, so that
// the compiler can vectorise it for whatever processor it targets.
#include "textrun.h"

RunCounts TEXTRUN_PLAIN(const uint8_t* p, size_t n, bool& inword) {
    if (n == 0) return {0, 0};
    uint64_t lines = 0;
    uint64_t words = (ISWORD(p[0]) && !inword) ? 1 : 0;
    lines += p[0] == '\n';
    for (size_t i = 1; i < n; ++i) {
        lines += p[i] == '\n';
        words += ISWORD(p[i]) & !ISWORD(p[i - 1]);
    }
    inword = ISWORD(p[n - 1]);
    return {lines, words};
}

TextRunFn PICKRUN() { return TEXTRUN_PLAIN; }
