// The run driver: start-up, the line loop and the end of the run, the same in every kit.
#include <algorithm>
#include <bit>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "engine/refdata/refdata.h"
#include "engine/report/batch.h"
#include "engine/report/error_report.h"
#include "engine/report/rule_summary.h"
#include "engine/report/run_records.h"
#include "engine/report/settings_store.h"
#include "engine/run/fatal.h"
#include "engine/run/char_blocks.h"
#include "engine/run/files.h"
#include "engine/run/line_reader.h"
#include "engine/run/plain_split.h"
#include "engine/run/run.h"
#include "engine/run/switches.h"

char program_name[PROGRAM_NAME_SIZE];
uint32_t line_number = 0;
uint32_t line_length = 0;
int32_t fields_found = 0;
char institution_id[5];
int8_t data_checksum = 0;
uint32_t start_time = 0;
uint32_t end_time = 0;
char message_buffer[MESSAGE_SIZE];

namespace {

constexpr const char* ENGINE_VERSION_MAJOR = "2";
constexpr const char* ENGINE_VERSION_MINOR = "27";

constexpr const char* MSG_ILLEGAL_CHARACTER =
    "\nIllegal character (%c) in Data File, Line %lu at position %d.\nProcessing terminated due to illegal character.\n";
constexpr const char* MSG_MISPLACED_QUOTE = "Illegal character (\") in Data File\n";
constexpr const char* MSG_ONLY_FIELDS = "Only %d fields in Line %08lu\n";
constexpr const char* MSG_ONLY_FULL_FIELDS = "Only %d full field(s) in Line %08lu\n";
constexpr const char* MSG_ZERO_LENGTH = "Zero length line(ln= %08lu) in Data File.";
constexpr const char* MSG_MAX_ERRORS = "\nThe maximum number of errors has been exceeded.\nProcessing will be terminated.\n";

LineReader data_reader;
char record_id[6];
// The text length of the current line when the character scan found it plain and free of
// double quotes, so that the comma split needs no look of its own; -1 otherwise.
int32_t plain_length = -1;
bool plain_split = false;  // this line was split by the plain comma split
// Whether the character scan found every character of the current line from 0x20 to 0x7F.
bool line_plain = false;
// The commas of the current line as the character scan found them, when the input is
// comma-separated.
uint32_t comma_positions[COMMA_ROOM];
std::size_t commas_found = 0;

bool is_white(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

uint32_t now() { return static_cast<uint32_t>(std::time(nullptr)); }

// Copies the start of a field's text as its cut gives it (field_cut), at most size - 1
// characters; the rest of out is cleared, so a short text never leaves characters of an
// earlier one behind it.
void copy_field_start(char* out, std::size_t size, int index) {
    const FLD& f = field_def(index);
    const std::size_t limit = std::min<std::size_t>(size - 1, f.length);
    std::size_t i = 0;
    for (; i < limit && f.position + i < LINE_BUFFER_SIZE && line_buffer[f.position + i] != '\0'; ++i)
        out[i] = line_buffer[f.position + i];
    for (; i < size; ++i) out[i] = '\0';
}


void write_banner() {
    const KitDescriptor& kit = kit_descriptor();
    std::fputs("QOVA Record Validation Program\n", stderr);
    std::fprintf(stderr, "%s.\n", program_name);
    std::fprintf(stderr, "Validation Rules Version %s\n", kit.rules_version);
    std::fprintf(stderr, "Date written: %s\n", kit.date_written);
    std::snprintf(message_buffer, MESSAGE_SIZE, "Sizeof FLD:%u\n", static_cast<unsigned>(sizeof(FLD)));
    debug_print(message_buffer, 1);
}

std::FILE* open_interactive_files() {
    const RunSettings& s = run_settings;
    std::printf("Processing data file %s.\n", s.input_name);
    std::FILE* data = open_input_file(s.input_name);
    if (data == nullptr) {
        std::fprintf(stderr, "Can't open: %s\n", s.input_name);
        internal_error(IERR_FINPUT);
    }
    error_file = std::fopen(s.error_report_name, "w");
    if (error_file == nullptr) {
        std::fprintf(stderr, "Can't open: %s\n", s.error_report_name);
        internal_error(IERR_FOUTPUT);
    }
    return data;
}

void write_first_run_info_keys() {
    const KitDescriptor& kit = kit_descriptor();
    const char* path = run_settings.run_info_file;
    if (!run_settings.batch_mode) {
        std::snprintf(message_buffer, MESSAGE_SIZE, "%s.%s", ENGINE_VERSION_MAJOR, ENGINE_VERSION_MINOR);
        settings_set("Main", "Version", message_buffer, path);
    }
    settings_set("Main", "RulesVersion", kit.rules_version, path);
    settings_set("Main", "DateWritten", kit.date_written, path);
}

// Tests every character of the line and folds it into the checksum, one at a time: the path
// of a line that holds an illegal character, which it reports at its position.
void scan_characters_one_by_one(uint32_t length) {
    for (uint32_t i = 0; i < length; ++i) {
        const auto c = static_cast<unsigned char>(line_buffer[i]);
        if (c < 0x20 || c > 0x7F) {
            std::snprintf(message_buffer, MESSAGE_SIZE, MSG_ILLEGAL_CHARACTER, c,
                          static_cast<unsigned long>(line_number), static_cast<int>(i + 1));
            structure_error(message_buffer);
        }
        if (!is_white(c)) data_checksum = static_cast<int8_t>(data_checksum ^ static_cast<int8_t>(c));
    }
}

void structure_error_count(const char* format) {
    std::snprintf(message_buffer, MESSAGE_SIZE, format, static_cast<int>(fields_found),
                  static_cast<unsigned long>(line_number));
    structure_error(message_buffer);
}

// Whether the record, short of fields, must have them all: its identifier (the start of its
// first field) has '0' as its third character. Looked at only for such a short line.
bool record_must_be_whole() {
    copy_field_start(record_id, sizeof record_id, 0);
    return record_id[2] == '0';
}

void split_line() {
    plain_split = false;
    if (line_length == 0) {
        std::snprintf(message_buffer, MESSAGE_SIZE, MSG_ZERO_LENGTH, static_cast<unsigned long>(line_number));
        structure_error(message_buffer);
        record_id[0] = '\0';
        return;
    }
    const int32_t count = static_cast<int32_t>(field_count());
    switch (run_settings.input_format) {
        case FORMAT_TAB:
            split_tab(line_buffer);
            break;
        case FORMAT_FIXED:
            fields_found = line_plain ? split_fixed_plain(line_buffer) : split_fixed(line_buffer);
            if (fields_found < count && record_must_be_whole()) structure_error_count(MSG_ONLY_FULL_FIELDS);
            break;
        default:
            plain_split = plain_length >= 0;
            fields_found = plain_split ? split_csv_at_commas(line_buffer, static_cast<std::size_t>(plain_length),
                                                             comma_positions, commas_found)
                                       : split_csv(line_buffer);
            if (fields_found == -1) structure_error(MSG_MISPLACED_QUOTE);
            if (fields_found < count && record_must_be_whole()) structure_error_count(MSG_ONLY_FIELDS);
            break;
    }
}

void validate_fields() {
    const RunSettings& s = run_settings;
    const int count = static_cast<int>(field_count());
    if (!s.batch_mode && s.no_validation) {  // -z: no field is validated; the index ends as the loop's would
        current_field = count;
        return;
    }
    views_begin_line(plain_split);
    if (s.batch_mode) {
        for (current_field = 0; current_field < count; ++current_field) {
            const uint32_t result = dispatch_field(current_field);
            write_batch_field(result, current_field, batch_output);
        }
    } else {
        dispatch_fields(count);
    }
    views_end_line();
}

// The line loop. Returns with line_number one past the last line processed.
void run_lines() {
    const RunSettings& s = run_settings;
    line_number = 1;
    std::memset(line_buffer, 0, sizeof line_buffer);
    // From here on line_buffer holds NUL bytes only. Each read overwrites the start of the
    // buffer, so only what an earlier, longer line left beyond the new one is cleared: the
    // buffer then reads exactly as if it had been cleared after every line.
    std::size_t dirty = 0;
    std::size_t read;
    const bool commas = s.input_format != FORMAT_TAB && s.input_format != FORMAT_FIXED;
    for (;;) {
        // The same test and checksum as one by one, 64 characters at a time and with no effect
        // of its own. In a plain line (every character from 0x20 to 0x7F) the only white space
        // is the blank, so its part of the checksum is the XOR of its characters but the
        // blanks. The same pass tells whether the line holds a double quote and, for
        // comma-separated input, where its commas are, for the comma split.
        char_blocks::TextScan scan;
        uint32_t length, end;
        const char* text;
        std::size_t taken;
        if (data_reader.take_plain_line(LINE_READ_SIZE, &text, &taken)) {
            // A line that lies whole in the reader's buffer with no carriage return or 0x1A but
            // its line end: read, tested and copied in one pass, as read_line would give it.
            scan = commas ? char_blocks::scan_copy_line<true>(text, taken, line_buffer, comma_positions)
                          : char_blocks::scan_copy_line<false>(text, taken, line_buffer, comma_positions);
            const std::size_t written = char_blocks::whole_blocks(taken);
            if (dirty > written) std::memset(line_buffer + written, 0, dirty - written);
            // The line feed, as read_line stores it: a line with a NUL byte keeps what follows.
            line_buffer[taken] = '\n';
            read = taken + 1;
            dirty = read + 1;
            length = end = static_cast<uint32_t>(taken);
        } else {
            if ((read = data_reader.read_line(line_buffer, LINE_READ_SIZE)) == 0) break;
            if (dirty > read + 1) std::memset(line_buffer + read + 1, 0, dirty - (read + 1));
            dirty = read + 1;
            // The line end, first as if the line held no NUL byte: then its text is all it read.
            length = static_cast<uint32_t>(read);
            if (line_buffer[length - 1] == '\n') --length;
            end = length;
            while (end > 0 && (line_buffer[end - 1] == '\r' || line_buffer[end - 1] == '\n')) --end;
            // It reads whole blocks of 64 from line_buffer, which holds them (end is below its size).
            scan = commas ? char_blocks::scan_line<true>(line_buffer, end, comma_positions)
                          : char_blocks::scan_line<false>(line_buffer, end, comma_positions);
        }
        if (s.error_limit != 0 && error_count >= s.error_limit) break;
        const uint32_t errors_before = error_count;

        commas_found = scan.commas;
        line_plain = scan.plain;
        plain_length = -1;
        if (line_plain) {
            if (!scan.quoted) plain_length = static_cast<int32_t>(end);
            // No character before the line end is below 0x20, so there is no NUL in the line.
            for (uint32_t k = end; k < read; ++k) line_buffer[k] = '\0';
            line_length = length;
            data_checksum = static_cast<int8_t>(data_checksum ^ static_cast<int8_t>(scan.sum));
        } else {
            // An illegal character, perhaps a NUL: the text ends at the first NUL.
            line_length = static_cast<uint32_t>(std::strlen(line_buffer));
            if (line_length > 0 && line_buffer[line_length - 1] == '\n') line_buffer[--line_length] = '\0';
            end = line_length;
            for (; end > 0 && (line_buffer[end - 1] == '\r' || line_buffer[end - 1] == '\n'); --end)
                line_buffer[end - 1] = '\0';
            scan_characters_one_by_one(end);  // the text of the line ends at its first NUL, here
        }
        split_line();
        if (line_number == 1) copy_field_start(institution_id, sizeof institution_id, 1);
        if (s.batch_mode && s.batch_number != 0) write_batch_prefix();
        validate_fields();

        if (!s.quiet) {
            if ((line_number - 1) % 50 == 0) std::printf("\n%08lu: ", static_cast<unsigned long>(line_number - 1));
            std::putchar(error_count == errors_before ? '.' : 'X');
        }
        ++line_number;
        if (s.error_limit != 0 && error_count > s.error_limit && !s.batch_mode) std::fputs(MSG_MAX_ERRORS, stdout);

        if (s.batch_mode) std::fputc('\n', batch_output);
    }
    if (read == 0) std::memset(line_buffer, 0, dirty);  // the input has ended: no line is left behind
}

bool close_standard_output() {
    std::FILE* out = stdout;
    return close_output_file(out);
}

}  // namespace

void debug_print(const char* text, uint32_t level) {
    if (level <= run_settings.debug_level) std::printf("%s\n", text);
}

void run_kit(const Kit& kit, int argc, char** argv) {
    hold_standard_descriptors();
    // A pipe whose reader has gone or the file-size limit makes a write fail instead of ending
    // the process, so that the run's own checks see the failure and end it with their status.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    active_kit = kit;
    start_time = now();
    std::snprintf(program_name, PROGRAM_NAME_SIZE, "%s", argc > 0 && argv[0] != nullptr ? argv[0] : "");

    parse_switches(argc, argv);
    RunSettings& s = run_settings;
    if (s.batch_mode)
        batch_overrides();
    else
        write_banner();

    std::FILE* data = s.batch_mode ? open_batch_files() : open_interactive_files();
    data_reader.attach(data);
    std::remove(s.run_info_file);
    load_reference_data();
    write_report_header();
    write_first_run_info_keys();

    run_lines();

    --line_number;
    bool outputs_complete = !data_reader.failed();
    if (s.batch_mode) {
        write_rule_summary();
        std::fclose(data);
        outputs_complete = close_batch_files() != 0 && outputs_complete;
    } else {
        std::fclose(data);
        outputs_complete = close_output_file(error_file) && outputs_complete;
    }
    end_time = now();
    outputs_complete = finish_run(argc, argv) != 0 && outputs_complete;
    if (s.explain) release_error_texts();
    if (s.wait_key) wait_for_key();
    if (!outputs_complete || !close_standard_output()) {
        // A run whose outputs are incomplete never reports success.
        if (!s.batch_mode) std::fputs("The data file could not be read or an output could not be written completely.\n", stderr);
        internal_error(IERR_FOUTPUT);
    }
    std::exit(error_count == 0 ? 1 : 0);
}
