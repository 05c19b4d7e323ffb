// The comma splitting with double quotes shared by the data lines and the reference files:
// the text is split in place, with NUL bytes where separators and quotes stood.
#pragma once

#include <array>
#include <cstring>

// The characters at which the splitter has something to decide.
inline constexpr auto QUOTED_SPLIT_STOP = [] {
    std::array<bool, 256> stop{};
    stop['\0'] = stop[','] = stop['"'] = true;
    return stop;
}();

// Splits text into at most max_columns columns and calls column(k, start) for the start of
// each, k from 0. A column may be enclosed in double quotes, which are removed, and then hold
// commas; a closing quote must be followed by a comma, a line end or the end of the text, or
// the split stops with -1. Once the last column has started it runs to the end of the text,
// and a quote ending it is removed. Returns the number of columns found, or -1; ended_inside
// tells whether the text ended inside quotes.
template <typename OnColumn>
int split_quoted(char* text, int max_columns, OnColumn column, bool* ended_inside = nullptr) {
    bool inside = false;
    int found = 1;
    if (ended_inside != nullptr) *ended_inside = false;
    if (text[0] == '"') {
        text[0] = '\0';
        column(0, text + 1);
        inside = true;
    } else {
        column(0, text);
        if (text[0] == '\0') return 1;
    }
    for (char* p = text + (inside ? 1 : 0); found < max_columns; ++p) {
        while (!QUOTED_SPLIT_STOP[static_cast<unsigned char>(*p)]) ++p;  // plain characters need no test
        if (*p == '\0') break;
        if (*p == '"') {
            inside = !inside;
            if (!inside) {
                const char next = p[1];
                if (next != '\0' && next != ',' && next != '\n' && next != '\r') return -1;
            }
        } else if (!inside) {  // a comma outside quotes ends the column
            if (p > text && p[-1] == '"') p[-1] = '\0';
            char* start;
            if (p[1] == '"') {
                p[0] = '\0';
                p[1] = '\0';
                start = p + 2;
                inside = true;
            } else {
                p[0] = '\0';
                start = p + 1;
            }
            column(found, start);
            if (found == max_columns - 1) {
                const std::size_t rest = std::strlen(start);
                if (rest > 0 && start[rest - 1] == '"') start[rest - 1] = '\0';
            }
            ++found;
            p = start - 1;  // the loop's ++p moves to the next column's first character
        }
    }
    if (ended_inside != nullptr) *ended_inside = inside;
    return found;
}
