// Batch mode: the files a driving program collects, named after the batch number, and the
// masked copy of every record written to the -o file.
#pragma once

#include <cstdint>
#include <cstdio>

extern std::FILE* batch_summary_file;
extern std::FILE* batch_errors_file;
extern std::FILE* batch_warnings_file;
extern std::FILE* batch_output;

// Opens the data file and every batch output in their order; every failure ends the run.
std::FILE* open_batch_files();
void write_batch_prefix();
void write_batch_field(uint32_t result, int index, std::FILE* out);
int field_applies(int index);
const char* batch_field_text(int index);
const char* fill_text(char c, uint32_t count);
// Closes the batch files; 0 when one of them, or the finding records on standard error, could
// not be written completely.
int close_batch_files();
