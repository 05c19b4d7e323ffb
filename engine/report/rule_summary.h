// The per-rule summary of a batch run with the long messages of the kit's rules list.
#pragma once

#include <cstdint>
#include <cstdio>

extern std::FILE* rules_list_file;

// Reads the rules list from this stream from now on; close_rules_list closes it.
void open_rules_list(std::FILE* file);
void close_rules_list();

void write_rule_summary();
const char* long_message(uint32_t rule);
