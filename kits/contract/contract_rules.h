// The rule lists of the contract kit's fields, in the order each field tests them, so that a
// test can walk them beside the rule table.
#pragma once

#include "kits/contract/contract_kit.h"

namespace contract {

// One entry per field, by field index.
extern const FieldRules field_rules[FIELD_COUNT];

}  // namespace contract
