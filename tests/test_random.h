// The tests' own random numbers: a 64-bit linear congruential generator, the top bits of
// each step. The same seed gives the same sequence on every platform, so a failing round
// can be run again.
#pragma once

#include <cstdint>

class TestRandom {
public:
    explicit TestRandom(uint64_t seed) : state_(seed) {}

    unsigned operator()() {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<unsigned>(state_ >> 33);
    }

private:
    uint64_t state_;
};
