// Each kit on its shipped example file with the shipped reference data: the error report,
// the console and the run information file, byte for byte (the seconds aside).
#include <gtest/gtest.h>

#include <regex>

#include "e2e/harness.h"

namespace {

using e2e::Workdir;

// The elapsed seconds and the rate depend on the clock; everything else is exact.
std::string without_clock(const std::string& text) {
    static const std::regex seconds_line("\n[0-9]+ seconds elapsed\\. [0-9]+ records/second\\.\n");
    static const std::regex elapsed("\nSecondsElapsed=[0-9]+\n");
    static const std::regex rate("\nSecondsPerRecord=[0-9]+\n");
    std::string out = std::regex_replace(text, seconds_line, "\nS seconds elapsed. R records/second.\n");
    out = std::regex_replace(out, elapsed, "\nSecondsElapsed=S\n");
    return std::regex_replace(out, rate, "\nSecondsPerRecord=R\n");
}

struct KitCase {
    std::string id;
    std::string program;
    int status;
};

class ShippedExample : public ::testing::TestWithParam<KitCase> {};

TEST_P(ShippedExample, ReportConsoleAndRunInformationAreExact) {
    const KitCase& c = GetParam();
    Workdir w;
    w.copy_from(REFDATA_BUILD_DIR);
    const std::string data = c.id + "_example.csv";
    e2e::fs::copy_file(e2e::fs::path(EXAMPLES_DIR) / data, w / data);
    const e2e::Result r = w.run(c.program, {data, "-x"}, "", c.id);
    const e2e::fs::path expected = e2e::fs::path(TESTS_DIR) / "e2e" / "expected";
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(w.read(c.id + ".err"), e2e::read_file(expected / (c.id + "_example.err")));
    EXPECT_EQ(without_clock(r.out), e2e::read_file(expected / (c.id + "_example.out")));
    EXPECT_EQ(without_clock(w.read(c.id + ".INF")), e2e::read_file(expected / (c.id + "_example.INF")));
}

INSTANTIATE_TEST_SUITE_P(Kits, ShippedExample,
                         ::testing::Values(KitCase{"71062", KIT_71062, 0}, KitCase{"71052", KIT_71052, 0}),
                         [](const ::testing::TestParamInfo<KitCase>& p) { return "Kit" + p.param.id; });

TEST(ShippedExample, CleanLinesOfTheExampleExitWithOne) {
    // Lines 1 to 4 of the contract example pass every rule.
    Workdir w;
    w.copy_from(REFDATA_BUILD_DIR);
    const std::string all = e2e::read_file(e2e::fs::path(EXAMPLES_DIR) / "71062_example.csv");
    std::size_t end = 0;
    for (int i = 0; i < 4; ++i) end = all.find('\n', end) + 1;
    w.write("clean.csv", all.substr(0, end));
    const e2e::Result r = w.run(KIT_71062, {"clean.csv", "-q"}, "", "71062");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(w.read("71062.err"), "\n\nRecord   ID               Fld Abbrev   Error  Sev.  Data\n");
    EXPECT_NE(r.out.find("\n0 Errors in 71062.err\n0 Warnings in 71062.err\n"), std::string::npos);
}

}  // namespace
