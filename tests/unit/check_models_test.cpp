// The code-table lookup and the number reading against their plain definitions: a scan with
// memcmp over each entry, and atof.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/checks/checks.h"
#include "engine/checks/dates.h"
#include "kits/contract/contract_kit.h"
#include "tests/unit/test_kit.h"
#include "tests/test_random.h"

namespace {

// A text of six or more characters is refused before the scan, which keeps the n + 1 bytes
// compared within one six-byte entry. Those bytes include the text's own NUL, so "A" matches the
// entry "A" but not "AB". An empty text gives 0, because the first byte of an entry before the
// ending one is not NUL.
int model_in_code_table(const char* text, CodeTable table) {
    const std::size_t n = strnlen(text, 6);
    if (n >= 6) return 0;
    for (std::size_t i = 0; table[i][0] != '\0'; ++i)
        if (std::memcmp(table[i], text, n + 1) == 0) return 1;
    return 0;
}

TEST(InCodeTable, AgreesWithAByteScanOnRandomTablesAndTexts) {
    TestRandom next(99);
    // Entries draw on all four characters, NUL included, while texts draw on the first three
    // alone, so a text's length is the one chosen for it. So small an alphabet makes matches
    // frequent.
    const char alphabet[] = {'A', 'B', '1', '\0'};
    for (int round = 0; round < 300; ++round) {
        // Entries of any bytes, NUL-padded or not, then the ending entry.
        std::vector<char> bytes;
        const unsigned entries = next() % 40;
        for (unsigned e = 0; e < entries; ++e) {
            char entry[6];
            for (char& c : entry) c = alphabet[next() % 4];
            // A leading NUL would end the table at this entry and hide the ones after it. Later
            // NULs stay, so an entry may hold stray bytes after its text, which must not affect
            // the match.
            if (entry[0] == '\0') entry[0] = 'A';
            bytes.insert(bytes.end(), entry, entry + 6);
        }
        bytes.insert(bytes.end(), 6, '\0');
        // The pointer is taken after the last insert, since a growing vector may move its bytes.
        const auto table = reinterpret_cast<CodeTable>(bytes.data());
        for (int t = 0; t < 60; ++t) {
            char text[9] = {};
            const unsigned length = next() % 8;
            for (unsigned k = 0; k < length; ++k) text[k] = alphabet[next() % 3];
            ASSERT_EQ(in_code_table(text, table), model_in_code_table(text, table)) << text;
        }
        for (unsigned e = 0; e < entries; ++e) {  // every entry's own text, up to its first NUL
            // The seventh byte stays NUL, so an entry that fills all six bytes still gives a
            // terminated text. At six characters the model answers 0 for it.
            char text[7] = {};
            std::memcpy(text, bytes.data() + 6 * e, 6);
            ASSERT_EQ(in_code_table(text, table), model_in_code_table(text, table)) << text;
        }
    }
}

TEST(FieldNumber, ReadsEveryProportionAsAtofDoes) {
    active_kit = contract::kit;
    FLD& field = field_def(contract::CCPROP1);
    const uint32_t position = field.position;
    // The value is read from the start of the line buffer for the length of this test. The field
    // definition outlives the test, so its old position is put back at the end.
    field.position = 0;
    auto number_of = [](const std::string& text) {
        // Clearing the whole buffer ends the text and removes what a longer one left: "1e2"
        // written over " 12.5" would otherwise stand as "1e2.5".
        std::memset(line_buffer, 0, LINE_BUFFER_SIZE);
        std::memcpy(line_buffer, text.data(), text.size());
        return field_number(contract::CCPROP1);
    };
    char text[16];
    for (int tenths = 0; tenths <= 9999; ++tenths) {
        // Tenths of 125 give "012.5", so the loop covers 000.0 to 999.9. The comparison is exact:
        // the very same double is expected, not a near one.
        std::snprintf(text, sizeof text, "%03d.%d", tenths / 10, tenths % 10);
        ASSERT_EQ(number_of(text), std::atof(text)) << text;
    }
    for (const char* other : {"XXXXX", "X1.5", "12.5", " 12.5", "1e2", "-03.5", "inf", "0x1A", "", "99.99"})
        EXPECT_EQ(number_of(other), std::atof(other)) << other;
    // NaN does not compare equal even to itself, so this text cannot go through the EXPECT_EQ
    // above.
    EXPECT_TRUE(std::isnan(number_of("NAN")));
    field.position = position;
    test_kit::activate();
}

}  // namespace

namespace {

// Puts a text into the contract record's STARTCON as a comma-separated value.
const char* as_startcon(const std::string& text) {
    std::memset(line_buffer, 0, LINE_BUFFER_SIZE);
    std::memcpy(line_buffer, text.data(), text.size());
    // This overwrites the field's position, so a test saves the old one before its first call here
    // and restores it when done.
    field_def(contract::STARTCON).position = 0;
    return line_buffer;
}

TEST(FormatDate, WritesEveryAcceptedDateAsPrintfDoes) {
    active_kit = contract::kit;
    const uint32_t position = field_def(contract::STARTCON).position;
    char text[16], expected[16];
    // 1900 and 2100 are not leap years, 2000 is one by the rule of 400 and 2004 by the rule of 4.
    // 1900 and 9999 are the first and last years the model below accepts.
    for (int year : {1900, 1901, 1999, 2000, 2004, 2100, 9999})
        for (int month = 1; month <= 12; ++month)
            for (int day = 1; day <= 31; ++day) {
                std::snprintf(text, sizeof text, "%04d%02d%02d", year, month, day);
                as_startcon(text);
                DateParts parts{};
                // Every month is tried with 31 days, so impossible dates such as 20010231 come up.
                // They are passed over here, as only the format of accepted dates is compared.
                if (!parse_date(contract::STARTCON, &parts)) continue;
                std::snprintf(expected, sizeof expected, "%02i/%02i/%04i", parts.day, parts.month, parts.year);
                ASSERT_STREQ(format_date(contract::STARTCON), expected) << text;
            }
    // The loops stop at month 12 and never reach the special value. The cases after it show single
    // digits padded to two, and an impossible date giving an empty text.
    as_startcon("99999999");
    EXPECT_STREQ(format_date(contract::STARTCON), "99/99/9999");
    as_startcon("5-1-1962");
    EXPECT_STREQ(format_date(contract::STARTCON), "05/01/1962");
    as_startcon("31/04/2004");
    EXPECT_STREQ(format_date(contract::STARTCON), "");
    field_def(contract::STARTCON).position = position;
    test_kit::activate();
}

// The date a matched text holds, read as the parts are read, within the valid range.
bool model_valid(const std::string& text) {
    int day, month, year;
    // The text must already have matched a pattern, so that it has either two separators or eight
    // digits. In "5-1-1962" atoi stops at each separator and reads 5, 1 and 1962. With one
    // separator the second search would give npos, and adding 1 would wrap to the start of the
    // text.
    if (text.find_first_of("/-") != std::string::npos) {
        day = std::atoi(text.c_str());
        const std::size_t first = text.find_first_of("/-");
        month = std::atoi(text.c_str() + first + 1);
        year = std::atoi(text.c_str() + text.find_first_of("/-", first + 1) + 1);
    } else {
        year = std::atoi(text.substr(0, 4).c_str());
        month = std::atoi(text.substr(4, 2).c_str());
        day = std::atoi(text.substr(6, 2).c_str());
    }
    if (year < 1900 || year > 9999) return false;
    // The special date has to be accepted before the month test, which would refuse month 99.
    if (day == 99 && month == 99 && year == 9999) return true;
    if (month < 1 || month > 12) return false;
    static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // For 29/02/1900 the year divides by 100 but not by 400, so February keeps 28 days and the
    // date is refused.
    return day >= 1 && day <= (month == 2 && leap ? 29 : lengths[month - 1]);
}

// parse_date accepts a text exactly when one of its nine patterns matches it and the date is
// valid; texts of digits and separators of every length around the patterns' own.
TEST(ParseDate, TriesEveryPatternThatCanMatch) {
    active_kit = contract::kit;
    const uint32_t position = field_def(contract::STARTCON).position;
    // Each pattern fixes the number of digits, so one and two digit days and months need four
    // patterns for each separator. A text that mixes separators, such as 12-3/2004, matches none
    // of them.
    static const char* const patterns[] = {"nn?/nn?/nnnn", "n?/n?/nnnn", "n?/nn?/nnnn", "nn?/n?/nnnn", "nn?-nn?-nnnn",
                                           "n?-n?-nnnn",   "n?-nn?-nnnn", "nn?-n?-nnnn", "nnnnnnnn"};
    TestRandom next(5);
    int accepted = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        // Lengths run from 5 to 12, on both sides of the 8 to 10 characters the patterns take.
        const unsigned length = 5 + next() % 8;
        for (unsigned k = 0; k < length; ++k) {
            const unsigned pick = next() % 12;
            // Half of the digits are held to 0, 1 or 2, which makes valid days and months more
            // likely than evenly drawn digits would.
            text += pick < 9 ? static_cast<char>('0' + (next() % 2 == 0 ? next() % 3 : next() % 10)) : pick < 11 ? '/' : '-';
        }
        as_startcon(text);
        bool some_pattern = false;
        for (const char* p : patterns) some_pattern = some_pattern || match_pattern(text.c_str(), p);
        const int parsed = parse_date(contract::STARTCON, nullptr);
        ASSERT_EQ(parsed, some_pattern && model_valid(text) ? 1 : 0) << text;
        accepted += parsed;
    }
    // Without at least one accepted text, the agreement above would have been shown for refusals
    // alone.
    EXPECT_GT(accepted, 0);
    field_def(contract::STARTCON).position = position;
    test_kit::activate();
}

}  // namespace

namespace {

// Asked again and in any order, parse_date and date_diff answer as the first time: the parts
// stay untouched when no pattern matches and are cleared for a matched date that is invalid.
TEST(ParseDate, AnswersTheSameWhenAskedAgain) {
    active_kit = contract::kit;
    const uint32_t position = field_def(contract::STARTCON).position;
    const struct {
        const char* text;
        int result;
        DateParts parts;
    } cases[] = {
        {"19620105", 1, {1962, 1, 5}}, {"19620106", 1, {1962, 1, 6}},  // the same but for the last character
        {"5/1/1962", 1, {1962, 1, 5}}, {"31/04/2004", 0, {0, 0, 0}},
        {"abc", 0, {7, 7, 7}},         {"99999999", 1, {9999, 99, 99}}, {"29/02/1900", 0, {0, 0, 0}},
    };
    for (int round = 0; round < 3; ++round)
        for (const auto& c : cases) {
            as_startcon(c.text);
            // The sevens tell untouched parts from cleared ones: "abc" must leave 7, 7, 7, while
            // 31/04/2004 must give zeros.
            DateParts parts{7, 7, 7};
            ASSERT_EQ(parse_date(contract::STARTCON, &parts), c.result) << c.text << " round " << round;
            EXPECT_EQ(parts.year, c.parts.year) << c.text;
            EXPECT_EQ(parts.month, c.parts.month) << c.text;
            EXPECT_EQ(parts.day, c.parts.day) << c.text;
        }
    for (int round = 0; round < 3; ++round) {
        // The result is 2 because 29 February 2000 lies between the two dates.
        EXPECT_EQ(date_diff(3, "01/03/2000", "28/02/2000"), 2);
        EXPECT_EQ(date_diff(3, "", "31/12/9999"), date_diff(3, "", "31/12/9999"));
        EXPECT_NE(date_diff(3, "", "31/12/9999"), 0);
        EXPECT_EQ(date_diff(1, "01/12/2000", "31/01/1999"), 1);
        // Kind 2 subtracts the month numbers alone, 12 - 1 = 11; the years do not enter into it.
        EXPECT_EQ(date_diff(2, "01/12/2000", "31/01/1999"), 11);
        EXPECT_GT(date_diff(3, "99/99/9999", "31/12/9999"), 0);
    }
    field_def(contract::STARTCON).position = position;
    test_kit::activate();
}

}  // namespace

namespace {

// date_diff as its definition reads: the texts copied, their third and sixth characters cut,
// day, month and year read from their places; kind 3 orders canonical valid dates by day
// number, the special value after every date, and any other text before every date.
struct ModelDate {
    long long day, month, year;
    long long order;
};

ModelDate model_date(const std::string& text) {
    // Cutting to 31 characters and padding to 32 keeps a NUL at the end and makes every fixed
    // position readable, even for an empty text.
    std::string copy = text.substr(0, 31);
    const bool ten = copy.size() == 10;
    copy.resize(32, '\0');
    bool canonical = ten && copy[2] == '/' && copy[5] == '/';
    for (int i = 0; canonical && i < 10; ++i)
        if (i != 2 && i != 5 && (copy[i] < '0' || copy[i] > '9')) canonical = false;
    // The form is judged before this line, since the cut removes the slashes it looks for.
    // "1/1/2004" is not canonical, and its fixed places read as day 1, month 0 and year 4.
    copy[2] = copy[5] = '\0';
    // Digits are added only until the value passes INT32_MAX, so the 64-bit sum cannot overflow,
    // and the result is then held at that limit. A place without a digit reads as 0.
    auto reading = [&](std::size_t at) {
        long long v = 0;
        for (; copy[at] >= '0' && copy[at] <= '9'; ++at)
            if (v <= INT32_MAX) v = v * 10 + (copy[at] - '0');
        return v > INT32_MAX ? INT32_MAX : v;
    };
    ModelDate d{reading(0), reading(3), reading(6), -1};
    const int day = static_cast<int>(d.day), month = static_cast<int>(d.month), year = static_cast<int>(d.year);
    if (!canonical || year < 1900 || year > 9999) return d;
    if (day == 99 && month == 99 && year == 9999) {
        d.order = day_number(31, 12, 9999) + 1LL;
        return d;
    }
    static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // An impossible date keeps its order of -1 but also its readings, so 31/04/2004 still counts
    // as year 2004 for kind 1.
    if (month < 1 || month > 12 || day < 1 || day > (month == 2 && leap ? 29 : lengths[month - 1])) return d;
    d.order = day_number(day, month, year);
    return d;
}

TEST(DateDiff, AgreesWithTheReadingByPosition) {
    TestRandom next(31);
    auto random_text = [&] {
        char text[16];
        if (next() % 2 == 0) {  // canonical in form, valid or not
            // Days 0 to 39, months 0 to 14 and years 1890 to 2189 fall on both sides of the valid
            // limits.
            std::snprintf(text, sizeof text, "%02u/%02u/%04u", next() % 40, next() % 15, 1890 + next() % 300);
            if (next() % 20 == 0) std::snprintf(text, sizeof text, "99/99/9999");
            return std::string(text);
        }
        std::string t;
        const unsigned length = next() % 13;
        for (unsigned k = 0; k < length; ++k) t += "0123456789//-"[next() % 13];
        return t;
    };
    for (int round = 0; round < 20000; ++round) {
        const std::string a = random_text(), b = random_text();
        const ModelDate ma = model_date(a), mb = model_date(b);
        ASSERT_EQ(date_diff(1, a.c_str(), b.c_str()), static_cast<int>(ma.year - mb.year)) << a << " " << b;
        ASSERT_EQ(date_diff(2, a.c_str(), b.c_str()), static_cast<int>(ma.month - mb.month)) << a << " " << b;
        // Two texts that are not dates both have order -1 and differ by 0.
        ASSERT_EQ(date_diff(3, a.c_str(), b.c_str()), static_cast<int>(ma.order - mb.order)) << a << " " << b;
    }
}

}  // namespace

namespace {

static_assert(DateLiteral{"31/12/9999"}.order == day_number(31, 12, 9999));
static_assert(DateLiteral{"99/99/9999"}.order == day_number(31, 12, 9999) + 1LL);
// The first text has the canonical form but April has 30 days; the second is a real date without
// its padding zeros. Both therefore get -1.
static_assert(DateLiteral{"31/04/2004"}.order == -1 && DateLiteral{"1/1/2004"}.order == -1);

// A date field against a fixed date, read from its day order (kept while the line is open),
// gives what date_diff gives for the field's canonical text, and a text's order is the one
// date_diff reads.
TEST(DateDiffField, AgreesWithDateDiffOfTheCanonicalText) {
    active_kit = contract::kit;
    const uint32_t position = field_def(contract::STARTCON).position;
    TestRandom next(77);
    // The same forms serve as field and as fixed date. A compact or dashed text can be a valid
    // field value, yet as the fixed date it is not canonical and has order -1.
    auto random_text = [&] {
        char text[16];
        switch (next() % 4) {
            case 0: std::snprintf(text, sizeof text, "%04u%02u%02u", 1890 + next() % 300, next() % 15, next() % 40); break;
            case 1: std::snprintf(text, sizeof text, "%02u/%02u/%04u", next() % 40, next() % 15, 1890 + next() % 300); break;
            case 2: std::snprintf(text, sizeof text, "%u-%u-%04u", next() % 40, next() % 15, 1890 + next() % 300); break;
            default: std::snprintf(text, sizeof text, "%s", next() % 2 ? "99999999" : "99/99/9999"); break;
        }
        return std::string(text);
    };
    for (int round = 0; round < 20000; ++round) {
        const std::string field = random_text(), date = random_text();
        EXPECT_EQ(date_text_order(date.c_str()), model_date(date).order) << date;
        as_startcon(field);
        const bool open = round % 2 == 0;
        // The line is opened after the new text is written and closed before the next round
        // replaces it, so an order kept for one text is not used for another.
        if (open) views_begin_line();
        const int expected = date_diff(3, format_date(contract::STARTCON), date.c_str());
        // On an open line the second call may be answered from the kept order, and it must equal
        // the first.
        for (int again = 0; again < 2; ++again)
            ASSERT_EQ(date_diff_field(contract::STARTCON, date.c_str()), expected) << field << " " << date;
        if (open) views_end_line();
    }
    field_def(contract::STARTCON).position = position;
    test_kit::activate();
}

}  // namespace
