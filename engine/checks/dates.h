// Dates: parsing the accepted forms, the canonical dd/mm/yyyy text, and differences.
#pragma once

#include <array>
#include <cstdint>

#include "engine/run/run.h"

struct DateParts {
    int year;
    int month;
    int day;
};

constexpr int is_leap_year(unsigned year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0 ? 1 : 0; }

namespace date_numbers {

constexpr int month_lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// The days of the first k months of a year that is not a leap year, k from 0 to 12.
constexpr auto days_before_month = [] {
    std::array<int, 13> days{};
    for (std::size_t k = 1; k < days.size(); ++k) days[k] = days[k - 1] + month_lengths[k - 1];
    return days;
}();

// 99/99/9999: one day after 31 December 9999.
constexpr bool is_special(int day, int month, int year) { return day == 99 && month == 99 && year == 9999; }

constexpr int month_length(int month, int year) {
    if (month == 2 && is_leap_year(static_cast<unsigned>(year))) return 29;
    return month_lengths[month - 1];
}

// A day, month and year of the valid range: an ordinary date, or the special value.
constexpr bool is_valid_date(int day, int month, int year) {
    if (year < 1900 || year > 9999) return false;
    if (is_special(day, month, year)) return true;
    if (month < 1 || month > 12) return false;
    return day >= 1 && day <= month_length(month, year);
}

}  // namespace date_numbers

// Every year from 1900 counts 366 days when divisible by four, so 1900 and 2100 count 366.
// Months past the twelfth add nothing more; the result saturates at the limits of an int.
constexpr int day_number(int day, int month, int year) {
    long long days = 0;
    if (year > 1900) {
        const long long years = static_cast<long long>(year) - 1900;
        const long long fourth_years = (static_cast<long long>(year) - 1) / 4 - 1899 / 4;
        days = years * 365 + fourth_years;
    }
    const int months_before = month < 1 ? 0 : month > 13 ? 12 : month - 1;
    days += date_numbers::days_before_month[static_cast<std::size_t>(months_before)];
    if (months_before >= 2 && is_leap_year(static_cast<unsigned>(year))) ++days;
    days += static_cast<long long>(day) - 1;
    if (days > INT32_MAX) return INT32_MAX;
    if (days < INT32_MIN) return INT32_MIN;
    return static_cast<int>(days);
}

namespace date_numbers {

// The order of a day, month and year: the day number of a valid date, one day after
// 31/12/9999 for 99/99/9999, and -1 for anything else.
constexpr long long order_of_parts(int day, int month, int year) {
    if (!is_valid_date(day, month, year)) return -1;
    return is_special(day, month, year) ? day_number(31, 12, 9999) + 1LL : day_number(day, month, year);
}

}  // namespace date_numbers

// The order of a date text under date_diff's kind 3: the day number of a canonical valid date
// (dd/mm/yyyy), one day after 31/12/9999 for 99/99/9999, and -1 for any other text.
constexpr long long date_text_order(const char* text) {
    for (int i = 0; i < 10; ++i) {
        const bool ok = (i == 2 || i == 5) ? text[i] == '/' : text[i] >= '0' && text[i] <= '9';
        if (!ok) return -1;
    }
    if (text[10] != '\0') return -1;
    const auto d = [text](int i) { return text[i] - '0'; };
    const int day = d(0) * 10 + d(1);
    const int month = d(3) * 10 + d(4);
    const int year = d(6) * 1000 + d(7) * 100 + d(8) * 10 + d(9);
    return date_numbers::order_of_parts(day, month, year);
}

// A date literal whose order is worked out when the program is compiled.
struct DateLiteral {
    long long order;
    consteval DateLiteral(const char* text) : order(date_text_order(text)) {}  // NOLINT: a literal converts
};

int parse_date(int field, DateParts* parts);
int date_diff(int kind, const char* a, const char* b);
const char* format_date(int field);
// date_diff(3, format_date(field), date), without writing the field's canonical text.
int date_diff_field(int field, const char* date);

// The order of a field's date under kind 3, as date_order gives it for the field's canonical
// text (format_date): -1 for a field that is no valid date. Kept per field while a line is
// open, since the rules of a record ask about the same date fields many times.
struct KeptOrder {
    uint64_t line;
    long long order;
};
extern KeptOrder kept_orders[KEPT_FIELDS];
long long read_field_date_order(int field);
inline long long field_date_order(int field) {
    if (open_line != 0 && static_cast<unsigned>(field) < KEPT_FIELDS && kept_orders[field].line == open_line)
        return kept_orders[field].order;
    return read_field_date_order(field);
}
inline int date_diff_field(int field, DateLiteral date) { return static_cast<int>(field_date_order(field) - date.order); }
int is_compact_date(int field);
