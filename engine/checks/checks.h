// Value checks that rule functions are written in. Each answers 1 (passes) or 0 (fails),
// reads the record only through the field views, never reports and never allocates.
#pragma once

#include <cstdint>

#include "engine/refdata/entry_list.h"

// A compiled-in code table: 6-byte entries (a code of at most five characters, NUL-padded),
// ended by an entry whose first byte is NUL.
using CodeTable = const char (*)[6];

int valid_entry(int field);
int in_list(const EntryList& list, const char* text);
int num_in_range(int field, uint32_t low, uint32_t high);
int text_len_ok(int field, uint32_t low, uint32_t high);
int decimal_in_range(int field, uint32_t low, uint32_t high);
int check_digit_ok(int field);
int match_pattern(const char* text, const char* pattern);
int field_matches(int field, const char* pattern);
int in_code_table(const char* text, CodeTable table);
const char* field_pair(int field_a, int field_b);
double field_number(int field);
int32_t field_long(int field);
int chars_of_class(int field, int start, int count, const char* class_name);
int in_subject_list(const char* text);
int subject_code_ok(int field);
