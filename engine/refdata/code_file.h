// Reading the three-column code files (valid entries, subject codes, postcodes): the file is
// read line by line through line_buffer, and each line's first two columns go to a sink.
#pragma once

#include <cstdio>

constexpr int CODE_FILE_COLUMNS = 3;

// Splits a line into at most three columns with the quoting of the data lines: a column may
// be enclosed in double quotes (removed) and then hold commas; a closing quote must be
// followed by a comma or the end. Returns the number of columns found, or -1 for a misplaced
// quote. The third column, once started, runs to the end of the text.
int split_columns(char* text, char* columns[CODE_FILE_COLUMNS]);


// Reads every line of the file and hands its first column and its code to the sink. A line
// without a code column (no comma outside quotes, an empty line) or with a misplaced quote
// is skipped; the line end is never part of a code; characters beyond the 4094th of a line
// are skipped with the rest of that line. A failed read ends the run. Closes the file.
void read_code_file(std::FILE* file, const char* name, void (*sink)(const char* first, const char* code));
