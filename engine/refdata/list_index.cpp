// The lookup index of a complete list: an open-addressing hash table of entry numbers, built
// once after loading, so that a lookup costs the same whatever the length of the list.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/refdata/entry_list.h"
#include "engine/run/fatal.h"
#include "engine/run/switches.h"

struct ListIndex {
    struct Slot {
        uint64_t key;    // a short entry's characters (see pack_short); 0 for a longer entry
        uint32_t hash;   // LONG_TEXT set for an entry longer than SHORT_TEXT
        uint32_t entry;  // entry number + 1; 0 marks a free slot
    };
    uint32_t mask;  // slot count - 1, the slot count a power of two
    Slot* slots;
};

namespace {

constexpr uint32_t LARGEST_INDEXED_LIST = 1u << 29;
constexpr std::size_t SHORT_TEXT = 8;
constexpr uint32_t LONG_TEXT = 0x80000000u;

// A text of at most eight characters without NUL packed into a number, character i at bits
// 8i: two such texts are equal exactly when their numbers are, so a short entry is found in
// its slot without reading its text (which would cost two more dependent loads). Packed in
// a register, never through memory. Returns false for a text holding a NUL, which equals no
// entry (a C string).
bool pack_short(const char* text, std::size_t length, uint64_t* key) {
    uint64_t k = 0;
    bool nul = false;
    for (std::size_t i = 0; i < length; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        nul |= c == 0;
        k |= uint64_t{c} << (8 * i);
    }
    *key = k;
    return !nul;
}

uint32_t key_hash(uint64_t key) {
    key ^= key >> 33;
    key *= 0xFF51AFD7ED558CCDULL;
    key ^= key >> 33;
    return static_cast<uint32_t>(key) & ~LONG_TEXT;
}

uint32_t text_hash(const char* text, std::size_t length) {
    uint32_t hash = 2166136261u;
    for (std::size_t i = 0; i < length; ++i) {
        hash ^= static_cast<unsigned char>(text[i]);
        hash *= 16777619u;
    }
    return hash | LONG_TEXT;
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
        const uint32_t hash = key_hash(key);
        for (uint32_t s = hash & index.mask;; s = (s + 1) & index.mask) {
            const ListIndex::Slot& slot = index.slots[s];
            if (slot.entry == 0) return false;
            if (slot.key == key && slot.hash == hash) return true;
        }
    }
    const uint32_t hash = text_hash(text, length);
    for (uint32_t s = hash & index.mask;; s = (s + 1) & index.mask) {
        const ListIndex::Slot& slot = index.slots[s];
        if (slot.entry == 0) return false;
        if (slot.hash == hash && same_text(list.items[slot.entry - 1], text, length)) return true;
    }
}

}  // namespace

void list_drop_index(EntryList& list) {
    if (list.index == nullptr) return;
    std::free(list.index->slots);
    std::free(const_cast<ListIndex*>(list.index));
    list.index = nullptr;
}

void list_build_index(EntryList& list) {
    list_drop_index(list);
    if (list.count == 0 || list.count > LARGEST_INDEXED_LIST) return;  // such lists are scanned
    uint32_t slots = 8;
    while (slots < 2 * list.count) slots *= 2;  // at most half full, so every probe ends
    auto* index = static_cast<ListIndex*>(std::malloc(sizeof(ListIndex)));
    if (index == nullptr) index_failure(sizeof(ListIndex));
    index->slots = static_cast<ListIndex::Slot*>(std::calloc(slots, sizeof(ListIndex::Slot)));
    if (index->slots == nullptr) {
        std::free(index);
        index_failure(std::size_t{slots} * sizeof(ListIndex::Slot));
    }
    index->mask = slots - 1;
    for (uint32_t i = 0; i < list.count; ++i) {
        const char* text = list.items[i];
        const std::size_t length = std::strlen(text);
        if (index_contains(*index, list, text, length)) continue;  // a repeated entry
        uint64_t key = 0;
        const bool is_short = length <= SHORT_TEXT && pack_short(text, length, &key);
        const uint32_t hash = is_short ? key_hash(key) : text_hash(text, length);
        uint32_t s = hash & index->mask;
        while (index->slots[s].entry != 0) s = (s + 1) & index->mask;
        index->slots[s] = {key, hash, i + 1};
    }
    list.index = index;
}

int list_contains(const EntryList& list, const char* text, std::size_t length) {
    if (list.index != nullptr) return index_contains(*list.index, list, text, length) ? 1 : 0;
    for (uint32_t i = 0; i < list.count; ++i)
        if (same_text(list.items[i], text, length)) return 1;
    return 0;
}
