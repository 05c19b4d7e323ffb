// A compiled-in code table with a lookup index beside it, built once when the kit starts, so
// that a lookup costs the same however long the table is. It gives exactly the answer of
// in_code_table's scan of the same table.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/checks/checks.h"
#include "engine/run/run.h"

class CodeSet {
public:
    explicit CodeSet(CodeTable table);
    int contains(const char* text) const;
    int contains(const FieldText& text) const;  // a field's view: its length, no NUL inside

private:
    uint64_t slot_of(uint64_t key) const;
    int contains_key(uint64_t key) const;  // 0 is no code at all
    std::vector<uint64_t> slots_;  // each entry's text packed into a number; 0 marks a free slot
    uint64_t mask_ = 0;
    unsigned shift_ = 60;
};

int in_code_table(const char* text, const CodeSet& codes);
