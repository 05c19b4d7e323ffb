// Each field's ordered rule list, as the field's rule function tests it.
#pragma once

#include "kits/person/person_kit.h"

namespace person {

// In record order, one row per field.
extern const FieldRules field_rules[FIELD_COUNT];

}  // namespace person
