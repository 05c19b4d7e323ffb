// The comma split and the fixed-length trim of a line already known to be plain, for the line
// loop, which has tested every character of the line before it splits it.
#pragma once

#include <cstddef>

// The same split as split_csv, for a line in line_buffer whose text is length characters
// (a NUL stands at length) and holds no double quote. Any other line goes to split_csv.
int split_csv_plain(char* line, std::size_t length);

// The same trim as split_fixed, for a line whose characters up to line_length are all 0x20 or
// above, or NUL.
int split_fixed_plain(char* line);
