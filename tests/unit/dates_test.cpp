// Dates: the accepted forms, the canonical text, day numbers and differences.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "check_kit.h"
#include "engine/checks/dates.h"

using namespace check_kit;

namespace {

// Checks reading, formatting and comparing dates. The parsing tests first call activate(), put a
// text into the DATE field with put(), and then let parse_date, format_date and is_compact_date
// read that field, so these two steps must come before the checks. The day-number and leap-year
// tests need no field, and most of the difference tests pass their texts straight to date_diff.
// The tables hold the boundary cases: the year 1900, century years, the special value 99/99/9999
// and numbers too large for an int.
struct AcceptedCase {
    const char* value;
    // Initialised as year, month, day, while the separated texts put the day first: "5/1/1962"
    // gives {1962, 1, 5}.
    DateParts parts;
    const char* canonical;
};

class DateAccepted : public ::testing::TestWithParam<AcceptedCase> {};

TEST_P(DateAccepted, ParsesAndFormats) {
    activate();
    const AcceptedCase& c = GetParam();
    put(DATE, c.value);
    // Starts at -1, which no accepted date yields, so a parser that returned 1 without filling the
    // parts would fail the comparisons below.
    DateParts parts{-1, -1, -1};
    ASSERT_EQ(parse_date(DATE, &parts), 1) << c.value;
    EXPECT_EQ(parts.year, c.parts.year) << c.value;
    EXPECT_EQ(parts.month, c.parts.month) << c.value;
    EXPECT_EQ(parts.day, c.parts.day) << c.value;
    // The parts are optional: with a null pointer the call only tells whether the field holds a
    // date.
    EXPECT_EQ(parse_date(DATE, nullptr), 1) << c.value;
    EXPECT_STREQ(format_date(DATE), c.canonical);
}

// Slashes or hyphens separate day, month and year, and day and month may have one digit; eight
// bare digits run year, month, day, so "19620105" becomes 05/01/1962. The all-nines value is no
// calendar date but is accepted in the three forms, with parts {9999, 99, 99}.
INSTANTIATE_TEST_SUITE_P(
    Cases, DateAccepted,
    ::testing::Values(AcceptedCase{"05/11/1962", {1962, 11, 5}, "05/11/1962"},
                      AcceptedCase{"5/1/1962", {1962, 1, 5}, "05/01/1962"},
                      AcceptedCase{"5/11/1962", {1962, 11, 5}, "05/11/1962"},
                      AcceptedCase{"05/1/1962", {1962, 1, 5}, "05/01/1962"},
                      AcceptedCase{"05-11-1962", {1962, 11, 5}, "05/11/1962"},
                      AcceptedCase{"5-1-1962", {1962, 1, 5}, "05/01/1962"},
                      AcceptedCase{"5-11-1962", {1962, 11, 5}, "05/11/1962"},
                      AcceptedCase{"05-1-1962", {1962, 1, 5}, "05/01/1962"},
                      AcceptedCase{"19620105", {1962, 1, 5}, "05/01/1962"},
                      AcceptedCase{"19621105", {1962, 11, 5}, "05/11/1962"},
                      AcceptedCase{"29/02/2000", {2000, 2, 29}, "29/02/2000"},
                      AcceptedCase{"20040229", {2004, 2, 29}, "29/02/2004"},
                      AcceptedCase{"01/01/1900", {1900, 1, 1}, "01/01/1900"},
                      AcceptedCase{"31/12/9999", {9999, 12, 31}, "31/12/9999"},
                      AcceptedCase{"99991231", {9999, 12, 31}, "31/12/9999"},
                      AcceptedCase{"30/4/2004", {2004, 4, 30}, "30/04/2004"},
                      AcceptedCase{"99/99/9999", {9999, 99, 99}, "99/99/9999"},
                      AcceptedCase{"99-99-9999", {9999, 99, 99}, "99/99/9999"},
                      AcceptedCase{"99999999", {9999, 99, 99}, "99/99/9999"}));

class DateRejected : public ::testing::TestWithParam<const char*> {};

TEST_P(DateRejected, IsNoDate) {
    activate();
    put(DATE, GetParam());
    EXPECT_EQ(parse_date(DATE, nullptr), 0) << GetParam();
    EXPECT_STREQ(format_date(DATE), "") << GetParam();
    // Eight digits alone are not enough: "19000229" has the compact form but names a day that 1900
    // lacked.
    EXPECT_EQ(is_compact_date(DATE), 0) << GetParam();
}

// Among the near misses are mixed separators, blanks at either end, years before 1900 and values
// only partly made of nines. "05111962" fails because the compact form reads the year first, which
// makes the month 19.
INSTANTIATE_TEST_SUITE_P(Cases, DateRejected,
                         ::testing::Values("29/02/1900", "19000229", "31/04/2004", "00/01/2004", "01/13/2004",
                                           "1/1/1899", "01/01/04", "001/01/2004", "05/11-1962", "1962/11/05",
                                           "99/12/9999", "31/99/9999", "99/99/2005", " 05/11/1962", "05/11/1962 ",
                                           " 19621105", "19621105 ", "", "00000000", "20041301", "20040100",
                                           "18991231", "05.11.1962", "5/1/19620", "05111962", "2004-02-29",
                                           "99-99/9999", "99999998"));

TEST(DateParts, LeftAloneWhenNoFormMatchesAndZeroedWhenTheDateIsInvalid) {
    activate();
    DateParts parts{7, 7, 7};
    put(DATE, "05.11.1962");
    EXPECT_EQ(parse_date(DATE, &parts), 0);
    EXPECT_EQ(parts.year, 7);
    EXPECT_EQ(parts.month, 7);
    EXPECT_EQ(parts.day, 7);
    // The parts still hold 7 from the failed call above, so the zeros below can only come from
    // this call, whose text matches a form but names a 31 April.
    put(DATE, "31/04/2004");
    EXPECT_EQ(parse_date(DATE, &parts), 0);
    EXPECT_EQ(parts.year, 0);
    EXPECT_EQ(parts.month, 0);
    EXPECT_EQ(parts.day, 0);
}

TEST(CompactDate, NeedsTheCompactFormAndAValidDate) {
    activate();
    struct Case {
        const char* value;
        int expected;
    };
    // A digit conversion without a range check would take ':' as 10 and read "1962110:" as 10
    // November. Dropping the top bit of \xb9 gives '9', which would turn the last case into the
    // valid 20990101. The literals are split after \xb9 because the hex escape would otherwise
    // swallow the digits that follow.
    for (const Case& c : {Case{"99999999", 1}, Case{"19621105", 1}, Case{"20040229", 1}, Case{"99991231", 1},
                          Case{"19000101", 1},  // day number 0
                          Case{"05/11/1962", 0}, Case{"5-1-1962", 0}, Case{"19000229", 0}, Case{"1962110", 0},
                          // the characters next to the digits, and a digit with its top bit set
                          Case{"1962110:", 0}, Case{"1962110/", 0}, Case{"19621?05", 0}, Case{"1962\xb9" "105", 0},
                          Case{"209\xb9" "0101", 0}}) {
        put(DATE, c.value);
        EXPECT_EQ(is_compact_date(DATE), c.expected) << c.value;
    }
}

// Century years decide the matter: 2000 and 2400 divide by 400 and are leap, while 1900, 2100 and
// 2200 divide only by 100 and are not.
TEST(LeapYear, FollowsTheGregorianRule) {
    for (unsigned year : {1904u, 2000u, 2004u, 2400u}) EXPECT_EQ(is_leap_year(year), 1) << year;
    for (unsigned year : {1900u, 1901u, 2001u, 2100u, 2200u}) EXPECT_EQ(is_leap_year(year), 0) << year;
}

// Only the start of a year counts every fourth year as leap; inside a year February follows the
// Gregorian rule. So 31/12/1900 is 364 but 01/01/1901 is 366, and 01/01/2101 is 201 * 365 + 51 =
// 73416.
TEST(DayNumber, CountsEveryFourthYearAsLeap) {
    struct Case {
        int day, month, year, expected;
    };
    for (const Case& c : {Case{1, 1, 1900, 0}, Case{1, 3, 1900, 59}, Case{31, 12, 1900, 364},
                          Case{1, 1, 1901, 366}, Case{1, 1, 2000, 36525}, Case{1, 3, 2000, 36585},
                          Case{28, 2, 2100, 73108}, Case{1, 3, 2100, 73109}, Case{1, 1, 2101, 73416}})
        EXPECT_EQ(day_number(c.day, c.month, c.year), c.expected) << c.day << "/" << c.month << "/" << c.year;
    // Out-of-range arguments stay within the twelve months and within an int.
    EXPECT_EQ(day_number(1, 13, 1900), 365);
    // Months past the twelfth add nothing: 13 and 99 both give the 365 days of the whole of 1900.
    EXPECT_EQ(day_number(1, 99, 1900), 365);
    // No result is expected from these two calls; they are there to run the arithmetic at the
    // limits of int, where signed overflow would be undefined.
    day_number(1, 1, INT32_MAX);
    day_number(INT32_MIN, INT32_MIN, INT32_MIN);
}

struct DiffCase {
    // 1 subtracts the years, 2 the month numbers without regard to the year, 3 the day numbers.
    // Other kinds give 268435455, even for equal dates.
    int kind;
    const char* a;
    const char* b;
    int expected;
};

class DateDiff : public ::testing::TestWithParam<DiffCase> {};

TEST_P(DateDiff, SubtractsCanonicalDates) {
    const DiffCase& c = GetParam();
    EXPECT_EQ(date_diff(c.kind, c.a, c.b), c.expected) << c.kind << " " << c.a << " " << c.b;
}

// The result is a minus b. For 01/12/2000 and 31/01/1999, kind 1 gives 2000 - 1999 = 1 and kind 2
// gives 12 - 1 = 11. Kind 3 inherits the gap in the day numbers, so 31/12/1900 to 01/01/1901 is 2
// days.
INSTANTIATE_TEST_SUITE_P(
    Cases, DateDiff,
    ::testing::Values(DiffCase{3, "01/03/2000", "28/02/2000", 2}, DiffCase{3, "01/03/2100", "28/02/2100", 1},
                      DiffCase{3, "01/01/1901", "31/12/1900", 2}, DiffCase{3, "31/12/1900", "31/12/1900", 0},
                      DiffCase{3, "28/02/2000", "01/03/2000", -2}, DiffCase{3, "01/08/2005", "31/07/2005", 1},
                      DiffCase{3, "01/01/2005", "01/01/2004", 366}, DiffCase{3, "31/12/9999", "31/12/9999", 0},
                      DiffCase{3, "99/99/9999", "99/99/9999", 0},
                      DiffCase{1, "01/12/2000", "31/01/1999", 1}, DiffCase{2, "01/12/2000", "31/01/1999", 11},
                      DiffCase{1, "31/01/1999", "01/12/2000", -1}, DiffCase{2, "31/12/2005", "01/12/2000", 0},
                      // Every digit up to the first non-digit counts, up to the largest int.
                      DiffCase{1, "23/09/1900823468/", "15/07/1900", 1900821568},
                      DiffCase{1, "01/01/2147483647", "01/01/0", INT32_MAX},
                      DiffCase{1, "01/01/99999999999", "01/01/1900", INT32_MAX - 1900},
                      DiffCase{5, "01/12/2000", "31/01/1999", 268435455},
                      DiffCase{0, "01/12/2000", "31/01/1999", 268435455},
                      DiffCase{-1, "01/12/2000", "01/12/2000", 268435455},
                      DiffCase{4, "", "", 268435455}));

// The dates that the rules compare with, from the earliest to the latest.
const char* const ordinary_dates[] = {"01/01/1900", "31/12/1900", "01/01/1901", "29/02/2000", "31/07/2005",
                                      "28/02/2100", "01/03/2100", "01/01/9999", "31/12/9999"};

TEST(DateDiff, TheSpecialValueIsLaterThanEveryDate) {
    // Both argument orders are checked, as the sign must turn with them; the last date,
    // 31/12/9999, is the closest one to the special value.
    for (const char* date : ordinary_dates) {
        EXPECT_GT(date_diff(3, "99/99/9999", date), 0) << date;
        EXPECT_LT(date_diff(3, date, "99/99/9999"), 0) << date;
    }
}

TEST(DateDiff, NoTextThatIsNoDateEqualsADate) {
    // Kept in a named string because the loop below stores its c_str() pointer, which must stay
    // valid throughout.
    const std::string long_text(40, '9');
    for (const char* text : {"", "1/2/2004", "01/01/04", "31/04/2004", "00/00/0000", "01/01/1899", "99/12/9999",
                             "01/01/19000", "01-01-1900", "01/01/1900x", "xx/xx/xxxx", long_text.c_str()}) {
        // 01/01/1900 is the sharpest case: its day number is 0, so a malformed text that simply
        // counted as 0 would equal it.
        for (const char* date : ordinary_dates) EXPECT_NE(date_diff(3, text, date), 0) << text << " " << date;
        EXPECT_NE(date_diff(3, text, "99/99/9999"), 0) << text;
    }
}

TEST(DateDiff, AnInvalidFieldFailsTheCompactFormTestAgainstTheOpenEnd) {
    activate();
    put(DATE, "31/04/2004");
    // format_date yields an empty text for the invalid 31 April, and that must not compare equal
    // to the open end.
    EXPECT_NE(date_diff(3, format_date(DATE), "31/12/9999"), 0);
    put(DATE, "31/12/9999");
    EXPECT_EQ(date_diff(3, format_date(DATE), "31/12/9999"), 0);
    // The compact form reaches the comparison as 31/12/9999 too, since format_date rewrites it, so
    // the difference is 0 as for the slashed form.
    put(DATE, "99991231");
    EXPECT_EQ(date_diff(3, format_date(DATE), "31/12/9999"), 0);
}

TEST(DateDiff, ReadsLongTextsWithoutOverflow) {
    const std::string nines(300, '9');
    const std::string digits_after = "01/01/" + std::string(25, '9');
    // The results are not checked here; the loop takes the three valid kinds through a text
    // without separators and through a 25-digit year set against an empty text.
    for (int kind = 1; kind <= 3; ++kind) {
        date_diff(kind, nines.c_str(), "01/01/1900");
        date_diff(kind, digits_after.c_str(), "");
    }
    // The year stops at the largest int, so the difference keeps its sign; a wrapped value could
    // come out on the wrong side of zero.
    EXPECT_GT(date_diff(1, digits_after.c_str(), "01/01/1900"), 0);
    EXPECT_LT(date_diff(1, "", digits_after.c_str()), 0);
}

}  // namespace
