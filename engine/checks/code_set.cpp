// Code tables indexed by open addressing over their texts packed into numbers: a text of at
// most five characters and no NUL fits in eight bytes with NULs after it, so two texts are
// equal exactly when their numbers are.
#include "engine/checks/code_set.h"

#include <cstring>

#include "engine/refdata/list_index.h"

namespace {

constexpr std::size_t ENTRY_SIZE = 6;

// The text's number, or 0 when it is empty or longer than a code can be.
uint64_t pack(const char* text, std::size_t limit) {
    std::size_t n = 0;
    while (n < limit && text[n] != '\0') ++n;
    if (n == 0 || n >= ENTRY_SIZE) return 0;
    return list_index::pack_bytes(text, n);
}

}  // namespace

uint64_t CodeSet::slot_of(uint64_t key) const { return list_index::fibonacci_slot(key, shift_); }

CodeSet::CodeSet(CodeTable table) {
    std::size_t count = 0;
    while (table[count][0] != '\0') ++count;
    std::size_t capacity = 16;
    unsigned bits = 4;
    while (capacity < 2 * count) {
        capacity *= 2;
        ++bits;
    }
    slots_.assign(capacity, 0);
    mask_ = capacity - 1;
    shift_ = 64 - bits;
    for (std::size_t i = 0; i < count; ++i) {
        // An entry matches the text of its bytes up to its first NUL; an entry of six
        // characters without one matches no text.
        const uint64_t key = pack(table[i], ENTRY_SIZE);
        if (key == 0) continue;
        for (uint64_t slot = slot_of(key);; slot = (slot + 1) & mask_) {
            if (slots_[slot] == key) break;
            if (slots_[slot] == 0) {
                slots_[slot] = key;
                break;
            }
        }
    }
}

int CodeSet::contains(const char* text) const { return contains_key(pack(text, ENTRY_SIZE)); }

int CodeSet::contains(const FieldText& text) const {
    if (text.length == 0 || text.length >= ENTRY_SIZE) return 0;
    if (word_in_line(text.text)) return contains_key(list_index::pack_bytes_readable(text.text, text.length));
    return contains_key(list_index::pack_bytes(text.text, text.length));
}

int CodeSet::contains_key(uint64_t key) const {
    if (key == 0) return 0;
    for (uint64_t slot = slot_of(key);; slot = (slot + 1) & mask_) {
        if (slots_[slot] == key) return 1;
        if (slots_[slot] == 0) return 0;
    }
}

int in_code_table(const char* text, const CodeSet& codes) { return codes.contains(text); }
