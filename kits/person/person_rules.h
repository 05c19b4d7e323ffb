// Each field's ordered rule list, as the field's rule function tests it.
#pragma once

#include <cstddef>

#include "kits/person/person_kit.h"

namespace person {

struct FieldRules {
    const Rule* rules;
    std::size_t count;
};

// In record order, one row per field.
extern const FieldRules field_rules[FIELD_COUNT];

}  // namespace person
