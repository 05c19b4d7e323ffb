// The two early exits: internal errors (the run cannot go on) and structure errors (a data
// line cannot be split into the record). Both leave through exit(), so streams are flushed.
#include "engine/run/fatal.h"

#include <cstdio>
#include <cstdlib>

#include "engine/report/batch.h"
#include "engine/report/error_report.h"
#include "engine/report/settings_store.h"
#include "engine/run/run.h"
#include "engine/run/switches.h"

namespace {

constexpr const char* BATCH_INTERNAL_ERROR = "%08lu #############    ### ######## %u      ####   #\n";
constexpr const char* BATCH_STRUCTURE_ERROR = "%08lu #############    ### ######## %u     ####   #\n";
constexpr const char* INTERNAL_ERROR = "%s- Internal Error: #%u\n";
constexpr const char* STRUCTURE_ERROR_CONSOLE = "\n%-16s Line %08lu: Data Structure Error, please see error file. \n";

}  // namespace

// Gives the text stored under the InternalError flag; a code without a case here still yields a
// name, so the result is never null.
const char* internal_error_name(uint32_t code) {
    switch (code) {
        case IERR_USAGE: return "IERR_USAGE";
        case IERR_MINPUT: return "IERR_MINPUT";
        case IERR_SWITCH: return "IERR_SWITCH";
        case IERR_FINPUT: return "IERR_FINPUT";
        case IERR_FOUTPUT: return "IERR_FOUTPUT";
        case IERR_MEMORY: return "IERR_MEMORY";
        default: return "IERR_UNKNOWN";
    }
}

void wait_for_key() { std::getchar(); }

// Does not return: interactive runs exit with -1, which a POSIX parent sees as 255, while batch
// runs exit with the code itself.
void internal_error(uint32_t code) {
    if (!run_settings.batch_mode) {
        if (code != IERR_USAGE) std::fprintf(stderr, INTERNAL_ERROR, program_name, code);
        if (run_settings.wait_key) wait_for_key();
        std::exit(-1);
    }
    // Before the line loop starts line_number is still 0, so an early failure prints 00000000.
    std::fprintf(stderr, BATCH_INTERNAL_ERROR, static_cast<unsigned long>(line_number), code);
    if (run_settings.run_info_file[0] != '\0')
        settings_set("Flags", "InternalError", internal_error_name(code), run_settings.run_info_file);
    std::exit(static_cast<int>(code));
}

// Callers often pass message_buffer itself, so nothing here may format into that buffer while
// message is still needed.
void structure_error(const char* message) {
    const RunSettings& s = run_settings;
    if (!s.batch_mode) {
        if (error_file != nullptr) write_structure_error_line(error_file, message);
        std::fprintf(stderr, STRUCTURE_ERROR_CONSOLE, s.input_name, static_cast<unsigned long>(line_number));
        settings_set("Flags", "DataStructureError", message, s.run_info_file);
        if (s.wait_key) wait_for_key();
        // The one path that returns: split_line then carries on, and the line's fields are still
        // validated. A misplaced quote leaves fields_found at -1, so the short-line check can
        // report the same line again.
        if (s.allow_structure_errors) return;
        std::exit(0);
    }
    std::fprintf(stderr, BATCH_STRUCTURE_ERROR, static_cast<unsigned long>(line_number), 0u);
    if (batch_errors_file != nullptr) std::fprintf(batch_errors_file, "\n%s\n", message);
    if (batch_summary_file != nullptr) std::fprintf(batch_summary_file, "\n%s\n", message);
    settings_set("Flags", "DataStructureError", message, s.run_info_file);
    settings_set("Main", "ExitCode", "0", s.run_info_file);
    // Status 0 matches what run_kit gives when errors were counted; a run without errors ends with
    // 1.
    std::exit(0);
}
