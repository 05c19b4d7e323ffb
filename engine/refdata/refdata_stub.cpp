// Placeholder reference data until the loaders land: nothing is loaded.
#include "engine/refdata/refdata.h"

EntryList subject_list{};
EntryList postcode_list{};

void load_reference_data() {}
void load_valid_entries() {}
void load_subject_codes() {}
void load_postcodes() {}
void load_error_texts() {}
uint32_t read_be32() { return 0; }
const char* error_text(uint32_t) { return ""; }
void release_error_texts() {}
