// The two early exits of a run and the wait for a key.
#pragma once

#include <cstdint>

enum InternalErrorCode : uint32_t {
    IERR_USAGE = 1,
    IERR_MINPUT = 2,
    IERR_SWITCH = 3,
    IERR_FINPUT = 4,
    IERR_FOUTPUT = 5,
    IERR_MEMORY = 6,
};

const char* internal_error_name(uint32_t code);

[[noreturn]] void internal_error(uint32_t code);
// Returns only under -y.
void structure_error(const char* message);
void wait_for_key();
