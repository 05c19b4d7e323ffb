// The rule functions of kit 71052. Each field states its rules as a table in the order they
// are tested: rule number, severity and the condition under which the rule fails; the engine
// reports the first failure that -j does not ignore.
#include <cstring>

#include "engine/checks/code_set.h"
#include "kits/person/person_codes.h"
#include "kits/person/person_conditions.h"
#include "kits/person/person_kit.h"
#include "kits/person/person_rules.h"

namespace person {

namespace {

// The institution numbers with their lookup index, built once at start-up.
const CodeSet institutions{institution_numbers};

// Positions given to chars count from 1 and include both ends: in 'XX10010000017' characters 3 to
// 6 are '1001', which the table holds.
bool institution_in_staffid() { return in_code_table(chars(STAFFID, 3, 6), institutions) != 0; }
// The second form rule 26855 accepts, for numbers that are not in the table: '0012' passes because
// characters 3 and 4 are zeros and 5 and 6 are digits.
bool zeros_then_digits_in_staffid() { return chars_are(STAFFID, 3, 4, '0') && digits_at(STAFFID, 5, 6); }

// The HQHELD values with which no subject (ACCDIS1, ACCDIS2) may be given.
bool hqheld_has_no_subject() { return is_one_of(HQHELD, "31", "32", "97", "98", "99", "XX"); }

// LEDEST names where the person went: '01' to '15', '21', '22', '31' or '99'.
bool ledest_is_leaving_destination() {
    // Rule 26891 uses this to demand a real leaving date. '16' to '20' fall between the ranges and
    // do not count.
    return num_in_range(LEDEST, 1, 15) || num_in_range(LEDEST, 21, 22) || is_one_of(LEDEST, "31", "99");
}

// The first two characters of UOA, compared as text, lie strictly between "00" and "12" or
// strictly between "12" and "70", or are "99"; the third character is a letter. The class
// check passes a value that ends before its third character (it examines nothing), so the
// value must also hold a third character: '01' alone is no unit.
bool uoa_is_prefix_and_letter() {
    // field_part and chars_of_class take a start counted from 0 and a length, unlike chars and
    // digits_at, which take first and last positions counted from 1. prefix_ok is settled before
    // field_text takes another view of the field, so the prefix pointer is not read after that.
    const char* prefix = field_part(UOA, 0, 2);
    // All bounds are strict, so '00', '12' and '70' are refused: '11A' and '13A' pass, '12A' and
    // '70A' do not.
    const bool prefix_ok = (std::strcmp(prefix, "00") > 0 && std::strcmp(prefix, "12") < 0) ||
                           (std::strcmp(prefix, "12") > 0 && std::strcmp(prefix, "70") < 0) ||
                           std::strcmp(prefix, "99") == 0;
    return prefix_ok && field_text(UOA).length > 2 && chars_of_class(UOA, 2, 1, "Alpha");
}

}  // namespace

constexpr Rule recid_rules[] = {
    {26852, 99, [] { return !is(RECID, "71052"); }},
};
// Checks at compile time that the list agrees with the catalogue rows of one field; a rule changed
// in one place alone should stop the build. The last argument is the field number counted from 1,
// not the FieldIndex. The same check follows each list below.
static_assert(rules_match_table(recid_rules, std::size(recid_rules), rule_catalogue.data(), rule_catalogue.size(), 1));

constexpr Rule instid_rules[] = {
    {26853, 99, [] { return !valid_entry(INSTID); }},
};
static_assert(rules_match_table(instid_rules, std::size(instid_rules), rule_catalogue.data(), rule_catalogue.size(), 2));

// 'XX10010000017' shows the parts: 'XX', the institution '1001', the digits '000001' and the check
// digit '7'. Characters 1 and 2 must be both digits or both X. Thirteen zeros pass the first three
// tests, '0000' by way of zeros_then_digits_in_staffid, so the last rule refuses that value by
// name.
constexpr Rule staffid_rules[] = {
    {26854, 99, [] { return !(digits_at(STAFFID, 1, 2) || chars_are(STAFFID, 1, 2, 'X')); }},
    {26855, 99, [] { return !institution_in_staffid() && !zeros_then_digits_in_staffid(); }},
    {26856, 99, [] { return !digits_at(STAFFID, 7, 12); }},
    {26857, 99, [] { return !check_digit_ok(STAFFID); }},
    {26858, 99, [] { return is(STAFFID, "0000000000000"); }},
};
// The catalogue lists these five rules in another order than they are tested in, and the check
// still holds: the test order is set by the list alone.
static_assert(rules_match_table(staffid_rules, std::size(staffid_rules), rule_catalogue.data(), rule_catalogue.size(), 3));

// 31/12/9999 is accepted in place of a real date, so each rule lets it through first; without
// that, 26860 would refuse it as too late. The limits fall between days: 19890731 passes and
// 19890801 fails 26860.
constexpr Rule birthdte_rules[] = {
    {26859, 99, [] { return !compact_date(BIRTHDTE) && !is_31_12_9999(BIRTHDTE); }},
    {26860, 99, [] { return !is_31_12_9999(BIRTHDTE) && on_or_after(BIRTHDTE, "01/08/1989"); }},
    {26861, 99, [] {
         // 19140731 fails and 19140801 passes. 01/01/1901 lies before the limit and is let through
         // by name.
         return !is_31_12_9999(BIRTHDTE) && !is_on(BIRTHDTE, "01/01/1901") && on_or_before(BIRTHDTE, "31/07/1914");
     }},
};
static_assert(rules_match_table(birthdte_rules, std::size(birthdte_rules), rule_catalogue.data(), rule_catalogue.size(), 4));

constexpr Rule gender_rules[] = {
    {26862, 99, [] { return !valid_entry(GENDER); }},
};
static_assert(rules_match_table(gender_rules, std::size(gender_rules), rule_catalogue.data(), rule_catalogue.size(), 5));

// The four listed codes fail even when valid_entry accepts them, and under the same rule number as
// an unknown code.
constexpr Rule nation_rules[] = {
    {26863, 99, [] { return !valid_entry(NATION) || is_one_of(NATION, "5826", "6826", "7826", "8826"); }},
};
static_assert(rules_match_table(nation_rules, std::size(nation_rules), rule_catalogue.data(), rule_catalogue.size(), 6));

// '13' is left to Scotland and '14' to Northern Ireland. The countries are named one by one, so if
// none of the four switches is set neither rule fires.
constexpr Rule ethnic_rules[] = {
    {26864, 99, [] { return !valid_entry(ETHNIC); }},
    {26865, 99, [] { return (england() || wales() || northern_ireland()) && is(ETHNIC, "13"); }},
    {26866, 99, [] { return (england() || wales() || scotland()) && is(ETHNIC, "14"); }},
};
static_assert(rules_match_table(ethnic_rules, std::size(ethnic_rules), rule_catalogue.data(), rule_catalogue.size(), 7));

// In Wales 'X' is refused; in the other three countries nothing but 'X' passes. Rule 26869 looks
// ahead to NATID2: a second identity from its list needs a first one that is not 'X', 'R' or 'U'.
// With valid codes, England with 'X' and 'W' fails 26869 here and 26872 on NATID2.
constexpr Rule natid1_rules[] = {
    {26867, 99, [] { return !valid_entry(NATID1); }},
    {26868, 99, [] { return wales() && is(NATID1, "X"); }},
    {26869, 99, [] { return is_one_of(NATID2, "B", "E", "I", "O", "S", "W") && is_one_of(NATID1, "X", "R", "U"); }},
    {26870, 99, [] { return (england() || scotland() || northern_ireland()) && !is(NATID1, "X"); }},
};
static_assert(rules_match_table(natid1_rules, std::size(natid1_rules), rule_catalogue.data(), rule_catalogue.size(), 8));

// Tested with !wales(), so 26872 also fires when no country is set, which 26870 on NATID1 does
// not. Rule 26873 is the counterpart of 26869, seen from the second field.
constexpr Rule natid2_rules[] = {
    {26871, 99, [] { return !valid_entry(NATID2); }},
    {26872, 99, [] { return !wales() && !is(NATID2, "X"); }},
    {26873, 99, [] { return is_one_of(NATID1, "X", "R", "U") && !is(NATID2, "X"); }},
};
static_assert(rules_match_table(natid2_rules, std::size(natid2_rules), rule_catalogue.data(), rule_catalogue.size(), 9));

constexpr Rule disabled_rules[] = {
    {26874, 99, [] { return !valid_entry(DISABLED); }},
};
static_assert(rules_match_table(disabled_rules, std::size(disabled_rules), rule_catalogue.data(), rule_catalogue.size(), 10));

// The latest real date is 20050731. The 31/12/9999 value is exempt, as it would otherwise fail
// 26876 for being too late.
constexpr Rule datefhei_rules[] = {
    {26875, 99, [] { return !compact_date(DATEFHEI) && !is_31_12_9999(DATEFHEI); }},
    {26876, 99, [] { return !is_31_12_9999(DATEFHEI) && on_or_after(DATEFHEI, "01/08/2005"); }},
    {26877, 99, [] {
         // Compact dates compare as whole numbers: 19700315 is below 19950901. Birth must come
         // strictly first, so equal dates fail. Either field holding 31/12/9999 switches the
         // comparison off, since 99991231 as a birth date would exceed any real start date.
         return !is_31_12_9999(DATEFHEI) && !is_31_12_9999(BIRTHDTE) && !(whole_number(BIRTHDTE) < whole_number(DATEFHEI));
     }},
};
static_assert(rules_match_table(datefhei_rules, std::size(datefhei_rules), rule_catalogue.data(), rule_catalogue.size(), 11));

// A previous institution makes sense here with '01' or '21' alone. PREVEMP '05' beside PREVHEI
// '0012' fails 26899 on this field and 26900 on the next, if both codes are valid entries.
constexpr Rule prevemp_rules[] = {
    {26878, 99, [] { return !valid_entry(PREVEMP); }},
    {26899, 99, [] { return !is_x_fill(PREVHEI) && !is_one_of(PREVEMP, "01", "21"); }},
};
static_assert(rules_match_table(prevemp_rules, std::size(prevemp_rules), rule_catalogue.data(), rule_catalogue.size(), 12));

// 'XXXX' and '4001' are accepted in addition to whatever valid_entry allows.
constexpr Rule prevhei_rules[] = {
    {26879, 99, [] { return !valid_entry(PREVHEI) && !is_one_of(PREVHEI, "XXXX", "4001"); }},
    {26900, 99, [] {
         // The counterpart of 26899, with the codes written out: a code that is in neither list,
         // such as '16', fails 26899 when PREVHEI is given but not this rule.
         return is_one_of(PREVEMP, "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12", "13", "14", "15",
                                    "99", "XX") &&
                !is_x_fill(PREVHEI);
     }},
};
static_assert(rules_match_table(prevhei_rules, std::size(prevhei_rules), rule_catalogue.data(), rule_catalogue.size(), 13));

constexpr Rule hqheld_rules[] = {
    {26880, 99, [] { return !valid_entry(HQHELD); }},
};
static_assert(rules_match_table(hqheld_rules, std::size(hqheld_rules), rule_catalogue.data(), rule_catalogue.size(), 14));

// An X-fill satisfies both rules. With HQHELD '31' a correct subject code passes 26881 and then
// fails 26882.
constexpr Rule accdis1_rules[] = {
    {26881, 99, [] { return !subject_code_ok(ACCDIS1) && !is_x_fill(ACCDIS1); }},
    {26882, 99, [] { return hqheld_has_no_subject() && !is_x_fill(ACCDIS1); }},
};
static_assert(rules_match_table(accdis1_rules, std::size(accdis1_rules), rule_catalogue.data(), rule_catalogue.size(), 15));

// A second subject needs a first. If ACCDIS1 is X-filled and HQHELD is '97', a correct code here
// is reported as 26884, and as 26885 when 26884 is ignored.
constexpr Rule accdis2_rules[] = {
    {26883, 99, [] { return !subject_code_ok(ACCDIS2) && !is_x_fill(ACCDIS2); }},
    {26884, 99, [] { return is_x_fill(ACCDIS1) && !is_x_fill(ACCDIS2); }},
    {26885, 99, [] { return hqheld_has_no_subject() && !is_x_fill(ACCDIS2); }},
};
static_assert(rules_match_table(accdis2_rules, std::size(accdis2_rules), rule_catalogue.data(), rule_catalogue.size(), 16));

constexpr Rule regbody_rules[] = {
    {26886, 99, [] { return !valid_entry(REGBODY); }},
};
static_assert(rules_match_table(regbody_rules, std::size(regbody_rules), rule_catalogue.data(), rule_catalogue.size(), 17));

// Outside Wales the field has to be 'X'. In Wales valid_entry alone decides, without the ban on
// 'X' that NATID1 has.
constexpr Rule ablwelsh_rules[] = {
    {26887, 99, [] { return !valid_entry(ABLWELSH); }},
    {26888, 99, [] { return (england() || scotland() || northern_ireland()) && !is(ABLWELSH, "X"); }},
};
static_assert(rules_match_table(ablwelsh_rules, std::size(ablwelsh_rules), rule_catalogue.data(), rule_catalogue.size(), 18));

constexpr Rule dateleft_rules[] = {
    {26889, 99, [] { return !compact_date(DATELEFT); }},
    {26890, 99, [] {
         // Both end days are inside the window: 20030731 and 20050731 pass, 20030730 and 20050801
         // fail. 31/12/9999 is after the window and needs its exemption.
         return (before(DATELEFT, "31/07/2003") || after(DATELEFT, "31/07/2005")) && !is_31_12_9999(DATELEFT);
     }},
    {26891, 99, [] { return ledest_is_leaving_destination() && is_31_12_9999(DATELEFT); }},
    {26892, 99, [] {
         // Strictly less, so leaving on the starting day passes, while the birth date rule on
         // DATEFHEI refuses equal dates.
         return !is_31_12_9999(DATELEFT) && !is_31_12_9999(DATEFHEI) && whole_number(DATELEFT) < whole_number(DATEFHEI);
     }},
};
static_assert(rules_match_table(dateleft_rules, std::size(dateleft_rules), rule_catalogue.data(), rule_catalogue.size(), 19));

// Severity 98, as in RESACT below; it is written here and in the catalogue, and both have to
// change together.
constexpr Rule ledest_rules[] = {
    {26893, 98, [] { return !valid_entry(LEDEST); }},
};
static_assert(rules_match_table(ledest_rules, std::size(ledest_rules), rule_catalogue.data(), rule_catalogue.size(), 20));

constexpr Rule resact_rules[] = {
    {26894, 98, [] { return !valid_entry(RESACT); }},
};
static_assert(rules_match_table(resact_rules, std::size(resact_rules), rule_catalogue.data(), rule_catalogue.size(), 21));

// 'XXX' passes 26895 but fails 26896 when RESACT is 1 or 2. For other RESACT values a unit may be
// given or left X-filled.
constexpr Rule uoa_rules[] = {
    {26895, 99, [] { return !is_x_fill(UOA) && !uoa_is_prefix_and_letter(); }},
    {26896, 99, [] { return num_in_range(RESACT, 1, 2) && is_x_fill(UOA); }},
};
static_assert(rules_match_table(uoa_rules, std::size(uoa_rules), rule_catalogue.data(), rule_catalogue.size(), 22));

// 26897 comes first so that a malformed value gets its own number. A value that fits the pattern,
// such as 0025000, still fails 26898, which lets 9999999 alone through.
constexpr Rule totsal_rules[] = {
    {26897, 99, [] { return !field_matches(TOTSAL, "nnnnnnn"); }},
    {26898, 99, [] { return !is(TOTSAL, "9999999"); }},
};
static_assert(rules_match_table(totsal_rules, std::size(totsal_rules), rule_catalogue.data(), rule_catalogue.size(), 23));

// The list is a template argument, so each field gets a plain function without parameters that
// field_table can point to.
unsigned recid_rule() { return first_failing<recid_rules>(); }
unsigned instid_rule() { return first_failing<instid_rules>(); }
unsigned staffid_rule() { return first_failing<staffid_rules>(); }
unsigned birthdte_rule() { return first_failing<birthdte_rules>(); }
unsigned gender_rule() { return first_failing<gender_rules>(); }
unsigned nation_rule() { return first_failing<nation_rules>(); }
unsigned ethnic_rule() { return first_failing<ethnic_rules>(); }
unsigned natid1_rule() { return first_failing<natid1_rules>(); }
unsigned natid2_rule() { return first_failing<natid2_rules>(); }
unsigned disabled_rule() { return first_failing<disabled_rules>(); }
unsigned datefhei_rule() { return first_failing<datefhei_rules>(); }
unsigned prevemp_rule() { return first_failing<prevemp_rules>(); }
unsigned prevhei_rule() { return first_failing<prevhei_rules>(); }
unsigned hqheld_rule() { return first_failing<hqheld_rules>(); }
unsigned accdis1_rule() { return first_failing<accdis1_rules>(); }
unsigned accdis2_rule() { return first_failing<accdis2_rules>(); }
unsigned regbody_rule() { return first_failing<regbody_rules>(); }
unsigned ablwelsh_rule() { return first_failing<ablwelsh_rules>(); }
unsigned dateleft_rule() { return first_failing<dateleft_rules>(); }
unsigned ledest_rule() { return first_failing<ledest_rules>(); }
unsigned resact_rule() { return first_failing<resact_rules>(); }
unsigned uoa_rule() { return first_failing<uoa_rules>(); }
unsigned totsal_rule() { return first_failing<totsal_rules>(); }

// Each field's rule list in record order, for tests that compare them with the rule table.
const FieldRules field_rules[FIELD_COUNT] = {
    {recid_rules, std::size(recid_rules)},       {instid_rules, std::size(instid_rules)},
    {staffid_rules, std::size(staffid_rules)},   {birthdte_rules, std::size(birthdte_rules)},
    {gender_rules, std::size(gender_rules)},     {nation_rules, std::size(nation_rules)},
    {ethnic_rules, std::size(ethnic_rules)},     {natid1_rules, std::size(natid1_rules)},
    {natid2_rules, std::size(natid2_rules)},     {disabled_rules, std::size(disabled_rules)},
    {datefhei_rules, std::size(datefhei_rules)}, {prevemp_rules, std::size(prevemp_rules)},
    {prevhei_rules, std::size(prevhei_rules)},   {hqheld_rules, std::size(hqheld_rules)},
    {accdis1_rules, std::size(accdis1_rules)},   {accdis2_rules, std::size(accdis2_rules)},
    {regbody_rules, std::size(regbody_rules)},   {ablwelsh_rules, std::size(ablwelsh_rules)},
    {dateleft_rules, std::size(dateleft_rules)}, {ledest_rules, std::size(ledest_rules)},
    {resact_rules, std::size(resact_rules)},     {uoa_rules, std::size(uoa_rules)},
    {totsal_rules, std::size(totsal_rules)},
};

}  // namespace person
