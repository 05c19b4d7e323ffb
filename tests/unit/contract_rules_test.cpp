// The contract kit's rule functions, run on whole records split from comma-separated and
// fixed-length lines: each case changes a few fields of one valid record and checks the
// rule (and severity) that one field reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/checks/checks.h"
#include "engine/run/run.h"
#include "engine/run/switches.h"
#include "kits/contract/contract_codes.h"
#include "kits/contract/contract_kit.h"
#include "kits/contract/contract_rules.h"
#include "line_buffer.h"

namespace {

using namespace contract;

// A record that passes every rule with the lists below and no switches.
constexpr std::array<const char*, FIELD_COUNT> base_record = {
    "71062", "0012", "M", "XX00120000014", "C0001", "1", "1", "1", "100.0", "1", "01",
    "1", "01", "100.0", "01", "I10", "XXXXXXX", "1", "01", "01", "XXXX", "20000101",
    "99991231", "2A", "01", "100.0", "XX", "XX", "XXXXX", "XX", "XX", "XXXXX",
};

// The valid entries the cases assume, by field; fields absent here have no list.
const std::vector<std::pair<int, std::vector<const char*>>>& valid_entries() {
    // The " 1" and "10" entries are there for edge cases. " 1" is listed, yet ACT1 and ACT2 are
    // expected to refuse it, which shows that being in the list is not enough. "10" is a listed
    // activity that belongs neither with 2A nor with the "other" activities, so ACEMPFUN accepts
    // both "1" and "X" beside it.
    static const std::vector<const char*> activities = {"1", "2A", "2B", "3A", "5", "9", "XX", " 1", "10"};
    // "15" and "22" must stay listed, or the country cases would stop at the list rule and never
    // reach the refusal they test. "05", "09" and "29" are centres that make NHSCON refuse its
    // X-fill, while "10" is one that does not.
    static const std::vector<const char*> centres = {"01", "05", "09", "10", "15", "22", "29", "XX"};
    // Static storage matters here: SetUp hands out raw pointers into these vectors, so they have
    // to outlive each test that uses them. The two shared vectors are copied into their rows, and
    // the pointers go to the copies.
    static const std::vector<std::pair<int, std::vector<const char*>>> lists = {
        {RECID, {"71062", "71162", "71962"}},
        {INSTID, {"0001", "0012", "0175"}},
        {TERMS, {"1", "2", "3"}},
        {MOEMP, {"1", "2", "3", "4", "5"}},
        {ACEMPFUN, {"1", "2", "X"}},
        {TCHWLH, {"1", "2", "X"}},
        {GRADE, {"01", "02", "XX"}},
        {SMPH, {"1", "2", "X"}},
        {SOBS, {"01", "02", "XX"}},
        {SSOBS, {"01", "02", "XX"}},
        {NHSCON, {"1", "2", "3", "4", "X"}},
        {NHSCONGR, {"01", "02", "XX"}},
        {HSPEC, {"01", "07", "13", "14", "21", "XX"}},
        {HEIJOINT, {"0001", "0012"}},
        {ACT1, activities}, {ACT2, activities}, {ACT3, activities},
        {CCENTRE1, centres}, {CCENTRE2, centres}, {CCENTRE3, centres},
    };
    return lists;
}

// A field index and the text to put there, laid over base_record. Changes are applied in order, so
// if a field were named twice the last value would stand.
struct Change {
    int field;
    const char* value;
};

// Puts the record into line_buffer in the given format and splits it with the contract kit.
void load_record(const std::vector<Change>& changes, int32_t format) {
    // The values are copied into strings first, so the base record stays untouched and one case
    // cannot affect the next.
    std::array<std::string, FIELD_COUNT> values;
    for (std::size_t i = 0; i < FIELD_COUNT; ++i) values[i] = base_record[i];
    // The text is stored as given, with no check that it is valid, since most cases need a bad
    // value to reach the rule.
    for (const Change& c : changes) values[static_cast<std::size_t>(c.field)] = c.value;

    std::string line;
    for (std::size_t i = 0; i < FIELD_COUNT; ++i) {
        if (format == FORMAT_FIXED) {
            // Values are padded on the right with blanks to the full column width. STAFFID
            // "XX001", for instance, is followed by eight blanks to fill its 13 columns, and
            // CONTID "C0001" by fifteen to fill 20.
            const std::size_t length = field_table[i].length;
            // This must come before the padding: the subtraction on the next line is unsigned, so
            // a value longer than its column would wrap round to a huge length. A failed assertion
            // here returns from this function only, which is why callers wrap the call in
            // ASSERT_NO_FATAL_FAILURE.
            ASSERT_LE(values[i].size(), length) << "field " << i << " does not fit a fixed line";
            line += values[i] + std::string(length - values[i].size(), ' ');
        } else {
            // The separator goes in front of each field but the first, so an empty value leaves
            // two commas together and still counts as a field. Nothing is quoted, so a value in a
            // case must not contain a comma.
            line += (i ? "," : "") + values[i];
        }
    }
    // The line has to be in place before either split below, because both work on line_buffer.
    put_line(line);
    run_settings.input_format = format;
    // Fixed columns are contiguous; a comma-separated split before has moved the positions.
    uint32_t column = 0;
    // Positions are rebuilt as running sums of the lengths, giving 0 for RECID, 5 for INSTID, 9
    // for CAMPID, 10 for STAFFID and 23 for CONTID. Without this a fixed-length case that follows
    // a comma-separated one would be cut at the earlier line's offsets.
    for (FLD& f : field_table) {
        f.position = column;
        column += f.length;
    }
    if (format == FORMAT_FIXED) {
        // The base values come to 111 characters, and padding CONTID from 5 to 20 adds the other
        // 15. A changed length in field_table, or a value that upsets the padding, shows up here
        // before any rule is blamed for it.
        ASSERT_EQ(line.size(), 126u);
        ASSERT_EQ(split_fixed(line_buffer), 32);
    } else {
        // The split returns the number of fields found, and 32 is the full record. A stray or
        // missing comma would shift the later values into the wrong fields, so the test stops here
        // instead of reporting a misleading rule.
        ASSERT_EQ(split_csv(line_buffer), 32);
    }
}

// Each character of countries is a digit used directly as an index, so "13" turns on country[1]
// and country[3]. The function only adds to the settings and never clears any, so it relies on
// SetUp having reset them. Ignored rules are appended in order, with ignore_count kept in step.
void set_switches(const char* countries, const std::vector<uint32_t>& ignored) {
    for (const char* c = countries; *c != '\0'; ++c) run_settings.country[*c - '0'] = true;
    for (uint32_t rule : ignored) run_settings.ignore_list[run_settings.ignore_count++] = rule;
}

// Runs the check of one field against the record that load_record left in place, and returns the
// number of the rule that failed, or 0. The severity comes back separately in rule_severity, so it
// has to be read before another field is run.
unsigned run_rule(int field) {
    // The check takes no argument, so the field under test is passed through this global, which
    // must be set before the call. Some rule functions may serve more than one field, and a stale
    // value would then point them at the wrong one.
    current_field = field;
    return field_def(field).rule();
}

// Gives each test fresh settings, the contract kit and the assumed lists. All of these are globals
// shared by the whole test program, so SetUp and TearDown both reset them: the first guards
// against what ran earlier, the second against leaving pointers behind.
class ContractRecord : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset comes before the test body calls set_switches; done later it would wipe out
        // the countries and ignored rules of the case.
        run_settings = RunSettings{};
        active_kit = contract::kit;
        // The binding is by reference on purpose. A copy of the pair would own its own vector, and
        // the data pointer stored below would dangle as soon as the loop moved on.
        for (const auto& [field, codes] : valid_entries()) {
            EntryList& list = field_def(field).list;
            // The list type wants a pointer to non-const entries, hence the cast. The array still
            // belongs to valid_entries, so nothing may write to, grow or free the list through
            // this pointer.
            list.items = const_cast<const char**>(codes.data());
            list.count = static_cast<uint32_t>(codes.size());
            // Capacity equals count because the borrowed array has no spare room.
            list.capacity = list.count;
        }
    }
    void TearDown() override {
        // The borrowed pointers are dropped by assigning an empty list, not by freeing them. Tests
        // that swap in a shorter list for one of these fields are undone here too, since the loop
        // covers each field that has a row in valid_entries.
        for (const auto& entry : valid_entries()) field_def(entry.first).list = EntryList{};
        run_settings = RunSettings{};
    }
};

// ---- One field, one finding ------------------------------------------------------------------

struct RuleCase {
    // The field whose rule is run, which need not be one that is changed: PSCAG reports 26930 when
    // SSOBS alone becomes "02". The cases use designated initialisers, so members left out take
    // the defaults below and those given must follow the order of declaration.
    int field;
    unsigned expected;  // 0: the field passes
    std::vector<Change> changes = {};
    const char* countries = "";  // e.g. "13": -g1 and -g3
    // Rule numbers to skip. Ignoring an earlier rule lets a case reach a later one on the same
    // value: RECID "71063" with TERMS "3" stops at 26901, and gets to 26903 once 26901 is ignored.
    std::vector<uint32_t> ignored = {};
    bool csv_only = false;  // a value that does not fit its fixed-length column
};

// GoogleTest finds this by argument-dependent lookup and uses it to describe the parameter when a
// test fails. Without it the message would show raw bytes of the struct instead of the changes
// that led to the failure.
void PrintTo(const RuleCase& c, std::ostream* os) {
    *os << field_table[c.field].name << " expects " << c.expected << " with";
    // The quotes make empty values and leading blanks visible, as in ACT1=' 1'.
    for (const Change& ch : c.changes) *os << " " << field_table[ch.field].name << "='" << ch.value << "'";
    if (*c.countries) *os << " -g" << c.countries;
    for (uint32_t r : c.ignored) *os << " -j" << r;
}

// Joins the shared set-up with a parameter made of one case and one input format, so the same
// expectation is tested through both splitters.
class FieldRule : public ContractRecord, public ::testing::WithParamInterface<std::tuple<RuleCase, int32_t>> {};

TEST_P(FieldRule, ReportsFirstFailingRule) {
    const auto& [c, format] = GetParam();
    // Switches are set before the record is loaded and the rule is run, since the rule's outcome
    // depends on the countries and the ignore list.
    set_switches(c.countries, c.ignored);
    // A fatal assertion inside the helper ends only the helper. This wrapper ends the test as
    // well, so a rule is not run on a line that was half built or wrongly split.
    ASSERT_NO_FATAL_FAILURE(load_record(c.changes, format));
    const unsigned rule = run_rule(c.field);
    EXPECT_EQ(rule, c.expected) << "field " << field_def(c.field).name;
    // Rule 27345, a low but non-zero SALREF such as "0000999", is the one finding in these tables
    // with severity 9; the others have 99. A field that passes must leave 0, so a severity left
    // over from an earlier failure would be caught.
    EXPECT_EQ(rule_severity, c.expected == 0 ? 0u : c.expected == 27345 ? 9u : 99u);
}

// RECID shows how the order of rules is pinned down: 26901 for the list, 26902 for 71962 without a
// suitable country, 26903 for TERMS "3" outside 71162, then 26980. With 71962, TERMS "3" and -g1,
// 26902 passes and 26903 is reported; ignoring 26903 uncovers 26980. STAFFID works the same way
// from 26906 to 26910: "0000000000000" gets past the prefix, institution, digit and check digit
// tests and is stopped by the last rule alone.
const std::vector<RuleCase> record_cases = {
    // RECID with TERMS and the country: 71962 always fails a RECID rule unless ignored.
    {.field = RECID, .expected = 26901, .changes = {{RECID, "71063"}}},
    {.field = RECID, .expected = 26903, .changes = {{RECID, "71063"}, {TERMS, "3"}}, .ignored = {26901}},
    {.field = RECID, .expected = 26902, .changes = {{RECID, "71962"}}},
    {.field = RECID, .expected = 26980, .changes = {{RECID, "71962"}}, .countries = "1"},
    {.field = RECID, .expected = 0, .changes = {{RECID, "71962"}}, .countries = "1", .ignored = {26980}},
    {.field = RECID, .expected = 26903, .changes = {{RECID, "71962"}, {TERMS, "3"}}, .countries = "1"},
    {.field = RECID, .expected = 26980, .changes = {{RECID, "71962"}, {TERMS, "3"}}, .countries = "1", .ignored = {26903}},
    {.field = RECID, .expected = 26902, .changes = {{RECID, "71962"}, {TERMS, "3"}}},
    {.field = RECID, .expected = 26903, .changes = {{TERMS, "3"}}},
    {.field = RECID, .expected = 0, .changes = {{RECID, "71162"}, {TERMS, "3"}}},
    {.field = INSTID, .expected = 26904, .changes = {{INSTID, "0002"}}},
    // CAMPID is looked up joined to INSTID.
    {.field = CAMPID, .expected = 0, .changes = {{INSTID, "0001"}, {CAMPID, "S"}}},
    {.field = CAMPID, .expected = 26905, .changes = {{INSTID, "0001"}, {CAMPID, "B"}}},
    {.field = CAMPID, .expected = 0, .changes = {{INSTID, "0175"}, {CAMPID, "X"}}},
    {.field = CAMPID, .expected = 26905, .changes = {{INSTID, "0175"}, {CAMPID, "A"}}},
    {.field = CAMPID, .expected = 26905, .changes = {{CAMPID, ""}}},
    {.field = CAMPID, .expected = 26905, .changes = {{CAMPID, "MM"}}, .csv_only = true},
    // STAFFID: two digits or XX, an institution number or 00nn, six digits, check digit.
    {.field = STAFFID, .expected = 0, .changes = {{STAFFID, "XX10010000011"}}},
    {.field = STAFFID, .expected = 0, .changes = {{STAFFID, "1200123456785"}}},
    {.field = STAFFID, .expected = 0, .changes = {{STAFFID, "XX30010000017"}}},
    {.field = STAFFID, .expected = 0, .changes = {{STAFFID, "XX12051234561"}}},
    {.field = STAFFID, .expected = 26909, .changes = {{STAFFID, "XX10010000017"}}},
    {.field = STAFFID, .expected = 26906, .changes = {{STAFFID, "X110010000017"}}},
    {.field = STAFFID, .expected = 26906, .changes = {{STAFFID, "1X10010000011"}}},
    {.field = STAFFID, .expected = 26906, .changes = {{STAFFID, "xx10010000011"}}},
    {.field = STAFFID, .expected = 26907, .changes = {{STAFFID, "XX10050000019"}}},
    {.field = STAFFID, .expected = 26907, .changes = {{STAFFID, "XX12060000018"}}},
    {.field = STAFFID, .expected = 26907, .changes = {{STAFFID, "XX0A12000001"}}},
    {.field = STAFFID, .expected = 26908, .changes = {{STAFFID, "1200123A56785"}}},
    {.field = STAFFID, .expected = 26908, .changes = {{STAFFID, "XX001200000A4"}}},
    // A short value reads empty positions past its end, or the next field's text when the
    // earlier rules are ignored; the check digit still wants all 13 characters.
    {.field = STAFFID, .expected = 26907, .changes = {{STAFFID, "XX001"}}},
    {.field = STAFFID, .expected = 26908, .changes = {{STAFFID, "XX001"}}, .ignored = {26907}},
    {.field = STAFFID, .expected = 26909, .changes = {{STAFFID, "XX001"}}, .ignored = {26907, 26908}},
    {.field = STAFFID, .expected = 26908, .changes = {{STAFFID, "XX0012"}}},
    {.field = STAFFID, .expected = 26909, .changes = {{STAFFID, "XX0012"}}, .ignored = {26908}},
    {.field = STAFFID, .expected = 26909, .changes = {{STAFFID, "XX0012000001"}}},
    {.field = STAFFID, .expected = 26910, .changes = {{STAFFID, "0000000000000"}}},
    // CONTID: 1 to 20 printable characters; "1" in a 71962 record.
    {.field = CONTID, .expected = 26911, .changes = {{CONTID, ""}}},
    {.field = CONTID, .expected = 26911, .changes = {{CONTID, "ABCDEFGHIJKLMNOPQRSTU"}}, .csv_only = true},
    {.field = CONTID, .expected = 0, .changes = {{CONTID, "ABCDEFGHIJKLMNOPQRST"}}},
    {.field = CONTID, .expected = 0, .changes = {{CONTID, "A\x7F"}}},
    {.field = CONTID, .expected = 26982, .changes = {{RECID, "71962"}}, .countries = "1"},
    {.field = CONTID, .expected = 0, .changes = {{RECID, "71962"}, {CONTID, "1"}}, .countries = "1"},
    {.field = TERMS, .expected = 26912, .changes = {{TERMS, "4"}}},
    {.field = TERMS, .expected = 26913, .changes = {{RECID, "71162"}, {TERMS, "2"}}},
    {.field = TERMS, .expected = 0, .changes = {{RECID, "71162"}, {TERMS, "3"}}},
    {.field = MOEMP, .expected = 26914, .changes = {{MOEMP, "6"}}},
    {.field = MOEMP, .expected = 26915, .changes = {{TERMS, "3"}, {MOEMP, "2"}}},
    {.field = MOEMP, .expected = 0, .changes = {{TERMS, "3"}, {MOEMP, "4"}}},
};

// CONFTE turns on whether ENDCON is after 20040731. At 20040731 "000.0" passes and "050.0" gives
// 26921; at 20040801 "000.0" gives 26919, and with the open end 99991231 it gives 26920. A
// negative ENDCON falls on the later side of that limit, "abc" on the earlier side. For TCHWLH,
// countries 1, 2 and 4 demand "X" and country 3 refuses it, unless TERMS is "3"; with no country
// set both are accepted. X-filled activities do not count when deciding that every activity is
// "other".
const std::vector<RuleCase> post_cases = {
    // The activity groups: some activity 2A refuses the X-fill, every activity other demands it.
    {.field = ACEMPFUN, .expected = 26916, .changes = {{ACEMPFUN, "4"}}},
    {.field = ACEMPFUN, .expected = 26917, .changes = {{ACEMPFUN, "X"}}},
    {.field = ACEMPFUN, .expected = 26917, .changes = {{ACT1, "1"}, {ACT2, "2A"}, {ACEMPFUN, "X"}}},
    {.field = ACEMPFUN, .expected = 26917, .changes = {{ACT1, "1"}, {ACT3, "2A"}, {ACEMPFUN, "X"}}},
    {.field = ACEMPFUN, .expected = 0, .changes = {{TERMS, "3"}, {ACEMPFUN, "X"}}},
    {.field = ACEMPFUN, .expected = 26975, .changes = {{ACT1, "1"}}},
    {.field = ACEMPFUN, .expected = 0, .changes = {{ACT1, "1"}, {ACEMPFUN, "X"}}},
    {.field = ACEMPFUN, .expected = 0, .changes = {{ACT1, "10"}, {ACEMPFUN, "X"}}},
    {.field = ACEMPFUN, .expected = 0, .changes = {{ACT1, "10"}}},
    // CONFTE against ENDCON read as a number.
    {.field = CONFTE, .expected = 26918, .changes = {{CONFTE, "100.1"}}},
    {.field = CONFTE, .expected = 26918, .changes = {{CONFTE, "12.5"}}},
    {.field = CONFTE, .expected = 0, .changes = {{ENDCON, "20040731"}, {CONFTE, "000.0"}}},
    {.field = CONFTE, .expected = 26921, .changes = {{ENDCON, "20040731"}, {CONFTE, "050.0"}}},
    {.field = CONFTE, .expected = 26919, .changes = {{ENDCON, "20040801"}, {CONFTE, "000.0"}}},
    {.field = CONFTE, .expected = 26920, .changes = {{CONFTE, "000.0"}}},
    {.field = CONFTE, .expected = 26919, .changes = {{ENDCON, "-1"}, {CONFTE, "000.0"}}},
    {.field = CONFTE, .expected = 0, .changes = {{ENDCON, "-0000001"}}},
    {.field = CONFTE, .expected = 26921, .changes = {{ENDCON, "abc"}}},
    // TCHWLH and the country.
    {.field = TCHWLH, .expected = 26922, .changes = {{TCHWLH, "3"}}},
    {.field = TCHWLH, .expected = 26923, .changes = {{TCHWLH, "X"}}, .countries = "3"},
    {.field = TCHWLH, .expected = 0, .changes = {{TCHWLH, "X"}}, .countries = "1"},
    {.field = TCHWLH, .expected = 0, .changes = {{TCHWLH, "X"}, {TERMS, "3"}}, .countries = "3"},
    {.field = TCHWLH, .expected = 0, .changes = {{TCHWLH, "X"}}},
    {.field = TCHWLH, .expected = 26924, .countries = "1"},
    {.field = TCHWLH, .expected = 26924, .countries = "2"},
    {.field = TCHWLH, .expected = 26924, .countries = "4"},
    {.field = TCHWLH, .expected = 0, .countries = "3"},
    {.field = TCHWLH, .expected = 26976, .changes = {{ACT1, "1"}}},
    {.field = GRADE, .expected = 26925, .changes = {{GRADE, "03"}}},
    {.field = GRADE, .expected = 26926, .changes = {{GRADE, "XX"}}},
    {.field = GRADE, .expected = 0, .changes = {{GRADE, "XX"}, {TERMS, "3"}}},
    {.field = GRADE, .expected = 26969, .changes = {{ACT1, "1"}}},
    {.field = GRADE, .expected = 0, .changes = {{ACT1, "9"}, {GRADE, "XX"}}},
    // "9" is an activity other as "1" is.
    {.field = ACEMPFUN, .expected = 26975, .changes = {{ACT1, "9"}}},
    {.field = TCHWLH, .expected = 26976, .changes = {{ACT1, "9"}}},
    {.field = GRADE, .expected = 26969, .changes = {{ACT1, "9"}}},
    // SMPH is "X" exactly when TERMS is "3".
    {.field = SMPH, .expected = 26927, .changes = {{SMPH, "3"}}},
    {.field = SMPH, .expected = 26970, .changes = {{SMPH, "X"}}},
    {.field = SMPH, .expected = 26977, .changes = {{TERMS, "3"}}},
    {.field = SMPH, .expected = 0, .changes = {{TERMS, "3"}, {SMPH, "X"}}},
    {.field = SOBS, .expected = 26928, .changes = {{SOBS, "03"}}},
    {.field = SOBS, .expected = 26971, .changes = {{SOBS, "XX"}}},
    {.field = SOBS, .expected = 0, .changes = {{SOBS, "XX"}, {TERMS, "3"}}},
    // PSCAG and SSOBS against SOBS "01".
    {.field = PSCAG, .expected = 26929, .changes = {{PSCAG, "100.1"}}},
    {.field = PSCAG, .expected = 26930, .changes = {{SSOBS, "02"}}},
    {.field = PSCAG, .expected = 26930, .changes = {{PSCAG, "050.0"}}},
    {.field = PSCAG, .expected = 0, .changes = {{SOBS, "02"}, {PSCAG, "050.0"}}},
    {.field = PSCAG, .expected = 26931, .changes = {{SOBS, "02"}}},
    {.field = PSCAG, .expected = 26972, .changes = {{SOBS, "02"}, {PSCAG, "XXXXX"}}},
    {.field = PSCAG, .expected = 0, .changes = {{SOBS, "02"}, {PSCAG, "XXXXX"}, {TERMS, "3"}}},
    {.field = SSOBS, .expected = 26932, .changes = {{SSOBS, "03"}}},
    {.field = SSOBS, .expected = 26933, .changes = {{SSOBS, "02"}}},
    {.field = SSOBS, .expected = 26973, .changes = {{SOBS, "02"}, {SSOBS, "XX"}}},
    {.field = SSOBS, .expected = 0, .changes = {{SOBS, "02"}, {SSOBS, "XX"}, {TERMS, "3"}}},
};

const std::vector<RuleCase> pay_cases = {
    // SPOINT's five forms, with text ranges.
    {.field = SPOINT, .expected = 0, .changes = {{SPOINT, "I01"}}},
    {.field = SPOINT, .expected = 0, .changes = {{SPOINT, "I92"}}},
    {.field = SPOINT, .expected = 26934, .changes = {{SPOINT, "I93"}}},
    {.field = SPOINT, .expected = 26934, .changes = {{SPOINT, "I00"}}},
    {.field = SPOINT, .expected = 26934, .changes = {{SPOINT, "I5"}}},
    {.field = SPOINT, .expected = 26934, .changes = {{SPOINT, "I100"}}, .csv_only = true},
    {.field = SPOINT, .expected = 26934, .changes = {{SPOINT, "i10"}}},
    {.field = SPOINT, .expected = 0, .changes = {{SPOINT, "F51"}}},
    {.field = SPOINT, .expected = 26934, .changes = {{SPOINT, "F52"}}},
    {.field = SPOINT, .expected = 0, .changes = {{SPOINT, "F4Z"}}},
    {.field = SPOINT, .expected = 0, .changes = {{SPOINT, "F5"}}},
    {.field = SPOINT, .expected = 0, .changes = {{SPOINT, "F100"}}, .csv_only = true},
    {.field = SPOINT, .expected = 0, .changes = {{SPOINT, "C33"}}},
    {.field = SPOINT, .expected = 26934, .changes = {{SPOINT, "C34"}}},
    {.field = SPOINT, .expected = 0, .changes = {{SPOINT, "C25"}}},
    {.field = SPOINT, .expected = 26934, .changes = {{SPOINT, "C25"}}, .countries = "3"},
    {.field = SPOINT, .expected = 0, .changes = {{SPOINT, "C22"}}, .countries = "3"},
    {.field = SPOINT, .expected = 26934, .changes = {{SPOINT, "C23"}}, .countries = "3"},
    {.field = SPOINT, .expected = 0, .changes = {{SPOINT, "XXX"}}},
    {.field = SPOINT, .expected = 26934, .changes = {{SPOINT, ""}}},
    // SPOINT and SALREF exclude each other.
    {.field = SPOINT, .expected = 26978, .changes = {{SALREF, "0100000"}}},
    {.field = SALREF, .expected = 27344, .changes = {{SALREF, "0100000"}}},
    {.field = SALREF, .expected = 0, .changes = {{SPOINT, "XXX"}, {SALREF, "0100000"}}},
    {.field = SALREF, .expected = 0, .changes = {{SPOINT, "XXX"}, {SALREF, "0300000"}}},
    {.field = SALREF, .expected = 26936, .changes = {{SPOINT, "XXX"}, {SALREF, "0300001"}}},
    {.field = SALREF, .expected = 26935, .changes = {{SPOINT, "XXX"}, {SALREF, "1000000"}}},
    {.field = SALREF, .expected = 26936, .changes = {{SPOINT, "XXX"}, {SALREF, "1000000"}}, .ignored = {26935}},
    {.field = SALREF, .expected = 26935, .changes = {{SPOINT, "XXX"}, {SALREF, "030000"}}},
    {.field = SALREF, .expected = 26935, .changes = {{SPOINT, "XXX"}, {SALREF, "03000000"}}, .csv_only = true},
    {.field = SALREF, .expected = 0, .changes = {{SPOINT, "XXX"}, {SALREF, "03000000"}}, .ignored = {26935}, .csv_only = true},
    {.field = SALREF, .expected = 26937, .changes = {{SPOINT, "XXX"}, {SALREF, "0000000"}}},
    {.field = SALREF, .expected = 27345, .changes = {{SPOINT, "XXX"}, {SALREF, "0000999"}}},
    {.field = SALREF, .expected = 0, .changes = {{SPOINT, "XXX"}, {SALREF, "0001000"}}},
    {.field = SALREF, .expected = 0, .changes = {{SPOINT, "XXX"}}},
};

// NHSCON pairs each activity with the cost centre of its own group. With ACT1 "1" and ACT2 "2A",
// CCENTRE2 "05" gives 26939 but "10" passes, although CCENTRE1 still holds "01". ENDCON is tested
// for form (26947), then for the latest date (26948), then against STARTCON (26974): a start of
// 20040201 with an end of 20040101 fails, equal dates pass, and TERMS "3" or an open-ended start
// lifts the comparison. STARTCON 99991231 is refused for 71062, accepted for 71162 and required
// for 71962.
const std::vector<RuleCase> health_and_date_cases = {
    // NHSCON, NHSCONGR and HSPEC: the X-fill refused under their conditions.
    {.field = NHSCON, .expected = 26938, .changes = {{NHSCON, "5"}}},
    {.field = NHSCON, .expected = 26939, .changes = {{NHSCON, "X"}}},
    {.field = NHSCON, .expected = 26939, .changes = {{NHSCON, "X"}, {ACT1, "1"}, {ACT2, "2A"}, {CCENTRE2, "05"}}},
    {.field = NHSCON, .expected = 26939, .changes = {{NHSCON, "X"}, {ACT1, "1"}, {ACT2, "2A"}, {CCENTRE2, "29"}}},
    {.field = NHSCON, .expected = 0, .changes = {{NHSCON, "X"}, {ACT1, "1"}, {ACT2, "2A"}, {CCENTRE2, "10"}}},
    {.field = NHSCON, .expected = 26939, .changes = {{NHSCON, "X"}, {CCENTRE1, "10"}, {ACT3, "2A"}, {CCENTRE3, "09"}}},
    {.field = NHSCON, .expected = 0, .changes = {{NHSCON, "X"}, {TERMS, "3"}}},
    {.field = NHSCONGR, .expected = 26940, .changes = {{NHSCONGR, "03"}}},
    {.field = NHSCONGR, .expected = 26941, .changes = {{NHSCONGR, "XX"}, {NHSCON, "2"}, {HSPEC, "21"}}},
    {.field = NHSCONGR, .expected = 26941, .changes = {{NHSCONGR, "XX"}, {NHSCON, "2"}, {HSPEC, "07"}}},
    {.field = NHSCONGR, .expected = 26941, .changes = {{NHSCONGR, "XX"}, {HSPEC, "13"}}},
    {.field = NHSCONGR, .expected = 26941, .changes = {{NHSCONGR, "XX"}, {NHSCON, "3"}, {HSPEC, "13"}}},
    {.field = NHSCONGR, .expected = 0, .changes = {{NHSCONGR, "XX"}, {NHSCON, "2"}, {HSPEC, "14"}}},
    {.field = NHSCONGR, .expected = 0, .changes = {{NHSCONGR, "XX"}, {NHSCON, "2"}, {HSPEC, "XX"}}},
    {.field = NHSCONGR, .expected = 0, .changes = {{NHSCONGR, "XX"}, {NHSCON, "X"}}},
    {.field = NHSCONGR, .expected = 0, .changes = {{NHSCONGR, "XX"}, {TERMS, "3"}}},
    {.field = HSPEC, .expected = 26942, .changes = {{HSPEC, "02"}}},
    {.field = HSPEC, .expected = 26943, .changes = {{HSPEC, "XX"}}},
    {.field = HSPEC, .expected = 26943, .changes = {{HSPEC, "XX"}, {NHSCON, "3"}, {NHSCONGR, "XX"}}},
    {.field = HSPEC, .expected = 0, .changes = {{HSPEC, "XX"}, {NHSCON, "X"}}},
    {.field = HSPEC, .expected = 0, .changes = {{HSPEC, "XX"}, {NHSCON, "4"}}},
    {.field = HSPEC, .expected = 0, .changes = {{HSPEC, "XX"}, {TERMS, "3"}}},
    {.field = HEIJOINT, .expected = 0, .changes = {{HEIJOINT, "0001"}}},
    {.field = HEIJOINT, .expected = 26944, .changes = {{HEIJOINT, "0002"}}},
    {.field = HEIJOINT, .expected = 26944, .changes = {{HEIJOINT, "XXX"}}},
    // The X-fill is exactly as many upper-case X as the field is long.
    {.field = HEIJOINT, .expected = 26944, .changes = {{HEIJOINT, "XXXXX"}}, .csv_only = true},
    {.field = HEIJOINT, .expected = 26944, .changes = {{HEIJOINT, "xxxx"}}},
    // STARTCON and ENDCON: compact dates up to 31 July 2005, open-ended by record kind.
    {.field = STARTCON, .expected = 0, .changes = {{STARTCON, "20050731"}}},
    {.field = STARTCON, .expected = 26946, .changes = {{STARTCON, "20050801"}}},
    {.field = STARTCON, .expected = 26946, .changes = {{STARTCON, "99999999"}}},
    {.field = STARTCON, .expected = 27346, .changes = {{STARTCON, "99991231"}}},
    {.field = STARTCON, .expected = 0, .changes = {{STARTCON, "31/12/9999"}}, .csv_only = true},
    {.field = STARTCON, .expected = 0, .changes = {{STARTCON, "31-12-9999"}}, .csv_only = true},
    {.field = STARTCON, .expected = 26983, .changes = {{RECID, "71962"}, {STARTCON, "31/12/9999"}}, .countries = "1", .csv_only = true},
    {.field = STARTCON, .expected = 26983, .changes = {{RECID, "71962"}}, .countries = "1"},
    {.field = STARTCON, .expected = 0, .changes = {{RECID, "71962"}, {STARTCON, "99991231"}}, .countries = "1"},
    {.field = STARTCON, .expected = 0, .changes = {{RECID, "71162"}, {STARTCON, "99991231"}}},
    {.field = STARTCON, .expected = 26945, .changes = {{STARTCON, "1/8/2004"}}},
    {.field = STARTCON, .expected = 26945, .changes = {{STARTCON, "1/8/2006"}}},
    {.field = STARTCON, .expected = 26945, .changes = {{STARTCON, "20040230"}}},
    {.field = STARTCON, .expected = 26945, .changes = {{STARTCON, "abc"}}},
    {.field = STARTCON, .expected = 26945, .changes = {{STARTCON, ""}}},
    {.field = ENDCON, .expected = 26974, .changes = {{STARTCON, "20040201"}, {ENDCON, "20040101"}}},
    {.field = ENDCON, .expected = 26974, .changes = {{RECID, "71962"}, {STARTCON, "20040201"}, {ENDCON, "20040101"}}, .countries = "1"},
    // 31 December 9999 written with slashes passes the date rule, then reads as the number 31.
    {.field = ENDCON, .expected = 26974, .changes = {{ENDCON, "31/12/9999"}}, .csv_only = true},
    {.field = ENDCON, .expected = 0, .changes = {{STARTCON, "20040201"}, {ENDCON, "20040101"}, {TERMS, "3"}}},
    {.field = ENDCON, .expected = 0, .changes = {{STARTCON, "20040201"}, {ENDCON, "20040201"}}},
    {.field = ENDCON, .expected = 0, .changes = {{STARTCON, "99991231"}, {ENDCON, "20040101"}}},
    {.field = ENDCON, .expected = 26948, .changes = {{ENDCON, "20050801"}}},
    {.field = ENDCON, .expected = 26947, .changes = {{ENDCON, "2005.1.1"}}},
    {.field = ENDCON, .expected = 26947, .changes = {{ENDCON, "1/8/2004"}}},
    {.field = ENDCON, .expected = 26984, .changes = {{RECID, "71962"}, {STARTCON, "99991231"}, {ENDCON, "20050731"}}, .countries = "1"},
    {.field = ENDCON, .expected = 0, .changes = {{RECID, "71962"}, {STARTCON, "99991231"}}, .countries = "1"},
};

// The CCPROP total may differ from 100 by up to 0.3, with X-filled shares counting as nothing:
// 50.0 + 49.8 passes and 50.0 + 49.6 fails. At the very edge, binary rounding decides. A lone
// "099.7" passes, yet 33.3 + 33.3 + 33.1, also 99.7 in decimal, is expected to fail; likewise
// 100.0 + 0.3 passes while 30.0 + 30.1 + 40.2 does not. Changing the order of the additions or the
// number type could therefore turn these cases round.
const std::vector<RuleCase> group_cases = {
    {.field = ACT1, .expected = 26949, .changes = {{ACT1, "2C"}}},
    {.field = ACT1, .expected = 26949, .changes = {{ACT1, " 1"}}},
    {.field = ACT2, .expected = 26953, .changes = {{ACT2, " 1"}}},
    {.field = ACT3, .expected = 26961, .changes = {{ACT3, "ZZ"}}},
    {.field = ACT3, .expected = 0, .changes = {{ACT3, "1"}}},
    // Cost centres 15 and 22 are refused in England and Northern Ireland.
    {.field = CCENTRE1, .expected = 26950, .changes = {{CCENTRE1, "02"}}},
    {.field = CCENTRE1, .expected = 0, .changes = {{CCENTRE1, "15"}}, .countries = "3"},
    {.field = CCENTRE1, .expected = 0, .changes = {{CCENTRE1, "15"}}},
    {.field = CCENTRE1, .expected = 26951, .changes = {{CCENTRE1, "15"}}, .countries = "1"},
    {.field = CCENTRE1, .expected = 26951, .changes = {{CCENTRE1, "22"}}, .countries = "4"},
    // Groups 2 and 3: ACTn, CCENTREn and CCPROPn are X-filled together.
    {.field = CCENTRE2, .expected = 26954, .changes = {{CCENTRE2, "02"}}},
    {.field = CCENTRE2, .expected = 26955, .changes = {{CCENTRE2, "15"}}, .countries = "1"},
    {.field = CCENTRE2, .expected = 26956, .changes = {{CCENTRE2, "01"}}},
    {.field = CCENTRE2, .expected = 26957, .changes = {{ACT2, "1"}}},
    {.field = CCENTRE2, .expected = 0, .changes = {{ACT2, "1"}, {CCENTRE2, "01"}}},
    {.field = CCENTRE3, .expected = 26962, .changes = {{CCENTRE3, "02"}}},
    {.field = CCENTRE3, .expected = 26963, .changes = {{CCENTRE3, "22"}}, .countries = "4"},
    {.field = CCENTRE3, .expected = 26964, .changes = {{CCENTRE3, "05"}}},
    {.field = CCENTRE3, .expected = 26965, .changes = {{ACT3, "5"}}},
    // Group 3 tested against its own activity, not group 2's.
    {.field = CCENTRE3, .expected = 0, .changes = {{CCPROP1, "050.0"}, {ACT3, "3A"}, {CCENTRE3, "10"}, {CCPROP3, "050.0"}}},
    {.field = CCENTRE3, .expected = 26965, .changes = {{CCPROP1, "050.0"}, {ACT2, "3A"}, {CCENTRE2, "10"}, {CCPROP2, "050.0"}, {ACT3, "1"}}},
    {.field = CCPROP2, .expected = 26958, .changes = {{CCPROP2, "000.0"}}},
    {.field = CCPROP2, .expected = 26958, .changes = {{CCPROP2, "50.0"}}},
    {.field = CCPROP2, .expected = 26959, .changes = {{CCPROP2, "050.0"}}},
    {.field = CCPROP2, .expected = 26960, .changes = {{CCENTRE2, "01"}}},
    {.field = CCPROP2, .expected = 0, .changes = {{CCENTRE2, "01"}, {CCPROP2, "050.0"}}},
    {.field = CCPROP3, .expected = 26966, .changes = {{CCPROP3, "000.0"}}},
    {.field = CCPROP3, .expected = 26967, .changes = {{CCPROP3, "050.0"}}},
    // Group 3 X-filled while group 2 is not.
    {.field = CCPROP3, .expected = 26967, .changes = {{CCPROP1, "030.0"}, {ACT2, "3A"}, {CCENTRE2, "10"}, {CCPROP2, "020.0"}, {CCPROP3, "050.0"}}},
    {.field = CCPROP3, .expected = 26968, .changes = {{CCENTRE3, "01"}}},
    // CCPROP3 follows CCENTRE3, not ACT3 (which CCENTRE3 itself answers to).
    {.field = CCPROP3, .expected = 0, .changes = {{CCPROP1, "080.0"}, {CCENTRE3, "10"}, {CCPROP3, "020.0"}}},
    // CCPROP1 and the double-precision total, summed as (1 + 3) + 2.
    {.field = CCPROP1, .expected = 26952, .changes = {{CCPROP1, "000.0"}}},
    {.field = CCPROP1, .expected = 26952, .changes = {{CCPROP1, "100.1"}}},
    {.field = CCPROP1, .expected = 26952, .changes = {{CCPROP1, "XXXXX"}}},
    {.field = CCPROP1, .expected = 0, .changes = {{CCPROP1, "050.0"}, {CCPROP2, "049.8"}}},
    {.field = CCPROP1, .expected = 26981, .changes = {{CCPROP1, "050.0"}, {CCPROP2, "049.6"}}},
    {.field = CCPROP1, .expected = 0, .changes = {{CCPROP1, "100.0"}, {CCPROP2, "000.3"}}},
    {.field = CCPROP1, .expected = 26981, .changes = {{CCPROP1, "100.0"}, {CCPROP2, "000.4"}}},
    {.field = CCPROP1, .expected = 0, .changes = {{CCPROP1, "099.7"}}},
    {.field = CCPROP1, .expected = 26981, .changes = {{CCPROP1, "099.6"}}},
    {.field = CCPROP1, .expected = 26981, .changes = {{CCPROP1, "033.3"}, {CCPROP2, "033.1"}, {CCPROP3, "033.3"}}},
    {.field = CCPROP1, .expected = 26981, .changes = {{CCPROP1, "030.0"}, {CCPROP2, "040.2"}, {CCPROP3, "030.1"}}},
    {.field = CCPROP1, .expected = 0, .changes = {{CCPROP1, "033.4"}, {CCPROP2, "033.3"}, {CCPROP3, "033.3"}}},
};

// GoogleTest wants names that are unique and made of letters, digits and underscores, so the
// changed values cannot be part of them. Several cases share a field and a rule, and the index
// tells them apart: the first RECID case ends in _26901_0_csv and its twin in _26901_1_fixed.
std::string case_name(const ::testing::TestParamInfo<std::tuple<RuleCase, int32_t>>& info) {
    const auto& [c, format] = info.param;
    return std::string(field_table[c.field].name) + "_" + std::to_string(c.expected) + "_" +
           std::to_string(info.index) + (format == FORMAT_FIXED ? "_fixed" : "_csv");
}

// Every case in comma-separated input, and in fixed-length input where its values fit.
std::vector<std::tuple<RuleCase, int32_t>> in_both_formats(const std::vector<RuleCase>& cases) {
    // The two forms of a case are placed side by side, so their indexes are neighbours. A case
    // marked csv_only takes one index instead of two, and adding a case renumbers the names of
    // those after it.
    std::vector<std::tuple<RuleCase, int32_t>> out;
    for (const RuleCase& c : cases) {
        out.emplace_back(c, FORMAT_CSV);
        // Cases that are too long for their column are left out here; otherwise load_record would
        // fail on its width assertion before the rule was run.
        if (!c.csv_only) out.emplace_back(c, FORMAT_FIXED);
    }
    return out;
}

// The index in case_name starts again at 0 for each of these five suites, and the prefix given
// first keeps the full test names distinct. A new table of cases needs its own line here, or it
// compiles without being run.
INSTANTIATE_TEST_SUITE_P(RecordAndTerms, FieldRule, ::testing::ValuesIn(in_both_formats(record_cases)), case_name);
INSTANTIATE_TEST_SUITE_P(Post, FieldRule, ::testing::ValuesIn(in_both_formats(post_cases)), case_name);
INSTANTIATE_TEST_SUITE_P(Pay, FieldRule, ::testing::ValuesIn(in_both_formats(pay_cases)), case_name);
INSTANTIATE_TEST_SUITE_P(HealthAndDates, FieldRule, ::testing::ValuesIn(in_both_formats(health_and_date_cases)), case_name);
INSTANTIATE_TEST_SUITE_P(Groups, FieldRule, ::testing::ValuesIn(in_both_formats(group_cases)), case_name);

// SMPH tests its list before its X-fill: an "X" that the list does not hold fails the list test.
TEST_F(ContractRecord, SmphNotListedFailsTheListBeforeTheXFill) {
    // The array is static because the list keeps a pointer to it until TearDown replaces the list.
    static const char* const without_x[] = {"1", "2"};
    // This overrides the list that SetUp installed, which does hold "X". With that list the same
    // record gives 26970, as TERMS is "1"; without "X" in it the list rule 26927 must come first.
    EntryList& list = field_def(SMPH).list;
    list.items = const_cast<const char**>(without_x);
    list.count = list.capacity = 2;
    ASSERT_NO_FATAL_FAILURE(load_record({{SMPH, "X"}}, FORMAT_CSV));
    EXPECT_EQ(run_rule(SMPH), 26927u);
}

// A cost centre tests its list before the country: 15 unlisted fails the list rule under -g1.
TEST_F(ContractRecord, CentreNotListedFailsTheListBeforeTheCountry) {
    // "15" is left out while "01", "10" and "XX" stay. With the usual list, "15" under -g1 would
    // get as far as the country rule, 26951 for CCENTRE1 and 26955 for CCENTRE2.
    static const char* const without_15[] = {"01", "10", "XX"};
    for (int field : {CCENTRE1, CCENTRE2, CCENTRE3}) {
        EntryList& list = field_def(field).list;
        // The three fields share one array, which works because the list is only read.
        list.items = const_cast<const char**>(without_15);
        list.count = list.capacity = 3;
    }
    set_switches("1", {});
    // Groups 2 and 3 are filled in completely and the shares add up to 50 + 30 + 20 = 100, so the
    // unlisted centre is the one thing wrong with each group.
    ASSERT_NO_FATAL_FAILURE(load_record({{CCPROP1, "050.0"}, {CCENTRE1, "15"},
                                         {ACT2, "3A"}, {CCENTRE2, "15"}, {CCPROP2, "030.0"},
                                         {ACT3, "3A"}, {CCENTRE3, "15"}, {CCPROP3, "020.0"}},
                                        FORMAT_CSV));
    // One loaded record serves all three calls, since each run_rule call just selects another
    // field.
    EXPECT_EQ(run_rule(CCENTRE1), 26950u);
    EXPECT_EQ(run_rule(CCENTRE2), 26954u);
    EXPECT_EQ(run_rule(CCENTRE3), 26962u);
}

// ---- Whole records ---------------------------------------------------------------------------

struct RecordCase {
    // Becomes part of the test name without an index, so it must be unique among the records and
    // hold only letters, digits and underscores.
    const char* name;
    // The values must fit their fixed-length columns: unlike RuleCase there is no way to opt out,
    // and each record is run in both formats.
    std::vector<Change> changes;
    const char* countries;
    std::vector<std::pair<int, unsigned>> findings;  // field and rule, in record order
};

// The name is enough to find the record, so the failure message leaves out its changes.
void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.name; }

std::string record_case_name(const ::testing::TestParamInfo<std::tuple<RecordCase, int32_t>>& info) {
    const auto& [c, format] = info.param;
    return std::string(c.name) + (format == FORMAT_FIXED ? "_fixed" : "_csv");
}

// A fixture can carry just one parameter type, so whole records need a class of their own next to
// FieldRule, with the same set-up.
class WholeRecord : public ContractRecord, public ::testing::WithParamInterface<std::tuple<RecordCase, int32_t>> {};

TEST_P(WholeRecord, EachFieldReportsItsOwnRuleOnce) {
    const auto& [c, format] = GetParam();
    // No rule is ignored here, so each field stops at its first failing rule and contributes at
    // most one finding.
    set_switches(c.countries, {});
    ASSERT_NO_FATAL_FAILURE(load_record(c.changes, format));
    std::vector<std::pair<int, unsigned>> found;
    // The fields are run in index order on a single loaded record. This gives the order that
    // findings must be written in, and also shows that running one field's rule does not disturb
    // the result of the next.
    for (int i = 0; i < static_cast<int>(FIELD_COUNT); ++i)
        if (unsigned rule = run_rule(i); rule != 0) found.emplace_back(i, rule);
    // The whole lists are compared, so an extra finding fails the test just as a missing or
    // misplaced one does. A field that is not listed is thereby required to pass.
    EXPECT_EQ(found, c.findings);
}

// Ten records in two formats make twenty tests. The changes keep side effects out: under -g1
// TCHWLH becomes "X" to avoid 26924, the open-ended record sets CONFTE to "000.0" because its
// ENDCON is before August 2004, and the half-filled group splits the shares 60 + 40 so that
// CCPROP1 does not report a wrong total.
INSTANTIATE_TEST_SUITE_P(
    Records, WholeRecord,
    ::testing::Combine(
        ::testing::Values(
            RecordCase{"Valid", {}, "", {}},
            RecordCase{"ValidInEngland", {{TCHWLH, "X"}}, "1", {}},
            RecordCase{"Variant71962", {{RECID, "71962"}, {TCHWLH, "X"}}, "1",
                       {{RECID, 26980}, {CONTID, 26982}, {STARTCON, 26983}}},
            RecordCase{"Variant71962OpenEnded",
                       {{RECID, "71962"}, {TCHWLH, "X"}, {CONTID, "1"}, {STARTCON, "99991231"}, {ENDCON, "20040101"}, {CONFTE, "000.0"}},
                       "1", {{RECID, 26980}, {ENDCON, 26984}}},
            RecordCase{"TermsThreeOutside71162", {{TERMS, "3"}, {MOEMP, "3"}, {SMPH, "X"}}, "", {{RECID, 26903}}},
            RecordCase{"Variant71162NeedsTermsThree", {{RECID, "71162"}}, "", {{TERMS, 26913}}},
            RecordCase{"SpointAndSalrefBothFilled", {{SALREF, "0100000"}}, "", {{SPOINT, 26978}, {SALREF, 27344}}},
            RecordCase{"EveryActivityOther", {{ACT1, "1"}}, "",
                       {{ACEMPFUN, 26975}, {TCHWLH, 26976}, {GRADE, 26969}}},
            RecordCase{"EveryActivityOtherXFilled", {{ACT1, "1"}, {ACEMPFUN, "X"}, {TCHWLH, "X"}, {GRADE, "XX"}},
                       "", {}},
            RecordCase{"SecondGroupHalfFilled", {{ACT2, "5"}, {CCPROP1, "060.0"}, {CCPROP2, "040.0"}}, "",
                       {{CCENTRE2, 26957}, {CCPROP2, 26959}}}),
        ::testing::Values(FORMAT_CSV, FORMAT_FIXED)),
    record_case_name);

// ---- The rule lists against the rule table -----------------------------------------------------

TEST(ContractRuleLists, EveryTableRowIsTestedByItsFieldAndNothingElse) {
    for (const RuleEntry& row : rule_catalogue) {
        // Field numbers in the catalogue count from 1, while field_rules is indexed from 0.
        const FieldRules& list = field_rules[row.field_number - 1];
        const Rule* end = list.rules + list.count;
        // The search stays inside the list of the row's own field, so a rule attached to a
        // different field counts as missing.
        const Rule* rule = std::find_if(list.rules, end, [&](const Rule& r) { return r.number == row.rule_number; });
        // This has to be a fatal assertion: if the rule is not found, the pointer is one past the
        // end and must not be read for its severity below.
        ASSERT_NE(rule, end) << "rule " << row.rule_number << " missing from field " << row.field_number;
        EXPECT_EQ(rule->severity, row.severity) << row.rule_number;
    }
    // The loop above shows only that each row has a matching rule. Equal totals close the other
    // direction: as long as no row is repeated, a rule listed twice or absent from the catalogue
    // would make this sum larger.
    std::size_t listed = 0;
    for (const FieldRules& list : field_rules) listed += list.count;
    EXPECT_EQ(listed, rule_catalogue.size());
    // The number is written out, so adding or removing a rule means changing it here deliberately
    // as well.
    EXPECT_EQ(descriptor.rule_count, 86u);
}

// ---- The code tables ---------------------------------------------------------------------------

TEST(ContractCodeTables, HoldExactlyTheListedCodes) {
    // The expected results are kept as int because they are compared with the 1 or 0 that the
    // lookup returns. Each code is tried in both tables, which also shows that a campus code is
    // not taken for an institution number, or the reverse.
    struct Lookup {
        const char* code;
        int campus;
        int institution;
    };
    // The codes that must not be found sit close to ones that are: 1000 and 1206 lie just outside
    // the main run, 1005, 1093, 1130 and 1166 are gaps within it, and "0175A" has a listed
    // institution with a letter it does not use.
    for (const Lookup& l : {Lookup{"0001A", 1, 0}, Lookup{"0001S", 1, 0}, Lookup{"0001W", 1, 0},
                            Lookup{"0001B", 0, 0}, Lookup{"0002A", 0, 0}, Lookup{"0175X", 1, 0},
                            Lookup{"0175A", 0, 0}, Lookup{"0204A", 1, 0}, Lookup{"0196T", 1, 0},
                            Lookup{"", 0, 0}, Lookup{"1001", 0, 1}, Lookup{"1205", 0, 1},
                            Lookup{"3001", 0, 1}, Lookup{"1005", 0, 0}, Lookup{"1093", 0, 0},
                            Lookup{"1130", 0, 0}, Lookup{"1166", 0, 0}, Lookup{"1206", 0, 0},
                            Lookup{"2001", 0, 0}, Lookup{"1000", 0, 0}}) {
        EXPECT_EQ(in_code_table(l.code, campus_codes), l.campus) << l.code;
        EXPECT_EQ(in_code_table(l.code, institution_numbers), l.institution) << l.code;
    }
    // The count leaves out the closing row, which starts with a null character. Together with the
    // next check this ties the constant to the exact end of the data: one too low would land on a
    // real code, one too high would fail the check on the row before.
    EXPECT_EQ(campus_codes[CAMPUS_CODE_COUNT][0], '\0');
    EXPECT_NE(campus_codes[CAMPUS_CODE_COUNT - 1][0], '\0');
    EXPECT_EQ(institution_numbers[INSTITUTION_NUMBER_COUNT][0], '\0');
    // The first institution number appears twice. The repeat is part of the table and of its
    // count, so removing it as a duplicate would shift the rows and break the size check in the
    // ordered test.
    EXPECT_STREQ(institution_numbers[0], institution_numbers[1]);
}

// Every row of both tables, in order: a code changed or left out shows up as its row.
TEST(ContractCodeTables, HoldEveryListedCodeInOrder) {
    // Each row holds its code, and the table's lookup finds it.
    const auto expect_rows = [](CodeTable table, const std::vector<std::string>& rows) {
        // The loop runs over the expected rows and not the table, so the caller must compare the
        // sizes first.
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // The right-hand side is a std::string, so this compares characters and not addresses.
            EXPECT_EQ(table[i], rows[i]) << "row " << i;
            EXPECT_EQ(in_code_table(rows[i].c_str(), table), 1) << rows[i];
        }
    };
    // Each institution identifier followed by the letters of its campuses.
    std::istringstream campuses(
        "0001 ASW  0002 CORS  0003 A  0006 A  0007 A  0009 A  0010 A  0011 AW  0012 AMST  0013 A  "
        "0014 A  0015 A  0016 A  0017 A  0018 A  0019 AHP  0020 A  0021 AB  0023 A  0024 A  0026 A  "
        "0027 A  0028 A  0030 A  0031 A  0032 A  0033 A  0034 A  0035 A  0037 A  0038 ABCG  0039 A  "
        "0040 A  0041 A  0044 AB  0046 A  0047 AB  0048 A  0049 A  0050 A  0051 AX  0052 A  0053 AC  "
        "0054 A  0056 A  0057 ABZ  0058 A  0059 AKM  0060 ASX  0061 A  0062 AL  0063 A  0064 AB  "
        "0065 A  0066 AC  0067 A  0068 AC  0069 A  0071 AB  0072 A  0073 A  0074 A  0075 A  0076 A  "
        "0077 AB  0078 A  0079 A  0080 ABCD  0081 A  0082 AD  0083 A  0084 A  0085 ABCDIX  0086 A  "
        "0087 A  0089 A  0090 A  0091 A  0092 A  0095 A  0096 A  0097 A  0100 A  0101 A  0104 A  "
        "0105 ACD  0106 A  0107 A  0108 A  0109 AB  0110 AO  0111 A  0112 A  0113 A  0114 A  0115 A  "
        "0116 AS  0117 A  0118 ACEKMS  0119 AB  0120 AB  0121 A  0122 AB  0123 A  0124 ABW  0125 A  "
        "0126 A  0127 A  0131 A  0132 AW  0133 A  0134 A  0135 A  0137 A  0138 A  0139 A  0141 A  "
        "0143 A  0145 A  0146 A  0147 A  0149 A  0151 EFGHJMNRWZ  0152 A  0154 A  0155 ABDLM  0156 A  "
        "0157 A  0158 A  0159 A  0160 A  0161 A  0162 A  0163 A  0164 A  0167 A  0168 AC  0169 A  "
        "0170 A  0171 AS  0172 A  0173 A  0174 ABC  0175 XYZ  0176 A  0177 A  0178 A  0179 A  0180 A  "
        "0182 A  0184 A  0185 BCJM  0188 B  0189 AB  0190 A  0192 A  0193 A  0194 A  0195 A  "
        "0196 ABCHIKLMNOPST  0197 A  0198 AB  0199 ABN  0200 A  0201 A  0202 CN  0203 A  0204 A  ");
    std::vector<std::string> expected;
    // Reading with >> skips blanks of any number, so the spacing of the text above is free, and
    // the loop ends when no complete pair is left. "0001 ASW" becomes 0001A, 0001S and 0001W, in
    // that order.
    for (std::string institution, letters; campuses >> institution >> letters;)
        for (char letter : letters) expected.push_back(institution + letter);
    // Checked before the rows because a longer expected list would read beyond the table, while a
    // shorter one would leave its last codes untested.
    ASSERT_EQ(expected.size(), CAMPUS_CODE_COUNT);
    expect_rows(campus_codes, expected);

    // 1001 twice, then 1002 to 1205 but for four numbers, then 3001.
    expected = {"1001"};
    // The loop starts at 1001 again on purpose, after the one already in the list, to give the
    // repeated first row. Of the 205 numbers up to 1205 four are skipped, and with the extra 1001
    // and the final 3001 that makes 203 rows.
    for (int n = 1001; n <= 1205; ++n)
        if (n != 1005 && n != 1093 && n != 1130 && n != 1166) expected.push_back(std::to_string(n));
    expected.push_back("3001");
    ASSERT_EQ(expected.size(), INSTITUTION_NUMBER_COUNT);
    expect_rows(institution_numbers, expected);
}

}  // namespace
