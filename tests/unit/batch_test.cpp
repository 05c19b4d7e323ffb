// Batch mode: opening the batch files, the batch output record, the rule summary and the
// long messages of the rules list.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "engine/report/batch.h"
#include "engine/report/error_report.h"
#include "engine/report/rule_summary.h"
#include "engine/report/settings_store.h"
#include "engine/run/fatal.h"
#include "engine/run/run.h"
#include "engine/run/switches.h"
#include "line_buffer.h"
#include "temp_dir.h"
#include "test_kit.h"

namespace {

// Calls the batch functions of the engine directly, on the small three-field kit of test_kit and
// in a temporary folder. These functions work through shared globals: the run settings, the
// counters, the active kit, the current line and the open batch files. The fixtures therefore set
// all of this up before a test and put it back afterwards. Tests write through the engine, close
// the files so that buffered text reaches the disk, and compare what they read back. Calls that
// end the process run as gtest exit tests, and what they leave on disk is checked from the parent.
class Batch : public TempDirTest {
protected:
    // The base class goes first, since derived fixtures write their files right after this. The
    // settings are replaced as a whole before batch_mode is set, or the flag would be lost again.
    void SetUp() override {
        TempDirTest::SetUp();
        run_settings = RunSettings{};
        run_settings.batch_mode = true;
        test_kit::activate();
        error_count = warning_count = 0;
        line_number = 0;
    }
    // Closes the files before the base class finishes with the folder, which also covers a test
    // that stopped before closing them itself.
    void TearDown() override {
        close_batch_files();
        test_kit::activate();  // the fields as declared, whatever a test changed
        run_settings = RunSettings{};
        error_count = warning_count = 0;
        TempDirTest::TearDown();
    }

    // The text goes into the line buffer first and is then split into fields. Call it before
    // write_batch_field or field_applies, which work on the current line.
    static void load_line(const char* text) {
        put_line(text);
        split_csv(line_buffer);
    }
};

// ---- long_message -----------------------------------------------------------------------------

class LongMessage : public Batch {
protected:
    // The list is built from awkward lines: a first line that looks like a rule but is the header,
    // a number after a space, a rule listed twice, a line without a number and one with too few
    // commas. The 10006 line has 13 + 991 = 1004 characters before the text "10008", so a reader
    // that took long lines in pieces could mistake its inside for a rule of its own.
    void SetUp() override {
        Batch::SetUp();
        std::string list =
            "10005,header,is,never,\"compared\"\n"
            " 10001,ID,99,E,\"Identifier, missing\"\n"
            "10002,CODE,99,E,\"First listing, with commas\"\r\n"
            "10002,CODE,99,E,\"Second listing\"\n"
            "abc,x,y,z,\"no number\"\n"
            "10003,too few commas\n"
            "10006,a,b,c,\"";
        list += std::string(991, 'x') + "10008,a,b,c,\"bogus\"" + "\"\n";
        list += "10004,NOTE,9,W,\"Last line without line end\"";
        write_file("70099rl.csv", list);
        open_rules_list(std::fopen("70099rl.csv", "rb"));
    }
};

// Commas inside the message are kept, the first of two listings wins, and neither CR LF nor a
// missing line end shows in the result. For 10006 both quotes that close the line are removed,
// while the one before "bogus" stays as part of the message.
TEST_F(LongMessage, FindsTheFifthColumnWithoutItsQuotes) {
    EXPECT_STREQ(long_message(10001), "Identifier, missing");
    EXPECT_STREQ(long_message(10002), "First listing, with commas");
    EXPECT_STREQ(long_message(10004), "Last line without line end");
    EXPECT_STREQ(long_message(10006), std::string(991, 'x').append("10008,a,b,c,\"bogus").c_str());
}

// The not-found text pads 998 to 0998 but gives 999 as it is. The last call asks for a rule near
// the top of the list after several searches that found nothing, which works if each search starts
// again from the beginning.
TEST_F(LongMessage, GivesTheNotFoundText) {
    EXPECT_STREQ(long_message(26901), "Long Error Message not found for Rule 26901");
    EXPECT_STREQ(long_message(10005), "Long Error Message not found for Rule 10005");  // the header line
    EXPECT_STREQ(long_message(10003), "Long Error Message not found for Rule 10003");  // out of format
    EXPECT_STREQ(long_message(10008), "Long Error Message not found for Rule 10008");  // inside a long line
    EXPECT_STREQ(long_message(998), "Long Error Message not found for Rule 0998");
    EXPECT_STREQ(long_message(999), "Long Error Message not found for Rule 999");
    EXPECT_STREQ(long_message(10001), "Identifier, missing");  // every call reads from the start
}

// ---- write_rule_summary -------------------------------------------------------------------------

class RuleSummary : public Batch {
protected:
    // Opens the three output files and replaces the active kit by one whose descriptor and rules
    // are members of this fixture. Those pointers are valid just as long as the fixture lives, so
    // the call to activate in Batch::TearDown is needed to put the usual kit back.
    void SetUp() override {
        Batch::SetUp();
        write_file("70099rl.csv",
                   "Rule,Field,Sev,Type,Message\n"
                   "10002,CODE,99,E,\"Code is not valid\"\n"
                   "10004,NOTE,9,W,\"Note looks odd\"\n");
        open_rules_list(std::fopen("70099rl.csv", "rb"));
        batch_summary_file = std::fopen("b.SUMMARY", "w");
        batch_errors_file = std::fopen("b.ERRORS", "w");
        batch_warnings_file = std::fopen("b.WARNINGS", "w");
        descriptor = test_kit::descriptor;
        // Has to match the length of rows, as the summary learns from the descriptor how many
        // rules there are.
        descriptor.rule_count = 5;
        active_kit = Kit{&descriptor, test_kit::fields, rows};
    }
    // Closing comes before reading because the text may still sit in the stdio buffer. It closes
    // the errors and warnings files as well, so tests can read those after this call, and a second
    // call in the same test would have no open files.
    std::string summary() {
        write_rule_summary();
        close_batch_files();
        return read_file("b.SUMMARY");
    }

    KitDescriptor descriptor{};
    // CODE has two failing rules with a rule of count 0 between them.
    RuleEntry rows[5] = {
        {1, 10001, 99, 0}, {2, 10002, 99, 3}, {2, 10003, 99, 0}, {2, 10009, 99, 1}, {3, 10004, 9, 2},
    };
};

// Rules with a count of 0 leave no trace, and ID gets no header because its one rule did not fail.
// Rule 10009 is not in the rules list, so its line carries the not-found text. The two counters
// match the rows: 3 + 1 errors and 2 warnings. As both are above zero, the errors and warnings
// files get no closing text.
TEST_F(RuleSummary, OneHeaderPerFieldAndOneLinePerFailingRule) {
    error_count = 4;
    warning_count = 2;
    EXPECT_EQ(summary(),
              "\n\nField : 002 CODE\n====================\n"
              "\nRule 10002 ( Error ) : Count of Records = 3\nCode is not valid\n"
              "\nRule 10009 ( Error ) : Count of Records = 1\nLong Error Message not found for Rule 10009\n"
              "\n\nField : 003 NOTE\n====================\n"
              "\nRule 10004 (Warning) : Count of Records = 2\nNote looks odd\n");
    EXPECT_EQ(read_file("b.ERRORS"), "");
    EXPECT_EQ(read_file("b.WARNINGS"), "");
}

// Rule 10004 has severity 9 and is a warning in the test above; at level 0 the same row is
// labelled an error.
TEST_F(RuleSummary, WarningLevelZeroLabelsEveryRuleAnError) {
    run_settings.warning_level = 0;
    error_count = 4;
    warning_count = 2;
    EXPECT_NE(summary().find("\nRule 10004 ( Error ) : Count of Records = 2\n"), std::string::npos);
}

// Relies on both counters still being 0 from SetUp. The text in the summary ends in a space,
// unlike the one in the errors file.
TEST_F(RuleSummary, NothingToReportWritesTheClosingTexts) {
    for (RuleEntry& r : rows) r.count = 0;
    EXPECT_EQ(summary(), "No errors in data ");
    EXPECT_EQ(read_file("b.ERRORS"), "No errors in data");
    EXPECT_EQ(read_file("b.WARNINGS"), "No Warnings in data");
}

// The no-errors text ends without a line feed, so the first field header follows on directly with
// its own two. The warnings file stays empty because there is a warning.
TEST_F(RuleSummary, WarningsOnlyFollowTheNoErrorsText) {
    for (RuleEntry& r : rows) r.count = 0;
    rows[4].count = 1;
    warning_count = 1;
    EXPECT_EQ(summary(),
              "No errors in data \n\nField : 003 NOTE\n====================\n"
              "\nRule 10004 (Warning) : Count of Records = 1\nNote looks odd\n");
    EXPECT_EQ(read_file("b.WARNINGS"), "");
}

// ---- the batch output record --------------------------------------------------------------------

struct FieldCase {
    const char* name;
    const char* line;
    // One entry for each field: 0 where no rule failed, otherwise the number of the rule that did.
    uint32_t results[3];
    // The fields are 4, 2 and 4 characters wide, ten in all. Shorter values are padded with spaces
    // and longer ones cut, so "AB0XYZ,ZZZ,LONGTEXT" becomes "AB0X", "ZZ" and "LONG".
    const char* record;
    // Does nothing by default. A change to the shared fields or settings lasts until TearDown puts
    // them back, so one case does not affect the next.
    void (*prepare)() = [] {};  // what the case changes in the fields or switches first
};

class BatchRecord : public Batch, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(BatchRecord, MasksFailedFieldsAndPadsTheRest) {
    const FieldCase& c = GetParam();
    c.prepare();
    load_line(c.line);
    std::FILE* out = std::fopen("out", "w");
    for (int i = 0; i < 3; ++i) write_batch_field(c.results[i], i, out);
    std::fclose(out);
    EXPECT_EQ(read_file("out"), c.record);
}

// A failed field is filled with $, one that does not apply or is hidden with #, and # wins where
// both hold: in NotApplicable and G5 the field also has a failed rule. Hiding needs both country 5
// and g5_output 0; either alone is not enough in HiddenUnderG5Only. A failed date is masked to the
// declared 4 characters, not to the 10 of a written date.
INSTANTIATE_TEST_SUITE_P(
    Cases, BatchRecord,
    ::testing::Values(FieldCase{"Padded", "AB0,Z,NOTE", {0, 0, 0}, "AB0 Z NOTE"},
                      FieldCase{"Cut", "AB0XYZ,ZZZ,LONGTEXT", {0, 0, 0}, "AB0XZZLONG"},
                      FieldCase{"Empty", ",,", {0, 0, 0}, "          "},
                      FieldCase{"ErrorMasked", "AB0,Z,NOTE", {0, 10002, 0}, "AB0 $$NOTE"},
                      FieldCase{"EveryFieldMasked", "AB0,Z,NOTE", {10001, 10002, 10004}, "$$$$$$$$$$"},
                      FieldCase{"NotApplicable", "AB1X,Z,NOTE", {0, 10002, 0}, "AB1X##NOTE",
                                [] { test_kit::fields[1].variant_test = [](int) { return 0; }; }},
                      FieldCase{"StandardRecordAlwaysApplies", "AB0X,Z,NOTE", {0, 0, 0}, "AB0XZ NOTE"},
                      FieldCase{"G5", "AB0,Z,NOTE", {0, 0, 10004}, "AB0 Z ####",
                                [] {
                                    run_settings.country[5] = true;
                                    test_kit::fields[2].g5_output = 0;
                                }},
                      FieldCase{"HiddenUnderG5Only", "AB0,Z,NOTE", {0, 0, 0}, "AB0 Z NOTE",
                                [] { test_kit::fields[2].g5_output = 0; }},
                      FieldCase{"FailedDateMasked", "AB0,Z,20040101", {0, 0, 10004}, "AB0 Z $$$$",
                                [] { test_kit::fields[2].type = 3; }}),
    [](const ::testing::TestParamInfo<FieldCase>& p) { return std::string(p.param.name); });

// The variant test of field 1 refuses every record, so a result of 1 must come from the 0 in the
// third place of the identifier. The one-character identifier has no third place and gets the
// refusal. The lines have to be loaded in this order, as the first leaves a 0 where the second has
// nothing.
TEST_F(Batch, ShortRecordIdentifierHasNoVariantDigit) {
    test_kit::fields[1].variant_test = [](int) { return 0; };
    load_line("AB0X,Z,NOTE");
    EXPECT_EQ(field_applies(1), 1);
    load_line("A,Z,NOTE");  // what the view held before must not count as the third character
    EXPECT_EQ(field_applies(1), 0);
    EXPECT_EQ(field_applies(0), 1);
}

// The prefix is the batch number in 7 digits followed by the line number in 6. fill_text gives at
// most 1023 characters, however many are asked for.
TEST_F(Batch, RecordPrefixAndTexts) {
    run_settings.batch_number = 42;
    line_number = 7;
    batch_output = std::fopen("out", "w");
    write_batch_prefix();
    close_batch_files();
    EXPECT_EQ(read_file("out"), "0000042000007");
    EXPECT_STREQ(fill_text('#', 0), "");
    EXPECT_STREQ(fill_text('$', 3), "$$$");
    EXPECT_EQ(std::strlen(fill_text('#', 5000)), 1023u);
}

// ---- opening and closing --------------------------------------------------------------------

class BatchOpen : public Batch {
protected:
    // Everything open_batch_files needs is in place here, so each failing test takes away or
    // blocks one thing.
    void SetUp() override {
        Batch::SetUp();
        write_file("data.csv", "a,b,c\n");
        write_file("70099rl.csv", "header\n");
        std::strcpy(run_settings.input_name, "data.csv");
        std::strcpy(run_settings.batch_output_name, "out.txt");
        run_settings.batch_number = 42;
    }
    // Reads the flag from the file on disk, since the process that set it has exited and its
    // globals are gone. Without the entry the result is an empty string.
    static std::string flag() {
        char out[32];
        settings_get("Flags", "InternalError", "", out, sizeof out, "00000042.INF");
        return out;
    }
};

// The returned data file belongs to the caller and is closed separately from the batch files. The
// run information file is named at this point but not yet created, so it is missing from the
// listing.
TEST_F(BatchOpen, CreatesTheFilesNamedAfterTheBatchNumber) {
    std::FILE* data = open_batch_files();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(error_file, stderr);
    EXPECT_STREQ(run_settings.run_info_file, "00000042.INF");
    EXPECT_EQ(listing(), "00000042.ERRORS 00000042.SUMMARY 00000042.WARNINGS 70099rl.csv data.csv out.txt");
    std::fclose(data);
    EXPECT_EQ(close_batch_files(), 1);
    EXPECT_EQ(batch_summary_file, nullptr);
    EXPECT_EQ(rules_list_file, nullptr);
}

TEST_F(BatchOpen, BatchNumberZeroNamesTheFilesWithZeros) {
    run_settings.batch_number = 0;
    std::fclose(open_batch_files());
    EXPECT_STREQ(run_settings.run_info_file, "00000000.INF");
    EXPECT_TRUE(std::filesystem::exists("00000000.SUMMARY"));
}

// The 4 is the error code. The text is also used inside regular expressions, which works because
// none of its characters is special there.
constexpr const char* MARKER = "00000000 #############    ### ######## 4      ####   #\n";

// The anchors make the marker the whole of standard error, so a message before or after it would
// fail the test.
TEST_F(BatchOpen, MissingOutputNameEndsTheRunWithoutAMessage) {
    run_settings.batch_output_name[0] = '\0';
    EXPECT_EXIT(open_batch_files(), ::testing::ExitedWithCode(4), std::string("^") + MARKER + "$");
    EXPECT_EQ(flag(), "IERR_FINPUT");
}

TEST_F(BatchOpen, MissingDataFileEndsTheRunWithoutAMessage) {
    std::strcpy(run_settings.input_name, "missing.csv");
    EXPECT_EXIT(open_batch_files(), ::testing::ExitedWithCode(4), std::string("^") + MARKER + "$");
    std::strcpy(run_settings.input_name, ".");  // a folder is not a data file
    EXPECT_EXIT(open_batch_files(), ::testing::ExitedWithCode(4), std::string("^") + MARKER + "$");
}

// Unlike the missing data file above, a missing rules list is named before the marker.
TEST_F(BatchOpen, MissingRulesListIsNamed) {
    std::filesystem::remove("70099rl.csv");
    EXPECT_EXIT(open_batch_files(), ::testing::ExitedWithCode(4),
                std::string("^Can't open: 70099rl\\.csv\n") + MARKER + "$");
    EXPECT_EQ(flag(), "IERR_FINPUT");
}

// A folder of the same name makes creating the file fail. It is removed at the end of each round
// so that the next suffix is the one obstacle. The backslash escapes the dot that starts the
// suffix.
TEST_F(BatchOpen, BatchFileThatCannotBeCreatedIsNamedBySuffix) {
    for (const std::string suffix : {".SUMMARY", ".ERRORS", ".WARNINGS"}) {
        std::filesystem::create_directory("00000042" + suffix);
        EXPECT_EXIT(open_batch_files(), ::testing::ExitedWithCode(4),
                    "^Can't open: \\" + suffix + "\n" + MARKER + "$");
        std::filesystem::remove("00000042" + suffix);
    }
}

// An internal error flags the run information file with the name of its code.
TEST_F(BatchOpen, InternalErrorIsFlaggedByTheNameOfItsCode) {
    // Set by hand because open_batch_files, which would fill it in, is not called here.
    std::strcpy(run_settings.run_info_file, "00000042.INF");
    const struct {
        uint32_t code;
        const char* name;
    } codes[] = {{IERR_USAGE, "IERR_USAGE"},   {IERR_MINPUT, "IERR_MINPUT"},   {IERR_SWITCH, "IERR_SWITCH"},
                 {IERR_FINPUT, "IERR_FINPUT"}, {IERR_FOUTPUT, "IERR_FOUTPUT"}, {IERR_MEMORY, "IERR_MEMORY"}};
    for (const auto& c : codes) {
        EXPECT_EXIT(internal_error(c.code), ::testing::ExitedWithCode(static_cast<int>(c.code)),
                    "^00000000 #############    ### ######## " + std::to_string(c.code) + "      ####   #\n$");
        EXPECT_EQ(flag(), c.name);
    }
}

TEST_F(Batch, CloseReportsAFileThatCouldNotBeWritten) {
    // On Linux writes to /dev/full fail for lack of space. The short text fits the stdio buffer,
    // so the failure shows when the file is flushed on closing; the result must then be 0, and the
    // other file has to be closed all the same.
    batch_output = std::fopen("/dev/full", "w");
    ASSERT_NE(batch_output, nullptr);
    batch_errors_file = std::fopen("e", "w");
    std::fputs("record\n", batch_output);
    EXPECT_EQ(close_batch_files(), 0);
    EXPECT_EQ(batch_output, nullptr);
    EXPECT_EQ(batch_errors_file, nullptr);
}

}  // namespace

namespace {

// A valid date is written as day, month and year in 10 characters although the field is declared 4
// wide. 5-1-1962 is read day first and gains its zeros, and 99999999 becomes 31/12/9999. Text that
// is no date gives 10 spaces; the result passed is 0, so the blanks come from the conversion and
// not from masking.
TEST_F(Batch, DateFieldsAreWrittenInCanonicalForm) {
    test_kit::fields[2].type = 3;
    const struct {
        const char* line;
        const char* record;
    } cases[] = {
        {"AB0,Z,19621105", "AB0 Z 05/11/1962"},
        {"AB0,Z,5-1-1962", "AB0 Z 05/01/1962"},
        {"AB0,Z,99999999", "AB0 Z 31/12/9999"},
        {"AB0,Z,notadate", "AB0 Z           "},
    };
    for (const auto& c : cases) {
        load_line(c.line);
        std::FILE* out = std::fopen("out", "w");
        for (int i = 0; i < 3; ++i) write_batch_field(0, i, out);
        std::fclose(out);
        EXPECT_EQ(read_file("out"), c.record) << c.line;
    }
}

}  // namespace
