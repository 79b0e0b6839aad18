// The C interface of include/seqscan/seqscan.h, over the public C++
// header alone: a C parser is a C++ Parser and a set of callbacks, and
// each read hands the Parser an adapter that turns each event into its C
// structure and calls the callback.  A callback that asks to stop makes
// the adapter call stop(), which ends the read after it; no exception
// leaves an entry point.
#include "seqscan/seqscan.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "seqscan/document.h"

// Carries a read across the C boundary. seqscan_parser_new copies the caller's callbacks into a
// seqscan_parser; the three read calls check their own arguments and go through read_with, which
// marks the parser as reading, builds one Adapter for that read and turns the outcome into a
// seqscan_result. The Adapter fills a C structure for each event, with the parser's two vectors
// behind the arrays, so a callback must copy whatever it wants to keep. What a failed read leaves
// in the parser is what seqscan_last_problem reports. The assertions let enumerators cross the
// boundary by a plain cast.
static_assert(SEQSCAN_VERSION_MAJOR == seqscan::version_major && SEQSCAN_VERSION_MINOR == seqscan::version_minor &&
                  SEQSCAN_VERSION_PATCH == seqscan::version_patch,
              "the C header's version is the C++ header's");

// The C constants are the C++ enumerators' values, so that an event's
// kinds are copied as they are.
static_assert(SEQSCAN_TEXT_BYTES == int(seqscan::TextKind::Bytes) &&
              SEQSCAN_TEXT_LINE_END == int(seqscan::TextKind::LineEnd) &&
              SEQSCAN_TEXT_SOFT_LINE == int(seqscan::TextKind::SoftLine) &&
              SEQSCAN_TEXT_SOFT_SPACE == int(seqscan::TextKind::SoftSpace) &&
              SEQSCAN_TEXT_NON_BREAKING == int(seqscan::TextKind::NonBreaking) &&
              SEQSCAN_TEXT_OVERPRINT == int(seqscan::TextKind::Overprint) &&
              SEQSCAN_TEXT_BACKSPACE == int(seqscan::TextKind::Backspace));
// Adapter::sequence casts each value's kind straight into seqscan_value and fills number, text and
// size whatever the kind is, so the kind is what tells a callback which of them to use.
static_assert(SEQSCAN_VALUE_NUMBER == int(seqscan::Value::Number) &&
              SEQSCAN_VALUE_STRING == int(seqscan::Value::String));
// A mismatch here would compile without complaint in Adapter::sequence and report, say, an opened
// block as a closed one.
static_assert(SEQSCAN_BLOCK_NONE == int(seqscan::Block::None) && SEQSCAN_BLOCK_OPENED == int(seqscan::Block::Opened) &&
              SEQSCAN_BLOCK_CLOSED == int(seqscan::Block::Closed));
static_assert(SEQSCAN_PLACEMENT_INLINE == int(seqscan::Placement::Inline) &&
              SEQSCAN_PLACEMENT_ALONE == int(seqscan::Placement::Alone));
// Every code, kind, role, field type and problem kind, name for name.
// clang-format off
static_assert(SEQSCAN_ROLE_ITALIC == int(seqscan::Role::Italic));
static_assert(SEQSCAN_ROLE_BOLD == int(seqscan::Role::Bold));
static_assert(SEQSCAN_ROLE_UNDERLINE == int(seqscan::Role::Underline));
static_assert(SEQSCAN_ROLE_DOUBLE == int(seqscan::Role::Double));
static_assert(SEQSCAN_ROLE_SUBSCRIPT == int(seqscan::Role::Subscript));
static_assert(SEQSCAN_ROLE_SUPERSCRIPT == int(seqscan::Role::Superscript));
static_assert(SEQSCAN_ROLE_STRIKEOUT == int(seqscan::Role::Strikeout));
static_assert(SEQSCAN_ROLE_SOFT_SPACE == int(seqscan::Role::SoftSpace));
static_assert(SEQSCAN_ROLE_SOFT_LINE == int(seqscan::Role::SoftLine));
static_assert(SEQSCAN_ROLE_NON_BREAKING == int(seqscan::Role::NonBreaking));
static_assert(SEQSCAN_ROLE_OVERPRINT == int(seqscan::Role::Overprint));
static_assert(SEQSCAN_ROLE_SOFT_HYPHEN == int(seqscan::Role::SoftHyphen));
static_assert(SEQSCAN_ROLE_HYPHEN == int(seqscan::Role::Hyphen));
static_assert(SEQSCAN_ROLE_CENTER == int(seqscan::Role::Center));
static_assert(SEQSCAN_ROLE_LEFT_INDENT == int(seqscan::Role::LeftIndent));
static_assert(SEQSCAN_ROLE_BOTH_INDENT == int(seqscan::Role::BothIndent));
static_assert(SEQSCAN_ROLE_LEFT_UNDENT == int(seqscan::Role::LeftUndent));
static_assert(SEQSCAN_ROLE_BOTH_UNDENT == int(seqscan::Role::BothUndent));
static_assert(SEQSCAN_ROLE_HANGING_INDENT == int(seqscan::Role::HangingIndent));
static_assert(SEQSCAN_ROLE_PARAGRAPH_INDENT == int(seqscan::Role::ParagraphIndent));
static_assert(SEQSCAN_ROLE_HEADER_EVEN == int(seqscan::Role::HeaderEven));
static_assert(SEQSCAN_ROLE_HEADER_ODD == int(seqscan::Role::HeaderOdd));
static_assert(SEQSCAN_ROLE_HEADER_BOTH == int(seqscan::Role::HeaderBoth));
static_assert(SEQSCAN_ROLE_FOOTER_EVEN == int(seqscan::Role::FooterEven));
static_assert(SEQSCAN_ROLE_FOOTER_ODD == int(seqscan::Role::FooterOdd));
static_assert(SEQSCAN_ROLE_FOOTER_BOTH == int(seqscan::Role::FooterBoth));
static_assert(SEQSCAN_ROLE_FOOTNOTE == int(seqscan::Role::Footnote));
static_assert(SEQSCAN_ROLE_COMMENT == int(seqscan::Role::Comment));
static_assert(SEQSCAN_ROLE_LEVEL1 == int(seqscan::Role::Level1));
static_assert(SEQSCAN_ROLE_LEVEL2 == int(seqscan::Role::Level2));
static_assert(SEQSCAN_ROLE_LEVEL3 == int(seqscan::Role::Level3));
static_assert(SEQSCAN_ROLE_LEVEL4 == int(seqscan::Role::Level4));
static_assert(SEQSCAN_ROLE_APPENDIX == int(seqscan::Role::Appendix));
static_assert(SEQSCAN_ROLE_CONTENTS == int(seqscan::Role::Contents));
static_assert(SEQSCAN_ROLE_FIGURE == int(seqscan::Role::Figure));
static_assert(SEQSCAN_ROLE_TABLE == int(seqscan::Role::Table));
static_assert(SEQSCAN_ROLE_HARD_PAGE == int(seqscan::Role::HardPage));
static_assert(SEQSCAN_ROLE_SOFT_PAGE == int(seqscan::Role::SoftPage));
static_assert(SEQSCAN_ROLE_HARD_COLUMN == int(seqscan::Role::HardColumn));
static_assert(SEQSCAN_ROLE_SOFT_COLUMN == int(seqscan::Role::SoftColumn));
static_assert(SEQSCAN_ROLE_FONT == int(seqscan::Role::Font));
static_assert(SEQSCAN_ROLE_COLOR == int(seqscan::Role::Color));
static_assert(SEQSCAN_ROLE_KEEP_TOGETHER == int(seqscan::Role::KeepTogether));
static_assert(SEQSCAN_ROLE_PAGE_NUMBER == int(seqscan::Role::PageNumber));
static_assert(SEQSCAN_ROLE_PAGE_NUMBER_STYLE == int(seqscan::Role::PageNumberStyle));
static_assert(SEQSCAN_ROLE_COLUMN_LAYOUT == int(seqscan::Role::ColumnLayout));
static_assert(SEQSCAN_ROLE_INITIAL_COLUMNS == int(seqscan::Role::InitialColumns));
static_assert(SEQSCAN_ROLE_EVEN_PAGE_OFFSET == int(seqscan::Role::EvenPageOffset));
static_assert(SEQSCAN_ROLE_ODD_PAGE_OFFSET == int(seqscan::Role::OddPageOffset));
static_assert(SEQSCAN_ROLE_HEADER_OFFSET == int(seqscan::Role::HeaderOffset));
static_assert(SEQSCAN_ROLE_FOOTER_OFFSET == int(seqscan::Role::FooterOffset));
static_assert(SEQSCAN_ROLE_LINES_PER_PAGE == int(seqscan::Role::LinesPerPage));
static_assert(SEQSCAN_ROLE_HEIGHT == int(seqscan::Role::Height));
static_assert(SEQSCAN_ROLE_TRAY == int(seqscan::Role::Tray));
static_assert(SEQSCAN_ROLE_LEVEL1_NUMBER == int(seqscan::Role::Level1Number));
static_assert(SEQSCAN_ROLE_FORM_FEEDS_OFF == int(seqscan::Role::FormFeedsOff));
static_assert(SEQSCAN_ROLE_JUSTIFY == int(seqscan::Role::Justify));
static_assert(SEQSCAN_ROLE_SPELL_CHECK == int(seqscan::Role::SpellCheck));
static_assert(SEQSCAN_ROLE_HYPHENATION == int(seqscan::Role::Hyphenation));
static_assert(SEQSCAN_ROLE_UNDERLINE_GAPS == int(seqscan::Role::UnderlineGaps));
static_assert(SEQSCAN_ROLE_PAGE_BREAK_DISPLAY == int(seqscan::Role::PageBreakDisplay));
static_assert(SEQSCAN_ROLE_FOOTNOTE_PLACEMENT == int(seqscan::Role::FootnotePlacement));
static_assert(SEQSCAN_ROLE_DATA_FILE == int(seqscan::Role::DataFile));
static_assert(SEQSCAN_ROLE_LOAD_VARIABLES == int(seqscan::Role::LoadVariables));
static_assert(SEQSCAN_ROLE_SET_VARIABLE == int(seqscan::Role::SetVariable));
static_assert(SEQSCAN_ROLE_REPEAT == int(seqscan::Role::Repeat));
static_assert(SEQSCAN_ROLE_ASK_VARIABLE == int(seqscan::Role::AskVariable));
static_assert(SEQSCAN_ROLE_MESSAGE == int(seqscan::Role::Message));
static_assert(SEQSCAN_ROLE_INSERT_DOCUMENT == int(seqscan::Role::InsertDocument));
static_assert(SEQSCAN_ROLE_CONDITION == int(seqscan::Role::Condition));
static_assert(SEQSCAN_ROLE_OTHERWISE == int(seqscan::Role::Otherwise));
static_assert(SEQSCAN_ROLE_END_CONDITION == int(seqscan::Role::EndCondition));
static_assert(SEQSCAN_ROLE_PAUSE == int(seqscan::Role::Pause));
static_assert(SEQSCAN_ROLE_NEXT_COPY == int(seqscan::Role::NextCopy));
static_assert(SEQSCAN_ROLE_PAGE_MARK == int(seqscan::Role::PageMark));
static_assert(SEQSCAN_ROLE_PAGE_REFERENCE == int(seqscan::Role::PageReference));
static_assert(SEQSCAN_ROLE_INDEX_ENTRY == int(seqscan::Role::IndexEntry));
static_assert(SEQSCAN_ROLE_FILE_ID == int(seqscan::Role::FileId));
static_assert(SEQSCAN_ROLE_RELEASE == int(seqscan::Role::Release));
static_assert(SEQSCAN_ROLE_CREATED == int(seqscan::Role::Created));
static_assert(SEQSCAN_ROLE_LAST_MODIFIED == int(seqscan::Role::LastModified));
static_assert(SEQSCAN_ROLE_KEYSTROKES == int(seqscan::Role::Keystrokes));
static_assert(SEQSCAN_ROLE_TITLE == int(seqscan::Role::Title));
static_assert(SEQSCAN_ROLE_AUTHOR == int(seqscan::Role::Author));
static_assert(SEQSCAN_ROLE_OPERATOR == int(seqscan::Role::Operator));
static_assert(SEQSCAN_ROLE_DISTRIBUTION == int(seqscan::Role::Distribution));
static_assert(SEQSCAN_ROLE_KEYWORDS == int(seqscan::Role::Keywords));
static_assert(SEQSCAN_ROLE_HISTORY_COMMENT == int(seqscan::Role::HistoryComment));
static_assert(SEQSCAN_ROLE_HISTORY_END == int(seqscan::Role::HistoryEnd));
static_assert(SEQSCAN_ROLE_TOP == int(seqscan::Role::Top));
static_assert(SEQSCAN_ROLE_RULER_LINE == int(seqscan::Role::RulerLine));
static_assert(SEQSCAN_ROLE_UNASSIGNED == int(seqscan::Role::Unassigned));
static_assert(SEQSCAN_ROLE_RESERVED == int(seqscan::Role::Reserved));
// Kinds are cast in both directions: outwards in Adapter::sequence and seqscan_code_info, and back
// to the C++ type in seqscan_kind_name. Roles are treated the same way. Each line checks one pair,
// so a new enumerator goes unchecked until it has a line of its own.
static_assert(SEQSCAN_KIND_ATTRIBUTE == int(seqscan::Kind::Attribute));
static_assert(SEQSCAN_KIND_MARK == int(seqscan::Kind::Mark));
static_assert(SEQSCAN_KIND_BLOCK == int(seqscan::Kind::Block));
static_assert(SEQSCAN_KIND_BREAK == int(seqscan::Kind::Break));
static_assert(SEQSCAN_KIND_LAYOUT == int(seqscan::Kind::Layout));
static_assert(SEQSCAN_KIND_TOGGLE == int(seqscan::Kind::Toggle));
static_assert(SEQSCAN_KIND_MERGE == int(seqscan::Kind::Merge));
static_assert(SEQSCAN_KIND_PAGE_MARK == int(seqscan::Kind::PageMark));
static_assert(SEQSCAN_KIND_PAGE_REFERENCE == int(seqscan::Kind::PageReference));
static_assert(SEQSCAN_KIND_INDEX_ENTRY == int(seqscan::Kind::IndexEntry));
static_assert(SEQSCAN_KIND_HISTORY == int(seqscan::Kind::History));
static_assert(SEQSCAN_KIND_RULER == int(seqscan::Kind::Ruler));
static_assert(SEQSCAN_KIND_UNASSIGNED == int(seqscan::Kind::Unassigned));
static_assert(SEQSCAN_KIND_RESERVED == int(seqscan::Kind::Reserved));
// Adapter::field casts these, for a sequence's fields and for the items of a list alike.
static_assert(SEQSCAN_FIELD_NUMBER == int(seqscan::FieldType::Number));
static_assert(SEQSCAN_FIELD_TEXT == int(seqscan::FieldType::Text));
static_assert(SEQSCAN_FIELD_FLAG == int(seqscan::FieldType::Flag));
static_assert(SEQSCAN_FIELD_DATE == int(seqscan::FieldType::Date));
static_assert(SEQSCAN_FIELD_LIST == int(seqscan::FieldType::List));
// A problem's kind reaches C twice: in the seqscan_problem given to a callback, and later through
// seqscan_last_problem, where -1 means that no document problem was recorded.
static_assert(SEQSCAN_PROBLEM_NESTED_ENVIRONMENTS == int(seqscan::ProblemKind::NestedEnvironments));
static_assert(SEQSCAN_PROBLEM_SEQUENCE_IN_BODY == int(seqscan::ProblemKind::SequenceInBody));
static_assert(SEQSCAN_PROBLEM_CANNOT_OPEN == int(seqscan::ProblemKind::CannotOpen));
static_assert(SEQSCAN_PROBLEM_CANNOT_READ == int(seqscan::ProblemKind::CannotRead));
static_assert(SEQSCAN_PROBLEM_MISSING_ESCAPE == int(seqscan::ProblemKind::MissingEscape));
static_assert(SEQSCAN_PROBLEM_SYMMETRICAL == int(seqscan::ProblemKind::Symmetrical));
static_assert(SEQSCAN_PROBLEM_TOO_LONG == int(seqscan::ProblemKind::TooLong));
static_assert(SEQSCAN_PROBLEM_BUSY == int(seqscan::ProblemKind::Busy));
static_assert(SEQSCAN_PROBLEM_OTHER == int(seqscan::ProblemKind::Other));
// The codes need no cast to int, being plain integer constants rather than scoped enumerators.
// Adapter::sequence hands a sequence's code on unchanged, so a C program may compare it with these
// names directly.
static_assert(SEQSCAN_CODE_SOFTSPACE == seqscan::code::SOFTSPACE);
static_assert(SEQSCAN_CODE_SOFTLINE == seqscan::code::SOFTLINE);
static_assert(SEQSCAN_CODE_ITALIC == seqscan::code::ITALIC);
static_assert(SEQSCAN_CODE_BOLD == seqscan::code::BOLD);
static_assert(SEQSCAN_CODE_UNDERLINE == seqscan::code::UNDERLINE);
static_assert(SEQSCAN_CODE_DOUBLE == seqscan::code::DOUBLE);
static_assert(SEQSCAN_CODE_SUB == seqscan::code::SUB);
static_assert(SEQSCAN_CODE_SUPER == seqscan::code::SUPER);
static_assert(SEQSCAN_CODE_STRIKEOUT == seqscan::code::STRIKEOUT);
static_assert(SEQSCAN_CODE_MARKPAGE == seqscan::code::MARKPAGE);
static_assert(SEQSCAN_CODE_REFER == seqscan::code::REFER);
static_assert(SEQSCAN_CODE_PAUSE == seqscan::code::PAUSE);
static_assert(SEQSCAN_CODE_NONBREAK == seqscan::code::NONBREAK);
static_assert(SEQSCAN_CODE_OVERPRINT == seqscan::code::OVERPRINT);
static_assert(SEQSCAN_CODE_INDEX == seqscan::code::INDEX);
static_assert(SEQSCAN_CODE_CENTER == seqscan::code::CENTER);
static_assert(SEQSCAN_CODE_LINDENT == seqscan::code::LINDENT);
static_assert(SEQSCAN_CODE_BINDENT == seqscan::code::BINDENT);
static_assert(SEQSCAN_CODE_LUNDENT == seqscan::code::LUNDENT);
static_assert(SEQSCAN_CODE_BUNDENT == seqscan::code::BUNDENT);
static_assert(SEQSCAN_CODE_TFORMFEED == seqscan::code::TFORMFEED);
static_assert(SEQSCAN_CODE_FOOTNOTE == seqscan::code::FOOTNOTE);
static_assert(SEQSCAN_CODE_FONT == seqscan::code::FONT);
static_assert(SEQSCAN_CODE_COLOR == seqscan::code::COLOR);
static_assert(SEQSCAN_CODE_SOFTHYPHEN == seqscan::code::SOFTHYPHEN);
static_assert(SEQSCAN_CODE_IHYPHEN == seqscan::code::IHYPHEN);
static_assert(SEQSCAN_CODE_FILE_ID == seqscan::code::FILE_ID);
static_assert(SEQSCAN_CODE_RELEASE == seqscan::code::RELEASE);
static_assert(SEQSCAN_CODE_HINDENT == seqscan::code::HINDENT);
static_assert(SEQSCAN_CODE_PINDENT == seqscan::code::PINDENT);
static_assert(SEQSCAN_CODE_CREATE == seqscan::code::CREATE);
static_assert(SEQSCAN_CODE_LAST_MOD == seqscan::code::LAST_MOD);
static_assert(SEQSCAN_CODE_KEYSTROKES == seqscan::code::KEYSTROKES);
static_assert(SEQSCAN_CODE_TITLE == seqscan::code::TITLE);
static_assert(SEQSCAN_CODE_AUTHOR == seqscan::code::AUTHOR);
static_assert(SEQSCAN_CODE_OPERATOR == seqscan::code::OPERATOR);
static_assert(SEQSCAN_CODE_DISTRIBUTION == seqscan::code::DISTRIBUTION);
static_assert(SEQSCAN_CODE_KEYWORDS == seqscan::code::KEYWORDS);
static_assert(SEQSCAN_CODE_HCOMMENT == seqscan::code::HCOMMENT);
static_assert(SEQSCAN_CODE_HEADEVEN == seqscan::code::HEADEVEN);
static_assert(SEQSCAN_CODE_HEADODD == seqscan::code::HEADODD);
static_assert(SEQSCAN_CODE_HEADBOTH == seqscan::code::HEADBOTH);
static_assert(SEQSCAN_CODE_FOOTEVEN == seqscan::code::FOOTEVEN);
static_assert(SEQSCAN_CODE_FOOTODD == seqscan::code::FOOTODD);
static_assert(SEQSCAN_CODE_FOOTBOTH == seqscan::code::FOOTBOTH);
static_assert(SEQSCAN_CODE_COMMENT == seqscan::code::COMMENT);
static_assert(SEQSCAN_CODE_HARDPAGE == seqscan::code::HARDPAGE);
static_assert(SEQSCAN_CODE_SOFTPAGE == seqscan::code::SOFTPAGE);
static_assert(SEQSCAN_CODE_NEED == seqscan::code::NEED);
static_assert(SEQSCAN_CODE_PAGENUM == seqscan::code::PAGENUM);
static_assert(SEQSCAN_CODE_READV == seqscan::code::READV);
static_assert(SEQSCAN_CODE_DATAF == seqscan::code::DATAF);
static_assert(SEQSCAN_CODE_SETV == seqscan::code::SETV);
static_assert(SEQSCAN_CODE_REPEAT == seqscan::code::REPEAT);
static_assert(SEQSCAN_CODE_ASKV == seqscan::code::ASKV);
static_assert(SEQSCAN_CODE_DISP == seqscan::code::DISP);
static_assert(SEQSCAN_CODE_INSERTF == seqscan::code::INSERTF);
static_assert(SEQSCAN_CODE_CNDSHN == seqscan::code::CNDSHN);
static_assert(SEQSCAN_CODE_OTHRWIS == seqscan::code::OTHRWIS);
static_assert(SEQSCAN_CODE_ENDCND == seqscan::code::ENDCND);
static_assert(SEQSCAN_CODE_NXTCPY == seqscan::code::NXTCPY);
static_assert(SEQSCAN_CODE_PGNMFORM == seqscan::code::PGNMFORM);
static_assert(SEQSCAN_CODE_SOFTCOL == seqscan::code::SOFTCOL);
static_assert(SEQSCAN_CODE_HARDCOL == seqscan::code::HARDCOL);
static_assert(SEQSCAN_CODE_NCOL == seqscan::code::NCOL);
static_assert(SEQSCAN_CODE_RULER == seqscan::code::RULER);
static_assert(SEQSCAN_CODE_EVENPOFF == seqscan::code::EVENPOFF);
static_assert(SEQSCAN_CODE_ODDPOFF == seqscan::code::ODDPOFF);
static_assert(SEQSCAN_CODE_HEADOFF == seqscan::code::HEADOFF);
static_assert(SEQSCAN_CODE_FOOTOFF == seqscan::code::FOOTOFF);
static_assert(SEQSCAN_CODE_COLUMNS == seqscan::code::COLUMNS);
static_assert(SEQSCAN_CODE_LPERPAGE == seqscan::code::LPERPAGE);
static_assert(SEQSCAN_CODE_TJUSTIFY == seqscan::code::TJUSTIFY);
static_assert(SEQSCAN_CODE_TSPELL == seqscan::code::TSPELL);
static_assert(SEQSCAN_CODE_THYPHEN == seqscan::code::THYPHEN);
static_assert(SEQSCAN_CODE_TUNDGAPS == seqscan::code::TUNDGAPS);
static_assert(SEQSCAN_CODE_TPAGEBREAK == seqscan::code::TPAGEBREAK);
static_assert(SEQSCAN_CODE_TNOTES == seqscan::code::TNOTES);
static_assert(SEQSCAN_CODE_HEIGHT == seqscan::code::HEIGHT);
static_assert(SEQSCAN_CODE_TRAY == seqscan::code::TRAY);
static_assert(SEQSCAN_CODE_LEVEL1 == seqscan::code::LEVEL1);
static_assert(SEQSCAN_CODE_LEVEL2 == seqscan::code::LEVEL2);
static_assert(SEQSCAN_CODE_LEVEL3 == seqscan::code::LEVEL3);
static_assert(SEQSCAN_CODE_LEVEL4 == seqscan::code::LEVEL4);
static_assert(SEQSCAN_CODE_APPENDIX == seqscan::code::APPENDIX);
static_assert(SEQSCAN_CODE_CONTENTS == seqscan::code::CONTENTS);
static_assert(SEQSCAN_CODE_FIGURE == seqscan::code::FIGURE);
static_assert(SEQSCAN_CODE_TABLE == seqscan::code::TABLE);
static_assert(SEQSCAN_CODE_LEV1NUM == seqscan::code::LEV1NUM);
static_assert(SEQSCAN_CODE_HISTBOT == seqscan::code::HISTBOT);
static_assert(SEQSCAN_CODE_TOP == seqscan::code::TOP);
// clang-format on

struct seqscan_parser {
    // A copy, so the caller's own structure need not outlive seqscan_parser_new. A NULL text,
    // sequence, warning, start, end or fatal member means that its event is not delivered.
    seqscan_callbacks callbacks;
    seqscan::Parser cpp;
    // It is never shrunk, so after a sequence of five values and then one of two it still holds
    // five elements, the last three stale. The event's value_count, not this size, says how many
    // count.
    std::vector<seqscan_value> values;  // a sequence's values, grown to the most one has had
    // Refilled for each sequence when there is a sequence callback, which invalidates the pointers
    // given out with the sequence before.
    std::vector<seqscan_field> fields;  // its fields and their items, likewise
    // True while read_with is running on this parser. It has no initializer of its own: the empty
    // braces in seqscan_parser_new make it false.
    bool reading;
    // Stays -1 after a read that finished, was stopped or ended in an exception; only a read whose
    // status is Failed stores a kind here.
    int problem = -1;  // what ended the last read, when it failed
    int problem_errno = 0;
};

namespace {

// The callbacks structures a program may pass: that of 1.1, the first C
// interface, which ends with `fatal`, and this header's, which appends
// `start` and `end`; a program built with 1.1's header leaves them NULL.
constexpr size_t first_callbacks_size = offsetof(seqscan_callbacks, fatal) + sizeof(seqscan_callbacks::fatal);

// The C++ events as the C structures, each handed to its callback.
class Adapter final : public seqscan::Reader {
public:
    // One Adapter serves one read, so its problem fields start afresh each time, while the vectors
    // it fills belong to the parser and keep their memory from read to read.
    explicit Adapter(seqscan_parser& p) : parser(p) {}

    // Without a text callback the event is dropped before any conversion, and the read goes on.
    void text(const seqscan::Text& t) override {
        if (!parser.callbacks.text) return;
        // The empty braces zero every member, so one that is later added to the C structure but
        // not filled here reads as zero rather than as garbage.
        seqscan_text c{};
        c.kind = static_cast<int>(t.kind);
        // Only the pointer is copied, not the bytes; size goes with it, so a callback should not
        // count on a terminating NUL.
        c.bytes = t.bytes;
        c.size = t.size;
        c.offset = t.offset;
        c.in_history = t.in_history;
        c.block = t.block;
        c.block_role = static_cast<int>(t.block_role);
        c.open_blocks = t.open_blocks;
        go_on(parser.callbacks.text(parser.callbacks.user, &c));
    }

    // Converts the values into the parser's vector and the fields through convert_fields, then
    // passes one structure pointing at both. Either vector may throw std::bad_alloc while growing,
    // which read_with turns into SEQSCAN_ERROR_MEMORY.
    void sequence(const seqscan::Sequence& s) override {
        if (!parser.callbacks.sequence) return;
        // Growing happens before the loop, so no element moves while it is being filled and data()
        // below stays valid for the whole callback.
        if (parser.values.size() < s.value_count) parser.values.resize(s.value_count);
        for (size_t k = 0; k < s.value_count; ++k) {
            const seqscan::Value& v = s.values[k];
            seqscan_value& c = parser.values[k];
            // Clears what an earlier sequence left in this reused element.
            c = seqscan_value{};
            c.kind = static_cast<int>(v.kind);
            c.number = v.number;
            c.text = v.text;
            c.size = v.size;
        }
        seqscan_sequence c{};
        c.code = s.code;
        c.name = s.name;
        c.offset = s.offset;
        c.size = s.size;
        c.block = static_cast<int>(s.block);
        c.environment = s.environment;
        c.placement = static_cast<int>(s.placement);
        // This may be null when no sequence so far has had a value; value_count is then 0, and a
        // callback that loops by the count never touches it.
        c.values = parser.values.data();
        c.value_count = s.value_count;
        c.description = s.description;
        c.description_size = s.description_size;
        c.listing = s.listing;
        c.listing_size = s.listing_size;
        c.kind = static_cast<int>(s.kind);
        c.role = static_cast<int>(s.role);
        c.ends_word = s.ends_word;
        // The array holds the fields first and the items of lists after them, so it can be longer
        // than field_count says. Items are reached through their own field's items pointer.
        c.fields = convert_fields(s);
        c.field_count = s.field_count;
        go_on(parser.callbacks.sequence(parser.callbacks.user, &c));
    }

    // A warning does not end the read by itself: the callback's answer decides, as it does for
    // text and sequences.
    void warning(const seqscan::Problem& p) override {
        if (!parser.callbacks.warning) return;
        seqscan_problem c = problem(p);
        go_on(parser.callbacks.warning(parser.callbacks.user, &c));
    }

    // Only the document's name is passed, as a plain argument, so this event has no C structure.
    // Its answer can stop the read at the very start.
    void document_start(const seqscan::DocumentStart& d) override {
        if (!parser.callbacks.start) return;
        go_on(parser.callbacks.start(parser.callbacks.user, d.name));
    }

    // Reports the document's size and the blocks still open at its end. The callback's answer has
    // no effect, unlike those of the events before it.
    void document_end(const seqscan::DocumentEnd& d) override {
        if (!parser.callbacks.end) return;
        seqscan_end c{};
        c.size = d.size;
        c.open_count = d.open_count;
        // The second condition keeps the copy within 16 entries, which matches the environment
        // numbers 0 to 15 that blocks may use. Entries past open_count stay zero.
        for (size_t k = 0; k < d.open_count && k < 16; ++k) {
            c.open_environment[k] = d.open_environment[k];
            c.open_name[k] = d.open_name[k];
        }
        parser.callbacks.end(parser.callbacks.user, &c);  // the read has ended
    }

    void fatal(const seqscan::Problem& p) override {
        // Converting comes before the callback is looked for, because problem() also records the
        // kind and error number. With the two lines swapped, a program without a fatal callback
        // would get -1 from seqscan_last_problem after a failed read.
        seqscan_problem c = problem(p);
        if (!parser.callbacks.fatal) return;
        parser.callbacks.fatal(parser.callbacks.user, &c);  // the read ends anyway
    }

    // Warnings delivered to a callback write here too, through problem(), but read_with takes the
    // value only when the status is Failed, so a warning in a read that finishes leaves no trace
    // in the parser.
    int problem_kind = -1;  // the fatal problem's, when the read failed
    int problem_errno = 0;

private:
    // Converts one field or one list item, and leaves items and item_count zero. convert_fields
    // sets those for fields, so an item never has a list of its own in the C structure. The date
    // is flattened into three members.
    static seqscan_field field(const seqscan::Field& f) {
        seqscan_field c{};
        c.name = f.name;
        c.type = static_cast<int>(f.type);
        c.number = f.number;
        c.text = f.text;
        c.size = f.size;
        c.year = f.date.year;
        c.month = f.date.month;
        c.day = f.date.day;
        return c;
    }
    // The fields, then the items of each list, in one array of the parser's.
    const seqscan_field* convert_fields(const seqscan::Sequence& s) {
        // The total is counted first so that the array can be sized once. For two fields where the
        // second is a list of three items, items is 3 and the array gets 5 elements.
        size_t items = 0;
        for (size_t k = 0; k < s.field_count; ++k) items += s.fields[k].item_count;
        std::vector<seqscan_field>& all = parser.fields;
        // The full size is set before any address is taken: growing the vector later could move it
        // and leave the items pointers dangling. assign also wipes what the previous sequence
        // left.
        all.assign(s.field_count + items, seqscan_field{});
        // The next free place for an item, just past the fields. In the example it starts at 2 and
        // ends at 5, the array's size.
        size_t at = s.field_count;
        for (size_t k = 0; k < s.field_count; ++k) {
            all[k] = field(s.fields[k]);
            // The address is taken before the inner loop moves `at`, so it is that of the list's
            // first item: &all[2] for the second field in the example. A field without items gets
            // null, which also avoids indexing one past the end when no items are left.
            all[k].items = s.fields[k].item_count ? &all[at] : nullptr;
            all[k].item_count = s.fields[k].item_count;
            for (size_t i = 0; i < s.fields[k].item_count; ++i) all[at++] = field(s.fields[k].items[i]);
        }
        return all.data();
    }
    // Shared by warning() and fatal(). Besides converting, it remembers the kind and error number
    // in the Adapter, so it is not static as field() is.
    seqscan_problem problem(const seqscan::Problem& p) {
        seqscan_problem c{};
        c.offset = p.offset;
        c.message = p.message;
        c.report = p.report;
        c.report_size = p.report_size;
        c.kind = static_cast<int>(p.kind);
        c.error_number = p.error_number;
        problem_kind = c.kind;
        problem_errno = c.error_number;
        return c;
    }
    // Any answer other than SEQSCAN_CONTINUE stops the read, so an unknown value counts as a
    // request to stop. The read then ends as SEQSCAN_STOPPED, not as a failure.
    void go_on(int answer) {
        if (answer != SEQSCAN_CONTINUE) stop();
    }

    seqscan_parser& parser;
};

// For failures that have no document problem behind them; the size is given as 0. A malformed or
// unreadable document is reported by read_with itself, with the size the read returned.
seqscan_result failed(int error) { return {SEQSCAN_FAILED, error, 0}; }

// One read through the adapter: whatever happens, the C caller gets a
// result and no exception.
template <class Read>
seqscan_result read_with(seqscan_parser* parser, Read read) {
    // These two refusals come before anything in the parser changes, so the last problem survives
    // them. The second is what a callback gets when it starts another read on the parser that is
    // calling it.
    if (!parser) return failed(SEQSCAN_ERROR_ARGUMENT);
    if (parser->reading) return failed(SEQSCAN_ERROR_BUSY);
    parser->reading = true;
    // Clears the flag on every way out, including the returns inside the handlers. Without it, one
    // failed read could leave the parser busy for good.
    struct Done {
        bool& reading;
        ~Done() { reading = false; }
    } done{parser->reading};
    Adapter adapter(*parser);
    // Cleared before reading, so that a read which succeeds, or ends in an exception, does not
    // show the problem of an earlier one.
    parser->problem = -1;
    parser->problem_errno = 0;
    try {
        seqscan::Result r = read(parser->cpp, adapter);
        switch (r.status) {
            case seqscan::Status::Done: return {SEQSCAN_OK, SEQSCAN_ERROR_NONE, r.size};
            case seqscan::Status::Stopped: return {SEQSCAN_STOPPED, SEQSCAN_ERROR_NONE, r.size};
            // Leaves the switch for the code below it, where the problem the Adapter noted is
            // moved into the parser; the Adapter itself is gone once this function returns.
            case seqscan::Status::Failed: break;
        }
        parser->problem = adapter.problem_kind;
        parser->problem_errno = adapter.problem_errno;
        return {SEQSCAN_FAILED, SEQSCAN_ERROR_DOCUMENT, r.size};
    } catch (const std::bad_alloc&) {
        return failed(SEQSCAN_ERROR_MEMORY);
    } catch (...) {
        // Catches everything else, because an exception must not travel into a C caller's frames.
        return failed(SEQSCAN_ERROR_INTERNAL);
    }
}

}  // namespace

extern "C" {

// Creates a parser, or returns NULL when callbacks is NULL, its size is not one of the two known,
// or the object cannot be allocated. The caller owns the result and gives it back through
// seqscan_parser_free.
seqscan_parser* seqscan_parser_new(const seqscan_callbacks* callbacks, size_t size) {
    // The size tells which header the program was built with. If fatal were at offset 32 with
    // 8-byte pointers, the first layout would be 40 bytes and this one 56 with two more pointers;
    // 48 would be refused. Members up to fatal must therefore keep their places, and another
    // appended one needs the present size added here.
    if (!callbacks || (size != first_callbacks_size && size != sizeof(seqscan_callbacks))) return nullptr;
    seqscan_parser* parser = new (std::nothrow) seqscan_parser{};  // (its Parser's buffers with it)
    if (!parser) return nullptr;
    parser->cpp.set_listing(true);  // the C events carry the lister's view
    // Copies just the bytes the caller has. The braces above already zeroed the rest, so start and
    // end stay NULL for a program with the shorter structure.
    std::memcpy(&parser->callbacks, callbacks, size);
    return parser;
}

// NULL is accepted, since deleting a null pointer does nothing. It must not be called from a
// callback: read_with still uses the parser after the callback returns, if only to clear its
// reading flag.
void seqscan_parser_free(seqscan_parser* parser) { delete parser; }

seqscan_result seqscan_read_file(seqscan_parser* parser, const char* path) {
    // Tested before the parser is looked at, so a NULL path gives the argument error even while
    // the parser is busy.
    if (!path) return failed(SEQSCAN_ERROR_ARGUMENT);
    return read_with(parser, [&](seqscan::Parser& p, Adapter& a) { return p.read_file(path, a); });
}

// Reads from a descriptor that is already open; name is required, although nothing is opened by it
// here.
seqscan_result seqscan_read_fd(seqscan_parser* parser, int fd, const char* name) {
    if (!name) return failed(SEQSCAN_ERROR_ARGUMENT);
    return read_with(parser, [&](seqscan::Parser& p, Adapter& a) { return p.read_fd(fd, name, a); });
}

seqscan_result seqscan_read_memory(seqscan_parser* parser, const void* data, size_t size, const char* name) {
    // NULL data is allowed with size 0, which reads an empty document; with any other size it is
    // an argument error.
    if (!name || (!data && size > 0)) return failed(SEQSCAN_ERROR_ARGUMENT);
    return read_with(parser, [&](seqscan::Parser& p, Adapter& a) { return p.read_memory(data, size, name, a); });
}

// Meant for use after a result with SEQSCAN_ERROR_DOCUMENT. A NULL parser gives -1 and an error
// number of 0, the same as a parser that has not read yet, and error_number may be NULL when only
// the kind is wanted.
int seqscan_last_problem(const seqscan_parser* parser, int* error_number) {
    if (error_number) *error_number = parser ? parser->problem_errno : 0;
    return parser ? parser->problem : -1;
}

// Each output pointer may be NULL, so a caller can ask for the role alone, for example.
void seqscan_code_info(int code, const char** name, int* kind, int* role, const char** fields) {
    seqscan::CodeInfo info = seqscan::code_info(static_cast<uint8_t>(code));
    if (name) *name = info.name;
    if (kind) *kind = static_cast<int>(info.kind);
    if (role) *role = static_cast<int>(info.role);
    if (fields) *fields = info.fields;
}

// The range is tested on the int, before the cast to Role, so -1 and 256 both give "unassigned"
// and are never looked up.
const char* seqscan_role_name(int role) {
    return role >= 0 && role <= 255 ? seqscan::role_name(static_cast<seqscan::Role>(role)) : "unassigned";
}

const char* seqscan_kind_name(int kind) {
    return kind >= 0 && kind <= 255 ? seqscan::kind_name(static_cast<seqscan::Kind>(kind)) : "unassigned";
}

// Takes the error code of a seqscan_result, not a problem kind. The strings are literals, so the
// caller must not free them, and an unlisted code gets a general text rather than NULL.
const char* seqscan_error_string(int error) {
    switch (error) {
        case SEQSCAN_ERROR_NONE: return "no error";
        case SEQSCAN_ERROR_DOCUMENT: return "a malformed or unreadable document";
        case SEQSCAN_ERROR_ARGUMENT: return "an argument the call does not take";
        case SEQSCAN_ERROR_BUSY: return "the parser is reading already";
        case SEQSCAN_ERROR_MEMORY: return "no memory left";
        case SEQSCAN_ERROR_INTERNAL: return "an error inside the library";
        default: return "an unknown error";
    }
}

const char* seqscan_version(void) { return seqscan::version(); }

// The macro is expanded when the library is built, so this gives the library's number; a program
// can compare it with the SEQSCAN_VERSION of the header it was compiled with.
int seqscan_version_number(void) { return SEQSCAN_VERSION; }

// Tells whether this library can serve a program that needs the given version: the major must be
// equal and the minor no newer. Were the library 1.2, then 1.1 and 1.2 would give 1, while 1.3 and
// 2.0 would give 0. The patch number plays no part.
int seqscan_check_version(int major, int minor) {
    return major == SEQSCAN_VERSION_MAJOR && minor <= SEQSCAN_VERSION_MINOR ? 1 : 0;
}

}  // extern "C"
