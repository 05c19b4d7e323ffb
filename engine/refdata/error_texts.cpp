// The error-text store: a big-endian binary file of rule numbers and 32-byte texts. Only the
// index is read at start-up; each text is read from the file when a finding needs it.
#include <cstdlib>
#include <cstring>

#include "engine/refdata/refdata.h"
#include "engine/run/fatal.h"
#include "engine/run/switches.h"

ErrorTextIndex error_text_index{};
std::FILE* error_text_store = nullptr;

namespace {

constexpr const char* MSG_LOADING = "Loading %u Error Strings...";
constexpr const char* MSG_DONE = "Done reading %lu strings.\n\n";
constexpr const char* MSG_NOT_FOUND = "No error for %08lx           ";
constexpr const char* MSG_DAMAGED = "Damaged error-text store: %u texts announced, %lu bytes found.\n";

constexpr uint64_t HEADER_SIZE = 4;
constexpr uint64_t RECORD_SIZE = 4 + ERROR_TEXT_SIZE;  // a rule number and its text

char text_buffer[ERROR_TEXT_SIZE + 1];

// Rule number -> first index entry with that number, so a lookup does not scan the index.
uint32_t* rule_slots = nullptr;  // entry number + 1; 0 marks a free slot
uint32_t rule_mask = 0;

uint32_t rule_hash(uint32_t rule) { return rule * 2654435761u; }

void build_rule_slots() {
    uint32_t slots = 8;
    while (slots < 2 * error_text_index.count) slots *= 2;
    rule_slots = static_cast<uint32_t*>(std::calloc(slots, sizeof(uint32_t)));
    if (rule_slots == nullptr) internal_error(IERR_MEMORY);
    rule_mask = slots - 1;
    for (uint32_t i = 0; i < error_text_index.count; ++i) {
        const uint32_t rule = error_text_index.entries[i].rule;
        uint32_t s = rule_hash(rule) & rule_mask;
        while (rule_slots[s] != 0 && error_text_index.entries[rule_slots[s] - 1].rule != rule) s = (s + 1) & rule_mask;
        if (rule_slots[s] == 0) rule_slots[s] = i + 1;  // a repeated rule keeps its first entry
    }
}

const ErrorTextEntry* find_rule(uint32_t rule) {
    if (rule_slots == nullptr) return nullptr;
    for (uint32_t s = rule_hash(rule) & rule_mask; rule_slots[s] != 0; s = (s + 1) & rule_mask) {
        const ErrorTextEntry& entry = error_text_index.entries[rule_slots[s] - 1];
        if (entry.rule == rule) return &entry;
    }
    return nullptr;
}

[[noreturn]] void damaged_store(uint32_t count, long size) {
    if (!run_settings.batch_mode)
        std::fprintf(stderr, MSG_DAMAGED, static_cast<unsigned>(count), static_cast<unsigned long>(size < 0 ? 0 : size));
    internal_error(IERR_FINPUT);
}

}  // namespace

uint32_t read_be32() {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        const int byte = std::fgetc(error_text_store);
        value = (value << 8) | static_cast<uint32_t>(byte == EOF ? 0 : byte);
    }
    return value;
}

// A store shorter than its count says (or too large for 32-bit offsets) ends the run before
// anything is allocated.
void load_error_texts() {
    if (error_text_store == nullptr) return;
    long size = -1;
    if (std::fseek(error_text_store, 0, SEEK_END) == 0) size = std::ftell(error_text_store);
    if (size < static_cast<long>(HEADER_SIZE) || std::fseek(error_text_store, 0, SEEK_SET) != 0) damaged_store(0, size);
    const uint32_t count = read_be32();
    if (count == 0) return;
    const uint64_t needed = HEADER_SIZE + RECORD_SIZE * count;
    if (needed > static_cast<uint64_t>(size) || needed > 0xFFFFFFFFull) damaged_store(count, size);

    const bool batch = run_settings.batch_mode;
    if (!batch) std::printf(MSG_LOADING, static_cast<unsigned>(count));
    auto* entries = static_cast<ErrorTextEntry*>(std::calloc(count, sizeof(ErrorTextEntry)));
    if (entries == nullptr) internal_error(IERR_MEMORY);
    for (uint32_t i = 0; i < count; ++i) {
        entries[i].rule = read_be32();
        entries[i].offset = static_cast<uint32_t>(HEADER_SIZE + 4ull * count + ERROR_TEXT_SIZE * uint64_t{i});
    }
    error_text_index = {count, entries};
    if (std::ferror(error_text_store) || std::feof(error_text_store)) damaged_store(count, size);
    build_rule_slots();
    if (!batch) std::printf(MSG_DONE, static_cast<unsigned long>(count));
}

const char* error_text(uint32_t rule) {
    text_buffer[0] = '\0';
    if (!run_settings.explain) return text_buffer;
    const ErrorTextEntry* entry = find_rule(rule);
    if (entry != nullptr) {
        std::size_t got = 0;
        if (std::fseek(error_text_store, static_cast<long>(entry->offset), SEEK_SET) == 0)
            got = std::fread(text_buffer, 1, ERROR_TEXT_SIZE, error_text_store);
        std::memset(text_buffer + got, 0, sizeof text_buffer - got);
        return text_buffer;
    }
    if (!run_settings.batch_mode)
        std::snprintf(text_buffer, sizeof text_buffer, MSG_NOT_FOUND, static_cast<unsigned long>(rule));
    return text_buffer;
}

void release_error_texts() {
    std::free(rule_slots);
    rule_slots = nullptr;
    rule_mask = 0;
    std::free(error_text_index.entries);
    error_text_index = {};
    if (error_text_store != nullptr) std::fclose(error_text_store);
    error_text_store = nullptr;
}
