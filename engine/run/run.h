// The validation run: the record layout a kit describes (FLD, KitDescriptor, RuleEntry),
// the current data line and its field views, the dispatcher's state, and the entry point
// that a kit's main() calls. Everything here is process-wide and lives for the whole run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>

#include "engine/refdata/entry_list.h"

using RuleFunction = unsigned (*)();
using VariantTest = int (*)(int);

// One field definition. The kit compiles in number to variant_test; the splitters rewrite
// position (separated input), the loaders fill the valid-entry list, -i sets selected.
struct FLD {
    uint32_t number;
    char name[16];
    uint32_t type;
    uint32_t length;
    uint32_t position;
    uint32_t g5_output;
    RuleFunction rule;
    VariantTest variant_test;
    EntryList list;  // the field's valid-entry list: list_count, list_capacity, list_items
    uint32_t selected;
};

// The default variant test: a field applies to the standard record variant only.
int default_variant_test(int variant);

// One row of the kit's rule table; count grows during the run, severity is the last stored.
struct RuleEntry {
    uint32_t field_number;
    uint32_t rule_number;
    uint32_t severity;
    uint32_t count;
};

struct KitDescriptor {
    uint32_t uses_postcodes;
    uint32_t uses_subject_codes;
    char rules_version[4];
    char date_written[20];
    uint32_t record_type_number;
    char kit_id[8];
    uint32_t fixed_record_length;
    uint32_t field_count;
    uint32_t rule_count;
    char valid_entry_file[12];
    char error_report_file[12];
    char error_text_file[12];
    char errors_suffix[8];
    char warnings_suffix[12];
    char summary_suffix[12];
    char run_info_suffix[8];
    char rules_list_file[12];
    uint32_t key_field;
};

// Everything the engine needs of a kit. The tables are the kit's own mutable arrays.
struct Kit {
    const KitDescriptor* descriptor;
    FLD* fields;       // the FieldTable, descriptor->field_count rows
    RuleEntry* rules;  // the RuleTable, descriptor->rule_count rows
};

// The kit being run. Set once by run_kit (or by a test) before anything else is called.
extern Kit active_kit;
inline const KitDescriptor& kit_descriptor() { return *active_kit.descriptor; }
inline FLD& field_def(int index) { return active_kit.fields[index]; }
inline uint32_t field_count() { return active_kit.descriptor->field_count; }

// ---- A field's rules as data --------------------------------------------------------------
// Each field lists its rules in the order they are tested; one engine function applies the
// protocol: severity 0 on entry, the first failing rule that -j does not ignore is reported.
struct Rule {
    uint32_t number;
    uint32_t severity;
    bool (*fails)();
};

// A field's rule list with its length, so that tests can walk every field's rules.
struct FieldRules {
    const Rule* rules;
    std::size_t count;
};

int rule_ignored(uint32_t rule);
// The protocol of a field's rules over its own table given as a template argument: the
// severity is cleared, then the first rule that fails and is not ignored gives the finding
// (its number, and its severity in rule_severity); 0 when none does. Every condition is a
// constant, so each is called directly and can be compiled into the rule function.
template <const auto& rules, std::size_t... I>
inline unsigned first_failing_in(std::index_sequence<I...>) {
    extern uint32_t rule_severity;
    rule_severity = 0;
    unsigned found = 0;
    (void)((rules[I].fails() && !rule_ignored(rules[I].number) &&
            (rule_severity = rules[I].severity, found = rules[I].number, true)) ||
           ...);
    return found;
}
template <const auto& rules>
inline unsigned first_failing() {
    return first_failing_in<rules>(std::make_index_sequence<std::size(rules)>{});
}

// Compile-time proof that a field's rule list holds exactly the RuleTable rows of that field:
// every listed rule is a row of the field, no rule is listed twice, and no row is missing.
constexpr bool rules_match_table(const Rule* rules, std::size_t rule_count, const RuleEntry* table,
                                 std::size_t table_count, uint32_t field_number) {
    std::size_t rows_of_field = 0;
    for (std::size_t t = 0; t < table_count; ++t)
        if (table[t].field_number == field_number) ++rows_of_field;
    if (rows_of_field != rule_count) return false;
    for (std::size_t r = 0; r < rule_count; ++r) {
        bool found = false;
        for (std::size_t t = 0; t < table_count; ++t)
            if (table[t].rule_number == rules[r].number)
                found = table[t].field_number == field_number && table[t].severity == rules[r].severity;
        if (!found) return false;
        for (std::size_t q = 0; q < r; ++q)
            if (rules[q].number == rules[r].number) return false;
    }
    return true;
}

// Compile-time proof that rule numbers are five-digit and unique in a kit and that the rows
// of one field stand together in record order.
constexpr bool rule_table_well_formed(const RuleEntry* table, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (table[i].rule_number < 10000 || table[i].rule_number > 99999) return false;
        if (i > 0 && table[i].field_number < table[i - 1].field_number) return false;
        for (std::size_t j = 0; j < i; ++j)
            if (table[j].rule_number == table[i].rule_number) return false;
    }
    return true;
}

// ---- The current line and its views ----------------------------------------------------------
constexpr std::size_t LINE_BUFFER_SIZE = 4096;
constexpr std::size_t LINE_READ_SIZE = 4095;  // a read takes at most 4094 characters
constexpr std::size_t VIEW_BUFFER_SIZE = 1024;

extern char line_buffer[LINE_BUFFER_SIZE];

// Whether the eight bytes from text all lie in line_buffer, so that they may be read as one word.
inline bool word_in_line(const char* text) {
    const auto offset = reinterpret_cast<std::uintptr_t>(text) - reinterpret_cast<std::uintptr_t>(line_buffer);
    return offset <= LINE_BUFFER_SIZE - sizeof(uint64_t);
}

// A view's text with its length.
struct FieldText {
    const char* text;
    std::size_t length;
};

// What a view found on the open line: see views_begin_line.
struct KeptView {
    uint64_t line;  // the open line it was taken on; a view kept below the counts that follow
                    // may be left with an earlier line, since it is read without it
    uint32_t length;
    const char* text;
};
constexpr std::size_t KEPT_FIELDS = 64;  // fields past these are copied on every call
extern uint64_t open_line;               // 0 while no line is open
extern KeptView kept_values[KEPT_FIELDS];
extern KeptView kept_cuts[KEPT_FIELDS];
// While a line is open, every field below these counts has its value (its cut) kept for it, so
// its view is read without the test of the line it was taken on; both are 0 while no line is open.
extern uint32_t values_kept_below;
extern uint32_t cuts_kept_below;

// The view kept for the field on the open line, or null when it has none: a field below
// kept_below (values_kept_below or cuts_kept_below) has one without the test of its line.
inline const KeptView* kept_view(const KeptView* kept, uint32_t kept_below, int index) {
    if (static_cast<unsigned>(index) < kept_below) return &kept[index];
    if (open_line == 0 || static_cast<unsigned>(index) >= KEPT_FIELDS || kept[index].line != open_line) return nullptr;
    return &kept[index];
}

FieldText read_field_text(int index);
FieldText read_field_cut_text(int index);

// field_value with its length.
inline FieldText field_text(int index) {
    if (const KeptView* view = kept_view(kept_values, values_kept_below, index)) return {view->text, view->length};
    return read_field_text(index);
}
// field_cut with its length.
inline FieldText field_cut_text(int index) {
    if (const KeptView* view = kept_view(kept_cuts, cuts_kept_below, index)) return {view->text, view->length};
    return read_field_cut_text(index);
}
inline const char* field_value(int index) { return field_text(index).text; }
inline const char* field_cut(int index) { return field_cut_text(index).text; }
const char* field_value2(int index);
const char* field_part(int index, int start, int count);
// The character at `start` of the field's text, read on past its end as field_part reads
// (field_part(index, start, 1)[0]): NUL for a negative start or outside line_buffer.
inline char field_char(int index, int start) {
    if (start < 0) return '\0';
    const std::size_t at = std::size_t{field_def(index).position} + static_cast<std::size_t>(start);
    return at < LINE_BUFFER_SIZE ? line_buffer[at] : '\0';
}
int field_index(const char* name);

// Between these two calls a line is open: its fields and positions do not change, so each
// view reads its field once and then answers from what it kept. Outside them every call of a
// view copies afresh, whatever was written into line_buffer in between.
// The driver passes true right after the plain comma split of the line (split_csv_plain or
// split_csv_at_commas), whose field ends then give the values' lengths without reading the
// line again.
void views_begin_line(bool after_plain_split = false);
void views_end_line();

int split_csv(char* line);
int split_tab(char* line);
int split_fixed(char* line);

// ---- Dispatcher state ------------------------------------------------------------------------
extern int current_field;
extern uint32_t rule_severity;
extern uint32_t error_count;
extern uint32_t warning_count;
extern uint32_t warning_limit_reached;

int rule_ignored(uint32_t rule);
uint32_t dispatch_field(int index);
// dispatch_field for every field of the line in record order, current_field set to each in
// turn and left at count, when no one takes the results.
void dispatch_fields(int count);

// ---- Driver state ----------------------------------------------------------------------------
constexpr std::size_t PROGRAM_NAME_SIZE = 256;
constexpr std::size_t MESSAGE_SIZE = 512;

extern char program_name[PROGRAM_NAME_SIZE];
extern uint32_t line_number;
extern uint32_t line_length;
extern int32_t fields_found;
extern char institution_id[5];
extern int8_t data_checksum;
extern uint32_t start_time;
extern uint32_t end_time;
extern char message_buffer[MESSAGE_SIZE];

void debug_print(const char* text, uint32_t level);

// Runs one validation of the kit from its command line; never returns.
[[noreturn]] void run_kit(const Kit& kit, int argc, char** argv);
