// Building the lookup index of a complete list once after loading, and the lookups that are
// not compiled inline: a lookup costs the same whatever the length of the list.
#include <bit>
#include <cstdlib>
#include <cstring>

#include "engine/refdata/entry_list.h"
#include "engine/refdata/list_index.h"

using namespace list_index;

namespace {

constexpr uint32_t LARGEST_INDEXED_LIST = 1u << 29;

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

bool index_contains(const ListIndex& index, const EntryList& list, const char* text, std::size_t length) {
    if (length <= SHORT_TEXT) {
        uint64_t key;
        return pack_short(text, length, &key) && short_key_in_index(index, key);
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

std::size_t indexed_count = 0;

void free_index(const ListIndex* index) {
    std::free(index->short_keys);
    std::free(index->long_slots);
    std::free(const_cast<ListIndex*>(index));
}

// Files the index under the list's array, which has none filed; false when the table has no
// room left.
bool file_index(const EntryList& list, const ListIndex* index) {
    if (2 * (indexed_count + 1) > INDEXED_SLOTS) return false;
    indexed_lists[indexed_place(list.items)] = {list.items, index};
    ++indexed_count;
    return true;
}

}  // namespace

IndexedList list_index::indexed_lists[INDEXED_SLOTS];
void* (*list_index::index_calloc)(std::size_t, std::size_t) = std::calloc;

void list_drop_index(EntryList& list) {
    if (list.items == nullptr) return;
    std::size_t s = indexed_place(list.items);
    if (indexed_lists[s].items == nullptr) return;
    free_index(indexed_lists[s].index);
    // The entries after the freed slot that their probe would no longer reach move back into it.
    for (std::size_t next = (s + 1) & INDEXED_MASK; indexed_lists[next].items != nullptr; next = (next + 1) & INDEXED_MASK) {
        const std::size_t home = indexed_slot(indexed_lists[next].items);
        // The entry stays when its home lies cyclically after the free slot, up to its place.
        const bool stays = s <= next ? (s < home && home <= next) : (s < home || home <= next);
        if (stays) continue;
        indexed_lists[s] = indexed_lists[next];
        s = next;
    }
    indexed_lists[s] = IndexedList{};
    --indexed_count;
}

void list_build_index(EntryList& list) {
    list_drop_index(list);
    if (list.count == 0 || list.count > LARGEST_INDEXED_LIST) return;  // such lists are scanned
    uint32_t short_count = 0;
    for (uint32_t i = 0; i < list.count; ++i)
        if (std::strlen(list.items[i]) <= SHORT_TEXT) ++short_count;
    const uint32_t long_count = list.count - short_count;
    // The index only makes lookups faster: a list whose index finds no memory is scanned, and
    // the run goes on as it would without indexes.
    auto* index = static_cast<ListIndex*>(index_calloc(1, sizeof(ListIndex)));
    if (index == nullptr) return;
    index->count = list.count;
    const uint32_t short_slots = slots_for(short_count);
    index->short_mask = short_slots - 1;
    index->short_shift = static_cast<uint32_t>(64 - std::countr_zero(short_slots));
    index->keeps_recent = short_slots > LARGE_TABLE_SLOTS;
    index->short_keys = static_cast<uint64_t*>(index_calloc(short_slots, sizeof(uint64_t)));
    const uint32_t long_slots = long_count == 0 ? 0 : slots_for(long_count);
    index->long_mask = long_slots == 0 ? 0 : long_slots - 1;
    if (long_slots != 0) index->long_slots = static_cast<ListIndex::LongSlot*>(index_calloc(long_slots, sizeof(ListIndex::LongSlot)));
    if (index->short_keys == nullptr || (long_slots != 0 && index->long_slots == nullptr)) {
        free_index(index);
        return;
    }
    for (uint32_t i = 0; i < list.count; ++i) {
        const char* text = list.items[i];
        const std::size_t length = std::strlen(text);
        // Each probe ends at the entry's own slot when it repeats an earlier one (which then
        // stays as it is) or at the free slot it takes.
        uint64_t key = 0;
        if (length <= SHORT_TEXT && pack_short(text, length, &key)) {
            uint32_t s = first_short_slot(*index, key);
            while (index->short_keys[s] != 0 && index->short_keys[s] != key) s = (s + 1) & index->short_mask;
            index->short_keys[s] = key;
        } else {
            const uint32_t hash = text_hash(text, length);
            uint32_t s = hash & index->long_mask;
            for (;; s = (s + 1) & index->long_mask) {
                const ListIndex::LongSlot& slot = index->long_slots[s];
                if (slot.entry == 0 || (slot.hash == hash && same_text(list.items[slot.entry - 1], text, length))) break;
            }
            if (index->long_slots[s].entry == 0) index->long_slots[s] = {hash, i + 1};
        }
    }
    if (!file_index(list, index)) free_index(index);  // no room: the list is scanned
}

int list_contains_any(const EntryList& list, const char* text, std::size_t length) {
    if (const ListIndex* index = list_index_of(list)) return index_contains(*index, list, text, length) ? 1 : 0;
    for (uint32_t i = 0; i < list.count; ++i)
        if (same_text(list.items[i], text, length)) return 1;
    return 0;
}
