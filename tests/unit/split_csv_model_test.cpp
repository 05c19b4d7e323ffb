// The comma splitter against a plain model of its steps, on random lines of commas, quotes,
// blanks and letters: the same count, the same positions and the same bytes in the buffer.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "kits/contract/contract_kit.h"
#include "tests/unit/line_buffer.h"
#include "tests/unit/test_kit.h"
#include "tests/test_random.h"

namespace {

// Runs split_csv and a slow model of it on the same random lines and compares the count, the field
// positions and every byte of the buffer. The model works on its own copy of the line, while
// split_csv changes the global line_buffer and the positions in the active kit's fields. Each test
// passes a fixed seed, so a failure can be repeated.
struct Split {
    int count;
    std::vector<uint32_t> positions;
    std::string buffer;
};

// The splitter's steps, one character at a time, over a copy of the line.
Split model_split(const std::string& line, int fields, std::vector<uint32_t> positions) {
    std::vector<char> b(LINE_BUFFER_SIZE, '\0');
    std::memcpy(b.data(), line.data(), line.size());
    bool inside = false;
    int found = 1;
    std::size_t i = 0;
    if (b[0] == '"') {
        b[0] = '\0';
        positions[0] = 1;
        inside = true;
        i = 1;
    } else {
        positions[0] = 0;
        // An empty line is one empty field, and nothing in the buffer changes.
        if (b[0] == '\0') return {1, positions, std::string(b.begin(), b.end())};
    }
    for (; b[i] != '\0' && found < fields; ++i) {
        if (b[i] == '"') {
            inside = !inside;
            // Only a comma, a line end or the end of the text may follow a closing quote. The line
            // "a"b gives -1, with the positions and the buffer as they are at that point.
            const char next = b[i + 1];
            if (!inside && next != '\0' && next != ',' && next != '\n' && next != '\r')
                return {-1, positions, std::string(b.begin(), b.end())};
        } else if (b[i] == ',' && !inside) {
            // In "a","b" the comma at 3 clears the bytes 2, 3 and 4, the closing quote, itself and
            // the next opening quote, and the second field starts at 5.
            if (i > 0 && b[i - 1] == '"') b[i - 1] = '\0';
            std::size_t start = i + 1;
            b[i] = '\0';
            if (b[i + 1] == '"') {
                b[i + 1] = '\0';
                start = i + 2;
                inside = true;
            }
            positions[static_cast<std::size_t>(found)] = static_cast<uint32_t>(start);
            // The loop stops once the last field is found, so its closing quote has to be removed
            // here. Further commas stay part of that field.
            if (found == fields - 1) {
                const std::size_t rest = std::strlen(&b[start]);
                if (rest > 0 && b[start + rest - 1] == '"') b[start + rest - 1] = '\0';
            }
            ++found;
            // The loop's own step then lands on the first character of the new field.
            i = start - 1;
        }
    }
    return {found, positions, std::string(b.begin(), b.end())};
}

Split engine_split(const std::string& line) {
    put_line(line);
    Split s;
    s.count = split_csv(line_buffer);
    for (uint32_t f = 0; f < field_count(); ++f) s.positions.push_back(field_def(static_cast<int>(f)).position);
    s.buffer.assign(line_buffer, LINE_BUFFER_SIZE);
    return s;
}

void expect_same_splits(int seed) {
    TestRandom next(static_cast<uint64_t>(seed));
    const char alphabet[] = {'a', 'b', ',', ',', '"', ' ', '\r'};
    for (int round = 0; round < 3000; ++round) {
        std::string line;
        const unsigned length = next() % 120;
        for (unsigned k = 0; k < length; ++k) line += alphabet[next() % sizeof alphabet];
        std::vector<uint32_t> before;
        // Taken before the engine splits: fields that a short line does not reach keep the
        // position of an earlier round, and the model has to start from the same values.
        for (uint32_t f = 0; f < field_count(); ++f) before.push_back(field_def(static_cast<int>(f)).position);
        const Split expected = model_split(line, static_cast<int>(field_count()), before);
        const Split got = engine_split(line);
        ASSERT_EQ(got.count, expected.count) << line;
        ASSERT_EQ(got.buffer, expected.buffer) << line;
        ASSERT_EQ(got.positions, expected.positions) << line;
    }
}

TEST(SplitCsvModel, AgreesOnRandomLinesOfAThreeFieldRecord) {
    test_kit::activate();
    expect_same_splits(7);
}

TEST(SplitCsvModel, AgreesOnRandomLinesOfTheContractRecord) {
    active_kit = contract::kit;
    expect_same_splits(8);
    test_kit::activate();
}

}  // namespace
