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

// The contract kit active on comma-separated input, each of its fields placed and sized by
// `lay_out`; the compiled-in rows, the format and an empty line_buffer are put back at the end.
class ContractFieldsLaidOut {
public:
    template <typename LayOut>
    explicit ContractFieldsLaidOut(LayOut lay_out) : format_(run_settings.input_format) {
        active_kit = contract::kit;
        run_settings.input_format = FORMAT_CSV;
        for (uint32_t i = 0; i < field_count(); ++i) {
            FLD& f = field_def(static_cast<int>(i));
            table_.push_back(f);
            lay_out(i, f);
        }
    }
    ContractFieldsLaidOut(const ContractFieldsLaidOut&) = delete;
    ContractFieldsLaidOut& operator=(const ContractFieldsLaidOut&) = delete;
    ~ContractFieldsLaidOut() {
        for (uint32_t i = 0; i < field_count(); ++i) field_def(static_cast<int>(i)) = table_[i];
        run_settings.input_format = format_;
        std::memset(line_buffer, 0, LINE_BUFFER_SIZE);
        test_kit::activate();
    }

private:
    int32_t format_;
    std::vector<FLD> table_;
};

// Fields that a short line left where an earlier line put them may all start inside one long
// value: with declared lengths of 1000 their values and cuts outgrow what an open line keeps,
// and every view past that room still reads the line, not what it kept of the line before.
TEST(FieldViewModel, AnOpenLineWithMoreCopiesThanItKeepsReadsEveryField) {
    const ContractFieldsLaidOut laid_out([](uint32_t i, FLD& f) {
        f.position = 10 * i;
        f.length = 1000;
    });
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
}

// Copies that fill the room to its last byte: seven fields at the line's start each copy their
// value (1023 characters and a NUL) and a one-character cut (two bytes), 7,182 bytes, and
// the eighth's cut of 1,010 characters would fill the room's other 1,010 bytes, leaving none
// for its NUL. It is read from the line instead, and nothing is written past the room.
TEST(FieldViewModel, ACopyWithoutRoomForItsNulIsNotKept) {
    const ContractFieldsLaidOut laid_out([](uint32_t i, FLD& f) {
        f.position = 0;
        f.length = i < 7 ? 1 : i == 7 ? 1010 : 1000;
    });
    put_line(std::string(4000, 'b'));
    views_begin_line();
    for (uint32_t i = 0; i < field_count(); ++i) {
        const auto index = static_cast<int>(i);
        const FieldText value = field_text(index), cut = field_cut_text(index);
        EXPECT_EQ(std::string(value.text, value.length), std::string(VIEW_BUFFER_SIZE - 1, 'b')) << "field " << i;
        EXPECT_EQ(std::string(cut.text, cut.length), std::string(field_def(index).length, 'b')) << "field " << i;
        EXPECT_EQ(cut.text[cut.length], '\0') << "field " << i;
    }
    views_end_line();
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
