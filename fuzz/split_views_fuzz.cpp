// The splitters and the field views over arbitrary lines of every kit and input format.
// Input: one selector byte (kit, format), two bytes per view query, a 0xFF byte, the line.
// Properties: a splitter reads nothing past its line and writes only NULs inside it; every
// field it reached starts inside the line; every view is a bounded copy of the line at the
// field's position; field_index names the field it returns. The line loop's character pass
// answers as a look at one character at a time, and its commas split the line as split_csv.
#include <algorithm>
#include <cstring>

#include "engine/run/char_blocks.h"
#include "engine/run/plain_split.h"
#include "fuzz_support.h"

namespace {

std::size_t text_length(const char* text, std::size_t limit) {
    std::size_t n = 0;
    while (n < limit && text[n] != '\0') ++n;
    return n;
}

// The view's text equals the line's text at `start`, cut at a NUL or `limit` characters.
void check_copy(const char* view, std::size_t start, std::size_t limit) {
    const std::size_t n = std::strlen(view);
    FUZZ_CHECK(n <= limit && n < VIEW_BUFFER_SIZE);
    if (start >= LINE_BUFFER_SIZE) {
        FUZZ_CHECK(n == 0);
        return;
    }
    FUZZ_CHECK(std::memcmp(view, line_buffer + start, n) == 0);
    const std::size_t available = text_length(line_buffer + start, LINE_BUFFER_SIZE - start);
    FUZZ_CHECK(n == (available < limit ? available : limit) || n == VIEW_BUFFER_SIZE - 1);
}

uint32_t scanned_commas[COMMA_ROOM];
uint32_t positions_at_commas[64];
char split_at_commas[LINE_BUFFER_SIZE];

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const uint8_t selector = data[0];
    fuzz::activate_kit(selector & 3);
    run_settings.input_format = fuzz::format_of(selector >> 2);
    const bool fixed = run_settings.input_format == FORMAT_FIXED;

    // View queries up to a 0xFF byte, then the line.
    const uint8_t* queries = data + 1;
    const uint8_t* end = static_cast<const uint8_t*>(std::memchr(queries, 0xFF, size - 1));
    const std::size_t query_bytes = end == nullptr ? 0 : static_cast<std::size_t>(end - queries);
    const uint8_t* line = end == nullptr ? queries : end + 1;
    fuzz::load_line(line, size - static_cast<std::size_t>(line - data));

    char before[LINE_BUFFER_SIZE];
    std::memcpy(before, line_buffer, LINE_BUFFER_SIZE);
    const int fields = static_cast<int>(field_count());

    // The line loop's one pass over a line's characters, NUL bytes and all, and the baseline
    // pass where the line loop takes the wide one, against a look at one character at a time;
    // the buffer is left as it was.
    const std::size_t raw = std::min<std::size_t>(size - static_cast<std::size_t>(line - data), LINE_READ_SIZE - 1);
    for (const auto pass : {char_blocks::scan_line<true>, char_blocks::scan_text<true>}) {
        const auto scan = pass(line_buffer, raw, scanned_commas);
        bool plain = true, quoted = false;
        unsigned char sum = 0;
        std::size_t comma_count = 0;
        for (std::size_t i = 0; i < raw; ++i) {
            const auto c = static_cast<unsigned char>(line_buffer[i]);
            plain = plain && c >= 0x20 && c <= 0x7F;
            quoted = quoted || c == '"';
            if (c != ' ') sum = static_cast<unsigned char>(sum ^ c);
            if (c == ',') {
                FUZZ_CHECK(comma_count < scan.commas && scanned_commas[comma_count] == i);
                ++comma_count;
            }
        }
        FUZZ_CHECK(scan.plain == plain && scan.quoted == quoted && scan.sum == sum && scan.commas == comma_count);
        FUZZ_CHECK(std::memcmp(before, line_buffer, LINE_BUFFER_SIZE) == 0);
    }
    // The pass that copies as it reads: the same answers, and a copy of the characters with NUL
    // bytes after them to the end of their last block.
    {
        static char copy[LINE_BUFFER_SIZE];
        static uint32_t copied_commas[COMMA_ROOM];
        const auto copied = char_blocks::scan_copy_line<true>(line_buffer, raw, copy, copied_commas);
        const auto alone = char_blocks::scan_text<true>(line_buffer, raw, scanned_commas);
        FUZZ_CHECK(copied.plain == alone.plain && copied.quoted == alone.quoted && copied.sum == alone.sum &&
                   copied.commas == alone.commas);
        FUZZ_CHECK(std::memcmp(copied_commas, scanned_commas, alone.commas * sizeof copied_commas[0]) == 0);
        FUZZ_CHECK(std::memcmp(copy, line_buffer, raw) == 0);
        for (std::size_t i = raw; i < char_blocks::whole_blocks(raw); ++i) FUZZ_CHECK(copy[i] == '\0');
    }
    // A plain comma-separated line without quotes, split at the commas the pass found, as
    // split_csv splits it below.
    const std::size_t text = std::strlen(line_buffer);
    const auto text_scan = char_blocks::scan_line<true>(line_buffer, text, scanned_commas);
    const bool at_commas = run_settings.input_format == FORMAT_CSV && text_scan.plain && !text_scan.quoted;
    int found_at_commas = 0;
    if (at_commas) {
        found_at_commas = split_csv_at_commas(line_buffer, text, scanned_commas, text_scan.commas);
        for (int i = 0; i < fields && i < 64; ++i) positions_at_commas[i] = field_def(i).position;
        std::memcpy(split_at_commas, line_buffer, LINE_BUFFER_SIZE);
        std::memcpy(line_buffer, before, LINE_BUFFER_SIZE);
    }

    fuzz::poison_after_text(fixed);
    int found = 0;
    switch (run_settings.input_format) {
        case FORMAT_CSV: found = split_csv(line_buffer); break;
        case FORMAT_TAB: found = split_tab(line_buffer); break;
        default: found = split_fixed(line_buffer); break;
    }
    fuzz::unpoison_line();
    if (at_commas) {
        FUZZ_CHECK(found == found_at_commas && std::memcmp(split_at_commas, line_buffer, LINE_BUFFER_SIZE) == 0);
        for (int i = 0; i < found && i < 64; ++i) FUZZ_CHECK(field_def(i).position == positions_at_commas[i]);
    }

    for (std::size_t i = 0; i < LINE_BUFFER_SIZE; ++i)
        FUZZ_CHECK(line_buffer[i] == before[i] || line_buffer[i] == '\0');
    if (run_settings.input_format == FORMAT_CSV) {
        FUZZ_CHECK(found == -1 || (found >= 1 && found <= fields));
    } else if (run_settings.input_format == FORMAT_TAB) {
        FUZZ_CHECK(found >= 1 && found <= fields);
        FUZZ_CHECK(std::memchr(line_buffer, '\t', text) == nullptr);  // every tab of the text is a NUL now
    } else {
        FUZZ_CHECK(found >= 0 && found <= fields);
        for (int i = 0; i < found; ++i)
            FUZZ_CHECK(field_def(i).position + field_def(i).length <= line_length);
    }
    if (!fixed && found > 0)
        for (int i = 0; i < found; ++i) FUZZ_CHECK(field_def(i).position <= line_length);

    for (int i = 0; i < fields; ++i) {
        const FLD& f = field_def(i);
        const std::size_t value_limit = fixed ? f.length : VIEW_BUFFER_SIZE - 1;
        check_copy(field_value(i), f.position, value_limit);
        check_copy(field_value2(i), f.position, value_limit);
        FUZZ_CHECK(std::strcmp(field_value(i), field_value2(i)) == 0);
        check_copy(field_cut(i), f.position, f.length);
        const char* name = f.name;
        const int index = field_index(name);
        FUZZ_CHECK(index <= i && std::strncmp(field_def(index).name, name, sizeof f.name) == 0);
    }

    for (std::size_t q = 0; q + 2 <= query_bytes; q += 2) {
        const int index = queries[q] % fields;
        const int start = static_cast<int8_t>(queries[q + 1]) * 40;
        const int count = queries[q] >> 2;
        const char* part = field_part(index, start, count);
        if (start < 0 || count <= 0)
            FUZZ_CHECK(part[0] == '\0');
        else
            check_copy(part, std::size_t{field_def(index).position} + static_cast<std::size_t>(start),
                       static_cast<std::size_t>(count));
    }

    // A name that is no field's gives 0; so does a text read from the line.
    FUZZ_CHECK(field_index("") == 0 || field_def(field_index("")).name[0] == '\0');
    const int by_line = field_index(field_value(0));
    FUZZ_CHECK(by_line == 0 || std::strcmp(field_def(by_line).name, field_value(0)) == 0);
    return 0;
}
