// The whole line pipeline of both kits: arbitrary data files read through the engine's line
// reader, tested, split and dispatched field by field, as the driver's loop does, in all
// three input formats, with and without -y, in every report style and in batch mode. A line
// that would end the run with a structure error is skipped without -y, since the driver
// would stop there.
// Input: one selector byte (kit, format, -y, report style), one byte of switches (countries,
// -i and -n, batch mode), then the data.
// Properties: a field reports at most one finding a line, of its own rules; rules leave the
// record unchanged; every column of a batch output record is as wide as its field.
#include <unistd.h>

#include <cstring>

#include "engine/refdata/refdata.h"
#include "engine/report/batch.h"
#include "engine/report/error_report.h"
#include "engine/run/line_reader.h"
#include "fuzz_support.h"

namespace {

LineReader reader;

bool has_illegal_character() {
    for (std::size_t i = 0; line_buffer[i] != '\0'; ++i) {
        const auto c = static_cast<unsigned char>(line_buffer[i]);
        if (c < 0x20 || c > 0x7F) return true;
    }
    return false;
}

// Splits as the driver does; true when the driver would call structure_error.
bool split_with_structure_tests() {
    if (line_length == 0) return true;
    const int32_t count = static_cast<int32_t>(field_count());
    bool structure_fault = false;
    switch (run_settings.input_format) {
        case FORMAT_TAB: split_tab(line_buffer); break;
        case FORMAT_FIXED:
            fields_found = split_fixed(line_buffer);
            structure_fault = fields_found < count && field_cut(0)[2] == '0';
            break;
        default:
            fields_found = split_csv(line_buffer);
            structure_fault = fields_found == -1;
            if (fields_found < count && field_cut(0)[2] == '0') structure_fault = true;
            break;
    }
    return structure_fault;
}

char split_line[LINE_BUFFER_SIZE];
uint32_t counts_before[256];

void take_counts() {
    for (uint32_t i = 0; i < kit_descriptor().rule_count && i < 256; ++i) counts_before[i] = active_kit.rules[i].count;
}

// A field reports at most one finding a line, and only one of its own rules; an error is
// the rule the dispatcher returns.
void check_one_finding_of(uint32_t field_number, uint32_t returned) {
    uint32_t changed = 0;
    for (uint32_t i = 0; i < kit_descriptor().rule_count && i < 256; ++i) {
        const RuleEntry& row = active_kit.rules[i];
        if (row.count == counts_before[i]) continue;
        ++changed;
        FUZZ_CHECK(row.count == counts_before[i] + 1);
        FUZZ_CHECK(row.field_number == field_number);
        if (returned != 0) FUZZ_CHECK(row.rule_number == returned);
    }
    FUZZ_CHECK(changed <= 1);
    if (returned != 0) FUZZ_CHECK(changed == 1);
}

}  // namespace

// The shipped valid entries and subject codes of both kits, loaded once as a run loads them.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    error_file = std::fopen("/dev/null", "w");
    static char batch_record[1 << 16];
    batch_output = fmemopen(batch_record, sizeof batch_record, "w");
    batch_errors_file = batch_warnings_file = batch_summary_file = error_file;
    if (error_file == nullptr || batch_output == nullptr) std::abort();
    fuzz::load_shipped_lists();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const uint8_t selector = data[0], switches = data[1];
    fuzz::activate_kit((selector & 1) != 0 ? 1 : 0);
    RunSettings& s = run_settings;
    s = RunSettings{};
    s.input_format = fuzz::format_of(selector >> 1);
    s.allow_structure_errors = (selector & 8) != 0;
    s.verbose = (selector & 16) != 0;
    s.raw_style = (selector & 32) != 0;
    s.database_style = (selector & 64) != 0;
    s.warning_level = (selector & 128) != 0 ? 0 : 10;
    // Batch mode writes the findings to its files and every field's column to the output.
    s.batch_mode = (switches & 64) != 0;
    if (s.batch_mode) s.allow_structure_errors = false;
    for (int n = 1; n <= 4; ++n) s.country[n] = (switches & (1 << (n - 1))) != 0;
    s.only_selected = (switches & 16) != 0;
    if ((switches & 32) != 0) field_def(switches % static_cast<int>(field_count())).selected = 1;
    s.ignore_count = 0;
    error_count = warning_count = 0;

    std::FILE* input = fmemopen(const_cast<uint8_t*>(data + 2), size - 2, "rb");
    if (input == nullptr) return 0;
    reader.attach(input);
    line_number = 1;
    std::memset(line_buffer, 0, LINE_BUFFER_SIZE);
    char chunk[LINE_READ_SIZE];
    std::size_t read;
    while ((read = reader.read_line(chunk, LINE_READ_SIZE)) > 0) {
        FUZZ_CHECK(read < LINE_READ_SIZE && chunk[read] == '\0');
        fuzz::load_line(reinterpret_cast<const uint8_t*>(chunk), read);
        bool structure_fault = has_illegal_character();
        structure_fault = split_with_structure_tests() || structure_fault;
        if (!structure_fault || s.allow_structure_errors) {
            if (line_number == 1) std::snprintf(institution_id, sizeof institution_id, "%s", field_cut(1));
            std::memcpy(split_line, line_buffer, LINE_BUFFER_SIZE);
            std::rewind(batch_output);
            long record_width = 0;
            // Every field's rule answers the same whether the line's views are kept or copied.
            uint32_t copied_rules[64] = {}, copied_severities[64] = {};
            const int fields = static_cast<int>(field_count());
            for (current_field = 0; current_field < fields && current_field < 64; ++current_field) {
                copied_rules[current_field] = field_def(current_field).rule();
                copied_severities[current_field] = rule_severity;
            }
            views_begin_line();
            for (current_field = 0; current_field < fields && current_field < 64; ++current_field) {
                FUZZ_CHECK(field_def(current_field).rule() == copied_rules[current_field]);
                FUZZ_CHECK(rule_severity == copied_severities[current_field]);
            }
            for (current_field = 0; current_field < static_cast<int>(field_count()); ++current_field) {
                take_counts();
                const uint32_t rule = dispatch_field(current_field);
                FUZZ_CHECK(rule == 0 || rule_severity >= 10);
                check_one_finding_of(field_def(current_field).number, rule);
                if (s.batch_mode) {
                    write_batch_field(rule, current_field, batch_output);
                    record_width += static_cast<long>(field_def(current_field).length);
                }
            }
            views_end_line();
            // Every column of a batch output record is exactly as wide as its field.
            if (s.batch_mode) FUZZ_CHECK(std::ftell(batch_output) == record_width);
            // Rules read the record; none of them changes it.
            FUZZ_CHECK(std::memcmp(split_line, line_buffer, LINE_BUFFER_SIZE) == 0);
        }
        ++line_number;
    }
    reader.attach(nullptr);
    std::fclose(input);
    for (uint32_t i = 0; i < field_count(); ++i) field_def(static_cast<int>(i)).selected = 0;
    return 0;
}
