// The shape routines that the catalogue's rows share.
//
// Descriptions are formatted only while SHOWSEQS is set: in seqcount
// nothing ever shows them, and formatting every sequence of a document
// would cost more than reading it.
#include <cstdarg>
#include <cstdio>

#include "catalogue.h"

void SHOW(Shown how, const char* text) {
    if (how == INLINE)
        PUTSEQ(text);
    else
        PUTALONE(text);
}

void SEQPRINT(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(SEQ, sizeof SEQ, format, args);
    va_end(args);
}

void SHORTSEQ(const Fixed& row) {
    SETWHITE(row.wordclass);
    GETESC(row.name);
    if (row.hdrchk) HDRCHK(row.name);
    SHOW(row.shown, row.text);
}

int16_t NUMFIELDS(int code, const char* name, const Format& format, int need, bool countinI3) {
    int16_t count = GETFLDS(format, {I1, I2, I3, I4, I5, I6, I7, I8, I9});
    if (countinI3) I3 = count;
    if (count < need) SYMERROR(name);
    GETEND(code, name);
    return count;
}

void DESCRIBE(const Numbers& row) {
    if (!SHOWSEQS) return;
    SEQPRINT(row.text, I1, I2, I3, I4, I5, I6, I7, I8, I9);
    SHOW(row.shown, SEQ);
}

void NUMBERS(const Numbers& row) {
    SETWHITE(row.wordclass);
    NUMFIELDS(row.code, row.name, row.format, row.need);
    DESCRIBE(row);
}

void TEXTFIELDS(const Strings& row, Text (&texts)[MAXTEXTS]) {
    SETWHITE(row.wordclass);
    for (auto& t : texts) t[0] = 0;
    size_t size = row.size < sizeof(Text) ? row.size : sizeof(Text);  // never past a buffer
    int16_t count = GETFLDS(row.format, {Field(texts[0], size), Field(texts[1], size),
                                         Field(texts[2], size), Field(texts[3], size),
                                         Field(texts[4], size)});
    if (count < row.need) SYMERROR(row.name);
    GETEND(row.code, row.name);
    for (int i = 0; i < MAXTEXTS; ++i)
        if (row.spaced & (1u << i)) SPACE(texts[i]);
}

void STRINGS(const Strings& row) {
    Text texts[MAXTEXTS];
    TEXTFIELDS(row, texts);
    if (!SHOWSEQS) return;
    SEQPRINT(row.text, texts[0], texts[1], texts[2], texts[3], texts[4]);
    SHOW(row.shown, SEQ);
}
