// Kit 71052, the staff person record: its constants, field table, rule table and the
// rule functions of its fields.
#pragma once

#include <array>

#include "engine/run/run.h"

namespace person {

// The rule table as compiled in; rule_table is the run's copy whose counts grow.
inline constexpr auto rule_catalogue = std::to_array<RuleEntry>({
    {1, 26852, 99, 0},
    {2, 26853, 99, 0},
    {3, 26856, 99, 0},
    {3, 26855, 99, 0},
    {3, 26857, 99, 0},
    {3, 26858, 99, 0},
    {3, 26854, 99, 0},
    {4, 26859, 99, 0},
    {4, 26860, 99, 0},
    {4, 26861, 99, 0},
    {5, 26862, 99, 0},
    {6, 26863, 99, 0},
    {7, 26864, 99, 0},
    {7, 26866, 99, 0},
    {7, 26865, 99, 0},
    {8, 26870, 99, 0},
    {8, 26867, 99, 0},
    {8, 26868, 99, 0},
    {8, 26869, 99, 0},
    {9, 26873, 99, 0},
    {9, 26871, 99, 0},
    {9, 26872, 99, 0},
    {10, 26874, 99, 0},
    {11, 26875, 99, 0},
    {11, 26876, 99, 0},
    {11, 26877, 99, 0},
    {12, 26899, 99, 0},
    {12, 26878, 99, 0},
    {13, 26900, 99, 0},
    {13, 26879, 99, 0},
    {14, 26880, 99, 0},
    {15, 26882, 99, 0},
    {15, 26881, 99, 0},
    {16, 26885, 99, 0},
    {16, 26884, 99, 0},
    {16, 26883, 99, 0},
    {17, 26886, 99, 0},
    {18, 26887, 99, 0},
    {18, 26888, 99, 0},
    {19, 26891, 99, 0},
    {19, 26890, 99, 0},
    {19, 26892, 99, 0},
    {19, 26889, 99, 0},
    {20, 26893, 98, 0},
    {21, 26894, 98, 0},
    {22, 26895, 99, 0},
    {22, 26896, 99, 0},
    {23, 26897, 99, 0},
    {23, 26898, 99, 0},
});
// A malformed table stops the build here instead of surfacing in a run. Rows of one field stand
// together in field order, but the rule numbers inside a field need not rise: field 3 starts with
// 26856, while the first rule tested for it is 26854.
static_assert(rule_table_well_formed(rule_catalogue.data(), rule_catalogue.size()));

// Sizes field_table and field_rules and goes into the descriptor; the last FieldIndex, TOTSAL =
// 22, has to stay one below it.
constexpr uint32_t FIELD_COUNT = 23;
// Sized from the catalogue, so a rule added there widens the run's copy as well.
extern std::array<RuleEntry, rule_catalogue.size()> rule_table;
extern FLD field_table[FIELD_COUNT];
extern const KitDescriptor descriptor;
// What main hands to run_kit: pointers to the descriptor and to both tables, so the engine works
// on the tables themselves.
extern const Kit kit;

// Field indexes, in record order.
enum FieldIndex : int {
    // Indexes count from 0, while field_table and the first column of rule_catalogue count from 1:
    // STAFFID is 2 here and field 3 there. A field inserted in the middle shifts the later values,
    // and the table rows have to move with them.
    RECID = 0,
    INSTID = 1,
    STAFFID = 2,
    BIRTHDTE = 3,
    GENDER = 4,
    NATION = 5,
    ETHNIC = 6,
    NATID1 = 7,
    NATID2 = 8,
    DISABLED = 9,
    DATEFHEI = 10,
    PREVEMP = 11,
    PREVHEI = 12,
    HQHELD = 13,
    ACCDIS1 = 14,
    ACCDIS2 = 15,
    REGBODY = 16,
    ABLWELSH = 17,
    DATELEFT = 18,
    LEDEST = 19,
    RESACT = 20,
    UOA = 21,
    TOTSAL = 22,
};

// The rule function of each field, in record order.
unsigned recid_rule();
unsigned instid_rule();
unsigned staffid_rule();
unsigned birthdte_rule();
unsigned gender_rule();
unsigned nation_rule();
unsigned ethnic_rule();
unsigned natid1_rule();
unsigned natid2_rule();
unsigned disabled_rule();
unsigned datefhei_rule();
unsigned prevemp_rule();
unsigned prevhei_rule();
unsigned hqheld_rule();
unsigned accdis1_rule();
unsigned accdis2_rule();
unsigned regbody_rule();
unsigned ablwelsh_rule();
unsigned dateleft_rule();
unsigned ledest_rule();
unsigned resact_rule();
unsigned uoa_rule();
unsigned totsal_rule();

}  // namespace person
