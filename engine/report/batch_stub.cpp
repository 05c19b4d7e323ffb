// Placeholder batch outputs until batch mode lands.
#include "engine/report/batch.h"
#include "engine/report/rule_summary.h"

// Stand-alone definitions that open and write nothing: streams stay null, texts are empty and
// every field counts as applying.
std::FILE* batch_summary_file = nullptr;
std::FILE* batch_errors_file = nullptr;
std::FILE* batch_warnings_file = nullptr;
std::FILE* batch_output = nullptr;
std::FILE* rules_list_file = nullptr;

std::FILE* open_batch_files() { return nullptr; }
void write_batch_prefix() {}
void write_batch_field(uint32_t, int, std::FILE*) {}
int field_applies(int) { return 1; }
const char* batch_field_text(int) { return ""; }
const char* fill_text(char, uint32_t) { return ""; }
// 1 is the value for completely written files, so closing reports no failure.
int close_batch_files() { return 1; }
void write_rule_summary() {}
const char* long_message(uint32_t) { return ""; }
