// What each code is: the catalogue's rows taken apart once, and the
// public header's code_info, role_name, kind_name and environment_role.
#include "seqscan/codes.h"

#include <string_view>

#include "seqscan/catalogue/blocks.h"
#include "seqscan/catalogue/catalogue.h"

using namespace seqscan::core;

namespace seqscan::core {

namespace {

// The text a mark of the text stands for, by its role.
TextKind text_of(Role role) {
    // Only the four roles that put text of their own on the page are told apart here; a role not
    // listed, whatever its kind, takes the default and gets Bytes.
    switch (role) {
        case Role::SoftSpace: return TextKind::SoftSpace;
        case Role::SoftLine: return TextKind::SoftLine;
        case Role::NonBreaking: return TextKind::NonBreaking;
        case Role::Overprint: return TextKind::Overprint;
        default: return TextKind::Bytes;
    }
}

}  // namespace

// Builds the table in two passes: first all 256 codes get a placeholder, then each catalogue row
// overwrites its own code and has its field list split into FieldSpecs. Later calls only return
// the finished table, so it must be treated as read-only.
const Specs& specs() {
    // The initialiser of a function-local static runs once, even when several threads make the
    // first call together. The table is never deleted, so pointers into it stay valid until the
    // process ends, static destructors included.
    static const Specs* made = [] {
        Specs* all = new Specs;  // (made once, kept for the process)
        // The next free byte in all->names, running on across all the codes, so that their field
        // names lie end to end.
        size_t used = 0;
        // Every code needs an entry, as code_info indexes the table without asking whether the
        // code is assigned. Codes 0x00 and 0x01 become Reserved, the rest Unassigned, with no
        // fields.
        for (int c = 0; c < 256; ++c)
            all->code[c].info = {code_names[c], c <= 0x01 ? Kind::Reserved : Kind::Unassigned,
                                 c <= 0x01 ? Role::Reserved : Role::Unassigned, ""};
        // A code should have one row only: the fields are appended at entry.count, which is not
        // set back, so a second row would add its fields to the first's.
        for (const Assigned& a : assigned_codes) {
            CodeSpec& entry = all->code[a.code];
            entry.info = {a.name, a.kind, a.role, a.fields};
            entry.stands_for = text_of(a.role);
            std::string_view f(a.fields);
            while (!f.empty()) {  // (fields_fit, catalogue.h: every list fits entry.fields)
                // With no blank left, find gives npos, and min turns that into the rest of the
                // list. "from:flag to:flag" is cut at 9, leaving "to:flag"; there end is 7, all 7
                // characters are removed and the loop stops. Words are parted by a single blank,
                // since a second one would make a field with an empty name.
                size_t end = std::min(f.find(' '), f.size());
                std::string_view word = f.substr(0, end);
                f.remove_prefix(std::min(end + 1, f.size()));
                // A word without a colon is all name and has an empty type, which leaves it a
                // Number. The min on colon + 1 matters because substr throws when its start lies
                // past the end.
                size_t colon = std::min(word.find(':'), word.size());
                std::string_view name = word.substr(0, colon), type = word.substr(std::min(colon + 1, word.size()));
                // Taken before the copying moves `used` on. The string_view's name has no
                // terminator of its own, so it is copied with a zero: "from" and "to" take 5 + 3 =
                // 8 bytes.
                char* at = all->names + used;
                for (char c : name) all->names[used++] = c;
                all->names[used++] = 0;
                FieldSpec& fs = entry.fields[entry.count++];
                // Number is the default, kept for "note" and for a type word that no test below
                // matches. "names" sets its flag here and becomes a List below, so it differs from
                // "list" by the flag alone.
                fs = {at, FieldType::Number, type == "names", type == "note"};
                if (type == "text") fs.type = FieldType::Text;
                if (type == "flag") fs.type = FieldType::Flag;
                if (type == "date") fs.type = FieldType::Date;
                if (type == "list" || type == "names") fs.type = FieldType::List;
            }
            // Starts true, so an assigned code with no fields, such as TFORMFEED, keeps it. One
            // flag, text, date, list or note field makes it false.
            entry.numbers_only = true;
            for (size_t k = 0; k < entry.count; ++k)
                entry.numbers_only =
                    entry.numbers_only && entry.fields[k].type == FieldType::Number && !entry.fields[k].note;
        }
        return all;
    }();
    return *made;
}

}  // namespace seqscan::core

namespace seqscan {

namespace {

// Each role's name, in the order of seqscan::Role.
// clang-format off
constexpr struct {
    // Read only by the compile-time check below; role_name finds a row by its position.
    seqscan::Role role;
    const char* name;
} role_names[] = {
    {Role::Italic, "italic"},
    {Role::Bold, "bold"},
    {Role::Underline, "underline"},
    {Role::Double, "double"},
    {Role::Subscript, "subscript"},
    {Role::Superscript, "superscript"},
    {Role::Strikeout, "strikeout"},
    {Role::SoftSpace, "soft_space"},
    {Role::SoftLine, "soft_line"},
    {Role::NonBreaking, "non_breaking"},
    {Role::Overprint, "overprint"},
    {Role::SoftHyphen, "soft_hyphen"},
    {Role::Hyphen, "hyphen"},
    {Role::Center, "center"},
    {Role::LeftIndent, "left_indent"},
    {Role::BothIndent, "both_indent"},
    {Role::LeftUndent, "left_undent"},
    {Role::BothUndent, "both_undent"},
    {Role::HangingIndent, "hanging_indent"},
    {Role::ParagraphIndent, "paragraph_indent"},
    {Role::HeaderEven, "header_even"},
    {Role::HeaderOdd, "header_odd"},
    {Role::HeaderBoth, "header_both"},
    {Role::FooterEven, "footer_even"},
    {Role::FooterOdd, "footer_odd"},
    {Role::FooterBoth, "footer_both"},
    {Role::Footnote, "footnote"},
    {Role::Comment, "comment"},
    {Role::Level1, "level1"},
    {Role::Level2, "level2"},
    {Role::Level3, "level3"},
    {Role::Level4, "level4"},
    {Role::Appendix, "appendix"},
    {Role::Contents, "contents"},
    {Role::Figure, "figure"},
    {Role::Table, "table"},
    {Role::HardPage, "hard_page"},
    {Role::SoftPage, "soft_page"},
    {Role::HardColumn, "hard_column"},
    {Role::SoftColumn, "soft_column"},
    {Role::Font, "font"},
    {Role::Color, "color"},
    {Role::KeepTogether, "keep_together"},
    {Role::PageNumber, "page_number"},
    {Role::PageNumberStyle, "page_number_style"},
    {Role::ColumnLayout, "column_layout"},
    {Role::InitialColumns, "initial_columns"},
    {Role::EvenPageOffset, "even_page_offset"},
    {Role::OddPageOffset, "odd_page_offset"},
    {Role::HeaderOffset, "header_offset"},
    {Role::FooterOffset, "footer_offset"},
    {Role::LinesPerPage, "lines_per_page"},
    {Role::Height, "height"},
    {Role::Tray, "tray"},
    {Role::Level1Number, "level1_number"},
    {Role::FormFeedsOff, "form_feeds_off"},
    {Role::Justify, "justify"},
    {Role::SpellCheck, "spell_check"},
    {Role::Hyphenation, "hyphenation"},
    {Role::UnderlineGaps, "underline_gaps"},
    {Role::PageBreakDisplay, "page_break_display"},
    {Role::FootnotePlacement, "footnote_placement"},
    {Role::DataFile, "data_file"},
    {Role::LoadVariables, "load_variables"},
    {Role::SetVariable, "set_variable"},
    {Role::Repeat, "repeat"},
    {Role::AskVariable, "ask_variable"},
    {Role::Message, "message"},
    {Role::InsertDocument, "insert_document"},
    {Role::Condition, "condition"},
    {Role::Otherwise, "otherwise"},
    {Role::EndCondition, "end_condition"},
    {Role::Pause, "pause"},
    {Role::NextCopy, "next_copy"},
    {Role::PageMark, "page_mark"},
    {Role::PageReference, "page_reference"},
    {Role::IndexEntry, "index_entry"},
    {Role::FileId, "file_id"},
    {Role::Release, "release"},
    {Role::Created, "created"},
    {Role::LastModified, "last_modified"},
    {Role::Keystrokes, "keystrokes"},
    {Role::Title, "title"},
    {Role::Author, "author"},
    {Role::Operator, "operator"},
    {Role::Distribution, "distribution"},
    {Role::Keywords, "keywords"},
    {Role::HistoryComment, "history_comment"},
    {Role::HistoryEnd, "history_end"},
    {Role::Top, "top"},
    {Role::RulerLine, "ruler_line"},
    {Role::Unassigned, "unassigned"},
    {Role::Reserved, "reserved"},
};
// clang-format on
constexpr bool roles_in_order() {
    // Row k must hold the role whose value is k, so a swapped, doubled or skipped row is caught
    // here.
    for (size_t k = 0; k < std::size(role_names); ++k)
        if (static_cast<size_t>(role_names[k].role) != k) return false;
    // The loop cannot see rows missing from the end, so the length is compared too, with Reserved
    // taken as the last role.
    return std::size(role_names) == static_cast<size_t>(seqscan::Role::Reserved) + 1;
}
static_assert(roles_in_order(), "a role without its name, or out of the order of seqscan::Role");

// Each kind's name, in the order of seqscan::Kind.
constexpr const char* kind_names[] = {"attribute", "mark",  "block",      "break",          "layout",
                                      "toggle",    "merge", "page_mark",  "page_reference", "index_entry",
                                      "history",   "ruler", "unassigned", "reserved"};
// Only the number of names is checked. These rows carry no Kind, so two swapped names would still
// compile, and their order has to be kept by hand.
static_assert(std::size(kind_names) == static_cast<size_t>(Kind::Reserved) + 1, "a kind without its name");

}  // namespace

// The role's value is the index, which the static_assert on the table makes sound. A value beyond
// the table, as a cast could make, gives "unassigned".
const char* role_name(Role role) {
    size_t k = static_cast<size_t>(role);
    return k < std::size(role_names) ? role_names[k].name : "unassigned";
}

const char* kind_name(Kind kind) {
    size_t k = static_cast<size_t>(kind);
    return k < std::size(kind_names) ? kind_names[k] : "unassigned";
}

// A uint8_t cannot go past the 256 entries, so no range check is needed. The first call may build
// the table.
CodeInfo code_info(uint8_t code) { return specs().code[code].info; }

Role environment_role(int env) {
    // Checked before the narrowing to uint8_t below, and so that block_code is asked only about 0
    // to 15.
    if (env < 0 || env > 15) return Role::Unassigned;
    return specs().code[static_cast<uint8_t>(block_code(env))].info.role;  // (each of the sixteen has its code)
}

}  // namespace seqscan
