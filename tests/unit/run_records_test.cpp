// The end of a run: console totals, the run information keys in file order, and the control
// file with its advice.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "engine/report/run_records.h"
#include "engine/report/settings_store.h"
#include "engine/run/run.h"
#include "engine/run/switches.h"
#include "kits/contract/contract_kit.h"
#include "temp_dir.h"

namespace {

// Checks finish_run on a fixed run of 120 lines, 2 seconds, 3 errors and no warnings, which SetUp
// puts into the engine's global variables. finish() calls it with a two-word command line and
// captures the console text; the files it leaves are then read back whole, key by key, or listed
// by name. The parameterised classes build on the same run: they change a few globals or write a
// control file beforehand and compare what comes out. Since that state is shared by the whole
// program, TearDown puts the settings and the counts back.
class FinishRun : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        active_kit = contract::kit;
        run_settings = RunSettings{};
        std::strcpy(run_settings.input_name, "0123_062.csv");
        std::strcpy(run_settings.error_report_name, "71062.err");
        std::strcpy(run_settings.run_info_file, "71062.INF");
        std::strcpy(institution_id, "0123");
        line_number = 120;
        error_count = 3;
        warning_count = 0;
        data_checksum = 96;
        start_time = 1000;
        end_time = 1002;
    }
    void TearDown() override {
        run_settings = RunSettings{};
        error_count = warning_count = 0;
        TempDirTest::TearDown();
    }

    // Runs finish_run with the command line 71062 data.csv; returns what it printed.
    std::string finish(int* result = nullptr) {
        // argv takes pointers to writable characters, so the words are arrays and not literals.
        // The null after them ends the list as in main and is not part of the count of 2.
        char word0[] = "71062";
        char word1[] = "data.csv";
        char* argv[] = {word0, word1, nullptr};
        testing::internal::CaptureStdout();
        const int r = finish_run(2, argv);
        if (result != nullptr) *result = r;
        // Fetching the text also ends the capture, which lets one test call finish() several
        // times.
        return testing::internal::GetCapturedStdout();
    }

    // The fallback tells a missing key from an empty one: a key written without a value reads as
    // "", a missing one as "<missing>". Values of more than 63 characters come back cut.
    static std::string get(const char* section, const char* key, const char* path) {
        char out[64];
        settings_get(section, key, "<missing>", out, sizeof out, path);
        return out;
    }
};

TEST_F(FinishRun, WritesTotalsAndEveryKeyInFileOrder) {
    // These keys are in the file before finish_run adds its own. Each settings_set turns the order
    // of the stored keys round and puts a new key first, so the order expected below depends on
    // the number and order of the writes that follow. Adding or moving a write in finish_run
    // changes it.
    settings_set("Main", "Version", "2.27", "71062.INF");
    settings_set("Main", "RulesVersion", "1.2", "71062.INF");
    settings_set("Main", "DateWritten", "2005-08-10 15:49:34", "71062.INF");
    int result = 0;
    EXPECT_EQ(finish(&result),
              "\n\nComplete. 120 lines from 0123_062.csv were processed \n"
              "2 seconds elapsed. 60 records/second.\n"
              "3 Errors in 71062.err\n"
              "0 Warnings in 71062.err\n");
    // The result is about writing the records, not about the data: it is 1 here in spite of three
    // errors.
    EXPECT_EQ(result, 1);
    EXPECT_EQ(read_file("71062.INF"),
              "[Args]\nnArgs=2\nArg000=71062\nArg001=data.csv\n\n"
              "[Time]\nSecondsElapsed=2\nSecondsPerRecord=60\n\n"
              "[Main]\nNumberOfWarnings=0\nNumberOfRecords=120\nRulesVersion=1.2\nVersion=2.27\n"
              "DateWritten=2005-08-10 15:49:34\nNumberOfErrors=3\nChecksum=96\n\n");
    EXPECT_EQ(listing(), "71062.INF");  // no control file without -c
}

struct RateCase {
    uint32_t lines;
    uint32_t seconds;
    const char* console;
    const char* per_record;
};

class FinishRunRate : public FinishRun, public ::testing::WithParamInterface<RateCase> {};

// The value under SecondsPerRecord is lines divided by seconds, with the remainder dropped: 7
// lines in 3 seconds give 2. When no second has passed the line count stands undivided, so 120
// lines in 0 seconds give 120 and there is no division by zero.
TEST_P(FinishRunRate, RateIsLinesPerSecondRoundedDown) {
    const RateCase& c = GetParam();
    line_number = c.lines;
    end_time = start_time + c.seconds;
    // The expected text begins with a line feed, so the seconds are matched from the start of the
    // line and "2 seconds" cannot be found inside "12 seconds".
    EXPECT_NE(finish().find(c.console), std::string::npos);
    EXPECT_EQ(get("Time", "SecondsPerRecord", "71062.INF"), c.per_record);
}

INSTANTIATE_TEST_SUITE_P(Cases, FinishRunRate,
                         ::testing::Values(RateCase{120, 2, "\n2 seconds elapsed. 60 records/second.\n", "60"},
                                           RateCase{120, 0, "\n0 seconds elapsed. 120 records/second.\n", "120"},
                                           RateCase{7, 3, "\n3 seconds elapsed. 2 records/second.\n", "2"},
                                           RateCase{0, 0, "\n0 seconds elapsed. 0 records/second.\n", "0"}));

TEST_F(FinishRun, ChecksumWithHighBitWrapsRound) {
    // The sign is carried along when the value is widened to 32 bits, and the result is written as
    // an unsigned number: 4294967296 - 128 = 4294967168.
    data_checksum = -128;
    finish();
    EXPECT_EQ(get("Main", "Checksum", "71062.INF"), "4294967168");
}

TEST_F(FinishRun, BatchModeWritesExitCodeAndNothingOnTheConsole) {
    run_settings.batch_mode = true;
    // Batch mode wins over this switch: the listing at the end shows the run information file
    // alone, without a control file.
    run_settings.update_control = true;
    std::strcpy(run_settings.run_info_file, "00000042.INF");
    EXPECT_EQ(finish(), "");
    // ExitCode is 1 for a run without errors and 0 for a run with errors. The three counts tried
    // here are 3, 1 and 0, so a single error is enough for 0.
    EXPECT_EQ(get("Main", "ExitCode", "00000042.INF"), "0");
    error_count = 1;
    finish();
    EXPECT_EQ(get("Main", "ExitCode", "00000042.INF"), "0");
    error_count = 0;
    finish();
    EXPECT_EQ(get("Main", "ExitCode", "00000042.INF"), "1");
    EXPECT_EQ(listing(), "00000042.INF");
}

TEST_F(FinishRun, ReportsARunInformationFileThatCannotBeWritten) {
    // The folder does not exist, so the file cannot be created in it.
    std::strcpy(run_settings.run_info_file, "no-such-folder/71062.INF");
    // Starts at the opposite of the expected answer, so that the 0 must come from finish_run.
    int result = 1;
    finish(&result);
    EXPECT_EQ(result, 0);
}

// The part of the console text that the control file cases share. None of their files holds these
// three keys beforehand, so the lines appear in each case, ahead of the keys that are added
// because they were missing.
constexpr const char* UPDATING =
    "\nUpdating Control File 0123_062.ctl...\n    Format=csv\n    NumberOfRecords=120\n    Checksum=96\n";
constexpr const char* NOTE = "\nNote - the following action(s) need to be taken.\n";
constexpr const char* NEED_NAME = "    Edit the control file to include a Contact Name.\n";
constexpr const char* NEED_TELEPHONE = "    Edit the control file to include a Contact Telephone #.\n";
constexpr const char* NEED_EMAIL_OR_FAX = "    Edit the control file to include either a Contact Email or Fax #.\n";

struct ControlCase {
    // Becomes the last part of the test's name through the generator below, so it may hold only
    // letters, digits and underscores and must differ from case to case.
    const char* name;
    const char* before;  // the control file as the user left it; null when it does not exist
    std::string added;   // the console lines of the keys added after Checksum
    std::string advice;
};

class ControlFile : public FinishRun, public ::testing::WithParamInterface<ControlCase> {};

TEST_P(ControlFile, AddsMissingKeysKeepsTheUsersAndAdvises) {
    const ControlCase& c = GetParam();
    run_settings.update_control = true;
    if (c.before != nullptr) write_file("0123_062.ctl", c.before);
    const std::string console = finish();
    // Drops the totals and keeps everything from the update line to the end, so that one surplus
    // line of advice fails the comparison too. If the update line is missing, find gives npos and
    // substr throws, which also fails the test.
    const std::string tail = console.substr(console.find("\nUpdating"));
    EXPECT_EQ(tail, UPDATING + c.added + c.advice);

    // QOVAID, RecordType and AutoControl have no line on the console; only reading the file back
    // shows that they were written.
    EXPECT_EQ(get("Institution", "QOVAID", "0123_062.ctl"), "0123");
    EXPECT_EQ(get("Data", "RecordType", "0123_062.ctl"), "71062");
    EXPECT_EQ(get("Data", "Format", "0123_062.ctl"), "csv");
    EXPECT_EQ(get("Control", "NumberOfRecords", "0123_062.ctl"), "120");
    EXPECT_EQ(get("Control", "Checksum", "0123_062.ctl"), "96");
    EXPECT_EQ(get("Control", "AutoControl", "0123_062.ctl"), "True");
    if (c.before != nullptr) {
        // Whatever the user wrote stays.
        EXPECT_EQ(get("Notes", "Mine", "0123_062.ctl"), "keep = this");
        // An empty string is expected where the user gave no name: the key is there without a
        // value, otherwise get would answer "<missing>".
        EXPECT_EQ(get("Contact", "Name", "0123_062.ctl"), std::strstr(c.before, "Name=Ann") ? "Ann" : "");
    }
    EXPECT_EQ(listing(), "0123_062.ctl 71062.INF");
}

// A contact key with an empty value is treated like a missing one: it is listed on the console and
// stays empty, as Email in EmailMissingAlone and Name in FaxMissingAndNameEmpty. Either Email or
// Fax is enough, so the line asking for them appears only when both are without a value.
// EmailMissingAlone has its Fax filled and therefore expects the note with no line below it.
// Complete adds no contact key and expects no note at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, ControlFile,
    ::testing::Values(
        ControlCase{"NoFile", nullptr,
                    "    Transaction=Create\n    Name=\n    Email=\n    Telephone=\n    Fax=\n",
                    std::string(NOTE) + NEED_NAME + NEED_TELEPHONE + NEED_EMAIL_OR_FAX},
        ControlCase{"NameAndTelephoneOnly",
                    "[Notes]\nMine=keep = this\n[Control]\nTransaction=Amend\n[Contact]\nName=Ann\nTelephone=0123\n",
                    "    Email=\n    Fax=\n", std::string(NOTE) + NEED_EMAIL_OR_FAX},
        ControlCase{"EmailMissingAlone",
                    "[Notes]\nMine=keep = this\n[Control]\nTransaction=Amend\n"
                    "[Contact]\nName=Ann\nTelephone=0123\nFax=0456\nEmail=\n",
                    "    Email=\n", NOTE},
        ControlCase{"FaxMissingAndNameEmpty",
                    "[Notes]\nMine=keep = this\n[Contact]\nName=\nEmail=a@b\nTelephone=0123\n",
                    "    Transaction=Create\n    Name=\n    Fax=\n", std::string(NOTE) + NEED_NAME},
        ControlCase{"Complete",
                    "[Notes]\nMine=keep = this\n[Control]\nTransaction=Amend\n"
                    "[Contact]\nName=Ann\nEmail=a@b\nTelephone=0123\nFax=0456\n",
                    "", ""}),
    [](const ::testing::TestParamInfo<ControlCase>& p) { return std::string(p.param.name); });

TEST_F(FinishRun, ControlFileKeepsTheTransactionTheUserWrote) {
    run_settings.update_control = true;
    write_file("0123_062.ctl", "[Control]\nTransaction=A value longer than thirty-two characters\n");
    const std::string console = finish();
    // A key that finish_run adds is named on the console, so the absence of this one shows that
    // the user's entry was taken as present.
    EXPECT_EQ(console.find("Transaction="), std::string::npos);
    // Large enough for all 41 characters of the value, so a value cut in the file would show.
    char full[128];
    settings_get("Control", "Transaction", "", full, sizeof full, "0123_062.ctl");
    EXPECT_STREQ(full, "A value longer than thirty-two characters");
}

struct FormatCase {
    int32_t format;
    const char* data_name;
    const char* format_value;
};

class ControlFormat : public FinishRun, public ::testing::WithParamInterface<FormatCase> {};

// The Format key follows the input format; the data file's name is never judged, so a
// complete control file gets no advice whatever the file is called.
TEST_P(ControlFormat, FormatFollowsTheInputAndNoAdviceOnTheName) {
    const FormatCase& c = GetParam();
    run_settings.update_control = true;
    run_settings.input_format = c.format;
    std::strcpy(run_settings.input_name, c.data_name);
    // The control file's name is built from institution_id and not from the input's name: it is
    // 0123_062.ctl for data.csv as well.
    write_file("0123_062.ctl",
               "[Control]\nTransaction=Amend\n[Contact]\nName=Ann\nEmail=a@b\nTelephone=0123\nFax=0456\n");
    const std::string console = finish();
    EXPECT_NE(console.find(std::string("    Format=") + c.format_value + "\n"), std::string::npos);
    EXPECT_EQ(get("Data", "Format", "0123_062.ctl"), c.format_value);
    const std::string expected_end = "    Checksum=96\n";
    // Checksum is the last of the lines printed in each case, so a text that ends with it has
    // neither added keys nor a note behind it.
    EXPECT_EQ(console.substr(console.size() - expected_end.size()), expected_end);
}

INSTANTIATE_TEST_SUITE_P(Cases, ControlFormat,
                         ::testing::Values(FormatCase{FORMAT_CSV, "0123_062.csv", "csv"},
                                           FormatCase{FORMAT_FIXED, "0123_062.asc", "asc"},
                                           FormatCase{FORMAT_CSV, "data.csv", "csv"},
                                           FormatCase{FORMAT_TAB, "0123_062.tab", "tab"}));

class ControlRefused : public FinishRun, public ::testing::WithParamInterface<const char*> {};

// The identifier becomes the start of a file name, so a separator in it would lead out of the
// working directory: "../" would give "../_062.ctl" in the parent folder.
TEST_P(ControlRefused, InstitutionIdThatIsNotAPlainNameIsRefused) {
    std::strcpy(institution_id, GetParam());
    run_settings.update_control = true;
    // The refusal goes to standard error, which is captured apart from the standard output that
    // finish() captures, so the two captures may overlap.
    testing::internal::CaptureStderr();
    int result = 1;
    const std::string console = finish(&result);
    const std::string errors = testing::internal::GetCapturedStderr();
    // A refused control file makes the result 0 even though the run information was written.
    EXPECT_EQ(result, 0);
    EXPECT_EQ(console.find("Updating Control File"), std::string::npos);
    EXPECT_EQ(errors, std::string("\nControl file not updated: the institution identifier \"") + GetParam() +
                          "\" holds a path separator.\n");
    EXPECT_EQ(listing(), "71062.INF");
    EXPECT_EQ(get("Main", "NumberOfRecords", "71062.INF"), "120");  // the run information is still written
}

// The backslash is refused too, although it is an ordinary file name character on Linux.
INSTANTIATE_TEST_SUITE_P(Cases, ControlRefused, ::testing::Values("../", "a/b", "/", "a\\b"));

class ControlPlainName : public FinishRun, public ::testing::WithParamInterface<const char*> {};

// Any identifier without a path separator names a file of the working directory, blanks and
// dots included, and its control file is written as any other.
TEST_P(ControlPlainName, InstitutionIdWithoutAPathSeparatorNamesTheControlFile) {
    std::strcpy(institution_id, GetParam());
    run_settings.update_control = true;
    int result = 0;
    const std::string console = finish(&result);
    // The text added behind the identifier turns even ".." into an ordinary file name,
    // ".._062.ctl", and "." into "._062.ctl".
    const std::string name = std::string(GetParam()) + "_062.ctl";
    EXPECT_EQ(result, 1);
    EXPECT_NE(console.find("\nUpdating Control File " + name + "...\n"), std::string::npos) << console;
    EXPECT_EQ(get("Institution", "QOVAID", name.c_str()), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Cases, ControlPlainName, ::testing::Values("..", "01.2", "01 2", "-12", "."));

}  // namespace
