// The comma split of a line already known to be plain, for the line loop, which has tested
// every character of the line before it splits it.
#pragma once

#include <cstddef>

// The same split as split_csv, for a line in line_buffer whose text is length characters
// (a NUL stands at length) and holds no double quote. Any other line goes to split_csv.
int split_csv_plain(char* line, std::size_t length);
