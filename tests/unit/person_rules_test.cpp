// The person kit's rule functions, on a valid base record with one or two fields changed,
// in comma-separated and fixed-length input.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/checks/checks.h"
#include "engine/refdata/entry_list.h"
#include "engine/refdata/refdata.h"
#include "engine/run/run.h"
#include "engine/run/switches.h"
#include "kits/person/person_codes.h"
#include "kits/person/person_kit.h"
#include "kits/person/person_rules.h"
#include "line_buffer.h"

namespace {

using namespace person;

// The valid base record, one value per field, each as long as its field (88 characters).
const char* const base_record[FIELD_COUNT] = {
    "71052", "0001", "XX10011234561", "19620105", "1", "1826", "10", "X",    "X",    "0",   "19900101", "01",
    "1001",  "01",   "A100",          "B100",     "01", "X",   "20040101", "01", "1", "01A", "9999999",
};

// Ties a field's index in the record to the codes that SetUp adds to that field's list. A code
// missing here counts as invalid in the rule cases: GENDER lists 1, 2 and 9, so '3' must give
// 26862.
struct ValidEntries {
    int field;
    std::vector<const char*> codes;
};

// The codes the tests take as valid entries; 5826 to 8826 are listed so that NATION shows they fail anyway.
const ValidEntries valid_entries[] = {
    {INSTID, {"0001", "0002"}},
    {GENDER, {"1", "2", "9"}},
    {NATION, {"1826", "2826", "5826", "6826", "7826", "8826", "0036"}},
    {ETHNIC, {"10", "11", "13", "14", "19"}},
    {NATID1, {"B", "E", "I", "O", "S", "W", "R", "U", "X"}},
    {NATID2, {"B", "E", "I", "O", "S", "W", "R", "U", "X"}},
    {DISABLED, {"0", "1", "9"}},
    {PREVEMP, {"01", "02", "16", "21", "99", "XX"}},
    {PREVHEI, {"1001", "1002", "3001"}},
    {HQHELD, {"01", "21", "31", "32", "97", "98", "99", "XX"}},
    {REGBODY, {"01", "02", "XX"}},
    {ABLWELSH, {"1", "2", "3", "X"}},
    {LEDEST, {"01", "05", "15", "16", "21", "22", "23", "31", "99", "XX"}},
    {RESACT, {"1", "2", "3", "X"}},
};
// Goes into subject_list, which stands apart from the lists in field_table. The ACCDIS1 and
// ACCDIS2 cases rely on it: 'A100' and 'B100' pass, while 'Z999' is unknown, 'a100' differs in
// case and 'A10' is too short.
const char* const subject_codes[] = {"A100", "B100", "C100"};

// Releases the list of each field and the separate subject list. These lists are global, so codes
// added for one test stay until they are released here; a list added to the kit outside
// field_table needs its own line.
void release_lists() {
    for (FLD& field : field_table) list_release(field.list);
    list_release(subject_list);
}

// One bit for each country flag, so that a case can switch on several with |. set_countries turns
// the bits into run_settings.country: G1 | G3 is 5 and sets entries 1 and 3.
enum Country : unsigned { G1 = 1, G2 = 2, G3 = 4, G4 = 8 };

using Changes = std::vector<std::pair<int, const char*>>;

// What one call of a rule function leaves behind: the number it returned, 0 for a pass, and the
// value of the global rule_severity after the call.
struct Outcome {
    unsigned rule;
    uint32_t severity;
};

// Fixture that takes a changed base record through the kit. record() builds the values, run_csv()
// or run_fixed() writes them into line_buffer and splits them, and check() calls the rule function
// of one field. The line, the field positions, the settings and the lists are globals shared by
// these steps, so each run sets the line, format and countries again before it checks.
class PersonRules : public ::testing::Test {
protected:
    // Builds the same starting state for each test: the person kit active, default settings and
    // freshly filled lists.
    void SetUp() override {
        active_kit = kit;
        run_settings = RunSettings{};
        // Released before filling, so that codes left in the global lists by an earlier test in
        // the same process can't make an invalid value pass.
        release_lists();
        // The codes are string literals, which live as long as the program, so the lists may be
        // released at any time without regard to valid_entries.
        for (const ValidEntries& entries : valid_entries)
            for (const char* code : entries.codes) list_add(field_def(entries.field).list, code);
        for (const char* code : subject_codes) list_add(subject_list, code);
    }
    // Clears the lists and settings for whatever test runs next in the process. active_kit is not
    // put back, so a later test that needs another kit has to activate it itself.
    void TearDown() override {
        release_lists();
        run_settings = RunSettings{};
    }

    // Copies the base record and overwrites the changed fields. Changes are applied in order, so a
    // field named twice keeps its last value. A value may be shorter or longer than its field;
    // only run_fixed() depends on the length.
    static std::vector<std::string> record(const Changes& changes) {
        std::vector<std::string> values(base_record, base_record + FIELD_COUNT);
        for (const auto& [field, value] : changes) values[static_cast<std::size_t>(field)] = value;
        return values;
    }

    // Whether every value fits its field, so that the record can be written fixed-length.
    static bool fits_fixed(const Changes& changes) {
        // A value of exactly the field's length still fits, and a shorter one is padded later.
        // '31/12/9999' has 10 characters against the 8 of BIRTHDTE, so such a case runs
        // comma-separated only.
        for (const auto& [field, value] : changes)
            if (std::strlen(value) > field_def(field).length) return false;
        return true;
    }

    // Writes the flags of countries 1 to 4 on each call, set or not, so a flag from the previous
    // case can't carry over.
    static void set_countries(unsigned countries) {
        // Country n has bit n - 1, as the array is used from index 1. With countries 5, n = 1
        // gives 5 & 1 = 1, n = 2 gives 2 & 1 = 0, n = 3 gives 1 & 1 = 1 and n = 4 gives 0.
        for (int n = 1; n <= 4; ++n) run_settings.country[n] = (countries >> (n - 1)) & 1u;
    }

    // Runs the rule function of one field on the line that was split last. The callers must have
    // filled and split line_buffer first.
    static Outcome check(int field) {
        // The rule function takes no argument, so the field under test is passed through this
        // global before the call.
        current_field = field;
        // A value that severity_of() never returns. If the rule function does not write
        // rule_severity, on a pass as well as on a failure, the 12345 stays and the severity
        // comparison fails.
        rule_severity = 12345;
        const unsigned rule = field_def(field).rule();
        return {rule, rule_severity};
    }

    // Checks one field of the changed record as a comma-separated line. The values are joined
    // without quoting, so a value in a case must not hold a comma or start with a quote.
    static Outcome run_csv(int field, const Changes& changes, unsigned countries = 0) {
        const std::vector<std::string> values = record(changes);
        // The first value goes in without a comma and each later one brings its own, so n values
        // give n - 1 commas and no empty field in front or at the end.
        std::string line = values[0];
        for (std::size_t i = 1; i < values.size(); ++i) line += "," + values[i];
        put_line(line);
        // Set on each run, because a test may switch between the two formats from one call to the
        // next.
        run_settings.input_format = FORMAT_CSV;
        set_countries(countries);
        // A changed value must not alter the number of fields, or the check would look at shifted
        // values. This is EXPECT and not ASSERT because ASSERT macros return without a value,
        // which a function returning Outcome can't do.
        EXPECT_EQ(split_csv(line_buffer), static_cast<int>(FIELD_COUNT));
        return check(field);
    }

    // Checks one field of the changed record as a fixed-length line. Call it only for changes that
    // pass fits_fixed(), since the padding below subtracts each value's length from its field's
    // length.
    static Outcome run_fixed(int field, const Changes& changes, unsigned countries = 0) {
        uint32_t position = 0;  // the compiled-in columns, which a separated line rewrites
        // Each field starts where the one before it ends: RECID at 0, INSTID at 5, STAFFID at 9,
        // BIRTHDTE at 22. Without this, the columns left by an earlier run_csv() would be used for
        // splitting.
        for (FLD& f : field_table) {
            f.position = position;
            position += f.length;
        }
        std::string line;
        const std::vector<std::string> values = record(changes);
        // Pads each value with blanks to its field's width, so 'XX' in the three columns of UOA
        // becomes 'XX' and one blank. For a value that is too long the unsigned subtraction would
        // wrap round and ask for a huge string.
        for (uint32_t i = 0; i < FIELD_COUNT; ++i)
            line += values[i] + std::string(field_table[i].length - values[i].size(), ' ');
        // The field lengths add up to 88, so a different size means that a length in field_table
        // has changed and base_record no longer matches it.
        EXPECT_EQ(line.size(), 88u);
        put_line(line);
        run_settings.input_format = FORMAT_FIXED;
        set_countries(countries);
        EXPECT_EQ(split_fixed(line_buffer), static_cast<int>(FIELD_COUNT));
        return check(field);
    }
};

// The severity expected with a rule number: 0 for a pass, 98 for the LEDEST and RESACT rules 26893
// and 26894, and 99 for the other rules in the cases.
uint32_t severity_of(unsigned rule) {
    if (rule == 0) return 0;
    return rule == 26893 || rule == 26894 ? 98 : 99;
}

// One row of rule_cases: the field to check, the changes to the base record, the country flags as
// an OR of Country bits, and the rule number expected, 0 for a pass. The field under test need not
// be among the changed ones, as some rules compare two fields.
struct RuleCase {
    int field;
    Changes changes;
    unsigned countries;
    unsigned expected;
};

// Text for a failed case. It is streamed into the EXPECT macros, which evaluate it only on
// failure. The countries appear as the sum of their bits, so 5 stands for G1 and G3.
std::string describe(const RuleCase& c) {
    std::string text = std::string(field_table[c.field].name) + " with";
    for (const auto& [field, value] : c.changes) text += std::string(" ") + field_table[field].name + "='" + value + "'";
    text += " countries " + std::to_string(c.countries);
    return text;
}

// Each case changes one or two fields of the base record and names the rule that must be
// reported for the field under test (0: it passes).
const std::vector<RuleCase> rule_cases = {
    {RECID, {}, 0, 0},
    {RECID, {{RECID, "71062"}}, 0, 26852},
    {RECID, {{RECID, "7105"}}, 0, 26852},
    {RECID, {{RECID, "710520"}}, 0, 26852},
    {INSTID, {}, 0, 0},
    {INSTID, {{INSTID, "0003"}}, 0, 26853},
    {INSTID, {{INSTID, "001"}}, 0, 26853},

    {STAFFID, {}, 0, 0},
    {STAFFID, {{STAFFID, "1200123456785"}}, 0, 0},
    {STAFFID, {{STAFFID, "XX00991234565"}}, 0, 0},
    {STAFFID, {{STAFFID, "XX30011234567"}}, 0, 0},
    {STAFFID, {{STAFFID, "XX12041234564"}}, 0, 0},
    {STAFFID, {{STAFFID, "X110011234561"}}, 0, 26854},
    {STAFFID, {{STAFFID, "1X10011234561"}}, 0, 26854},
    {STAFFID, {{STAFFID, "xx10011234561"}}, 0, 26854},
    {STAFFID, {{STAFFID, "X"}}, 0, 26854},
    {STAFFID, {{STAFFID, "1212341234561"}}, 0, 26855},
    {STAFFID, {{STAFFID, "XX12051234561"}}, 0, 26855},
    {STAFFID, {{STAFFID, "XX10051234569"}}, 0, 26855},
    {STAFFID, {{STAFFID, "XX0A991234565"}}, 0, 26855},
    {STAFFID, {{STAFFID, "XX001A1234561"}}, 0, 26855},
    {STAFFID, {{STAFFID, "XX100"}}, 0, 26855},
    {STAFFID, {{STAFFID, "XX1001A234561"}}, 0, 26856},
    {STAFFID, {{STAFFID, "XX100112345"}}, 0, 26856},
    {STAFFID, {{STAFFID, "XX10011234560"}}, 0, 26857},
    {STAFFID, {{STAFFID, "XX1001123456"}}, 0, 26857},
    {STAFFID, {{STAFFID, "0000000000000"}}, 0, 26858},

    {BIRTHDTE, {{BIRTHDTE, "19890731"}}, 0, 0},
    {BIRTHDTE, {{BIRTHDTE, "19890801"}}, 0, 26860},
    {BIRTHDTE, {{BIRTHDTE, "19140731"}}, 0, 26861},
    {BIRTHDTE, {{BIRTHDTE, "19140801"}}, 0, 0},
    {BIRTHDTE, {{BIRTHDTE, "19010101"}}, 0, 0},
    {BIRTHDTE, {{BIRTHDTE, "19010102"}}, 0, 26861},
    {BIRTHDTE, {{BIRTHDTE, "31/12/9999"}}, 0, 0},
    {BIRTHDTE, {{BIRTHDTE, "99991231"}}, 0, 0},
    {BIRTHDTE, {{BIRTHDTE, "05/11/1962"}}, 0, 26859},
    {BIRTHDTE, {{BIRTHDTE, "5/1/1962"}}, 0, 26859},
    {BIRTHDTE, {{BIRTHDTE, "19620230"}}, 0, 26859},
    {BIRTHDTE, {{BIRTHDTE, ""}}, 0, 26859},
    {BIRTHDTE, {{BIRTHDTE, "99999999"}}, 0, 26860},

    {GENDER, {}, 0, 0},
    {GENDER, {{GENDER, "3"}}, 0, 26862},
    {GENDER, {{GENDER, ""}}, 0, 26862},
    {NATION, {}, 0, 0},
    {NATION, {{NATION, "0036"}}, 0, 0},
    {NATION, {{NATION, "5826"}}, 0, 26863},
    {NATION, {{NATION, "6826"}}, 0, 26863},
    {NATION, {{NATION, "7826"}}, 0, 26863},
    {NATION, {{NATION, "8826"}}, 0, 26863},
    {NATION, {{NATION, "9998"}}, 0, 26863},

    {ETHNIC, {}, G1 | G2 | G3 | G4, 0},
    {ETHNIC, {{ETHNIC, "99"}}, 0, 26864},
    {ETHNIC, {{ETHNIC, "13"}}, 0, 0},
    {ETHNIC, {{ETHNIC, "13"}}, G1, 26865},
    {ETHNIC, {{ETHNIC, "13"}}, G3, 26865},
    {ETHNIC, {{ETHNIC, "13"}}, G4, 26865},
    {ETHNIC, {{ETHNIC, "13"}}, G2, 0},
    {ETHNIC, {{ETHNIC, "14"}}, 0, 0},
    {ETHNIC, {{ETHNIC, "14"}}, G1, 26866},
    {ETHNIC, {{ETHNIC, "14"}}, G2, 26866},
    {ETHNIC, {{ETHNIC, "14"}}, G3, 26866},
    {ETHNIC, {{ETHNIC, "14"}}, G4, 0},

    {NATID1, {}, 0, 0},
    {NATID1, {}, G1, 0},
    {NATID1, {{NATID1, "Q"}}, 0, 26867},
    {NATID1, {{NATID1, "x"}}, 0, 26867},
    {NATID1, {}, G3, 26868},
    {NATID1, {}, G1 | G3, 26868},
    {NATID1, {{NATID1, "R"}, {NATID2, "B"}}, G3, 26869},
    {NATID1, {{NATID1, "R"}, {NATID2, "B"}}, G1, 26869},
    {NATID1, {{NATID1, "U"}, {NATID2, "W"}}, 0, 26869},
    {NATID1, {{NATID1, "R"}, {NATID2, "R"}}, G3, 0},
    {NATID1, {{NATID1, "B"}, {NATID2, "B"}}, G3, 0},
    {NATID1, {{NATID1, "B"}}, 0, 0},
    {NATID1, {{NATID1, "B"}}, G1, 26870},
    {NATID1, {{NATID1, "B"}}, G2, 26870},
    {NATID1, {{NATID1, "B"}}, G4, 26870},

    {NATID2, {}, 0, 0},
    {NATID2, {{NATID2, "Q"}}, G3, 26871},
    {NATID2, {{NATID1, "B"}, {NATID2, "B"}}, 0, 26872},
    {NATID2, {{NATID1, "B"}, {NATID2, "B"}}, G3, 0},
    {NATID2, {{NATID2, "B"}}, G3, 26873},
    {NATID2, {{NATID1, "R"}, {NATID2, "B"}}, G3, 26873},
    {NATID2, {{NATID1, "U"}, {NATID2, "S"}}, G3, 26873},

    {DISABLED, {}, 0, 0},
    {DISABLED, {{DISABLED, "Z"}}, 0, 26874},

    {DATEFHEI, {}, 0, 0},
    {DATEFHEI, {{DATEFHEI, "20050731"}}, 0, 0},
    {DATEFHEI, {{DATEFHEI, "20050801"}}, 0, 26876},
    {DATEFHEI, {{DATEFHEI, "99999999"}}, 0, 26876},
    {DATEFHEI, {{DATEFHEI, "99991231"}}, 0, 0},
    {DATEFHEI, {{DATEFHEI, "31/12/9999"}}, 0, 0},
    {DATEFHEI, {{DATEFHEI, "1/1/1990"}}, 0, 26875},
    {DATEFHEI, {{DATEFHEI, "19900132"}}, 0, 26875},
    {DATEFHEI, {{DATEFHEI, "19620105"}}, 0, 26877},
    {DATEFHEI, {{DATEFHEI, "19620104"}}, 0, 26877},
    {DATEFHEI, {{DATEFHEI, "19620106"}}, 0, 0},
    {DATEFHEI, {{BIRTHDTE, "99991231"}, {DATEFHEI, "19500101"}}, 0, 0},
    {DATEFHEI, {{BIRTHDTE, "31/12/9999"}, {DATEFHEI, "19500101"}}, 0, 0},

    {PREVEMP, {}, 0, 0},
    {PREVEMP, {{PREVEMP, "21"}}, 0, 0},
    {PREVEMP, {{PREVEMP, "ZZ"}}, 0, 26878},
    {PREVEMP, {{PREVEMP, ""}}, 0, 26878},
    {PREVEMP, {{PREVEMP, "02"}}, 0, 26899},
    {PREVEMP, {{PREVEMP, "02"}, {PREVHEI, "XXXX"}}, 0, 0},
    {PREVEMP, {{PREVEMP, "16"}, {PREVHEI, "XXX"}}, 0, 26899},

    {PREVHEI, {}, 0, 0},
    {PREVHEI, {{PREVHEI, "4001"}}, 0, 0},
    {PREVHEI, {{PREVHEI, "40012"}}, 0, 26879},  // a separated value longer than the code it starts with
    {PREVHEI, {{PREVHEI, "XXXX"}}, 0, 0},
    {PREVHEI, {{PREVHEI, "9998"}}, 0, 26879},
    {PREVHEI, {{PREVHEI, "XXX"}}, 0, 26879},
    {PREVHEI, {{PREVEMP, "02"}}, 0, 26900},
    {PREVHEI, {{PREVEMP, "15"}, {PREVHEI, "4001"}}, 0, 26900},
    {PREVHEI, {{PREVEMP, "99"}}, 0, 26900},
    {PREVHEI, {{PREVEMP, "XX"}}, 0, 26900},
    {PREVHEI, {{PREVEMP, "XX"}, {PREVHEI, "XXXX"}}, 0, 0},
    {PREVHEI, {{PREVEMP, "16"}}, 0, 0},

    {HQHELD, {}, 0, 0},
    {HQHELD, {{HQHELD, "ZZ"}}, 0, 26880},

    {ACCDIS1, {}, 0, 0},
    {ACCDIS1, {{ACCDIS1, "XXXX"}}, 0, 0},
    {ACCDIS1, {{ACCDIS1, "Z999"}}, 0, 26881},
    {ACCDIS1, {{ACCDIS1, "a100"}}, 0, 26881},
    {ACCDIS1, {{ACCDIS1, "A10"}}, 0, 26881},
    {ACCDIS1, {{HQHELD, "31"}}, 0, 26882},
    {ACCDIS1, {{HQHELD, "XX"}}, 0, 26882},
    {ACCDIS1, {{HQHELD, "21"}}, 0, 0},
    {ACCDIS1, {{HQHELD, "97"}, {ACCDIS1, "XXXX"}}, 0, 0},

    {ACCDIS2, {}, 0, 0},
    {ACCDIS2, {{ACCDIS2, "Z999"}}, 0, 26883},
    {ACCDIS2, {{ACCDIS2, "XXXX"}}, 0, 0},
    {ACCDIS2, {{ACCDIS1, "XXXX"}}, 0, 26884},
    {ACCDIS2, {{HQHELD, "31"}, {ACCDIS1, "XXXX"}}, 0, 26884},
    {ACCDIS2, {{ACCDIS1, "XXXX"}, {ACCDIS2, "XXXX"}}, 0, 0},
    {ACCDIS2, {{HQHELD, "99"}}, 0, 26885},
    {ACCDIS2, {{HQHELD, "32"}, {ACCDIS2, "XXXX"}}, 0, 0},

    {REGBODY, {}, 0, 0},
    {REGBODY, {{REGBODY, "ZZ"}}, 0, 26886},

    {ABLWELSH, {}, G1 | G2 | G4, 0},
    {ABLWELSH, {{ABLWELSH, "Z"}}, 0, 26887},
    {ABLWELSH, {{ABLWELSH, "1"}}, 0, 0},
    {ABLWELSH, {{ABLWELSH, "1"}}, G3, 0},
    {ABLWELSH, {{ABLWELSH, "1"}}, G1, 26888},
    {ABLWELSH, {{ABLWELSH, "2"}}, G2, 26888},
    {ABLWELSH, {{ABLWELSH, "3"}}, G3 | G4, 26888},

    {DATELEFT, {}, 0, 0},
    {DATELEFT, {{DATELEFT, "20030731"}}, 0, 0},
    {DATELEFT, {{DATELEFT, "20050731"}}, 0, 0},
    {DATELEFT, {{DATELEFT, "20030730"}}, 0, 26890},
    {DATELEFT, {{DATELEFT, "20050801"}}, 0, 26890},
    {DATELEFT, {{DATELEFT, "99999999"}}, 0, 26890},
    {DATELEFT, {{DATELEFT, "31/12/9999"}}, 0, 26889},
    {DATELEFT, {{DATELEFT, "1/1/2004"}}, 0, 26889},
    {DATELEFT, {{DATELEFT, "20040231"}}, 0, 26889},
    {DATELEFT, {{DATELEFT, "99991231"}, {LEDEST, "05"}}, 0, 26891},
    {DATELEFT, {{DATELEFT, "99991231"}, {LEDEST, "01"}}, 0, 26891},
    {DATELEFT, {{DATELEFT, "99991231"}, {LEDEST, "15"}}, 0, 26891},
    {DATELEFT, {{DATELEFT, "99991231"}, {LEDEST, "21"}}, 0, 26891},
    {DATELEFT, {{DATELEFT, "99991231"}, {LEDEST, "22"}}, 0, 26891},
    {DATELEFT, {{DATELEFT, "99991231"}, {LEDEST, "31"}}, 0, 26891},
    {DATELEFT, {{DATELEFT, "99991231"}, {LEDEST, "99"}}, 0, 26891},
    {DATELEFT, {{DATELEFT, "99991231"}, {LEDEST, "16"}}, 0, 0},
    {DATELEFT, {{DATELEFT, "99991231"}, {LEDEST, "5"}}, 0, 0},
    {DATELEFT, {{DATELEFT, "99991231"}, {LEDEST, "23"}}, 0, 0},
    {DATELEFT, {{DATELEFT, "99991231"}, {LEDEST, "XX"}}, 0, 0},
    {DATELEFT, {{DATEFHEI, "20040601"}}, 0, 26892},
    {DATELEFT, {{DATEFHEI, "20040101"}}, 0, 0},
    {DATELEFT, {{DATEFHEI, "99991231"}}, 0, 0},

    {LEDEST, {}, 0, 0},
    {LEDEST, {{LEDEST, "ZZ"}}, 0, 26893},
    {RESACT, {}, 0, 0},
    {RESACT, {{RESACT, "Z"}}, 0, 26894},

    {UOA, {}, 0, 0},
    {UOA, {{UOA, "11Z"}}, 0, 0},
    {UOA, {{UOA, "13a"}}, 0, 0},
    {UOA, {{UOA, "69B"}}, 0, 0},
    {UOA, {{UOA, "99Q"}}, 0, 0},
    {UOA, {{UOA, "12A"}}, 0, 26895},
    {UOA, {{UOA, "70A"}}, 0, 26895},
    {UOA, {{UOA, "00A"}}, 0, 26895},
    {UOA, {{UOA, "98A"}}, 0, 26895},
    {UOA, {{UOA, "011"}}, 0, 26895},
    {UOA, {{UOA, "XX"}}, 0, 26895},
    {UOA, {{UOA, "01"}}, 0, 26895},
    {UOA, {{UOA, "1"}}, 0, 26895},
    {UOA, {{UOA, ""}}, 0, 26895},
    {UOA, {{UOA, "XXX"}}, 0, 26896},
    {UOA, {{UOA, "XXX"}, {RESACT, "2"}}, 0, 26896},
    {UOA, {{UOA, "XXX"}, {RESACT, "3"}}, 0, 0},
    {UOA, {{UOA, "XXX"}, {RESACT, "X"}}, 0, 0},

    {TOTSAL, {}, 0, 0},
    {TOTSAL, {{TOTSAL, "0123456"}}, 0, 26898},
    {TOTSAL, {{TOTSAL, "999999"}}, 0, 26897},
    {TOTSAL, {{TOTSAL, "99999A9"}}, 0, 26897},
    {TOTSAL, {{TOTSAL, "99999999"}}, 0, 26897},
};

// Checks that of several failing rules the first is reported. TOTSAL '999999' breaks 26897 and
// 26898, as the test with ignored rules shows, and must give 26897 here. The ignore list is empty,
// since SetUp resets the settings.
TEST_F(PersonRules, EachFieldReportsItsFirstFailingRuleCommaSeparated) {
    for (const RuleCase& c : rule_cases) {
        const Outcome got = run_csv(c.field, c.changes, c.countries);
        EXPECT_EQ(got.rule, c.expected) << describe(c);
        // For a pass this expects 0, so the rule function must have replaced the 12345 that
        // check() put there.
        EXPECT_EQ(got.severity, severity_of(c.expected)) << describe(c);
    }
}

// The same expectations as for comma-separated lines: a short value padded with blanks must lead
// to the same rule as the bare value.
TEST_F(PersonRules, EachFieldReportsItsFirstFailingRuleFixedLength) {
    for (const RuleCase& c : rule_cases) {
        if (!fits_fixed(c.changes)) continue;  // a longer value has no place in a fixed line
        const Outcome got = run_fixed(c.field, c.changes, c.countries);
        EXPECT_EQ(got.rule, c.expected) << describe(c);
        EXPECT_EQ(got.severity, severity_of(c.expected)) << describe(c);
    }
}

// Makes sure that the base record itself breaks no rule with all country flags off, so a failure
// in a rule case comes from its changes or its countries.
TEST_F(PersonRules, BaseRecordPassesEveryFieldInBothFormats) {
    for (int field = 0; field < static_cast<int>(FIELD_COUNT); ++field) {
        EXPECT_EQ(run_csv(field, {}).rule, 0u) << field_table[field].name;
        // Follows a comma-separated run of the same field, so it also shows that run_fixed()
        // restores the columns which that run rewrote.
        EXPECT_EQ(run_fixed(field, {}).rule, 0u) << field_table[field].name;
    }
}

// A rule on the ignore list is passed over and checking goes on with the field's next rule.
// BIRTHDTE '05/11/2000' gives 26860 once 26859 is ignored, and passes once both are.
TEST_F(PersonRules, IgnoredRuleLetsTheNextRuleOfTheFieldBeReported) {
    // Like RuleCase, but with the rule numbers to ignore in place of the countries.
    struct IgnoreCase {
        int field;
        Changes changes;
        std::vector<uint32_t> ignored;
        unsigned expected;
    };
    // Besides ignored rules that would have been reported, the fourth row ignores 26852 and 26861,
    // which '19890801' does not break, and 26860 must still come out.
    const IgnoreCase cases[] = {
        {BIRTHDTE, {{BIRTHDTE, "05/11/2000"}}, {26859}, 26860},
        {BIRTHDTE, {{BIRTHDTE, "05/11/1905"}}, {26859}, 26861},
        {BIRTHDTE, {{BIRTHDTE, "05/11/2000"}}, {26859, 26860}, 0},
        {BIRTHDTE, {{BIRTHDTE, "19890801"}}, {26852, 26861}, 26860},
        {STAFFID, {{STAFFID, "X110011234561"}}, {26854}, 26857},
        {TOTSAL, {{TOTSAL, "999999"}}, {26897}, 26898},
        {DATELEFT, {{DATELEFT, "31/12/9999"}, {LEDEST, "05"}}, {26889}, 26891},
        {LEDEST, {{LEDEST, "ZZ"}}, {26893}, 0},
        // Past a short value's end the character tests read on into the following fields'
        // text: characters 3 to 6 of 'X' are then BIRTHDTE's 1001 or 0012, and 7 to 12 run
        // into its closing NUL; those of '12100' are BIRTHDTE's six digits 196201.
        {STAFFID, {{STAFFID, "X"}, {BIRTHDTE, "10011990"}}, {26854}, 26856},
        {STAFFID, {{STAFFID, "X"}, {BIRTHDTE, "00121990"}}, {26854}, 26856},
        {STAFFID, {{STAFFID, "1"}, {BIRTHDTE, "12341990"}}, {26854}, 26855},
        {STAFFID, {{STAFFID, "12100"}, {BIRTHDTE, "19620105"}}, {26855}, 26857},
    };
    // The rows share one test and so one SetUp, which is why the settings are reset inside the
    // loop.
    for (const IgnoreCase& c : cases) {
        // Sets ignore_count back to 0. Otherwise the rules ignored for earlier rows would stay in
        // force and hide the rule expected here.
        run_settings = RunSettings{};
        // Appends at ignore_count and then raises it, so the count always covers exactly the
        // entries written.
        for (uint32_t rule : c.ignored) run_settings.ignore_list[run_settings.ignore_count++] = rule;
        // Comma-separated only: the short STAFFID values need the next field's text one character
        // after their end. In a fixed line 'X' would be followed by 12 blanks, and the dates with
        // slashes would not fit at all.
        const Outcome got = run_csv(c.field, c.changes);
        // The message names just the first ignored rule, so each row must list at least one.
        EXPECT_EQ(got.rule, c.expected) << field_table[c.field].name << " ignoring " << c.ignored[0];
        EXPECT_EQ(got.severity, severity_of(c.expected));
    }
}

// Compares the two places that describe the rules: field_rules, the list for each field, and
// rule_catalogue, the flat table. A new rule has to go into both with the same field and severity,
// and the numbers at the end of this test have to follow.
TEST(PersonKit, EveryRuleTableRowIsInItsFieldsListAndNoOther) {
    std::size_t listed = 0;
    for (uint32_t field = 0; field < FIELD_COUNT; ++field) {
        for (std::size_t r = 0; r < field_rules[field].count; ++r) {
            const Rule& rule = field_rules[field].rules[r];
            const RuleEntry* row = nullptr;
            // Searches the whole catalogue and keeps the last match, so a number that occurs twice
            // goes unnoticed here; the loop over the numbers below finds it.
            for (const RuleEntry& entry : rule_catalogue)
                if (entry.rule_number == rule.number) row = &entry;
            // ASSERT stops the test here, because the next lines dereference row.
            ASSERT_NE(row, nullptr) << rule.number;
            // The catalogue numbers fields from 1 while field counts from 0, so the rules of
            // RECID, index 0, must carry field number 1. A rule listed under a second field fails
            // here.
            EXPECT_EQ(row->field_number, field + 1) << rule.number;
            EXPECT_EQ(row->severity, rule.severity) << rule.number;
            ++listed;
        }
    }
    // The loop above goes from the lists to the catalogue. This count covers the other direction:
    // a catalogue row that no list names leaves listed one short.
    EXPECT_EQ(listed, rule_catalogue.size());
    // 49 is the size of the number range checked below: 26900 - 26852 + 1.
    EXPECT_EQ(kit.descriptor->rule_count, 49u);
    // The numbers must run without a gap: 0 rows means a missing rule and 2 a number used twice.
    for (uint32_t number = 26852; number <= 26900; ++number) {
        int rows = 0;
        // The comparison adds 1 for a matching row and 0 for any other.
        for (const RuleEntry& entry : rule_catalogue) rows += entry.rule_number == number;
        EXPECT_EQ(rows, 1) << number;
    }
}

// Checks membership and the layout of institution_numbers, which in_code_table() searches,
// returning 1 for a listed code and 0 otherwise.
TEST(PersonKit, InstitutionNumbersEndAt1204) {
    for (const char* code : {"1001", "1002", "1092", "1094", "1204", "3001"})
        EXPECT_EQ(in_code_table(code, institution_numbers), 1) << code;
    // Codes inside the range but not listed, such as 1093 between 1092 and 1094, must fail, as
    // must the neighbours 1000 and 1205. '100' shows that the start of a listed code is no match.
    for (const char* code : {"1005", "1093", "1130", "1166", "1205", "2001", "1000", "", "100"})
        EXPECT_EQ(in_code_table(code, institution_numbers), 0) << code;
    // The table is expected to hold 1001 in both of its first two places, so a position in it is
    // not a count of distinct institutions.
    EXPECT_STREQ(institution_numbers[0], "1001");
    EXPECT_STREQ(institution_numbers[1], "1001");
    // The last counted entry is 3001, which lies beyond the run that ends at 1204.
    EXPECT_STREQ(institution_numbers[INSTITUTION_NUMBER_COUNT - 1], "3001");
    // An empty entry follows the counted ones, so the array needs room for
    // INSTITUTION_NUMBER_COUNT + 1 entries. Keep it last when codes are added.
    EXPECT_EQ(institution_numbers[INSTITUTION_NUMBER_COUNT][0], '\0');
}

}  // namespace
