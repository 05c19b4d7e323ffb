// The end of a run: the console totals, the last keys of the run information file, and under
// -c the institution's control file with the advice on what the user still has to fill in.
#include "engine/report/run_records.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "engine/report/settings_store.h"
#include "engine/run/run.h"
#include "engine/run/switches.h"

namespace {

constexpr const char* TOTAL_LINES = "\n\nComplete. %lu lines from %s were processed \n";
constexpr const char* TOTAL_SECONDS = "%lu seconds elapsed. %lu records/second.\n";
constexpr const char* TOTAL_ERRORS = "%lu Errors in %s\n";
constexpr const char* TOTAL_WARNINGS = "%lu Warnings in %s\n";

constexpr const char* CONTROL_FILE_NAME = "%s_%03u.ctl";
constexpr const char* CONTROL_UPDATING = "\nUpdating Control File %s...\n";
constexpr const char* CONTROL_REFUSED =
    "\nControl file not updated: the institution identifier \"%s\" holds a path separator.\n";
constexpr const char* CONTROL_FORMAT = "    Format=%s\n";
constexpr const char* CONTROL_RECORDS = "    NumberOfRecords=%s\n";
constexpr const char* CONTROL_CHECKSUM = "    Checksum=%s\n";
constexpr const char* CONTROL_TRANSACTION = "    Transaction=%s\n";

constexpr const char* ADVICE_NOTE = "\nNote - the following action(s) need to be taken.\n";
constexpr const char* ADVICE_NAME = "    Edit the control file to include a Contact Name.\n";
constexpr const char* ADVICE_TELEPHONE = "    Edit the control file to include a Contact Telephone #.\n";
constexpr const char* ADVICE_EMAIL_OR_FAX = "    Edit the control file to include either a Contact Email or Fax #.\n";

enum ActionFlag : uint32_t { NEED_NAME = 1, NEED_EMAIL = 2, NEED_TELEPHONE = 4, NEED_FAX = 8 };

struct ContactKey {
    const char* key;
    const char* line;  // the console line that shows the key being added
    uint32_t flag;
};

constexpr ContactKey CONTACT_KEYS[] = {
    {"Name", "    Name=%s\n", NEED_NAME},
    {"Email", "    Email=%s\n", NEED_EMAIL},
    {"Telephone", "    Telephone=%s\n", NEED_TELEPHONE},
    {"Fax", "    Fax=%s\n", NEED_FAX},
};

constexpr std::size_t VALUE_SIZE = 32;     // the size a control-file value is read with
constexpr std::size_t NUMBER_SIZE = 24;
constexpr std::size_t FILE_NAME_SIZE = 32;

// Collects the outcome of every write: 1 while all of them succeeded.
struct Writes {
    int all_written = 1;
    void set(const char* section, const char* key, const char* value, const char* path) {
        if (settings_set(section, key, value, path) != 1) all_written = 0;
    }
};

unsigned long seconds_elapsed() { return static_cast<unsigned long>(end_time - start_time); }

unsigned long records_per_second() {
    const unsigned long seconds = seconds_elapsed();
    return seconds == 0 ? line_number : line_number / seconds;
}

void format_number(char* out, unsigned long n) { std::snprintf(out, NUMBER_SIZE, "%lu", n); }

// The checksum as a signed byte widened and printed unsigned: 128 and above wrap round.
void format_checksum(char* out) {
    std::snprintf(out, NUMBER_SIZE, "%u", static_cast<uint32_t>(static_cast<int32_t>(data_checksum)));
}

const char* format_name() {
    switch (run_settings.input_format) {
        case FORMAT_FIXED: return "asc";
        case FORMAT_TAB: return "tab";
        default: return "csv";
    }
}

// The control file's name is built from data: an identifier without a path separator keeps
// it a plain name in the working directory, since the name always goes on with "_062.ctl"
// (so "..", say, names the file ".._062.ctl"). An empty identifier (an empty data file, or a
// first line without INSTID) gives "_062.ctl", which stays there too.
bool institution_id_usable() { return std::strpbrk(institution_id, "/\\") == nullptr; }

void write_totals() {
    const RunSettings& s = run_settings;
    std::printf(TOTAL_LINES, static_cast<unsigned long>(line_number), s.input_name);
    std::printf(TOTAL_SECONDS, seconds_elapsed(), records_per_second());
    std::printf(TOTAL_ERRORS, static_cast<unsigned long>(error_count), s.error_report_name);
    std::printf(TOTAL_WARNINGS, static_cast<unsigned long>(warning_count), s.error_report_name);
}

void write_run_info(Writes& writes, int argc, char** argv) {
    const char* path = run_settings.run_info_file;
    char number[NUMBER_SIZE];
    format_number(number, line_number);
    writes.set("Main", "NumberOfRecords", number, path);
    format_number(number, error_count);
    writes.set("Main", "NumberOfErrors", number, path);
    format_number(number, warning_count);
    writes.set("Main", "NumberOfWarnings", number, path);
    format_checksum(number);
    writes.set("Main", "Checksum", number, path);
    format_number(number, seconds_elapsed());
    writes.set("Time", "SecondsElapsed", number, path);
    format_number(number, records_per_second());
    writes.set("Time", "SecondsPerRecord", number, path);
    char key[NUMBER_SIZE];
    for (int i = 0; i < argc; ++i) {
        std::snprintf(key, sizeof key, "Arg%03u", static_cast<unsigned>(i));
        writes.set("Args", key, argv[i] != nullptr ? argv[i] : "", path);
    }
    std::snprintf(number, sizeof number, "%u", static_cast<unsigned>(argc));
    writes.set("Args", "nArgs", number, path);
}

// Updates the control file; returns the action flags of what the user still has to add.
uint32_t update_control_file(Writes& writes, const char* path) {
    const KitDescriptor& kit = kit_descriptor();
    writes.set("Institution", "QOVAID", institution_id, path);
    writes.set("Data", "RecordType", kit.kit_id, path);
    std::printf(CONTROL_UPDATING, path);

    writes.set("Data", "Format", format_name(), path);
    std::printf(CONTROL_FORMAT, format_name());
    char number[NUMBER_SIZE];
    format_number(number, line_number);
    writes.set("Control", "NumberOfRecords", number, path);
    std::printf(CONTROL_RECORDS, number);
    format_checksum(number);
    writes.set("Control", "Checksum", number, path);
    std::printf(CONTROL_CHECKSUM, number);
    writes.set("Control", "AutoControl", "True", path);

    char value[VALUE_SIZE];
    settings_get("Control", "Transaction", "", value, sizeof value, path);
    if (value[0] == '\0') {
        writes.set("Control", "Transaction", "Create", path);
        std::printf(CONTROL_TRANSACTION, "Create");
    }
    uint32_t action_flags = 0;
    for (const ContactKey& contact : CONTACT_KEYS) {
        settings_get("Contact", contact.key, "", value, sizeof value, path);
        if (value[0] != '\0') continue;
        writes.set("Contact", contact.key, "", path);
        std::printf(contact.line, "");
        action_flags |= contact.flag;
    }
    return action_flags;
}

// The advice on what the user still has to add. The kit does not judge the data file's own
// name: a file name says nothing about whether the return is complete.
void write_advice(uint32_t action_flags) {
    if (action_flags != 0) std::fputs(ADVICE_NOTE, stdout);
    if (action_flags & NEED_NAME) std::fputs(ADVICE_NAME, stdout);
    if (action_flags & NEED_TELEPHONE) std::fputs(ADVICE_TELEPHONE, stdout);
    if ((action_flags & NEED_EMAIL) && (action_flags & NEED_FAX)) std::fputs(ADVICE_EMAIL_OR_FAX, stdout);
}

}  // namespace

int finish_run(int argc, char** argv) {
    const RunSettings& s = run_settings;
    Writes writes;
    if (!s.batch_mode) write_totals();
    write_run_info(writes, argc, argv);

    if (s.batch_mode) {
        writes.set("Main", "ExitCode", error_count == 0 ? "1" : "0", s.run_info_file);
        return writes.all_written;
    }
    if (!s.update_control) return writes.all_written;

    if (!institution_id_usable()) {
        std::fprintf(stderr, CONTROL_REFUSED, institution_id);
        return 0;
    }
    char control_file[FILE_NAME_SIZE];
    std::snprintf(control_file, sizeof control_file, CONTROL_FILE_NAME, institution_id,
                  kit_descriptor().record_type_number);
    write_advice(update_control_file(writes, control_file));
    return writes.all_written;
}
