// The valid-entry file: every line's code is filed under the field its first column names.
#include <cstdio>

#include "engine/refdata/code_file.h"
#include "engine/run/files.h"
#include "engine/refdata/refdata.h"
#include "engine/run/fatal.h"
#include "engine/run/run.h"
#include "engine/run/switches.h"

namespace {

constexpr const char* MSG_LOADING = "Loading Valid Entries\n";
constexpr const char* MSG_FINISHED =
    "Finished Reading %lu Valid Entries.\nValid Entries need %lu bytes of memory. %lu Reallocations were made\n\n";

// A first column that names no field (the header line among them) files under field 0.
void file_valid_entry(const char* abbrev, const char* code) {
    list_add(field_def(field_index(abbrev)).list, code);
}

}  // namespace

void load_valid_entries() {
    const char* name = kit_descriptor().valid_entry_file;
    const bool batch = run_settings.batch_mode;
    std::FILE* file = open_input_file(name);
    if (file == nullptr) {
        if (!batch) std::fprintf(stderr, "Can't open: %s\n", name);
        internal_error(IERR_FINPUT);
    }
    if (!batch) std::fputs(MSG_LOADING, stdout);
    load_stats = LoadStats{};
    read_code_file(file, name, file_valid_entry);
    for (uint32_t i = 0; i < field_count(); ++i) {
        EntryList& list = field_def(static_cast<int>(i)).list;
        if (list.items == nullptr) continue;
        list_shrink(list);
        list_build_index(list);
    }
    if (!batch)
        std::printf(MSG_FINISHED, static_cast<unsigned long>(load_stats.entries),
                    static_cast<unsigned long>(load_stats.bytes), static_cast<unsigned long>(load_stats.reallocations));
}
