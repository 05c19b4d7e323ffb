// The lookup index of a complete list: an open-addressing hash table of entry numbers, built
// once after loading, so that a lookup costs the same whatever the length of the list.
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/refdata/entry_list.h"
#include "engine/run/fatal.h"
#include "engine/run/switches.h"

constexpr unsigned RECENT_BITS = 3;
constexpr std::size_t RECENT_KEYS = std::size_t{1} << RECENT_BITS;
constexpr uint32_t LARGE_TABLE_SLOTS = 1024;  // 8 KB of slots: more than a few such fill the first-level cache

// Two open-addressing tables: one of the short entries by their packed characters, one of
// the longer entries by hash and entry number. Each is at most half full, so every probe ends.
struct ListIndex {
    struct LongSlot {
        uint32_t hash;
        uint32_t entry;  // entry number + 1; 0 marks a free slot
    };
    uint32_t short_mask;   // slot count - 1, a power of two
    uint32_t short_shift;  // 64 - log2 of the slot count
    uint64_t* short_keys;  // a short entry's packed characters with SHORT_MARK; 0 a free slot
    uint32_t long_mask;
    LongSlot* long_slots;  // null when the list has no long entry
    // Short entries found lately, by the top bits of their hash, for a table too large to
    // stay in the processor's cache: a data file names the same few codes again and again,
    // and this one line stays in the cache where the large table's slots would not.
    bool keeps_recent;
    mutable uint64_t recent[RECENT_KEYS];
};

namespace {

constexpr uint32_t LARGEST_INDEXED_LIST = 1u << 29;
constexpr std::size_t SHORT_TEXT = 7;
constexpr uint64_t SHORT_MARK = uint64_t{1} << 63;  // above the seven characters' bytes

// A text of at most seven characters without NUL packed into a number, character i at bits
// 8i: two such texts are equal exactly when their numbers are, so a short entry is found in
// its eight-byte slot without reading its text (which would cost two more dependent loads).
// Packed in a register, never through memory. Returns false for a text holding a NUL, which
// equals no entry (a C string).
bool pack_short(const char* text, std::size_t length, uint64_t* key) {
    uint64_t k = 0;
    bool nul = false;
    for (std::size_t i = 0; i < length; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        nul |= c == 0;
        k |= uint64_t{c} << (8 * i);
    }
    *key = k | SHORT_MARK;
    return !nul;
}

// Fibonacci hashing: the top bits of the key times 2^64 over the golden ratio, one
// multiplication that spreads codes differing in any character over the whole table.
uint32_t first_short_slot(const ListIndex& index, uint64_t key) {
    return static_cast<uint32_t>((key * 0x9E3779B97F4A7C15ULL) >> index.short_shift);
}

uint32_t text_hash(const char* text, std::size_t length) {
    uint32_t hash = 2166136261u;
    for (std::size_t i = 0; i < length; ++i) {
        hash ^= static_cast<unsigned char>(text[i]);
        hash *= 16777619u;
    }
    return hash;
}

// The entry is exactly the length bytes of text. Compared character by character, so the
// entry is never read past its NUL.
bool same_text(const char* entry, const char* text, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i)
        if (entry[i] != text[i] || entry[i] == '\0') return false;
    return entry[length] == '\0';
}

[[noreturn]] void index_failure(std::size_t bytes) {
    if (!run_settings.batch_mode) std::fprintf(stderr, "Failed allocating %u bytes.\n", static_cast<unsigned>(bytes));
    internal_error(IERR_MEMORY);
}

bool index_contains(const ListIndex& index, const EntryList& list, const char* text, std::size_t length) {
    if (length <= SHORT_TEXT) {
        uint64_t key;
        if (!pack_short(text, length, &key)) return false;
        const auto recent = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> (64 - RECENT_BITS));
        if (index.keeps_recent && index.recent[recent] == key) return true;
        for (uint32_t s = first_short_slot(index, key);; s = (s + 1) & index.short_mask) {
            const uint64_t slot = index.short_keys[s];
            if (slot == key) {
                if (index.keeps_recent) index.recent[recent] = key;
                return true;
            }
            if (slot == 0) return false;
        }
    }
    if (index.long_slots == nullptr) return false;
    const uint32_t hash = text_hash(text, length);
    for (uint32_t s = hash & index.long_mask;; s = (s + 1) & index.long_mask) {
        const ListIndex::LongSlot& slot = index.long_slots[s];
        if (slot.entry == 0) return false;
        if (slot.hash == hash && same_text(list.items[slot.entry - 1], text, length)) return true;
    }
}

// The slot count for n entries: a power of two, at least 8 and at least twice n.
uint32_t slots_for(uint32_t n) {
    uint32_t slots = 8;
    while (slots < 2 * n) slots *= 2;
    return slots;
}

}  // namespace

void list_drop_index(EntryList& list) {
    if (list.index == nullptr) return;
    std::free(list.index->short_keys);
    std::free(list.index->long_slots);
    std::free(const_cast<ListIndex*>(list.index));
    list.index = nullptr;
}

void list_build_index(EntryList& list) {
    list_drop_index(list);
    if (list.count == 0 || list.count > LARGEST_INDEXED_LIST) return;  // such lists are scanned
    uint32_t short_count = 0;
    for (uint32_t i = 0; i < list.count; ++i)
        if (std::strlen(list.items[i]) <= SHORT_TEXT) ++short_count;
    const uint32_t long_count = list.count - short_count;
    auto* index = static_cast<ListIndex*>(std::calloc(1, sizeof(ListIndex)));
    if (index == nullptr) index_failure(sizeof(ListIndex));
    const uint32_t short_slots = slots_for(short_count);
    index->short_mask = short_slots - 1;
    index->short_shift = static_cast<uint32_t>(64 - std::countr_zero(short_slots));
    index->keeps_recent = short_slots > LARGE_TABLE_SLOTS;
    index->short_keys = static_cast<uint64_t*>(std::calloc(short_slots, sizeof(uint64_t)));
    const uint32_t long_slots = long_count == 0 ? 0 : slots_for(long_count);
    index->long_mask = long_slots == 0 ? 0 : long_slots - 1;
    if (long_slots != 0) index->long_slots = static_cast<ListIndex::LongSlot*>(std::calloc(long_slots, sizeof(ListIndex::LongSlot)));
    if (index->short_keys == nullptr || (long_slots != 0 && index->long_slots == nullptr)) {
        std::free(index->short_keys);
        std::free(index->long_slots);
        std::free(index);
        index_failure(std::size_t{short_slots} * sizeof(uint64_t) + std::size_t{long_slots} * sizeof(ListIndex::LongSlot));
    }
    for (uint32_t i = 0; i < list.count; ++i) {
        const char* text = list.items[i];
        const std::size_t length = std::strlen(text);
        if (index_contains(*index, list, text, length)) continue;  // a repeated entry
        uint64_t key = 0;
        if (length <= SHORT_TEXT && pack_short(text, length, &key)) {
            uint32_t s = first_short_slot(*index, key);
            while (index->short_keys[s] != 0) s = (s + 1) & index->short_mask;
            index->short_keys[s] = key;
        } else {
            const uint32_t hash = text_hash(text, length);
            uint32_t s = hash & index->long_mask;
            while (index->long_slots[s].entry != 0) s = (s + 1) & index->long_mask;
            index->long_slots[s] = {hash, i + 1};
        }
    }
    list.index = index;
}

int list_contains(const EntryList& list, const char* text, std::size_t length) {
    if (list.index != nullptr) return index_contains(*list.index, list, text, length) ? 1 : 0;
    for (uint32_t i = 0; i < list.count; ++i)
        if (same_text(list.items[i], text, length)) return 1;
    return 0;
}
