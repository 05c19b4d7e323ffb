// The lookup index of a complete list (built by list_build_index in list_index.cpp). Its
// layout is here so that the lookup of a short text, by far the most common, compiles into
// the check that asks it.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/refdata/entry_list.h"

namespace list_index {

constexpr std::size_t SHORT_TEXT = 7;
constexpr uint64_t SHORT_MARK = uint64_t{1} << 63;  // above the seven characters' bytes
constexpr unsigned RECENT_BITS = 8;
constexpr std::size_t RECENT_KEYS = std::size_t{1} << RECENT_BITS;
constexpr uint32_t LARGE_TABLE_SLOTS = 1024;  // 8 KB of slots: more than a few such fill the first-level cache

}  // namespace list_index

// Two open-addressing tables: one of the short entries by their packed characters, one of
// the longer entries by hash and entry number. Each is at most half full, so every probe ends.
struct ListIndex {
    struct LongSlot {
        uint32_t hash;
        uint32_t entry;  // entry number + 1; 0 marks a free slot
    };
    uint32_t count;        // the list's count when the index was built
    uint32_t short_mask;   // slot count - 1, a power of two
    uint32_t short_shift;  // 64 - log2 of the slot count
    uint64_t* short_keys;  // a short entry's packed characters with SHORT_MARK; 0 a free slot
    uint32_t long_mask;
    LongSlot* long_slots;  // null when the list has no long entry
    // Short entries found lately, by the top bits of their hash, for a table too large to
    // stay in the processor's cache: a data file names the same few hundred codes of a field
    // again and again, and these 2 KB stay in the cache where the large table's slots would not.
    bool keeps_recent;
    mutable uint64_t recent[list_index::RECENT_KEYS];
};

namespace list_index {

// The length characters at text (at most eight) as a number, character i at bits 8i, put
// together in a register, never through memory.
inline uint64_t pack_bytes(const char* text, std::size_t length) {
    uint64_t k = 0;
    for (std::size_t i = 0; i < length; ++i) k |= uint64_t{static_cast<unsigned char>(text[i])} << (8 * i);
    return k;
}

// The key of a short text from its packed characters (nothing above its length set): false
// when a NUL is among them, for such a text equals no entry (a C string).
inline bool short_key(uint64_t packed, std::size_t length, uint64_t* key) {
    constexpr uint64_t ONES = 0x0101010101010101ULL;
    constexpr uint64_t HIGHS = 0x8080808080808080ULL;
    *key = packed | SHORT_MARK;
    // A NUL is a zero byte among the first length; the bytes above them are set.
    const uint64_t filled = packed | ~((uint64_t{1} << (8 * length)) - 1);  // length is at most seven
    return ((filled - ONES) & ~filled & HIGHS) == 0;
}

// A text of at most seven characters packed into a key: two such texts without NUL are equal
// exactly when their keys are, so a short entry is found in its eight-byte slot without
// reading its text (which would cost two more dependent loads). False for a text holding a NUL.
inline bool pack_short(const char* text, std::size_t length, uint64_t* key) {
    return short_key(pack_bytes(text, length), length, key);
}

// The top bits of the key times 2^64 over the golden ratio (Fibonacci hashing): one
// multiplication that spreads codes differing in any character over all 2^(64 - shift) slots.
inline uint64_t fibonacci_slot(uint64_t key, unsigned shift) { return (key * 0x9E3779B97F4A7C15ULL) >> shift; }

inline uint32_t first_short_slot(const ListIndex& index, uint64_t key) {
    return static_cast<uint32_t>(fibonacci_slot(key, index.short_shift));
}

// A short text's key among the list's short entries.
inline bool short_key_in_index(const ListIndex& index, uint64_t key) {
    const auto recent = static_cast<std::size_t>(fibonacci_slot(key, 64 - RECENT_BITS));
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

// pack_bytes for a text of at most seven characters whose eight bytes from its start may all be
// read (those past its length are ignored): one load instead of one per character.
inline uint64_t pack_bytes_readable(const char* text, std::size_t length) {
    if constexpr (std::endian::native != std::endian::little) {
        return pack_bytes(text, length);
    } else {
        uint64_t word;
        std::memcpy(&word, text, sizeof word);
        return word & ((uint64_t{1} << (8 * length)) - 1);  // length is at most seven
    }
}

// pack_short for a text whose eight bytes from its start may all be read.
inline bool pack_short_readable(const char* text, std::size_t length, uint64_t* key) {
    return short_key(pack_bytes_readable(text, length), length, key);
}

// The indexes of complete lists, each under the address of its list's array: open
// addressing, never more than half full, so every probe ends. An array belongs to one list
// while it is allocated, and its entry goes when it is freed or moved.
struct IndexedList {
    const char* const* items;  // null marks a free slot
    const ListIndex* index;
};
constexpr unsigned INDEXED_BITS = 12;
constexpr std::size_t INDEXED_SLOTS = std::size_t{1} << INDEXED_BITS;
constexpr std::size_t INDEXED_MASK = INDEXED_SLOTS - 1;
extern IndexedList indexed_lists[INDEXED_SLOTS];
// Where an index's memory comes from: std::calloc, replaced by tests to make it fail.
extern void* (*index_calloc)(std::size_t count, std::size_t size);

inline std::size_t indexed_slot(const char* const* items) {
    return static_cast<std::size_t>(fibonacci_slot(reinterpret_cast<std::uintptr_t>(items), 64 - INDEXED_BITS));
}

// Where the probe for the array (not null) ends: its entry's slot, or the free slot where it
// would be filed.
inline std::size_t indexed_place(const char* const* items) {
    std::size_t s = indexed_slot(items);
    while (indexed_lists[s].items != items && indexed_lists[s].items != nullptr) s = (s + 1) & INDEXED_MASK;
    return s;
}

}  // namespace list_index

inline const ListIndex* list_index_of(const EntryList& list) {
    using namespace list_index;
    if (list.items == nullptr) return nullptr;
    const IndexedList& entry = indexed_lists[indexed_place(list.items)];
    if (entry.items == nullptr) return nullptr;
    return entry.index->count == list.count ? entry.index : nullptr;
}

// Every other lookup: a long text, or a list without index.
int list_contains_any(const EntryList& list, const char* text, std::size_t length);

namespace list_index {

// A short text through the index with the given packing, every other text the general way.
template <typename Pack>
inline int lookup(const EntryList& list, const char* text, std::size_t length, Pack pack) {
    uint64_t key;
    if (length <= SHORT_TEXT) {
        if (const ListIndex* index = list_index_of(list)) return pack(text, length, &key) && short_key_in_index(*index, key) ? 1 : 0;
    }
    return list_contains_any(list, text, length);
}

}  // namespace list_index

inline int list_contains(const EntryList& list, const char* text, std::size_t length) {
    return list_index::lookup(list, text, length, list_index::pack_short);
}

// list_contains for a text whose eight bytes from its start may all be read.
inline int list_contains_readable(const EntryList& list, const char* text, std::size_t length) {
    return list_index::lookup(list, text, length, list_index::pack_short_readable);
}
