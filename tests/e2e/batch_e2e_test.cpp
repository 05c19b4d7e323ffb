// Batch mode end to end: the files named after the batch number, their exact bytes, the
// marker lines on standard error and the exit status, run in a fresh folder per test.
#include <gtest/gtest.h>

#include <regex>

#include "e2e/harness.h"

namespace {

using e2e::Result;
using e2e::Workdir;

const std::string BATCH_HEADER =
    "\n\nRecord   ID               Fld Abbrev   Rule   Sev. Error Text                       Data\n";
const std::string RULES_LIST = "Rule,Field,Severity,Type,Message\n26901,RECID,99,E,\"Record type, not valid\"\n";

// A working folder with the shipped reference data and a rules list of our own.
struct BatchFolder : Workdir {
    BatchFolder() {
        if (e2e::fs::exists(REFDATA_BUILD_DIR)) copy_from(REFDATA_BUILD_DIR);
        write("71062rl.csv", RULES_LIST);
        write("71052rl.csv", RULES_LIST);
    }
    Result contract(const std::vector<std::string>& args) const { return run(KIT_71062, args, "", "71062"); }
};

// The elapsed seconds of a run are 0 or 1; shown as S.
std::string without_elapsed(const std::string& info) {
    return std::regex_replace(info, std::regex("SecondsElapsed=[01]\n"), "SecondsElapsed=S\n");
}

TEST(BatchRun, EmptyDataFileLeavesEveryFileWithItsClosingText) {
    BatchFolder w;
    w.write("empty.csv", "");
    const Result r = w.contract({"-f42", "-oout.txt", "-c", "empty.csv"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");  // also no control-file message: batch mode turns -c off
    EXPECT_EQ(w.read("00000042.SUMMARY"), "No errors in data ");
    EXPECT_EQ(w.read("00000042.ERRORS"), BATCH_HEADER + "No errors in data");
    EXPECT_EQ(w.read("00000042.WARNINGS"), BATCH_HEADER + "No Warnings in data");
    EXPECT_EQ(w.read("out.txt"), "");
    EXPECT_EQ(without_elapsed(w.read("00000042.INF")),
              "[Args]\nArg004=empty.csv\nArg002=-oout.txt\nArg000=71062\nArg001=-f42\nArg003=-c\nnArgs=5\n\n"
              "[Time]\nSecondsElapsed=S\nSecondsPerRecord=0\n\n"
              "[Main]\nExitCode=1\nNumberOfWarnings=0\nNumberOfRecords=0\nRulesVersion=1.2\n"
              "DateWritten=2005-08-10 15:49:34\nNumberOfErrors=0\nChecksum=0\n\n");
    EXPECT_FALSE(w.exists("71062.INF"));
    EXPECT_FALSE(w.exists("71062.err"));
}

TEST(BatchRun, BatchNumberZeroNamesTheFilesWithZeros) {
    BatchFolder w;
    w.write("empty.csv", "");
    const Result r = w.run(KIT_71052, {"-f", "-oout.txt", "empty.csv"}, "", "71052");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(w.read("00000000.SUMMARY"), "No errors in data ");
    EXPECT_TRUE(w.exists("00000000.ERRORS"));
    EXPECT_TRUE(w.exists("00000000.WARNINGS"));
    EXPECT_NE(w.read("00000000.INF").find("DateWritten=2005-06-30 17:05:02\n"), std::string::npos);
}

TEST(BatchRun, StructureErrorGoesToErrorsSummaryAndRunInformation) {
    BatchFolder w;
    w.write("short.csv", "71062,0123,X\n");
    const Result r = w.contract({"-f7", "-oout.txt", "short.csv"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "00000001 #############    ### ######## 0     ####   #\n");
    EXPECT_EQ(w.read("00000007.ERRORS"), BATCH_HEADER + "\nOnly 3 fields in Line 00000001\n\n");
    EXPECT_EQ(w.read("00000007.SUMMARY"), "\nOnly 3 fields in Line 00000001\n\n");
    EXPECT_EQ(w.read("00000007.WARNINGS"), BATCH_HEADER);
    EXPECT_EQ(w.read("out.txt"), "");
    // The message's own line feed ended its key's line; the rewrite for ExitCode dropped the
    // empty line it made.
    EXPECT_EQ(w.read("00000007.INF"),
              "[Main]\nExitCode=0\nDateWritten=2005-08-10 15:49:34\nRulesVersion=1.2\n\n"
              "[Flags]\nDataStructureError=Only 3 fields in Line 00000001\n\n");
}

// Declared lengths of the contract fields in record order; together the fixed record.
constexpr int CONTRACT_LENGTHS[32] = {5, 4, 1, 13, 20, 1, 1, 1, 5, 1, 2, 1, 2, 5, 2, 3,
                                      7, 1, 2, 2, 4, 8, 8, 2, 2, 5, 2, 2, 5, 2, 2, 5};

TEST(BatchRun, OutputRecordsHaveTheFixedLayoutWithTheirPrefix) {
    // -n without -i validates no field, so no column is masked whatever the rules say.
    BatchFolder w;
    std::string fixed;
    for (int i = 0; i < 126 - 9; ++i) fixed += static_cast<char>('A' + i % 26);
    fixed = "710620123" + fixed;
    std::string csv = "71062,0123,1,STAFFIDENTIFIERTOOLONG,C";
    std::string expected = "71062" "0123" "1" "STAFFIDENTIF" "I" "C" + std::string(19, ' ');
    for (int i = 5; i < 32; ++i) {
        csv += ",v";
        expected.append(1, 'v').append(static_cast<std::size_t>(CONTRACT_LENGTHS[i] - 1), ' ');
    }
    ASSERT_EQ(expected.size(), 126u);

    w.write("fixed.asc", fixed + "\n" + fixed + "\n");
    Result r = w.contract({"-f42", "-oout.txt", "-tf", "-n", "fixed.asc"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(w.read("out.txt"), "0000042000001" + fixed + "\n0000042000002" + fixed + "\n");
    EXPECT_EQ(w.read("00000042.SUMMARY"), "No errors in data ");

    w.write("short.csv", csv + "\n");
    r = w.contract({"-f0", "-oout.txt", "-n", "short.csv"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(w.read("out.txt"), expected + "\n");  // no prefix with batch number 0
}

constexpr const char* OPEN_FAILURE_MARKER = "00000000 #############    ### ######## 4      ####   #\n";

TEST(BatchRun, MissingOutputNameEndsAtStartUp) {
    BatchFolder w;
    w.write("empty.csv", "");
    const Result r = w.contract({"-f42", "empty.csv"});
    EXPECT_EQ(r.status, 4);
    EXPECT_EQ(r.err, OPEN_FAILURE_MARKER);
    EXPECT_EQ(w.read("00000042.INF"), "[Flags]\nInternalError=IERR_FINPUT\n\n");
    EXPECT_FALSE(w.exists("00000042.SUMMARY"));
}

TEST(BatchRun, MissingRulesListIsNamedEvenInBatchMode) {
    BatchFolder w;
    w.write("empty.csv", "");
    e2e::fs::remove(w / "71062rl.csv");
    const Result r = w.contract({"-f42", "-oout.txt", "empty.csv"});
    EXPECT_EQ(r.status, 4);
    EXPECT_EQ(r.err, std::string("Can't open: 71062rl.csv\n") + OPEN_FAILURE_MARKER);
    EXPECT_EQ(w.read("00000042.INF"), "[Flags]\nInternalError=IERR_FINPUT\n\n");
    EXPECT_TRUE(w.exists("out.txt"));
    EXPECT_FALSE(w.exists("00000042.ERRORS"));
}

TEST(BatchRun, MissingDataFileEndsWithoutAMessage) {
    BatchFolder w;
    const Result r = w.contract({"-f42", "-oout.txt", "missing.csv"});
    EXPECT_EQ(r.status, 4);
    EXPECT_EQ(r.err, OPEN_FAILURE_MARKER);
    EXPECT_FALSE(w.exists("out.txt"));
}

}  // namespace
