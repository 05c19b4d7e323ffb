// Batch runs of the contract kit on lines of its shipped example: every batch file and the
// finding records on standard error, byte for byte; the warning limit; several runs at once
// in one folder; a batch file that cannot be written.
#include <gtest/gtest.h>

#include <sstream>
#include <thread>
#include <utility>
#include <vector>

#include "e2e/harness.h"

namespace {

using e2e::Result;
using e2e::Workdir;

// Opens both .ERRORS and .WARNINGS, whether or not findings follow.
const std::string HEADER =
    "\n\nRecord   ID               Fld Abbrev   Rule   Sev. Error Text                       Data\n";
// The blanks that follow the value in each finding line of those two files.
const std::string TRAIL(24, ' ');

// Counts lines from 1. getline drops the line feed, so it is put back to make a whole record. n
// has to lie within the example file.
std::string example_line(int n) {
    std::istringstream in(e2e::read_file(e2e::fs::path(EXAMPLES_DIR) / "71062_example.csv"));
    std::string line;
    for (int i = 0; i < n; ++i) std::getline(in, line);
    return line + "\n";
}

// Each test gets its own folder with the shipped rules list and reference data.
struct BatchFolder : Workdir {
    BatchFolder() { copy_from(REFDATA_BUILD_DIR); }
    Result batch(const std::vector<int>& lines, std::vector<std::string> switches, const std::string& tag = "") {
        std::string data;
        for (int n : lines) data += example_line(n);
        write("d" + tag + ".csv", data);
        // The data file name goes ahead of the switches, so these tests also show that switches
        // are read after it.
        switches.insert(switches.begin(), "d" + tag + ".csv");
        return run(KIT_71062, switches, "", "71062", tag);
    }
};

TEST(BatchKit, ErrorsAndWarningsInSeveralFields) {
    BatchFolder w;
    const Result r = w.batch({1, 5, 6, 9}, {"-f7", "-oout.txt"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    // Errors and warnings share standard error, in record order and then field order. Each entry
    // starts with the batch number and the record number.
    EXPECT_EQ(r.err,
              "0000000000700000000002XX00120000014   011GRADE   026925009999" + std::string(38, ' ') + "\n"
              "0000000000700000000003XX10010000017   003CAMPID  0269050099B" + std::string(39, ' ') + "\n"
              "0000000000700000000003XX10010000017   004STAFFID 0269090099XX10010000017" + std::string(27, ' ') + "\n"
              "0000000000700000000004XX00120000014   017SALREF  02734500090000999" + std::string(33, ' ') + "\n");
    EXPECT_EQ(w.read("00000007.ERRORS"),
              HEADER + "00000002 XX00120000014    011 GRADE    026925 0099 GRADE not a valid entry <99>" + TRAIL + "\n" +
                  "00000003 XX10010000017    003 CAMPID   026905 0099 CAMPID not a campus of INSTID <B>" + TRAIL + "\n" +
                  "00000003 XX10010000017    004 STAFFID  026909 0099 STAFFID check digit wrong <XX10010000017>" +
                  TRAIL + "\n");
    EXPECT_EQ(w.read("00000007.WARNINGS"),
              HEADER + "00000004 XX00120000014    017 SALREF   027345 0009 SALREF below 0001000 <0000999>" + TRAIL + "\n");
    // The summary is grouped by field, so CAMPID from record 3 stands before GRADE from record 2.
    EXPECT_EQ(w.read("00000007.SUMMARY"),
              "\n\nField : 003 CAMPID\n====================\n"
              "\nRule 26905 ( Error ) : Count of Records = 1\n"
              "The campus identifier (CAMPID) is not a campus of the institution given in INSTID.\n"
              "\n\nField : 004 STAFFID\n====================\n"
              "\nRule 26909 ( Error ) : Count of Records = 1\n"
              "The check digit (character 13) of STAFFID does not match its first twelve characters.\n"
              "\n\nField : 011 GRADE\n====================\n"
              "\nRule 26925 ( Error ) : Count of Records = 1\nGRADE is not a valid entry.\n"
              "\n\nField : 017 SALREF\n====================\n"
              "\nRule 27345 (Warning) : Count of Records = 1\n"
              "SALREF is below 0001000; please check that the salary is right.\n");
    // The columns after CONTID, which the example lines behind records 1 and 3 have in common.
    const std::string rest = "111100.0101101100.001I10XXXXXXX10101XXXX20000101999912312A01100.0" + std::string(18, 'X');
    // The prefix is the batch number in 7 digits and the record number in 6. A field with an error
    // is overwritten with '$' over its full width: two for GRADE, and 1 + 13 for CAMPID and
    // STAFFID together. The warning leaves SALREF readable as 0000999.
    EXPECT_EQ(w.read("out.txt"),
              "0000007000001710620012MXX00120000014C0001" + std::string(15, ' ') + rest + "\n" +
                  "0000007000002710620012MXX00120000014C0005" + std::string(15, ' ') +
                  "111100.01$$101100.001I10XXXXXXX10101XXXX20000101999912312A01100.0" + std::string(18, 'X') + "\n" +
                  "0000007000003710620001$$$$$$$$$$$$$$C0006" + std::string(15, ' ') + rest + "\n" +
                  "0000007000004710620012MXX00120000014C0009" + std::string(15, ' ') +
                  "111100.0101101100.001XXX000099910101XXXX20000101999912312A01100.0" + std::string(18, 'X') + "\n");
    const std::string info = w.read("00000007.INF");
    // Compared up to [Time] alone, because the elapsed seconds differ between runs.
    EXPECT_EQ(info.substr(0, info.find("[Time]")),
              "[Main]\nExitCode=0\nChecksum=118\nNumberOfErrors=3\nDateWritten=2005-08-10 15:49:34\n"
              "RulesVersion=1.2\nNumberOfRecords=4\nNumberOfWarnings=1\n\n");
}

// Warnings do not change the exit status: 1, as for a run without findings, where errors give 0.
TEST(BatchKit, WarningsOnlyRunExitsWithOne) {
    BatchFolder w;
    const Result r = w.batch({9, 1}, {"-f8", "-oout.txt"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(w.read("00000008.ERRORS"), HEADER + "No errors in data");
    const std::string summary = w.read("00000008.SUMMARY");
    // 38 characters are the 18 of the closing text with its blank, two line feeds and the 18 of
    // the field heading, so the warning section must follow at once.
    EXPECT_EQ(summary.substr(0, 38), "No errors in data \n\nField : 017 SALREF");
    EXPECT_NE(summary.find("Rule 27345 (Warning) : Count of Records = 1\n"), std::string::npos);
    EXPECT_NE(w.read("00000008.INF").find("ExitCode=1\n"), std::string::npos);
}

// The summary labels a rule a warning only below the warning level: severity 9 is an error
// from -w9 down.
TEST(BatchKit, WarningLevelLabelsRulesFromItUpAsErrors) {
    BatchFolder w;
    for (const auto& [level, label] : {std::pair{"-w0", "( Error )"}, {"-w9", "( Error )"}, {"-w10", "(Warning)"}}) {
        // All three passes use batch number 8, so each run has to replace the summary of the one
        // before.
        w.batch({9}, {"-f8", "-oout.txt", level});
        EXPECT_NE(w.read("00000008.SUMMARY").find(std::string("Rule 27345 ") + label + " : Count of Records = 1\n"),
                  std::string::npos)
            << level;
    }
}

// Four records warn, but with -e2 the file holds the first two and then the message.
TEST(BatchKit, WarningLimitCapsTheWarningsFile) {
    BatchFolder w;
    w.batch({9, 9, 9, 9}, {"-f9", "-oout.txt", "-e2"});
    const std::string line = " XX00120000014    017 SALREF   027345 0009 SALREF below 0001000 <0000999>" + TRAIL + "\n";
    EXPECT_EQ(w.read("00000009.WARNINGS"),
              HEADER + "00000001" + line + "00000002" + line + "\nNo of Warnings has reached 2\n ");
    // -e0: no warning is written, and the first finding adds the message with 0.
    w.batch({9, 9}, {"-f9", "-oout.txt", "-e0"});
    EXPECT_EQ(w.read("00000009.WARNINGS"), HEADER + "\nNo of Warnings has reached 0\n ");
    // The message comes once, however many findings follow; the error limit ends the run
    // without the console's message.
    const Result r = w.batch({9, 6, 6}, {"-f9", "-oout.txt", "-e1"});
    EXPECT_EQ(w.read("00000009.WARNINGS"), HEADER + "00000001" + line + "\nNo of Warnings has reached 1\n ");
    EXPECT_NE(w.read("00000009.INF").find("NumberOfRecords=2\n"), std::string::npos);
    EXPECT_EQ(r.out, "");
}

TEST(BatchKit, RuleMissingFromTheRulesListGetsTheNotFoundText) {
    BatchFolder w;
    std::string rules = w.read("71062rl.csv");
    // The match includes the line feed before the rule number, so '26925' inside a message cannot
    // match by chance. The rule has to be in the list, otherwise erase throws.
    const std::size_t at = rules.find("\n26925,");
    // Removes the leading line feed and the row but keeps the next line feed, so the neighbouring
    // rows stay separate.
    rules.erase(at, rules.find('\n', at + 1) - at);
    w.write("71062rl.csv", rules);
    w.batch({5}, {"-f1", "-oout.txt"});
    EXPECT_NE(w.read("00000001.SUMMARY").find("\nRule 26925 ( Error ) : Count of Records = 1\n"
                                             "Long Error Message not found for Rule 26925\n"),
              std::string::npos);
}

// Covers both directions for CONTID: 26 characters in a field of 20, then 5 characters.
TEST(BatchKit, ValuesShorterAndLongerThanTheirFieldsArePaddedAndCut) {
    BatchFolder w;
    std::string line = example_line(1);
    line.replace(line.find(",C0001,"), 7, ",C1234567890123456789012345,");  // CONTID is 20 long
    w.write("d.csv", line);
    w.run(KIT_71062, {"d.csv", "-f0", "-ooutput"}, "", "71062");
    const std::string out = w.read("output");
    EXPECT_EQ(out.size(), 127u) << out;  // 126 columns and the line feed, no prefix under -f0
    // CONTID starts at column 23, after 5 + 4 + 1 + 13 columns, which holds because batch number 0
    // writes no prefix.
    EXPECT_EQ(out.substr(23, 20), "$$$$$$$$$$$$$$$$$$$$");  // too long for its field: an error
    w.write("d.csv", example_line(1));
    // A bare -f means batch number 0, hence the file name with eight zeros checked below.
    w.run(KIT_71062, {"d.csv", "-f", "-ooutput"}, "", "71062");
    EXPECT_EQ(w.read("output").substr(23, 20), "C0001               ");
    EXPECT_TRUE(w.exists("00000000.SUMMARY"));
}

// The runs share the reference files and differ in batch number, output name and data file. Each
// thread writes its own slot of results, which is read after the joins.
TEST(BatchKit, RunsWithDistinctNumbersShareAFolder) {
    BatchFolder w;
    std::vector<std::thread> runs;
    Result results[6];
    for (int i = 0; i < 6; ++i)
        runs.emplace_back([&, i] {
            // i is captured by value; by reference, a thread could see the number of a later pass.
            const std::string n = std::to_string(i + 1);
            results[i] = w.batch({1, 5, 6, 9, 1, 5}, {"-f" + n, "-oout" + n + ".txt"}, n);
        });
    for (std::thread& t : runs) t.join();
    const std::string errors = w.read("00000001.ERRORS");
    for (int i = 0; i < 6; ++i) {
        // Seven zeros and one digit give the eight-digit name, which works for numbers up to 9.
        const std::string name = "0000000" + std::to_string(i + 1);
        EXPECT_EQ(results[i].status, 0);
        // The .ERRORS text does not contain the batch number, so the file of run 1 serves as the
        // expected text for the others.
        EXPECT_EQ(w.read(name + ".ERRORS"), errors);
        EXPECT_NE(w.read(name + ".INF").find("NumberOfErrors=4\n"), std::string::npos) << name;
        // Six records of 13 prefix columns, 126 data columns and a line feed; a lost or mixed
        // write would change the size.
        EXPECT_EQ(w.read("out" + std::to_string(i + 1) + ".txt").size(), 6u * (13 + 126 + 1));
    }
}

TEST(BatchKit, ABatchFileThatCannotBeWrittenIsNoSuccess) {
    BatchFolder w;
    e2e::fs::create_symlink("/dev/full", w / "00000004.WARNINGS");
    const Result r = w.batch({1}, {"-f4", "-oout.txt"});
    EXPECT_EQ(r.status, 5);
    EXPECT_EQ(r.err, "00000001 #############    ### ######## 5      ####   #\n");  // the batch line alone
    // The run information is still written after the failure and names it.
    EXPECT_NE(w.read("00000004.INF").find("InternalError=IERR_FOUTPUT\n"), std::string::npos);
}

}  // namespace
