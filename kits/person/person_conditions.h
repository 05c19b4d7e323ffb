// The words the person rules are written in beside those both kits share (value comparisons,
// the X-fill that marks a field as not applicable, character tests): the country switches
// and the date tests. Each reads the record through the views and is done with a view
// before it returns.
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
