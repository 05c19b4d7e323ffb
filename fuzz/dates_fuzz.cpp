// The date operations over arbitrary texts.
// Input: the kind of difference, a second text, then the text of the date field.
// Properties: an accepted date lies in the valid range, formats as dd/mm/yyyy, and that text
// parses again to the same parts; a rejected one formats as the empty text; differences of
// canonical dates agree with a model of the day count, are antisymmetric, put the special
// value after every date, and a text that is no date is never 0 days from a valid one.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstring>
#include <string>

#include "engine/checks/checks.h"
#include "engine/checks/dates.h"
#include "fuzz_support.h"

namespace {

int leap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0 ? 1 : 0; }
int month_days(int month, int year) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && leap(year) ? 29 : days[month - 1];
}
long long model_day_number(int day, int month, int year) {
    long long n = 0;
    for (int y = 1900; y < year; ++y) n += y % 4 == 0 ? 366 : 365;
    for (int m = 1; m < month; ++m) n += month_days(m, year);
    return n + day - 1;
}

// Makes the text the value of field 0 of the test kit (comma-separated, so the whole text).
void set_field(const std::string& text) {
    std::memset(line_buffer, 0, LINE_BUFFER_SIZE);
    std::memcpy(line_buffer, text.data(), text.size() < 1023 ? text.size() : 1023);
    field_def(0).position = 0;
}

bool special(const DateParts& p) { return p.day == 99 && p.month == 99 && p.year == 9999; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    fuzz::activate_kit(2);
    run_settings.input_format = FORMAT_CSV;
    const int kind = in.ConsumeIntegralInRange(-1, 5);
    std::string other = in.ConsumeRandomLengthString(31);
    other.resize(std::strlen(other.c_str()));
    std::string text = in.ConsumeRemainingBytesAsString();
    text.resize(std::strlen(text.c_str()));

    set_field(text);
    DateParts parts{-7, -7, -7};
    const int accepted = parse_date(0, &parts);
    FUZZ_CHECK(accepted == parse_date(0, nullptr));
    const std::string formatted = format_date(0);
    const int compact = is_compact_date(0);
    std::string canonical;
    if (!accepted) {
        FUZZ_CHECK(parts.year == -7 || (parts.year == 0 && parts.month == 0 && parts.day == 0));
        FUZZ_CHECK(formatted.empty());
        FUZZ_CHECK(compact == 0);
    } else {
        FUZZ_CHECK(parts.year >= 1900 && parts.year <= 9999);
        FUZZ_CHECK(special(parts) || (parts.month >= 1 && parts.month <= 12 && parts.day >= 1 &&
                                      parts.day <= month_days(parts.month, parts.year)));
        char expected[16];
        std::snprintf(expected, sizeof expected, "%02i/%02i/%04i", parts.day, parts.month, parts.year);
        FUZZ_CHECK(formatted == expected);
        FUZZ_CHECK(compact == (text.size() == 8 && text.find_first_not_of("0123456789") == std::string::npos ? 1 : 0));
        // The canonical text parses again to the same date and formats to itself.
        canonical = formatted;
        set_field(canonical);
        DateParts again{};
        FUZZ_CHECK(parse_date(0, &again) == 1);
        FUZZ_CHECK(again.year == parts.year && again.month == parts.month && again.day == parts.day);
        FUZZ_CHECK(format_date(0) == canonical);
        FUZZ_CHECK(date_diff(3, canonical.c_str(), canonical.c_str()) == 0);
        FUZZ_CHECK(date_diff(3, "99/99/9999", canonical.c_str()) > 0 || special(parts));
        FUZZ_CHECK(date_diff(3, "", canonical.c_str()) != 0);
        if (!special(parts)) {
            FUZZ_CHECK(day_number(parts.day, parts.month, parts.year) ==
                       model_day_number(parts.day, parts.month, parts.year));
            FUZZ_CHECK(date_diff(3, canonical.c_str(), "01/01/1900") ==
                       model_day_number(parts.day, parts.month, parts.year));
        }
    }

    // Differences: any other kind is the marker; canonical pairs are antisymmetric.
    const int d = date_diff(kind, text.substr(0, 31).c_str(), other.c_str());
    if (kind < 1 || kind > 3) FUZZ_CHECK(d == 268435455);
    set_field(other);
    DateParts second{};
    if (accepted && parse_date(0, &second)) {
        const std::string b = format_date(0);
        for (int k = 1; k <= 3; ++k)
            FUZZ_CHECK(date_diff(k, canonical.c_str(), b.c_str()) == -date_diff(k, b.c_str(), canonical.c_str()));
        FUZZ_CHECK(date_diff(1, canonical.c_str(), b.c_str()) == parts.year - second.year);
        FUZZ_CHECK(date_diff(2, canonical.c_str(), b.c_str()) == parts.month - second.month);
        if (!special(parts) && !special(second))
            FUZZ_CHECK(date_diff(3, canonical.c_str(), b.c_str()) ==
                       model_day_number(parts.day, parts.month, parts.year) -
                           model_day_number(second.day, second.month, second.year));
    }
    if (accepted && other.size() < 10) FUZZ_CHECK(date_diff(3, other.c_str(), canonical.c_str()) != 0);

    // Leap years over the whole unsigned range (the rule repeats every 400 years).
    const unsigned year = static_cast<unsigned>(text.size() * 2654435761u + static_cast<std::size_t>(kind));
    FUZZ_CHECK(is_leap_year(year) == leap(static_cast<int>(year % 400u + 2000u)));
    return 0;
}
