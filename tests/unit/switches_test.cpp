// The switch parser: what each switch sets, case-insensitivity, later switches winning.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/run/run.h"
#include "engine/run/switches.h"
#include "test_kit.h"

namespace {

// The result refers to the global run_settings, so the next call overwrites what an earlier
// reference shows; a test holding one must finish its checks before parsing again.
const RunSettings& parse(std::vector<std::string> words) {
    // Activating the kit puts its fields back as declared; the selected marks live in the fields,
    // so resetting run_settings alone would leave them set from an earlier test.
    test_kit::activate();
    run_settings = RunSettings{};
    // The program name has to go in before the pointers are gathered, because an insertion moves
    // the strings and would leave those pointers stale.
    words.insert(words.begin(), "70099");
    std::vector<char*> argv;
    // The loop variable is a reference so that each pointer leads into the string held by words,
    // not into a copy that ends with the iteration.
    for (std::string& w : words) argv.push_back(w.data());
    parse_switches(static_cast<int>(argv.size()), argv.data());
    return run_settings;
}

TEST(Switches, DefaultsAndNames) {
    const RunSettings& s = parse({"data.csv"});
    EXPECT_STREQ(s.input_name, "data.csv");
    EXPECT_EQ(s.warning_level, 10u);
    EXPECT_EQ(s.error_limit, 1000u);
    EXPECT_EQ(s.warning_limit, 1000u);
    EXPECT_EQ(s.input_format, FORMAT_CSV);
    EXPECT_EQ(s.alloc_step, 128u);
    EXPECT_STREQ(s.code_dir, "../");
    EXPECT_STREQ(s.error_report_name, "70099.err");
    EXPECT_STREQ(s.run_info_file, "70099.INF");
}

TEST(Switches, EachSwitchSetsItsSetting) {
    const RunSettings& s = parse({"-A256", "-b", "-C", "-d9", "-e5", "-g1", "-L3", "-h", "-n", "-oout.txt", "-pdir/",
                                  "-q", "-r", "-s7", "-TF", "-v", "-W0", "-x", "-y", "-z", "d.csv"});
    EXPECT_EQ(s.alloc_step, 256u);
    EXPECT_TRUE(s.wait_key && s.update_control && s.database_style && s.only_selected && s.quiet && s.raw_style &&
                s.verbose && s.explain && s.allow_structure_errors && s.no_validation);
    EXPECT_EQ(s.debug_level, 9u);
    EXPECT_EQ(s.error_limit, 5u);
    // The single -e5 sets both limits, errors and warnings.
    EXPECT_EQ(s.warning_limit, 5u);
    // Countries add up: -g1 and -L3 both stay in force, and neither replaces the other.
    EXPECT_EQ(country_is(1), 1);
    EXPECT_EQ(country_is(2), 0);
    EXPECT_EQ(country_is(3), 1);
    EXPECT_EQ(country_is(7), 0);
    EXPECT_STREQ(s.batch_output_name, "out.txt");
    EXPECT_STREQ(s.code_dir, "dir/");
    EXPECT_EQ(s.input_format, FORMAT_FIXED);
    EXPECT_EQ(s.warning_level, 0u);
    EXPECT_FALSE(s.batch_mode);
}

// A number beyond 32 bits stays at the largest 32-bit value; a name of 255 characters is kept.
TEST(Switches, NumbersStayWithin32BitsAndNamesWithin255Characters) {
    const std::string dir(255, 'd');
    // 4294967296 is 2 to the power 32, one more than fits, so it shows clamping where wrapping
    // would give 0.
    const RunSettings& s = parse({"-w4294967296", "-e99999999999", "-p" + dir, "d.csv"});
    EXPECT_EQ(s.warning_level, 4294967295u);
    EXPECT_EQ(s.error_limit, 4294967295u);
    EXPECT_EQ(std::string(s.code_dir), dir);
}

TEST(Switches, LaterSwitchWinsAndFormatsByLetter) {
    EXPECT_EQ(parse({"-e5", "-e7"}).error_limit, 7u);
    EXPECT_EQ(parse({"-tf", "-tc"}).input_format, FORMAT_CSV);
    EXPECT_EQ(parse({"-tt"}).input_format, FORMAT_TAB);
    EXPECT_EQ(parse({"-e"}).error_limit, 0u);  // no digits read as 0
    EXPECT_EQ(parse({"-w12abc"}).warning_level, 12u);
    // -g and -l take the one character after them; the rest of the word is not read.
    parse({"-g12", "-l3x"});
    EXPECT_EQ(country_is(1), 1);
    EXPECT_EQ(country_is(2), 0);
    EXPECT_EQ(country_is(3), 1);
    // A sign is allowed and the number is kept as an unsigned 32-bit value.
    EXPECT_EQ(parse({"-a-1"}).alloc_step, 4294967295u);
    // 3000000000 lies above the signed 32-bit maximum of 2147483647 but fits unsigned, so it must
    // come through unchanged.
    EXPECT_EQ(parse({"-a3000000000"}).alloc_step, 3000000000u);
    EXPECT_EQ(parse({"-e+4"}).error_limit, 4u);
}

TEST(Switches, SelectionAndIgnoreList) {
    // Field numbers on the switch count from 1 and field_def counts from 0, so -i1 and -i3 select
    // indexes 0 and 2. Rule 26901 is not in the test kit's catalogue, yet it still counts as
    // ignored.
    parse({"-i1", "-i3", "-j26901", "-j10002"});
    EXPECT_EQ(field_def(0).selected, 1u);
    EXPECT_EQ(field_def(1).selected, 0u);
    EXPECT_EQ(field_def(2).selected, 1u);
    EXPECT_EQ(run_settings.ignore_count, 2u);
    EXPECT_EQ(rule_ignored(10002), 1);
    EXPECT_EQ(rule_ignored(10003), 0);
}

TEST(Switches, G6RenamesOutputs) {
    const RunSettings& s = parse({"-g6", "d.csv"});
    EXPECT_STREQ(s.error_report_name, "70199.err");
    EXPECT_STREQ(s.run_info_file, "70199.INF");
    EXPECT_EQ(country_is(6), 1);
}

TEST(Switches, BatchModeOverridesAndNamesNoRunInformationYet) {
    parse({"-f5", "-v", "-c", "-b", "-z", "-d3", "-y"});
    batch_overrides();
    const RunSettings& s = run_settings;
    EXPECT_TRUE(s.batch_mode);
    EXPECT_EQ(s.batch_number, 5u);
    // None of these three had its own switch above; batch mode turns them on.
    EXPECT_TRUE(s.raw_style && s.explain && s.quiet);
    EXPECT_FALSE(s.verbose || s.update_control || s.wait_key || s.no_validation || s.allow_structure_errors);
    EXPECT_EQ(s.debug_level, 0u);
    EXPECT_STREQ(s.run_info_file, "");
    // This parse resets the settings that s refers to, so it has to come after the checks on s.
    EXPECT_EQ(parse({"-f"}).batch_number, 0u);
}

}  // namespace
