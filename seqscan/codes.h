// What each code is, for the reader's events and code_info: its name,
// kind and role, its fields as its row in the catalogue names them, taken
// apart once into tables of plain names, and the text a mark stands for.
#pragma once

#include <array>
#include <cstddef>

#include "seqscan/document.h"

namespace seqscan::core {

struct FieldSpec {
    const char* name;
    FieldType type;
    bool names;  // a list made of one text split at its blanks and commas
    bool note;   // the footnote's number, which the handler counts rather than reads
};

struct CodeSpec {
    CodeInfo info;
    bool numbers_only;  // every field a number read as it stands: filled in one loop
    size_t count;
    FieldSpec fields[12];
    TextKind stands_for;  // the text a mark stands for, where it is one (else TextKind::Bytes)
};

struct Specs {
    std::array<CodeSpec, 256> code{};
    char names[4096] = {};  // the fields' names, each zero-terminated
};

// Every code's, made when first asked for and kept for the process.
const Specs& specs();

}  // namespace seqscan::core
