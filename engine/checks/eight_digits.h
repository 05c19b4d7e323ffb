// Eight characters tested and read as digits all at once, for the dates and numbers of eight
// digits that the records are full of.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace eight_digits {

// The eight characters at text as one word, the first in the lowest byte.
inline uint64_t load(const char* text) {
    uint64_t word = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&word, text, sizeof word);
    } else {
        for (int i = 0; i < 8; ++i) word |= uint64_t{static_cast<unsigned char>(text[i])} << (8 * i);
    }
    return word;
}

// Every byte is a digit (0x30 to 0x39): its high half is 3 and stays 3 once 6 is added; no
// addition carries into the next byte, since each is below 0x40.
inline bool all_digits(uint64_t word) {
    constexpr uint64_t HIGH_HALVES = 0xF0F0F0F0F0F0F0F0ULL;
    constexpr uint64_t THREES = 0x3030303030303030ULL;
    constexpr uint64_t SIXES = 0x0606060606060606ULL;
    return (word & HIGH_HALVES) == THREES && ((word + SIXES) & HIGH_HALVES) == THREES;
}

// The value of eight digits (all_digits holds), the first the most significant: neighbours
// joined into two-digit numbers, those into four-digit ones, those into the whole.
inline uint32_t value(uint64_t word) {
    word -= 0x3030303030303030ULL;
    word = (word * 10 + (word >> 8)) & 0x00FF00FF00FF00FFULL;
    word = (word * 100 + (word >> 16)) & 0x0000FFFF0000FFFFULL;
    return static_cast<uint32_t>((word * 10000 + (word >> 32)) & 0xFFFFFFFFULL);
}

}  // namespace eight_digits
