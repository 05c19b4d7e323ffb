// Puts a data line into line_buffer as the line reader leaves it: its characters, NUL bytes
// after them to the end of the buffer, and its length in line_length.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "engine/run/run.h"

inline void put_line(std::string_view text) {
    const std::size_t length = std::min(text.size(), LINE_BUFFER_SIZE - 1);
    std::memset(line_buffer, 0, LINE_BUFFER_SIZE);
    std::memcpy(line_buffer, text.data(), length);
    line_length = static_cast<uint32_t>(length);
}
