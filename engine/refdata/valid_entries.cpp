// The valid-entry file: every line's code is filed under the field its first column names.
#include <cstdio>
#include <cstring>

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

// The field of the last line's first column: the file lists a field's codes one after
// another, so the next line most often names the same field. Forgotten at every load.
char last_name[sizeof(FLD::name) + 1];
int last_index = -1;

// A first column that names no field (the header line among them) files under field 0.
void file_valid_entry(const char* abbrev, const char* code) {
    int index;
    const std::size_t length = std::strlen(abbrev);
    if (length >= sizeof last_name) {
        index = field_index(abbrev);
    } else {
        if (last_index < 0 || std::strcmp(abbrev, last_name) != 0) {
            last_index = field_index(abbrev);
            std::memcpy(last_name, abbrev, length + 1);
        }
        index = last_index;
    }
    list_add(field_def(index).list, code);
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
    last_index = -1;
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
