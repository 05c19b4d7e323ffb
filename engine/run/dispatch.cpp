// The field dispatcher: selection, the rule call, the finding in the chosen report style,
// and the counts per rule and in the run totals.
#include <cstring>

#include "engine/refdata/refdata.h"
#include "engine/report/batch.h"
#include "engine/report/error_report.h"
#include "engine/run/run.h"
#include "engine/run/switches.h"

int current_field = 0;
uint32_t rule_severity = 0;
uint32_t error_count = 0;
uint32_t warning_count = 0;
uint32_t warning_limit_reached = 0;

namespace {

constexpr std::size_t IDENTIFIER_SIZE = 17;
constexpr std::size_t DATA_SIZE = 128;

char identifier_text[IDENTIFIER_SIZE];
char data_text[DATA_SIZE];

void copy_bounded(char* out, std::size_t size, const char* text) {
    std::size_t n = 0;
    while (n + 1 < size && text[n] != '\0') {
        out[n] = text[n];
        ++n;
    }
    out[n] = '\0';
}

const char* field_data(int index) {
    if (run_settings.input_format == FORMAT_FIXED) {
        copy_bounded(data_text, DATA_SIZE, field_cut(index));
    } else {
        const uint32_t position = field_def(index).position;
        copy_bounded(data_text, DATA_SIZE, position < LINE_BUFFER_SIZE ? line_buffer + position : "");
    }
    return data_text;
}

void count_rule(uint32_t rule) {
    RuleEntry* rows = active_kit.rules;
    for (uint32_t i = 0; i < kit_descriptor().rule_count; ++i) {
        if (rows[i].rule_number == rule) {
            ++rows[i].count;
            rows[i].severity = rule_severity;
            return;
        }
    }
}

}  // namespace

int rule_ignored(uint32_t rule) {
    for (uint32_t i = 0; i < run_settings.ignore_count; ++i)
        if (run_settings.ignore_list[i] == rule) return 1;
    return 0;
}

namespace {

// The field's finding (or, with -v, its line without one) in the chosen report style, and
// its counts. Kept apart from dispatch_field, whose common case is a field without a finding.
[[gnu::noinline]] uint32_t report_field(int index, uint32_t rule) {
    const RunSettings& s = run_settings;
    const FLD& field = field_def(index);
    const uint32_t threshold = s.warning_level;

    // The identifier is cut only for a finding that is written: rules never change the line,
    // so it reads the same after the rule call as before it.
    auto finding = [&] {
        copy_bounded(identifier_text, IDENTIFIER_SIZE, field_cut(static_cast<int>(kit_descriptor().key_field)));
        return Finding{line_number, identifier_text, field.number, field.name, rule, rule_severity,
                       error_text(rule), field_data(index)};
    };

    if (s.batch_mode) {
        if (rule_severity != 0) {
            const Finding f = finding();
            write_batch_finding(error_file, f);
            if (rule_severity >= 10 && rule != 0) write_standard_line(batch_errors_file, f);
            if (rule_severity < 10 && rule != 0 && warning_count < s.warning_limit)
                write_standard_line(batch_warnings_file, f);
            if (warning_count == s.warning_limit && warning_limit_reached == 0) {
                warning_limit_reached = 1;
                std::fprintf(batch_warnings_file, "\nNo of Warnings has reached %u\n ", warning_count);
            }
        }
    } else if (s.database_style) {
        if (s.verbose) {
            write_database_line(error_file, finding());
        } else {
            if (rule == 0) return 0;
            if (rule_severity > threshold) write_database_line(error_file, finding());
        }
    } else if (s.raw_style) {
        if (s.verbose) {
            write_raw_line(error_file, finding());
        } else {
            if (rule == 0) return 0;
            if (rule_severity >= threshold) write_raw_line(error_file, finding());
        }
    } else if (s.verbose || (rule != 0 && rule_severity >= threshold)) {
        write_standard_line(error_file, finding());
    }

    if (rule == 0) return 0;
    count_rule(rule);
    if (rule_severity >= 10) {
        ++error_count;
        return rule;
    }
    if (s.batch_mode || rule_severity >= threshold) ++warning_count;
    return 0;
}

// Whether selection (-i, and -n with only_selected) leaves the field out.
bool left_out(bool only_selected, const FLD& field) { return only_selected ? field.selected != 1 : field.selected == 1; }

// Whether the field's answer goes to report_field: a field without a finding writes nothing
// unless -v asks for every field.
bool to_report(uint32_t rule, bool verbose) { return rule != 0 || rule_severity != 0 || verbose; }

}  // namespace

uint32_t dispatch_field(int index) {
    const RunSettings& s = run_settings;
    const FLD& field = field_def(index);
    if (left_out(s.only_selected, field)) return 0;

    const uint32_t rule = field.rule();
    return to_report(rule, s.verbose) ? report_field(index, rule) : 0;
}

void dispatch_fields(int count) {
    // Neither the rules nor the reports change the settings or the field table, so what the
    // loop reads of them is read once, and the index is kept where no call can change it.
    const RunSettings& s = run_settings;
    const bool only_selected = s.only_selected;
    const bool verbose = s.verbose;
    const FLD* field = active_kit.fields;
    for (int index = 0; index < count; ++index, ++field) {
        current_field = index;
        if (left_out(only_selected, *field)) continue;
        const uint32_t rule = field->rule();
        if (to_report(rule, verbose)) report_field(index, rule);
    }
    current_field = count < 0 ? 0 : count;
}
