// What the document reader hands a Reader, recorded in a form that
// compares: each event as one line of text, the listing seqshow would
// write, and the reports; shared by the reader's tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "seqscan/document.h"

namespace readertest {

inline const char* kind_name(seqscan::TextKind k) {
    switch (k) {
        case seqscan::TextKind::Bytes: return "bytes";
        case seqscan::TextKind::LineEnd: return "line_end";
        case seqscan::TextKind::SoftLine: return "soft_line";
        case seqscan::TextKind::SoftSpace: return "soft_space";
        case seqscan::TextKind::NonBreaking: return "non_breaking";
        case seqscan::TextKind::Overprint: return "overprint";
        case seqscan::TextKind::Backspace: return "backspace";
    }
    return "?";
}

// Every event as one line of text, for tables of expected events.
struct Recorder : seqscan::Reader {
    std::vector<std::string> events;
    std::string listing;  // what seqshow writes, rebuilt from the events
    std::string reports;  // the warnings and the fatal error as the programs write them

    void text(const seqscan::Text& t) override {
        std::string bytes(t.bytes, t.size);
        // Runs of the document's bytes may be cut anywhere; joined, a table reads the same.
        if (t.kind == seqscan::TextKind::Bytes && !events.empty() && events.back().rfind("bytes ", 0) == 0 &&
            last_end == t.offset) {
            events.back().insert(events.back().size() - 1, bytes);
        } else {
            events.push_back(std::string(kind_name(t.kind)) + " " + std::to_string(t.offset) + " '" + bytes + "'");
        }
        last_end = t.offset + t.size;
        // seqshow copies the text, writes a line feed as CR LF and a
        // backspace as its mark; the resolved marks it writes itself.
        if (t.kind == seqscan::TextKind::Bytes) listing += bytes;
        if (t.kind == seqscan::TextKind::LineEnd) listing += "\r\n";
        if (t.kind == seqscan::TextKind::SoftLine) listing += "\r\n";
        if (t.kind == seqscan::TextKind::Backspace) listing += "[O]";
    }
    void sequence(const seqscan::Sequence& s) override {
        std::string e = std::string(s.name) + " " + std::to_string(s.offset) + "+" + std::to_string(s.size);
        e += s.placement == seqscan::Placement::Alone ? " alone" : " inline";
        if (s.block != seqscan::Block::None)
            e += (s.block == seqscan::Block::Opened ? " opened " : " closed ") + std::to_string(s.environment);
        e += " [" + std::string(s.description, s.description_size) + "]";
        for (size_t k = 0; k < s.value_count; ++k) {
            const seqscan::Value& v = s.values[k];
            // Appended piece by piece: GCC 12 warns of an overlap, wrongly, where
            // a literal is joined to a temporary string here.
            if (v.kind == seqscan::Value::Number) {
                e += ' ';
                e += std::to_string(v.number);
            } else {
                e += " '";
                e.append(v.text, v.size);
                e += '\'';
            }
        }
        events.push_back(e);
        listing.append(s.listing, s.listing_size);
        last_end = 0;
    }
    void warning(const seqscan::Problem& p) override {
        events.push_back("warning " + std::to_string(p.offset) + " " + p.message);
        reports.append(p.report, p.report_size);
    }
    void fatal(const seqscan::Problem& p) override {
        events.push_back("fatal " + std::to_string(p.offset) + " " + p.message);
        reports.append(p.report, p.report_size);
    }

    uint64_t last_end = 0;
};

inline std::string file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace readertest
