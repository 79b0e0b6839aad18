// JSON Lines: the library's events one object a line, as they come, with
// no structure; docs/seqconv.schema.json describes every object.
#pragma once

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
    void text_head(const char* kind, uint64_t offset);
    void string(const Table& t, const char* p, size_t n);
    void utf8_string(const char* p, size_t n);
    void problem(const char* type, uint64_t offset, const char* message);
    void field(const seqscan::Field& f);

    const Charset& charset_;
    Sink& out_;
    Reporter& reporter_;
    Table text_, value_, utf8_;
    char scratch_[3 * 1024];
};

}  // namespace seqconv
