// The per-rule summary of a batch run with the long messages of the kit's rules list.
#pragma once

#include <cstdint>
#include <cstdio>

extern std::FILE* rules_list_file;

void write_rule_summary();
const char* long_message(uint32_t rule);
