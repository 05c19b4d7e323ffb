// Growable lists of texts held in shared string blocks: the valid-entry list of every field,
// the subject codes and the postcodes. Filled at start-up, read-only afterwards.
#pragma once

#include <cstddef>
#include <cstdint>

struct ListIndex;  // a lookup index built beside a list once it is complete

// A list's lookup index is kept beside it, found by the list's array (list_index_of), so
// the list itself holds its three members alone.
struct EntryList {
    uint32_t count;
    uint32_t capacity;
    const char** items;
};

// Figures of the loader that is running: entries filed, bytes needed, reallocations made.
struct LoadStats {
    uint32_t entries;
    uint32_t bytes;
    uint32_t reallocations;
};
extern LoadStats load_stats;

constexpr uint32_t DEFAULT_ALLOC_STEP = 128;

// The block size of the string allocator and the growth step of a list: -a, or the default
// when -a gave 0 (or no digits). A negative -a reads as its unsigned 32-bit value, as every
// number of a switch does.
uint32_t allocation_step();

const char* stralloc(const char* text);
// Where a string block comes from: std::malloc, replaced by tests to make it fail.
extern void* (*stralloc_malloc)(std::size_t size);
// Frees every string block, so every text stralloc gave is gone. The run never calls it
// (its texts live until the process ends); tests and tools that load lists repeatedly do.
void stralloc_release();
int list_add(EntryList& list, const char* text);
// Where a list's array comes from and how it is resized: std::calloc and std::realloc,
// replaced by tests to make them fail.
extern void* (*list_calloc)(std::size_t count, std::size_t size);
extern void* (*list_realloc)(void* block, std::size_t size);
void list_shrink(EntryList& list);
// Builds the index of the complete list; adding to the list, cutting or freeing its array
// drops it again, and without an index a lookup scans the list.
void list_build_index(EntryList& list);
void list_drop_index(EntryList& list);
// The list's index, or null when it has none.
inline const ListIndex* list_index_of(const EntryList& list);
// Frees the list's array and index and empties it. The run never calls it (its lists live
// until the process ends); tests and tools that build lists of their own do.
void list_release(EntryList& list);

// 1 when the text (length bytes) equals one of the list's entries exactly: the answer of a
// linear scan in list order, found through the index when the list has one. Inline, in
// engine/refdata/list_index.h, which this header includes at its end.
inline int list_contains(const EntryList& list, const char* text, std::size_t length);

#include "engine/refdata/list_index.h"
