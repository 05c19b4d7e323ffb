// Opening the files a run reads and closing the files it writes, checked the same way
// everywhere.
#pragma once

#include <cstdio>

// Opens /dev/null, read only, on each of the descriptors of standard input, output and error
// that the process was started without. A file the run opens later would otherwise take the
// lowest free descriptor and be read by getchar or written by the console's streams. Reading
// it gives end of input and writing it fails, as on the closed descriptor.
void hold_standard_descriptors();

// Opens a file for reading with the line reader; a folder is refused like a file that does
// not exist. Null on failure.
std::FILE* open_input_file(const char* name);

// Flushes an output stream that stays open; false when it could not be written completely.
bool output_written(std::FILE* file);

// Flushes and closes an output stream and clears the pointer; false when the stream could
// not be written completely. A null stream counts as written.
bool close_output_file(std::FILE*& file);
