// The subject-code and postcode lists: looked for in the working directory, then in the
// code directory of -p.
#include <cstdio>

#include "engine/refdata/code_file.h"
#include "engine/run/files.h"
#include "engine/refdata/refdata.h"
#include "engine/run/fatal.h"
#include "engine/run/switches.h"

EntryList subject_list{};
EntryList postcode_list{};

namespace {

struct CodeListFile {
    const char* name;
    const char* word;  // as the loading messages call the codes
    EntryList* list;
};

constexpr const char* MSG_LOADING = "Loading %s\n";
constexpr const char* MSG_FINISHED =
    "Finished Reading %lu %s.\n%s need %lu bytes of memory. %lu Reallocations were made\n\n";

EntryList* filling = nullptr;

void file_code(const char*, const char* code) { list_add(*filling, code); }

// The file by its plain name, else in the code directory; a combined path longer than a
// name may be is not tried.
std::FILE* open_code_file(const char* name) {
    std::FILE* file = open_input_file(name);
    if (file != nullptr) return file;
    char path[NAME_SIZE];
    const int length = std::snprintf(path, sizeof path, "%s%s", run_settings.code_dir, name);
    if (length < 0 || static_cast<std::size_t>(length) >= sizeof path) return nullptr;
    return open_input_file(path);
}

void load_code_list(const CodeListFile& source) {
    const bool batch = run_settings.batch_mode;
    std::FILE* file = open_code_file(source.name);
    if (file == nullptr) {
        if (!batch) std::fprintf(stderr, "Can't open: %s\n", source.name);
        internal_error(IERR_FINPUT);
    }
    if (!batch) std::printf(MSG_LOADING, source.word);
    load_stats = LoadStats{};
    filling = source.list;
    read_code_file(file, source.name, file_code);
    filling = nullptr;
    if (source.list->items != nullptr) {
        list_shrink(*source.list);
        list_build_index(*source.list);
    }
    if (!batch)
        std::printf(MSG_FINISHED, static_cast<unsigned long>(load_stats.entries), source.word, source.word,
                    static_cast<unsigned long>(load_stats.bytes), static_cast<unsigned long>(load_stats.reallocations));
}

}  // namespace

void load_subject_codes() { load_code_list({"subjcode.csv", "SUBJCODEs", &subject_list}); }

void load_postcodes() { load_code_list({"postcode.csv", "POSTCODEs", &postcode_list}); }
