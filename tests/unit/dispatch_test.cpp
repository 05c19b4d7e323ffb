// The dispatcher over the test kit: selection, the ignore list, thresholds, report styles and
// the counts per rule and in the run totals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/report/error_report.h"
#include "engine/run/run.h"
#include "engine/run/switches.h"
#include "line_buffer.h"
#include "test_kit.h"

namespace {

// Eight blanks and four blanks, twice: the two trailing columns of a standard line.
const std::string TRAIL_STANDARD(24, ' ');

class Dispatch : public ::testing::Test {
protected:
    void SetUp() override {
        test_kit::activate();
        run_settings = RunSettings{};
        error_count = warning_count = 0;
        line_number = 7;
        error_file = std::tmpfile();
        put_line("1234,ZZ,note");
        split_csv(line_buffer);
    }
    void TearDown() override {
        std::fclose(error_file);
        error_file = nullptr;
    }
    // Dispatches every field and returns what the report received.
    std::string run_line() {
        std::fclose(error_file);
        error_file = std::tmpfile();
        for (current_field = 0; current_field < 3; ++current_field) results[current_field] = dispatch_field(current_field);
        std::fflush(error_file);
        std::rewind(error_file);
        std::string text;
        char chunk[512];
        std::size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, error_file)) > 0) text.append(chunk, n);
        return text;
    }
    uint32_t count_of(uint32_t rule) const {
        for (const RuleEntry& r : test_kit::rules)
            if (r.rule_number == rule) return r.count;
        return 0;
    }
    uint32_t results[3] = {};
};

TEST_F(Dispatch, StandardLineAndCounts) {
    EXPECT_EQ(run_line(), "00000007 1234             002 CODE     010003 0099  <ZZ>" + TRAIL_STANDARD + "\n");
    EXPECT_EQ(results[1], 10003u);
    EXPECT_EQ(error_count, 1u);
    EXPECT_EQ(count_of(10003), 1u);
}

TEST_F(Dispatch, FirstFailingRuleNotIgnoredIsReported) {
    test_kit::code_fails = true;
    run_line();
    EXPECT_EQ(count_of(10002), 1u);
    EXPECT_EQ(count_of(10003), 0u);
    run_settings.ignore_list[run_settings.ignore_count++] = 10002;
    run_line();
    EXPECT_EQ(count_of(10002), 1u);
    EXPECT_EQ(count_of(10003), 1u);
    run_settings.ignore_list[run_settings.ignore_count++] = 10003;
    EXPECT_EQ(run_line().find("010003"), std::string::npos);
}

TEST_F(Dispatch, SelectionWithIAndN) {
    field_def(1).selected = 1;
    EXPECT_EQ(run_line(), "");
    EXPECT_EQ(error_count, 0u);
    run_settings.only_selected = true;
    EXPECT_NE(run_line().find("010003"), std::string::npos);
    field_def(1).selected = 0;
    EXPECT_EQ(run_line(), "");  // -n without -i validates no field
}

TEST_F(Dispatch, WarningsBelowThresholdCountOnlyInTheirRow) {
    test_kit::note_warns = true;
    run_line();
    EXPECT_EQ(warning_count, 0u);
    EXPECT_EQ(count_of(10004), 1u);
    EXPECT_EQ(results[2], 0u);

    run_settings.warning_level = 0;
    EXPECT_NE(run_line().find("003 NOTE     010004 0009  <note>"), std::string::npos);
    EXPECT_EQ(warning_count, 1u);

    // Database style writes only severities above the threshold.
    run_settings.warning_level = 9;
    run_settings.database_style = true;
    EXPECT_EQ(run_line().find("010004"), std::string::npos);
    EXPECT_EQ(warning_count, 2u);
}

TEST_F(Dispatch, VerboseWritesEveryFieldInEveryStyle) {
    run_settings.verbose = true;
    const std::string report = run_line();
    EXPECT_NE(report.find("001 ID       000000 0000  <1234>"), std::string::npos);
    EXPECT_NE(report.find("003 NOTE     000000 0000  <note>"), std::string::npos);
    // Each line in the layout of its style.
    const struct {
        bool database;
        std::string first_line;
    } styles[] = {
        {false, "00000007 1234             99 001 ID       000000 0000  <1234>" + std::string(10, ' ') + "\n"},
        {true, "00000007 1234             001 ID       000000 0000  <" + std::string(96, ' ') + "1234>" +
                   TRAIL_STANDARD + "\n"},
    };
    for (const auto& style : styles) {
        run_settings.raw_style = !style.database;
        run_settings.database_style = style.database;
        const std::string lines = run_line();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 3) << lines;
        EXPECT_EQ(lines.substr(0, lines.find('\n') + 1), style.first_line) << lines;
    }
}

// A warning of severity 9 at and around the warning level: the standard and the raw style
// write it from the level up, the database style only above it.
struct ThresholdCase {
    const char* name;
    bool raw;
    bool database;
    uint32_t level;
    bool written;
};

class Threshold : public Dispatch, public ::testing::WithParamInterface<ThresholdCase> {};

TEST_P(Threshold, DecidesWhetherAWarningIsWritten) {
    const ThresholdCase& c = GetParam();
    test_kit::note_warns = true;
    run_settings.raw_style = c.raw;
    run_settings.database_style = c.database;
    run_settings.warning_level = c.level;
    EXPECT_EQ(run_line().find("010004") != std::string::npos, c.written);
}

INSTANTIATE_TEST_SUITE_P(Styles, Threshold,
                         ::testing::Values(ThresholdCase{"StandardAtTheLevel", false, false, 9, true},
                                           ThresholdCase{"StandardBelowTheLevel", false, false, 10, false},
                                           ThresholdCase{"RawAtTheLevel", true, false, 9, true},
                                           ThresholdCase{"RawBelowTheLevel", true, false, 10, false},
                                           ThresholdCase{"DatabaseAboveTheLevel", false, true, 8, true},
                                           ThresholdCase{"DatabaseAtTheLevel", false, true, 9, false}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// The data column: a fixed-length field's own characters, a separated value up to its end
// but at most 127 characters.
TEST_F(Dispatch, DataColumnHoldsTheFieldsTextOnly) {
    run_settings.input_format = FORMAT_FIXED;
    test_kit::activate();  // the fixed positions, which the comma split had moved
    put_line("1234ZZnote");
    split_fixed(line_buffer);
    EXPECT_EQ(run_line(), "00000007 1234             002 CODE     010003 0099  <ZZ>" + TRAIL_STANDARD + "\n");

    run_settings.input_format = FORMAT_CSV;
    put_line(std::string("1234,AA,").append(140, 'n'));
    split_csv(line_buffer);
    test_kit::note_warns = true;
    run_settings.warning_level = 0;
    EXPECT_EQ(run_line(), "00000007 1234             003 NOTE     010004 0009  <" + std::string(127, 'n') + ">" +
                              TRAIL_STANDARD + "\n");
}

TEST_F(Dispatch, RawAndDatabaseLayouts) {
    run_settings.raw_style = true;
    EXPECT_EQ(run_line(), "00000007 1234             99 002 CODE     010003 0099  <ZZ>" + std::string(10, ' ') + "\n");
    run_settings.database_style = true;  // -h wins over -r
    EXPECT_EQ(run_line(), "00000007 1234             002 CODE     010003 0099  <" + std::string(98, ' ') +
                              "ZZ>" + TRAIL_STANDARD + "\n");
}

}  // namespace
