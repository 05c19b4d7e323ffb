// The person kit's compiled-in code table, searched with in_code_table: the institution
// numbers that characters 3 to 6 of a staff identifier may carry.
#pragma once

#include <cstddef>

namespace person {

// 202 entries ('1001' stands twice) and the empty entry that ends the table.
constexpr std::size_t INSTITUTION_NUMBER_COUNT = 202;
extern const char institution_numbers[INSTITUTION_NUMBER_COUNT + 1][6];

}  // namespace person
