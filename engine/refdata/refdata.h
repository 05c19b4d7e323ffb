// Reference data read at start-up: the valid entries, the subject codes and postcodes, and
// the error-text store.
#pragma once

#include <cstdint>

#include "engine/refdata/entry_list.h"

extern EntryList subject_list;
extern EntryList postcode_list;

void load_reference_data();
void load_valid_entries();
void load_subject_codes();
void load_postcodes();

void load_error_texts();
uint32_t read_be32();
const char* error_text(uint32_t rule);
void release_error_texts();
