// Growable lists: arrays of text pointers that grow by alloc_step slots and are cut to
// their count once their file has been read.
#include "engine/refdata/entry_list.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/run/fatal.h"
#include "engine/run/switches.h"

LoadStats load_stats;
void* (*list_calloc)(std::size_t, std::size_t) = std::calloc;
void* (*list_realloc)(void*, std::size_t) = std::realloc;

namespace {

constexpr const char* MSG_ALLOCATE_FAILED = "Failed allocating %u bytes.\n";
constexpr const char* MSG_GROW_FAILED = "Failed reallocating %u bytes.\n";
constexpr const char* MSG_SHRINK_FAILED = "Failed reallocating %u bytes on Cleanup.\n";

// A size as the messages print it; sizes beyond 32 bits show as the largest value.
unsigned printed_size(uint64_t bytes) {
    return bytes > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<unsigned>(bytes);
}

[[noreturn]] void memory_failure(const char* format, uint64_t bytes) {
    if (!run_settings.batch_mode) std::fprintf(stderr, format, printed_size(bytes));
    internal_error(IERR_MEMORY);
}

}  // namespace

int list_add(EntryList& list, const char* text) {
    const uint32_t step = allocation_step();
    list_drop_index(list);  // an index describes a complete list only
    if (list.count == 0) {
        std::free(list.items);
        list.items = static_cast<const char**>(list_calloc(step, sizeof(const char*)));
        if (list.items == nullptr) memory_failure(MSG_ALLOCATE_FAILED, uint64_t{step} * sizeof(const char*));
        list.capacity = step;
    } else if (list.count >= list.capacity) {
        const uint64_t capacity = uint64_t{list.capacity} + step;
        const uint64_t bytes = capacity * sizeof(const char*);
        void* grown = capacity > 0xFFFFFFFFull ? nullptr : list_realloc(list.items, bytes);
        if (grown == nullptr) memory_failure(MSG_GROW_FAILED, bytes);
        list.items = static_cast<const char**>(grown);
        list.capacity = static_cast<uint32_t>(capacity);
        ++load_stats.reallocations;
    }
    load_stats.bytes += static_cast<uint32_t>(std::strlen(text) + 4);
    ++load_stats.entries;
    list.items[list.count] = stralloc(text);
    ++list.count;
    return 1;
}

void list_shrink(EntryList& list) {
    if (list.items == nullptr) return;
    list_drop_index(list);  // an index is filed under the array it was built for
    if (list.count == 0) {
        std::free(list.items);
        list.items = nullptr;
        list.capacity = 0;
        return;
    }
    const uint64_t bytes = uint64_t{list.count} * sizeof(const char*);
    void* cut = list_realloc(list.items, bytes);
    if (cut == nullptr) memory_failure(MSG_SHRINK_FAILED, bytes);
    list.items = static_cast<const char**>(cut);
    list.capacity = list.count;
}

void list_release(EntryList& list) {
    list_drop_index(list);
    std::free(list.items);
    list = EntryList{};
}
