// Shared pieces of the fuzz targets: choosing a kit, restoring its compiled-in field
// positions, and putting a line into line_buffer as the driver does.
#pragma once

#include <sanitizer/asan_interface.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/refdata/refdata.h"
#include "engine/run/run.h"
#include "engine/run/switches.h"
#include "kits/contract/contract_kit.h"
#include "kits/person/person_kit.h"
#include "test_kit.h"

namespace fuzz {

// Stops the target with a message when a property does not hold.
#define FUZZ_CHECK(condition)                                                              \
    do {                                                                                   \
        if (!(condition)) {                                                                \
            std::fprintf(stderr, "%s:%d: property failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                  \
        }                                                                                  \
    } while (0)

constexpr int KIT_COUNT = 3;

// The compiled-in positions of every kit, taken before any splitter rewrites them.
struct SavedPositions {
    uint32_t contract_positions[64];
    uint32_t person_positions[64];
    bool taken = false;
};
inline SavedPositions saved;

inline void save_positions() {
    if (saved.taken) return;
    const Kit c = contract::kit, p = person::kit;
    for (uint32_t i = 0; i < c.descriptor->field_count; ++i) saved.contract_positions[i] = c.fields[i].position;
    for (uint32_t i = 0; i < p.descriptor->field_count; ++i) saved.person_positions[i] = p.fields[i].position;
    saved.taken = true;
}

// Makes kit 0 (contract), 1 (person) or 2 (the three-field test kit) active with the
// positions it was compiled with.
inline void activate_kit(int which) {
    save_positions();
    switch (which % KIT_COUNT) {
        case 0:
            active_kit = contract::kit;
            for (uint32_t i = 0; i < field_count(); ++i) field_def(static_cast<int>(i)).position = saved.contract_positions[i];
            break;
        case 1:
            active_kit = person::kit;
            for (uint32_t i = 0; i < field_count(); ++i) field_def(static_cast<int>(i)).position = saved.person_positions[i];
            break;
        default:
            test_kit::activate();
            break;
    }
}

// Loads the shipped valid entries of both kits, the subject codes and the postcodes, once,
// as a run loads them (without its messages).
inline void load_shipped_lists() {
    if (chdir(REFDATA_SOURCE_DIR) != 0) std::abort();
    run_settings.batch_mode = true;
    activate_kit(0);
    load_valid_entries();
    activate_kit(1);
    load_valid_entries();
    load_subject_codes();
    load_postcodes();
    run_settings.batch_mode = false;
}

inline int32_t format_of(unsigned selector) {
    switch (selector % 3) {
        case 0: return FORMAT_CSV;
        case 1: return FORMAT_TAB;
        default: return FORMAT_FIXED;
    }
}

// Puts at most 4094 bytes of text into a cleared line_buffer and sets line_length as the
// driver does (a final line feed removed, further line ends overwritten with NUL).
inline void load_line(const uint8_t* data, std::size_t size) {
    std::memset(line_buffer, 0, LINE_BUFFER_SIZE);
    if (size > LINE_READ_SIZE - 1) size = LINE_READ_SIZE - 1;
    std::memcpy(line_buffer, data, size);
    line_length = static_cast<uint32_t>(std::strlen(line_buffer));
    if (line_length > 0 && line_buffer[line_length - 1] == '\n') line_buffer[--line_length] = '\0';
    for (uint32_t end = line_length; end > 0 && (line_buffer[end - 1] == '\r' || line_buffer[end - 1] == '\n'); --end)
        line_buffer[end - 1] = '\0';
}

// Makes every byte of line_buffer after the line unreadable for the address sanitizer, so a
// splitter that looks past the end of its line stops the run. The line is its text and the
// terminator; for fixed-length input it also covers the line ends cut off (line_length).
inline void poison_after_text(bool fixed) {
    std::size_t text_end = std::strlen(line_buffer) + 1;
    if (fixed && line_length > text_end) text_end = line_length;
    ASAN_POISON_MEMORY_REGION(line_buffer + text_end, LINE_BUFFER_SIZE - text_end);
}
inline void unpoison_line() { ASAN_UNPOISON_MEMORY_REGION(line_buffer, LINE_BUFFER_SIZE); }

}  // namespace fuzz

namespace fuzz {

// The internal error of a target that defines FUZZ_CATCH_INTERNAL_ERROR: the link redirects
// every call of internal_error here (fuzz/CMakeLists.txt), and it throws instead of ending
// the process, so that a loader's refusal of its input can be checked.
struct InternalError {
    uint32_t code;
};

}  // namespace fuzz

#ifdef FUZZ_CATCH_INTERNAL_ERROR
extern "C" [[noreturn]] void __wrap__Z14internal_errorj(uint32_t code) { throw fuzz::InternalError{code}; }
#endif
