// Placeholder rule functions of kit 71062; every field passes.
#include "kits/contract/contract_kit.h"

namespace contract {

unsigned recid_rule() {
    rule_severity = 0;
    return 0;
}
unsigned instid_rule() {
    rule_severity = 0;
    return 0;
}
unsigned campid_rule() {
    rule_severity = 0;
    return 0;
}
unsigned staffid_rule() {
    rule_severity = 0;
    return 0;
}
unsigned contid_rule() {
    rule_severity = 0;
    return 0;
}
unsigned terms_rule() {
    rule_severity = 0;
    return 0;
}
unsigned moemp_rule() {
    rule_severity = 0;
    return 0;
}
unsigned acempfun_rule() {
    rule_severity = 0;
    return 0;
}
unsigned confte_rule() {
    rule_severity = 0;
    return 0;
}
unsigned tchwlh_rule() {
    rule_severity = 0;
    return 0;
}
unsigned grade_rule() {
    rule_severity = 0;
    return 0;
}
unsigned smph_rule() {
    rule_severity = 0;
    return 0;
}
unsigned sobs_rule() {
    rule_severity = 0;
    return 0;
}
unsigned pscag_rule() {
    rule_severity = 0;
    return 0;
}
unsigned ssobs_rule() {
    rule_severity = 0;
    return 0;
}
unsigned spoint_rule() {
    rule_severity = 0;
    return 0;
}
unsigned salref_rule() {
    rule_severity = 0;
    return 0;
}
unsigned nhscon_rule() {
    rule_severity = 0;
    return 0;
}
unsigned nhscongr_rule() {
    rule_severity = 0;
    return 0;
}
unsigned hspec_rule() {
    rule_severity = 0;
    return 0;
}
unsigned heijoint_rule() {
    rule_severity = 0;
    return 0;
}
unsigned startcon_rule() {
    rule_severity = 0;
    return 0;
}
unsigned endcon_rule() {
    rule_severity = 0;
    return 0;
}
unsigned act1_rule() {
    rule_severity = 0;
    return 0;
}
unsigned ccentre1_rule() {
    rule_severity = 0;
    return 0;
}
unsigned ccprop1_rule() {
    rule_severity = 0;
    return 0;
}
unsigned act2_rule() {
    rule_severity = 0;
    return 0;
}
unsigned ccentre2_rule() {
    rule_severity = 0;
    return 0;
}
unsigned ccprop2_rule() {
    rule_severity = 0;
    return 0;
}
unsigned act3_rule() {
    rule_severity = 0;
    return 0;
}
unsigned ccentre3_rule() {
    rule_severity = 0;
    return 0;
}
unsigned ccprop3_rule() {
    rule_severity = 0;
    return 0;
}

}  // namespace contract
