// The rule summary of a batch run: per field with a failing rule one header, then each
// failing rule with its count and its long message from the kit's rules list.
#include "engine/report/rule_summary.h"

#include <cstdlib>
#include <cstring>

#include "engine/report/batch.h"
#include "engine/run/line_reader.h"
#include "engine/run/run.h"
#include "engine/run/switches.h"

std::FILE* rules_list_file = nullptr;

namespace {

constexpr const char* NO_ERRORS_SUMMARY = "No errors in data ";
constexpr const char* NO_ERRORS = "No errors in data";
constexpr const char* NO_WARNINGS = "No Warnings in data";
constexpr const char* FIELD_HEADER = "\n\n%s%03u %s";
constexpr const char* FIELD_UNDERLINE = "\n%s";
constexpr const char* RULE_LINE = "\n%s%04d%s%s%u";
constexpr const char* MESSAGE_LINE = "\n%s\n";
constexpr const char* FIELD_TITLE = "Field : ";
constexpr const char* UNDERLINE = "====================\n";
constexpr const char* RULE_TITLE = "Rule ";
constexpr const char* LABEL_WARNING = " (Warning) : ";
constexpr const char* LABEL_ERROR = " ( Error ) : ";
constexpr const char* COUNT_TITLE = "Count of Records = ";
constexpr const char* NOT_FOUND = "Long Error Message not found for Rule %s%u";

constexpr std::size_t LINE_SIZE = 1024;  // rules-list lines of at most 1023 characters

LineReader rules_reader;
char rules_line[LINE_SIZE];
char message[LINE_SIZE];

// Reads the next line of the rules list without its line end; a longer line keeps its first
// 1023 characters and the rest of it is skipped. False at the end of the list.
bool next_rules_line() {
    std::size_t n = rules_reader.read_line(rules_line, sizeof rules_line);
    if (n == 0) return false;
    if (rules_line[n - 1] != '\n') {
        char rest[LINE_SIZE];
        std::size_t more;
        while ((more = rules_reader.read_line(rest, sizeof rest)) > 0 && rest[more - 1] != '\n') {
        }
    }
    // A NUL byte ends the line's text; a carriage return left before the end is line end too.
    n = std::strlen(rules_line);
    while (n > 0 && (rules_line[n - 1] == '\n' || rules_line[n - 1] == '\r')) rules_line[--n] = '\0';
    return true;
}

// The fifth column of the current line without its enclosing quotes: from the second
// character after the fourth comma to the one before the last. Null with fewer commas.
const char* fifth_column() {
    const char* p = rules_line;
    for (int commas = 0; commas < 4; ++commas) {
        p = std::strchr(p, ',');
        if (p == nullptr) return nullptr;
        ++p;
    }
    const std::size_t rest = std::strlen(p);
    const std::size_t length = rest >= 2 ? rest - 2 : 0;
    std::memcpy(message, rest >= 2 ? p + 1 : p, length);
    message[length] = '\0';
    return message;
}

// 1 when the current line begins with this rule's number in decimal.
bool line_is_rule(uint32_t rule) {
    char* end = nullptr;
    const long number = std::strtol(rules_line, &end, 10);
    return end != rules_line && number == static_cast<long>(rule);
}

const char* not_found(uint32_t rule) {
    std::snprintf(message, sizeof message, NOT_FOUND, rule < 999 ? "0" : "", rule);
    return message;
}

void write_rule_line(const RuleEntry& row) {
    const char* label = row.severity < run_settings.warning_level ? LABEL_WARNING : LABEL_ERROR;
    std::fprintf(batch_summary_file, RULE_LINE, RULE_TITLE, static_cast<int>(row.rule_number), label, COUNT_TITLE,
                 row.count);
    std::fprintf(batch_summary_file, MESSAGE_LINE, long_message(row.rule_number));
}

}  // namespace

void open_rules_list(std::FILE* file) {
    rules_list_file = file;
    rules_reader.attach(file);
}

void close_rules_list() {
    rules_reader.attach(nullptr);
    if (rules_list_file != nullptr) std::fclose(rules_list_file);
    rules_list_file = nullptr;
}

const char* long_message(uint32_t rule) {
    rules_reader.rewind();
    if (!next_rules_line()) return not_found(rule);  // the header line
    while (next_rules_line()) {
        if (!line_is_rule(rule)) continue;
        const char* text = fifth_column();
        return text != nullptr ? text : not_found(rule);
    }
    return not_found(rule);
}

void write_rule_summary() {
    if (error_count == 0) {
        std::fputs(NO_ERRORS_SUMMARY, batch_summary_file);
        std::fputs(NO_ERRORS, batch_errors_file);
    }
    if (warning_count == 0) std::fputs(NO_WARNINGS, batch_warnings_file);

    const RuleEntry* rows = active_kit.rules;
    const uint32_t count = kit_descriptor().rule_count;
    uint32_t i = 0;
    while (i < count) {
        if (rows[i].count == 0) {
            ++i;
            continue;
        }
        const uint32_t field_number = rows[i].field_number;
        const bool known = field_number >= 1 && field_number <= field_count();
        std::fprintf(batch_summary_file, FIELD_HEADER, FIELD_TITLE, field_number,
                     known ? field_def(static_cast<int>(field_number) - 1).name : "");
        std::fprintf(batch_summary_file, FIELD_UNDERLINE, UNDERLINE);
        for (; i < count && rows[i].field_number == field_number; ++i)
            if (rows[i].count != 0) write_rule_line(rows[i]);
    }
}
