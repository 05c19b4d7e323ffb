// The error report: its header by mode and the layouts of a finding line. In batch mode the
// same layouts go to the ".ERRORS" and ".WARNINGS" files and the finding record to stderr.
#pragma once

#include <cstdint>
#include <cstdio>

// Where the dispatcher writes findings: the error report file, or stderr in batch mode.
extern std::FILE* error_file;

// One finding as the report lines show it.
struct Finding {
    uint32_t line;
    const char* identifier;
    uint32_t field_number;
    const char* field_name;
    uint32_t rule;
    uint32_t severity;
    const char* error_text;
    const char* data;
};

void write_report_header();
void write_batch_header(std::FILE* out);
void write_standard_line(std::FILE* out, const Finding& f);
void write_database_line(std::FILE* out, const Finding& f);
void write_raw_line(std::FILE* out, const Finding& f);
void write_batch_finding(std::FILE* out, const Finding& f);
void write_structure_error_line(std::FILE* out, const char* message);
