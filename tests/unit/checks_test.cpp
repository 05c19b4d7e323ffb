// The value checks: each case puts a value into a field of a tiny kit and asks one check.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include <initializer_list>

#include "check_kit.h"
#include "engine/checks/checks.h"
#include "engine/checks/code_set.h"
#include "engine/checks/dates.h"
#include "engine/checks/rule_words.h"
#include "engine/refdata/refdata.h"
#include "tests/test_random.h"

using namespace check_kit;

namespace {

class Checks : public ::testing::Test {
protected:
    void SetUp() override { activate(); }
};

// ---- Lists -----------------------------------------------------------------------------------

const char* a_entries[] = {"A1", "A10"};

TEST_F(Checks, InListMatchesWholeEntriesOnly) {
    const EntryList list = list_of(a_entries);
    struct Case {
        const char* text;
        int expected;
    };
    for (const Case& c : {Case{"A1", 1}, Case{"A10", 1}, Case{"A", 0}, Case{"A100", 0}, Case{"a1", 0},
                          Case{"", 0}, Case{"A1 ", 0}})
        EXPECT_EQ(in_list(list, c.text), c.expected) << c.text;
    EXPECT_EQ(in_list(EntryList{}, "A1"), 0);
    EXPECT_EQ(in_list(EntryList{}, ""), 0);
}

TEST_F(Checks, InListGivesTheSameAnswerThroughTheIndex) {
    EntryList list{};
    for (int i = 0; i < 1000; ++i) list_add(list, std::string("A").append(std::to_string(i)).c_str());
    list_add(list, "A1");  // a repeat
    list_add(list, "ABCDEFGH");
    list_build_index(list);
    EXPECT_EQ(in_list(list, "ABCDEFGH"), 1);
    EXPECT_EQ(in_list(list, "ABCDEFG\xc8"), 0);  // the last character differs in its top bit alone
    EXPECT_EQ(in_list(list, "A1"), 1);
    EXPECT_EQ(in_list(list, "A999"), 1);
    EXPECT_EQ(in_list(list, "A"), 0);
    EXPECT_EQ(in_list(list, "A1000"), 0);
    EXPECT_EQ(in_list(list, "a1"), 0);
    EXPECT_EQ(in_list(list, ""), 0);
    list_release(list);
}

// Seven characters is the longest text packed into a key of its own: a list of such codes
// alone is indexed and asked like any other.
TEST_F(Checks, InListFindsSevenCharacterCodesThroughTheIndex) {
    EntryList list{};
    for (int i = 0; i < 16; ++i) list_add(list, std::string("CODE").append(std::to_string(100 + i)).c_str());
    list_build_index(list);
    ASSERT_NE(list_index_of(list), nullptr);
    EXPECT_EQ(in_list(list, "CODE100"), 1);
    EXPECT_EQ(in_list(list, "CODE115"), 1);
    EXPECT_EQ(in_list(list, "CODE116"), 0);
    EXPECT_EQ(in_list(list, "CODE10"), 0);
    list_release(list);
}

// The index against the scan, on small and large lists of short (packed) and long texts, the
// empty text and repeated entries among them, asked twice (a large list keeps what it found lately), and with
// texts that hold a NUL inside their length.
TEST_F(Checks, IndexAnswersAsTheScanForEveryKindOfText) {
    TestRandom next(5);
    auto random_text = [&] {
        std::string t;
        const unsigned length = next() % 13;
        for (unsigned k = 0; k < length; ++k) t += "AB01X~"[next() % 6];
        return t;
    };
    for (const int entries : {5, 3000}) {
        EntryList indexed{};
        std::vector<std::string> texts;
        for (int i = 0; i < entries; ++i) {
            texts.push_back(i % 10 == 9 ? std::string(texts[next() % texts.size()]) : random_text());  // repeats, long ones too
            list_add(indexed, texts.back().c_str());
        }
        list_build_index(indexed);
        std::vector<const char*> same_items(indexed.items, indexed.items + indexed.count);  // an array of its own: no index
        const EntryList scanned{indexed.count, indexed.count, same_items.data()};
        ASSERT_NE(list_index_of(indexed), nullptr);
        ASSERT_EQ(list_index_of(scanned), nullptr);
        for (int round = 0; round < 20000; ++round) {
            std::string probe = next() % 2 ? texts[next() % texts.size()] : random_text();
            if (next() % 10 == 0 && !probe.empty()) probe[next() % probe.size()] = '\0';
            for (int again = 0; again < 2; ++again)
                ASSERT_EQ(list_contains(indexed, probe.data(), probe.size()), list_contains(scanned, probe.data(), probe.size()))
                    << entries << " entries, probe of " << probe.size() << " characters, round " << round;
        }
        list_release(indexed);
    }
}

TEST_F(Checks, ValidEntryReadsTheWholeValueAgainstTheFieldsOwnList) {
    fields[CAMPID].list = list_of(a_entries);
    put(CAMPID, "A10");  // longer than the one-character field: the whole value is compared
    EXPECT_EQ(valid_entry(CAMPID), 1);
    put(CAMPID, "A");
    EXPECT_EQ(valid_entry(CAMPID), 0);
    put(INSTID, "A1");  // another field's list is empty
    EXPECT_EQ(valid_entry(INSTID), 0);
}

// With the line open the value is read where it stands in the line, the bytes after it (here
// the start of a longer entry) left out, up to the last bytes of the line buffer.
TEST_F(Checks, ValidEntryOfAnOpenLineTakesTheValueAloneWhereverItStands) {
    EntryList list{};
    for (const char* entry : {"AB", "ABC", "X", "ABCDEFG"}) list_add(list, entry);
    list_build_index(list);
    fields[CAMPID].list = list;
    for (std::size_t at = LINE_BUFFER_SIZE - 20; at < LINE_BUFFER_SIZE - 1; ++at) {
        for (const char* text : {"AB", "ABC", "X", "A", "", "ABCDEF"}) {
            const std::size_t length = std::strlen(text);
            if (at + length >= LINE_BUFFER_SIZE) continue;
            std::memset(line_buffer, 'C', sizeof line_buffer);
            std::memcpy(line_buffer + at, text, length);
            line_buffer[at + length] = '\0';
            fields[CAMPID].position = static_cast<uint32_t>(at);
            const std::string value = text;
            const int expected = value == "AB" || value == "ABC" || value == "X" ? 1 : 0;
            views_begin_line();
            EXPECT_EQ(valid_entry(CAMPID), expected) << text << " at " << at;
            views_end_line();
            EXPECT_EQ(valid_entry(CAMPID), expected) << text << " at " << at << ", line closed";
        }
    }
    fields[CAMPID].list = EntryList{};
    list_release(list);
    std::memset(line_buffer, 0, sizeof line_buffer);
}

const char* subject_entries[] = {"100001", "101"};

TEST_F(Checks, SubjectCodesComeFromTheSubjectList) {
    const EntryList saved = subject_list;
    subject_list = list_of(subject_entries);
    EXPECT_EQ(in_subject_list("101"), 1);
    EXPECT_EQ(in_subject_list("10"), 0);
    EXPECT_EQ(in_subject_list("1010"), 0);
    put(TEXT, "100001");
    EXPECT_EQ(subject_code_ok(TEXT), 1);
    put(TEXT, "10000");
    EXPECT_EQ(subject_code_ok(TEXT), 0);
    subject_list = saved;
}

// ---- Numbers and texts -----------------------------------------------------------------------

struct RangeRow {
    int field;
    const char* value;
    uint32_t low;
    uint32_t high;
    int expected;
};

using RangeCheck = int (*)(int, uint32_t, uint32_t);

struct RangeCase {
    RangeCheck check;
    RangeRow row;
};

std::vector<RangeCase> rows_of(RangeCheck check, std::initializer_list<RangeRow> rows) {
    std::vector<RangeCase> cases;
    for (const RangeRow& row : rows) cases.push_back({check, row});
    return cases;
}

class RangeChecks : public ::testing::TestWithParam<RangeCase> {};

TEST_P(RangeChecks, JudgeTheValueWithinBounds) {
    activate();
    const RangeRow& r = GetParam().row;
    put(r.field, r.value);
    EXPECT_EQ(GetParam().check(r.field, r.low, r.high), r.expected) << r.value << " in " << r.low << ".." << r.high;
}

// Digits only, zero-padded to the declared length.
INSTANTIATE_TEST_SUITE_P(
    NumInRange, RangeChecks,
    ::testing::ValuesIn(rows_of(
        num_in_range, {RangeRow{NUM4, "0001", 1, 9999, 1}, RangeRow{NUM4, "9999", 1, 9999, 1},
             RangeRow{NUM4, "1", 1, 9999, 0},       // not zero-padded
             RangeRow{NUM4, "00 1", 1, 9999, 0},    // a blank inside
             RangeRow{NUM4, " 001", 1, 9999, 0},    // a leading blank
             RangeRow{NUM4, "001 ", 1, 9999, 0},    // a trailing blank
             RangeRow{NUM4, "+001", 1, 9999, 0}, RangeRow{NUM4, "-001", 0, 9999, 0},
             RangeRow{NUM4, "01.5", 0, 9999, 0}, RangeRow{NUM4, "0000", 1, 9999, 0},
             RangeRow{NUM4, "00012", 1, 9999, 0},   // longer than the field
             RangeRow{NUM4, "", 0, 9999, 0}, RangeRow{NUM4, "0010", 5, 10, 1},
             RangeRow{NUM4, "0011", 5, 10, 0}, RangeRow{NUM4, "0004", 5, 10, 0},
             RangeRow{NUM10, "4294967295", 0, UINT32_MAX, 1},
             RangeRow{NUM10, "4294967296", 0, UINT32_MAX, 0},  // must not wrap to 0
             RangeRow{NUM10, "9999999999", 0, UINT32_MAX, 0}})));

// A bounded length of printable bytes, 0x7F included.
INSTANTIATE_TEST_SUITE_P(
    TextLenOk, RangeChecks,
    ::testing::ValuesIn(rows_of(
        text_len_ok, {RangeRow{TEXT, "", 1, 35, 0}, RangeRow{TEXT, "", 0, 35, 1},
             RangeRow{TEXT, "Senior lecturer", 1, 35, 1}, RangeRow{TEXT, "a\tb", 1, 35, 0},
             RangeRow{TEXT, "a\x1f", 1, 35, 0}, RangeRow{TEXT, "caf\xe9", 1, 35, 0},
             RangeRow{TEXT, "\x80", 1, 35, 0}, RangeRow{TEXT, "a\x7f", 1, 35, 1},
             RangeRow{TEXT, "12345678901234567890123456789012345", 1, 35, 1},
             RangeRow{TEXT, "123456789012345678901234567890123456", 1, 35, 0},
             RangeRow{TEXT, "I01", 3, 3, 1}, RangeRow{TEXT, "I0", 3, 3, 0}})));

// Three digits, a full stop and a digit, read in tenths.
INSTANTIATE_TEST_SUITE_P(
    DecimalInRange, RangeChecks,
    ::testing::ValuesIn(rows_of(
        decimal_in_range, {RangeRow{DEC, "100.0", 0, 1000, 1}, RangeRow{DEC, "100.1", 0, 1000, 0},
             RangeRow{DEC, "1.000", 0, 1000, 0}, RangeRow{DEC, "012.5", 0, 1000, 1},
             RangeRow{DEC, "012.5", 126, 1000, 0}, RangeRow{DEC, "12.5", 0, 1000, 0},
             RangeRow{DEC, "012.50", 0, 1000, 0}, RangeRow{DEC, "000.0", 0, 1000, 1},
             RangeRow{DEC, "000.0", 1, 1000, 0}, RangeRow{DEC, "000.1", 1, 1000, 1},
             RangeRow{DEC, "-12.5", 0, 1000, 0}, RangeRow{DEC, "01a.5", 0, 1000, 0},
             RangeRow{DEC, "012 5", 0, 1000, 0}, RangeRow{DEC, "XXXXX", 0, 1000, 0},
             RangeRow{DEC, "", 0, 1000, 0}})));

struct TextCase {
    const char* value;
    int expected;
};

class CheckDigit : public ::testing::TestWithParam<TextCase> {};

TEST_P(CheckDigit, WeighsTheFirstTwelveCharacters) {
    activate();
    put(STAFFID, GetParam().value);
    EXPECT_EQ(check_digit_ok(STAFFID), GetParam().expected) << GetParam().value;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CheckDigit,
    ::testing::Values(TextCase{"XX12345678907", 1}, TextCase{"1234567890128", 1}, TextCase{"0000000000000", 1},
                      TextCase{"1234567890127", 0},   // wrong check digit
                      TextCase{"X012345678907", 1},   // an 'X' adds nothing
                      TextCase{"1X12345678906", 1},   // 'X' in the second place, sum 224
                      TextCase{"1X12345678907", 0}, TextCase{"12X4567890123", 0},  // 'X' in the third place
                      TextCase{"12X0000000003", 0},   // the check digit that an 'X' counted as nothing would give
                      TextCase{"xX12345678907", 0},   // lower-case x
                      TextCase{"123456789012X", 0},   // 'X' as the check digit
                      TextCase{"123456789012", 0},    // shorter than the field
                      TextCase{"120012345677", 0},    // shorter, and the last digit checks the eleven before it
                      TextCase{"XX123456789070", 1},  // the cut view: judged on its first 13 characters
                      TextCase{"", 0}, TextCase{"12345 7890128", 0},
                      TextCase{"12345678:0128", 0}, TextCase{"1234567890/28", 0}));  // next to the digits

TEST_F(Checks, FieldNumberReadsTheCutValueLikeAtof) {
    struct Case {
        const char* value;
        double expected;
    };
    for (const Case& c : {Case{"012.5", 12.5}, Case{"XXXXX", 0.0}, Case{" 1e2", 100.0}, Case{"-3.5x", -3.5},
                          Case{"", 0.0}, Case{"12.3456", 12.34}}) {
        put(DEC, c.value);
        EXPECT_DOUBLE_EQ(field_number(DEC), c.expected) << c.value;
    }
}

TEST_F(Checks, FieldLongReadsTheCutValueLikeAtol) {
    struct Case {
        int field;
        const char* value;
        int32_t expected;
    };
    for (const Case& c : {Case{LONG, "20040731", 20040731}, Case{LONG, "200407319", 20040731},
                          Case{LONG, "abc", 0}, Case{LONG, "", 0}, Case{LONG, " 12x", 12}, Case{LONG, "+7", 7},
                          Case{LONG, "-1", -1}, Case{LONG, "XXXXXXXX", 0},
                          // eight characters, read at once when all are digits
                          Case{LONG, "00000001", 1}, Case{LONG, "99999999", 99999999}, Case{LONG, "1234567X", 1234567},
                          Case{LONG, " 1234567", 1234567}, Case{LONG, "-1234567", -1234567}, Case{LONG, "1234:678", 1234},
                          Case{LONG, "1234/678", 1234}, Case{LONG, ":2345678", 0}, Case{LONG, "?2345678", 0},
                          Case{LONG, "1234567\xb9", 1234567}, Case{LONG, "\xb1" "2345678", 0},
                          Case{WIDE, "2147483647", INT32_MAX}, Case{WIDE, "-2147483648", INT32_MIN},
                          // beyond 32 bits: saturates at the nearest limit
                          Case{WIDE, "2147483648", INT32_MAX}, Case{WIDE, "-2147483649", INT32_MIN},
                          Case{WIDE, "99999999999999999999999", INT32_MAX},
                          Case{WIDE, "-99999999999999999999999", INT32_MIN}}) {
        put(c.field, c.value);
        EXPECT_EQ(field_long(c.field), c.expected) << c.value;
    }
    put(LONG, "-1");  // a minus sign reads as a very large number when compared unsigned
    EXPECT_EQ(static_cast<uint32_t>(field_long(LONG)), UINT32_MAX);
}

// ---- Patterns ----------------------------------------------------------------------------------

struct PatternCase {
    const char* text;
    const char* pattern;
    int expected;
};

class MatchPattern : public ::testing::TestWithParam<PatternCase> {};

TEST_P(MatchPattern, FollowsThePatternLanguage) {
    const PatternCase& c = GetParam();
    EXPECT_EQ(match_pattern(c.text, c.pattern), c.expected) << '"' << c.text << "\" ~ \"" << c.pattern << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MatchPattern,
    ::testing::Values(PatternCase{"12/3/2004", "nn?/n?/nnnn", 1}, PatternCase{"12/3/2004", "nn?/nn?/nnnn", 0},
                      PatternCase{"12-3/2004", "nn?-n?/nnnn", 1}, PatternCase{"12/3/2004", "nn?-n?/nnnn", 0},
                      PatternCase{"", "", 1}, PatternCase{"a", "", 0}, PatternCase{"", "n", 0},
                      PatternCase{"a1", "CA", 1}, PatternCase{"1a", "Cn", 0}, PatternCase{"Z9", "AA", 1},
                      PatternCase{"-", "A", 0}, PatternCase{" ", "w", 1}, PatternCase{"\t", "w", 1},
                      PatternCase{"\r", "w", 1}, PatternCase{"_", "w", 0},
                      // class letters are case-sensitive
                      PatternCase{"1", "N", 0}, PatternCase{"a", "a", 0}, PatternCase{"a", "c", 0},
                      PatternCase{" ", "W", 0},
                      // a literal must follow '?' or '\'
                      PatternCase{"/", "/", 0}, PatternCase{"/", "?/", 1}, PatternCase{"/", "\\/", 0},
                      PatternCase{"?", "\\?", 1}, PatternCase{"x", "\\?", 0}, PatternCase{"a", "\\a", 0},
                      PatternCase{"?", "??", 0}, PatternCase{"", "??", 1},
                      PatternCase{"12", "nn?", 1},      // the walk ends with the text
                      PatternCase{"ab", "\\a?", 0},     // '?' with no literal after it
                      PatternCase{"ab", "A", 0}, PatternCase{"a", "AA", 0},
                      PatternCase{"\xe9", "A", 0}, PatternCase{"\xb2", "n", 0}, PatternCase{"\xa0", "w", 0}));

TEST_F(Checks, FieldMatchesReadsTheWholeValue) {
    put(CAMPID, "1234567");
    EXPECT_EQ(field_matches(CAMPID, "nnnnnnn"), 1);
    EXPECT_EQ(field_matches(CAMPID, "n"), 0);
}

// ---- Code tables -------------------------------------------------------------------------------

constexpr char codes[][6] = {"0175X", "1001", "1", "1001", ""};
constexpr char empty_first[][6] = {"", "1001", ""};

TEST_F(Checks, InCodeTableNeedsAnExactCode) {
    struct Case {
        const char* text;
        int expected;
    };
    for (const Case& c : {Case{"0175X", 1}, Case{"1001", 1}, Case{"1", 1}, Case{"0175A", 0}, Case{"0175", 0},
                          Case{"100", 0}, Case{"10011", 0}, Case{"0175X1", 0}, Case{"0175X0175X", 0},
                          Case{"", 0}})
        EXPECT_EQ(in_code_table(c.text, codes), c.expected) << c.text;
    EXPECT_EQ(in_code_table("1001", empty_first), 0);
    EXPECT_EQ(in_code_table("", empty_first), 0);
}

TEST_F(Checks, FieldPairJoinsTwoValues) {
    load_record({{INSTID, "0175"}, {CAMPID, "X"}});
    EXPECT_STREQ(field_pair(INSTID, CAMPID), "0175X");
    EXPECT_EQ(in_code_table(field_pair(INSTID, CAMPID), codes), 1);
    load_record({{INSTID, "ABCDEF"}, {CAMPID, "G"}});
    EXPECT_STREQ(field_pair(INSTID, CAMPID), "ABCDEFG");
    load_record({{INSTID, ""}, {CAMPID, ""}});
    EXPECT_STREQ(field_pair(INSTID, CAMPID), "");
}

TEST_F(Checks, FieldPairLongerThanSevenMatchesNoCode) {
    constexpr char prefixes[][6] = {"0", "01", "017", "0175", "01750", "X", ""};
    for (const auto& [a, b] : {std::pair{"01750175", "X"}, std::pair{"0175", "0175XXXX"},
                               std::pair{"0175XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX", "XXXXXXXXXXXXXXXXXXXXXXXXXXXXX"}}) {
        load_record({{INSTID, a}, {CAMPID, b}});
        const char* joined = field_pair(INSTID, CAMPID);
        EXPECT_LE(std::strlen(joined), 7u);
        EXPECT_EQ(in_code_table(joined, prefixes), 0) << a << b;
        EXPECT_EQ(in_code_table(joined, codes), 0) << a << b;
    }
}

// ---- Character classes -------------------------------------------------------------------------

struct ClassCase {
    const char* value;
    int start;
    int count;
    const char* class_name;
    int expected;
};

class CharsOfClass : public ::testing::TestWithParam<ClassCase> {};

const char* class_entries[] = {"1A", "2-"};

TEST_P(CharsOfClass, ExaminesUpToCountCharactersFromStart) {
    activate();
    const ClassCase& c = GetParam();
    fields[CLASS].list = list_of(class_entries);
    put(CLASS, c.value);
    EXPECT_EQ(chars_of_class(CLASS, c.start, c.count, c.class_name), c.expected)
        << c.value << " from " << c.start << " count " << c.count << " " << c.class_name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CharsOfClass,
    ::testing::Values(ClassCase{"12A", 2, 1, "Alpha", 1}, ClassCase{"123", 2, 1, "Alpha", 0},
                      ClassCase{"123", 3, 1, "Alpha", 1},    // at the end: nothing examined
                      ClassCase{"123", 10, 1, "Alpha", 1},   // past the end: nothing examined
                      ClassCase{"123", -1, 1, "Alpha", 1},   // before the start: nothing examined
                      ClassCase{"123", 0, 0, "Alpha", 1}, ClassCase{"AB", 0, 10, "Alpha", 1},
                      ClassCase{"AB9", 0, 3, "Alpha", 0}, ClassCase{"AB9", 0, 2, "Alpha", 1},
                      ClassCase{"aZ9", 0, 3, "Alpha9", 1}, ClassCase{"AB8", 0, 3, "Alpha9", 0},
                      ClassCase{"A1b", 0, 3, "AlphaNum", 1}, ClassCase{"A 1", 0, 3, "AlphaNum", 0},
                      ClassCase{"A 1", 0, 3, "AlphaNumSp", 1}, ClassCase{"A-1", 0, 3, "AlphaNumSp", 0},
                      ClassCase{"A\xe9", 0, 2, "AlphaNum", 0},
                      // the list's characters are '1', 'A', '2' and '-'
                      ClassCase{"b-2", 0, 3, "List", 1}, ClassCase{"A9", 0, 2, "List", 0},
                      ClassCase{"A3", 0, 2, "List", 0}, ClassCase{"A9-", 0, 3, "List9", 1},
                      ClassCase{"A93", 0, 3, "List9", 0}, ClassCase{"A9", 0, 2, "Other", 1},
                      ClassCase{"A9", 0, 2, "alpha", 1},  // names are case-sensitive: this is "other"
                      ClassCase{"0123456789012345678901234567890123456789", 0, 1, "AlphaNum", 1},
                      ClassCase{"01234567890123456789012345678901234567890", 0, 1, "AlphaNum", 0},
                      ClassCase{"01234567890123456789012345678901234567890", 0, 0, "Alpha", 0}));

TEST_F(Checks, ListClassesWithAnEmptyListAcceptLettersOnly) {
    put(CLASS, "AB");
    EXPECT_EQ(chars_of_class(CLASS, 0, 2, "List"), 1);
    EXPECT_EQ(chars_of_class(CLASS, 0, 2, "List9"), 1);
    put(CLASS, "A9");
    EXPECT_EQ(chars_of_class(CLASS, 0, 2, "List"), 0);
    EXPECT_EQ(chars_of_class(CLASS, 0, 2, "List9"), 0);
}

const char* digit_entries[] = {"7"};
const char* dash_entries[] = {"-"};

TEST_F(Checks, ListClassesFollowEachFieldsOwnList) {
    fields[CLASS].list = list_of(digit_entries);
    fields[TEXT].list = list_of(dash_entries);
    put(CLASS, "A7");
    EXPECT_EQ(chars_of_class(CLASS, 0, 2, "List"), 1);
    put(TEXT, "A7");
    EXPECT_EQ(chars_of_class(TEXT, 0, 2, "List"), 0);
    put(TEXT, "A-");
    EXPECT_EQ(chars_of_class(TEXT, 0, 2, "List"), 1);
    put(CLASS, "A-");
    EXPECT_EQ(chars_of_class(CLASS, 0, 2, "List"), 0);
}

TEST_F(Checks, ListClassesSeeAListFilledAnew) {
    static const char* items[] = {"7"};
    fields[CLASS].list = list_of(items);
    put(CLASS, "A7");
    EXPECT_EQ(chars_of_class(CLASS, 0, 2, "List"), 1);
    items[0] = "-";  // the same list and array, holding another text
    EXPECT_EQ(chars_of_class(CLASS, 0, 2, "List"), 0);
    items[0] = "7";
}

// ---- Any bytes -----------------------------------------------------------------------------------

// Every check on values of every length and byte, written straight into the line so that no
// splitter shapes them: under the sanitizers a read outside a buffer fails the test.
TEST_F(Checks, EveryCheckIsSafeOnArbitraryBytes) {
    static const char* entries[] = {"A", "B1", "XXXX"};
    for (FLD& f : fields) f.list = list_of(entries);
    std::mt19937 random(71062);
    for (int round = 0; round < 400; ++round) {
        std::memset(line_buffer, 0, sizeof line_buffer);
        const std::size_t length = round < 200 ? random() % 48 : random() % (LINE_BUFFER_SIZE - 1);
        for (std::size_t i = 0; i < length; ++i) line_buffer[i] = static_cast<char>(1 + random() % 255);
        line_length = static_cast<uint32_t>(length);
        for (int field = 0; field < FIELDS; ++field) {
            fields[field].position = static_cast<uint32_t>(random() % 8);
            valid_entry(field);
            num_in_range(field, 0, UINT32_MAX);
            text_len_ok(field, 0, UINT32_MAX);
            decimal_in_range(field, 0, UINT32_MAX);
            check_digit_ok(field);
            field_matches(field, "nn?/nn?/nnnn");
            match_pattern(field_value(field), field_value2(field));
            in_code_table(field_value(field), codes);
            in_code_table(field_pair(field, (field + 1) % FIELDS), codes);
            EXPECT_LE(std::strlen(field_pair(field, field)), 7u);
            field_number(field);
            field_long(field);
            for (const char* name : {"Alpha", "Alpha9", "AlphaNum", "AlphaNumSp", "List", "List9", "x"})
                chars_of_class(field, static_cast<int>(random() % 60) - 5, static_cast<int>(random() % 60), name);
            subject_code_ok(field);
            DateParts parts{};
            parse_date(field, &parts);
            is_compact_date(field);
            date_diff(3, format_date(field), field_value(field));
            date_diff(1, field_value(field), field_value2(field));
        }
    }
}

}  // namespace

namespace {

// The indexed code tables give exactly the answer of the scan, for every entry of the kits'
// tables and for texts that are near them.
TEST(CodeSet, AgreesWithTheScanOfTheSameTable) {
    static const char small[][6] = {"1", "2B", "XX", "1001", "1001", "AB\0CD", {'A', 'B', 'C', 'D', 'E', 'F'}, ""};
    const CodeSet set{small};
    for (const char* text : {"1", "2B", "XX", "1001", "AB", "ABCDE", "ABCDEF", "", "2", "1001 ", "X", "100"})
        EXPECT_EQ(in_code_table(text, set), in_code_table(text, small)) << text;

    static const char ended_at_once[][6] = {"", "1"};
    EXPECT_EQ(in_code_table("1", CodeSet{ended_at_once}), 0);

    // Sixteen codes, as many as the smallest index has slots: a text that is none of them
    // is still answered.
    static const char sixteen[][6] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", ""};
    const CodeSet sixteen_set{sixteen};
    for (const char* text : {"A", "P", "Q", "AB", "1"})
        EXPECT_EQ(in_code_table(text, sixteen_set), in_code_table(text, sixteen)) << text;

    char text[8] = {};
    static const char many[][6] = {"0001A", "0001S", "0175X", "1205", "3001", ""};
    const CodeSet many_set{many};
    for (unsigned i = 0; i < 20000; ++i) {
        std::snprintf(text, sizeof text, "%04u%c", i % 4000, "ASX\0"[i % 4]);
        ASSERT_EQ(in_code_table(text, many_set), in_code_table(text, many)) << text;
    }
}

// A field's view in the line is packed from one word there: the characters after the value
// count for nothing, up to the last bytes of the line buffer.
TEST(CodeSet, TakesAViewInTheLineWithoutTheCharactersAfterIt) {
    static const char line_codes[][6] = {"2B", "XX", "1001", "0175X", ""};
    const CodeSet set{line_codes};
    for (std::size_t at = LINE_BUFFER_SIZE - 16; at + 5 <= LINE_BUFFER_SIZE; ++at) {
        std::memset(line_buffer, 'X', sizeof line_buffer);
        std::memcpy(line_buffer + at, "1001B", 5);
        EXPECT_EQ(set.contains(FieldText{line_buffer + at, 4}), 1) << at;
        EXPECT_EQ(set.contains(FieldText{line_buffer + at, 3}), 0) << at;
        EXPECT_EQ(set.contains(FieldText{line_buffer + at, 5}), 0) << at;
    }
    std::memcpy(line_buffer + LINE_BUFFER_SIZE - 6, "0175X", 5);  // a code of five, the longest
    EXPECT_EQ(set.contains(FieldText{line_buffer + LINE_BUFFER_SIZE - 6, 5}), 1);
    std::memset(line_buffer, 0, sizeof line_buffer);
}

int line_condition_calls = 0;
bool counted_condition() {
    ++line_condition_calls;
    return field_text(CAMPID).length == 2;
}

// Asked again and again on one open line, the condition is worked out once; outside an open
// line, and on the next line, it is worked out afresh.
TEST_F(Checks, LineConditionIsWorkedOutOncePerOpenLine) {
    put(CAMPID, "AB");
    views_begin_line();
    EXPECT_TRUE(once_per_line<counted_condition>());
    EXPECT_TRUE(once_per_line<counted_condition>());
    EXPECT_EQ(line_condition_calls, 1);
    views_end_line();
    put(CAMPID, "A");
    EXPECT_FALSE(once_per_line<counted_condition>());
    EXPECT_FALSE(once_per_line<counted_condition>());
    EXPECT_EQ(line_condition_calls, 3);
    put(CAMPID, "AB");
    views_begin_line();
    EXPECT_TRUE(once_per_line<counted_condition>());
    EXPECT_EQ(line_condition_calls, 4);
    views_end_line();
}

}  // namespace
