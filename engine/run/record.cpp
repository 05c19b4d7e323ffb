// The current data line, the three splitters that mark its fields in place, and the views
// through which rules read a field. Views copy into static buffers of their own.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "engine/run/char_blocks.h"
#include "engine/run/plain_split.h"
#include "engine/run/quoted_split.h"
#include "engine/run/run.h"
#include "engine/run/switches.h"

Kit active_kit{};
char line_buffer[LINE_BUFFER_SIZE];

namespace {

char value_buffer[VIEW_BUFFER_SIZE];
char value2_buffer[VIEW_BUFFER_SIZE];
char cut_buffer[VIEW_BUFFER_SIZE];
char part_buffer[VIEW_BUFFER_SIZE];

bool is_white(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

constexpr uint64_t ONES = 0x0101010101010101ULL;
constexpr uint64_t HIGH_BITS = 0x8080808080808080ULL;

// The length of the text at line_buffer[start] if it ends (with a NUL) within `limit`
// characters, or `limit` when it does not; `limit` never passes the end of line_buffer.
std::size_t length_within(std::size_t start, std::size_t limit) {
    const char* from = line_buffer + start;
    std::size_t n = 0;
    if constexpr (std::endian::native == std::endian::little) {
        // Eight characters at a time while they lie in the buffer; the first NUL in a word is
        // its lowest zero byte.
        while (n + sizeof(uint64_t) <= LINE_BUFFER_SIZE - start) {
            uint64_t word;
            std::memcpy(&word, from + n, sizeof word);
            const uint64_t zeros = (word - ONES) & ~word & HIGH_BITS;
            if (zeros != 0) {
                n += static_cast<std::size_t>(std::countr_zero(zeros)) / 8;
                return n < limit ? n : limit;
            }
            n += sizeof word;
            if (n >= limit) return limit;
        }
    }
    while (n < limit && from[n] != '\0') ++n;
    return n;
}

// A view's limit for the text at `start` (below LINE_BUFFER_SIZE): at most what a view holds
// and never past the end of line_buffer.
std::size_t view_limit(std::size_t start, std::size_t limit) {
    if (limit > VIEW_BUFFER_SIZE - 1) limit = VIEW_BUFFER_SIZE - 1;
    if (limit > LINE_BUFFER_SIZE - start) limit = LINE_BUFFER_SIZE - start;
    return limit;
}

// Copies at most `limit` characters from line_buffer at `start`, stopping at a NUL or at the
// end of the buffer, so no position or count can read outside line_buffer. Returns the length
// copied.
std::size_t copy_out(char* out, std::size_t start, std::size_t limit) {
    if (start >= LINE_BUFFER_SIZE) {
        out[0] = '\0';
        return 0;
    }
    const std::size_t n = length_within(start, view_limit(start, limit));
    std::memcpy(out, line_buffer + start, n);
    out[n] = '\0';
    return n;
}

// ---- Views of the line being validated ------------------------------------------------------
// While a line is open (views_begin_line to views_end_line) every field is looked at once: its
// value and its cut are kept as a pointer and a length. A text that ends within its limit is
// read where it stands in line_buffer; one that does not (a fixed-length field filled to its
// end, or a value longer than the view's limit) is copied once into `kept_texts`. The texts
// are exactly what the copying views give, and rules never change the line.
constexpr std::size_t KEPT_TEXTS_SIZE = 2 * LINE_BUFFER_SIZE;

uint64_t lines_opened = 0;

// How many fields the last plain comma split marked, and where the last of them ends (its
// NUL); each one before it ends at the comma before the next one's position. views_begin_line
// takes lengths from them when the driver says they are this line's.
int split_fields_known = 0;
uint32_t split_last_end = 0;
char kept_texts[KEPT_TEXTS_SIZE];
std::size_t kept_used = 0;

// The text of at most `limit` characters at `start`, kept for the open line; false when it
// must be copied into the view's own buffer instead (no room left for its copy).
bool keep_view(KeptView& view, std::size_t start, std::size_t limit) {
    if (start >= LINE_BUFFER_SIZE) {
        view = {open_line, 0, ""};
        return true;
    }
    limit = view_limit(start, limit);
    const std::size_t n = length_within(start, limit);
    if (n < limit || (start + n < LINE_BUFFER_SIZE && line_buffer[start + n] == '\0')) {
        view = {open_line, static_cast<uint32_t>(n), line_buffer + start};
        return true;
    }
    if (kept_used + n + 1 > KEPT_TEXTS_SIZE) return false;
    char* copy = kept_texts + kept_used;
    std::memcpy(copy, line_buffer + start, n);
    copy[n] = '\0';
    kept_used += n + 1;
    view = {open_line, static_cast<uint32_t>(n), copy};
    return true;
}

std::size_t value_limit(const FLD& f) {
    return run_settings.input_format == FORMAT_FIXED ? f.length : VIEW_BUFFER_SIZE - 1;
}

// A view that is not kept yet: kept when a line is open and there is room, else copied.
FieldText read_view(KeptView* kept, char* buffer, int index, std::size_t limit) {
    const FLD& f = field_def(index);
    if (open_line != 0 && static_cast<unsigned>(index) < KEPT_FIELDS) {
        KeptView& view = kept[index];
        if (view.line == open_line || keep_view(view, f.position, limit)) return {view.text, view.length};
    }
    const std::size_t n = copy_out(buffer, f.position, limit);
    return {buffer, n};
}

}  // namespace

uint64_t open_line = 0;
KeptView kept_values[KEPT_FIELDS];
KeptView kept_cuts[KEPT_FIELDS];
uint32_t values_kept_below = 0;
uint32_t cuts_kept_below = 0;

// Opens the line: every field's value and cut are taken at once (the cut is the value itself
// where the value fits in the field's length), so a rule's view is one load.
void views_begin_line(bool after_plain_split) {
    open_line = ++lines_opened;  // 64 bits: never wraps, so a kept view never passes for a new one
    kept_used = 0;
    const std::size_t fields = field_count() < KEPT_FIELDS ? field_count() : KEPT_FIELDS;
    // Every field's value and cut are kept but where there is no room for a copy: the first
    // field not kept ends the fields whose views need no test of their line.
    auto values_below = static_cast<uint32_t>(fields);
    auto cuts_below = static_cast<uint32_t>(fields);
    auto not_kept = [](uint32_t& below, std::size_t at) { below = std::min(below, static_cast<uint32_t>(at)); };
    // The cut of a value longer than its field: its first characters, copied.
    auto keep_cut = [&](std::size_t at) {
        const FLD& f = field_def(static_cast<int>(at));
        if (!keep_view(kept_cuts[at], f.position, f.length)) not_kept(cuts_below, at);
    };
    // The cut of a field whose value is kept as view: the value itself where it fits in the
    // field's length, else its first characters, copied.
    auto keep_cut_of = [&](std::size_t at, const KeptView& view) {
        if (view.length <= field_def(static_cast<int>(at)).length) {
            kept_cuts[at] = view;
        } else {
            keep_cut(at);
        }
    };
    const bool fixed = run_settings.input_format == FORMAT_FIXED;
    std::size_t i = 0;
    if (after_plain_split && !fixed) {
        // Each value stands in place and ends where the split put its NUL: at the comma before
        // the next field, the last one at the end of the line. A value longer than a view is
        // left to the general way.
        const FLD* const field = active_kit.fields;
        auto keep_in_place = [&](std::size_t at, uint32_t end) {
            const FLD& f = field[at];
            const uint32_t length = end - f.position;
            if (length > VIEW_BUFFER_SIZE - 1) return false;
            // These values all lie below the count of kept values, and so do their cuts unless
            // a copy found no room; a view below its count is read without its line, and one
            // past it is taken again from the line, so the line is not written.
            const char* text = line_buffer + f.position;
            kept_values[at].length = length;
            kept_values[at].text = text;
            if (length <= f.length) {
                kept_cuts[at].length = length;
                kept_cuts[at].text = text;
            } else {
                keep_cut(at);
            }
            return true;
        };
        const auto known = std::min(static_cast<std::size_t>(split_fields_known), fields);
        while (i + 1 < known && keep_in_place(i, field[i + 1].position - 1)) ++i;
        if (i + 1 == known && keep_in_place(i, split_last_end)) ++i;
    }
    for (; i < fields; ++i) {
        const FLD& f = active_kit.fields[i];
        KeptView& value = kept_values[i];
        if constexpr (std::endian::native == std::endian::little) {
            // Most values end within their first sixteen characters: two words tell where.
            const std::size_t start = f.position;
            if (start + 2 * sizeof(uint64_t) <= LINE_BUFFER_SIZE) {
                uint64_t word, word2;
                std::memcpy(&word, line_buffer + start, sizeof word);
                std::memcpy(&word2, line_buffer + start + sizeof word, sizeof word2);
                const uint64_t zeros = (word - ONES) & ~word & HIGH_BITS;
                const uint64_t zeros2 = (word2 - ONES) & ~word2 & HIGH_BITS;
                const auto n = static_cast<uint32_t>(
                    zeros != 0 ? std::countr_zero(zeros) / 8 : 8 + std::countr_zero(zeros2) / 8);
                if ((zeros | zeros2) != 0 && (!fixed || n <= f.length)) {
                    // Made once and stored twice: reading it back from the store just made
                    // would wait for that store to finish.
                    const KeptView view{open_line, n, line_buffer + start};
                    value = view;
                    keep_cut_of(i, view);
                    continue;
                }
                if (fixed && f.length <= 2 * sizeof(uint64_t) && kept_used + 2 * sizeof(uint64_t) < KEPT_TEXTS_SIZE) {
                    // A fixed-length field filled to its end, its text followed by the next
                    // field's: both words copied out whole, the NUL put after the field.
                    char* copy = kept_texts + kept_used;
                    std::memcpy(copy, &word, sizeof word);
                    std::memcpy(copy + sizeof word, &word2, sizeof word2);
                    copy[f.length] = '\0';
                    kept_used += f.length + 1;
                    const KeptView view{open_line, f.length, copy};
                    value = view;
                    kept_cuts[i] = view;
                    continue;
                }
            }
        }
        // The rare way: values longer than a word.
        if (keep_view(value, f.position, fixed ? f.length : VIEW_BUFFER_SIZE - 1)) {
            keep_cut_of(i, value);
        } else {
            not_kept(values_below, i);
            keep_cut(i);
        }
    }
    values_kept_below = values_below;
    cuts_kept_below = cuts_below;
}

void views_end_line() {
    open_line = 0;
    values_kept_below = 0;
    cuts_kept_below = 0;
}

FieldText read_field_text(int index) { return read_view(kept_values, value_buffer, index, value_limit(field_def(index))); }

FieldText read_field_cut_text(int index) { return read_view(kept_cuts, cut_buffer, index, field_def(index).length); }

int default_variant_test(int variant) { return variant == 0 ? 1 : 0; }

const char* field_value2(int index) {
    if (const KeptView* view = kept_view(kept_values, values_kept_below, index)) return view->text;
    return read_view(kept_values, value2_buffer, index, value_limit(field_def(index))).text;
}

const char* field_part(int index, int start, int count) {
    if (start < 0 || count <= 0) {
        part_buffer[0] = '\0';
        return part_buffer;
    }
    copy_out(part_buffer, std::size_t{field_def(index).position} + static_cast<std::size_t>(start),
                    static_cast<std::size_t>(count));
    return part_buffer;
}

int field_index(const char* name) {
    for (uint32_t i = 0; i < field_count(); ++i)
        if (std::strncmp(field_def(static_cast<int>(i)).name, name, sizeof(FLD::name)) == 0 &&
            std::strlen(name) < sizeof(FLD::name))
            return static_cast<int>(i);
    return 0;
}

namespace {

// Sets the position of the field whose index is k to where its value starts.
void mark_field(int k, char* start) { field_def(k).position = static_cast<uint32_t>(start - line_buffer); }

}  // namespace

// A line without double quotes, the usual case, needs no character-wise pass: every comma up
// to the last field ends a field, and they are taken from masks of 64 characters at a time.
// A line with a quote takes the character-wise splitter.
int split_csv(char* line) {
    const int fields = static_cast<int>(field_count());
    if (line == line_buffer && fields > 1) {
        const std::size_t length = std::strlen(line);
        if (std::memchr(line, '"', length) == nullptr) return split_csv_plain(line, length);
    }
    return split_quoted(line, fields, [](int k, char* start) { mark_field(k, start); });
}

int split_csv_plain(char* line, std::size_t length) {
    if (line != line_buffer || length >= LINE_BUFFER_SIZE) return split_csv_at_commas(line, length, nullptr, 0);
    static uint32_t commas[COMMA_ROOM];
    std::size_t count = 0;
    char rest[char_blocks::BLOCK];
    for (std::size_t block = 0; block < length; block += char_blocks::BLOCK) {
        const char* from = line + block;
        if (length - block < char_blocks::BLOCK) {  // the last characters from a copy, so nothing past the text is read
            std::memset(rest, 0, sizeof rest);
            std::memcpy(rest, from, length - block);
            from = rest;
        }
        const uint64_t bits = char_blocks::comma_bits(from);
        count += char_blocks::extract_positions(bits, static_cast<uint32_t>(block), commas + count);
    }
    return split_csv_at_commas(line, length, commas, count);
}

int split_csv_at_commas(char* line, std::size_t length, const uint32_t* commas, std::size_t count) {
    const int fields = static_cast<int>(field_count());
    split_fields_known = 0;
    if (line != line_buffer || fields <= 1 || length >= LINE_BUFFER_SIZE)
        return split_quoted(line, fields, [](int k, char* start) { mark_field(k, start); });
    mark_field(0, line);
    // Every comma up to the last field ends a field; the last field runs to the end of the
    // line, commas and all (with no quote in the line there is no closing quote to remove).
    const std::size_t used = std::min(count, static_cast<std::size_t>(fields - 1));
    FLD* const field = active_kit.fields;
#if defined(__GNUC__)
#pragma GCC unroll 4
#endif
    for (std::size_t k = 0; k < used; ++k) {
        const uint32_t at = commas[k];
        line[at] = '\0';
        field[k + 1].position = at + 1;
    }
    // For the views: the fields marked and where the last one ends; kept for the kit's fields only.
    if (static_cast<std::size_t>(fields) <= KEPT_FIELDS) {
        split_last_end = static_cast<uint32_t>(length);
        split_fields_known = static_cast<int>(used + 1);
    }
    return static_cast<int>(used + 1);
}

// Every tab of the line becomes a NUL; only those before the last field has started separate
// fields, so a surplus tab ends the last field's value without starting another.
int split_tab(char* line) {
    const int fields = static_cast<int>(field_count());
    int found = 1;
    field_def(0).position = static_cast<uint32_t>(line - line_buffer);
    for (char* p = line; *p != '\0'; ++p) {
        if (*p != '\t') continue;
        *p = '\0';
        if (found < fields) {
            field_def(found).position = static_cast<uint32_t>(p + 1 - line_buffer);
            ++found;
        }
    }
    return found;
}

namespace {

// The field table and the line length are read once: the NUL bytes written into the line
// could otherwise be taken for changes to them.
template <typename IsWhite>
int trim_fields(char* line, IsWhite white) {
    const uint32_t count = field_count();
    const FLD* const fields = active_kit.fields;
    const uint32_t length_read = line_length;
    int found = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t position = fields[i].position;
        const uint32_t length = fields[i].length;
        if (position + length > length_read) break;
        char* const first = line + position;
        char* last = first + length;
        if (last > first && white(last[-1])) {  // most fields end in a character of their value
            do *--last = '\0';
            while (last > first && white(last[-1]));
        }
        ++found;
    }
    return found;
}

}  // namespace

int split_fixed(char* line) { return trim_fields(line, [](char c) { return is_white(c); }); }

// Up to line_length a plain line holds nothing below 0x20 but the NUL bytes of its line end,
// so its only white space is the blank.
int split_fixed_plain(char* line) { return trim_fields(line, [](char c) { return c == ' '; }); }
