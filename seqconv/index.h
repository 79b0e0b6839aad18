// The index page of an output folder: a row for each document of the run,
// with its title, author and dates from its history header, its words
// (counted as seqcount counts them), whether it converted, warned or
// failed, and a link to its page.  The rows are gathered from the events
// on their way to the converter, so each document is read once.
#pragma once

#include <seqscan/document.h>

#include <cstdint>
#include <string>
#include <vector>

#include "charset.h"
#include "sink.h"

namespace seqconv {

enum class Outcome { Converted, Warned, Failed };

struct IndexRow {
    std::string name;           // the document as the run named it, as given
    std::string page;           // its page's file name in the folder; empty when none was written
    std::string title, author;  // the history header's, in the document's character set
    bool has_created = false, has_modified = false;
    seqscan::Date created{}, modified{};
    uint64_t words = 0;
    Outcome outcome = Outcome::Failed;
};

// A Reader that hands every event on to `next` and keeps what the index
// shows of the document in `row`.  A word is a run of bytes that are not
// white space in the text outside the history header, and a sequence
// that ends words ends it.
class Gatherer final : public seqscan::Reader {
public:
    Gatherer(seqscan::Reader& next, IndexRow& row) : next_(next), row_(row) {}
    void document_start(const seqscan::DocumentStart& d) override;
    void text(const seqscan::Text& t) override;
    void sequence(const seqscan::Sequence& s) override;
    void warning(const seqscan::Problem& p) override;
    void fatal(const seqscan::Problem& p) override;
    void document_end(const seqscan::DocumentEnd& d) override;

private:
    void pass_stop();
    seqscan::Reader& next_;
    IndexRow& row_;
    bool in_word_ = false;
};

// A page's file name as a link: every byte but letters, digits and
// "-._~" as %XX, so that no name is read as a path, a scheme or markup.
std::string link_of(const std::string& page);

// The index page of `rows`, in their order.
void write_index(Sink& out, const std::vector<IndexRow>& rows, const Charset& charset);

}  // namespace seqconv
