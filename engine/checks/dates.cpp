// Dates: the nine accepted forms of a date field, the canonical dd/mm/yyyy text, day numbers
// counted from 1 January 1900, and differences between canonical texts.
#include <cstdio>
#include <cstring>
#include <iterator>

#include "engine/checks/checks.h"
#include "engine/checks/dates.h"
#include "engine/run/run.h"

namespace {

// Tried in this order; the first eight are day first, the last is the compact yyyymmdd.
constexpr const char* date_patterns[] = {
    "nn?/nn?/nnnn", "n?/n?/nnnn", "n?/nn?/nnnn", "nn?/n?/nnnn",
    "nn?-nn?-nnnn", "n?-n?-nnnn", "n?-nn?-nnnn", "nn?-n?-nnnn",
    "nnnnnnnn",
};

constexpr int month_lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

constexpr int SPECIAL_DAY = 99;
constexpr int SPECIAL_MONTH = 99;
constexpr int SPECIAL_YEAR = 9999;

// Digits read by date_diff stop adding once the number passes this, so any text reads
// without overflow and two readings subtract within an int.
constexpr long long LARGEST_READING = 999999999;

constexpr std::size_t DIFF_BUFFER_SIZE = 32;
constexpr std::size_t CANONICAL_LENGTH = 10;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_special(int day, int month, int year) {
    return day == SPECIAL_DAY && month == SPECIAL_MONTH && year == SPECIAL_YEAR;
}

int month_length(int month, int year) {
    if (month == 2 && is_leap_year(static_cast<unsigned>(year))) return 29;
    return month_lengths[month - 1];
}

// A day, month and year of the valid range: an ordinary date, or the special value.
bool is_valid_date(int day, int month, int year) {
    if (year < 1900 || year > 9999) return false;
    if (is_special(day, month, year)) return true;
    if (month < 1 || month > 12) return false;
    return day >= 1 && day <= month_length(month, year);
}

// Digits from text up to the first non-digit, as a number; *end is left after them.
int read_digits(const char* text, const char** end) {
    int value = 0;
    while (is_digit(*text) && value <= 9999) value = value * 10 + (*text++ - '0');
    while (is_digit(*text)) ++text;
    *end = text;
    return value;
}

long long read_reading(const char* text) {
    long long value = 0;
    for (; is_digit(*text); ++text)
        if (value <= LARGEST_READING) value = value * 10 + (*text - '0');
    return value > LARGEST_READING ? LARGEST_READING : value;
}

char diff_a[DIFF_BUFFER_SIZE];
char diff_b[DIFF_BUFFER_SIZE];
char formatted[40];

// One side of date_diff: the day, month and year read by position from a copy of the text
// whose separators are cut out, and whether the text is a canonical date at all.
struct DiffDate {
    long long day;
    long long month;
    long long year;
    bool canonical;
};

DiffDate read_diff_date(char* copy, const char* text) {
    std::memset(copy, 0, DIFF_BUFFER_SIZE);
    std::size_t n = 0;
    while (n < DIFF_BUFFER_SIZE - 1 && text[n] != '\0') {
        copy[n] = text[n];
        ++n;
    }
    bool canonical = n == CANONICAL_LENGTH && copy[2] == '/' && copy[5] == '/';
    for (std::size_t i = 0; canonical && i < CANONICAL_LENGTH; ++i)
        if (i != 2 && i != 5 && !is_digit(copy[i])) canonical = false;
    copy[2] = '\0';
    copy[5] = '\0';
    DiffDate date{read_reading(copy), read_reading(copy + 3), read_reading(copy + 6), false};
    date.canonical = canonical && is_valid_date(static_cast<int>(date.day), static_cast<int>(date.month),
                                                static_cast<int>(date.year));
    return date;
}

// The order of dates under kind 3: the day number of an ordinary date; the special value one
// day after 31 December 9999, later than every date; any text that is no canonical date -1,
// as day, month and year 0 would read, earlier than every date and equal to none.
long long date_order(const DiffDate& date) {
    if (!date.canonical) return -1;
    const int day = static_cast<int>(date.day);
    const int month = static_cast<int>(date.month);
    const int year = static_cast<int>(date.year);
    if (is_special(day, month, year)) return day_number(31, 12, 9999) + 1LL;
    return day_number(day, month, year);
}

}  // namespace

int parse_date(int field, DateParts* parts) {
    const char* v = field_value(field);
    bool matched = false;
    for (const char* pattern : date_patterns)
        if (match_pattern(v, pattern)) {
            matched = true;
            break;
        }
    if (!matched) return 0;
    if (parts != nullptr) *parts = DateParts{0, 0, 0};
    int day;
    int month;
    int year;
    if (std::strpbrk(v, "/-") != nullptr) {
        const char* p = v;
        day = read_digits(p, &p);
        month = read_digits(p + 1, &p);
        year = read_digits(p + 1, &p);
    } else {
        year = (v[0] - '0') * 1000 + (v[1] - '0') * 100 + (v[2] - '0') * 10 + (v[3] - '0');
        month = (v[4] - '0') * 10 + (v[5] - '0');
        day = (v[6] - '0') * 10 + (v[7] - '0');
    }
    if (!is_valid_date(day, month, year)) return 0;
    if (parts != nullptr) *parts = DateParts{year, month, day};
    return 1;
}

int is_leap_year(unsigned year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0 ? 1 : 0; }

// Every year from 1900 counts 366 days when divisible by four, so 1900 and 2100 count 366.
// Months past the twelfth add nothing more; the result saturates at the limits of an int.
int day_number(int day, int month, int year) {
    long long days = 0;
    if (year > 1900) {
        const long long years = static_cast<long long>(year) - 1900;
        const long long fourth_years = (static_cast<long long>(year) - 1) / 4 - 1899 / 4;
        days = years * 365 + fourth_years;
    }
    for (int m = 1; m < month && m <= 12; ++m) days += month_length(m, year);
    days += static_cast<long long>(day) - 1;
    if (days > INT32_MAX) return INT32_MAX;
    if (days < INT32_MIN) return INT32_MIN;
    return static_cast<int>(days);
}

int date_diff(int kind, const char* a, const char* b) {
    const DiffDate first = read_diff_date(diff_a, a);
    const DiffDate second = read_diff_date(diff_b, b);
    long long difference;
    switch (kind) {
        case 1: difference = first.year - second.year; break;
        case 2: difference = first.month - second.month; break;
        case 3: difference = date_order(first) - date_order(second); break;
        default: return 268435455;
    }
    return static_cast<int>(difference);
}

const char* format_date(int field) {
    formatted[0] = '\0';
    DateParts parts{};
    if (parse_date(field, &parts))
        std::snprintf(formatted, sizeof formatted, "%02i/%02i/%04i", parts.day, parts.month, parts.year);
    return formatted;
}

int is_compact_date(int field) {
    return match_pattern(field_value(field), "nnnnnnnn") && parse_date(field, nullptr) ? 1 : 0;
}
