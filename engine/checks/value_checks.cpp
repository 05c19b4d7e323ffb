// The value checks: list and code-table lookups, numeric and text forms, the check digit, the
// pattern language and character classes. Each reads the record through the field views or a
// given text, works in fixed buffers and answers 1 (passes) or 0 (fails).
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/checks/checks.h"
#include "engine/checks/eight_digits.h"
#include "engine/refdata/refdata.h"
#include "engine/run/run.h"

namespace {

constexpr std::size_t CODE_ENTRY_SIZE = 6;   // a code of at most five characters and its NULs
constexpr std::size_t PAIR_CAPACITY = 7;     // characters field_pair holds before its NUL
constexpr std::size_t LONGEST_CLASS_VALUE = 40;

bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }
bool is_letter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_alnum(unsigned char c) { return is_digit(c) || is_letter(c); }
bool is_white(unsigned char c) { return c == ' ' || (c >= 0x09 && c <= 0x0D); }

unsigned char byte_at(const char* text, std::size_t i) { return static_cast<unsigned char>(text[i]); }

// The length of text, but at most limit: never reads more than limit bytes.
std::size_t bounded_length(const char* text, std::size_t limit) {
    std::size_t n = 0;
    while (n < limit && text[n] != '\0') ++n;
    return n;
}

// The characters that occur in the entries of one valid-entry list, kept for the last list
// asked about. Lists are read-only once loaded and their texts are never moved or freed, so
// the list, its array, its count and its first and last texts identify its contents: the set
// is built once per list instead of scanning every entry for every character examined.
struct ListCharacters {
    const EntryList* list = nullptr;
    const char* const* items = nullptr;
    uint32_t count = 0;
    const char* first = nullptr;
    const char* last = nullptr;
    bool present[256] = {};
};
ListCharacters list_characters;

// Called for lists with at least one entry.
const bool* characters_of(const EntryList& list) {
    ListCharacters& cache = list_characters;
    const char* first = list.items[0];
    const char* last = list.items[list.count - 1];
    if (cache.list != &list || cache.items != list.items || cache.count != list.count || cache.first != first ||
        cache.last != last) {
        std::memset(cache.present, 0, sizeof cache.present);
        for (uint32_t i = 0; i < list.count; ++i)
            for (const char* p = list.items[i]; *p != '\0'; ++p) cache.present[static_cast<unsigned char>(*p)] = true;
        cache.list = &list;
        cache.items = list.items;
        cache.count = list.count;
        cache.first = first;
        cache.last = last;
    }
    return cache.present;
}

enum class CharClass { ALPHA, ALPHA9, ALPHA_NUM, ALPHA_NUM_SP, LIST, LIST9 };

CharClass class_named(const char* name) {
    if (name == nullptr) return CharClass::LIST9;
    if (std::strcmp(name, "Alpha") == 0) return CharClass::ALPHA;
    if (std::strcmp(name, "Alpha9") == 0) return CharClass::ALPHA9;
    if (std::strcmp(name, "AlphaNum") == 0) return CharClass::ALPHA_NUM;
    if (std::strcmp(name, "AlphaNumSp") == 0) return CharClass::ALPHA_NUM_SP;
    if (std::strcmp(name, "List") == 0) return CharClass::LIST;
    return CharClass::LIST9;  // "List9" and every other name
}

bool acceptable(unsigned char c, CharClass cls, const EntryList& list) {
    if (is_letter(c)) return true;
    switch (cls) {
        case CharClass::ALPHA: return false;
        case CharClass::ALPHA9: return c == '9';
        case CharClass::ALPHA_NUM: return is_digit(c);
        case CharClass::ALPHA_NUM_SP: return is_digit(c) || c == ' ';
        case CharClass::LIST: return list.count > 0 && characters_of(list)[c];
        case CharClass::LIST9: return list.count > 0 && (c == '9' || characters_of(list)[c]);
    }
    return false;
}

char pair_buffer[PAIR_CAPACITY + 1];

// Appends text to pair_buffer from `used`, never past its capacity; returns the new length.
std::size_t append_pair(std::size_t used, const char* text) {
    while (*text != '\0' && used < PAIR_CAPACITY) pair_buffer[used++] = *text++;
    pair_buffer[used] = '\0';
    return used;
}

}  // namespace

int in_list(const EntryList& list, const char* text) { return list_contains(list, text, std::strlen(text)); }

namespace {

// A field's value in a list. Most values stand in the line itself, most often with eight of
// its bytes from their start, and are then packed with one load.
int value_in_list(const EntryList& list, const FieldText& v) {
    if (word_in_line(v.text)) return list_contains_readable(list, v.text, v.length);
    return list_contains(list, v.text, v.length);
}

}  // namespace

int valid_entry(int field) { return value_in_list(field_def(field).list, field_text(field)); }

int num_in_range(int field, uint32_t low, uint32_t high) {
    const FieldText text = field_text(field);
    const char* v = text.text;
    const std::size_t n = text.length;
    if (n == 0 || n != field_def(field).length) return 0;
    // Only a text of digits alone can pass, so its value is read digit by digit; a value too
    // large for 32 bits stays above every bound instead of wrapping.
    uint64_t value = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char c = byte_at(v, i);
        if (!is_digit(c)) return 0;
        if (value <= UINT32_MAX) value = value * 10 + (c - '0');
    }
    return value >= low && value <= high ? 1 : 0;
}

int text_len_ok(int field, uint32_t low, uint32_t high) {
    const FieldText text = field_text(field);
    const char* v = text.text;
    const std::size_t n = text.length;
    if (n < low || n > high) return 0;
    for (std::size_t i = 0; i < n; ++i)
        if (byte_at(v, i) < 0x20 || byte_at(v, i) > 0x7F) return 0;
    return 1;
}

int decimal_in_range(int field, uint32_t low, uint32_t high) {
    const FieldText text = field_text(field);
    const char* v = text.text;
    if (text.length != 5) return 0;
    if (!is_digit(byte_at(v, 0)) || !is_digit(byte_at(v, 1)) || !is_digit(byte_at(v, 2)) || v[3] != '.' ||
        !is_digit(byte_at(v, 4)))
        return 0;
    const uint32_t tenths = static_cast<uint32_t>((v[0] - '0') * 1000 + (v[1] - '0') * 100 + (v[2] - '0') * 10 + (v[4] - '0'));
    return tenths >= low && tenths <= high ? 1 : 0;
}

int check_digit_ok(int field) {
    static constexpr unsigned weights[4] = {1, 3, 7, 9};  // 1, 3, 7, 9 repeating over the positions
    const FieldText text = field_cut_text(field);
    const char* v = text.text;
    const std::size_t n = text.length;
    if (n == 0 || n != field_def(field).length) return 0;
    const auto expected_for = [](unsigned sum) {
        const unsigned r = sum % 10;
        return static_cast<char>('0' + (r == 0 ? 0 : 10 - r));
    };
    // A staff identifier, by far the most common: thirteen characters, the first two digits
    // or X and the other eleven digits, tested as two overlapping words of eight.
    const auto digit_or_x = [](unsigned char c) { return is_digit(c) || c == 'X'; };
    if (n == 13 && digit_or_x(byte_at(v, 0)) && digit_or_x(byte_at(v, 1)) &&
        eight_digits::all_digits(eight_digits::load(v + 2)) && eight_digits::all_digits(eight_digits::load(v + 5))) {
        // Fixed places, so the weight of each is known when the program is compiled.
        const auto x_or_digit = [v](std::size_t i) { return v[i] == 'X' ? 0u : static_cast<unsigned>(v[i] - '0'); };
        unsigned sum = weights[0] * x_or_digit(0) + weights[1] * x_or_digit(1);
        for (std::size_t i = 2; i < 12; ++i) sum += weights[i % 4] * static_cast<unsigned>(v[i] - '0');
        return v[12] == expected_for(sum) ? 1 : 0;
    }
    // One pass: every character a digit (or X among the first two), the weighted sum of all
    // but the last, which is the check digit.
    unsigned sum = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char c = byte_at(v, i);
        if (is_digit(c)) {
            if (i + 1 < n) sum += weights[i % 4] * static_cast<unsigned>(c - '0');
        } else if (!(i < 2 && c == 'X')) {
            return 0;
        }
    }
    return v[n - 1] == expected_for(sum) ? 1 : 0;
}

int match_pattern(const char* text, const char* pattern) {
    std::size_t questions = 0;
    std::size_t pattern_length = 0;
    for (; pattern[pattern_length] != '\0'; ++pattern_length)
        if (pattern[pattern_length] == '?') ++questions;
    if (pattern_length != std::strlen(text) + questions) return 0;
    std::size_t p = 0;
    for (std::size_t t = 0; text[t] != '\0'; ++t) {
        const unsigned char c = byte_at(text, t);
        switch (pattern[p]) {
            case 'n':
                if (!is_digit(c)) return 0;
                ++p;
                break;
            case 'A':
                if (!is_alnum(c)) return 0;
                ++p;
                break;
            case 'C':
                if (!is_letter(c)) return 0;
                ++p;
                break;
            case 'w':
                if (!is_white(c)) return 0;
                ++p;
                break;
            case '?':
            case '\\':
                // The literal is never the pattern's NUL, since c is a character of the text.
                if (byte_at(pattern, p + 1) != c) return 0;
                p += 2;
                break;
            default: return 0;  // any other character, or the end of the pattern
        }
    }
    return 1;
}

int field_matches(int field, const char* pattern) { return match_pattern(field_value(field), pattern); }

int in_code_table(const char* text, CodeTable table) {
    // A code holds at most five characters, so a longer text matches no entry.
    const std::size_t n = bounded_length(text, CODE_ENTRY_SIZE);
    if (n >= CODE_ENTRY_SIZE) return 0;
    if constexpr (std::endian::native == std::endian::little) {
        // The same scan, an entry a comparison: the text and its NUL as one number against the
        // entry's first n + 1 bytes, so an entry matches exactly when its bytes do.
        uint64_t key = 0;
        std::memcpy(&key, text, n);
        const uint64_t mask = (uint64_t{1} << (8 * (n + 1))) - 1;
        for (std::size_t i = 0; table[i][0] != '\0'; ++i) {
            uint32_t low;  // the six bytes loaded as four and two, straight into registers
            uint16_t high;
            std::memcpy(&low, table[i], sizeof low);
            std::memcpy(&high, table[i] + sizeof low, sizeof high);
            const uint64_t entry = low | (uint64_t{high} << 32);
            if ((entry & mask) == key) return 1;
        }
        return 0;
    }
    for (std::size_t i = 0; table[i][0] != '\0'; ++i)
        if (std::memcmp(table[i], text, n + 1) == 0) return 1;
    return 0;
}

// The two values joined, cut to seven characters: a join longer than seven characters thus
// stays longer than any code and matches no code table.
const char* field_pair(int field_a, int field_b) {
    pair_buffer[0] = '\0';
    const std::size_t used = append_pair(0, field_value(field_a));
    append_pair(used, field_value2(field_b));
    return pair_buffer;
}

// A value of the form ddd.d is its tenths divided by ten: the division of two exact numbers is
// rounded once, to the double nearest the decimal, which is what atof gives for its text. A
// value beginning with X holds no number. Every other text goes to atof.
double field_number(int field) {
    const char* v = field_cut(field);
    if (v[0] == 'X') return 0.0;
    if (is_digit(byte_at(v, 0)) && is_digit(byte_at(v, 1)) && is_digit(byte_at(v, 2)) && v[3] == '.' &&
        is_digit(byte_at(v, 4)) && v[5] == '\0')
        return ((v[0] - '0') * 1000 + (v[1] - '0') * 100 + (v[2] - '0') * 10 + (v[4] - '0')) / 10.0;
    return std::atof(v);
}

// Reads like atol, but a number beyond 32 bits saturates at the nearest 32-bit limit.
int32_t field_long(int field) {
    const FieldText text = field_cut_text(field);
    const char* v = text.text;
    if (text.length == 8) {  // most often a compact date
        const uint64_t word = eight_digits::load(v);
        if (eight_digits::all_digits(word)) return static_cast<int32_t>(eight_digits::value(word));
    }
    if (text.length <= 9 && is_digit(byte_at(v, 0))) {
        // Leading digits, at most nine of them: no sign, no blank, and no value past 32 bits.
        int32_t value = 0;
        for (std::size_t k = 0; k < text.length && is_digit(byte_at(v, k)); ++k) value = value * 10 + (v[k] - '0');
        return value;
    }
    std::size_t i = 0;
    while (is_white(byte_at(v, i))) ++i;
    bool negative = false;
    if (v[i] == '+' || v[i] == '-') negative = v[i++] == '-';
    int64_t magnitude = 0;
    constexpr int64_t limit = int64_t{INT32_MAX} + 1;
    for (; is_digit(byte_at(v, i)); ++i)
        if (magnitude <= limit) magnitude = magnitude * 10 + (v[i] - '0');
    if (negative) return magnitude >= limit ? INT32_MIN : static_cast<int32_t>(-magnitude);
    return magnitude > INT32_MAX ? INT32_MAX : static_cast<int32_t>(magnitude);
}

// A start outside the value (past its end, or negative) examines nothing and so passes.
int chars_of_class(int field, int start, int count, const char* class_name) {
    const char* v = field_cut(field);
    const std::size_t n = std::strlen(v);
    if (n > LONGEST_CLASS_VALUE) return 0;
    if (start < 0 || count <= 0 || static_cast<std::size_t>(start) >= n) return 1;
    const CharClass cls = class_named(class_name);
    const EntryList& list = field_def(field).list;
    std::size_t end = static_cast<std::size_t>(start) + static_cast<std::size_t>(count);
    if (end > n) end = n;
    for (std::size_t i = static_cast<std::size_t>(start); i < end; ++i)
        if (!acceptable(byte_at(v, i), cls, list)) return 0;
    return 1;
}

int in_subject_list(const char* text) { return in_list(subject_list, text); }

int subject_code_ok(int field) { return value_in_list(subject_list, field_text(field)); }
