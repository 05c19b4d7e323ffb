// The words the person rules are written in: value comparisons, the X-fill that marks a
// field as not applicable, the country switches, digit tests on characters and the date
// tests. Each reads the record through the views and is done with a view before it returns.
#pragma once

#include <cstdint>
#include <cstring>

#include "engine/checks/checks.h"
#include "engine/checks/dates.h"
#include "engine/checks/rule_words.h"
#include "engine/run/run.h"
#include "engine/run/switches.h"

namespace person {

inline bool england() { return country_is(1) != 0; }
inline bool scotland() { return country_is(2) != 0; }
inline bool wales() { return country_is(3) != 0; }
inline bool northern_ireland() { return country_is(4) != 0; }

// Up to count characters from character k of the value (counted from 1), read as field_part
// reads: from the field's start, not stopped by its end. The character just past a value is
// its closing NUL, so rules that test from left to right fail there; only when -j passes over
// such a failure does a later test read on into the text of the following fields.
inline const char* chars_from(int field, int k, int count) { return field_part(field, k - 1, count); }

// Character k of the value, counted from 1, read the same way.
inline char char_at(int field, int k) { return field_char(field, k - 1); }

// Characters first to last (counted from 1) are all digits, tested from left to right, so a
// value too short fails at its end.
inline bool digits_at(int field, int first, int last) {
    for (int k = first; k <= last; ++k) {
        const char c = char_at(field, k);
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// Characters first to last (counted from 1) are all the letter c.
inline bool letters_at(int field, int first, int last, char c) {
    for (int k = first; k <= last; ++k)
        if (char_at(field, k) != c) return false;
    return true;
}

// Days from the date literal (dd/mm/yyyy) to the field's date: positive when the field is
// later. A field that is not a date formats as the empty text, which never gives 0.
inline int days_after(int field, DateLiteral date) { return date_diff_field(field, date); }

inline bool is_31_12_9999(int field) { return days_after(field, "31/12/9999") == 0; }
inline bool is_on(int field, DateLiteral date) { return days_after(field, date) == 0; }
inline bool before(int field, DateLiteral date) { return days_after(field, date) < 0; }
inline bool after(int field, DateLiteral date) { return days_after(field, date) > 0; }
inline bool on_or_before(int field, DateLiteral date) { return days_after(field, date) <= 0; }
inline bool on_or_after(int field, DateLiteral date) { return days_after(field, date) >= 0; }

inline bool compact_date(int field) { return is_compact_date(field) != 0; }

// The field read as a whole number and compared unsigned; for compact dates, date order.
inline uint32_t whole_number(int field) { return static_cast<uint32_t>(field_long(field)); }

}  // namespace person
