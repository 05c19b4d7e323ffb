// Words that both kits' rule conditions are written in: a field holds a literal, one of a
// few literals, or its X-fill (the letter X as long as the field: it does not apply), and a
// text lies in a range in text order.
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
