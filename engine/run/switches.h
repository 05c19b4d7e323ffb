// The run's settings as the command line sets them, and the country test of the rules.
#pragma once

#include <cstddef>
#include <cstdint>

enum InputFormat : int32_t { FORMAT_CSV = 1, FORMAT_TAB = 2, FORMAT_FIXED = 3 };

constexpr std::size_t NAME_SIZE = 256;  // names on the command line: at most 255 characters
constexpr std::size_t IGNORE_LIST_SIZE = 64;

struct RunSettings {
    uint32_t warning_level = 10;
    uint32_t error_limit = 1000;
    uint32_t warning_limit = 1000;
    int32_t input_format = FORMAT_CSV;
    bool raw_style = false;
    bool database_style = false;
    bool verbose = false;
    bool explain = false;
    bool update_control = false;
    bool country[7] = {};  // index 1 to 6
    bool wait_key = false;
    bool no_validation = false;
    uint32_t debug_level = 0;
    bool only_selected = false;
    bool quiet = false;
    bool batch_mode = false;
    uint32_t batch_number = 0;
    bool allow_structure_errors = false;
    uint32_t alloc_step = 128;
    char code_dir[NAME_SIZE] = "../";
    char batch_output_name[NAME_SIZE] = "";
    char input_name[NAME_SIZE] = "";
    uint32_t ignore_list[IGNORE_LIST_SIZE] = {};
    uint32_t ignore_count = 0;
    // Output names that -g6 can change (third character '1').
    char error_report_name[16] = "";
    char run_info_file[32] = "";
};

extern RunSettings run_settings;

void parse_switches(int argc, char** argv);
void batch_overrides();
void write_usage();
inline int country_is(int n) { return n >= 1 && n <= 6 && run_settings.country[n] ? 1 : 0; }
