// The comma split and the fixed-length trim of a line already known to be plain, for the line
// loop, which has tested every character of the line before it splits it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/run/run.h"

// Room for the comma positions of a line: one for each of its characters, and the sixteen
// that the positions of a block may be written past the last.
constexpr std::size_t COMMA_ROOM = LINE_BUFFER_SIZE + 16;

// The same split as split_csv_plain, for a line whose commas were found already: their
// positions, count of them, in order.
int split_csv_at_commas(char* line, std::size_t length, const uint32_t* commas, std::size_t count);

// The same split as split_csv, for a line in line_buffer whose text is length characters
// (a NUL stands at length) and holds no double quote. Any other line goes to split_csv.
int split_csv_plain(char* line, std::size_t length);

// The same trim as split_fixed, for a line whose characters up to line_length are all 0x20 or
// above, or NUL.
int split_fixed_plain(char* line);
