// The command line: switches into RunSettings, the usage text, the batch overrides.
#include "engine/run/switches.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/run/fatal.h"
#include "engine/run/run.h"

RunSettings run_settings;

namespace {

constexpr const char* USAGE_LINES[] = {
    "\t-b\tWait for keypress before exiting\n",
    "\t-e<n>\tMaximum number of errors (Default 1000)\n",
    "\t-g<n>\tCountry of Institution : England(g1), Scotland(g2),\n\t\t Wales(g3), N.Ireland(g4)\n",
    "\t-i<nnn>\tDon't validate field <nnn>\n",
    "\t-j<nnn>\tIgnore rule <nnn>\n",
    "\t-n\tIgnore all fields EXCEPT those given by -i\n",
    "\t-p<dir>\tlook for subjcode,postcode in <dir>\n",
    "\t-q\tQuiet mode\n",
    "\t-h\tError report in database input format\n",
    "\t-r\tRaw Output\n",
    "\t-tc\tInput is comma separated\n",
    "\t-tf\tInput is fixed length\n",
    "\t-v\tVerbose Output\n",
    "\t-w<nn>\tSet warning level (-w0) to include warnings in error file\n",
    "\t-x\tExplain Errors (Wide Output)\n",
    "\t-y\tAllows Data Structure Errors in data\n",
};

// Messages of the parser are written only while batch mode is off.
void parse_message(const char* format, const char* text) {
    if (!run_settings.batch_mode) std::fprintf(stderr, format, text);
}

[[noreturn]] void unknown_switch(const char* argument) {
    parse_message("Unknown command line switch: %s\n", argument);
    internal_error(IERR_SWITCH);
}

// A number as atol reads it: the longest leading run of digits with an optional sign; no
// digits read as 0. A magnitude beyond 32 bits stays at the largest 32-bit value, and a minus
// sign wraps the magnitude as the unsigned settings take it.
uint32_t read_number(const char* text) {
    bool negative = false;
    if (*text == '+' || *text == '-') negative = *text++ == '-';
    uint64_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        value = value * 10 + static_cast<uint64_t>(*text - '0');
        if (value > 0xFFFFFFFFull) value = 0xFFFFFFFFull;
    }
    const uint32_t v = static_cast<uint32_t>(value);
    return negative ? 0u - v : v;
}

// Names are kept whole or refused: a name too long for its setting ends the run.
void copy_name(char* out, const char* name, const char* argument) {
    if (std::strlen(name) >= NAME_SIZE) {
        parse_message("Name too long (at most 255 characters): %s\n", argument);
        internal_error(IERR_SWITCH);
    }
    std::strcpy(out, name);
}

// The flag is the one character after -g (or -l), '1' to '6'; what follows it is not read,
// as with the letter after -t.
void set_country(const char* argument) {
    const char n = argument[2];
    if (n < '1' || n > '6') unknown_switch(argument);
    run_settings.country[n - '0'] = true;
}

void parse_switch(const char* argument) {
    RunSettings& s = run_settings;
    const char* value = argument + 2;
    switch (std::toupper(static_cast<unsigned char>(argument[1]))) {
        case 'A': s.alloc_step = read_number(value); break;
        case 'B': s.wait_key = true; break;
        case 'C': s.update_control = true; break;
        case 'D': s.debug_level = read_number(value); break;
        case 'E': s.error_limit = s.warning_limit = read_number(value); break;
        case 'F':
            s.batch_mode = true;
            s.batch_number = read_number(value);
            break;
        case 'G':
        case 'L': set_country(argument); break;
        case 'H': s.database_style = true; break;
        case 'I': {
            const uint32_t n = read_number(value);
            if (n == 0 || n > field_count()) {
                if (!s.batch_mode) std::fprintf(stderr, "Field number out of range %u\n", n);
                internal_error(IERR_SWITCH);
            }
            field_def(static_cast<int>(n - 1)).selected = 1;
            break;
        }
        case 'J':
            if (s.ignore_count == IGNORE_LIST_SIZE) {
                if (!s.batch_mode) std::fputs("Too many rules to ignore.", stderr);
                internal_error(IERR_SWITCH);
            }
            s.ignore_list[s.ignore_count++] = read_number(value);
            break;
        case 'N': s.only_selected = true; break;
        case 'O': copy_name(s.batch_output_name, value, argument); break;
        case 'P': copy_name(s.code_dir, value, argument); break;
        case 'Q': s.quiet = true; break;
        case 'R': s.raw_style = true; break;
        case 'S': break;
        case 'T':
            switch (std::toupper(static_cast<unsigned char>(*value))) {
                case 'C': s.input_format = FORMAT_CSV; break;
                case 'F': s.input_format = FORMAT_FIXED; break;
                case 'T': s.input_format = FORMAT_TAB; break;
                default: unknown_switch(argument);
            }
            break;
        case 'V': s.verbose = true; break;
        case 'W': s.warning_level = read_number(value); break;
        case 'X': s.explain = true; break;
        case 'Y': s.allow_structure_errors = true; break;
        case 'Z': s.no_validation = true; break;
        default: unknown_switch(argument);
    }
}

}  // namespace

void write_usage() {
    const KitDescriptor& kit = kit_descriptor();
    std::fputs("QOVA Record Validation Program. \n", stderr);
    std::fprintf(stderr, "Validation Rules Version %s\n", kit.rules_version);
    std::fprintf(stderr, "Date written: %s\n", kit.date_written);
    std::fputs("Copyright (c) the QOVA validation kit developers. All rights reserved.\n", stderr);
    std::fprintf(stderr, "Usage: %s <filename> [switches]\n\n", program_name);
    std::fputs("Switches are:\n", stderr);
    for (const char* line : USAGE_LINES) std::fputs(line, stderr);
}

void parse_switches(int argc, char** argv) {
    RunSettings& s = run_settings;
    if (argc < 2) {
        write_usage();
        std::exit(-1);
    }
    bool have_input = false;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        if (argument[0] != '-') {
            if (have_input) {
                parse_message("Too many input files: %s\n", argument);
                internal_error(IERR_MINPUT);
            }
            copy_name(s.input_name, argument, argument);
            have_input = true;
        } else {
            parse_switch(argument);
        }
    }
    // -g6 sets the third character of the report and run information names to '1'. A batch
    // run names its run information file when the batch files are opened.
    std::snprintf(s.error_report_name, sizeof s.error_report_name, "%s", kit_descriptor().error_report_file);
    if (!s.batch_mode)
        std::snprintf(s.run_info_file, sizeof s.run_info_file, "%s%s", kit_descriptor().kit_id,
                      kit_descriptor().run_info_suffix);
    if (s.country[6]) {
        s.error_report_name[2] = '1';
        if (!s.batch_mode) s.run_info_file[2] = '1';
    }
}

void batch_overrides() {
    RunSettings& s = run_settings;
    s.verbose = false;
    s.raw_style = true;
    s.explain = true;
    s.update_control = false;
    s.wait_key = false;
    s.no_validation = false;
    s.debug_level = 0;
    s.quiet = true;
    s.allow_structure_errors = false;
}
