// String blocks and growable lists (placeholder lookups until the loaders land).
#include "engine/refdata/entry_list.h"

#include <cstring>

LoadStats load_stats;

int list_contains(const EntryList& list, const char* text, std::size_t length) {
    for (uint32_t i = 0; i < list.count; ++i) {
        const char* entry = list.items[i];
        if (std::strlen(entry) == length && std::memcmp(entry, text, length) == 0) return 1;
    }
    return 0;
}
