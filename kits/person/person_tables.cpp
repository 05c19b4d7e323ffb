// Kit 71052: the kit's constants and its field and rule tables.
#include "kits/person/person_kit.h"

namespace person {

// Filled by position, so the order has to follow KitDescriptor. The record length 88 is the offset
// of TOTSAL plus its length, 81 + 7, and has to change with the field table. Both counts come from
// the tables' own constants. The key field is a FieldIndex counted from 0.
const KitDescriptor descriptor = {
    1,                       // uses_postcodes
    1,                       // uses_subject_codes
    "1.1",                   // rules version
    "2005-06-30 17:05:02",   // date written
    52,                      // record type number
    "71052",                 // kit identifier
    88,                     // fixed record length
    FIELD_COUNT,
    static_cast<uint32_t>(rule_catalogue.size()),
    "71052va.csv",
    "71052.err",
    "71052.bin",
    ".ERRORS",
    ".WARNINGS",
    ".SUMMARY",
    ".INF",
    "71052rl.csv",
    2,                       // key field: STAFFID
};

// Rows stand in FieldIndex order, because rules address fields by that index. After the third
// column come length and offset, where each offset is the previous offset plus the previous
// length: STAFFID at 9 with length 13 puts BIRTHDTE at 22. A changed length moves all offsets
// after it.
FLD field_table[FIELD_COUNT] = {
    { 1, "RECID",    1,  5,   0, 1, recid_rule,    default_variant_test, {}, 0},
    { 2, "INSTID",   1,  4,   5, 1, instid_rule,   default_variant_test, {}, 0},
    { 3, "STAFFID",  1, 13,   9, 1, staffid_rule,  default_variant_test, {}, 0},
    { 4, "BIRTHDTE", 1,  8,  22, 1, birthdte_rule, default_variant_test, {}, 0},
    { 5, "GENDER",   1,  1,  30, 1, gender_rule,   default_variant_test, {}, 0},
    { 6, "NATION",   1,  4,  31, 1, nation_rule,   default_variant_test, {}, 0},
    { 7, "ETHNIC",   0,  2,  35, 1, ethnic_rule,   default_variant_test, {}, 0},
    { 8, "NATID1",   1,  1,  37, 1, natid1_rule,   default_variant_test, {}, 0},
    { 9, "NATID2",   1,  1,  38, 1, natid2_rule,   default_variant_test, {}, 0},
    {10, "DISABLED", 1,  1,  39, 1, disabled_rule, default_variant_test, {}, 0},
    {11, "DATEFHEI", 1,  8,  40, 1, datefhei_rule, default_variant_test, {}, 0},
    {12, "PREVEMP",  1,  2,  48, 1, prevemp_rule,  default_variant_test, {}, 0},
    {13, "PREVHEI",  1,  4,  50, 1, prevhei_rule,  default_variant_test, {}, 0},
    {14, "HQHELD",   1,  2,  54, 1, hqheld_rule,   default_variant_test, {}, 0},
    {15, "ACCDIS1",  1,  4,  56, 1, accdis1_rule,  default_variant_test, {}, 0},
    {16, "ACCDIS2",  1,  4,  60, 1, accdis2_rule,  default_variant_test, {}, 0},
    {17, "REGBODY",  1,  2,  64, 1, regbody_rule,  default_variant_test, {}, 0},
    {18, "ABLWELSH", 1,  1,  66, 1, ablwelsh_rule, default_variant_test, {}, 0},
    {19, "DATELEFT", 1,  8,  67, 1, dateleft_rule, default_variant_test, {}, 0},
    {20, "LEDEST",   1,  2,  75, 1, ledest_rule,   default_variant_test, {}, 0},
    {21, "RESACT",   1,  1,  77, 1, resact_rule,   default_variant_test, {}, 0},
    {22, "UOA",      1,  3,  78, 1, uoa_rule,      default_variant_test, {}, 0},
    {23, "TOTSAL",   1,  7,  81, 1, totsal_rule,   default_variant_test, {}, 0},
};

// A separate writable copy, so the counts of a run never touch the constexpr catalogue that the
// static_asserts read.
std::array<RuleEntry, rule_catalogue.size()> rule_table = rule_catalogue;

// The tables live as long as the program, so these pointers stay valid throughout the run.
// Although kit is const, the two tables it points to can be written.
const Kit kit = {&descriptor, field_table, rule_table.data()};

}  // namespace person
