// Kit 71062, the staff contract record: its constants, field table, rule table and the
// rule functions of its fields.
#pragma once

#include <array>

#include "engine/run/run.h"

namespace contract {

// The rule table as compiled in; rule_table is the run's copy whose counts grow.
inline constexpr auto rule_catalogue = std::to_array<RuleEntry>({
    {1, 26980, 99, 0},
    {1, 26901, 99, 0},
    {1, 26902, 99, 0},
    {1, 26903, 99, 0},
    {2, 26904, 99, 0},
    {3, 26905, 99, 0},
    {4, 26907, 99, 0},
    {4, 26908, 99, 0},
    {4, 26909, 99, 0},
    {4, 26906, 99, 0},
    {4, 26910, 99, 0},
    {5, 26982, 99, 0},
    {5, 26911, 99, 0},
    {6, 26913, 99, 0},
    {6, 26912, 99, 0},
    {7, 26914, 99, 0},
    {7, 26915, 99, 0},
    {8, 26916, 99, 0},
    {8, 26975, 99, 0},
    {8, 26917, 99, 0},
    {9, 26921, 99, 0},
    {9, 26920, 99, 0},
    {9, 26919, 99, 0},
    {9, 26918, 99, 0},
    {10, 26923, 99, 0},
    {10, 26924, 99, 0},
    {10, 26922, 99, 0},
    {10, 26976, 99, 0},
    {11, 26925, 99, 0},
    {11, 26926, 99, 0},
    {11, 26969, 99, 0},
    {12, 26977, 99, 0},
    {12, 26927, 99, 0},
    {12, 26970, 99, 0},
    {13, 26928, 99, 0},
    {13, 26971, 99, 0},
    {14, 26931, 99, 0},
    {14, 26929, 99, 0},
    {14, 26972, 99, 0},
    {14, 26930, 99, 0},
    {15, 26973, 99, 0},
    {15, 26933, 99, 0},
    {15, 26932, 99, 0},
    {16, 26978, 99, 0},
    {16, 26934, 99, 0},
    {17, 27344, 99, 0},
    {17, 27345, 9, 0},
    {17, 26937, 99, 0},
    {17, 26936, 99, 0},
    {17, 26935, 99, 0},
    {18, 26939, 99, 0},
    {18, 26938, 99, 0},
    {19, 26941, 99, 0},
    {19, 26940, 99, 0},
    {20, 26943, 99, 0},
    {20, 26942, 99, 0},
    {21, 26944, 99, 0},
    {22, 27346, 99, 0},
    {22, 26945, 99, 0},
    {22, 26946, 99, 0},
    {22, 26983, 99, 0},
    {23, 26947, 99, 0},
    {23, 26948, 99, 0},
    {23, 26974, 99, 0},
    {23, 26984, 99, 0},
    {24, 26949, 99, 0},
    {25, 26950, 99, 0},
    {25, 26951, 99, 0},
    {26, 26952, 99, 0},
    {26, 26981, 99, 0},
    {27, 26953, 99, 0},
    {28, 26956, 99, 0},
    {28, 26955, 99, 0},
    {28, 26957, 99, 0},
    {28, 26954, 99, 0},
    {29, 26960, 99, 0},
    {29, 26958, 99, 0},
    {29, 26959, 99, 0},
    {30, 26961, 99, 0},
    {31, 26963, 99, 0},
    {31, 26964, 99, 0},
    {31, 26965, 99, 0},
    {31, 26962, 99, 0},
    {32, 26966, 99, 0},
    {32, 26967, 99, 0},
    {32, 26968, 99, 0},
});
// Checked at compile time, so a row that breaks the table's form stops the build instead of
// reaching a run. The rows stand grouped by field number from 1 to 32, and the rule lists in
// contract_rules.cpp are checked against this same catalogue, so a rule is added or removed in
// both places together.
static_assert(rule_table_well_formed(rule_catalogue.data(), rule_catalogue.size()));

// Sizes field_table and field_rules and goes into the descriptor. A new field needs an enumerator,
// a rule function and a row in each of those arrays. An array given too few rows still compiles,
// with its tail zero-filled, while one row too many does not.
constexpr uint32_t FIELD_COUNT = 32;
// Takes its size from the catalogue, so a row added there needs no second edit here.
extern std::array<RuleEntry, rule_catalogue.size()> rule_table;
extern FLD field_table[FIELD_COUNT];
extern const KitDescriptor descriptor;
extern const Kit kit;

// Field indexes, in record order.
enum FieldIndex : int {
    // Indexes count from 0, but the field numbers in the rule catalogue and in field_table's first
    // column count from 1. ENDCON is index 22 here and field 23 there, so a number taken from one
    // side must be shifted before it is used on the other.
    RECID = 0,
    INSTID = 1,
    CAMPID = 2,
    STAFFID = 3,
    CONTID = 4,
    TERMS = 5,
    MOEMP = 6,
    ACEMPFUN = 7,
    CONFTE = 8,
    TCHWLH = 9,
    GRADE = 10,
    SMPH = 11,
    SOBS = 12,
    PSCAG = 13,
    SSOBS = 14,
    SPOINT = 15,
    SALREF = 16,
    NHSCON = 17,
    NHSCONGR = 18,
    HSPEC = 19,
    HEIJOINT = 20,
    STARTCON = 21,
    ENDCON = 22,
    ACT1 = 23,
    CCENTRE1 = 24,
    CCPROP1 = 25,
    ACT2 = 26,
    CCENTRE2 = 27,
    CCPROP2 = 28,
    ACT3 = 29,
    CCENTRE3 = 30,
    CCPROP3 = 31,
};

// The rule function of each field, in record order.
unsigned recid_rule();
// These functions take no argument. Many of their conditions ask about current_field instead of a
// named field, so current_field has to hold the index of the matching field before one of them is
// called.
unsigned instid_rule();
unsigned campid_rule();
unsigned staffid_rule();
unsigned contid_rule();
unsigned terms_rule();
unsigned moemp_rule();
unsigned acempfun_rule();
unsigned confte_rule();
unsigned tchwlh_rule();
unsigned grade_rule();
unsigned smph_rule();
unsigned sobs_rule();
unsigned pscag_rule();
unsigned ssobs_rule();
unsigned spoint_rule();
unsigned salref_rule();
unsigned nhscon_rule();
unsigned nhscongr_rule();
unsigned hspec_rule();
unsigned heijoint_rule();
unsigned startcon_rule();
unsigned endcon_rule();
unsigned act1_rule();
unsigned ccentre1_rule();
unsigned ccprop1_rule();
unsigned act2_rule();
unsigned ccentre2_rule();
unsigned ccprop2_rule();
unsigned act3_rule();
unsigned ccentre3_rule();
unsigned ccprop3_rule();

}  // namespace contract
