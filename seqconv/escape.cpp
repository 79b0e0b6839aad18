#include "escape.h"

#include <cstdio>

namespace seqconv {

namespace {

void set(Entry& e, const char* bytes, size_t n) {
    e = {};
    std::memcpy(e.bytes, bytes, n);
    e.size = static_cast<uint8_t>(n);
}

// The punctuation that Markdown reads as syntax wherever it stands:
// emphasis (* _), strikeout (~), code (`), links, images and footnotes
// ([ ]; '!' and '(' mean nothing without them), raw HTML and autolinks
// (<), entities (&), table cells (|) and the backslash itself.  Any ASCII
// punctuation may stand behind a backslash, so escaping it always shows
// the character itself.  The bulk copy stops at them: the first eight as
// specials, '|' and '~' above the plain range.
constexpr char markdown_specials[] = "\\`*_[]<&|~";

// What one ASCII character becomes in a format, appended to `to` (room for
// 14); false when it is no character of the text.  `converted`: the
// character is what a byte from 0x80 up became in the document's set, so
// that it is escaped as the byte below 0x80 would be; a control
// character there is no character of the text (the document's own line
// ends, tabs and form feeds are bytes below 0x80, which the structure
// writer reads for what they are), nor is a blank of Markdown, which the
// writer holds back only as a byte of its own: there it is a character
// reference, which never indents a line nor makes it blank.
bool escape_ascii(char* to, size_t& n, char c, Escaping escaping, Controls controls, bool converted) {
    auto put = [&](const char* s, size_t k) {
        if (n + k > sizeof Entry::bytes) return false;
        std::memcpy(to + n, s, k);
        n += k;
        return true;
    };
    const auto b = static_cast<uint8_t>(c);
    const bool markdown = escaping == Escaping::Markdown;
    if (b < 0x20 || b == 0x7F) {
        const bool text_char = b == '\t' || b == '\f';
        if (!text_char && (converted || controls == Controls::Replace)) return false;
        if (escaping == Escaping::Json) {
            const char* short_form = b == '\t'   ? "\\t"
                                     : b == '\f' ? "\\f"
                                     : b == '\n' ? "\\n"
                                     : b == '\r' ? "\\r"
                                     : b == '\b' ? "\\b"
                                                 : nullptr;
            if (short_form) return put(short_form, 2);
            char u[8];
            std::snprintf(u, sizeof u, "\\u%04x", b);
            return put(u, 6);
        }
        // A line of a form feed alone is a blank line to a Markdown reader:
        // it would end a paragraph or a raw HTML block.
        if (markdown && b == '\f') return put("&#12;", 5);
        if (markdown && converted) return put("&#9;", 4);
        return put(&c, 1);
    }
    switch (escaping) {
        case Escaping::None: break;
        case Escaping::Html:
        case Escaping::HtmlAttr:
            if (c == '&') return put("&amp;", 5);
            if (c == '<') return put("&lt;", 4);
            if (c == '>') return put("&gt;", 4);
            if (c == '"' && escaping == Escaping::HtmlAttr) return put("&quot;", 6);
            break;
        case Escaping::Markdown:
            if (std::strchr(markdown_specials, c)) {
                char two[2] = {'\\', c};
                return put(two, 2);
            }
            break;
        case Escaping::Json:
            if (c == '"') return put("\\\"", 2);
            if (c == '\\') return put("\\\\", 2);
            break;
    }
    if (markdown && converted && c == ' ') return put("&#32;", 5);
    return put(&c, 1);
}

}  // namespace

void make_table(Table& t, const Charset* charset, Escaping escaping, Controls controls) {
    t = {};
    for (int b = 0; b < 256; ++b) {
        Entry& e = t.entry[b];
        // The character the byte becomes: ASCII below 0x80; from 0x80 up
        // the set's (U+FFFD when it has none), or, for UTF-8 text, the
        // byte itself as a piece of its character.
        const char c = static_cast<char>(b);
        const char* from = &c;
        size_t from_n = 1;
        if (b >= 0x80) {
            if (!charset) {
                set(e, &c, 1);
                continue;
            }
            const Glyph& g = (*charset)[static_cast<uint8_t>(b)];
            if (g.bad) {
                set(e, replacement, 3);
                e.bad = true;
                continue;
            }
            from = g.utf8;
            from_n = g.size;
        }
        // Each ASCII character of it escaped, the others copied; one that
        // is no character of the text, or more than an entry holds, makes
        // the byte U+FFFD.
        char to[sizeof e.bytes];
        size_t n = 0;
        bool ok = true;
        for (size_t k = 0; k < from_n && ok; ++k) {
            if (static_cast<uint8_t>(from[k]) < 0x80) {
                ok = escape_ascii(to, n, from[k], escaping, controls, b >= 0x80);
            } else if (n < sizeof to) {
                to[n++] = from[k];
            } else {
                ok = false;
            }
        }
        if (ok) {
            set(e, to, n);
        } else {
            set(e, replacement, 3);
            e.bad = true;
        }
    }
    auto specials = [&](const char* s) { std::memcpy(t.specials, s, std::strlen(s)); };
    t.plain_last = 0x7E;
    switch (escaping) {
        case Escaping::None: specials(""); break;
        case Escaping::Html: specials("&<>"); break;
        case Escaping::HtmlAttr: specials("&<>\""); break;
        case Escaping::Json: specials("\"\\"); break;
        case Escaping::Markdown:
            specials("\\`*_[]<&");
            t.plain_last = 0x7B;  // | and ~ above it, and }, which copies itself
            break;
    }
    for (size_t k = 0; k < std::size(t.special_rows); ++k)
        std::memset(t.special_rows[k], t.specials[k], sizeof t.special_rows[k]);
}

size_t markdown_line_lead(const uint8_t* p, size_t n, bool heading) {
    if (n == 0) return n;
    if (heading) return p[0] == '#' ? 0 : n;
    if (p[0] != 0 && std::strchr("#>-+=", p[0])) return 0;
    size_t k = 0;
    while (k < n && k < 10 && p[k] >= '0' && p[k] <= '9') ++k;
    if (k > 0 && k < n && (p[k] == '.' || p[k] == ')')) return k;
    return n;
}

}  // namespace seqconv
