// Words that both kits' rule conditions are written in: a field holds a literal, one of a
// few literals, or its X-fill (the letter X as long as the field: it does not apply), its
// k-th character is a digit or a given character, and a text lies in a range in text order.
#pragma once

#include <cstring>

#include "engine/run/run.h"

// The field's value equals the text exactly (case-sensitive, whole value).
template <std::size_t N>
inline bool is(int field, const char (&text)[N]) {
    const FieldText v = field_text(field);
    return v.length == N - 1 && std::memcmp(v.text, text, N - 1) == 0;
}

// The field's value equals one of the texts: is(field, text) for some text.
template <std::size_t... N>
inline bool is_one_of(int field, const char (&... texts)[N]) {
    const FieldText v = field_text(field);
    return ((v.length == N - 1 && std::memcmp(v.text, texts, N - 1) == 0) || ...);
}

// The field holds its X-fill: the letter X as many times as the field is long.
inline bool is_x_fill(int field) {
    const FieldText v = field_text(field);
    if (v.length != field_def(field).length) return false;
    for (std::size_t i = 0; i < v.length; ++i)
        if (v.text[i] != 'X') return false;
    return true;
}

// Characters are counted from 1 and read as field_part reads: from the field's start, not
// stopped by its end. The character just past a value is its closing NUL, so tests made from
// left to right fail there; only when -j passes over such a failure does a later test read
// on into the text of the following fields.

// Characters k to m of the field.
inline const char* chars(int field, int k, int m) { return field_part(field, k - 1, m - k + 1); }

// Character k of the field.
inline char char_at(int field, int k) { return field_char(field, k - 1); }

// Character k is the one-character text.
template <std::size_t N>
inline bool char_is(int field, int k, const char (&text)[N]) {
    static_assert(N == 2, "one character");
    return char_at(field, k) == text[0];
}

// "0" <= character k <= "9" in text order.
inline bool digit_at(int field, int k) {
    const char c = char_at(field, k);
    return c >= '0' && c <= '9';
}

// Characters first to last are all digits, tested from left to right.
inline bool digits_at(int field, int first, int last) {
    for (int k = first; k <= last; ++k)
        if (!digit_at(field, k)) return false;
    return true;
}

// Characters first to last are all the character c, tested from left to right.
inline bool chars_are(int field, int first, int last, char c) {
    for (int k = first; k <= last; ++k)
        if (char_at(field, k) != c) return false;
    return true;
}

// A condition of the line that the rules of several fields ask: answered once while a line
// is open (its fields do not change until it closes), and afresh on every call outside one.
template <bool (*condition)()>
bool once_per_line() {
    static uint64_t asked_on = 0;
    static bool answer = false;
    if (open_line != 0 && asked_on == open_line) return answer;
    answer = condition();
    asked_on = open_line;
    return answer;
}

// low <= text <= high in text order (bytes as unsigned, a beginning sorts first), so an
// empty text is never between two non-empty bounds.
inline bool between(const char* text, const char* low, const char* high) {
    return std::strcmp(text, low) >= 0 && std::strcmp(text, high) <= 0;
}
