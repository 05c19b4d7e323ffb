// The rule functions of the contract record's 32 fields. Each field states its rules as a
// table in the order they are tested; first_failing applies the protocol (severity reset,
// ignored rules, first failure). Conditions read the record through the field views, so
// each one finishes with a value before it asks the same view for the next.
#include <cstdint>
#include <cstring>
#include <iterator>

#include "engine/checks/checks.h"
#include "engine/checks/code_set.h"
#include "engine/checks/dates.h"
#include "engine/checks/rule_words.h"
#include "engine/run/switches.h"
#include "kits/contract/contract_codes.h"
#include "kits/contract/contract_kit.h"
#include "kits/contract/contract_rules.h"

namespace contract {
namespace {

// ---- Words the rules are written in ---------------------------------------------------------

bool cut_sorts_after(int field, const char* text) { return std::strcmp(field_cut(field), text) > 0; }
// The comparison is by bytes, not by number. For digit texts of equal width the two orders agree:
// "0000950" sorts before "0001000". An X sorts after the digits, so an X-filled text is never
// before such a limit but is after it, and a caller testing the upper side must exclude X-fill
// itself.
bool cut_sorts_before(int field, const char* text) { return std::strcmp(field_cut(field), text) < 0; }

// The thirteen activity codes that are neither 2A nor unknown.
constexpr char other_activity_codes[][6] = {
    "1", "2B", "3A", "3B", "3C", "4A", "4B", "5", "6", "7", "8", "9", "XX", "",
};

// The answer is shared by three different fields through some_activity_is_2A, so it must depend on
// the record's ACT fields alone. A condition that read current_field could not be shared in this
// way.
bool any_activity_is_2A() { return is(ACT1, "2A") || is(ACT2, "2A") || is(ACT3, "2A"); }
// Asked by three fields of every record.
bool some_activity_is_2A() { return once_per_line<any_activity_is_2A>(); }

// The code tables with their lookup indexes, built once at start-up.
const CodeSet other_activities{other_activity_codes};
// The search key is INSTID's four characters and CAMPID's one, which fill a six-byte row together
// with its terminator.
const CodeSet campuses{campus_codes};
const CodeSet institutions{institution_numbers};

// Only an answer of 1 counts as listed. "2A" is left out of the list on purpose of the rules
// below, which treat it as the opposite case.
bool is_other_activity(int field) { return other_activities.contains(field_text(field)) == 1; }
// One "2A" or one unlisted code makes this false. It is therefore never true together with
// some_activity_is_2A, but both can be false: with "2B", "ZZ" and "XX" neither holds, and the
// rules that depend on them stay quiet.
bool all_activities_are_other() {
    return is_other_activity(ACT1) && is_other_activity(ACT2) && is_other_activity(ACT3);
}
// Asked by three fields of every record.
bool every_activity_is_other() { return once_per_line<all_activities_are_other>(); }

// Some group n has ACTn "2A" with CCENTREn '01' to '09' or "29".
bool group_is_2A_in_centre_1_to_9_or_29(int act, int centre) {
    return is(act, "2A") && (num_in_range(centre, 1, 9) == 1 || is(centre, "29"));
}
// The activity and the centre must come from the same group. ACT1 "2A" with CCENTRE1 "30", beside
// ACT2 "2B" with CCENTRE2 "05", does not count, although a 2A and a centre from 1 to 9 are both
// present.
bool some_group_is_2A_in_centre_1_to_9_or_29() {
    return group_is_2A_in_centre_1_to_9_or_29(ACT1, CCENTRE1) ||
           group_is_2A_in_centre_1_to_9_or_29(ACT2, CCENTRE2) ||
           group_is_2A_in_centre_1_to_9_or_29(ACT3, CCENTRE3);
}

// Shared by the NHSCONGR and HSPEC rules, so a change to this range moves both requirements
// together.
bool nhscon_is_1_to_3() { return num_in_range(NHSCON, 1, 3) == 1; }

// ENDCON read as a number (its leading digits), compared unsigned.
uint32_t endcon_as_number() { return static_cast<uint32_t>(field_long(ENDCON)); }

// The field's date compared with fixed dates in day numbers; a field that is no date gives
// the empty text, which is never the same day as a valid date.
bool is_31_dec_9999(int field) { return date_diff_field(field, DateLiteral{"31/12/9999"}) == 0; }
// The test is strict: 31 July 2005 itself gives a difference of 0 and is not after. 31/12/9999 is
// after, so the callers rule that date out first.
bool is_after_31_jul_2005(int field) { return date_diff_field(field, DateLiteral{"31/07/2005"}) > 0; }

// ENDCON before STARTCON, both read as numbers: the order of compact dates.
bool ends_before_start() { return endcon_as_number() < static_cast<uint32_t>(field_long(STARTCON)); }

// The three proportions summed in double precision, in the order 1, 3, 2.
double proportion_total() {
    // Floating-point addition depends on its order, so regrouping the terms could change the last
    // bits of the total and tip a record lying right at one of the limits in rule 26981.
    return (field_number(CCPROP1) + field_number(CCPROP3)) + field_number(CCPROP2);
}

// SPOINT's five accepted forms, tried in order.
bool spoint_form_holds() {
    // The C form has two ranges chosen by country: "C30" is accepted outside country 3, where the
    // range ends at 33, and refused in country 3, where it ends at 22. "XXX" must stay among the
    // forms, because rule 26978 requires SPOINT to be X-filled when SALREF carries a value.
    return (text_len_ok(SPOINT, 3, 3) == 1 && char_is(SPOINT, 1, "I") && between(chars(SPOINT, 2, 3), "01", "92")) ||
           (char_is(SPOINT, 1, "F") && between(chars(SPOINT, 2, 3), "01", "51")) ||
           (!country_is(3) && char_is(SPOINT, 1, "C") && between(chars(SPOINT, 2, 3), "01", "33")) ||
           (country_is(3) && char_is(SPOINT, 1, "C") && between(chars(SPOINT, 2, 3), "01", "22")) ||
           is(SPOINT, "XXX");
}

// Asks about the field now being tested, which lets one condition serve many rule lists. It gives
// the right answer only while current_field matches the list being walked.
bool not_valid() { return valid_entry(current_field) == 0; }

// ---- Fields 1 to 17: the record, the post and the pay ---------------------------------------

constexpr Rule recid_rules[] = {
    {26901, 99, [] { return not_valid(); }},
    {26902, 99, [] { return is(RECID, "71962") && !country_is(1); }},
    {26903, 99, [] { return is(TERMS, "3") && !is(RECID, "71162"); }},
    {26980, 99, [] { return is(RECID, "71962"); }},
};
// The last argument is the field number, RECID's index plus one. The match does not require equal
// order: the catalogue puts 26980 first and the list tests it last. That position matters, because
// "71962" outside country 1 is reported as 26902, and 26980 is left for records that the earlier
// rules let through.
static_assert(rules_match_table(recid_rules, std::size(recid_rules), rule_catalogue.data(), rule_catalogue.size(), 1));

constexpr Rule instid_rules[] = {
    {26904, 99, [] { return not_valid(); }},
};
static_assert(rules_match_table(instid_rules, std::size(instid_rules), rule_catalogue.data(), rule_catalogue.size(), 2));

// Looks up the institution and campus together, so a letter used by one institution still fails
// under another that does not have it. INSTID "0001" with CAMPID "A" is searched as "0001A".
constexpr Rule campid_rules[] = {
    {26905, 99, [] { return in_code_table(field_pair(INSTID, current_field), campuses) == 0; }},
};
static_assert(rules_match_table(campid_rules, std::size(campid_rules), rule_catalogue.data(), rule_catalogue.size(), 3));

// Positions count from 1 and each rule covers its own part: 1 to 2 are digits or XX, 3 to 6 an
// institution number or 00 with two digits, 7 to 12 digits, and then the check digit is tested. An
// identifier beginning "XX0057" passes 26906 and 26907 even if "0057" is not a listed institution.
constexpr Rule staffid_rules[] = {
    {26906, 99, [] { return !digits_at(STAFFID, 1, 2) && !chars_are(STAFFID, 1, 2, 'X'); }},
    {26907, 99, [] { return in_code_table(chars(STAFFID, 3, 6), institutions) == 0 &&
                            !(chars_are(STAFFID, 3, 4, '0') && digits_at(STAFFID, 5, 6)); }},
    {26908, 99, [] { return !digits_at(STAFFID, 7, 12); }},
    {26909, 99, [] { return check_digit_ok(STAFFID) == 0; }},
    {26910, 99, [] { return is(STAFFID, "0000000000000"); }},
};
static_assert(rules_match_table(staffid_rules, std::size(staffid_rules), rule_catalogue.data(), rule_catalogue.size(), 4));

// The limit of 20 equals the field's width in field_table, so 26911 catches the empty identifier.
// For RECID "71962" any text other than "1" then fails 26982.
constexpr Rule contid_rules[] = {
    {26911, 99, [] { return text_len_ok(CONTID, 1, 20) == 0; }},
    {26982, 99, [] { return is(RECID, "71962") && !is(CONTID, "1"); }},
};
static_assert(rules_match_table(contid_rules, std::size(contid_rules), rule_catalogue.data(), rule_catalogue.size(), 5));

// 26913 is the converse of RECID's rule 26903, and together they tie TERMS "3" to RECID "71162".
// RECID "71162" with TERMS "2" fails here, while "71062" with TERMS "3" fails under RECID.
constexpr Rule terms_rules[] = {
    {26912, 99, [] { return not_valid(); }},
    {26913, 99, [] { return is(RECID, "71162") && !is(TERMS, "3"); }},
};
static_assert(rules_match_table(terms_rules, std::size(terms_rules), rule_catalogue.data(), rule_catalogue.size(), 6));

// 26915 narrows the valid codes to 3, 4 and 5 when TERMS is "3"; with other terms the validity
// check alone decides.
constexpr Rule moemp_rules[] = {
    {26914, 99, [] { return not_valid(); }},
    {26915, 99, [] { return is(TERMS, "3") && num_in_range(MOEMP, 3, 5) == 0; }},
};
static_assert(rules_match_table(moemp_rules, std::size(moemp_rules), rule_catalogue.data(), rule_catalogue.size(), 7));

// 26917 and 26975 pull in opposite directions: a 2A activity demands a value, and three other
// activities demand X-fill. TERMS "3" lifts only the first demand. ACT1 "2A" with TERMS "1" and
// ACEMPFUN "X" fails 26917.
constexpr Rule acempfun_rules[] = {
    {26916, 99, [] { return not_valid(); }},
    {26917, 99, [] { return some_activity_is_2A() && !is(TERMS, "3") && is_x_fill(ACEMPFUN); }},
    {26975, 99, [] { return every_activity_is_other() && !is_x_fill(ACEMPFUN); }},
};
static_assert(rules_match_table(acempfun_rules, std::size(acempfun_rules), rule_catalogue.data(), rule_catalogue.size(), 8));

// ENDCON decides whether CONFTE must be zero. Up to and including 20040731 it must be "000.0";
// after that it must not be. With ENDCON "20040731" and CONFTE "050.0", 26919 and 26920 do not
// hold and 26921 does. 26919 leaves out "99991231", although that number is also larger, so that
// an open end is reported as 26920.
constexpr Rule confte_rules[] = {
    {26918, 99, [] { return decimal_in_range(CONFTE, 0, 1000) == 0; }},
    {26919, 99, [] { return endcon_as_number() > 20040731 && !is(ENDCON, "99991231") && is(CONFTE, "000.0"); }},
    {26920, 99, [] { return is(ENDCON, "99991231") && is(CONFTE, "000.0"); }},
    {26921, 99, [] { return endcon_as_number() <= 20040731 && !is(CONFTE, "000.0"); }},
};
static_assert(rules_match_table(confte_rules, std::size(confte_rules), rule_catalogue.data(), rule_catalogue.size(), 9));

// In countries 1, 2 and 4 the field must be X-filled whatever the activities are, so 26924 comes
// first there. 26976 matters where 26924 does not apply, as in country 3, the one country where
// 26923 demands a value for a 2A activity.
constexpr Rule tchwlh_rules[] = {
    {26922, 99, [] { return not_valid(); }},
    {26923, 99, [] { return some_activity_is_2A() && !is(TERMS, "3") && country_is(3) && is_x_fill(TCHWLH); }},
    {26924, 99, [] { return (country_is(1) || country_is(2) || country_is(4)) && !is_x_fill(TCHWLH); }},
    {26976, 99, [] { return every_activity_is_other() && !is_x_fill(TCHWLH); }},
};
static_assert(rules_match_table(tchwlh_rules, std::size(tchwlh_rules), rule_catalogue.data(), rule_catalogue.size(), 10));

// The same pair of demands as for ACEMPFUN, with the same exemption for TERMS "3" on the 2A side
// only.
constexpr Rule grade_rules[] = {
    {26925, 99, [] { return not_valid(); }},
    {26926, 99, [] { return some_activity_is_2A() && !is(TERMS, "3") && is_x_fill(GRADE); }},
    {26969, 99, [] { return every_activity_is_other() && !is_x_fill(GRADE); }},
};
static_assert(rules_match_table(grade_rules, std::size(grade_rules), rule_catalogue.data(), rule_catalogue.size(), 11));

// The last two rules are exact opposites, so for a valid value TERMS alone settles whether SMPH
// must be X-filled. SOBS, PSCAG and SSOBS have only the first half, and with TERMS "3" they may be
// either filled or X-filled.
constexpr Rule smph_rules[] = {
    {26927, 99, [] { return not_valid(); }},
    {26970, 99, [] { return !is(TERMS, "3") && is_x_fill(SMPH); }},
    {26977, 99, [] { return is(TERMS, "3") && !is_x_fill(SMPH); }},
};
static_assert(rules_match_table(smph_rules, std::size(smph_rules), rule_catalogue.data(), rule_catalogue.size(), 12));

constexpr Rule sobs_rules[] = {
    {26928, 99, [] { return not_valid(); }},
    {26971, 99, [] { return !is(TERMS, "3") && is_x_fill(SOBS); }},
};
static_assert(rules_match_table(sobs_rules, std::size(sobs_rules), rule_catalogue.data(), rule_catalogue.size(), 13));

// SOBS "01" and PSCAG "100.0" imply each other: 26930 tests one direction and also requires SSOBS
// "01", and 26931 tests the other. SOBS "05" with PSCAG "100.0" fails 26931. X-fill passes 26929
// but is refused by 26972 unless TERMS is "3".
constexpr Rule pscag_rules[] = {
    {26929, 99, [] { return decimal_in_range(PSCAG, 0, 1000) == 0 && !is_x_fill(PSCAG); }},
    {26930, 99, [] { return is(SOBS, "01") && (!is(SSOBS, "01") || !is(PSCAG, "100.0")); }},
    {26931, 99, [] { return !is(SOBS, "01") && is(PSCAG, "100.0"); }},
    {26972, 99, [] { return !is(TERMS, "3") && is_x_fill(PSCAG); }},
};
static_assert(rules_match_table(pscag_rules, std::size(pscag_rules), rule_catalogue.data(), rule_catalogue.size(), 14));

// 26933 repeats part of PSCAG's rule 26930 from this field's side, so SOBS "01" with SSOBS "02" is
// reported under both fields.
constexpr Rule ssobs_rules[] = {
    {26932, 99, [] { return not_valid(); }},
    {26933, 99, [] { return is(SOBS, "01") && !is(SSOBS, "01"); }},
    {26973, 99, [] { return !is(TERMS, "3") && is_x_fill(SSOBS); }},
};
static_assert(rules_match_table(ssobs_rules, std::size(ssobs_rules), rule_catalogue.data(), rule_catalogue.size(), 15));

// 26978 and SALREF's 27344 state the same condition, so a record that fills both fields can be
// reported under each. Neither objects when both are X-filled.
constexpr Rule spoint_rules[] = {
    {26934, 99, [] { return !spoint_form_holds(); }},
    {26978, 99, [] { return !is_x_fill(SALREF) && !is_x_fill(SPOINT); }},
};
static_assert(rules_match_table(spoint_rules, std::size(spoint_rules), rule_catalogue.data(), rule_catalogue.size(), 16));

// Order matters here. "0000000" also sorts before "0001000", and testing 26937 first gives it the
// 99 rule. "0000950" with SPOINT X-filled passes the first four rules and meets 27345, the one
// rule with 9 in place of 99. The upper limit is strict, so "0300000" itself passes 26936.
constexpr Rule salref_rules[] = {
    {26935, 99, [] { return !(num_in_range(SALREF, 0, 9999999) == 1 && char_is(SALREF, 1, "0")) && !is_x_fill(SALREF); }},
    {26936, 99, [] { return !is_x_fill(SALREF) && cut_sorts_after(SALREF, "0300000"); }},
    {26937, 99, [] { return is(SALREF, "0000000"); }},
    {27344, 99, [] { return !is_x_fill(SPOINT) && !is_x_fill(SALREF); }},
    {27345, 9, [] { return cut_sorts_before(SALREF, "0001000"); }},
};
static_assert(rules_match_table(salref_rules, std::size(salref_rules), rule_catalogue.data(), rule_catalogue.size(), 17));

// ---- Fields 18 to 32: health posts, dates and the activity groups ---------------------------

constexpr Rule nhscon_rules[] = {
    {26938, 99, [] { return not_valid(); }},
    {26939, 99, [] { return some_group_is_2A_in_centre_1_to_9_or_29() && !is(TERMS, "3") && is_x_fill(NHSCON); }},
};
static_assert(rules_match_table(nhscon_rules, std::size(nhscon_rules), rule_catalogue.data(), rule_catalogue.size(), 18));

// All the conditions must meet before a grade is demanded. NHSCON "2", HSPEC "21" and TERMS "1"
// with NHSCONGR X-filled fails 26941; the same record with HSPEC "14" does not.
constexpr Rule nhscongr_rules[] = {
    {26940, 99, [] { return not_valid(); }},
    {26941, 99, [] { return nhscon_is_1_to_3() && (num_in_range(HSPEC, 1, 13) == 1 || is(HSPEC, "21")) && !is(TERMS, "3") && is_x_fill(NHSCONGR); }},
};
static_assert(rules_match_table(nhscongr_rules, std::size(nhscongr_rules), rule_catalogue.data(), rule_catalogue.size(), 19));

// NHSCON from 1 to 3 demands a value here, and that value in turn decides whether NHSCONGR needs
// one.
constexpr Rule hspec_rules[] = {
    {26942, 99, [] { return not_valid(); }},
    {26943, 99, [] { return nhscon_is_1_to_3() && !is(TERMS, "3") && is_x_fill(HSPEC); }},
};
static_assert(rules_match_table(hspec_rules, std::size(hspec_rules), rule_catalogue.data(), rule_catalogue.size(), 20));

// X-fill is accepted whatever valid_entry answers for it; other values must pass the validity
// check.
constexpr Rule heijoint_rules[] = {
    {26944, 99, [] { return not_valid() && !is_x_fill(HEIJOINT); }},
};
static_assert(rules_match_table(heijoint_rules, std::size(heijoint_rules), rule_catalogue.data(), rule_catalogue.size(), 21));

// 31 December 9999 is exempt from the first two rules, and RECID then decides whether it may
// stand: "71962" requires it and "71062" refuses it. Among ordinary dates, "20050731" passes 26946
// and "20050801" fails.
constexpr Rule startcon_rules[] = {
    {26945, 99, [] { return is_compact_date(STARTCON) == 0 && !is_31_dec_9999(STARTCON); }},
    {26946, 99, [] { return !is_31_dec_9999(STARTCON) && is_after_31_jul_2005(STARTCON); }},
    {26983, 99, [] { return is(RECID, "71962") && !is(STARTCON, "99991231"); }},
    {27346, 99, [] { return is(RECID, "71062") && is(STARTCON, "99991231"); }},
};
static_assert(rules_match_table(startcon_rules, std::size(startcon_rules), rule_catalogue.data(), rule_catalogue.size(), 22));

// 26974 compares the dates only when neither is 99991231, since that value would distort the
// order. STARTCON "20050101" with ENDCON "20041231" fails, equal dates pass, and TERMS "3" is
// exempt.
constexpr Rule endcon_rules[] = {
    {26947, 99, [] { return is_compact_date(ENDCON) == 0 && !is_31_dec_9999(ENDCON); }},
    {26948, 99, [] { return !is_31_dec_9999(ENDCON) && is_after_31_jul_2005(ENDCON); }},
    {26974, 99, [] { return !is(ENDCON, "99991231") && !is(STARTCON, "99991231") && !is(TERMS, "3") && ends_before_start(); }},
    {26984, 99, [] { return is(RECID, "71962") && !is(ENDCON, "99991231"); }},
};
static_assert(rules_match_table(endcon_rules, std::size(endcon_rules), rule_catalogue.data(), rule_catalogue.size(), 23));

// ACTn: a listed activity code that does not begin with a blank.
bool activity_fails() { return not_valid() || char_is(current_field, 1, " "); }

// CCENTREn: cost centres 15 and 22 are refused in England and Northern Ireland.
bool centre_refused_in_country() {
    // Reads current_field, so the same condition serves all three CCENTRE lists.
    return (country_is(1) || country_is(4)) && (is(current_field, "15") || is(current_field, "22"));
}

constexpr Rule act1_rules[] = {
    {26949, 99, [] { return activity_fails(); }},
};
static_assert(rules_match_table(act1_rules, std::size(act1_rules), rule_catalogue.data(), rule_catalogue.size(), 24));

// Unlike groups 2 and 3, this group has no rules matching the X-fill of its activity, centre and
// proportion.
constexpr Rule ccentre1_rules[] = {
    {26950, 99, [] { return not_valid(); }},
    {26951, 99, [] { return centre_refused_in_country(); }},
};
static_assert(rules_match_table(ccentre1_rules, std::size(ccentre1_rules), rule_catalogue.data(), rule_catalogue.size(), 25));

// X-fill is not excused here as it is for CCPROP2 and CCPROP3. The total over all three groups is
// tested only under this field, so a bad sum is reported once. The margin allows for rounding:
// three times 33.3 gives 99.9 and passes, while 33.3, 33.3 and 33.0 give 99.6 and fail.
constexpr Rule ccprop1_rules[] = {
    {26952, 99, [] { return decimal_in_range(CCPROP1, 1, 1000) == 0; }},
    {26981, 99, [] { const double total = proportion_total(); return total < 99.7 || total > 100.3; }},
};
static_assert(rules_match_table(ccprop1_rules, std::size(ccprop1_rules), rule_catalogue.data(), rule_catalogue.size(), 26));

constexpr Rule act2_rules[] = {
    {26953, 99, [] { return activity_fails(); }},
};
static_assert(rules_match_table(act2_rules, std::size(act2_rules), rule_catalogue.data(), rule_catalogue.size(), 27));

// The centre must be X-filled exactly when the activity is. ACT2 "XX" with CCENTRE2 "05" fails
// 26956, and ACT2 "2B" with CCENTRE2 "XX" fails 26957.
constexpr Rule ccentre2_rules[] = {
    {26954, 99, [] { return not_valid(); }},
    {26955, 99, [] { return centre_refused_in_country(); }},
    {26956, 99, [] { return is_x_fill(ACT2) && !is_x_fill(CCENTRE2); }},
    {26957, 99, [] { return !is_x_fill(ACT2) && is_x_fill(CCENTRE2); }},
};
static_assert(rules_match_table(ccentre2_rules, std::size(ccentre2_rules), rule_catalogue.data(), rule_catalogue.size(), 28));

// The proportion is matched with the centre, not the activity. If ACT2 is X-filled but CCENTRE2
// and CCPROP2 both hold valid values, the mismatch is reported under CCENTRE2 and not again here.
constexpr Rule ccprop2_rules[] = {
    {26958, 99, [] { return decimal_in_range(CCPROP2, 1, 1000) == 0 && !is_x_fill(CCPROP2); }},
    {26959, 99, [] { return is_x_fill(CCENTRE2) && !is_x_fill(CCPROP2); }},
    {26960, 99, [] { return !is_x_fill(CCENTRE2) && is_x_fill(CCPROP2); }},
};
static_assert(rules_match_table(ccprop2_rules, std::size(ccprop2_rules), rule_catalogue.data(), rule_catalogue.size(), 29));

constexpr Rule act3_rules[] = {
    {26961, 99, [] { return activity_fails(); }},
};
static_assert(rules_match_table(act3_rules, std::size(act3_rules), rule_catalogue.data(), rule_catalogue.size(), 30));

// Follows the pattern of group 2 but does not look at it, so group 3 may be filled while group 2
// is X-filled.
constexpr Rule ccentre3_rules[] = {
    {26962, 99, [] { return not_valid(); }},
    {26963, 99, [] { return centre_refused_in_country(); }},
    {26964, 99, [] { return is_x_fill(ACT3) && !is_x_fill(CCENTRE3); }},
    {26965, 99, [] { return !is_x_fill(ACT3) && is_x_fill(CCENTRE3); }},
};
static_assert(rules_match_table(ccentre3_rules, std::size(ccentre3_rules), rule_catalogue.data(), rule_catalogue.size(), 31));

constexpr Rule ccprop3_rules[] = {
    {26966, 99, [] { return decimal_in_range(CCPROP3, 1, 1000) == 0 && !is_x_fill(CCPROP3); }},
    {26967, 99, [] { return is_x_fill(CCENTRE3) && !is_x_fill(CCPROP3); }},
    {26968, 99, [] { return !is_x_fill(CCENTRE3) && is_x_fill(CCPROP3); }},
};
static_assert(rules_match_table(ccprop3_rules, std::size(ccprop3_rules), rule_catalogue.data(), rule_catalogue.size(), 32));

}  // namespace

// The list is a template argument, which works because it is a constexpr array with static
// storage. These wrappers stand outside the unnamed namespace because field_table in
// contract_tables.cpp needs their addresses.
unsigned recid_rule() { return first_failing<recid_rules>(); }
unsigned instid_rule() { return first_failing<instid_rules>(); }
unsigned campid_rule() { return first_failing<campid_rules>(); }
unsigned staffid_rule() { return first_failing<staffid_rules>(); }
unsigned contid_rule() { return first_failing<contid_rules>(); }
unsigned terms_rule() { return first_failing<terms_rules>(); }
unsigned moemp_rule() { return first_failing<moemp_rules>(); }
unsigned acempfun_rule() { return first_failing<acempfun_rules>(); }
unsigned confte_rule() { return first_failing<confte_rules>(); }
unsigned tchwlh_rule() { return first_failing<tchwlh_rules>(); }
unsigned grade_rule() { return first_failing<grade_rules>(); }
unsigned smph_rule() { return first_failing<smph_rules>(); }
unsigned sobs_rule() { return first_failing<sobs_rules>(); }
unsigned pscag_rule() { return first_failing<pscag_rules>(); }
unsigned ssobs_rule() { return first_failing<ssobs_rules>(); }
unsigned spoint_rule() { return first_failing<spoint_rules>(); }
unsigned salref_rule() { return first_failing<salref_rules>(); }
unsigned nhscon_rule() { return first_failing<nhscon_rules>(); }
unsigned nhscongr_rule() { return first_failing<nhscongr_rules>(); }
unsigned hspec_rule() { return first_failing<hspec_rules>(); }
unsigned heijoint_rule() { return first_failing<heijoint_rules>(); }
unsigned startcon_rule() { return first_failing<startcon_rules>(); }
unsigned endcon_rule() { return first_failing<endcon_rules>(); }
unsigned act1_rule() { return first_failing<act1_rules>(); }
unsigned ccentre1_rule() { return first_failing<ccentre1_rules>(); }
unsigned ccprop1_rule() { return first_failing<ccprop1_rules>(); }
unsigned act2_rule() { return first_failing<act2_rules>(); }
unsigned ccentre2_rule() { return first_failing<ccentre2_rules>(); }
unsigned ccprop2_rule() { return first_failing<ccprop2_rules>(); }
unsigned act3_rule() { return first_failing<act3_rules>(); }
unsigned ccentre3_rule() { return first_failing<ccentre3_rules>(); }
unsigned ccprop3_rule() { return first_failing<ccprop3_rules>(); }

// Rows must follow FieldIndex, since nothing in a row names its field and two swapped rows would
// still compile. The extern declaration in contract_rules.h gives this const array external
// linkage; without that include it would be private to this file.
const FieldRules field_rules[FIELD_COUNT] = {
    {recid_rules, std::size(recid_rules)},       {instid_rules, std::size(instid_rules)},
    {campid_rules, std::size(campid_rules)},     {staffid_rules, std::size(staffid_rules)},
    {contid_rules, std::size(contid_rules)},     {terms_rules, std::size(terms_rules)},
    {moemp_rules, std::size(moemp_rules)},       {acempfun_rules, std::size(acempfun_rules)},
    {confte_rules, std::size(confte_rules)},     {tchwlh_rules, std::size(tchwlh_rules)},
    {grade_rules, std::size(grade_rules)},       {smph_rules, std::size(smph_rules)},
    {sobs_rules, std::size(sobs_rules)},         {pscag_rules, std::size(pscag_rules)},
    {ssobs_rules, std::size(ssobs_rules)},       {spoint_rules, std::size(spoint_rules)},
    {salref_rules, std::size(salref_rules)},     {nhscon_rules, std::size(nhscon_rules)},
    {nhscongr_rules, std::size(nhscongr_rules)}, {hspec_rules, std::size(hspec_rules)},
    {heijoint_rules, std::size(heijoint_rules)}, {startcon_rules, std::size(startcon_rules)},
    {endcon_rules, std::size(endcon_rules)},     {act1_rules, std::size(act1_rules)},
    {ccentre1_rules, std::size(ccentre1_rules)}, {ccprop1_rules, std::size(ccprop1_rules)},
    {act2_rules, std::size(act2_rules)},         {ccentre2_rules, std::size(ccentre2_rules)},
    {ccprop2_rules, std::size(ccprop2_rules)},   {act3_rules, std::size(act3_rules)},
    {ccentre3_rules, std::size(ccentre3_rules)}, {ccprop3_rules, std::size(ccprop3_rules)},
};

}  // namespace contract
