// Batch mode: opening the batch files in their order, and the batch output record, one
// fixed-width column per field in which every field that failed with an error is masked.
#include "engine/report/batch.h"


#include <cstdio>
#include <cstring>

#include "engine/checks/dates.h"
#include "engine/report/error_report.h"
#include "engine/report/rule_summary.h"
#include "engine/run/fatal.h"
#include "engine/run/files.h"
#include "engine/run/run.h"
#include "engine/run/switches.h"

// Opening names the summary, error and warning files after the batch number and returns the data
// stream, leaving the output streams in globals that the writers and the closing step share. A
// record is built from a prefix and then one call per field, which picks a mask, a date or padded
// text. Column texts live in static buffers, so each must be written or copied before the next
// call that fills the same buffer.
std::FILE* batch_summary_file = nullptr;
std::FILE* batch_errors_file = nullptr;
std::FILE* batch_warnings_file = nullptr;
std::FILE* batch_output = nullptr;

namespace {

constexpr const char* BATCH_NAME = "%08lu";
constexpr const char* RECORD_PREFIX = "%07lu%06lu";
constexpr const char* CANT_OPEN = "Can't open: %s\n";

constexpr uint32_t TYPE_DATE = 3;
constexpr const char* OPEN_DATE = "99/99/9999";
constexpr const char* OPEN_DATE_SHOWN = "31/12/9999";
constexpr const char* NO_DATE = "          ";

constexpr std::size_t TEXT_SIZE = 1024;
char fill_buffer[TEXT_SIZE];
char field_text_buffer[TEXT_SIZE];

// The message names shown, not name: the callers pass the bare suffix, without the batch number.
std::FILE* create_or_fail(const char* name, const char* shown) {
    std::FILE* f = std::fopen(name, "w");
    if (f == nullptr) {
        std::fprintf(stderr, CANT_OPEN, shown);
        internal_error(IERR_FINPUT);
    }
    return f;
}

// Each replacement is ten characters wide like a formatted date, so the columns after it keep
// their place.
const char* date_column(int index) {
    const char* date = format_date(index);
    if (std::strcmp(date, OPEN_DATE) == 0) return OPEN_DATE_SHOWN;
    if (date[0] == '\0') return NO_DATE;
    return date;
}

}  // namespace

std::FILE* open_batch_files() {
    RunSettings& s = run_settings;
    const KitDescriptor& kit = kit_descriptor();
    char batch_name[16];
    // Batch 42 gives 00000042, to which each suffix is appended.
    std::snprintf(batch_name, sizeof batch_name, BATCH_NAME, static_cast<unsigned long>(s.batch_number));
    std::snprintf(s.run_info_file, sizeof s.run_info_file, "%s%s", batch_name, kit.run_info_suffix);

    std::FILE* data = open_input_file(s.input_name);
    if (data == nullptr) internal_error(IERR_FINPUT);
    error_file = stderr;
    batch_output = std::fopen(s.batch_output_name, "w");
    if (batch_output == nullptr) internal_error(IERR_FINPUT);
    rules_list_file = open_input_file(kit.rules_list_file);
    if (rules_list_file == nullptr) {
        std::fprintf(stderr, CANT_OPEN, kit.rules_list_file);
        internal_error(IERR_FINPUT);
    }
    open_rules_list(rules_list_file);

    char name[32];
    std::snprintf(name, sizeof name, "%s%s", batch_name, kit.summary_suffix);
    batch_summary_file = create_or_fail(name, kit.summary_suffix);
    std::snprintf(name, sizeof name, "%s%s", batch_name, kit.errors_suffix);
    batch_errors_file = create_or_fail(name, kit.errors_suffix);
    std::snprintf(name, sizeof name, "%s%s", batch_name, kit.warnings_suffix);
    batch_warnings_file = create_or_fail(name, kit.warnings_suffix);
    return data;
}

void write_batch_prefix() {
    std::fprintf(batch_output, RECORD_PREFIX, static_cast<unsigned long>(run_settings.batch_number),
                 static_cast<unsigned long>(line_number));
}

void write_batch_field(uint32_t result, int index, std::FILE* out) {
    const FLD& field = field_def(index);
    const char* column;
    // This test comes first, so a field that does not apply shows # even when its result is
    // nonzero.
    if (!field_applies(index) || (country_is(5) && field.g5_output == 0))
        column = fill_text('#', field.length);
    else if (result != 0)
        column = fill_text('$', field.length);
    else if (field.type == TYPE_DATE)
        column = date_column(index);
    else
        column = batch_field_text(index);
    std::fputs(column, out);
}

int field_applies(int index) {
    // The record variant digit is the third character of the record identifier, if it has one.
    const char* record_id = field_cut(0);
    // The tests run left to right, so an identifier shorter than three characters is not read past
    // its NUL. A third character of 0 makes every field apply without asking its variant test.
    if (record_id[0] != '\0' && record_id[1] != '\0' && record_id[2] == '0') return 1;
    return field_def(index).variant_test(0);
}

const char* batch_field_text(int index) {
    const int width = static_cast<int>(field_def(index).length);
    // Pads on the right but does not cut to the width: AB in a field of length 5 becomes AB and
    // three blanks, while a longer text widens the column up to the buffer's 1023 characters.
    std::snprintf(field_text_buffer, sizeof field_text_buffer, "%-*s", width, field_cut(index));
    return field_text_buffer;
}

const char* fill_text(char c, uint32_t count) {
    // One byte is kept for the NUL, so a count of 2000 gives 1023 characters.
    const std::size_t n = count < TEXT_SIZE - 1 ? count : TEXT_SIZE - 1;
    std::memset(fill_buffer, c, n);
    fill_buffer[n] = '\0';
    return fill_buffer;
}

int close_batch_files() {
    bool complete = close_output_file(batch_output);
    // The close stands left of &&, so it runs even after an earlier failure; with the operands
    // swapped, one failure would leave the later files open.
    complete = close_output_file(batch_summary_file) && complete;
    complete = close_output_file(batch_errors_file) && complete;
    complete = close_output_file(batch_warnings_file) && complete;
    // Standard error carries the batch finding records and stays open for the last messages.
    if (error_file != nullptr) complete = output_written(error_file) && complete;
    close_rules_list();
    return complete ? 1 : 0;
}
