// Dates: the nine accepted forms of a date field, the canonical dd/mm/yyyy text, day numbers
// counted from 1 January 1900, and differences between canonical texts.
#include <array>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "engine/checks/checks.h"
#include "engine/checks/dates.h"
#include "engine/checks/eight_digits.h"
#include "engine/run/run.h"

namespace {

// Tried in this order; the first eight are day first, the last is the compact yyyymmdd.
constexpr const char* date_patterns[] = {
    "nn?/nn?/nnnn", "n?/n?/nnnn", "n?/nn?/nnnn", "nn?/n?/nnnn",
    "nn?-nn?-nnnn", "n?-n?-nnnn", "n?-nn?-nnnn", "nn?-n?-nnnn",
    "nnnnnnnn",
};

// The length of text that each pattern can match: its length less one for each '?'. A text of
// any other length fails the pattern's length rule, so parse_date tries only patterns of the
// text's own length.
constexpr std::size_t text_length_of(const char* pattern) {
    std::size_t length = 0;
    for (; *pattern != '\0'; ++pattern)
        if (*pattern != '?') ++length;
    return length;
}
constexpr auto date_pattern_lengths = [] {
    std::array<std::size_t, std::size(date_patterns)> lengths{};
    for (std::size_t i = 0; i < lengths.size(); ++i) lengths[i] = text_length_of(date_patterns[i]);
    return lengths;
}();


// The last few answers of a pure reading of a short text, kept by the text itself: rules ask
// the same date field several times a record. Only texts of up to
// KEY_SIZE - 1 characters are kept, as keys padded with NULs and compared as two words; any
// other text is read afresh.
template <typename Answer>
class RecentAnswers {
public:
    static constexpr std::size_t KEY_SIZE = 16;
    static constexpr std::size_t SLOTS = 4;

    struct Key {
        uint64_t words[2];
        bool usable;
    };
    static Key key_of(const char* text, std::size_t length) {
        Key key{{0, 0}, length < KEY_SIZE};
        if (key.usable) std::memcpy(key.words, text, length);
        return key;
    }

    const Answer* find(const Key& key) const {
        if (!key.usable) return nullptr;
        for (const Slot& slot : slots_)
            if (slot.used && slot.key[0] == key.words[0] && slot.key[1] == key.words[1]) return &slot.answer;
        return nullptr;
    }
    void keep(const Key& key, const Answer& answer) {
        if (!key.usable) return;
        Slot& slot = slots_[next_];
        next_ = (next_ + 1) % SLOTS;
        slot.key[0] = key.words[0];
        slot.key[1] = key.words[1];
        slot.answer = answer;
        slot.used = true;
    }

private:
    struct Slot {
        uint64_t key[2];
        Answer answer;
        bool used;
    };
    Slot slots_[SLOTS] = {};
    std::size_t next_ = 0;
};

using date_numbers::is_special;
using date_numbers::is_valid_date;
using date_numbers::order_of_parts;

// Digits read by date_diff stop adding once the number passes the largest int, which a longer
// run of digits reads as: any text reads without overflow, and two readings (never negative)
// subtract within an int.
constexpr long long LARGEST_READING = INT32_MAX;

constexpr std::size_t DIFF_BUFFER_SIZE = 32;
constexpr std::size_t CANONICAL_LENGTH = 10;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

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

namespace {

// What parse_date makes of one text: no pattern matched (the parts are left untouched), a
// pattern matched but the date is not valid (the parts are cleared), or a valid date.
struct ParseAnswer {
    enum Outcome { NO_PATTERN, INVALID, VALID } outcome;
    DateParts parts;
};
RecentAnswers<ParseAnswer> recent_parses;

// Eight digits: the compact form yyyymmdd, which matches no other form (they hold separators).
bool is_compact_text(const char* v, std::size_t length) {
    return length == 8 && eight_digits::all_digits(eight_digits::load(v));
}

ParseAnswer parse_text(const char* v, std::size_t length) {
    const bool compact = is_compact_text(v, length);
    bool matched = compact;
    for (std::size_t i = 0; !matched && i < std::size(date_patterns); ++i)
        if (date_pattern_lengths[i] == length && match_pattern(v, date_patterns[i])) {
            matched = true;
            break;
        }
    if (!matched) return {ParseAnswer::NO_PATTERN, {}};
    int day;
    int month;
    int year;
    if (!compact && std::strpbrk(v, "/-") != nullptr) {
        const char* p = v;
        day = read_digits(p, &p);
        month = read_digits(p + 1, &p);
        year = read_digits(p + 1, &p);
    } else {
        year = (v[0] - '0') * 1000 + (v[1] - '0') * 100 + (v[2] - '0') * 10 + (v[3] - '0');
        month = (v[4] - '0') * 10 + (v[5] - '0');
        day = (v[6] - '0') * 10 + (v[7] - '0');
    }
    if (!is_valid_date(day, month, year)) return {ParseAnswer::INVALID, {0, 0, 0}};
    return {ParseAnswer::VALID, {year, month, day}};
}

}  // namespace

int parse_date(int field, DateParts* parts) {
    const char* v = field_value(field);
    const std::size_t length = std::strlen(v);
    const auto key = RecentAnswers<ParseAnswer>::key_of(v, length);
    const ParseAnswer* kept = recent_parses.find(key);
    const ParseAnswer answer = kept != nullptr ? *kept : parse_text(v, length);
    if (kept == nullptr) recent_parses.keep(key, answer);
    if (answer.outcome != ParseAnswer::NO_PATTERN && parts != nullptr) *parts = answer.parts;
    return answer.outcome == ParseAnswer::VALID ? 1 : 0;
}

namespace {

// A text in the canonical form, the form the rules pass, read at once: the digits at their
// places give what the reading by position gives. Any other text takes the general reading.
DiffDate diff_date_of(char* copy, const char* text) {
    const auto d = [text](int i) { return text[i] - '0'; };
    bool canonical = true;  // tested from the first character on, so never past the text's NUL
    for (int i = 0; canonical && i < static_cast<int>(CANONICAL_LENGTH); ++i)
        canonical = (i == 2 || i == 5) ? text[i] == '/' : is_digit(text[i]);
    if (!canonical || text[CANONICAL_LENGTH] != '\0') return read_diff_date(copy, text);
    DiffDate date{d(0) * 10 + d(1), d(3) * 10 + d(4), d(6) * 1000 + d(7) * 100 + d(8) * 10 + d(9), false};
    date.canonical = is_valid_date(static_cast<int>(date.day), static_cast<int>(date.month), static_cast<int>(date.year));
    return date;
}

}  // namespace

int date_diff(int kind, const char* a, const char* b) {
    const DiffDate first = diff_date_of(diff_a, a);
    const DiffDate second = diff_date_of(diff_b, b);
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
    if (parse_date(field, &parts)) {
        // "%02i/%02i/%04i" written digit by digit: an accepted date has a day and a month of 1 to
        // 99 and a year of 1900 to 9999, so every part fills its width exactly.
        const auto digit = [](int value) { return static_cast<char>('0' + value % 10); };
        formatted[0] = digit(parts.day / 10);
        formatted[1] = digit(parts.day);
        formatted[2] = '/';
        formatted[3] = digit(parts.month / 10);
        formatted[4] = digit(parts.month);
        formatted[5] = '/';
        formatted[6] = digit(parts.year / 1000);
        formatted[7] = digit(parts.year / 100);
        formatted[8] = digit(parts.year / 10);
        formatted[9] = digit(parts.year);
        formatted[10] = '\0';
    }
    return formatted;
}

KeptOrder kept_orders[KEPT_FIELDS];

long long read_field_date_order(int field) {
    const FieldText v = field_text(field);
    long long order = -1;
    if (is_compact_text(v.text, v.length)) {
        const auto d = [&v](int i) { return v.text[i] - '0'; };
        order = order_of_parts(d(6) * 10 + d(7), d(4) * 10 + d(5), d(0) * 1000 + d(1) * 100 + d(2) * 10 + d(3));
    } else {
        const ParseAnswer answer = parse_text(v.text, v.length);
        if (answer.outcome == ParseAnswer::VALID)
            order = order_of_parts(answer.parts.day, answer.parts.month, answer.parts.year);
    }
    if (open_line != 0 && static_cast<unsigned>(field) < KEPT_FIELDS) kept_orders[field] = {open_line, order};
    return order;
}

int date_diff_field(int field, const char* date) { return static_cast<int>(field_date_order(field) - date_text_order(date)); }

// Exactly eight digits (the pattern "nnnnnnnn") that parse as a valid date.
int is_compact_date(int field) {
    const FieldText v = field_text(field);
    return is_compact_text(v.text, v.length) && field_date_order(field) >= 0 ? 1 : 0;
}
