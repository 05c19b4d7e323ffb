// The splitters and field views over the current line.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/run/run.h"
#include "engine/run/switches.h"
#include "kits/contract/contract_kit.h"
#include "kits/person/person_kit.h"
#include "line_buffer.h"
#include "test_kit.h"

namespace {

// The field record holds its members alone, the valid-entry list's three among them, so the
// size that -d1 prints is that of these members in their order.
TEST(FieldRecord, HoldsItsMembersAndNothingElse) {
    struct Members {
        uint32_t number;
        char name[16];
        uint32_t type, length, position, g5_output;
        RuleFunction rule;
        VariantTest variant_test;
        uint32_t list_count, list_capacity;
        const char** list_items;
        uint32_t selected;
    };
    EXPECT_EQ(sizeof(FLD), sizeof(Members));
    EXPECT_EQ(sizeof(EntryList), 2 * sizeof(uint32_t) + sizeof(const char**));
}

// Both kits' rows are numbered in record order, fill the fixed-length line exactly and are
// all written under -g5: no field of either kit is output as not applicable.
TEST(FieldRecord, KitTablesNumberTheirRowsAndWriteEveryFieldUnderG5) {
    for (const Kit* kit : {&contract::kit, &person::kit}) {
        const KitDescriptor& d = *kit->descriptor;
        uint32_t length = 0;
        for (uint32_t i = 0; i < d.field_count; ++i) {
            const FLD& f = kit->fields[i];
            EXPECT_EQ(f.number, i + 1) << d.kit_id << " " << f.name;
            EXPECT_EQ(f.g5_output, 1u) << d.kit_id << " " << f.name;
            length += f.length;
        }
        EXPECT_EQ(length, d.fixed_record_length) << d.kit_id;
    }
}

struct CsvCase {
    const char* line;
    int found;
    const char* values[3];
};

class SplitCsv : public ::testing::TestWithParam<CsvCase> {};

TEST_P(SplitCsv, SplitsFieldsInPlace) {
    test_kit::activate();
    run_settings.input_format = FORMAT_CSV;
    const CsvCase& c = GetParam();
    put_line(c.line);
    ASSERT_EQ(split_csv(line_buffer), c.found);
    if (c.found < 0) return;
    for (int i = 0; i < 3; ++i) EXPECT_STREQ(field_value(i), c.values[i]) << "field " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SplitCsv,
    ::testing::Values(CsvCase{"a,b,c", 3, {"a", "b", "c"}},
                      CsvCase{"\"a\",\"b\",c", 3, {"a", "b", "c"}},
                      CsvCase{"x,\"A,B\",c", 3, {"x", "A,B", "c"}},
                      CsvCase{"x,\"A\"B,c", -1, {}},
                      // A closing quote may be followed by a line feed as by a comma; the quote
                      // then stays, since no comma follows it directly.
                      CsvCase{"x,\"A\"\n,c", 3, {"x", "A\"\n", "c"}},
                      CsvCase{"a,b,c,d,e", 3, {"a", "b", "c,d,e"}},
                      CsvCase{"a,b,\"c\"", 3, {"a", "b", "c"}},
                      CsvCase{"a,b,\"\"", 3, {"a", "b", ""}},
                      CsvCase{"a,b", 2, {"a", "b", ""}},
                      CsvCase{"", 1, {"", "", ""}}));

TEST(SplitCsv, QuotedFirstFieldStartsAfterQuote) {
    test_kit::activate();
    put_line("\"ab\",\"c\",d");
    split_csv(line_buffer);
    EXPECT_EQ(field_def(0).position, 1u);
}

TEST(FieldViews, CutLimitsSeparatedValueToDeclaredLength) {
    test_kit::activate();
    run_settings.input_format = FORMAT_CSV;
    put_line("1234567,b,c");
    split_csv(line_buffer);
    EXPECT_STREQ(field_value(0), "1234567");
    EXPECT_STREQ(field_cut(0), "1234");
    EXPECT_STREQ(field_part(0, 5, 10), "67");
}

TEST(FieldViews, FixedLengthTrimsTrailingBlanksOnly) {
    test_kit::activate();
    run_settings.input_format = FORMAT_FIXED;
    put_line(" AB ZZ  N   ");
    EXPECT_EQ(split_fixed(line_buffer), 3);
    EXPECT_STREQ(field_value(0), " AB");
    EXPECT_STREQ(field_value(1), "ZZ");
    EXPECT_STREQ(field_value(2), "  N");
    put_line("AB\r\tZZ N\f\v");  // white space of every kind, not blanks alone
    EXPECT_EQ(split_fixed(line_buffer), 3);
    EXPECT_STREQ(field_value(0), "AB");
    EXPECT_STREQ(field_value(2), " N");
    put_line("AB  C");
    EXPECT_EQ(split_fixed(line_buffer), 1);
    run_settings.input_format = FORMAT_CSV;
}

// A tab after the last field has started is no separator but still becomes a NUL, so it ends
// the last field's value.
TEST(FieldViews, TabSeparatedHasNoQuotingAndCutsTheLastFieldAtASurplusTab) {
    test_kit::activate();
    run_settings.input_format = FORMAT_TAB;
    put_line("a\t\"b\"\tc\td\te");
    EXPECT_EQ(split_tab(line_buffer), 3);
    EXPECT_STREQ(field_value(0), "a");
    EXPECT_STREQ(field_value(1), "\"b\"");
    EXPECT_STREQ(field_value(2), "c");
    EXPECT_EQ(line_buffer[std::strlen("a\t\"b\"\tc")], '\0');
    EXPECT_EQ(line_buffer[std::strlen("a\t\"b\"\tc\td")], '\0');
    // A line without a tab is the first field alone; the others keep where they started.
    const uint32_t second = field_def(1).position;
    put_line("abcdef");
    EXPECT_EQ(split_tab(line_buffer), 1);
    EXPECT_STREQ(field_value(0), "abcdef");
    EXPECT_EQ(field_def(1).position, second);
    run_settings.input_format = FORMAT_CSV;
}

TEST(FieldViews, PartNeverReadsPastTheLineBuffer) {
    test_kit::activate();
    put_line("a,b,c");
    split_csv(line_buffer);
    field_def(2).position = LINE_BUFFER_SIZE - 2;
    EXPECT_STREQ(field_part(2, 100, 1000), "");
    EXPECT_STREQ(field_value(2), "");
}

TEST(FieldIndex, UnknownNameGivesFirstField) {
    test_kit::activate();
    EXPECT_EQ(field_index("CODE"), 1);
    EXPECT_EQ(field_index("code"), 0);
    EXPECT_EQ(field_index("NOPE"), 0);
}

}  // namespace
