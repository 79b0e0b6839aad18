/*
 * Works out once, for each byte value, what the escaped copy will write for it, so that the copy
 * itself makes no decisions about formats. Conversion from the character set applies from 0x80 up
 * and escaping below it. The table also names the bytes at which the bulk copy must stop: each
 * byte from 0x20 to 0x7F whose entry differs from the byte itself has to be among them, or it
 * would be copied unescaped.
 */
#include "escape.h"

#include <cstdio>

namespace seqconv {

namespace {

// Clears the whole entry, the bad mark included, so callers mark an entry bad only after this
// call; n is at most 14.
void set(Entry& e, const char* bytes, size_t n) {
    e = {};
    std::memcpy(e.bytes, bytes, n);
    e.size = static_cast<uint8_t>(n);
}

// The punctuation that Markdown gives a meaning somewhere: emphasis, code,
// links and images, entities, raw HTML, headings, block quotes, lists,
// thematic breaks, setext underlines, tables and strikethrough.  Any ASCII
// punctuation may stand behind a backslash, so escaping it always shows
// the character itself.
constexpr char markdown_specials[] = "\\`*_{}[]()#+-.!|<>&~=";

}  // namespace

void make_table(Table& t, const Charset* charset, Escaping escaping, Controls controls) {
    t = {};
    for (int b = 0; b < 256; ++b) {
        Entry& e = t.entry[b];
        const char c = static_cast<char>(b);
        if (b >= 0x80) {
            if (charset) {
                const Glyph& g = (*charset)[static_cast<uint8_t>(b)];
                set(e, g.utf8, g.size);
                e.bad = g.bad;
            } else {
                set(e, &c, 1);
            }
            continue;
        }
        set(e, &c, 1);
        if (b < 0x20) {
            bool text_char = b == '\t' || b == '\f';
            // Tab and form feed pass this test even under Replace, and so still get their short
            // forms in JSON.
            if (controls == Controls::Replace && !text_char) {
                set(e, replacement, 3);
                e.bad = true;
            } else if (escaping == Escaping::Json) {
                char u[8];
                const char* short_form = b == '\t'   ? "\\t"
                                         : b == '\f' ? "\\f"
                                         : b == '\n' ? "\\n"
                                         : b == '\r' ? "\\r"
                                         : b == '\b' ? "\\b"
                                                     : nullptr;
                if (short_form) {
                    set(e, short_form, 2);
                } else {
                    std::snprintf(u, sizeof u, "\\u%04x", b);
                    set(e, u, 6);
                }
            }
            continue;
        }
        switch (escaping) {
            case Escaping::None: break;
            case Escaping::Html:
            case Escaping::HtmlAttr:
                if (c == '&') set(e, "&amp;", 5);
                if (c == '<') set(e, "&lt;", 4);
                if (c == '>') set(e, "&gt;", 4);
                if (c == '"' && escaping == Escaping::HtmlAttr) set(e, "&quot;", 6);
                break;
            case Escaping::Markdown:
                // strchr would also find the string's terminating zero, but c is at least 0x20
                // here.
                if (std::strchr(markdown_specials, c)) {
                    char two[2] = {'\\', c};
                    set(e, two, 2);
                }
                break;
            case Escaping::Json:
                if (c == '"') set(e, "\\\"", 2);
                if (c == '\\') set(e, "\\\\", 2);
                break;
        }
    }
    // Copies without the terminating zero: HtmlAttr fills all four places, and shorter lists leave
    // the rest at 0.
    auto specials = [&](const char* s) { std::memcpy(t.specials, s, std::strlen(s)); };
    switch (escaping) {
        case Escaping::None: specials(""); break;
        case Escaping::Html: specials("&<>"); break;
        case Escaping::HtmlAttr: specials("&<>\""); break;
        case Escaping::Json: specials("\"\\"); break;
        // Markdown escapes far more bytes than the four places hold, so its text goes through the
        // table byte by byte.
        case Escaping::Markdown: t.scalar = true; break;
    }
    // The SSE2 search reads these rows and the other one reads specials, so the two must agree.
    for (int k = 0; k < 4; ++k) std::memset(t.special_rows[k], t.specials[k], sizeof t.special_rows[k]);
}

}  // namespace seqconv
