// The converter's structure writer fed events as the library makes them
// (seqscan::Text and seqscan::Sequence, with their kinds, roles and
// fields), without a document: a row a case, and what each format writes
// for it.  The HTML page is compared between <main> and the page's end
// (its head has a test of its own); Markdown and text whole.
//
// The expected strings follow the renderings' pieces (seqconv/html.h,
// markdown.cpp, text.cpp).  When a change of those is meant, run
//   tests/convert_unit/regenerate.py build/test/tests/convert_unit_tests
// which runs the rows with SEQCONV_REGENERATE set (each row then prints
// what it writes now, quoted) and puts those strings in the table; read
// the difference before keeping it.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "seqconv/charset.h"
#include "seqconv/structure.h"

namespace {

using seqscan::Block;
using seqscan::Field;
using seqscan::FieldType;
using seqscan::Kind;
using seqscan::Role;
using seqscan::TextKind;

// One event for the writer: a run of text (its bytes, or a resolved
// kind), a sequence with its fields, or the fatal error.
struct Event {
    // The tag that feed() switches on. Text covers both raw bytes and the resolved kinds, which
    // feed() tells apart by text.kind; Sequence uses seq with its fields and lists; Fatal uses the
    // offset alone. Members that belong to another type keep their empty defaults and are not
    // read.
    enum class Type { Text, Sequence, Fatal } type = Type::Text;
    // Only the kind is filled in by the builders. For a run of bytes the text itself travels in
    // the bytes member, and feed() hands that string's data and size to the writer directly, so no
    // pointer into the Event has to survive a copy.
    seqscan::Text text{};
    // Its fields pointer and count stay unset while the Event is built, copied into vectors and
    // kept in the table of cases. feed() fills them in just before the call, because a pointer
    // taken earlier would still point at the vector of the Event that was copied from.
    seqscan::Sequence seq{};
    // This vector owns the Field records that seq points at during the call. The Fields are copied
    // with the Event, but the characters of a text field are not: those stay in the store that
    // text_field() keeps.
    std::vector<Field> fields;
    // The lists are matched by position among the List fields alone: the first List field takes
    // lists[0] and the second takes lists[1], however many text or number fields stand between
    // them. feed() makes the connection.
    std::vector<std::vector<Field>> lists;  // the items of each List field, in order
    std::string bytes;
    // Zero means that the event has no place of its own, and feed() then puts it right after the
    // event before it. An event can therefore be placed explicitly at any byte but 0, which the
    // first event of a document gets anyway.
    uint64_t offset = 0;
};

// A string literal passed here ends at its first zero byte, so a test that needs one in the text
// has to build the std::string with a length. An offset is given only where a test looks at
// reported positions, as the one on bad bytes does with 100 and 200.
Event bytes(std::string text, uint64_t offset = 0) {
    Event e;
    e.type = Event::Type::Text;
    e.bytes = std::move(text);
    // This kind decides which entry of the writer the event reaches: feed() calls text() for Bytes
    // and resolved() for any other kind.
    e.text.kind = TextKind::Bytes;
    e.offset = offset;
    return e;
}
// Builds an event that has a kind but no bytes, such as a soft line end, an overprint or a
// backspace. Passing TextKind::Bytes here would reach the writer as an empty run of text, since
// feed() chooses the call by this kind.
Event resolved(TextKind kind) {
    Event e;
    e.type = Event::Type::Text;
    e.text.kind = kind;
    return e;
}
// A hard line end. It differs from TextKind::SoftLine, which HTML and Markdown show as a blank
// within a paragraph: a hard end between "one" and "two" gives <br> in HTML and a backslash at the
// line's end in Markdown, and two in a row end the paragraph.
Event nl() { return resolved(TextKind::LineEnd); }

// The other field builders start from this one. The empty braces zero what is not set here, so a
// List field has no items until feed() connects its list, and a text, number or date that a
// builder leaves alone reads as empty. The callers pass string literals as names, which last for
// the whole run.
Field field(const char* name, FieldType type) {
    Field f{};
    f.name = name;
    f.type = type;
    return f;
}
// The order of number fields within a sequence matters to some readers of them. A layout setting
// given "from" 66 and then "to" 60 is read as 60, its last number.
Field number_field(const char* name, long number) {
    Field f = field(name, FieldType::Number);
    f.number = number;
    return f;
}

// The central builder for sequences, which the more specific ones below wrap. It copies the fields
// into the Event but leaves seq.fields unconnected, so a sequence built here must go through
// feed(), or have its pointer and count set by hand as the reuse test does. The size is not set
// either, and feed() supplies it.
Event sequence(Kind kind, Role role, Block block = Block::None, std::vector<Field> fields = {}) {
    Event e;
    e.type = Event::Type::Sequence;
    e.seq.kind = kind;
    e.seq.role = role;
    e.seq.block = block;
    // The same name is given to every sequence built here, so an expected string depends on the
    // kind, role, block and fields alone and not on how a sequence is called.
    e.seq.name = "TEST";
    // Blocks that open or close get 0 and everything else gets -1. A test can still pass a Block
    // kind with Block::None, as the row of sequences that write nothing does, and then the value
    // is -1 although the kind says block.
    e.seq.environment = block == Block::None ? -1 : 0;
    e.fields = std::move(fields);
    return e;
}
// A character attribute toggled (the same event turns it on and off).
Event attr(Role role) { return sequence(Kind::Attribute, role); }
// A single point in the text, with neither an on and off state nor fields: centring, hyphens, soft
// hyphens and indents are built with it. What one does depends on where it stands; Center at a
// line's start makes a centred paragraph, while within a line it changes nothing.
Event mark(Role role) { return sequence(Kind::Mark, role); }
// A number of 0 means that the sequence gets no "number" field at all, not a field holding 0.
// Footnotes pass their number: open(Role::Footnote, 3) as the first note of a document is shown as
// 3, while its anchor is fn-1, because the anchors count the notes in the order they come.
Event open(Role role, long number = 0) {
    std::vector<Field> f;
    if (number) f.push_back(number_field("number", number));
    return sequence(Kind::Block, role, Block::Opened, f);
}
// Carries the role alone, so the writer has to find the block it ends by role. Rows of the table
// use this to close a block that was not opened, which is ignored, and to close an outer block
// while an inner one is open, which closes both.
Event close(Role role) { return sequence(Kind::Block, role, Block::Closed); }

Field text_field(const char* name, const std::string& value) {
    // The Field points at its text: the texts are kept for the whole run,
    // as the tables of cases are.
    static std::deque<std::string> kept;
    // A deque is needed here because adding at its end leaves the elements already in it where
    // they are. A vector would move its strings as it grows, and a short string often holds its
    // characters inside the object itself, so the pointers that earlier Fields took from data()
    // would be left dangling.
    const std::string& v = kept.emplace_back(value);
    Field f = field(name, FieldType::Text);
    // Pointer and size are set together, so the value is the exact bytes of the string, an empty
    // one included: text_field("entry", "") is a field that is present with no text, which is a
    // different case from a sequence without the field.
    f.text = v.data();
    f.size = v.size();
    return f;
}
// The parts are given in the order year, month, day and as plain numbers. The padding is the
// writer's work: 1987, 3, 9 comes out as 1987-03-09.
Field date_field(const char* name, int year, int month, int day) {
    Field f = field(name, FieldType::Date);
    f.date = {year, month, day};
    return f;
}
// A value of the document's history header. The lists belong to the List fields among the given
// ones, in order; with none given, a List field stays empty. Where the event stands matters:
// before the first body text it goes into the head or title block, and after it the head has been
// written already.
Event history(Role role, std::vector<Field> fields, std::vector<std::vector<Field>> lists = {}) {
    Event e = sequence(Kind::History, role, Block::None, std::move(fields));
    e.lists = std::move(lists);
    return e;
}
// A print merge instruction, built like history() but with its own kind. Between paragraphs it
// becomes a note of its own, within a line it becomes an inline piece, and Condition, Otherwise
// and EndCondition open and close blocks instead.
Event merge(Role role, std::vector<Field> fields, std::vector<std::vector<Field>> lists = {}) {
    Event e = sequence(Kind::Merge, role, Block::None, std::move(fields));
    e.lists = std::move(lists);
    return e;
}
// A flag travels in the same member as a number, as 1 or 0, and only the field's type tells the
// two apart. That is why the type must be set to Flag here rather than Number.
Field flag_field(const char* name, bool on) {
    Field f = field(name, FieldType::Flag);
    f.number = on;
    return f;
}
// The name is given in the bytes of the document's character set. The writer makes the anchor's id
// from those bytes and not from their UTF-8 form: the byte 0x82 is _82 in the id, although the
// same byte is shown as a letter of two UTF-8 bytes in a reference's label.
Event page_mark(const std::string& name) {
    return sequence(Kind::PageMark, Role::PageMark, Block::None, {text_field("mark", name)});
}
// Uses the same field name, "mark", as page_mark(), so a mark and a reference built from one
// string lead to the same id. A reference may also come before its mark, or have none, and is
// still written as a link.
Event page_ref(const std::string& name) {
    return sequence(Kind::PageReference, Role::PageReference, Block::None, {text_field("mark", name)});
}
// All three fields are present even when the subentry is empty and the entry is not bold. A test
// of a sequence that lacks one of them has to build it with sequence() instead. An empty entry is
// ignored by the writer and takes no number: in the table an index("") between two others leaves
// the next one ix-3.
Event index(const std::string& entry, const std::string& sub = "", bool bold = false) {
    return sequence(Kind::IndexEntry, Role::IndexEntry, Block::None,
                    {text_field("entry", entry), text_field("subentry", sub), flag_field("boldface", bold)});
}
// Only the place is chosen here; the wording is fixed in feed(). An offset of 0 would be replaced
// by the running position, so a stop that is to show a certain byte needs a value above 0, such as
// the 17 that appears as "byte 17" in the expected pages.
Event fatal(uint64_t offset) {
    Event e;
    e.type = Event::Type::Fatal;
    e.offset = offset;
    return e;
}

// The conversion's warnings of bytes that are no characters, as the writer reports them.
struct Bad final : seqconv::Reporter {
    // The reports are kept in the order they came, with repeats, so a comparison with an expected
    // vector also fails when a byte is reported twice or in the wrong order.
    std::vector<std::pair<uint64_t, uint8_t>> bytes;
    void bad_byte(uint64_t offset, uint8_t byte) override { bytes.emplace_back(offset, byte); }
    // There is nothing to do here because bad_byte() records each report as it arrives and holds
    // none back.
    void settle_bad() override {}
};

// The set is loaded once, at the first call, and shared by the writers of all tests. Its bytes
// above 0x7F are what the expected strings rest on: 0x82 becomes C3 A9 in UTF-8 and 0xB0 becomes
// the three bytes E2 96 91.
const seqconv::Charset& cp437() {
    static seqconv::Charset set;
    // Declared after the set, since static locals are initialised in the order the function
    // reaches them. load() answers with a null pointer when it succeeds. The answer is kept so
    // that the check below runs at every call: a set that failed to load then fails each test that
    // uses it, and not only the one that happened to come first.
    static const char* why = set.load("CP437");
    EXPECT_EQ(why, nullptr);
    return set;
}

// What a run through write() leaves behind: the whole output, head included in HTML, and the bad
// bytes with their offsets. Both are copies, so they outlast the sink and the reporter that
// gathered them.
struct Written {
    std::string page;
    std::vector<std::pair<uint64_t, uint8_t>> bad;
};

// The events of a document through a writer that has begun it, as the
// conversion hands them on.
void feed(seqconv::Structure& s, std::vector<Event> events) {
    // An event without an offset of its own stands after the one before,
    // as in a document: a line end and a backspace a byte, a sequence
    // three (the columns of tabs are counted in them).
    uint64_t at = 0;
    // The loop changes the events it walks, filling in offsets, pointers and sizes, which is why
    // the vector is taken by value. The pointers set below lead into this copy, so they hold until
    // feed() returns but not beyond it.
    for (Event& e : events) {
        // For "a ", an attribute, "b", an attribute, " c" and a line end, the offsets become 0, 2,
        // 5, 6, 9 and 11: a run counts its bytes and a sequence three. An event with its own
        // offset also moves the ones after it, because the running position is taken from it.
        if (e.offset == 0) e.offset = at;
        switch (e.type) {
            case Event::Type::Text:
                // Bytes go to text() with their length; the other kinds have no bytes and go to
                // resolved() with the kind alone. The cast is needed because the writer takes
                // bytes as unsigned, while the string holds plain char.
                if (e.text.kind == TextKind::Bytes)
                    s.text(reinterpret_cast<const uint8_t*>(e.bytes.data()), e.bytes.size(), e.offset);
                else
                    s.resolved(e.text.kind, e.offset);
                // Soft line ends, soft spaces, hard spaces and overprints move the position by
                // nothing, so the event after one of them gets the same offset. In "co", a soft
                // hyphen, a soft line end and "operate", the offsets are 0, 2, 5 and 5.
                at = e.offset + (e.text.kind == TextKind::Bytes ? e.bytes.size()
                                 : e.text.kind == TextKind::LineEnd || e.text.kind == TextKind::Backspace ? 1
                                                                                                          : 0);
                break;
            case Event::Type::Sequence: {
                // Counts the List fields met so far in this sequence, and starts again for the
                // next one. Fields of other types do not advance it, so the lists given to a
                // builder need no gaps for them.
                size_t list = 0;
                for (Field& f : e.fields)
                    if (f.type == FieldType::List && list < e.lists.size()) {
                        // The items are connected here rather than in the builder because the
                        // vectors were copied since then. When a sequence has more List fields
                        // than lists, the ones left over keep the null pointer and the count of 0
                        // that field() gave them, and the writer sees an empty list.
                        f.items = e.lists[list].data();
                        f.item_count = e.lists[list].size();
                        ++list;
                    }
                // Set after the items are connected and right before the call. For a sequence
                // without fields the count is 0, so whatever data() gives for an empty vector is
                // not to be read.
                e.seq.fields = e.fields.data();
                e.seq.field_count = e.fields.size();
                e.seq.offset = e.offset;
                // Only a size of 0 is replaced, so a test can give a sequence a length of its own.
                // The next line moves the running position by this size, so it must be settled
                // first.
                if (e.seq.size == 0) e.seq.size = 3;
                at = e.offset + e.seq.size;
                s.sequence(e.seq);
                break;
            }
            // The cause is the same for every fatal event, and the expected strings repeat it word
            // for word between "The conversion stopped here:" and the byte. A fatal event does not
            // move the running position.
            case Event::Type::Fatal: s.fatal(e.offset, "the document ends inside a sequence"); break;
        }
    }
}

// The events through a writer of `r`, as the conversion hands them on.
Written write(const seqconv::Rendering& r, std::vector<Event> events, const char* name = "letter.doc",
              seqconv::HeldBounds bounds = {}) {
    // The sink and the reporter are declared before the writer that is given them, so they are
    // destroyed after it. Each call builds all three anew, which keeps the rows of the table
    // independent of one another; the tests that reuse a writer build their own.
    seqconv::StringSink out;
    Bad bad;
    seqconv::Structure s(r, cp437(), out, bad, bounds);
    // The calls must come in this order: begin() with the input's name, which is the HTML title
    // when the document gives none, then the events, then end(), which closes what is open and
    // adds what was held back, such as footnotes, footers and the notes' section.
    s.begin(name);
    feed(s, std::move(events));
    // The same two values are passed whatever the events were, the rows with a fatal event
    // included. What those rows expect at the stop therefore comes from the fatal event itself and
    // not from these arguments.
    s.end(true, 0);
    // The output's text is read only after this call, as in the other tests that build a sink
    // themselves.
    out.flush();
    return {out.text, bad.bytes};
}

// The HTML page from <main> on, without the page's last lines; the head alone.
std::string html_body(const std::string& page) {
    // The two strings are the fixed frame that is cut away. What stays begins after the opening
    // <main> line and still includes the closing </main> line, because footnotes and footers are
    // written after it and their place on either side of it is part of what the rows check.
    const std::string from = "<main>\n", last = "</body>\n</html>\n";
    size_t b = page.find(from);
    // The size is compared before the tail is, because the subtraction in compare() is unsigned
    // and would wrap for a page shorter than the tail. A page that fails either test comes back
    // whole behind a marker, so the failed comparison shows what was written instead of an empty
    // string.
    if (b == std::string::npos || page.size() < last.size() ||
        page.compare(page.size() - last.size(), last.size(), last))
        return "NOT A PAGE: " + page;
    // The length is the page less the tail, less what stands before <main>, less the <main> line.
    // With one character before it and one after, the page is 1 + 7 + 1 + 8 + 16 = 33 characters,
    // and 33 - 16 - 1 - 7 leaves 9: the character and the </main> line of 8.
    return page.substr(b + from.size(), page.size() - last.size() - b - from.size());
}
std::string html_head(const std::string& page) {
    // The cut ends at the style element, so the style rules are not in the result; the test of the
    // print style searches the whole page for that reason. Everything between the title and the
    // style is included, so an unexpected meta line makes a comparison fail.
    size_t b = page.find("<title>"), e = page.find("<style>");
    if (b == std::string::npos || e == std::string::npos) return "NOT A PAGE: " + page;
    return page.substr(b, e - b);
}

// A string as a C++ literal as the table holds it, a line of the text a
// line of the literal, for the regeneration of the table.
std::string as_literal(const std::string& s) {
    std::string q = "\"";
    for (size_t i = 0; i < s.size(); ++i) {
        // Taken as unsigned so that bytes from 0x80 on compare as large values. As plain char they
        // may be negative, and would then count as below 0x20 and print with more than two hex
        // digits.
        auto ch = static_cast<unsigned char>(s[i]);
        if (ch == '\n') {
            // A line end inside the text closes the literal and opens another on the next line,
            // which the language joins again: "a\nb" becomes two literals, one per line. At the
            // very end of the text no new literal is opened, so that the table does not get an
            // empty one.
            q += i + 1 < s.size() ? "\\n\"\n             \"" : "\\n";
        } else if (ch == '"' || ch == '\\') {
            // A quote or a backslash gets a backslash before it. Markdown's expected strings need
            // this most, since its escapes and hard line breaks are themselves backslashes.
            q += '\\';
            q += static_cast<char>(ch);
        } else if (ch == '\t') {
            q += "\\t";
        } else if (ch < 0x20 || ch >= 0x7F) {
            char hex[8];
            // Control characters, 0x7F and all bytes above it are written as hex, so what is
            // printed is plain ASCII whatever the row holds. The text needs five characters with
            // its ending zero, and the buffer has eight. A zero byte becomes an escape too, so the
            // later c_str() is not cut short at it.
            std::snprintf(hex, sizeof hex, "\\x%02X", ch);
            q += hex;
            // A hex digit after the escape would be read as part of it.
            if (i + 1 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1]))) q += "\" \"";
        } else {
            q += static_cast<char>(ch);
        }
    }
    return q + '"';
}

// The variable counts as set with any value, an empty one included. It turns the rows of the table
// into printers; the tests written out below the table do not look at it and go on checking.
bool regenerating() { return std::getenv("SEQCONV_REGENERATE") != nullptr; }

struct Case {
    // Serves three ends: the test's name through name_of(), the message of a failed check, and the
    // heading of a printed row. It must still differ from the other rows once everything but
    // letters and digits is dropped.
    const char* what;
    // Kept as built, without offsets or connected pointers. Each of the three runs gets its own
    // copy of the vector, so what feed() writes into the events for one format is not there when
    // the next format starts.
    std::vector<Event> events;
    // The designated initialisers of the table have to follow this order, as the language demands:
    // what, events, html, md, text. The HTML string lacks the head and the page's last lines,
    // while the other two hold the whole output.
    std::string html, md, text;
};

// GoogleTest finds this function by the argument's namespace and uses it wherever it prints a
// parameter. Without it the library would print the bytes of the Case object, which differ from
// run to run and say nothing about the row.
void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

// Holds no state of its own; it only ties the test below to the table of parameters.
class StructureWrites : public testing::TestWithParam<Case> {};

// One list of events is written by three separate writers, so a row shows how the formats differ
// on the same input. A failure in one format does not hide the others, because the checks let the
// test go on.
TEST_P(StructureWrites, EachFormatItsOwnPieces) {
    const Case& c = GetParam();
    std::string html = html_body(write(seqconv::html_rendering, c.events).page);
    std::string md = write(seqconv::markdown_rendering, c.events).page;
    std::string text = write(seqconv::text_rendering, c.events).page;
    // While regenerating, a row prints and returns before the checks, so it passes whatever it
    // wrote. The printed lines carry the names of the designated initialisers, so they can stand
    // in the table as they are, and the row's description in the heading tells which entry they
    // belong to.
    if (regenerating()) {
        std::printf("<<<row %s\n    .html = %s,\n    .md = %s,\n    .text = %s,\n>>>row\n", c.what,
                    as_literal(html).c_str(), as_literal(md).c_str(), as_literal(text).c_str());
        return;
    }
    // The description is added to each check because a difference in one format's string does not
    // by itself say which row it came from.
    EXPECT_EQ(html, c.html) << c.what;
    EXPECT_EQ(md, c.md) << c.what;
    EXPECT_EQ(text, c.text) << c.what;
}

// GoogleTest accepts only letters, digits and underscores in such a name and wants each name once
// in the suite. Blanks and punctuation are dropped and not replaced: "a merge note within a
// heading" becomes "amergenotewithinaheading". Two descriptions that differ in punctuation alone
// would collide.
std::string name_of(const testing::TestParamInfo<Case>& info) {
    std::string n;
    // The cast matters because isalnum() is defined only for values of unsigned char and EOF, and
    // a plain char may be negative.
    for (const char* p = info.param.what; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) n += *p;
    return n;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, StructureWrites, testing::Values(
Case{.what = "two lines and a paragraph after an empty line",
    .events = {bytes("one"), nl(), bytes("two"), nl(), nl(), bytes("three"), nl()},
    .html = "<p>one<br>\n"
             "two</p>\n"
             "<p>three</p>\n"
             "</main>\n",
    .md = "one\\\n"
             "two\n"
             "\n"
             "three\n",
    .text = "one\n"
             "two\n"
             "\n"
             "three\n",
},
Case{.what = "an attribute on and off within a line",
    .events = {bytes("a "), attr(Role::Bold), bytes("b"), attr(Role::Bold), bytes(" c"), nl()},
    .html = "<p>a <strong>b</strong> c</p>\n"
             "</main>\n",
    .md = "a **b** c\n",
    .text = "a b c\n",
},
Case{.what = "blanks within a line after attributes toggled: markdown's emphasis hugs its words",
    .events = {bytes("a"), attr(Role::Bold), bytes("  b "), attr(Role::Bold), attr(Role::Italic), bytes(" c"),
               attr(Role::Italic), bytes("d"), nl()},
    .html = "<p>a<strong>  b </strong><em> c</em>d</p>\n"
             "</main>\n",
    .md = "a  **b**  *c*d\n",
    .text = "a  b  cd\n",
},
Case{.what = "a closing attribute hugs its text however many blanks come after the text",
    .events = {bytes("a"), attr(Role::Bold), bytes("x" + std::string(70, ' ')), attr(Role::Bold), bytes("y"), nl()},
    .html = "<p>a<strong>x                                                                      </strong>y</p>\n"
             "</main>\n",
    .md = "a**x**                                                                      y\n",
    .text = "ax                                                                      y\n",
},
Case{.what = "markdown's emphasis hugs its words on a paragraph's later lines too, blanks alone between two",
    .events = {bytes("a"), nl(), bytes("b"), attr(Role::Bold), bytes("  c"), attr(Role::Bold), bytes("  "),
     attr(Role::Italic), bytes("d"), attr(Role::Italic), nl()},
    .html = "<p>a<br>\n"
             "b<strong>  c</strong>  <em>d</em></p>\n"
             "</main>\n",
    .md = "a\\\n"
             "b  **c**  *d*\n",
    .text = "a\n"
             "b  c  d\n",
},
Case{.what = "attributes closed out of order are reopened well nested",
    .events = {attr(Role::Italic), bytes("a"), attr(Role::Bold), bytes("b"), attr(Role::Italic), bytes("c"), attr(Role::Bold), nl()},
    .html = "<p><em>a<strong>b</strong></em><strong>c</strong></p>\n"
             "</main>\n",
    .md = "*a**b*****c**\n",
    .text = "abc\n",
},
Case{.what = "every attribute open at once, closed at the paragraph's end and reopened on the next",
    .events = {attr(Role::Italic), attr(Role::Bold), attr(Role::Underline), attr(Role::Double), attr(Role::Subscript),
     attr(Role::Superscript), attr(Role::Strikeout), bytes("x"), nl(), nl(), bytes("y"), nl()},
    .html = "<p><em><strong><u><u class=\"double\"><sub><sup><s>x</s></sup></sub></u></u></strong></em></p>\n"
             "<p><em><strong><u><u class=\"double\"><sub><sup><s>y</s></sup></sub></u></u></strong></em></p>\n"
             "</main>\n",
    .md = "***<u><u class=\"double\"><sub><sup>~~x~~</sup></sub></u></u>***\n"
             "\n"
             "***<u><u class=\"double\"><sub><sup>~~y~~</sup></sub></u></u>***\n",
    .text = "x\n"
             "\n"
             "y\n",
},
Case{.what = "an attribute toggled between paragraphs opens nothing empty",
    .events = {bytes("a"), nl(), nl(), attr(Role::Underline), attr(Role::Underline), bytes("b"), nl()},
    .html = "<p>a</p>\n"
             "<p>b</p>\n"
             "</main>\n",
    .md = "a\n"
             "\n"
             "b\n",
    .text = "a\n"
             "\n"
             "b\n",
},
Case{.what = "an attribute across a line break closes before it and opens after",
    .events = {attr(Role::Bold), bytes("a"), nl(), bytes("b"), attr(Role::Bold), nl()},
    .html = "<p><strong>a<br>\n"
             "b</strong></p>\n"
             "</main>\n",
    .md = "**a\\\n"
             "b**\n",
    .text = "a\n"
             "b\n",
},
Case{.what = "leading blanks kept in html and text, dropped in markdown",
    .events = {bytes("    indented"), nl()},
    .html = "<p>    indented</p>\n"
             "</main>\n",
    .md = "indented\n",
    .text = "    indented\n",
},
Case{.what = "a line of blanks alone is an empty line",
    .events = {bytes("a"), nl(), bytes("   "), nl(), bytes("b"), nl()},
    .html = "<p>a</p>\n"
             "<p>b</p>\n"
             "</main>\n",
    .md = "a\n"
             "\n"
             "b\n",
    .text = "a\n"
             "\n"
             "b\n",
},
Case{.what = "a centred line is a paragraph of its own",
    .events = {bytes("before"), nl(), mark(Role::Center), bytes("middle"), nl(), bytes("after"), nl()},
    .html = "<p>before</p>\n"
             "<p class=\"center\">middle</p>\n"
             "<p>after</p>\n"
             "</main>\n",
    .md = "before\n"
             "\n"
             "<div class=\"center\">\n"
             "\n"
             "middle\n"
             "\n"
             "</div>\n"
             "\n"
             "after\n",
    .text = "before\n"
             "\n"
             "middle\n"
             "\n"
             "after\n",
},
Case{.what = "soft line ends, soft spaces, hard spaces and tabs",
    .events = {bytes("a"), resolved(TextKind::SoftLine), bytes("b"), resolved(TextKind::SoftSpace), bytes("c"),
     resolved(TextKind::NonBreaking), bytes("d\te"), nl()},
    .html = "<p>a b c\xC2\xA0" "d<span class=\"tab\">\t</span>e</p>\n"
             "</main>\n",
    .md = "a b c\xC2\xA0" "d   e\n",
    .text = "a\n"
             "b c\xC2\xA0" "d   e\n",
},
Case{.what = "a soft hyphen at a soft line end joins the word, elsewhere it stays soft",
    .events = {bytes("co"), mark(Role::SoftHyphen), resolved(TextKind::SoftLine), bytes("operate "), bytes("re"),
     mark(Role::SoftHyphen), bytes("do "), mark(Role::Hyphen), nl()},
    .html = "<p>co\xC2\xADoperate re\xC2\xAD" "do -</p>\n"
             "</main>\n",
    .md = "co\xC2\xADoperate re\xC2\xAD" "do -\n",
    .text = "co-\n"
             "operate redo -\n",
},
Case{.what = "a soft hyphen before a hard line end stays soft; a backspace at a line's start strikes nothing",
    .events = {bytes("co"), mark(Role::SoftHyphen), nl(), resolved(TextKind::Backspace), bytes("op"), nl()},
    .html = "<p>co\xC2\xAD<br>\n"
             "op</p>\n"
             "</main>\n",
    .md = "co\xC2\xAD\\\n"
             "op\n",
    .text = "co\n"
             "op\n",
},
Case{.what = "a soft line end in a footnote is a wrap point, as in the body",
    .events = {bytes("a"), open(Role::Footnote, 1), bytes("b"), resolved(TextKind::SoftLine), bytes("c"),
     close(Role::Footnote), nl()},
    .html = "<p>a<sup class=\"footnote-ref\"><a href=\"#fn-1\" id=\"fnref-1\">1</a></sup></p>\n"
             "</main>\n"
             "<section class=\"footnotes\">\n"
             "<ol>\n"
             "<li id=\"fn-1\" value=\"1\">\n"
             "<p>b c</p>\n"
             "<p class=\"footnote-back\"><a href=\"#fnref-1\">\xE2\x86\xA9 back to the text</a></p>\n"
             "</li>\n"
             "</ol>\n"
             "</section>\n",
    .md = "a[^1]\n"
             "\n"
             "[^1]: b c\n",
    .text = "a[1]\n"
             "\n"
             "[1] b\n"
             "c\n",
},
Case{.what = "headings of every level, a line break inside one",
    .events = {open(Role::Level1), bytes("One"), nl(), bytes("more"), close(Role::Level1), nl(),
     open(Role::Level2), bytes("Two"), close(Role::Level2), open(Role::Level3), bytes("Three"), close(Role::Level3),
     open(Role::Level4), bytes("Four"), close(Role::Level4), bytes("body"), nl()},
    .html = "<h1 id=\"h-1\">One<br>more</h1>\n"
             "<h2 id=\"h-2\">Two</h2>\n"
             "<h3 id=\"h-3\">Three</h3>\n"
             "<h4 id=\"h-4\">Four</h4>\n"
             "<p>body</p>\n"
             "</main>\n",
    .md = "# One<br> more\n"
             "\n"
             "## Two\n"
             "\n"
             "### Three\n"
             "\n"
             "#### Four\n"
             "\n"
             "body\n",
    .text = "One\n"
             "more\n"
             "\n"
             "Two\n"
             "\n"
             "Three\n"
             "\n"
             "Four\n"
             "\n"
             "body\n",
},
Case{.what = "an empty line within a heading is no line of it",
    .events = {open(Role::Level1), bytes("h"), nl(), nl(), bytes("i"), close(Role::Level1)},
    .html = "<h1 id=\"h-1\">h<br>i</h1>\n"
             "</main>\n",
    .md = "# h<br> i\n",
    .text = "h\n"
             "i\n",
},
Case{.what = "a hyphen goes on a heading's line and on a table's row printed over another",
    .events = {open(Role::Level1), bytes("h"), mark(Role::Hyphen), bytes("i"), close(Role::Level1), open(Role::Table),
     bytes("a\tb"), resolved(TextKind::Overprint), bytes("c"), mark(Role::Hyphen), bytes("d"), nl(), close(Role::Table)},
    .html = "<h1 id=\"h-1\">h-i</h1>\n"
             "<table>\n"
             "<tr><td>a</td><td>b</td></tr>\n"
             "<tr><td>c-d</td><td></td></tr>\n"
             "</table>\n"
             "</main>\n",
    .md = "# h-i\n"
             "\n"
             "| a | b |\n"
             "| --- | --- |\n"
             "| c-d |  |\n",
    .text = "h-i\n"
             "a       b\n"
             "c-d\n",
},
Case{.what = "a footer before the body's first text leaves no gap at the page's start",
    .events = {open(Role::FooterBoth), bytes("fb"), close(Role::FooterBoth), bytes("t"), nl(), nl(),
               open(Role::FooterOdd), bytes("fo"), close(Role::FooterOdd), bytes("u")},
    .html = "<p>t</p>\n"
             "<p>u</p>\n"
             "</main>\n"
             "<footer class=\"both\">\n"
             "<p class=\"block-label\">Footer, every page</p>\n"
             "<p>fb</p>\n"
             "</footer>\n"
             "<footer class=\"odd\">\n"
             "<p class=\"block-label\">Footer, odd pages</p>\n"
             "<p>fo</p>\n"
             "</footer>\n",
    .md = "t\n"
             "\n"
             "u\n"
             "\n"
             "<footer class=\"both\">\n"
             "\n"
             "**Footer, every page**\n"
             "\n"
             "fb\n"
             "\n"
             "</footer>\n"
             "\n"
             "<footer class=\"odd\">\n"
             "\n"
             "**Footer, odd pages**\n"
             "\n"
             "fo\n"
             "\n"
             "</footer>\n",
    .text = "t\n"
             "\n"
             "u\n"
             "\n"
             "[Footer, every page]\n"
             "\n"
             "fb\n"
             "\n"
             "[End of footer]\n"
             "\n"
             "[Footer, odd pages]\n"
             "\n"
             "fo\n"
             "\n"
             "[End of footer]\n",
},
Case{.what = "the blocks that hold paragraphs, each opened and closed",
    .events = {open(Role::HeaderBoth), bytes("hb"), close(Role::HeaderBoth), open(Role::HeaderEven), bytes("he"), close(Role::HeaderEven),
     open(Role::HeaderOdd), bytes("ho"), close(Role::HeaderOdd), open(Role::FooterBoth), bytes("fb"), close(Role::FooterBoth),
     open(Role::FooterEven), bytes("fe"), close(Role::FooterEven), open(Role::FooterOdd), bytes("fo"), close(Role::FooterOdd),
     open(Role::Comment), bytes("c"), close(Role::Comment), open(Role::Appendix), bytes("a"), close(Role::Appendix),
     open(Role::Contents), bytes("t"), close(Role::Contents), open(Role::Figure), bytes("f"), close(Role::Figure)},
    .html = "<header class=\"both\">\n"
             "<p class=\"block-label\">Header, every page</p>\n"
             "<p>hb</p>\n"
             "</header>\n"
             "<header class=\"even\">\n"
             "<p class=\"block-label\">Header, even pages</p>\n"
             "<p>he</p>\n"
             "</header>\n"
             "<header class=\"odd\">\n"
             "<p class=\"block-label\">Header, odd pages</p>\n"
             "<p>ho</p>\n"
             "</header>\n"
             "<aside class=\"comment\">\n"
             "<p class=\"block-label\">Comment</p>\n"
             "<p>c</p>\n"
             "</aside>\n"
             "<section class=\"appendix\">\n"
             "<p>a</p>\n"
             "</section>\n"
             "<nav class=\"contents\">\n"
             "<p>t</p>\n"
             "</nav>\n"
             "<figure>\n"
             "<p>f</p>\n"
             "</figure>\n"
             "</main>\n"
             "<footer class=\"both\">\n"
             "<p class=\"block-label\">Footer, every page</p>\n"
             "<p>fb</p>\n"
             "</footer>\n"
             "<footer class=\"even\">\n"
             "<p class=\"block-label\">Footer, even pages</p>\n"
             "<p>fe</p>\n"
             "</footer>\n"
             "<footer class=\"odd\">\n"
             "<p class=\"block-label\">Footer, odd pages</p>\n"
             "<p>fo</p>\n"
             "</footer>\n",
    .md = "<header class=\"both\">\n"
             "\n"
             "**Header, every page**\n"
             "\n"
             "hb\n"
             "\n"
             "</header>\n"
             "\n"
             "<header class=\"even\">\n"
             "\n"
             "**Header, even pages**\n"
             "\n"
             "he\n"
             "\n"
             "</header>\n"
             "\n"
             "<header class=\"odd\">\n"
             "\n"
             "**Header, odd pages**\n"
             "\n"
             "ho\n"
             "\n"
             "</header>\n"
             "\n"
             "<aside class=\"comment\">\n"
             "\n"
             "**Comment**\n"
             "\n"
             "c\n"
             "\n"
             "</aside>\n"
             "\n"
             "<section class=\"appendix\">\n"
             "\n"
             "a\n"
             "\n"
             "</section>\n"
             "\n"
             "<nav class=\"contents\">\n"
             "\n"
             "t\n"
             "\n"
             "</nav>\n"
             "\n"
             "<figure>\n"
             "\n"
             "f\n"
             "\n"
             "</figure>\n"
             "\n"
             "<footer class=\"both\">\n"
             "\n"
             "**Footer, every page**\n"
             "\n"
             "fb\n"
             "\n"
             "</footer>\n"
             "\n"
             "<footer class=\"even\">\n"
             "\n"
             "**Footer, even pages**\n"
             "\n"
             "fe\n"
             "\n"
             "</footer>\n"
             "\n"
             "<footer class=\"odd\">\n"
             "\n"
             "**Footer, odd pages**\n"
             "\n"
             "fo\n"
             "\n"
             "</footer>\n",
    .text = "[Header, every page]\n"
             "\n"
             "hb\n"
             "\n"
             "[End of header]\n"
             "\n"
             "[Header, even pages]\n"
             "\n"
             "he\n"
             "\n"
             "[End of header]\n"
             "\n"
             "[Header, odd pages]\n"
             "\n"
             "ho\n"
             "\n"
             "[End of header]\n"
             "\n"
             "[Comment]\n"
             "\n"
             "c\n"
             "\n"
             "[End of comment]\n"
             "\n"
             "a\n"
             "\n"
             "t\n"
             "\n"
             "f\n"
             "\n"
             "[Footer, every page]\n"
             "\n"
             "fb\n"
             "\n"
             "[End of footer]\n"
             "\n"
             "[Footer, even pages]\n"
             "\n"
             "fe\n"
             "\n"
             "[End of footer]\n"
             "\n"
             "[Footer, odd pages]\n"
             "\n"
             "fo\n"
             "\n"
             "[End of footer]\n",
},
Case{.what = "a block closed with blocks open inside it closes them too",
    .events = {open(Role::Appendix), bytes("a"), open(Role::Comment), bytes("c"), close(Role::Appendix), bytes("after"), nl()},
    .html = "<section class=\"appendix\">\n"
             "<p>a</p>\n"
             "<aside class=\"comment\">\n"
             "<p class=\"block-label\">Comment</p>\n"
             "<p>c</p>\n"
             "</aside>\n"
             "</section>\n"
             "<p>after</p>\n"
             "</main>\n",
    .md = "<section class=\"appendix\">\n"
             "\n"
             "a\n"
             "\n"
             "<aside class=\"comment\">\n"
             "\n"
             "**Comment**\n"
             "\n"
             "c\n"
             "\n"
             "</aside>\n"
             "\n"
             "</section>\n"
             "\n"
             "after\n",
    .text = "a\n"
             "\n"
             "[Comment]\n"
             "\n"
             "c\n"
             "\n"
             "[End of comment]\n"
             "\n"
             "after\n",
},
Case{.what = "a block left open at the end is closed there, one never opened is ignored",
    .events = {close(Role::Figure), open(Role::Comment), attr(Role::Bold), bytes("open")},
    .html = "<aside class=\"comment\">\n"
             "<p class=\"block-label\">Comment</p>\n"
             "<p><strong>open</strong></p>\n"
             "</aside>\n"
             "</main>\n",
    .md = "<aside class=\"comment\">\n"
             "\n"
             "**Comment**\n"
             "\n"
             "**open**\n"
             "\n"
             "</aside>\n",
    .text = "[Comment]\n"
             "\n"
             "open\n"
             "\n"
             "[End of comment]\n",
},
Case{.what = "a table's rows end at line ends and its cells at runs of tabs",
    .events = {open(Role::Table), bytes("a\t\tb"), nl(), attr(Role::Bold), bytes("c"), attr(Role::Bold), bytes("\td<&"), nl(),
     close(Role::Table), bytes("after"), nl()},
    .html = "<table>\n"
             "<tr><td>a</td><td></td><td>b</td></tr>\n"
             "<tr><td><strong>c</strong></td><td>d&lt;&amp;</td><td></td></tr>\n"
             "</table>\n"
             "<p>after</p>\n"
             "</main>\n",
    .md = "| a |  | b |\n"
             "| --- | --- | --- |\n"
             "| **c** | d\\<\\& |  |\n"
             "\n"
             "after\n",
    .text = "a               b\n"
             "c       d<&\n"
             "\n"
             "after\n",
},
Case{.what = "a table's row that begins with a tab has its first cell empty",
    .events = {open(Role::Table), bytes("\tb"), nl(), bytes("c\td"), nl(), close(Role::Table)},
    .html = "<table>\n"
             "<tr><td></td><td>b</td></tr>\n"
             "<tr><td>c</td><td>d</td></tr>\n"
             "</table>\n"
             "</main>\n",
    .md = "|  | b |\n"
             "| --- | --- |\n"
             "| c | d |\n",
    .text = "        b\n"
             "c       d\n",
},
Case{.what = "a line printed over a table's row is a row of its own",
    .events = {open(Role::Table), bytes("a\tb"), resolved(TextKind::Overprint), bytes("c"), nl(), close(Role::Table)},
    .html = "<table>\n"
             "<tr><td>a</td><td>b</td></tr>\n"
             "<tr><td>c</td><td></td></tr>\n"
             "</table>\n"
             "</main>\n",
    .md = "| a | b |\n"
             "| --- | --- |\n"
             "| c |  |\n",
    .text = "a       b\n"
             "c\n",
},
Case{.what = "a table left open at the end is closed with its row",
    .events = {open(Role::Table), bytes("x\ty")},
    .html = "<table>\n"
             "<tr><td>x</td><td>y</td></tr>\n"
             "</table>\n"
             "</main>\n",
    .md = "| x | y |\n"
             "| --- | --- |\n",
    .text = "x       y\n",
},
Case{.what = "a block opened in a heading ends the heading first",
    .events = {open(Role::Level1), bytes("Title"), open(Role::Comment), bytes("c"), close(Role::Comment)},
    .html = "<h1 id=\"h-1\">Title</h1>\n"
             "<aside class=\"comment\">\n"
             "<p class=\"block-label\">Comment</p>\n"
             "<p>c</p>\n"
             "</aside>\n"
             "</main>\n",
    .md = "# Title\n"
             "\n"
             "<aside class=\"comment\">\n"
             "\n"
             "**Comment**\n"
             "\n"
             "c\n"
             "\n"
             "</aside>\n",
    .text = "Title\n"
             "\n"
             "[Comment]\n"
             "\n"
             "c\n"
             "\n"
             "[End of comment]\n",
},
Case{.what = "footnotes: the reference where it stands, the bodies at the page's end",
    .events = {bytes("see"), open(Role::Footnote, 1), bytes("first note"), close(Role::Footnote), bytes(" and"),
     open(Role::Footnote, 2), close(Role::Footnote), nl()},
    .html = "<p>see<sup class=\"footnote-ref\"><a href=\"#fn-1\" id=\"fnref-1\">1</a></sup> and<sup class=\"footnote-ref\"><a href=\"#fn-2\" id=\"fnref-2\">2</a></sup></p>\n"
             "</main>\n"
             "<section class=\"footnotes\">\n"
             "<ol>\n"
             "<li id=\"fn-1\" value=\"1\">\n"
             "<p>first note</p>\n"
             "<p class=\"footnote-back\"><a href=\"#fnref-1\">\xE2\x86\xA9 back to the text</a></p>\n"
             "</li>\n"
             "<li id=\"fn-2\" value=\"2\">\n"
             "<p class=\"footnote-back\"><a href=\"#fnref-2\">\xE2\x86\xA9 back to the text</a></p>\n"
             "</li>\n"
             "</ol>\n"
             "</section>\n",
    .md = "see[^1] and[^2]\n"
             "\n"
             "[^1]: first note\n"
             "\n"
             "[^2]: ",
    .text = "see[1] and[2]\n"
             "\n"
             "[1] first note\n"
             "[2] \n",
},
Case{.what = "a footnote left open at the end is closed and kept",
    .events = {bytes("cut"), open(Role::Footnote, 3), attr(Role::Italic), bytes("in the note")},
    .html = "<p>cut<sup class=\"footnote-ref\"><a href=\"#fn-1\" id=\"fnref-1\">3</a></sup></p>\n"
             "</main>\n"
             "<section class=\"footnotes\">\n"
             "<ol>\n"
             "<li id=\"fn-1\" value=\"3\">\n"
             "<p><em>in the note</em></p>\n"
             "<p class=\"footnote-back\"><a href=\"#fnref-1\">\xE2\x86\xA9 back to the text</a></p>\n"
             "</li>\n"
             "</ol>\n"
             "</section>\n",
    .md = "cut[^1]\n"
             "\n"
             "[^1]: *in the note*\n",
    .text = "cut[3]\n"
             "\n"
             "[3] in the note\n",
},
Case{.what = "the text of every format escaped its own way",
    .events = {bytes("<a & b> *c* [d] #e"), nl()},
    .html = "<p>&lt;a &amp; b&gt; *c* [d] #e</p>\n"
             "</main>\n",
    .md = "\\<a \\& b> \\*c\\* \\[d\\] #e\n",
    .text = "<a & b> *c* [d] #e\n",
},
Case{.what = "a fatal error mid-paragraph closes what is open and marks the stop",
    .events = {attr(Role::Bold), bytes("half a"), fatal(17)},
    .html = "<p><strong>half a</strong></p>\n"
             "<p class=\"seqconv-stopped\">The conversion stopped here: the document ends inside a sequence (byte 17).</p>\n"
             "</main>\n",
    .md = "**half a**\n"
             "\n"
             "<div class=\"seqconv-stopped\">\n"
             "\n"
             "The conversion stopped here: the document ends inside a sequence (byte 17).\n"
             "\n"
             "</div>\n",
    .text = "half a\n"
             "\n"
             "[The conversion stopped here: the document ends inside a sequence (byte 17).]\n",
},
Case{.what = "merge print: a condition's alternatives, and a note between paragraphs and within a line",
    .events = {merge(Role::Condition, {text_field("condition", "x=1")}), bytes("yes"), nl(),
     merge(Role::Otherwise, {}), bytes("no"), nl(), merge(Role::EndCondition, {}),
     merge(Role::Message, {text_field("message", "hi")}), bytes("in "),
     merge(Role::SetVariable, {text_field("variable", "v"), text_field("value", "2")}), nl()},
    .html = "<div class=\"merge-if\">\n"
             "<p class=\"merge-label\">If <code>x=1</code></p>\n"
             "<p>yes</p>\n"
             "</div>\n"
             "<div class=\"merge-otherwise\">\n"
             "<p class=\"merge-label\">Otherwise</p>\n"
             "<p>no</p>\n"
             "</div>\n"
             "<aside class=\"merge\"><span class=\"merge-label\">Message:</span> hi</aside>\n"
             "<p>in <span class=\"merge\"><span class=\"merge-label\">Set</span> v to 2</span></p>\n"
             "</main>\n",
    .md = "<div class=\"merge-if\">\n"
             "\n"
             "**If** x=1\n"
             "\n"
             "yes\n"
             "\n"
             "</div>\n"
             "\n"
             "<div class=\"merge-otherwise\">\n"
             "\n"
             "**Otherwise**\n"
             "\n"
             "no\n"
             "\n"
             "</div>\n"
             "\n"
             "> **Message:** hi\n"
             "\n"
             "in \\[**Set** v to 2\\]\n",
    .text = "[If x=1]\n"
             "\n"
             "yes\n"
             "\n"
             "[Otherwise]\n"
             "\n"
             "no\n"
             "\n"
             "[End if]\n"
             "\n"
             "[Message: hi]\n"
             "\n"
             "in [Set v to 2]\n",
},
Case{.what = "page marks: an id for any name, a reference links to it, a mark after the last text stands alone",
    .events = {bytes("see "), page_ref("a b/\x82"), nl(), bytes("here"), page_mark("a b/\x82"), nl(), page_mark("end")},
    .html = "<p>see <a href=\"#mark-a_20b_2F_82\">a b/\xC3\xA9</a><br>\n"
             "here<a id=\"mark-a_20b_2F_82\"></a><br>\n"
             "<a id=\"mark-end\"></a></p>\n"
             "</main>\n",
    .md = "see [a b/\xC3\xA9](#mark-a_20b_2F_82)\\\n"
             "here<a id=\"mark-a_20b_2F_82\"></a>\\\n"
             "<a id=\"mark-end\"></a>\n",
    .text = "see [a b/\xC3\xA9]\n"
             "here\n",
},
Case{.what = "a page mark before a centred line's text goes after CENTER",
    .events = {page_mark("m"), mark(Role::Center), bytes("title"), nl()},
    .html = "<p class=\"center\"><a id=\"mark-m\"></a>title</p>\n"
             "</main>\n",
    .md = "<div class=\"center\">\n"
             "\n"
             "<a id=\"mark-m\"></a>title\n"
             "\n"
             "</div>\n",
    .text = "title\n",
},
Case{.what = "index entries: sorted, places after the first numbered, bold if any is, empty ones ignored",
    .events = {bytes("x"), index("beta"), index("alpha", "two"), index(""), bytes("y"), index("beta", "", true), nl()},
    .html = "<p>x<a id=\"ix-1\"></a><a id=\"ix-2\"></a>y<a id=\"ix-3\"></a></p>\n"
             "<section class=\"index\">\n"
             "<h2 id=\"index\">Index</h2>\n"
             "<ul>\n"
             "<li><a href=\"#ix-2\">alpha, two</a></li>\n"
             "<li><strong><a href=\"#ix-1\">beta</a></strong>, <a href=\"#ix-3\">2</a></li>\n"
             "</ul>\n"
             "</section>\n"
             "</main>\n",
    .md = "x<a id=\"ix-1\"></a><a id=\"ix-2\"></a>y<a id=\"ix-3\"></a>\n"
             "\n"
             "<section class=\"index\">\n"
             "\n"
             "## Index\n"
             "\n"
             "- [alpha, two](#ix-2)\n"
             "- **[beta](#ix-1)**, [2](#ix-3)\n"
             "\n"
             "</section>\n",
    .text = "xy\n"
             "\n"
             "Index\n"
             "\n"
             "alpha, two\n"
             "beta\n",
},
Case{.what = "merge notes of every instruction between paragraphs",
    .events = {merge(Role::DataFile, {text_field("file", "data.txt")}),
     merge(Role::LoadVariables, {field("variables", FieldType::List)}, {{text_field("", "a"), text_field("", "b")}}),
     merge(Role::AskVariable, {text_field("variable", "v"), text_field("prompt", "Name?"), number_field("length", 20)}),
     merge(Role::AskVariable, {text_field("variable", "w"), text_field("prompt", "")}),
     merge(Role::Repeat, {text_field("count", "3")}), merge(Role::Repeat, {text_field("count", "$n")}),
     merge(Role::Pause, {}), merge(Role::NextCopy, {}), merge(Role::InsertDocument, {text_field("file", "b<c>.doc")})},
    .html = "<aside class=\"merge\"><span class=\"merge-label\">Data file:</span> data.txt</aside>\n"
             "<aside class=\"merge\"><span class=\"merge-label\">Load variables:</span> a, b</aside>\n"
             "<aside class=\"merge\"><span class=\"merge-label\">Ask for</span> v: Name? (at most 20 characters)</aside>\n"
             "<aside class=\"merge\"><span class=\"merge-label\">Ask for</span> w</aside>\n"
             "<aside class=\"merge\"><span class=\"merge-label\">Repeat</span> 3 times</aside>\n"
             "<aside class=\"merge\"><span class=\"merge-label\">Repeat</span> until the end of the data</aside>\n"
             "<aside class=\"merge\"><span class=\"merge-label\">Pause</span></aside>\n"
             "<aside class=\"merge\"><span class=\"merge-label\">Next copy</span></aside>\n"
             "<aside class=\"merge\"><span class=\"merge-label\">Insert document:</span> b&lt;c&gt;.doc</aside>\n"
             "</main>\n",
    .md = "> **Data file:** data.txt\n"
             "\n"
             "> **Load variables:** a, b\n"
             "\n"
             "> **Ask for** v: Name? (at most 20 characters)\n"
             "\n"
             "> **Ask for** w\n"
             "\n"
             "> **Repeat** 3 times\n"
             "\n"
             "> **Repeat** until the end of the data\n"
             "\n"
             "> **Pause**\n"
             "\n"
             "> **Next copy**\n"
             "\n"
             "> **Insert document:** b\\<c>.doc\n",
    .text = "[Data file: data.txt]\n"
             "\n"
             "[Load variables: a, b]\n"
             "\n"
             "[Ask for v: Name? (at most 20 characters)]\n"
             "\n"
             "[Ask for w]\n"
             "\n"
             "[Repeat 3 times]\n"
             "\n"
             "[Repeat until the end of the data]\n"
             "\n"
             "[Pause]\n"
             "\n"
             "[Next copy]\n"
             "\n"
             "[Insert document: b<c>.doc]\n",
},
Case{.what = "a merge note within a heading",
    .events = {open(Role::Level2), merge(Role::Message, {text_field("message", "m<1>")}), close(Role::Level2)},
    .html = "<h2 id=\"h-1\"><span class=\"merge\"><span class=\"merge-label\">Message:</span> m&lt;1&gt;</span></h2>\n"
             "</main>\n",
    .md = "## \\[**Message:** m\\<1>\\]\n",
    .text = "[Message: m<1>]\n",
},
Case{.what = "conditions nested, an end with none open and an alternative with no condition",
    .events = {merge(Role::EndCondition, {}), merge(Role::Condition, {text_field("condition", "a")}), bytes("1"),
     merge(Role::Condition, {text_field("condition", "b")}), bytes("2"), merge(Role::EndCondition, {}),
     merge(Role::EndCondition, {}), merge(Role::Otherwise, {}), bytes("3"), merge(Role::EndCondition, {})},
    .html = "<div class=\"merge-if\">\n"
             "<p class=\"merge-label\">If <code>a</code></p>\n"
             "<p>1</p>\n"
             "<div class=\"merge-if\">\n"
             "<p class=\"merge-label\">If <code>b</code></p>\n"
             "<p>2</p>\n"
             "</div>\n"
             "</div>\n"
             "<div class=\"merge-otherwise\">\n"
             "<p class=\"merge-label\">Otherwise</p>\n"
             "<p>3</p>\n"
             "</div>\n"
             "</main>\n",
    .md = "<div class=\"merge-if\">\n"
             "\n"
             "**If** a\n"
             "\n"
             "1\n"
             "\n"
             "<div class=\"merge-if\">\n"
             "\n"
             "**If** b\n"
             "\n"
             "2\n"
             "\n"
             "</div>\n"
             "\n"
             "</div>\n"
             "\n"
             "<div class=\"merge-otherwise\">\n"
             "\n"
             "**Otherwise**\n"
             "\n"
             "3\n"
             "\n"
             "</div>\n",
    .text = "[If a]\n"
             "\n"
             "1\n"
             "\n"
             "[If b]\n"
             "\n"
             "2\n"
             "\n"
             "[End if]\n"
             "\n"
             "[End if]\n"
             "\n"
             "[Otherwise]\n"
             "\n"
             "3\n"
             "\n"
             "[End if]\n",
},
Case{.what = "a footnote opened inside a footnote is ignored and blocks inside one close there",
    .events = {bytes("a"), open(Role::Footnote, 1), bytes("n"), open(Role::Footnote, 2), open(Role::Comment), bytes("c"),
     close(Role::Comment), mark(Role::Center), bytes("mid"), nl(), close(Role::Footnote), bytes("b"), nl()},
    .html = "<p>a<sup class=\"footnote-ref\"><a href=\"#fn-1\" id=\"fnref-1\">1</a></sup>b</p>\n"
             "</main>\n"
             "<section class=\"footnotes\">\n"
             "<ol>\n"
             "<li id=\"fn-1\" value=\"1\">\n"
             "<p>n</p>\n"
             "<aside class=\"comment\">\n"
             "<p class=\"block-label\">Comment</p>\n"
             "<p>c</p>\n"
             "</aside>\n"
             "<p class=\"center\">mid</p>\n"
             "<p class=\"footnote-back\"><a href=\"#fnref-1\">\xE2\x86\xA9 back to the text</a></p>\n"
             "</li>\n"
             "</ol>\n"
             "</section>\n",
    .md = "a[^1]b\n"
             "\n"
             "[^1]: n\n"
             "\n"
             "<aside class=\"comment\">\n"
             "\n"
             "**Comment**\n"
             "\n"
             "c\n"
             "\n"
             "</aside>\n"
             "\n"
             "<div class=\"center\">\n"
             "\n"
             "mid\n"
             "\n"
             "</div>\n",
    .text = "a[1]b\n"
             "\n"
             "[1] n\n"
             "\n"
             "[Comment]\n"
             "\n"
             "c\n"
             "\n"
             "[End of comment]\n"
             "\n"
             "mid\n",
},
Case{.what = "a footnote's end closes the blocks open in it; an end with no footnote open is ignored",
    .events = {close(Role::Footnote), bytes("a"), open(Role::Footnote, 1), open(Role::Comment), bytes("c"),
     close(Role::Footnote), bytes("after"), nl()},
    .html = "<p>a<sup class=\"footnote-ref\"><a href=\"#fn-1\" id=\"fnref-1\">1</a></sup>after</p>\n"
             "</main>\n"
             "<section class=\"footnotes\">\n"
             "<ol>\n"
             "<li id=\"fn-1\" value=\"1\">\n"
             "<aside class=\"comment\">\n"
             "<p class=\"block-label\">Comment</p>\n"
             "<p>c</p>\n"
             "</aside>\n"
             "<p class=\"footnote-back\"><a href=\"#fnref-1\">\xE2\x86\xA9 back to the text</a></p>\n"
             "</li>\n"
             "</ol>\n"
             "</section>\n",
    .md = "a[^1]after\n"
             "\n"
             "[^1]: <aside class=\"comment\">\n"
             "\n"
             "**Comment**\n"
             "\n"
             "c\n"
             "\n"
             "</aside>\n",
    .text = "a[1]after\n"
             "\n"
             "[1] [Comment]\n"
             "\n"
             "c\n"
             "\n"
             "[End of comment]\n",
},
Case{.what = "a block inside a footer is held and written with the footer",
    .events = {open(Role::FooterBoth), bytes("f"), nl(), open(Role::Comment), bytes("c"), close(Role::Comment), bytes("g"),
     close(Role::FooterBoth), bytes("body"), nl()},
    .html = "<p>body</p>\n"
             "</main>\n"
             "<footer class=\"both\">\n"
             "<p class=\"block-label\">Footer, every page</p>\n"
             "<p>f</p>\n"
             "<aside class=\"comment\">\n"
             "<p class=\"block-label\">Comment</p>\n"
             "<p>c</p>\n"
             "</aside>\n"
             "<p>g</p>\n"
             "</footer>\n",
    .md = "body\n"
             "\n"
             "<footer class=\"both\">\n"
             "\n"
             "**Footer, every page**\n"
             "\n"
             "f\n"
             "\n"
             "<aside class=\"comment\">\n"
             "\n"
             "**Comment**\n"
             "\n"
             "c\n"
             "\n"
             "</aside>\n"
             "\n"
             "g\n"
             "\n"
             "</footer>\n",
    .text = "body\n"
             "\n"
             "[Footer, every page]\n"
             "\n"
             "f\n"
             "\n"
             "[Comment]\n"
             "\n"
             "c\n"
             "\n"
             "[End of comment]\n"
             "\n"
             "g\n"
             "\n"
             "[End of footer]\n",
},
Case{.what = "a hard page break in a footer breaks nothing; in a block it breaks the block's text",
    .events = {open(Role::FooterBoth), bytes("f"), sequence(Kind::Break, Role::HardPage), bytes("g"), close(Role::FooterBoth),
     open(Role::Appendix), bytes("a"), sequence(Kind::Break, Role::HardPage), bytes("b"), close(Role::Appendix)},
    .html = "<section class=\"appendix\">\n"
             "<p>a</p>\n"
             "<hr class=\"page-break\">\n"
             "<p>b</p>\n"
             "</section>\n"
             "</main>\n"
             "<footer class=\"both\">\n"
             "<p class=\"block-label\">Footer, every page</p>\n"
             "<p>fg</p>\n"
             "</footer>\n",
    .md = "<section class=\"appendix\">\n"
             "\n"
             "a\n"
             "\n"
             "---\n"
             "\n"
             "b\n"
             "\n"
             "</section>\n"
             "\n"
             "<footer class=\"both\">\n"
             "\n"
             "**Footer, every page**\n"
             "\n"
             "fg\n"
             "\n"
             "</footer>\n",
    .text = "a\n"
             "\n"
             "\x0C\n"
             "\n"
             "b\n"
             "\n"
             "[Footer, every page]\n"
             "\n"
             "fg\n"
             "\n"
             "[End of footer]\n",
},
Case{.what = "closing a block of the page from inside a footnote ends the footnote too",
    .events = {open(Role::Appendix), bytes("a"), open(Role::Footnote, 1), bytes("n"), close(Role::Figure),
     close(Role::Appendix), bytes("after"), nl()},
    .html = "<section class=\"appendix\">\n"
             "<p>a<sup class=\"footnote-ref\"><a href=\"#fn-1\" id=\"fnref-1\">1</a></sup></p>\n"
             "</section>\n"
             "<p>after</p>\n"
             "</main>\n"
             "<section class=\"footnotes\">\n"
             "<ol>\n"
             "<li id=\"fn-1\" value=\"1\">\n"
             "<p>n</p>\n"
             "<p class=\"footnote-back\"><a href=\"#fnref-1\">\xE2\x86\xA9 back to the text</a></p>\n"
             "</li>\n"
             "</ol>\n"
             "</section>\n",
    .md = "<section class=\"appendix\">\n"
             "\n"
             "a[^1]\n"
             "\n"
             "</section>\n"
             "\n"
             "after\n"
             "\n"
             "[^1]: n\n",
    .text = "a[1]\n"
             "\n"
             "after\n"
             "\n"
             "[1] n\n",
},
Case{.what = "marks at a line's start: soft hyphen dropped, soft space and hard space held or written",
    .events = {mark(Role::SoftHyphen), resolved(TextKind::SoftSpace), bytes("a"), nl(), resolved(TextKind::NonBreaking),
     bytes("b"), nl()},
    .html = "<p> a<br>\n"
             "\xC2\xA0" "b</p>\n"
             "</main>\n",
    .md = "a\\\n"
             "\xC2\xA0" "b\n",
    .text = " a\n"
             "\xC2\xA0" "b\n",
},
Case{.what = "soft line ends and spaces in a heading and a table are blanks",
    .events = {open(Role::Level1), bytes("h"), resolved(TextKind::SoftLine), bytes("i"), close(Role::Level1),
     open(Role::Table), bytes("c"), resolved(TextKind::SoftLine), bytes("d"), nl(), close(Role::Table)},
    .html = "<h1 id=\"h-1\">h i</h1>\n"
             "<table>\n"
             "<tr><td>c d</td></tr>\n"
             "</table>\n"
             "</main>\n",
    .md = "# h i\n"
             "\n"
             "| c d |\n"
             "| --- |\n",
    .text = "h i\n"
             "c d\n",
},
Case{.what = "CENTER within a line centres nothing; an overprint ends the line; a backspace before a letter writes nothing",
    .events = {bytes("a"), mark(Role::Center), bytes("b"), resolved(TextKind::Overprint), bytes("c"),
     resolved(TextKind::Backspace), bytes("d"), nl()},
    .html = "<p>ab<br>\n"
             "<span class=\"overprint\">cd</span></p>\n"
             "</main>\n",
    .md = "ab\\\n"
             "cd\n",
    .text = "ab\n"
             "cd\n",
},
Case{.what = "a ruler's stops place the text after each tab, counted from its left margin; stops past the last every 8",
    .events = {sequence(Kind::Ruler, Role::RulerLine, Block::None,
                        {text_field("image1", "  L--!------#--R"), text_field("image2", "L-------R")}),
     bytes("\tItem\tPrice\tx\ty"), nl(), bytes("ab\t1.50"), nl()},
    .html = "<p> <span class=\"tab-stop\" style=\"left:3ch\">Item</span> <span class=\"tab-stop\" style=\"left:10ch\">Price</span> <span class=\"tab-stop\" style=\"left:16ch\">x</span> <span class=\"tab-stop\" style=\"left:24ch\">y</span><br>\n"
             "ab <span class=\"tab-stop\" style=\"left:3ch\">1.50</span></p>\n"
             "</main>\n",
    .md = "Item   Price x       y\\\n"
             "ab 1.50\n",
    .text = "   Item   Price x       y\n"
             "ab 1.50\n",
},
Case{.what = "a ruler's stop left of its margin is no stop",
    .events = {sequence(Kind::Ruler, Role::RulerLine, Block::None,
                        {text_field("image1", "!-L---!---R"), text_field("image2", "L-------R")}),
     bytes("\tx"), nl()},
    .html = "<p> <span class=\"tab-stop\" style=\"left:4ch\">x</span></p>\n"
             "</main>\n",
    .md = "x\n",
    .text = "    x\n",
},
Case{.what = "a ruler of more stops than are kept: the first 32 are its stops, tabs past them every 8",
    .events = {sequence(Kind::Ruler, Role::RulerLine, Block::None,
                        {text_field("image1", "L" + std::string(40, '!') + "R"), text_field("image2", "L-------R")}),
     bytes(std::string(33, '\t') + "x"), nl()},
    .html = "<p> <span class=\"tab-stop\" style=\"left:40ch\">x</span></p>\n"
             "</main>\n",
    .md = "x\n",
    .text = "                                        x\n",
},
Case{.what = "CENTER at the start of a table's row or a heading's line centres nothing",
    .events = {open(Role::Table), mark(Role::Center), bytes("a\tb"), nl(), close(Role::Table), open(Role::Level1),
     mark(Role::Center), bytes("h"), nl(), close(Role::Level1)},
    .html = "<table>\n"
             "<tr><td>a</td><td>b</td></tr>\n"
             "</table>\n"
             "<h1 id=\"h-1\">h</h1>\n"
             "</main>\n",
    .md = "| a | b |\n"
             "| --- | --- |\n"
             "\n"
             "# h\n",
    .text = "a       b\n"
             "\n"
             "h\n",
},
Case{.what = "a hard page break ends an open table and heading; in a footnote it breaks nothing",
    .events = {open(Role::Table), bytes("a\tb"), nl(), sequence(Kind::Break, Role::HardPage), bytes("after"),
     open(Role::Footnote, 1), bytes("n"), sequence(Kind::Break, Role::HardPage), bytes("m"), close(Role::Footnote), nl(),
     open(Role::Level1), bytes("h"), sequence(Kind::Break, Role::HardPage), bytes("i"), nl(), close(Role::Level1)},
    .html = "<table>\n"
             "<tr><td>a</td><td>b</td></tr>\n"
             "</table>\n"
             "<hr class=\"page-break\">\n"
             "<p>after<sup class=\"footnote-ref\"><a href=\"#fn-1\" id=\"fnref-1\">1</a></sup></p>\n"
             "<h1 id=\"h-1\">h</h1>\n"
             "<hr class=\"page-break\">\n"
             "<p>i</p>\n"
             "</main>\n"
             "<section class=\"footnotes\">\n"
             "<ol>\n"
             "<li id=\"fn-1\" value=\"1\">\n"
             "<p>nm</p>\n"
             "<p class=\"footnote-back\"><a href=\"#fnref-1\">\xE2\x86\xA9 back to the text</a></p>\n"
             "</li>\n"
             "</ol>\n"
             "</section>\n",
    .md = "| a | b |\n"
             "| --- | --- |\n"
             "\n"
             "---\n"
             "\n"
             "after[^1]\n"
             "\n"
             "# h\n"
             "\n"
             "---\n"
             "\n"
             "i\n"
             "\n"
             "[^1]: nm\n",
    .text = "a       b\n"
             "\n"
             "\x0C\n"
             "\n"
             "after[1]\n"
             "\n"
             "h\n"
             "\n"
             "\x0C\n"
             "\n"
             "i\n"
             "\n"
             "[1] nm\n",
},
Case{.what = "a repeat with an empty count or none repeats until the end of the data",
    .events = {merge(Role::Repeat, {text_field("count", "")}), merge(Role::Repeat, {})},
    .html = "<aside class=\"merge\"><span class=\"merge-label\">Repeat</span> until the end of the data</aside>\n"
             "<aside class=\"merge\"><span class=\"merge-label\">Repeat</span> until the end of the data</aside>\n"
             "</main>\n",
    .md = "> **Repeat** until the end of the data\n"
             "\n"
             "> **Repeat** until the end of the data\n",
    .text = "[Repeat until the end of the data]\n"
             "\n"
             "[Repeat until the end of the data]\n",
},
Case{.what = "a condition inside a footnote and a table: its alternatives are blocks within them",
    .events = {bytes("a"), open(Role::Footnote, 1), merge(Role::Condition, {text_field("condition", "x")}), bytes("y"),
     merge(Role::Otherwise, {}), bytes("n"), merge(Role::EndCondition, {}), close(Role::Footnote), nl(),
     open(Role::Table), bytes("c\t"), merge(Role::Condition, {text_field("condition", "z")}), bytes("d"), nl(),
     merge(Role::EndCondition, {}), close(Role::Table)},
    .html = "<p>a<sup class=\"footnote-ref\"><a href=\"#fn-1\" id=\"fnref-1\">1</a></sup></p>\n"
             "<table>\n"
             "<tr><td>c</td></tr>\n"
             "</table>\n"
             "<div class=\"merge-if\">\n"
             "<p class=\"merge-label\">If <code>z</code></p>\n"
             "<p>d</p>\n"
             "</div>\n"
             "</main>\n"
             "<section class=\"footnotes\">\n"
             "<ol>\n"
             "<li id=\"fn-1\" value=\"1\">\n"
             "<div class=\"merge-if\">\n"
             "<p class=\"merge-label\">If <code>x</code></p>\n"
             "<p>y</p>\n"
             "</div>\n"
             "<div class=\"merge-otherwise\">\n"
             "<p class=\"merge-label\">Otherwise</p>\n"
             "<p>n</p>\n"
             "</div>\n"
             "<p class=\"footnote-back\"><a href=\"#fnref-1\">\xE2\x86\xA9 back to the text</a></p>\n"
             "</li>\n"
             "</ol>\n"
             "</section>\n",
    .md = "a[^1]\n"
             "\n"
             "| c |\n"
             "| --- |\n"
             "\n"
             "<div class=\"merge-if\">\n"
             "\n"
             "**If** z\n"
             "\n"
             "d\n"
             "\n"
             "</div>\n"
             "\n"
             "[^1]: <div class=\"merge-if\">\n"
             "\n"
             "**If** x\n"
             "\n"
             "y\n"
             "\n"
             "</div>\n"
             "\n"
             "<div class=\"merge-otherwise\">\n"
             "\n"
             "**Otherwise**\n"
             "\n"
             "n\n"
             "\n"
             "</div>\n",
    .text = "a[1]\n"
             "c       \n"
             "\n"
             "[If z]\n"
             "\n"
             "d\n"
             "\n"
             "[End if]\n"
             "\n"
             "[1] [If x]\n"
             "\n"
             "y\n"
             "\n"
             "[Otherwise]\n"
             "\n"
             "n\n"
             "\n"
             "[End if]\n",
},
Case{.what = "with no ruler a stop every 8 columns: blanks and sequences before a tab count as the line has them",
    .events = {bytes("  a"), attr(Role::Bold), bytes("b\tc"), attr(Role::Bold), bytes("\t"), resolved(TextKind::SoftSpace),
     bytes("d"), nl()},
    .html = "<p>  a<strong>b</strong> <span class=\"tab-stop\" style=\"left:8ch\"><strong>c</strong></span> <span class=\"tab-stop\" style=\"left:16ch\"> d</span></p>\n"
             "</main>\n",
    .md = "a**b**    **c**        d\n",
    .text = "  ab    c        d\n",
},
Case{.what = "sequences after a line's leading blanks or tab take no column of it",
    .events = {bytes("      "), attr(Role::Bold), bytes("a"), attr(Role::Bold), bytes("\tb"), nl(), bytes("\t"), attr(Role::Bold),
     bytes("a"), attr(Role::Bold), bytes("\tb"), nl()},
    .html = "<p>      <strong>a</strong> <span class=\"tab-stop\" style=\"left:8ch\">b</span><br>\n"
             " <span class=\"tab-stop\" style=\"left:8ch\"><strong>a</strong></span> <span class=\"tab-stop\" style=\"left:16ch\">b</span></p>\n"
             "</main>\n",
    .md = "**a** b\\\n"
             "**a**       b\n",
    .text = "      a b\n"
             "        a       b\n",
},
Case{.what = "a paragraph's later line that begins with a page mark, or with a tab and an attribute",
    .events = {bytes("a"), nl(), page_mark("m"), bytes("b"), nl(), bytes("\t"), attr(Role::Bold), bytes("c"), attr(Role::Bold),
     nl()},
    .html = "<p>a<br>\n"
             "<a id=\"mark-m\"></a>b<br>\n"
             " <span class=\"tab-stop\" style=\"left:8ch\"><strong>c</strong></span></p>\n"
             "</main>\n",
    .md = "a\\\n"
             "<a id=\"mark-m\"></a>b\\\n"
             "**c**\n",
    .text = "a\n"
             "b\n"
             "        c\n",
},
Case{.what = "a paragraph of lines with as many tabs each is a grid: a table in Markdown",
    .events = {bytes("Item\tPrice"), nl(), bytes("Bond\t4.20"), nl(), nl(), bytes("a\tb"), nl(), bytes("c"), nl()},
    .html = "<p>Item <span class=\"tab-stop\" style=\"left:8ch\">Price</span><br>\n"
             "Bond <span class=\"tab-stop\" style=\"left:8ch\">4.20</span></p>\n"
             "<p>a <span class=\"tab-stop\" style=\"left:8ch\">b</span><br>\n"
             "c</p>\n"
             "</main>\n",
    .md = "| Item | Price |\n"
             "| --- | --- |\n"
             "| Bond | 4.20 |\n"
             "\n"
             "a       b\\\n"
             "c\n",
    .text = "Item    Price\n"
             "Bond    4.20\n"
             "\n"
             "a       b\n"
             "c\n",
},
Case{.what = "a table's empty head cell keeps its column; a later row reaching a further stop",
    .events = {open(Role::Table), bytes("Product\t\tUnits"), nl(), bytes("Bond paper\t1,240"), nl(),
     bytes("a\tb\tc\td"), nl(), close(Role::Table)},
    .html = "<table>\n"
             "<tr><td>Product</td><td></td><td>Units</td></tr>\n"
             "<tr><td>Bond paper</td><td></td><td>1,240</td></tr>\n"
             "<tr><td>a</td><td>b</td><td>c</td><td>d</td></tr>\n"
             "</table>\n"
             "</main>\n",
    .md = "| Product |  | Units |\n"
             "| --- | --- | --- |\n"
             "| Bond paper |  | 1,240 |\n"
             "| a | b | c d |\n",
    .text = "Product         Units\n"
             "Bond paper      1,240\n"
             "a       b       c       d\n",
},
Case{.what = "an overprint over an empty line takes its place; over text, a line of its own marked",
    .events = {bytes("rule"), nl(), resolved(TextKind::Overprint), bytes("____"), nl(), bytes("ab"),
     resolved(TextKind::Overprint), bytes("cd"), nl(), bytes("x"), nl()},
    .html = "<p>rule<br>\n"
             "____<br>\n"
             "ab<br>\n"
             "<span class=\"overprint\">cd</span><br>\n"
             "x</p>\n"
             "</main>\n",
    .md = "rule\\\n"
             "\\_\\_\\_\\_\\\n"
             "ab\\\n"
             "cd\\\n"
             "x\n",
    .text = "rule\n"
             "____\n"
             "ab\n"
             "cd\n"
             "x\n",
},
Case{.what = "underscores printed over a line underline the characters under them, escaped or not",
    .events = {bytes("Total due: 12.50"), resolved(TextKind::Overprint), bytes("_____      _____"), nl(),
     attr(Role::Bold), bytes("A & B *caf\x82*"), attr(Role::Bold), resolved(TextKind::Overprint), bytes("____ "), bytes("__ ____"), nl(), bytes("x"), nl()},
    .html = "<p><u>Total</u> due: <u>12.50</u><br>\n"
             "<strong><u>A &amp; </u>B<u> *</u>c<u>af\xC3\xA9*</u></strong><br>\n"
             "x</p>\n"
             "</main>\n",
    .md = "<u>Total</u> due: <u>12.50</u>\\\n"
             "**A \\& B \\*caf\xC3\xA9\\***\\\n"
             "\\_\\_\\_\\_ \\_\\_ \\_\\_\\_\\_\\\n"
             "x\n",
    .text = "Total due: 12.50\n"
             "_____      _____\n"
             "A & B *caf\xC3\xA9*\n"
             "____ __ ____\n"
             "x\n",
},
Case{.what = "underscores underline marks struck and soft hyphens as no columns, and a line longer than they are",
    .events = {bytes("ab"), resolved(TextKind::Backspace), bytes("_cd"), mark(Role::SoftHyphen), bytes("efgh"),
     resolved(TextKind::Overprint), bytes("_ __"), nl(), bytes("x"), nl()},
    .html = "<p><u>a</u>b\xCC\xB2<u>cd\xC2\xAD</u>efgh<br>\n"
             "x</p>\n"
             "</main>\n",
    .md = "<u>a</u>b\xCC\xB2<u>cd\xC2\xAD</u>efgh\\\n"
             "x\n",
    .text = "ab\xCC\xB2" "cdefgh\n"
             "_ __\n"
             "x\n",
},
Case{.what = "underscores under a line that ends with a character of two or three bytes underline it whole",
    .events = {bytes("caf\x82"), resolved(TextKind::Overprint), bytes("____"), nl(), bytes("x\xB0"), resolved(TextKind::Overprint),
     bytes(" _"), nl()},
    .html = "<p><u>caf\xC3\xA9</u><br>\n"
             "x<u>\xE2\x96\x91</u></p>\n"
             "</main>\n",
    .md = "<u>caf\xC3\xA9</u>\\\n"
             "x<u>\xE2\x96\x91</u>\n",
    .text = "caf\xC3\xA9\n"
             "____\n"
             "x\xE2\x96\x91\n"
             " _\n",
},
Case{.what = "underscores under escaped and three-byte characters underline them; under strikeout or a link they stand as they came",
    .events = {bytes("A & B"), resolved(TextKind::Overprint), bytes("_ _ _"), nl(), bytes("\xB0x"), resolved(TextKind::Overprint),
     bytes("__"), nl(), attr(Role::Strikeout), bytes("s"), attr(Role::Strikeout), resolved(TextKind::Overprint), bytes("_"), nl(),
     bytes("see "), page_ref("p.1"), resolved(TextKind::Overprint), bytes("___"), nl()},
    .html = "<p><u>A</u> <u>&amp;</u> <u>B</u><br>\n"
             "<u>\xE2\x96\x91x</u><br>\n"
             "<s><u>s</u></s><br>\n"
             "see <a href=\"#mark-p_2E1\">p.1</a><br>\n"
             "<span class=\"overprint\">___</span></p>\n"
             "</main>\n",
    .md = "<u>A</u> <u>\\&</u> <u>B</u>\\\n"
             "<u>\xE2\x96\x91x</u>\\\n"
             "~~s~~\\\n"
             "\\_\\\n"
             "see [p.1](#mark-p_2E1)\\\n"
             "\\_\\_\\_\n",
    .text = "A & B\n"
             "_ _ _\n"
             "\xE2\x96\x91x\n"
             "__\n"
             "s\n"
             "_\n"
             "see [p.1]\n"
             "___\n",
},
Case{.what = "underscores over a heading's line, a centred line or a line with markup within stand as they came",
    .events = {open(Role::Level1), bytes("h"), resolved(TextKind::Overprint), bytes("_"), nl(), close(Role::Level1),
     mark(Role::Center), bytes("c"), resolved(TextKind::Overprint), bytes("_"), nl(), nl(),
     bytes("a"), attr(Role::Italic), bytes("b"), resolved(TextKind::Overprint), bytes("__"), nl(), attr(Role::Italic)},
    .html = "<h1 id=\"h-1\">h<br><span class=\"overprint\">_</span></h1>\n"
             "<p class=\"center\">c</p>\n"
             "<p><span class=\"overprint\">_</span></p>\n"
             "<p>a<em>b<br>\n"
             "</em><span class=\"overprint\"><em>__</em></span></p>\n"
             "</main>\n",
    .md = "# h<br> \\_\n"
             "\n"
             "<div class=\"center\">\n"
             "\n"
             "c\n"
             "\n"
             "</div>\n"
             "\n"
             "\\_\n"
             "\n"
             "a*b\\\n"
             "\\_\\_*\n",
    .text = "h\n"
             "_\n"
             "\n"
             "c\n"
             "\n"
             "_\n"
             "\n"
             "ab\n"
             "__\n",
},
Case{.what = "a line printed over that is not only underscores, or is cut by a sequence, stands as it came",
    .events = {bytes("ab"), resolved(TextKind::Overprint), bytes("__"), attr(Role::Bold), bytes("__"), attr(Role::Bold), nl(),
     bytes("cd"), resolved(TextKind::Overprint), bytes("_x_"), nl(), bytes("ef"), resolved(TextKind::Overprint), nl(), bytes("g"), nl()},
    .html = "<p>ab<br>\n"
             "<span class=\"overprint\">__<strong>__</strong></span><br>\n"
             "cd<br>\n"
             "<span class=\"overprint\">_x_</span><br>\n"
             "ef</p>\n"
             "<p>g</p>\n"
             "</main>\n",
    .md = "ab\\\n"
             "\\_\\_**\\_\\_**\\\n"
             "cd\\\n"
             "\\_x\\_\\\n"
             "ef\n"
             "\n"
             "g\n",
    .text = "ab\n"
             "____\n"
             "cd\n"
             "_x_\n"
             "ef\n"
             "\n"
             "g\n",
},
Case{.what = "underscores over a footnote's lines underline the text after its label and its indent",
    .events = {bytes("a"), open(Role::Footnote, 1), bytes("ab"), resolved(TextKind::Overprint), bytes("__"), nl(), nl(),
     bytes("cd"), resolved(TextKind::Overprint), bytes(" _"), nl(), close(Role::Footnote), nl()},
    .html = "<p>a<sup class=\"footnote-ref\"><a href=\"#fn-1\" id=\"fnref-1\">1</a></sup></p>\n"
             "</main>\n"
             "<section class=\"footnotes\">\n"
             "<ol>\n"
             "<li id=\"fn-1\" value=\"1\">\n"
             "<p><u>ab</u></p>\n"
             "<p>c<u>d</u></p>\n"
             "<p class=\"footnote-back\"><a href=\"#fnref-1\">\xE2\x86\xA9 back to the text</a></p>\n"
             "</li>\n"
             "</ol>\n"
             "</section>\n",
    .md = "a[^1]\n"
             "\n"
             "[^1]: <u>ab</u>\n"
             "\n"
             "    c<u>d</u>\n",
    .text = "a[1]\n"
             "\n"
             "[1] ab\n"
             "__\n"
             "\n"
             "cd\n"
             " _\n",
},
Case{.what = "a mark struck before its letter is the letter with its combining mark",
    .events = {bytes("x_"), resolved(TextKind::Backspace), bytes("ab"), nl()},
    .html = "<p>xa\xCC\xB2" "b</p>\n"
             "</main>\n",
    .md = "xa\xCC\xB2" "b\n",
    .text = "xa\xCC\xB2" "b\n",
},
Case{.what = "underscores over a line with a tab stand as they came",
    .events = {bytes("a\tb"), resolved(TextKind::Overprint), bytes("___"), nl(), bytes("c"), nl()},
    .html = "<p>a <span class=\"tab-stop\" style=\"left:8ch\">b</span><br>\n"
             "<span class=\"overprint\">___</span><br>\n"
             "c</p>\n"
             "</main>\n",
    .md = "a       b\\\n"
             "\\_\\_\\_\\\n"
             "c\n",
    .text = "a       b\n"
             "___\n"
             "c\n",
},
Case{.what = "underscores that a soft space ends are no rule: they stand as they came",
    .events = {bytes("ab"), resolved(TextKind::Overprint), bytes("__"), resolved(TextKind::SoftSpace), bytes("__"), nl(),
     bytes("x"), nl()},
    .html = "<p>ab<br>\n"
             "<span class=\"overprint\">__ __</span><br>\n"
             "x</p>\n"
             "</main>\n",
    .md = "ab\\\n"
             "\\_\\_ \\_\\_\\\n"
             "x\n",
    .text = "ab\n"
             "__ __\n"
             "x\n",
},
Case{.what = "a mark struck before its letter with an anchor between them stands as it came",
    .events = {bytes("x_"), page_mark("m"), resolved(TextKind::Backspace), bytes("a"), nl()},
    .html = "<p>x_<a id=\"mark-m\"></a>a</p>\n"
             "</main>\n",
    .md = "x\\_<a id=\"mark-m\"></a>a\n",
    .text = "xa\xCC\xB2\n",
},
Case{.what = "a mark struck over a character is its combining mark; a character struck over itself stands once",
    .events = {bytes("a"), resolved(TextKind::Backspace), bytes("_b e"), resolved(TextKind::Backspace), bytes("'"),
     bytes(" X"), resolved(TextKind::Backspace), bytes("X"), nl()},
    .html = "<p>a\xCC\xB2" "b e\xCC\x81 X</p>\n"
             "</main>\n",
    .md = "a\xCC\xB2" "b e\xCC\x81 X\n",
    .text = "a\xCC\xB2" "b e\xCC\x81 X\n",
},
Case{.what = "a block that ends on lines the page joined leaves the tab after it its stop",
    .events = {open(Role::Comment), bytes("a"), resolved(TextKind::SoftLine), bytes("b"), close(Role::Comment),
     bytes("\tc"), nl()},
    .html = "<aside class=\"comment\">\n"
             "<p class=\"block-label\">Comment</p>\n"
             "<p>a b</p>\n"
             "</aside>\n"
             "<p> <span class=\"tab-stop\" style=\"left:8ch\">c</span></p>\n"
             "</main>\n",
    .md = "<aside class=\"comment\">\n"
             "\n"
             "**Comment**\n"
             "\n"
             "a b\n"
             "\n"
             "</aside>\n"
             "\n"
             "c\n",
    .text = "[Comment]\n"
             "\n"
             "a\n"
             "b\n"
             "\n"
             "[End of comment]\n"
             "\n"
             "       c\n",
},
Case{.what = "tabs and indents: leading ones held as blanks, within a line a tab stop",
    .events = {bytes("\tlead"), mark(Role::LeftIndent), bytes("x"), mark(Role::HangingIndent), nl(),
     mark(Role::ParagraphIndent), bytes("y"), nl()},
    .html = "<p> <span class=\"tab-stop\" style=\"left:8ch\">lead<span class=\"tab\">\t</span>x<span class=\"tab\">\t</span></span><br>\n"
             "\ty</p>\n"
             "</main>\n",
    .md = "lead<span class=\"tab\">\t</span>x<span class=\"tab\">\t</span>\\\n"
             "y\n",
    .text = "        lead    x       \n"
             "        y\n",
},
Case{.what = "a table cell's leading blanks and a trailing tab open no cell",
    .events = {open(Role::Table), bytes("  a\t"), nl(), bytes("b\t\t"), attr(Role::Bold), bytes("c"), attr(Role::Bold),
     nl(), close(Role::Table)},
    .html = "<table>\n"
             "<tr><td>a</td></tr>\n"
             "<tr><td>b</td><td></td><td><strong>c</strong></td></tr>\n"
             "</table>\n"
             "</main>\n",
    .md = "| a |\n"
             "| --- |\n"
             "| b **c** |\n",
    .text = "  a     \n"
             "b               c\n",
},
Case{.what = "a run of leading blanks longer than is held begins the line",
    .events = {bytes(std::string(300, ' ') + "x"), nl()},
    .html = "<p>                                                                                                                                                                                                                                                                                                            x</p>\n"
             "</main>\n",
    .md = "x\n",
    .text = "                                                                                                                                                                                                                                                                                                            x\n",
},
Case{.what = "a block of a role the writer has no piece for ends the paragraph and opens nothing",
    .events = {bytes("a"), sequence(Kind::Block, Role::Font, Block::Opened), bytes("b"),
     sequence(Kind::Block, Role::Font, Block::Closed), bytes("c"), nl()},
    .html = "<p>a</p>\n"
             "<p>bc</p>\n"
             "</main>\n",
    .md = "a\n"
             "\n"
             "bc\n",
    .text = "a\n"
             "\n"
             "bc\n",
},
Case{.what = "sequences the writer has nothing for write nothing",
    .events = {bytes("a"), sequence(Kind::Attribute, Role::Center), sequence(Kind::Block, Role::Comment),
     sequence(Kind::Layout, Role::Font), sequence(Kind::Break, Role::HardPage), history(Role::Title, {}), bytes("b"),
     nl()},
    .html = "<p>a</p>\n"
             "<hr class=\"page-break\">\n"
             "<p>b</p>\n"
             "</main>\n",
    .md = "a\n"
             "\n"
             "---\n"
             "\n"
             "b\n",
    .text = "a\n"
             "\n"
             "\x0C\n"
             "\n"
             "b\n",
}
), name_of);
// clang-format on

// Conditions nested deeper than the writer has room for blocks open none
// and write no label: the page stays well formed, each of its pieces
// paired, and every word of the alternatives' text stands on it.
TEST(StructureMerge, ConditionsNestedPastTheRoomForBlocksKeepThePageWellFormed) {
    // The number has to exceed the writer's room for open blocks, or the conditions would all open
    // one and the case would not arise. If that room is ever raised to 24 or more, this must grow
    // with it.
    constexpr int nested = 24;
    std::vector<Event> events;
    // Counting starts at 1, so the words are w1 to w24 and the conditions c1 to c24. Each
    // condition is followed by one word on a line of its own, which lets the checks below find the
    // text of every level, including the levels that open no block.
    for (int k = 1; k <= nested; ++k) {
        events.push_back(merge(Role::Condition, {text_field("condition", "c" + std::to_string(k))}));
        events.push_back(bytes("w" + std::to_string(k)));
        events.push_back(nl());
    }
    // There is one end for each condition, also for those that opened no block. The writer has to
    // match these ends to conditions it did not open; taking each as the end of a real block would
    // close the outer ones too early.
    for (int k = 0; k < nested; ++k) events.push_back(merge(Role::EndCondition, {}));
    events.push_back(bytes("end"));
    events.push_back(nl());
    // Counts the places where the string occurs. The search goes on one character after each find,
    // which ends at npos for a string that is absent. "<p" also counts paragraphs with a class and
    // "<div" does not count "</div>", so openings and closings are counted apart.
    auto count = [](const std::string& s, const std::string& what) {
        size_t n = 0;
        for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
        return n;
    };
    // The three pages are made once and kept, since every check below reads them. The HTML is
    // compared without its head and last lines, so the tags counted there are those of the body.
    const std::string html = html_body(write(seqconv::html_rendering, events).page);
    const std::string md = write(seqconv::markdown_rendering, events).page;
    const std::string text = write(seqconv::text_rendering, events).page;
    // Equal counts show that no tag is left over on either side: a condition that found no room
    // must leave out its opening and its closing alike. The label's paragraph and code element are
    // counted for the same reason.
    EXPECT_EQ(count(html, "<div"), count(html, "</div>")) << html;
    EXPECT_EQ(count(html, "<code>"), count(html, "</code>")) << html;
    EXPECT_EQ(count(html, "<p"), count(html, "</p>")) << html;
    EXPECT_EQ(count(md, "<div"), count(md, "</div>")) << md;
    // Each division in Markdown has exactly one label here, because no other block is opened. A
    // condition past the room that wrote its label without a division would make the left side
    // larger.
    EXPECT_EQ(count(md, "**If**"), count(md, "<div")) << md;
    // In plain text the lines that end with a bracket can only be labels of conditions and their
    // ends, so the total must be the sum of those two. Any other bracketed line in the output
    // would break the equality.
    EXPECT_EQ(count(text, "]\n"), count(text, "[If ") + count(text, "[End if]\n")) << text;
    // The equalities above would also hold for a page without a single block, with 0 on both
    // sides. This demands that at least 11 divisions were really opened before the room ran out.
    EXPECT_GT(count(html, "<div"), 10u) << html;
    for (int k = 1; k <= nested; ++k) {
        // The line end is part of the word, so w1 is not found inside w10 to w19. In Markdown it
        // also requires that the line ends without the backslash of a line break, which means that
        // the word closes its paragraph.
        const std::string word = "w" + std::to_string(k) + "\n";
        // The tags on both sides do the same for HTML. They also show that each word begins a
        // paragraph: had two words been joined by a line break, the second would follow a newline
        // and not a tag, and its count would be 0.
        EXPECT_EQ(count(html, ">w" + std::to_string(k) + "<"), 1u) << k;
        EXPECT_EQ(count(md, word), 1u) << k;
        EXPECT_EQ(count(text, word), 1u) << k;
    }
}

// A line's leading blanks past the room held for them are written as they
// come (Markdown writes none), and an attribute, a tab or an indent after
// them stands where it would after blanks that were held.
TEST(StructureBlanks, BlanksPastTheRoomHeldGoAsTheyComeAndWhatFollowsThemAfter) {
    // 300 is more than the blanks the writer holds back at a line's start, the same number as in
    // the table's row on that case. With a larger room the blanks would be held after all and the
    // test would repeat the ordinary case.
    const std::string blanks(300, ' ');
    // A line of blanks and an attribute; blanks and a tab; blanks and an indent.
    std::vector<Event> events = {bytes(blanks), attr(Role::Bold), bytes(" x"), attr(Role::Bold), nl()};
    // Here the tab stands in the same run as the blanks. It starts from column 300 and goes to the
    // next multiple of 8, which is 304.
    events.insert(events.end(), {bytes(blanks + "\ty"), nl()});
    // The indent is a sequence and not a tab character. In HTML it comes out as a bare tab at the
    // line's start, without the element that places text at a stop, while plain text fills it up
    // to column 304 like the tab of the line before.
    events.insert(events.end(), {bytes(blanks), mark(Role::LeftIndent), bytes("z"), nl()});
    // In the first line the 300 blanks and the one inside the bold run make 301, and the last of
    // them goes before the opening tag: the attribute waits for the first character that is no
    // blank. In the second line the 301st blank is the one written in the tab's place, and the
    // element after it carries the column, 304.
    EXPECT_EQ(html_body(write(seqconv::html_rendering, events).page),
              "<p>" + std::string(301, ' ') + "<strong>x</strong><br>\n" + std::string(301, ' ') +
                  "<span class=\"tab-stop\" style=\"left:304ch\">y</span><br>\n" + blanks + "\tz</p>\n</main>\n");
    // Leading blanks mean nothing in a Markdown paragraph, or would turn its first line into code,
    // so the 300 blanks, the blank within bold, the tab and the indent all vanish. What is left is
    // three short lines joined by hard breaks.
    EXPECT_EQ(write(seqconv::markdown_rendering, events).page, "**x**\\\ny\\\nz\n");
    // Plain text shows the columns directly: 300 + 1 blanks before x, then 304 before both y and
    // z, because the tab and the indent each add four to the 300.
    EXPECT_EQ(write(seqconv::text_rendering, events).page,
              std::string(301, ' ') + "x\n" + std::string(304, ' ') + "y\n" + std::string(304, ' ') + "z\n");
}

// What the page writes again from its buffer (a line under underscores
// printed over it, Markdown's tabbed lines as a table) must still be
// there: a line handed on before is not underlined, its underscores stand
// as a line of their own, and a paragraph handed on in part stays lines;
// a later line of a paragraph handed on in part is underlined.
TEST(StructureBuffer, WhatWasHandedOnIsNotWrittenAgain) {
    // The length has to be more than the writer keeps in its buffer, so that the start of the line
    // has gone to the output by the time the underscores arrive. A larger buffer calls for a
    // longer line here.
    const std::string line(300000, 'a');
    // Three underscores over the first three letters would become an underline if the line were
    // still at hand, as the table's rows show for short lines. Here they must appear as a line of
    // their own, marked as an overprint, and the long line must come out once and unchanged.
    EXPECT_EQ(html_body(write(seqconv::html_rendering,
                              {bytes(line), resolved(TextKind::Overprint), bytes("___"), nl(), bytes("x"), nl()})
                            .page),
              "<p>" + line + "<br>\n<span class=\"overprint\">___</span><br>\nx</p>\n</main>\n");
    // A later line of the paragraph is still there, and is underlined.
    EXPECT_EQ(html_body(write(seqconv::html_rendering,
                              {bytes(line), nl(), bytes("b"), resolved(TextKind::Overprint), bytes("_"), nl()})
                            .page),
              "<p>" + line + "<br>\n<u>b</u></p>\n</main>\n");
    // Each line has one tab, which in a short paragraph makes a grid and so a Markdown table. Two
    // lines of 150002 bytes are too much to hold, so the paragraph has been handed on in part
    // before its end shows that the lines agree.
    const std::string half(150000, 'c');
    // The lines stay lines with their tabs as blanks. 150000 is a multiple of 8, so the tab stands
    // on a stop already and goes on to the next one, 8 columns further: that is why exactly eight
    // blanks are expected before b and d.
    EXPECT_EQ(write(seqconv::markdown_rendering, {bytes(half + "\tb"), nl(), bytes(half + "\td"), nl()}).page,
              half + "        b\\\n" + half + "        d\n");
}

// A table and a centred paragraph hold Markdown (a pipe table; a
// paragraph between a block's tags and blank lines), so a merge note or a
// page reference within them is written in Markdown's own syntax, which
// the renderer reads there as it does in a paragraph.
TEST(StructureMarkdown, NotesAndReferencesInTablesAndCentredLinesAreMarkdown) {
    // Two cases that differ only in what surrounds the piece: a table's cell and a centred
    // paragraph. The rows need no description, since the expected string names the piece itself.
    struct Row {
        std::vector<Event> events;
        std::string md;
    };
    // The note's square brackets are escaped, or they could be read as the text of a link, while
    // its label uses Markdown's own bold. The centred paragraph has blank lines inside the
    // division; without them a renderer would take the content as raw HTML and show the link's
    // source.
    const Row rows[] = {
        {{open(Role::Table), merge(Role::Message, {text_field("message", "m")}), nl(), close(Role::Table)},
         "| \\[**Message:** m\\] |\n| --- |\n"},
        {{mark(Role::Center), page_ref("a"), nl()}, "<div class=\"center\">\n\n[a](#mark-a)\n\n</div>\n"},
    };
    // The whole output is compared, so HTML tags written in place of the Markdown syntax would
    // show as a difference.
    for (const Row& row : rows) EXPECT_EQ(write(seqconv::markdown_rendering, row.events).page, row.md);
}

// The history header's values go into the page's head (HTML only): the
// title, each meta value with its texts and list items joined by commas,
// dates as YYYY-MM-DD, every value escaped for where it stands.
TEST(StructureHead, HistoryFieldsGoIntoTheHead) {
    // The values are chosen for what they do to the output: angle brackets in the title, quotes
    // and an ampersand in the author, a list for the keywords, a day and month of one digit, and
    // two dates in one sequence. The last event comes after body text and so tests the moment when
    // the head is closed.
    std::vector<Event> events = {
        history(Role::Title, {text_field("title", "A <letter>")}),
        history(Role::Author, {text_field("author", "Ann \"A\" & Co")}),
        history(Role::Keywords, {field("keywords", FieldType::List)}, {{text_field("", "one"), text_field("", "two")}}),
        history(Role::Created, {date_field("date", 1987, 3, 9)}),
        history(Role::LastModified, {date_field("date", 1990, 12, 31), date_field("date", 2000, 1, 1)}),
        bytes("body"),
        // After the body began, the head is written: a later value is not in it.
        history(Role::Operator, {text_field("operator", "late")}),
    };
    // The result is kept in a variable because only a part of the page is compared, and
    // html_head() gives back the whole page when that part cannot be found.
    Written w = write(seqconv::html_rendering, events);
    // Quotes are escaped in the author because the value stands inside an attribute; the title is
    // an element's text. Of the two dates in the last change only the first is shown, so
    // 2000-01-01 must not appear, and neither must the operator that came after the body.
    EXPECT_EQ(html_head(w.page),
              "<title>A &lt;letter&gt;</title>\n"
              "<meta name=\"author\" content=\"Ann &quot;A&quot; &amp; Co\">\n"
              "<meta name=\"keywords\" content=\"one, two\">\n"
              "<meta name=\"created\" content=\"1987-03-09\">\n"
              "<meta name=\"modified\" content=\"1990-12-31\">\n");
    // Markdown and text have no head: they write the values read before the
    // body as a title block of their own, before it.
    EXPECT_EQ(write(seqconv::markdown_rendering, events).page,
              "<header class=\"document\">\n\nA \\<letter>\n\n- Author: Ann \"A\" \\& Co\n- Created: 1987-03-09\n"
              "- Last modified: 1990-12-31\n\nHistory\n\n- Keywords: one, two\n\n</header>\n\nbody\n");
    // Plain text needs no escapes, so the title and the author stand as they were given. The
    // keywords follow the dates without a heading of their own, one empty line parts the block
    // from the body, and the late operator is left out here as well.
    EXPECT_EQ(write(seqconv::text_rendering, events).page,
              "Title: A <letter>\nAuthor: Ann \"A\" & Co\nCreated: 1987-03-09\nLast modified: 1990-12-31\n"
              "Keywords: one, two\n\nbody\n");
}

// Numbers, flags and empty texts show nothing; a value keeps the whole
// texts that fit in the head's room and leaves the rest out, never a part.
TEST(StructureHead, AValueHoldsItsWholeTextsThatFit) {
    // text_field() is called once and its Field is copied 40 times, so all the items point at one
    // kept string. Joined, they would take 40 * 255 + 39 * 2 = 10278 bytes, which has to be more
    // than the room the head gives to a value.
    std::vector<Field> items(40, text_field("", std::string(255, 'a')));
    // The author's sequence puts three fields that show nothing before the one that does. If any
    // of them counted as a value, the content would begin with a comma or a number.
    Written w =
        write(seqconv::html_rendering, {history(Role::Author, {number_field("n", 3), flag_field("f", true),
                                                               text_field("author", ""), text_field("author", "A")}),
                                        history(Role::Keywords, {field("keywords", FieldType::List)}, {items})});
    std::string head = html_head(w.page);
    // The closing quote and bracket are part of the search, so the content must be exactly A and
    // not merely start or end with it.
    EXPECT_NE(head.find("<meta name=\"author\" content=\"A\">\n"), std::string::npos) << head;
    // The position is needed for the substring below. ASSERT is used instead of EXPECT because
    // substr() throws when it is given npos as its start.
    size_t at = head.find("<meta name=\"keywords\" content=\"");
    ASSERT_NE(at, std::string::npos) << head;
    // Moves from the start of the tag to the first character of its content, so the next quote
    // found is the one that ends the value. The items hold only the letter a and the separator, so
    // no quote can stand earlier.
    at += std::strlen("<meta name=\"keywords\" content=\"");
    std::string value = head.substr(at, head.find('"', at) - at);
    // A value of n whole items has 255 * n + 2 * (n - 1) = 257 * n - 2 characters, so adding 2 and
    // dividing by 257 gives n: for three items, 769 + 2 = 771 and 771 / 257 = 3. When a part of an
    // item was kept the division rounds down, and the comparison at the end fails.
    size_t kept = (value.size() + 2) / 257;
    // More than one item shows that the joining was tried, and fewer than 40 shows that the limit
    // was reached. Should the head's room grow past 10278 bytes, the second check fails and the
    // list above has to be made longer.
    EXPECT_GT(kept, 1u);
    EXPECT_LT(kept, items.size());
    std::string whole;
    // Builds what the value must be from the count alone, with the separator before every item but
    // the first. Comparing with it also catches a separator left at the end after the last item
    // that fitted.
    for (size_t k = 0; k < kept; ++k) whole += (k ? ", " : "") + std::string(255, 'a');
    EXPECT_EQ(value, whole);
}

// A page without a title is titled with its input's base name.
TEST(StructureHead, TheTitleIsTheInputsNameWithoutATitle) {
    // The folder is dropped and the rest is escaped like any other title. The comparison covers
    // everything up to the style element, so it also shows that a document without history values
    // gets no meta lines.
    EXPECT_EQ(html_head(write(seqconv::html_rendering, {bytes("x")}, "dir/a<b>.doc").page),
              "<title>a&lt;b&gt;.doc</title>\n");
}

// The print style takes the page layout a document starts with: each
// setting's new value is its last number, whatever other fields it has.
TEST(StructureHead, ThePrintStyleTakesEachSettingsLastNumber) {
    // The sequence has the old value, the new value and a text after them. The text must not count
    // as the last value, and 66 must not win for coming first.
    Written w = write(seqconv::html_rendering,
                      {sequence(Kind::Layout, Role::LinesPerPage, Block::None,
                                {number_field("from", 66), number_field("to", 60), text_field("note", "x")}),
                       bytes("a")});
    // 60 lines on a height of 10 inches are six lines to the inch; had the old value 66 been
    // taken, the same measure would give 11 inches. The whole page is searched because html_head()
    // stops before the style.
    EXPECT_NE(w.page.find("@page { size: 8.5in 10in; }\n"), std::string::npos) << html_head(w.page);
}

// The history values are in the document's character set: converted to
// UTF-8 in the head, and a byte that is no character replaced and
// reported at its sequence's offset.
TEST(StructureHead, AHistoryValueIsConvertedAndItsBadBytesReported) {
    // The first four bytes test the conversion and the last one tests the report, since 0x01 is no
    // character of the set as it is used here.
    Event title = history(Role::Title, {text_field("title", "caf\x82\x01")});
    // Set by hand because the builders for sequences take no offset. feed() copies it into the
    // sequence, and a value other than 0 keeps it from being replaced by the running position.
    title.offset = 40;
    Written w = write(seqconv::html_rendering, {title});
    // The byte 0x82 becomes C3 A9, and the control byte becomes EF BF BD, the UTF-8 form of
    // U+FFFD. The replacement is written in the title itself, so the reader can see that something
    // stood there.
    EXPECT_EQ(html_head(w.page), "<title>caf\xC3\xA9\xEF\xBF\xBD</title>\n");
    // Checked with ASSERT because the next line reads the first element, which does not exist when
    // nothing was reported.
    ASSERT_EQ(w.bad.size(), 1u);
    // The offset is that of the sequence, 40, and not 40 plus the byte's place in the title. The
    // text of a field is a value taken out of the sequence, unlike a run of text, whose bytes each
    // have an offset of their own.
    EXPECT_EQ(w.bad[0], (std::pair<uint64_t, uint8_t>{40, 0x01}));
}

// The warnings of text: each byte that is no character of the set is
// reported at its own offset, in every format, and written as U+FFFD.
TEST(StructureWarnings, BadBytesOfTextAreReportedAtTheirOffsets) {
    // The rendering is held by pointer so that the loop can tell HTML from the others by its
    // address and cut the page's frame away for it alone.
    struct Row {
        const seqconv::Rendering* r;
        std::string written;
    };
    // The expected strings are split before the letter b because it is a hex digit, and would
    // otherwise be read as part of the escape before it.
    const Row rows[] = {
        {&seqconv::html_rendering,
         "<p>a\xEF\xBF\xBD"
         "b\xEF\xBF\xBD</p>\n</main>\n"},
        {&seqconv::markdown_rendering,
         "a\xEF\xBF\xBD"
         "b\xEF\xBF\xBD\n"},
        {&seqconv::text_rendering,
         "a\xEF\xBF\xBD"
         "b\xEF\xBF\xBD\n"},
    };
    for (const Row& row : rows) {
        // Each run has a good byte followed by a bad one. The runs start at 100 and 200, so the
        // bad bytes are at 101 and 201; a writer that reported the run's start, or counted only
        // from the document's beginning, would give other numbers.
        Written w = write(*row.r, {bytes("a\x02", 100), bytes("b\x1B", 200), nl()});
        std::string page = row.r == &seqconv::html_rendering ? html_body(w.page) : w.page;
        EXPECT_EQ(page, row.written);
        // The whole list is compared and not just its contents one by one, so each byte has to be
        // reported once, in the order of the text, and in every format alike.
        EXPECT_EQ(w.bad, (std::vector<std::pair<uint64_t, uint8_t>>{{101, 0x02}, {201, 0x1B}}));
    }
}

// What is held until the page's end (the footnotes, the footers, the
// index) gives the same page whether it stays in memory or goes to the
// temporary file: bounds that keep it all in memory, the program's own,
// and bounds that spill at once, with the index merged in many runs.
TEST(StructureHeld, ThePageIsTheSameWhereverItsHeldTextIsKept) {
    // One document is built and then written nine times, by three renderings under three sets of
    // bounds. write() takes the events by value, so every run starts from the same untouched ones.
    std::vector<Event> events;
    // The keys are picked for the sort: one is a prefix of another, they are not in order, and one
    // begins with a byte above 0x7F.
    const char* keys[] = {"cats", "dogs", "birds", "cat", "ants", "\x84l", "zebra"};
    for (int i = 0; i < 6000; ++i) {
        events.push_back(bytes("word " + std::to_string(i) + " "));
        events.push_back(open(Role::Footnote, i % 70000 + 1));
        // The notes differ in length, from 250 to 299 letters after their number, so that the
        // places where a block of held text ends do not fall at the same point of every note. The
        // running number makes a note that is lost, repeated or out of place visible.
        events.push_back(bytes("note " + std::to_string(i) + " " + std::string(250 + i % 50, 'n')));
        events.push_back(close(Role::Footnote));
        // Two of three entries have no subentry; the third takes one that changes with it. At i =
        // 3 the entry is "cat" with the subentry "dogs". The 6000 entries share 14 different keys
        // in all, so each key has hundreds of places, and their order on the page depends on the
        // sort keeping equal keys in the order they came.
        events.push_back(index(keys[i % 7], i % 3 ? "" : keys[(i / 3) % 7], i % 11 == 0));
        events.push_back(nl());
        // Every third round adds a footer, 2000 in all. Footers are held apart from the footnotes
        // until the page's end, so both stores grow by turns and a mix-up between them would
        // change the page.
        if (i % 3 == 0) {
            events.push_back(open(Role::FooterBoth));
            events.push_back(bytes("footer " + std::to_string(i) + " " + std::string(200, 'f')));
            events.push_back(nl());
            events.push_back(close(Role::FooterBoth));
        }
    }
    // The empty braces take the struct's own default bounds, which is also what write() passes
    // when no bounds are given. The other two lie far to either side of what this document needs:
    // 64 MiB for each kind of held text, or so little that the first notes already exceed it.
    const seqconv::HeldBounds in_memory{64 << 20, 64 << 20, 64 << 20, 16}, program{}, spilled{1000, 10, 2000, 2};
    for (const seqconv::Rendering* r :
         {&seqconv::html_rendering, &seqconv::markdown_rendering, &seqconv::text_rendering}) {
        // The run that keeps everything in memory is the standard for the other two. The test does
        // not say what the page should be, only that it does not depend on the bounds; the table's
        // rows cover the content.
        std::string whole = write(*r, events, "held.doc", in_memory).page;
        EXPECT_GT(whole.size(), 2u << 20);  // the footnotes alone are more than the program holds in memory
        // The pages are compared inside EXPECT_TRUE on purpose. EXPECT_EQ would print both
        // strings, megabytes each, and try to work out their differences line by line.
        EXPECT_TRUE(write(*r, events, "held.doc", program).page == whole);
        // With these bounds the held text goes to the temporary file and the index is merged from
        // many runs, and the page must still agree to the last byte.
        EXPECT_TRUE(write(*r, events, "held.doc", spilled).page == whole);
    }
}

// A writer that held a document's footnotes, footers and index in its
// temporary file holds the next document's there alone: its page is the
// page it has by itself.
TEST(StructureHeld, TheNextDocumentHoldsItsOwnTextAloneWhereTheLastSpilled) {
    // Builds documents that are alike but for their length, so that text of the longer one would
    // fit unnoticed into the shorter one's page if any were left. Each round feeds all three
    // stores: a footnote, an index entry under one of two keys, and a footer.
    auto document = [](int notes) {
        std::vector<Event> events;
        for (int i = 0; i < notes; ++i) {
            events.push_back(bytes("word " + std::to_string(i) + " "));
            events.push_back(open(Role::Footnote, i + 1));
            events.push_back(bytes("note " + std::to_string(i) + " " + std::string(300, 'n')));
            events.push_back(close(Role::Footnote));
            events.push_back(index(i % 2 ? "odd" : "even"));
            events.push_back(open(Role::FooterBoth));
            events.push_back(bytes("footer " + std::to_string(i)));
            events.push_back(close(Role::FooterBoth));
            events.push_back(nl());
        }
        return events;
    };
    // The first document's 100 notes take more than 30000 bytes, far above these bounds, so its
    // held text is sure to have left memory before the second document begins.
    const seqconv::HeldBounds spilled{1000, 10, 200, 2};
    for (const seqconv::Rendering* r :
         {&seqconv::html_rendering, &seqconv::markdown_rendering, &seqconv::text_rendering}) {
        // The sink and the writer are built here and not through write(), which makes a new writer
        // each time. The point is that one writer, with its temporary file, serves both documents.
        seqconv::StringSink out;
        Bad bad;
        seqconv::Structure s(*r, cp437(), out, bad, spilled);
        s.begin("first.doc");
        // feed() counts its offsets from 0 at each call, so the second document's events stand
        // where they would in a run of their own.
        feed(s, document(100));
        s.end(true, 0);
        // Drops the first page, so that only the second is compared. The writer is not touched by
        // this: what it holds of the first document has to be let go by its own end() and begin().
        out.clear();
        s.begin("second.doc");
        feed(s, document(3));
        s.end(true, 0);
        out.flush();
        // The standard is the same document through a new writer with the default bounds. Footnote
        // anchors, index numbers and the order of footers must all start afresh for the two to be
        // equal.
        EXPECT_TRUE(out.text == write(*r, document(3), "second.doc").page);
        // The second document has the notes 0 to 2, so a note 3 can only come from the first. The
        // equality above would fail as well, but this names the cause.
        EXPECT_EQ(out.text.find("note 3 "), std::string::npos) << "a footnote of the first document";
    }
}

// A writer is made once and used for document after document: what one
// left open is not carried into the next.
TEST(StructureReuse, NothingOfOneDocumentIsCarriedIntoTheNext) {
    seqconv::StringSink out;
    Bad bad;
    // The bounds are left at their defaults. The sequences below are handed to the writer
    // directly, without feed(), so their fields have to be connected by hand.
    seqconv::Structure s(seqconv::text_rendering, cp437(), out, bad);
    s.begin("one");
    // The attribute is turned on and not off again, and a footnote is opened inside it. Both are
    // still open when the document stops, which is the state that must not reach the next
    // document.
    auto bold = attr(Role::Bold);
    bold.seq.fields = nullptr;
    s.sequence(bold.seq);
    auto foot = open(Role::Footnote, 1);
    // The pointer leads into the Event's own vector, which stays in place as long as the variable
    // does; it is set after the Event has reached its final home and not before.
    foot.seq.fields = foot.fields.data();
    foot.seq.field_count = foot.fields.size();
    s.sequence(foot.seq);
    // The stop comes while the footnote is open, so the writer has to leave the note as well as
    // the paragraph. end() is then told of the failure with false and the byte where it happened.
    s.fatal(5, "cut");
    s.end(false, 5);
    // Only the output is emptied between the documents. Everything else that has to be forgotten
    // is the work of end() and the next begin().
    out.clear();
    s.begin("two");
    s.text(reinterpret_cast<const uint8_t*>("plain"), 5, 0);
    s.end(true, 5);
    out.flush();
    // The text must stand alone: no footnote reference or note, no notice of the stop, and no
    // empty line before it as there would be after an earlier paragraph.
    EXPECT_EQ(out.text, "plain\n");
}

}  // namespace

// A sequence that lacks a field the writer reads it by (the library
// gives every field its row has; a Reader of one's own may not) is written
// with what it has: the note without the value, no anchor or link, no
// index entry, no head value.
TEST(StructureFields, ASequenceWithoutAFieldIsWrittenWithWhatItHas) {
    // Only the plain text output is checked here. It shows labels and values without tags or
    // escapes, so a value that is absent is easy to see in the expected string.
    struct Row {
        const char* what;
        std::vector<Event> events;
        std::string text;
    };
    // Some rows need their numbers. The ruler "L--!---R" has its stop three columns from the
    // margin, so the tab leads to three blanks, and a second ruler without that image must not
    // bring the stops of every 8 columns back. The field "marker" begins with "mark", so a
    // comparison of the first four letters alone would find a name there. Of two keystroke entries
    // only the one with a total gives a line.
    const Row rows[] = {
        {"variables without their list",
         {merge(Role::LoadVariables, {}), bytes("a"), nl()},
         "[Load variables:]\n\na\n"},
        {"a prompt without its text",
         {merge(Role::AskVariable, {text_field("variable", "v")}), bytes("a"), nl()},
         "[Ask for v]\n\na\n"},
        {"a repeat without its count",
         {merge(Role::Repeat, {}), bytes("a"), nl()},
         "[Repeat until the end of the data]\n\na\n"},
        {"a condition without its expression",
         {merge(Role::Condition, {}), bytes("a"), nl(), merge(Role::EndCondition, {})},
         "[If ]\n\na\n\n[End if]\n"},
        {"an otherwise after an otherwise",
         {merge(Role::Condition, {text_field("condition", "x")}), bytes("a"), nl(), merge(Role::Otherwise, {}),
          bytes("b"), nl(), merge(Role::Otherwise, {}), bytes("c"), nl(), merge(Role::EndCondition, {})},
         "[If x]\n\na\n\n[Otherwise]\n\nb\n\n[Otherwise]\n\nc\n\n[End if]\n"},
        {"a page mark and a reference without a name",
         {sequence(Kind::PageMark, Role::PageMark), bytes("a "), sequence(Kind::PageReference, Role::PageReference),
          nl()},
         "a \n"},
        {"index entries without an entry, a subentry or the boldface",
         {sequence(Kind::IndexEntry, Role::IndexEntry), bytes("a"),
          sequence(Kind::IndexEntry, Role::IndexEntry, Block::None, {text_field("entry", "e")}), nl()},
         "a\n\nIndex\n\ne\n"},
        {"keystrokes without a total, and without the last session's",
         {history(Role::Keystrokes, {}), history(Role::Keystrokes, {number_field("total", 12)}), bytes("a"), nl()},
         "Keystrokes: 12 in all\n\na\n"},
        {"layout settings without their numbers",
         {sequence(Kind::Layout, Role::LinesPerPage),
          sequence(Kind::Layout, Role::InitialColumns, Block::None, {number_field("n", 2)}), bytes("a"), nl()},
         "a\n"},
        {"a field whose name only begins with the name read is another",
         {bytes("a "), sequence(Kind::PageReference, Role::PageReference, Block::None, {text_field("marker", "m")}),
          nl()},
         "a \n"},
        {"a ruler without its image leaves the stops in force",
         {sequence(Kind::Ruler, Role::RulerLine, Block::None, {text_field("image1", "L--!---R")}),
          sequence(Kind::Ruler, Role::RulerLine, Block::None, {text_field("image2", "L-------R")}), bytes("\tx"), nl()},
         "   x\n"},
        {"a data file, a message and a setting without their texts",
         {merge(Role::DataFile, {}), merge(Role::Message, {}), merge(Role::SetVariable, {text_field("variable", "v")})},
         "[Data file: ]\n\n[Message: ]\n\n[Set v to ]\n"},
        {"history values without a text show no line",
         {history(Role::Title, {}), history(Role::Keywords, {field("keywords", FieldType::List)}, {{}}), bytes("a"),
          nl()},
         "a\n"},
    };
    // The description goes with each check, because several rows differ only by a label and the
    // output alone would not tell them apart.
    for (const Row& row : rows) EXPECT_EQ(write(seqconv::text_rendering, row.events).page, row.text) << row.what;
}

// The title of Markdown's title block is a paragraph: its leading blanks
// left out, and a backslash where its first characters would begin a
// heading, a list or a quote; with the title alone there is no history.
TEST(StructureMarkdown, TheTitleNeverBeginsABlock) {
    // Each pair holds a title and its form in Markdown. Blanks are dropped first, so " - Minutes"
    // is still seen to begin with a list's sign. For a numbered list the backslash goes before the
    // dot, since Markdown does not take a backslash before a digit as an escape. A title of blanks
    // alone leaves an empty paragraph in the block.
    const std::pair<const char*, const char*> rows[] = {
        {"  \tMinutes", "Minutes"},    {"# Minutes", "\\# Minutes"}, {"1. Minutes", "1\\. Minutes"},
        {" - Minutes", "\\- Minutes"}, {"> Minutes", "\\> Minutes"}, {"   ", ""},
    };
    // The expected page has the title and then the end of the header with nothing between, so a
    // "History" heading or an empty list written for a document with a title alone would fail the
    // comparison.
    for (const auto& [title, md] : rows)
        EXPECT_EQ(
            write(seqconv::markdown_rendering, {history(Role::Title, {text_field("title", title)}), bytes("a")}).page,
            std::string("<header class=\"document\">\n\n") + md + "\n\n</header>\n\na\n")
            << title;
}

// However many anchors stand before a line's text (index entries, page
// marks of long names), each is on the page for the links to it: those
// past the room held for them begin the line.
TEST(StructureMarks, EveryAnchorBeforeALinesTextStandsOnThePage) {
    // A line of text comes first, so that the anchors stand before a later line of the paragraph
    // and not at its start.
    std::vector<Event> events = {bytes("first"), nl()};
    constexpr int entries = 80;
    // The entries are e0 to e79, all different, so each gets a line of its own in the index with a
    // link to its anchor. Nothing is written on the page between them, so the writer has to hold
    // 80 anchors at once or begin the line early.
    for (int k = 0; k < entries; ++k) events.push_back(index("e" + std::to_string(k)));
    // The dots make the names costly: each byte becomes three characters in the id, so a name of
    // 129 bytes gives "mark-" and 385 more, 390 in all. Three of them come after the 80 short
    // anchors and strain the room by size as well as by number.
    const std::string name(128, '.');
    for (const char* end : {"1", "2", "3"}) events.push_back(page_mark(name + end));
    events.push_back(bytes("text "));
    // Only the third mark is referred to. The loop below therefore does not look for links to the
    // first two.
    events.push_back(page_ref(name + "3"));
    events.push_back(nl());
    std::string mark = "mark-";
    // A dot is the byte 0x2E and so becomes _2E. The id is built here by the rule and not copied
    // from the output, and the last digit of each name is kept as it is.
    for (size_t k = 0; k < name.size(); ++k) mark += "_2E";
    std::vector<std::string> ids = {mark + "1", mark + "2", mark + "3"};
    // The anchors of index entries are numbered from 1 in the order the entries came, while the
    // entries' own names start at e0.
    for (int k = 1; k <= entries; ++k) ids.push_back("ix-" + std::to_string(k));
    // The anchor is the same element in both formats, but the link to it is written differently,
    // so each rendering comes with the characters that stand before an id in its links. Plain text
    // has no anchors and is left out.
    const std::pair<const seqconv::Rendering*, std::string> links[] = {{&seqconv::html_rendering, "href=\"#"},
                                                                       {&seqconv::markdown_rendering, "](#"}};
    for (const auto& [r, link] : links) {
        const std::string page = write(*r, events).page;
        for (const std::string& id : ids) {
            // The quote after the id belongs to the search, so the anchor ix-1 is not taken as
            // found when only ix-10 is there.
            EXPECT_NE(page.find("<a id=\"" + id + "\"></a>"), std::string::npos) << id;
            // The first two ids are the marks without a reference. All others must be linked to:
            // the third mark by its reference and the entries by the index.
            if (id != ids[0] && id != ids[1]) {
                EXPECT_NE(page.find(link + id), std::string::npos) << id;
            }
        }
    }
}

// A page mark's id keeps letters, digits and '-' and writes every other
// byte as '_' and its two hex digits, those next to the kept ranges too;
// its reference links to the same id.
TEST(StructureMarks, AMarksIdHasLettersDigitsAndHyphensAndHexForTheRest) {
    // The name holds the neighbours of each kept range: / and : around the digits, @ and [ around
    // the capitals, and the backquote and { around the small letters. A range that is one too wide
    // on either side would let one of them through unchanged.
    Written w = write(seqconv::html_rendering,
                      {page_mark("a-Z9./:@[`{~\x82"), bytes("x "), page_ref("a-Z9./:@[`{~\x82"), nl()});
    // The id uses the document's own byte for the last character, _82, while the link's text shows
    // it converted to UTF-8. The mark and the reference are written in separate places, and both
    // ids are spelled out here so that a change to only one of them is noticed.
    EXPECT_EQ(html_body(w.page),
              "<p><a id=\"mark-a-Z9_2E_2F_3A_40_5B_60_7B_7E_82\"></a>x <a "
              "href=\"#mark-a-Z9_2E_2F_3A_40_5B_60_7B_7E_82\">a-Z9./:@[`{~\xC3\xA9</a></p>\n</main>\n");
}
