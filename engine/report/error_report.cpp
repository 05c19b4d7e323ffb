// Every layout of the error report, its header and the batch finding record.
#include "engine/report/error_report.h"

#include "engine/report/batch.h"
#include "engine/run/run.h"
#include "engine/run/switches.h"

// Formats findings as text lines, with one writer per layout and a header chosen from the run
// settings. Each line writer takes its stream and finding from the caller and keeps no state,
// while the header goes to the shared error stream or, in batch mode, to the batch error and
// warning files. Those streams must therefore be open before the header is written.
std::FILE* error_file = nullptr;

namespace {

// The two trailing columns of every finding line: four blanks each.
constexpr const char* TRAIL = "    ";

constexpr const char* HEADER_BATCH = "\n\n%-8s %-16s %-3s %-8s %-6s %-4s %-32s %s\n";
// The two blanks before the last column leave room for an empty error text, so the heading starts
// above the < of the data.
constexpr const char* HEADER_PLAIN = "\n\n%-8s %-16s %-3s %-8s %-6s %-4s  %s\n";
constexpr const char* HEADER_EXPLAIN = "\n\n%-8s %-16s %-3s %-8s %-6s %-4s %-32s  %s\n";
constexpr const char* HEADER_DATABASE = "\n\n%-8s %-16s %-3s %-8s %-6s %-4s %100s\n";
constexpr const char* HEADER_DATABASE_EXPLAIN = "\n\n%-8s %-16s %-3s %-8s %-6s %-4s %-32s %100s\n";

// The fixed blanks and the two trailing columns add up to 24 blanks after the >.
constexpr const char* LINE_STANDARD = "%08lu %-16s %03u %-8s %06u %04u %s <%s>        %s        %s\n";
// Data is right-aligned to at least 100 characters; longer data is not cut and pushes the rest of
// the line along.
constexpr const char* LINE_DATABASE = "%08lu %-16s %03u %-8s %06u %04u %s <%100s>        %s        %s\n";
constexpr const char* LINE_RAW = "%08lu %-16s %02u %03u %-8s %06u %04u %s <%s> %s %s\n";
// No separators, so a reader must split by position: the widths 11, 11, 16, 3, 8, 6, 4 and 40 make
// 99 characters before the newline. They are minimum widths, so a longer value shifts everything
// after it.
constexpr const char* LINE_BATCH_FINDING = "%011lu%011lu%-16s%03u%-8s%06u%04u%-40s\n";
constexpr const char* LINE_STRUCTURE_ERROR = "\n%-16s Line %08lu: Data Structure Error %s\n";

}  // namespace

void write_report_header() {
    const RunSettings& s = run_settings;
    // Batch mode is tested first and overrides the raw, database and explain styles for the
    // header.
    if (s.batch_mode) {
        write_batch_header(batch_errors_file);
        write_batch_header(batch_warnings_file);
        return;
    }
    // Raw output has no header, so its first line is already a finding.
    if (s.raw_style) return;
    if (s.database_style) {
        if (s.explain)
            std::fprintf(error_file, HEADER_DATABASE_EXPLAIN, "Record", "ID", "Fld", "Abbrev", "Error", "Sev.",
                         "Error Text", "Data");
        else
            std::fprintf(error_file, HEADER_DATABASE, "Record", "ID", "Fld", "Abbrev", "Error", "Sev.", "Data");
    } else if (s.explain) {
        std::fprintf(error_file, HEADER_EXPLAIN, "Record", "ID", "Fld", "Abbrev", "Error", "Sev.", "Error Text",
                     "Data");
    } else {
        std::fprintf(error_file, HEADER_PLAIN, "Record", "ID", "Fld", "Abbrev", "Error", "Sev.", "Data");
    }
}

void write_batch_header(std::FILE* out) {
    std::fprintf(out, HEADER_BATCH, "Record", "ID", "Fld", "Abbrev", "Rule", "Sev.", "Error Text", "Data");
}

void write_standard_line(std::FILE* out, const Finding& f) {
    std::fprintf(out, LINE_STANDARD, static_cast<unsigned long>(f.line), f.identifier, f.field_number,
                 f.field_name, f.rule, f.severity, f.error_text, f.data, TRAIL, TRAIL);
}

void write_database_line(std::FILE* out, const Finding& f) {
    std::fprintf(out, LINE_DATABASE, static_cast<unsigned long>(f.line), f.identifier, f.field_number,
                 f.field_name, f.rule, f.severity, f.error_text, f.data, TRAIL, TRAIL);
}

void write_raw_line(std::FILE* out, const Finding& f) {
    // The record type number, at least two digits, stands between identifier and field number, a
    // column the other layouts lack.
    std::fprintf(out, LINE_RAW, static_cast<unsigned long>(f.line), f.identifier,
                 kit_descriptor().record_type_number, f.field_number, f.field_name, f.rule, f.severity,
                 f.error_text, f.data, TRAIL, TRAIL);
}

void write_batch_finding(std::FILE* out, const Finding& f) {
    // The error text is left out; the data takes the last column.
    std::fprintf(out, LINE_BATCH_FINDING, static_cast<unsigned long>(run_settings.batch_number),
                 static_cast<unsigned long>(f.line), f.identifier, f.field_number, f.field_name, f.rule,
                 f.severity, f.data);
}

void write_structure_error_line(std::FILE* out, const char* message) {
    // The line number comes from the run's current position, as no finding is passed in.
    std::fprintf(out, LINE_STRUCTURE_ERROR, run_settings.input_name, static_cast<unsigned long>(line_number),
                 message);
}
