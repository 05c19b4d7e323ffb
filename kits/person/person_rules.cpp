// Placeholder rule functions of kit 71052; every field passes.
#include "kits/person/person_kit.h"

namespace person {

unsigned recid_rule() {
    rule_severity = 0;
    return 0;
}
unsigned instid_rule() {
    rule_severity = 0;
    return 0;
}
unsigned staffid_rule() {
    rule_severity = 0;
    return 0;
}
unsigned birthdte_rule() {
    rule_severity = 0;
    return 0;
}
unsigned gender_rule() {
    rule_severity = 0;
    return 0;
}
unsigned nation_rule() {
    rule_severity = 0;
    return 0;
}
unsigned ethnic_rule() {
    rule_severity = 0;
    return 0;
}
unsigned natid1_rule() {
    rule_severity = 0;
    return 0;
}
unsigned natid2_rule() {
    rule_severity = 0;
    return 0;
}
unsigned disabled_rule() {
    rule_severity = 0;
    return 0;
}
unsigned datefhei_rule() {
    rule_severity = 0;
    return 0;
}
unsigned prevemp_rule() {
    rule_severity = 0;
    return 0;
}
unsigned prevhei_rule() {
    rule_severity = 0;
    return 0;
}
unsigned hqheld_rule() {
    rule_severity = 0;
    return 0;
}
unsigned accdis1_rule() {
    rule_severity = 0;
    return 0;
}
unsigned accdis2_rule() {
    rule_severity = 0;
    return 0;
}
unsigned regbody_rule() {
    rule_severity = 0;
    return 0;
}
unsigned ablwelsh_rule() {
    rule_severity = 0;
    return 0;
}
unsigned dateleft_rule() {
    rule_severity = 0;
    return 0;
}
unsigned ledest_rule() {
    rule_severity = 0;
    return 0;
}
unsigned resact_rule() {
    rule_severity = 0;
    return 0;
}
unsigned uoa_rule() {
    rule_severity = 0;
    return 0;
}
unsigned totsal_rule() {
    rule_severity = 0;
    return 0;
}

}  // namespace person
