// The error-text store reader over arbitrary store files, in and out of batch mode.
// Input: the store's bytes; the last byte's low bit chooses batch mode for the lookups.
// Properties: a store shorter than its count says is refused with IERR_FINPUT before the
// index is built; an accepted store has the count and rule numbers of its bytes; every
// lookup gives the text record of the rule's first entry (at most 32 characters), and a
// rule without an entry gives the miss text of its mode.
#define FUZZ_CATCH_INTERNAL_ERROR
#include <unistd.h>

#include <cstring>
#include <string>

#include "engine/refdata/refdata.h"
#include "engine/run/fatal.h"
#include "fuzz_support.h"

namespace {

uint32_t be32(const uint8_t* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char pattern[] = "/tmp/error-texts-fuzz-XXXXXX";
    if (mkdtemp(pattern) == nullptr || chdir(pattern) != 0) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzz::activate_kit(0);
    RunSettings& s = run_settings;
    s = RunSettings{};
    s.explain = true;
    s.batch_mode = true;
    const char* name = kit_descriptor().error_text_file;
    std::FILE* f = std::fopen(name, "wb");
    FUZZ_CHECK(f != nullptr);
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    error_text_store = std::fopen(name, "rb");
    FUZZ_CHECK(error_text_store != nullptr);
    const uint32_t count = size >= 4 ? be32(data) : 0;
    const bool complete = size >= 4 && uint64_t{size} >= 4 + 36 * uint64_t{count};
    try {
        load_error_texts();
    } catch (const fuzz::InternalError& e) {
        FUZZ_CHECK(e.code == IERR_FINPUT && !complete);
        release_error_texts();
        return 0;
    }
    FUZZ_CHECK(complete);
    FUZZ_CHECK(error_text_index.count == count);
    FUZZ_CHECK((count == 0) == (error_text_index.entries == nullptr));

    s.batch_mode = size > 0 && (data[size - 1] & 1) != 0;
    const uint32_t shown = count < 2000 ? count : 2000;
    for (uint32_t i = 0; i < shown; ++i) {
        const uint32_t rule = be32(data + 4 + 4 * std::size_t{i});
        FUZZ_CHECK(error_text_index.entries[i].rule == rule);
        uint32_t first = i;
        for (uint32_t j = 0; j < i; ++j)
            if (error_text_index.entries[j].rule == rule) {
                first = j;
                break;
            }
        if (first != i) continue;
        const char* record = reinterpret_cast<const char*>(data + 4 + 4 * std::size_t{count} + 32 * std::size_t{i});
        const std::string expected(record, strnlen(record, 32));
        FUZZ_CHECK(error_text(rule) == expected);
    }
    // A rule number no entry has.
    uint32_t missing = 1;
    for (bool taken = true; taken;) {
        taken = false;
        for (uint32_t i = 0; i < count && !taken; ++i) taken = error_text_index.entries[i].rule == missing;
        if (taken) missing = missing * 3 + 7;
    }
    char miss[64];
    std::snprintf(miss, sizeof miss, "No error for %08lx           ", static_cast<unsigned long>(missing));
    FUZZ_CHECK(std::string(error_text(missing)) == (s.batch_mode ? std::string() : std::string(miss)));
    s.explain = false;
    FUZZ_CHECK(error_text(count > 0 ? error_text_index.entries[0].rule : 1)[0] == '\0');
    s.explain = true;
    release_error_texts();
    return 0;
}
