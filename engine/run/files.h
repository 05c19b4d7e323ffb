// Opening the files a run reads and closing the files it writes, checked the same way
// everywhere.
#pragma once

#include <cstdio>

// Opens a file for reading with the line reader; a folder is refused like a file that does
// not exist. Null on failure.
std::FILE* open_input_file(const char* name);

// Flushes and closes an output stream and clears the pointer; false when the stream could
// not be written completely. A null stream counts as written.
bool close_output_file(std::FILE*& file);
