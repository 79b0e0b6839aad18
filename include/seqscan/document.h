// seqscan: reading Vellumet documents.
//
// A Vellumet document is text with format sequences in it: the escape
// byte 0x7F, a code byte, parameters, and a closing.  A Parser reads one
// document at a time from its first byte to its end and hands what it
// holds to a Reader, in document order:
//
//   - its text, in runs (Text): the document's own bytes, and the line
//     ends, soft spaces, non-breaking spaces and soft line ends resolved
//     into the blanks and line feeds they stand for;
//   - each sequence, as one event (Sequence): its code, its name, its
//     values as read and converted, its byte offset and length, whether
//     it opened or closed a block, and its description as the lister
//     seqshow writes it;
//   - each warning (Problem), and the fatal error that ends the read of a
//     malformed document, with the offset of the sequence at fault and
//     the message exactly as seqcount and seqshow report it.
//
// Three ways to read, with the same events:
//   - push: Parser::read_file, read_fd, read_memory call a Reader's
//     functions as the document is read (and so do the free functions
//     read_file, read_fd and read_memory, on a parser of the calling
//     thread's own);
//   - pull: Parser::open_file, open_fd, open_memory, then Parser::next
//     hands over one event a call;
//   - feed: Parser::start_feed, then Parser::feed with the bytes as they
//     arrive, in pieces of any size, and Parser::end_feed at the end.
// A Reader stops a read by calling stop() from any of its functions; the
// parser is then ready for the next document.
//
// A Parser holds everything a read keeps, in fixed buffers made once with
// the parser (about 700 KiB): nothing is allocated per document or per
// sequence.  Any number of parsers read at once, in any number of
// threads; one parser is used by one thread at a time.  A Reader's
// function may start a read of another document, with another parser (the
// free functions take one of their own for it).
//
// Text runs are cut where the parser's buffer ends (every 256 KiB of a
// document, and wherever a read() or a fed piece ends): a program that
// wants whole lines joins the runs of one kind that follow each other.
// The pointers in an event are valid until the function it was handed to
// returns, or, pulled, until the next call of the parser.
#pragma once

#include <cstddef>
#include <cstdint>

#include "export.h"

namespace seqscan {

inline constexpr int version_major = 1;
inline constexpr int version_minor = 3;
inline constexpr int version_patch = 0;
SEQSCAN_API const char* version();  // "1.3.0"

// Every assigned code, by the name its messages carry: code::BOLD,
// code::FILE_ID.  Codes 0x00 and 0x01 are reserved; every other code is
// unassigned (Kind::Unassigned, named "INVALID").
namespace code {
// clang-format off
inline constexpr uint8_t SOFTSPACE = 0x02;
inline constexpr uint8_t SOFTLINE = 0x03;
inline constexpr uint8_t ITALIC = 0x04;
inline constexpr uint8_t BOLD = 0x05;
inline constexpr uint8_t UNDERLINE = 0x06;
inline constexpr uint8_t DOUBLE = 0x07;
inline constexpr uint8_t SUB = 0x08;
inline constexpr uint8_t SUPER = 0x09;
inline constexpr uint8_t STRIKEOUT = 0x0A;
inline constexpr uint8_t MARKPAGE = 0x0B;
inline constexpr uint8_t REFER = 0x0C;
inline constexpr uint8_t PAUSE = 0x0E;
inline constexpr uint8_t NONBREAK = 0x10;
inline constexpr uint8_t OVERPRINT = 0x11;
inline constexpr uint8_t INDEX = 0x12;
inline constexpr uint8_t CENTER = 0x13;
inline constexpr uint8_t LINDENT = 0x14;
inline constexpr uint8_t BINDENT = 0x15;
inline constexpr uint8_t LUNDENT = 0x16;
inline constexpr uint8_t BUNDENT = 0x17;
inline constexpr uint8_t TFORMFEED = 0x18;
inline constexpr uint8_t FOOTNOTE = 0x1A;
inline constexpr uint8_t FONT = 0x1C;
inline constexpr uint8_t COLOR = 0x1D;
inline constexpr uint8_t SOFTHYPHEN = 0x1E;
inline constexpr uint8_t IHYPHEN = 0x1F;
inline constexpr uint8_t FILE_ID = 0x20;
inline constexpr uint8_t RELEASE = 0x21;
inline constexpr uint8_t HINDENT = 0x28;
inline constexpr uint8_t PINDENT = 0x29;
inline constexpr uint8_t CREATE = 0x2A;
inline constexpr uint8_t LAST_MOD = 0x2B;
inline constexpr uint8_t KEYSTROKES = 0x2C;
inline constexpr uint8_t TITLE = 0x2D;
inline constexpr uint8_t AUTHOR = 0x2E;
inline constexpr uint8_t OPERATOR = 0x2F;
inline constexpr uint8_t DISTRIBUTION = 0x30;
inline constexpr uint8_t KEYWORDS = 0x31;
inline constexpr uint8_t HCOMMENT = 0x32;
inline constexpr uint8_t HEADEVEN = 0x40;
inline constexpr uint8_t HEADODD = 0x41;
inline constexpr uint8_t HEADBOTH = 0x42;
inline constexpr uint8_t FOOTEVEN = 0x43;
inline constexpr uint8_t FOOTODD = 0x44;
inline constexpr uint8_t FOOTBOTH = 0x45;
inline constexpr uint8_t COMMENT = 0x46;
inline constexpr uint8_t HARDPAGE = 0x47;
inline constexpr uint8_t SOFTPAGE = 0x48;
inline constexpr uint8_t NEED = 0x49;
inline constexpr uint8_t PAGENUM = 0x4A;
inline constexpr uint8_t READV = 0x4B;
inline constexpr uint8_t DATAF = 0x4C;
inline constexpr uint8_t SETV = 0x4D;
inline constexpr uint8_t REPEAT = 0x4E;
inline constexpr uint8_t ASKV = 0x4F;
inline constexpr uint8_t DISP = 0x50;
inline constexpr uint8_t INSERTF = 0x51;
inline constexpr uint8_t CNDSHN = 0x52;
inline constexpr uint8_t OTHRWIS = 0x53;
inline constexpr uint8_t ENDCND = 0x54;
inline constexpr uint8_t NXTCPY = 0x55;
inline constexpr uint8_t PGNMFORM = 0x57;
inline constexpr uint8_t SOFTCOL = 0x58;
inline constexpr uint8_t HARDCOL = 0x59;
inline constexpr uint8_t NCOL = 0x5A;
inline constexpr uint8_t RULER = 0x5B;
inline constexpr uint8_t EVENPOFF = 0x5C;
inline constexpr uint8_t ODDPOFF = 0x5D;
inline constexpr uint8_t HEADOFF = 0x5E;
inline constexpr uint8_t FOOTOFF = 0x5F;
inline constexpr uint8_t COLUMNS = 0x60;
inline constexpr uint8_t LPERPAGE = 0x61;
inline constexpr uint8_t TJUSTIFY = 0x62;
inline constexpr uint8_t TSPELL = 0x63;
inline constexpr uint8_t THYPHEN = 0x65;
inline constexpr uint8_t TUNDGAPS = 0x66;
inline constexpr uint8_t TPAGEBREAK = 0x67;
inline constexpr uint8_t TNOTES = 0x68;
inline constexpr uint8_t HEIGHT = 0x69;
inline constexpr uint8_t TRAY = 0x6A;
inline constexpr uint8_t LEVEL1 = 0x6B;
inline constexpr uint8_t LEVEL2 = 0x6C;
inline constexpr uint8_t LEVEL3 = 0x6D;
inline constexpr uint8_t LEVEL4 = 0x6E;
inline constexpr uint8_t APPENDIX = 0x6F;
inline constexpr uint8_t CONTENTS = 0x70;
inline constexpr uint8_t FIGURE = 0x71;
inline constexpr uint8_t TABLE = 0x72;
inline constexpr uint8_t LEV1NUM = 0x74;
inline constexpr uint8_t HISTBOT = 0x75;
inline constexpr uint8_t TOP = 0x76;
// clang-format on
}  // namespace code

// What a sequence is, in kinds: a character attribute, a mark within the
// text (an indent, a soft space or line end, a hyphen, centring), a block
// opened or closed, a page or column break, a layout setting, a setting
// switched, a merge-print instruction, a page mark, a reference to one, an
// index entry, a field of the history header or its end, a ruler line.
enum class Kind : uint8_t {
    Attribute,
    Mark,
    Block,
    Break,
    Layout,
    Toggle,
    Merge,
    PageMark,
    PageReference,
    IndexEntry,
    History,
    Ruler,
    Unassigned,
    Reserved,
};

// Which one of its kind: one role for each assigned code, in the order of
// the kinds.
enum class Role : uint8_t {
    // Attribute
    Italic,
    Bold,
    Underline,
    Double,
    Subscript,
    Superscript,
    Strikeout,
    // Mark
    SoftSpace,
    SoftLine,
    NonBreaking,
    Overprint,
    SoftHyphen,
    Hyphen,
    Center,
    LeftIndent,
    BothIndent,
    LeftUndent,
    BothUndent,
    HangingIndent,
    ParagraphIndent,
    // Block
    HeaderEven,
    HeaderOdd,
    HeaderBoth,
    FooterEven,
    FooterOdd,
    FooterBoth,
    Footnote,
    Comment,
    Level1,
    Level2,
    Level3,
    Level4,
    Appendix,
    Contents,
    Figure,
    Table,
    // Break
    HardPage,
    SoftPage,
    HardColumn,
    SoftColumn,
    // Layout
    Font,
    Color,
    KeepTogether,
    PageNumber,
    PageNumberStyle,
    ColumnLayout,
    InitialColumns,
    EvenPageOffset,
    OddPageOffset,
    HeaderOffset,
    FooterOffset,
    LinesPerPage,
    Height,
    Tray,
    Level1Number,
    // Toggle
    FormFeedsOff,
    Justify,
    SpellCheck,
    Hyphenation,
    UnderlineGaps,
    PageBreakDisplay,
    FootnotePlacement,
    // Merge
    DataFile,
    LoadVariables,
    SetVariable,
    Repeat,
    AskVariable,
    Message,
    InsertDocument,
    Condition,
    Otherwise,
    EndCondition,
    Pause,
    NextCopy,
    // PageMark, PageReference, IndexEntry
    PageMark,
    PageReference,
    IndexEntry,
    // History
    FileId,
    Release,
    Created,
    LastModified,
    Keystrokes,
    Title,
    Author,
    Operator,
    Distribution,
    Keywords,
    HistoryComment,
    HistoryEnd,
    Top,
    // Ruler, Unassigned, Reserved
    RulerLine,
    Unassigned,
    Reserved,
};

// A sequence's fields, named and typed, as the document holds them: a
// number; a text, its stored blanks turned back into blanks; a flag (a
// state on or off, a mark set or not); a date; a list of texts.
enum class FieldType : uint8_t { Number, Text, Flag, Date, List };

struct Date {
    int year;  // as the document holds it (1987, not 87)
    int month;
    int day;
};

struct Field {
    const char* name;  // "from", "title", "date": each code's are listed by code_info
    FieldType type;
    long number;       // Number; Flag: 1 or 0
    const char* text;  // Text: its bytes (not zero-terminated), at most 255
    size_t size;
    Date date;           // Date
    const Field* items;  // List: its items, each a Text
    size_t item_count;
};

// What every sequence of a code is, before any is read: its name, kind
// and role, and its fields as "name:type" words ("from:flag to:flag";
// a field of no type is a number).  A sequence's event holds the fields
// that its copy in the document has: a shorter form holds the first ones.
struct CodeInfo {
    const char* name;
    Kind kind;
    Role role;
    const char* fields;
};
SEQSCAN_API CodeInfo code_info(uint8_t code);

// A role's and a kind's name in lower case, words joined by underscores,
// as a program may write them: "bold", "header_even", "page_reference".
SEQSCAN_API const char* role_name(Role role);
SEQSCAN_API const char* kind_name(Kind kind);

// What a run of text stands for.  Every kind has bytes, so that a reader
// that only wants the text may join the runs as they come.
enum class TextKind : uint8_t {
    Bytes,        // the document's own bytes, none of them a line feed (but see Parser::set_line_feeds_in_text),
                  // a backspace or the escape byte
    LineEnd,      // a line feed of the document: "\n"
    SoftLine,     // a line end the editor made when it wrapped the line (SOFTLINE): "\n"
    SoftSpace,    // a blank the editor made when it justified the line (SOFTSPACE): " "
    NonBreaking,  // a blank no line may be broken at (NONBREAK): " "
    Overprint,    // a line end after which the next line is printed over this one (OVERPRINT): "\n"
    Backspace,    // a backspace, which prints the next character over the one before: "\b"
};

struct Text {
    TextKind kind;
    const char* bytes;  // Bytes: as the document holds them, in its own character set
    size_t size;
    uint64_t offset;  // of the first byte in the document; of the sequence for a resolved one
    // Where it stands: in the history header (from FILE_ID to TOP, the
    // text the word counter leaves out) or in the body; and in which
    // blocks: the innermost, by its environment number (-1 outside every
    // block) and role, and all that are open, bit n for environment n.
    bool in_history;
    int block;
    Role block_role;  // Role::Unassigned outside every block
    uint16_t open_blocks;
};

// One value of a sequence, as its description shows it: a number, or a
// text (a file name, a title, a merge variable's name, "ON" or "OFF"),
// its stored blanks turned back into blanks.  A text is at most 255 bytes.
struct Value {
    enum Kind : uint8_t { Number, String };
    Kind kind;
    long number;
    const char* text;  // a String's bytes (not zero-terminated); nullptr for a Number
    size_t size;
};

// Whether a block sequence (a header, a footer, a footnote, a comment, a
// level, an appendix, a contents summary, a figure, a table) opened its
// block or closed it.  The copies of one code alternate: the first opens.
enum class Block : uint8_t { None, Opened, Closed };

// The role of the block sequence of environment `env` (0 to 15).
SEQSCAN_API Role environment_role(int env);

// Where the lister shows a description: among the text, or on a line of its own.
enum class Placement : uint8_t { Inline, Alone };

// One sequence.  Its description, listing, values and placement are the
// lister's view of it, there only when the parser was asked for them
// (Parser::set_listing; the free functions ask): else the texts are empty
// and there are no values.
struct Sequence {
    uint8_t code;
    const char* name;  // the name its messages carry: "BOLD", "FILE_ID"; "INVALID", "RESERVED"
    uint64_t offset;   // of its escape byte
    uint64_t size;     // its bytes, from the escape byte through the trailing escape
    Block block;
    int environment;  // a block sequence's environment number, 0 to 15; -1 for any other
    Placement placement;
    const Value* values;  // in the order its description shows them
    size_t value_count;
    const char* description;  // as the lister writes it, without the square brackets
    size_t description_size;
    const char* listing;  // every byte `seqshow -t` writes for it, line ends CR LF
    size_t listing_size;
    Kind kind;
    Role role;
    bool ends_word;  // a word runs on across it only when false, as seqcount counts words
    const Field* fields;
    size_t field_count;
};

// The start of a document, before its first event.
struct DocumentStart {
    const char* name;  // as its messages name it: the path, the name given, "memory"
};

// The end of a document read whole, after its last event: its size, and
// the blocks still open there (block sequences whose closing copy never
// came), by environment number and by the name of the sequence that
// opened them, in the order of their numbers.
struct DocumentEnd {
    uint64_t size;
    size_t open_count;
    int open_environment[16];
    const char* open_name[16];
};

// What went wrong.  The two warnings leave the read going; every other
// kind ends it.
enum class ProblemKind : uint8_t {
    NestedEnvironments,  // warning: a block opened or closed while another is open
    SequenceInBody,      // warning: a header's sequence after TOP ("NAME sequence in document body")
    CannotOpen,          // the file cannot be opened (error_number says why)
    CannotRead,          // reading the document failed (error_number says why)
    MissingEscape,       // a sequence without its trailing escape ("Missing Trailing Escape : NAME")
    Symmetrical,         // a sequence without its fields or its closing code ("Symmetrical Sequence Error : NAME")
    TooLong,             // fed: one sequence longer than the parser's buffer, 256 KiB
    Busy,                // the parser is reading another document already
    Other,
};

// A warning, or the fatal error that ends the read.
struct Problem {
    uint64_t offset;      // of the sequence at fault, or where the stream stood
    const char* message;  // "Nested environments", "Missing Trailing Escape : BOLD"
    const char* report;   // exactly as the programs write it on standard error
    size_t report_size;
    ProblemKind kind;
    int error_number;  // the system's errno where a call failed, else 0
};

// What a program does with a document: each function is called in
// document order, and does nothing unless overridden.  Any of them may
// call stop() to end the read there.
class SEQSCAN_API Reader {
public:
    virtual ~Reader() = default;
    virtual void document_start(const DocumentStart&) {}
    virtual void text(const Text&) {}
    virtual void sequence(const Sequence&) {}
    virtual void warning(const Problem&) {}
    virtual void fatal(const Problem&) {}             // the last call of a read that fails
    virtual void document_end(const DocumentEnd&) {}  // the last call of a read that reads the whole document

    // Ends the read after the function that calls it returns: the read's
    // result says Stopped.
    void stop() { stop_asked_ = true; }
    bool stop_asked() const { return stop_asked_; }
    void clear_stop() { stop_asked_ = false; }

private:
    bool stop_asked_ = false;
};

enum class Status : uint8_t {
    Done,     // the whole document was read
    Stopped,  // the Reader asked to stop
    Failed,   // a fatal error: Reader::fatal was called
};

struct Result {
    bool ok;        // the whole document was read (status Done)
    uint64_t size;  // the bytes read, or where the read stopped
    Status status;
};

// One event, as Parser::next hands it over.
enum class EventType : uint8_t { Start, Text, Sequence, Warning, Fatal, End };
struct Event {
    EventType type;
    DocumentStart start;  // EventType::Start
    Text text;            // EventType::Text
    Sequence sequence;    // EventType::Sequence
    Problem problem;      // EventType::Warning and EventType::Fatal
    DocumentEnd end;      // EventType::End
};

// A reader of documents, one at a time.  Made once, used for any number
// of documents; not copied.
class SEQSCAN_API Parser {
public:
    Parser();
    ~Parser();
    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;

    // The lister's view of each sequence, its description, listing and
    // values (Sequence::description, listing, values, placement), for the
    // reads that start after: made only when asked, as making them costs
    // more than reading the sequence.  Off when a parser is made; the free
    // functions read with it on.
    void set_listing(bool on);

    // Line feeds kept in the runs of text, for the push reads that start
    // after: a Bytes run may then hold the document's line feeds, each
    // where its LineEnd event would have stood, so that a Reader that
    // takes the line ends itself is called once for the text between two
    // sequences or backspaces (or two refills of the parser's buffer)
    // rather than once a line.  Off when a parser is made; pull and fed reads hand each line
    // end over as a LineEnd event whatever it says.
    void set_line_feeds_in_text(bool on);

    // Push: a document from a file, from a descriptor left open (its name
    // is the one messages carry), or from memory (data may be nullptr when
    // size is 0).  A file that cannot be opened or read, or a malformed
    // document, is a fatal error: Reader::fatal, then status Failed.  An
    // exception thrown by the Reader leaves the read through its caller,
    // the parser ready for the next read.
    Result read_file(const char* path, Reader& reader);
    Result read_fd(int fd, const char* name, Reader& reader);
    Result read_memory(const void* data, size_t size, const char* name, Reader& reader);

    // Pull: open a document, then take its events one at a time.  next
    // yields nullptr once the document has ended (after its End event, or
    // after its Fatal event); result then says how it ended.  The Start
    // event comes first, once the document is open; a document that cannot
    // be opened yields only its Fatal event.
    void open_file(const char* path);
    void open_fd(int fd, const char* name);
    void open_memory(const void* data, size_t size, const char* name);
    const Event* next();
    Result result() const;

    // Feed: the document's bytes handed over as they arrive; the Reader is
    // called for what they hold, as far as it can be told (a sequence
    // waits for the rest of its bytes).  feed returns false once the read
    // has ended (stopped, or a fatal error); end_feed says the document
    // ends there and yields the read's result.
    void start_feed(const char* name, Reader& reader);
    bool feed(const void* data, size_t size);
    Result end_feed();

    struct State;

private:
    State* state_;
};

// A document read on a parser of the calling thread's own (made when the
// thread first reads, and kept until it ends), as Parser::read_file,
// read_fd and read_memory read.  read_memory's messages call the
// document "memory".
SEQSCAN_API Result read_file(const char* path, Reader& reader);
SEQSCAN_API Result read_fd(int fd, const char* name, Reader& reader);
SEQSCAN_API Result read_memory(const void* data, size_t size, Reader& reader);
SEQSCAN_API Result read_memory(const void* data, size_t size, const char* name, Reader& reader);

}  // namespace seqscan
