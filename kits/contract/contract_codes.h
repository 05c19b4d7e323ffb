// The contract kit's compiled-in code tables, searched with in_code_table: campus codes
// (institution identifier followed by a campus letter) and the institution numbers that
// a staff identifier may carry.
#pragma once

#include <cstddef>

namespace contract {

constexpr std::size_t CAMPUS_CODE_COUNT = 263;
constexpr std::size_t INSTITUTION_NUMBER_COUNT = 203;

// Each table ends with an empty entry, so it holds one row more than it has codes.
extern const char campus_codes[CAMPUS_CODE_COUNT + 1][6];
extern const char institution_numbers[INSTITUTION_NUMBER_COUNT + 1][6];

}  // namespace contract
