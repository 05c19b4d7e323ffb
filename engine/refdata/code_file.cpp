// The line loop shared by the loaders of the code files, and their column splitter.
#include "engine/refdata/code_file.h"

#include <cstring>

#include "engine/run/fatal.h"
#include "engine/run/line_reader.h"
#include "engine/run/quoted_split.h"
#include "engine/run/run.h"
#include "engine/run/switches.h"

namespace {

constexpr const char* MSG_READ_FAILED = "Can't read: %s\n";

LineReader code_reader;
char column_text[LINE_BUFFER_SIZE];  // the columns are split in a copy of the line

// Reads and drops the rest of a line longer than a read.
void skip_rest_of_line() {
    static char rest[LINE_READ_SIZE];
    std::size_t read;
    while ((read = code_reader.read_line(rest, sizeof rest)) > 0)
        if (rest[read - 1] == '\n') return;
}

}  // namespace

int split_columns(char* text, char* columns[CODE_FILE_COLUMNS]) {
    bool inside = false;
    const int found = split_quoted(text, CODE_FILE_COLUMNS, [&](int k, char* start) { columns[k] = start; }, &inside);
    if (found < 0) return found;
    // A line that ends before its third column: the quote that closed its last column goes
    // too, so that a quoted code is filed without it.
    if (found < CODE_FILE_COLUMNS && !inside) {
        char* last = columns[found - 1];
        const std::size_t length = std::strlen(last);
        if (length > 0 && last[length - 1] == '"') last[length - 1] = '\0';
    }
    return found;
}

void read_code_file(std::FILE* file, const char* name, void (*sink)(const char* first, const char* code)) {
    code_reader.attach(file);
    std::size_t read;
    while ((read = code_reader.read_line(line_buffer, LINE_READ_SIZE)) > 0) {
        if (line_buffer[read - 1] != '\n' && read == LINE_READ_SIZE - 1) skip_rest_of_line();
        std::size_t length = std::strlen(line_buffer);
        while (length > 0 && (line_buffer[length - 1] == '\n' || line_buffer[length - 1] == '\r')) --length;
        std::memcpy(column_text, line_buffer, length);
        column_text[length] = '\0';

        char* columns[CODE_FILE_COLUMNS] = {};
        if (split_columns(column_text, columns) < 2) continue;
        sink(columns[0], columns[1]);
    }
    std::memset(line_buffer, 0, sizeof line_buffer);  // the data lines start from a clear buffer
    const bool failed = code_reader.failed();
    code_reader.attach(nullptr);
    std::fclose(file);
    if (failed) {
        if (!run_settings.batch_mode) std::fprintf(stderr, MSG_READ_FAILED, name);
        internal_error(IERR_FINPUT);
    }
}
