// Reference data read at start-up: the valid entries, the subject codes and postcodes, and
// the error-text store.
#pragma once

#include <cstdint>
#include <cstdio>

#include "engine/refdata/entry_list.h"

extern EntryList subject_list;
extern EntryList postcode_list;

void load_reference_data();
void load_valid_entries();
void load_subject_codes();
void load_postcodes();

// The error-text store: its index is read at start-up, each text on demand.
constexpr uint32_t ERROR_TEXT_SIZE = 32;

struct ErrorTextEntry {
    uint32_t rule;
    uint32_t offset;  // of the rule's 32-byte text record in the store
};

struct ErrorTextIndex {
    uint32_t count;
    ErrorTextEntry* entries;  // in file order; null when nothing was loaded
};

extern ErrorTextIndex error_text_index;
extern std::FILE* error_text_store;  // open from loading to release, binary mode

void load_error_texts();
uint32_t read_be32();
const char* error_text(uint32_t rule);
void release_error_texts();
