// Kit 71062: the kit's constants and its field and rule tables.
#include "kits/contract/contract_kit.h"

namespace contract {

// The values are matched to members by position, and many neighbours are strings, so swapping two
// would compile unnoticed. The record length 126 is the end of the last field, CCPROP3 at offset
// 121 plus its width 5. The key field is a FieldIndex counted from 0, not the 4 that STAFFID has
// in field_table.
const KitDescriptor descriptor = {
    1,                       // uses_postcodes
    1,                       // uses_subject_codes
    "1.2",                   // rules version
    "2005-08-10 15:49:34",   // date written
    62,                      // record type number
    "71062",                 // kit identifier
    126,                     // fixed record length
    FIELD_COUNT,
    static_cast<uint32_t>(rule_catalogue.size()),
    "71062va.csv",
    "71062.err",
    "71062.bin",
    ".ERRORS",
    ".WARNINGS",
    ".SUMMARY",
    ".INF",
    "71062rl.csv",
    3,                       // key field: STAFFID
};

// The fourth column is the width and the fifth the offset from 0. The fields lie without gaps, so
// each offset is the previous offset plus its width: STARTCON at 83 with width 8 puts ENDCON at
// 91. Widening a field shifts every later offset and the descriptor's record length. Rows must
// stay in FieldIndex order, with the first column one above the index.
FLD field_table[FIELD_COUNT] = {
    { 1, "RECID",    1,  5,   0, 1, recid_rule,    default_variant_test, {}, 0},
    { 2, "INSTID",   1,  4,   5, 1, instid_rule,   default_variant_test, {}, 0},
    { 3, "CAMPID",   1,  1,   9, 1, campid_rule,   default_variant_test, {}, 0},
    { 4, "STAFFID",  1, 13,  10, 1, staffid_rule,  default_variant_test, {}, 0},
    { 5, "CONTID",   1, 20,  23, 1, contid_rule,   default_variant_test, {}, 0},
    { 6, "TERMS",    1,  1,  43, 1, terms_rule,    default_variant_test, {}, 0},
    { 7, "MOEMP",    1,  1,  44, 1, moemp_rule,    default_variant_test, {}, 0},
    { 8, "ACEMPFUN", 1,  1,  45, 1, acempfun_rule, default_variant_test, {}, 0},
    { 9, "CONFTE",   0,  5,  46, 1, confte_rule,   default_variant_test, {}, 0},
    {10, "TCHWLH",   1,  1,  51, 1, tchwlh_rule,   default_variant_test, {}, 0},
    {11, "GRADE",    1,  2,  52, 1, grade_rule,    default_variant_test, {}, 0},
    {12, "SMPH",     1,  1,  54, 1, smph_rule,     default_variant_test, {}, 0},
    {13, "SOBS",     1,  2,  55, 1, sobs_rule,     default_variant_test, {}, 0},
    {14, "PSCAG",    1,  5,  57, 1, pscag_rule,    default_variant_test, {}, 0},
    {15, "SSOBS",    1,  2,  62, 1, ssobs_rule,    default_variant_test, {}, 0},
    {16, "SPOINT",   1,  3,  64, 1, spoint_rule,   default_variant_test, {}, 0},
    {17, "SALREF",   1,  7,  67, 1, salref_rule,   default_variant_test, {}, 0},
    {18, "NHSCON",   1,  1,  74, 1, nhscon_rule,   default_variant_test, {}, 0},
    {19, "NHSCONGR", 1,  2,  75, 1, nhscongr_rule, default_variant_test, {}, 0},
    {20, "HSPEC",    1,  2,  77, 1, hspec_rule,    default_variant_test, {}, 0},
    {21, "HEIJOINT", 1,  4,  79, 1, heijoint_rule, default_variant_test, {}, 0},
    {22, "STARTCON", 1,  8,  83, 1, startcon_rule, default_variant_test, {}, 0},
    {23, "ENDCON",   1,  8,  91, 1, endcon_rule,   default_variant_test, {}, 0},
    {24, "ACT1",     1,  2,  99, 1, act1_rule,     default_variant_test, {}, 0},
    {25, "CCENTRE1", 0,  2, 101, 1, ccentre1_rule, default_variant_test, {}, 0},
    {26, "CCPROP1",  0,  5, 103, 1, ccprop1_rule,  default_variant_test, {}, 0},
    {27, "ACT2",     1,  2, 108, 1, act2_rule,     default_variant_test, {}, 0},
    {28, "CCENTRE2", 1,  2, 110, 1, ccentre2_rule, default_variant_test, {}, 0},
    {29, "CCPROP2",  1,  5, 112, 1, ccprop2_rule,  default_variant_test, {}, 0},
    {30, "ACT3",     1,  2, 117, 1, act3_rule,     default_variant_test, {}, 0},
    {31, "CCENTRE3", 1,  2, 119, 1, ccentre3_rule, default_variant_test, {}, 0},
    {32, "CCPROP3",  1,  5, 121, 1, ccprop3_rule,  default_variant_test, {}, 0},
};

// A full copy, so counting during a run leaves the constexpr catalogue unchanged. The last column
// starts at 0 in every row.
std::array<RuleEntry, rule_catalogue.size()> rule_table = rule_catalogue;

// Holds pointers only, which carry no lengths; the number of fields and rules is found in the
// descriptor. It points at the changeable rule_table, not the catalogue, so counts written through
// the kit land in that table.
const Kit kit = {&descriptor, field_table, rule_table.data()};

}  // namespace contract
