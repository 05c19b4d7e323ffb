// The field views against a byte-by-byte model: at most so many characters from a position,
// stopping at a NUL and at the end of line_buffer, on random buffers and positions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/run/plain_split.h"
#include "engine/run/switches.h"
#include "kits/contract/contract_kit.h"
#include "tests/unit/line_buffer.h"
#include "tests/unit/test_kit.h"
#include "tests/test_random.h"

namespace {

std::string model_copy(std::size_t start, std::size_t limit) {
    std::string out;
    if (limit > VIEW_BUFFER_SIZE - 1) limit = VIEW_BUFFER_SIZE - 1;
    for (std::size_t n = 0; n < limit && start + n < LINE_BUFFER_SIZE && line_buffer[start + n] != '\0'; ++n)
        out += line_buffer[start + n];
    return out;
}

TEST(FieldViewModel, ViewsCopyUpToTheirLimitTheNulOrTheBufferEnd) {
    test_kit::activate();
    const int32_t format = run_settings.input_format;
    TestRandom next(17);
    for (int round = 0; round < 4000; ++round) {
        // Some lines hold bytes of every value, as a line let through with -y may.
        const bool wild = round % 4 == 1;
        for (std::size_t i = 0; i < LINE_BUFFER_SIZE; ++i)
            line_buffer[i] = next() % 16 == 0 ? '\0'
                             : wild           ? static_cast<char>(1 + next() % 255)
                                              : static_cast<char>('a' + next() % 26);
        if (round % 5 == 0) std::memset(line_buffer, 'z', LINE_BUFFER_SIZE);  // no NUL at all
        FLD& f = field_def(1);
        f.position = next() % 3 == 0 ? static_cast<uint32_t>(LINE_BUFFER_SIZE - next() % 40) : next() % LINE_BUFFER_SIZE;
        f.length = round % 7 == 0 ? 1000 + next() % 1000 : next() % 30;  // some longer than a view holds
        run_settings.input_format = round % 2 == 0 ? FORMAT_CSV : FORMAT_FIXED;
        const std::size_t value_limit = run_settings.input_format == FORMAT_FIXED ? f.length : VIEW_BUFFER_SIZE - 1;
        ASSERT_EQ(field_value(1), model_copy(f.position, value_limit)) << round;
        ASSERT_EQ(field_value2(1), model_copy(f.position, value_limit)) << round;
        ASSERT_EQ(field_cut(1), model_copy(f.position, f.length)) << round;
        const int start = static_cast<int>(next() % 20), count = static_cast<int>(next() % 40);
        ASSERT_EQ(field_part(1, start, count), count == 0 ? std::string() : model_copy(f.position + static_cast<std::size_t>(start), static_cast<std::size_t>(count)))
            << round;
        // The same views while the line is open: taken once, asked again, with their lengths.
        views_begin_line();
        for (int again = 0; again < 2; ++again) {
            const FieldText value = field_text(1), cut = field_cut_text(1);
            ASSERT_EQ(std::string(value.text, value.length), model_copy(f.position, value_limit)) << round;
            ASSERT_EQ(value.text[value.length], '\0') << round;
            ASSERT_EQ(field_value2(1), model_copy(f.position, value_limit)) << round;
            ASSERT_EQ(std::string(cut.text, cut.length), model_copy(f.position, f.length)) << round;
            ASSERT_EQ(cut.text[cut.length], '\0') << round;
            ASSERT_EQ(field_char(1, start), model_copy(f.position + static_cast<std::size_t>(start), 1)[0]) << round;
        }
        views_end_line();
    }
    run_settings.input_format = format;
    std::memset(line_buffer, 0, LINE_BUFFER_SIZE);
    test_kit::activate();  // the field's declared position and length again
}

// On a line opened after the plain comma split, a separated value is kept up to the same
// 1023 characters as a copied one.
TEST(FieldViewModel, AnOpenLineKeepsTheSameLimit) {
    for (const std::size_t length : {1022u, 1023u, 1024u, 2000u}) {
        test_kit::activate();
        const std::string line = "A," + std::string(length, 'b') + ",C";
        put_line(line);
        split_csv_plain(line_buffer, line.size());
        views_begin_line(true);
        EXPECT_EQ(field_text(1).length, std::min<std::size_t>(length, 1023)) << length;
        EXPECT_EQ(std::strlen(field_value(1)), std::min<std::size_t>(length, 1023)) << length;
        EXPECT_STREQ(field_value(2), "C");
        views_end_line();
    }
    std::memset(line_buffer, 0, LINE_BUFFER_SIZE);
}

// Fields that a short line left where an earlier line put them may all start inside one long
// value: with declared lengths of 1000 their values and cuts outgrow what an open line keeps,
// and every view past that room still reads the line, not what it kept of the line before.
TEST(FieldViewModel, AnOpenLineWithMoreCopiesThanItKeepsReadsEveryField) {
    active_kit = contract::kit;
    const int32_t format = run_settings.input_format;
    run_settings.input_format = FORMAT_CSV;
    std::vector<FLD> table;  // the kit's compiled-in rows, put back at the end
    for (uint32_t i = 0; i < field_count(); ++i) {
        FLD& f = field_def(static_cast<int>(i));
        table.push_back(f);
        f.position = 10 * i;
        f.length = 1000;
    }
    std::string short_values(LINE_BUFFER_SIZE - 1, 'a');
    for (std::size_t at = 2; at < short_values.size(); at += 10) short_values[at] = '\0';
    put_line(short_values);
    views_begin_line();
    for (uint32_t i = 0; i < field_count(); ++i) EXPECT_STREQ(field_value(static_cast<int>(i)), "aa");
    views_end_line();
    put_line(std::string(4000, 'b'));  // every value longer than a view, so each is copied
    views_begin_line();
    for (uint32_t i = 0; i < field_count(); ++i) {
        const auto index = static_cast<int>(i);
        EXPECT_EQ(field_value(index), model_copy(10 * i, VIEW_BUFFER_SIZE - 1)) << "field " << i;
        EXPECT_EQ(field_cut(index), model_copy(10 * i, 1000)) << "field " << i;
    }
    views_end_line();
    for (uint32_t i = 0; i < field_count(); ++i) field_def(static_cast<int>(i)) = table[i];
    run_settings.input_format = format;
    std::memset(line_buffer, 0, LINE_BUFFER_SIZE);
    test_kit::activate();
}

// field_value2 copies into a buffer of its own, so that a rule can hold two values at once.
TEST(FieldViewModel, SecondValueHasABufferOfItsOwn) {
    test_kit::activate();
    put_line(std::string_view("AAA\0BB\0CC", 9));
    const char* first = field_value(0);
    const char* second = field_value2(1);
    EXPECT_STREQ(first, "AAA");
    EXPECT_STREQ(second, "BB");
    std::memset(line_buffer, 0, LINE_BUFFER_SIZE);
}

}  // namespace
