// Whole interactive runs of the contract kit on lines of its shipped example: progress marks
// with errors, the error limit, warnings under -w0, and the run information file after a
// normal run, a structure error and an internal error.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <vector>

#include "e2e/harness.h"

namespace {

using e2e::Result;
using e2e::Workdir;

// The lines of the shipped contract example: 1 is clean, 5 has one error (GRADE), 6 has two
// (CAMPID, STAFFID), 9 has only the warning 27345.
std::vector<std::string> example_lines() {
    std::istringstream in(e2e::read_file(e2e::fs::path(EXAMPLES_DIR) / "71062_example.csv"));
    std::vector<std::string> lines{""};
    for (std::string line; std::getline(in, line);) lines.push_back(line + "\n");
    return lines;
}

struct ContractRun : Workdir {
    ContractRun() { copy_from(REFDATA_BUILD_DIR); }
    // Writes a data file of the example lines with the given numbers and runs the kit on it.
    Result run_lines(const std::vector<int>& numbers, std::vector<std::string> switches) {
        static const std::vector<std::string> lines = example_lines();
        std::string data;
        for (int n : numbers) data += lines[static_cast<std::size_t>(n)];
        write("d.csv", data);
        switches.insert(switches.begin(), "d.csv");
        return run(KIT_71062, switches, "", "71062");
    }
};

TEST(Progress, ALineWithAnErrorShowsX) {
    ContractRun w;
    Result r = w.run_lines({1, 1, 5, 1, 9}, {});
    EXPECT_EQ(r.status, 0);
    // The warning of line 5 (severity 9) makes no X.
    EXPECT_NE(r.out.find("\n\n00000000: ..X..\n\nComplete. 5 lines from d.csv were processed \n"), std::string::npos)
        << r.out;
    // Nor does the warning of line 9 where -w0 counts and reports it.
    r = w.run_lines({1, 9, 1}, {"-w0"});
    EXPECT_NE(r.out.find("\n\n00000000: ...\n\nComplete. 3 lines from d.csv were processed \n"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("\n1 Warnings in 71062.err\n"), std::string::npos) << r.out;
}

TEST(ErrorLimit, PassingTheLimitStopsAfterTheLine) {
    ContractRun w;
    // 2, 4, then 6 errors: above the limit of 5, so the message follows line 3 and line 4 is
    // not processed.
    Result r = w.run_lines({6, 6, 6, 1}, {"-e5"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("XXX\nThe maximum number of errors has been exceeded.\nProcessing will be terminated.\n"
                         "\n\nComplete. 3 lines from d.csv were processed \n"),
              std::string::npos)
        << r.out;
    // Reaching the limit exactly stops the run without the message.
    r = w.run_lines({6, 6, 5, 1}, {"-e5", "-q"});
    EXPECT_EQ(r.out.find("maximum number"), std::string::npos);
    EXPECT_NE(r.out.find("Complete. 3 lines from d.csv were processed \n"), std::string::npos);
    // -e0 has no limit, and so no message however many errors there are.
    r = w.run_lines({6, 6, 6, 1}, {"-e0", "-q"});
    EXPECT_NE(r.out.find("Complete. 4 lines from d.csv were processed \n"), std::string::npos);
    EXPECT_EQ(r.out.find("maximum number"), std::string::npos) << r.out;
}

TEST(Warnings, CountedAndWrittenOnlyFromTheWarningLevel) {
    ContractRun w;
    Result r = w.run_lines({9}, {"-q"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("0 Errors in 71062.err\n0 Warnings in 71062.err\n"), std::string::npos);
    EXPECT_EQ(w.read("71062.err").find("027345"), std::string::npos);
    r = w.run_lines({9}, {"-q", "-w0"});
    EXPECT_EQ(r.status, 1);  // warnings never make a run fail
    EXPECT_NE(r.out.find("0 Errors in 71062.err\n1 Warnings in 71062.err\n"), std::string::npos);
    EXPECT_NE(w.read("71062.err").find(" 017 SALREF   027345 0009  <"), std::string::npos);
}

TEST(RunInformation, AfterANormalRunHoldsEveryKeyInStoreOrder) {
    ContractRun w;
    w.write("d.csv", "ab c\n");
    const Result r = w.run(KIT_71062, {"d.csv", "-z", "-q"}, "", "71062");
    EXPECT_EQ(r.status, 1);
    std::string info = w.read("71062.INF");
    info[info.find("SecondsElapsed=") + 15] = 'S';
    info[info.find("SecondsPerRecord=") + 17] = 'R';
    EXPECT_EQ(info,
              "[Args]\nnArgs=4\nArg002=-z\nArg000=71062\nArg001=d.csv\nArg003=-q\n\n"
              "[Time]\nSecondsElapsed=S\nSecondsPerRecord=R\n\n"
              "[Main]\nNumberOfWarnings=0\nNumberOfRecords=1\nRulesVersion=1.2\nVersion=2.27\n"
              "DateWritten=2005-08-10 15:49:34\nNumberOfErrors=0\nChecksum=96\n\n");
}

TEST(RunInformation, AfterAStructureErrorHoldsTheStartKeysAndTheFlag) {
    ContractRun w;
    w.write("d.csv", "71062,X\n");
    const Result r = w.run(KIT_71062, {"d.csv", "-q"}, "", "71062");
    EXPECT_EQ(r.status, 0);
    // The message is written as it is, its own line feed ending the key's line.
    EXPECT_EQ(w.read("71062.INF"),
              "[Flags]\nDataStructureError=Only 2 fields in Line 00000001\n\n\n"
              "[Main]\nRulesVersion=1.2\nVersion=2.27\nDateWritten=2005-08-10 15:49:34\n\n");
    EXPECT_EQ(r.out.find("Complete."), std::string::npos);
}

TEST(RunInformation, AfterAnInternalErrorIsNotWritten) {
    ContractRun w;
    w.write("71062.INF", "[Main]\nOld=1\n\n");
    e2e::fs::remove(w / "71062va.csv");
    w.write("d.csv", "71062,X\n");
    const Result r = w.run(KIT_71062, {"d.csv", "-q"}, "", "71062");
    EXPECT_EQ(r.status, 255);
    EXPECT_NE(r.err.find("Can't open: 71062va.csv\n71062- Internal Error: #4\n"), std::string::npos) << r.err;
    EXPECT_FALSE(w.exists("71062.INF"));  // deleted at start-up, not written again
}

TEST(Console, LoadingMessagesAndTotalsInOrder) {
    ContractRun w;
    const Result r = w.run_lines({1, 5}, {"-q"});
    std::string out = r.out;
    out[out.find(" seconds elapsed.") - 1] = 'S';
    EXPECT_EQ(out,
              "Processing data file d.csv.\n"
              "Loading POSTCODEs\nFinished Reading 340 POSTCODEs.\nPOSTCODEs need 2354 bytes of memory. 2 Reallocations were made\n\n"
              "Loading SUBJCODEs\nFinished Reading 180 SUBJCODEs.\nSUBJCODEs need 1440 bytes of memory. 1 Reallocations were made\n\n"
              "Loading Valid Entries\nFinished Reading 632 Valid Entries.\nValid Entries need 4500 bytes of memory. 2 Reallocations were made\n\n"
              "\n\nComplete. 2 lines from d.csv were processed \n"
              "S seconds elapsed. 2 records/second.\n"
              "1 Errors in 71062.err\n0 Warnings in 71062.err\n");
}

TEST(Console, DebugLevelOneStartsWithTheSizeOfAFieldRecord) {
    ContractRun w;
    const Result r = w.run_lines({1}, {"-q", "-d1"});
    EXPECT_TRUE(std::regex_search(r.out, std::regex("^Sizeof FLD:[0-9]+\n\nProcessing data file d\\.csv\\.\n")))
        << r.out;
    EXPECT_EQ(w.run_lines({1}, {"-q"}).out.find("Sizeof FLD:"), std::string::npos);
}

}  // namespace
