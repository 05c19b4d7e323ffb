// The loaders of the three-column code files over arbitrary file contents: each kit's
// valid-entry file, the subject codes and the postcodes, with any -a step.
// Input: one selector byte (which file), one byte for -a, then the file's contents.
// Properties: the load statistics agree with the lists; every list is cut to its count;
// no code holds a line end; a lookup through a list's index gives the linear scan's answer.
#define FUZZ_CATCH_INTERNAL_ERROR
#include <unistd.h>

#include <cstring>
#include <string>

#include "engine/refdata/refdata.h"
#include "fuzz_support.h"

namespace {

int scan(const EntryList& list, const char* text, std::size_t length) {
    for (uint32_t i = 0; i < list.count; ++i)
        if (std::strlen(list.items[i]) == length && std::memcmp(list.items[i], text, length) == 0) return 1;
    return 0;
}

void check_list(const EntryList& list, uint64_t& entries, uint64_t& bytes) {
    FUZZ_CHECK((list.items == nullptr) == (list.count == 0));
    FUZZ_CHECK(list.capacity == list.count);
    entries += list.count;
    for (uint32_t i = 0; i < list.count; ++i) {
        const char* entry = list.items[i];
        const std::size_t n = std::strlen(entry);
        bytes += n + 4;
        FUZZ_CHECK(n <= LINE_READ_SIZE - 1);
        FUZZ_CHECK(std::strchr(entry, '\n') == nullptr);
        FUZZ_CHECK(list_contains(list, entry, n) == 1);
        // Near misses: a prefix, and the entry with one more character.
        if (n > 0) FUZZ_CHECK(list_contains(list, entry, n - 1) == scan(list, entry, n - 1));
        std::string longer = std::string(entry) + entry[0 == n ? 0 : n - 1];
        FUZZ_CHECK(list_contains(list, longer.c_str(), longer.size()) == scan(list, longer.c_str(), longer.size()));
    }
}

std::string folder;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char pattern[] = "/tmp/reference-lists-fuzz-XXXXXX";
    if (mkdtemp(pattern) == nullptr || chdir(pattern) != 0) std::abort();
    folder = pattern;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const int which = data[0] % 4;
    fuzz::activate_kit(which == 1 ? 1 : 0);
    RunSettings& s = run_settings;
    s = RunSettings{};
    s.batch_mode = true;  // no loading messages
    s.alloc_step = data[1] == 0 ? 0 : data[1] % 64 + 1;
    std::snprintf(s.code_dir, sizeof s.code_dir, "%s", "/nonexistent/");

    const char* name = which == 2 ? "subjcode.csv" : which == 3 ? "postcode.csv" : kit_descriptor().valid_entry_file;
    std::FILE* f = std::fopen(name, "wb");
    FUZZ_CHECK(f != nullptr);
    std::fwrite(data + 2, 1, size - 2, f);
    std::fclose(f);

    for (uint32_t i = 0; i < field_count(); ++i) list_release(field_def(static_cast<int>(i)).list);
    list_release(subject_list);
    list_release(postcode_list);
    stralloc_release();
    try {
        if (which == 2)
            load_subject_codes();
        else if (which == 3)
            load_postcodes();
        else
            load_valid_entries();
    } catch (const fuzz::InternalError& e) {
        std::fprintf(stderr, "loading a readable file ended with internal error %u\n", e.code);
        std::abort();
    }

    uint64_t entries = 0, bytes = 0;
    if (which >= 2) {
        check_list(which == 2 ? subject_list : postcode_list, entries, bytes);
    } else {
        for (uint32_t i = 0; i < field_count(); ++i) check_list(field_def(static_cast<int>(i)).list, entries, bytes);
    }
    FUZZ_CHECK(entries == load_stats.entries);
    FUZZ_CHECK(static_cast<uint32_t>(bytes) == load_stats.bytes);
    std::size_t lines = 0;
    for (std::size_t i = 2; i < size; ++i) lines += data[i] == '\n' ? 1 : 0;
    FUZZ_CHECK(entries <= lines + 1 + (size - 2) / (LINE_READ_SIZE - 1));
    std::remove(name);
    return 0;
}
