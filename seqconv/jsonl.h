// JSON Lines: the library's events one object a line, as they come, with
// no structure; docs/seqconv.schema.json describes every object.
#pragma once

#include <string>

#include "convert.h"
#include "escape.h"

namespace seqconv {

class Jsonl final : public Target {
public:
    Jsonl(const Charset& charset, Sink& out, Reporter& reporter);
    void begin(const char* name) override;
    void text(const uint8_t* bytes, size_t n, uint64_t offset) override;
    void resolved(seqscan::TextKind kind, uint64_t offset) override;
    void line_end_cr(uint64_t offset) override;
    void sequence(const seqscan::Sequence& s) override;
    void warning(uint64_t offset, const char* message) override;
    void fatal(uint64_t offset, const char* message) override;
    void end(bool ok, uint64_t size) override;

private:
    // What a sequence's line holds that its code alone decides: its head
    // up to the offset, and each field's key.  Made when the code is first
    // met, from the name the event gives, and made again should another
    // name come (names are the library's own constants: it never does).
    struct CodePieces {
        const char* name = nullptr;
        std::string head;  // {"type":"sequence","code":C,"name":"NAME","offset":
        const char* field_names[12] = {};
        std::string keys[12];  // "KEY": (with the comma before it after the first)
    };

    void bytes(const uint8_t* p, size_t n, uint64_t offset);
    void string(const Table& t, const char* p, size_t n);
    void utf8_string(const char* p, size_t n);
    std::string utf8_json(const char* p, size_t n);
    char* string_to(char* o, const Table& t, const char* p, size_t n);
    char* more(char* o, size_t n);
    char* field(char* o, const seqscan::Field& f);
    const std::string& key(CodePieces& c, size_t k, const char* name);
    void problem(const char* type, uint64_t offset, const char* message);

    class TextOffset {
    public:
        char* write(char* to, uint64_t v);

    private:
        uint64_t value_ = 0;
        size_t n_ = 0;  // 0: none written yet
        char digits_[most_digits] = {};
    };

    const Charset& charset_;
    Sink& out_;
    Reporter& reporter_;
    Table text_, value_, utf8_;
    bool value_has_bad_ = false;  // the set has bytes that are no characters, even among values
    CodePieces codes_[256];
    std::string roles_[static_cast<size_t>(seqscan::Role::Reserved) + 1];  // ,"role":"ROLE","fields":{
    char scratch_[3 * 1024];
    TextOffset text_offset_;
};

}  // namespace seqconv
