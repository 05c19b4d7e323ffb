// The valid-entry, subject-code and postcode loaders, and load_reference_data's order.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/refdata/code_file.h"
#include "kits/contract/contract_kit.h"
#include "refdata_fixture.h"

namespace {

using Codes = std::vector<std::string>;

// The memory figure counts each code as its length plus 4, so the single code "Code" gives 4 + 4 =
// 8. The other expected messages here follow the same sum.
const char* MSG_HEADER_ONLY =
    "Loading Valid Entries\nFinished Reading 1 Valid Entries.\nValid Entries need 8 bytes of memory. 0 Reallocations "
    "were made\n\n";

// Returns what one load prints. The flush comes while stdout is still redirected, so text waiting
// in the stdio buffer ends up in the capture.
std::string load_valid_entries_output() {
    testing::internal::CaptureStdout();
    load_valid_entries();
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

// One line with its expected split. A found of -1 means the line is refused, and entries of
// columns at or past found are never compared.
struct ColumnCase {
    const char* line;
    int found;
    const char* columns[3];
};

TEST(SplitColumns, QuotingOfTheDataLines) {
    const ColumnCase cases[] = {
        {"GRADE,01,Grade one", 3, {"GRADE", "01", "Grade one"}},
        {"\"GRADE\",\"0,1\",\"Desc, with comma\"", 3, {"GRADE", "0,1", "Desc, with comma"}},
        {"GRADE,01,Desc,with,commas", 3, {"GRADE", "01", "Desc,with,commas"}},
        {"GRADE,\"01\"", 2, {"GRADE", "01", nullptr}},
        {"GRADE,01", 2, {"GRADE", "01", nullptr}},
        {"GRADE,01\"", 2, {"GRADE", "01\"", nullptr}},  // an opening quote, never closed
        {"GRADE", 1, {"GRADE", nullptr, nullptr}},
        {"", 1, {"", nullptr, nullptr}},
        {",,", 3, {"", "", ""}},
        {"GRADE,\"01\"x,Desc", -1, {}},
        {"GRADE,01,\"Desc\"x", 3, {"GRADE", "01", "Desc\"x"}},  // the Desc column is never scanned
    };
    // Works on an array copy because split_columns takes a writable char*, which a string literal
    // must not be passed as. strcpy checks no size, so a new case has to fit 128 bytes with its
    // NUL.
    for (const ColumnCase& c : cases) {
        char text[128];
        std::strcpy(text, c.line);
        char* columns[CODE_FILE_COLUMNS] = {};
        // Has to be an ASSERT: a wrong count would make the loop below compare columns that were
        // never set. For a refused line found is -1, so the loop does not run at all.
        ASSERT_EQ(split_columns(text, columns), c.found) << c.line;
        for (int i = 0; i < c.found; ++i) EXPECT_STREQ(columns[i], c.columns[i]) << c.line << " column " << i;
    }
}

using ValidEntries = RefdataTest;

TEST_F(ValidEntries, HeaderLineIsFiledUnderTheFirstField) {
    write_file("70099va.csv", "Abbrev,Code,Desc\n");
    EXPECT_EQ(load_valid_entries_output(), MSG_HEADER_ONLY);
    // Abbrev names no field, so the header is treated like any other line and its second column
    // becomes an entry of field 0. The loader does not skip headers.
    EXPECT_EQ(entries(field_def(0).list), Codes{"Code"});
    // A field without codes keeps a null items pointer, so count has to be looked at before items.
    EXPECT_EQ(field_def(1).list.items, nullptr);
    EXPECT_EQ(field_def(2).list.count, 0u);
}

// Quoted columns with commas, a trailing blank, a code listed twice, an abbreviation in the
// wrong case, a line without a description, lines without a code or with a misplaced quote.
TEST_F(ValidEntries, FilesEveryCodeUnderItsFieldInFileOrder) {
    copy_fixture("mixedva.csv", "70099va.csv");
    // The 8 entries are the 2, 5 and 1 codes checked below. Their lengths add up to 21, and 21 + 8
    // * 4 = 53.
    EXPECT_EQ(load_valid_entries_output(),
              "Loading Valid Entries\nFinished Reading 8 Valid Entries.\nValid Entries need 53 bytes of memory. 0 "
              "Reallocations were made\n\n");
    EXPECT_EQ(entries(field_def(0).list), (Codes{"Code", "LOW"}));
    // Duplicates stay: A1 appears twice, at its places in the file. The comma inside quotes and
    // the blank after B are part of the codes.
    EXPECT_EQ(entries(field_def(1).list), (Codes{"A1", "A,B", "B ", "A1", "A10"}));
    EXPECT_EQ(entries(field_def(2).list), Codes{"N1"});
    for (int i = 0; i < 3; ++i) {
        const EntryList& list = field_def(i).list;
        // Cutting the list is not counted as a reallocation, as the message above still reports 0.
        EXPECT_EQ(list.capacity, list.count) << "cut to its count";
        EXPECT_NE(list_index_of(list), nullptr) << "indexed after loading";
    }
    const EntryList& code = field_def(1).list;
    // The length argument is part of the match. "B " is found only with its blank, and "A" is not
    // found although A1, A10 and "A,B" begin with it.
    EXPECT_EQ(list_contains(code, "B ", 2), 1);
    EXPECT_EQ(list_contains(code, "B", 1), 0);
    EXPECT_EQ(list_contains(code, "A", 1), 0);
}

// An empty first column names no field, so its code goes to the first field, whatever the
// line before it named.
TEST_F(ValidEntries, EmptyAbbreviationFilesUnderTheFirstField) {
    // The nameless line stands between two CODE lines, so a remembered CODE would wrongly claim
    // Z9, and a memory left stale by that line would misfile C2.
    write_file("70099va.csv", "CODE,C1,x\n,Z9,x\nCODE,C2,x\n");
    load_valid_entries_output();
    EXPECT_EQ(entries(field_def(0).list), Codes{"Z9"});
    EXPECT_EQ(entries(field_def(1).list), (Codes{"C1", "C2"}));
}

// Abbreviations around the length of the loader's memory of the last field name (16
// characters and its NUL) name no field, and are read without writing past that memory.
TEST_F(ValidEntries, AbbreviationsLongerThanAFieldNameFileUnderTheFirstField) {
    // The lengths 15 to 18 lie on both sides of the 16 characters that fit. The closing CODE line
    // shows that a real field name is still recognised after the long ones.
    write_file("70099va.csv", std::string(15, 'A') + ",L15,x\n" + std::string(16, 'B') + ",L16,x\n" +
                                  std::string(17, 'C') + ",L17,x\n" + std::string(18, 'D') + ",L18,x\nCODE,C1,x\n");
    load_valid_entries_output();
    EXPECT_EQ(entries(field_def(0).list), (Codes{"L15", "L16", "L17", "L18"}));
    EXPECT_EQ(entries(field_def(1).list), Codes{"C1"});
}

TEST_F(ValidEntries, LineEndsAreNeverPartOfACode) {
    // From C2 on the code is the last column, so a leftover carriage return would become part of
    // it. The lines cover CR LF, LF alone, a doubled CR and a last line that ends in CR without a
    // newline.
    write_file("70099va.csv", "CODE,C1,Desc\r\nCODE,C2\r\nCODE,C3\nCODE,C4\r\r\nCODE,C5\r");
    load_valid_entries_output();
    EXPECT_EQ(entries(field_def(1).list), (Codes{"C1", "C2", "C3", "C4", "C5"}));
}

TEST_F(ValidEntries, InputEndsAtControlZ) {
    // The literal is split after \x1A because a hex escape takes in every hex digit that follows,
    // and the C of CODE is one.
    write_file("70099va.csv", "CODE,C1,Desc\n\x1A" "CODE,C2,Desc\n");
    load_valid_entries_output();
    EXPECT_EQ(entries(field_def(1).list), Codes{"C1"});
}

// The characters of a line beyond the 4094th are skipped with the rest of that line, so the
// tail of a long line never becomes a line (and a code of the first field) of its own.
TEST_F(ValidEntries, OverlongLineKeepsItsFirst4094Characters) {
    // "CODE,LONG," is 10 characters, so 4084 fillers bring head to exactly 4094 and the appended
    // ",ID,TAIL" starts just past the limit.
    const std::string head = "CODE,LONG," + std::string(4094 - 10, 'd');
    write_file("70099va.csv", head + ",ID,TAIL\nNOTE,N1,Desc\n");
    load_valid_entries_output();
    // Read as a line of its own, ",ID,TAIL" would have an empty first column and file ID here, so
    // a count of 0 proves the tail was dropped.
    EXPECT_EQ(field_def(0).list.count, 0u);
    EXPECT_EQ(entries(field_def(1).list), Codes{"LONG"});
    EXPECT_EQ(entries(field_def(2).list), Codes{"N1"});
}

TEST_F(ValidEntries, ThreeHundredGradesGrowTheListTwice) {
    // Set before the load, because the file name and the field table both depend on the active
    // kit: the same loader now reads 71062va.csv.
    active_kit = contract::kit;
    copy_fixture("grade300va.csv", "71062va.csv");
    // The header's "Code" adds 8 bytes and 300 three-character codes add 7 each: 8 + 2100 = 2108.
    // The header also makes the count 301 rather than 300.
    EXPECT_EQ(load_valid_entries_output(),
              "Loading Valid Entries\nFinished Reading 301 Valid Entries.\nValid Entries need 2108 bytes of memory. 2 "
              "Reallocations were made\n\n");
    const EntryList& grade = field_def(contract::GRADE).list;
    // Stops the test on a wrong count, since the loop below indexes 300 items without checking.
    ASSERT_EQ(grade.count, 300u);
    EXPECT_EQ(grade.capacity, 300u);
    for (uint32_t i = 0; i < 300; ++i) {
        char code[8];
        std::snprintf(code, sizeof code, "%03u", i + 1);
        ASSERT_STREQ(grade.items[i], code);
    }
    EXPECT_EQ(entries(field_def(contract::RECID).list), Codes{"Code"});
}

// EXPECT_EXIT runs its statement in a child process, so the exit does not end the test and several
// can follow one another. The pattern is matched against stderr, and its leading ^ shows that
// nothing was written there before the expected text.
TEST_F(ValidEntries, MissingFileEndsTheRun) {
    EXPECT_EXIT(load_valid_entries(), testing::ExitedWithCode(255), "^Can't open: 70099va.csv\n");
    run_settings.batch_mode = true;
    EXPECT_EXIT(load_valid_entries(), testing::ExitedWithCode(IERR_FINPUT), "^[0-9]{8} #{13} ");
}

TEST_F(ValidEntries, BatchModePrintsNothing) {
    run_settings.batch_mode = true;
    write_file("70099va.csv", "Abbrev,Code,Desc\nCODE,C1,Desc\n");
    // Only the messages are dropped; the next check shows that the codes are still filed.
    EXPECT_EQ(load_valid_entries_output(), "");
    EXPECT_EQ(entries(field_def(1).list), Codes{"C1"});
}

using CodeLists = RefdataTest;

TEST_F(CodeLists, LoadsBothListsWithTheirMessages) {
    // These two files fill one list each, so the first column does not choose where a code goes.
    // The header line again counts as an entry.
    write_file("postcode.csv", "District,Code,Desc\nAB,AB1,Aberdeen\n");
    write_file("subjcode.csv", "F,F100,Chemistry\nF,F300,Physics\nF,F100,Twice\n");
    testing::internal::CaptureStdout();
    load_postcodes();
    load_subject_codes();
    std::fflush(stdout);
    // AB1 needs 7 bytes and Code 8, giving 15; three four-character codes give 24.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Loading POSTCODEs\nFinished Reading 2 POSTCODEs.\nPOSTCODEs need 15 bytes of memory. 0 Reallocations "
              "were made\n\n"
              "Loading SUBJCODEs\nFinished Reading 3 SUBJCODEs.\nSUBJCODEs need 24 bytes of memory. 0 Reallocations "
              "were made\n\n");
    EXPECT_EQ(entries(postcode_list), (Codes{"Code", "AB1"}));
    EXPECT_EQ(entries(subject_list), (Codes{"F100", "F300", "F100"}));
    EXPECT_EQ(subject_list.capacity, 3u);
    EXPECT_NE(list_index_of(subject_list), nullptr);
    EXPECT_EQ(list_contains(subject_list, "F300", 4), 1);
    // The header's word is accepted as a postcode like any other entry.
    EXPECT_EQ(list_contains(postcode_list, "Code", 4), 1);
}

TEST_F(CodeLists, WorkingDirectoryComesBeforeTheCodeDirectory) {
    std::filesystem::create_directory("codes");
    write_file("codes/subjcode.csv", "F,FROMDIR,x\n");
    // The folder is joined to the file name as it stands, so it must end in its own slash.
    std::snprintf(run_settings.code_dir, sizeof run_settings.code_dir, "codes/");
    run_settings.batch_mode = true;
    load_subject_codes();
    EXPECT_EQ(entries(subject_list), Codes{"FROMDIR"});
    // Emptied so that the second check sees only what the second load files.
    list_release(subject_list);

    // Both places now hold the file, and HERE shows which one wins.
    write_file("subjcode.csv", "F,HERE,x\n");
    load_subject_codes();
    EXPECT_EQ(entries(subject_list), Codes{"HERE"});
}

TEST_F(CodeLists, NotFoundInEitherPlaceNamesThePlainFile) {
    std::filesystem::create_directory("codes");
    write_file("codes/subjcode.csv", "F,F100,x\n");
    // No separator is inserted: "codes" + "subjcode.csv" names no file.
    std::snprintf(run_settings.code_dir, sizeof run_settings.code_dir, "codes");
    EXPECT_EXIT(load_subject_codes(), testing::ExitedWithCode(255), "^Can't open: subjcode.csv\n");
    EXPECT_EXIT(load_postcodes(), testing::ExitedWithCode(255), "^Can't open: postcode.csv\n");
}

// In batch mode only the batch record of the internal error is written.
TEST_F(CodeLists, MissingFileEndsTheRunWithoutAMessageInBatchMode) {
    run_settings.batch_mode = true;
    EXPECT_EXIT(load_postcodes(), testing::ExitedWithCode(IERR_FINPUT), "^[0-9]{8} #{13} ");
    EXPECT_EXIT(load_subject_codes(), testing::ExitedWithCode(IERR_FINPUT), "^[0-9]{8} #{13} ");
}

// A code file that opens but cannot be read (here a folder) ends the run; the message
// naming it is left out in batch mode.
TEST_F(CodeLists, FailedReadEndsTheRun) {
    // Calls the reader directly, past the loaders' own way of opening files. On Linux fopen opens
    // a folder for reading and only the read fails. The callback is empty because no line is
    // expected to reach it.
    const auto read_folder = [] {
        read_code_file(std::fopen(".", "r"), "subjcode.csv", [](const char*, const char*) {});
    };
    EXPECT_EXIT(read_folder(), testing::ExitedWithCode(255), "^Can't read: subjcode.csv\n");
    run_settings.batch_mode = true;
    EXPECT_EXIT(read_folder(), testing::ExitedWithCode(IERR_FINPUT), "^[0-9]{8} #{13} ");
}

TEST_F(CodeLists, CombinedPathOverTheNameLimitIsNotTried) {
    // 250 characters of folder names and the 12 of the file name make 262.
    std::string dir;
    for (int i = 0; i < 5; ++i) dir += std::string(49, 'd') + "/";
    std::filesystem::create_directories(dir);
    // The file really exists at the long path, so only the length limit can explain why it is not
    // found.
    write_file(dir + "subjcode.csv", "F,F100,x\n");
    std::snprintf(run_settings.code_dir, sizeof run_settings.code_dir, "%s", dir.c_str());
    EXPECT_EXIT(load_subject_codes(), testing::ExitedWithCode(255), "^Can't open: subjcode.csv\n");
}

// A folder name and file name of 255 characters together are tried; of 256 they are not,
// even where the name cut to 255 would find a file.
TEST_F(CodeLists, CombinedPathIsTriedUpToTheNameLimit) {
    for (const std::size_t length : {255u, 256u}) {
        // The two folders of 100 and their slashes take 202 characters. For 255 the third name is
        // 40 long, making the folder part 243, and the 12 of subjcode.csv complete it.
        const std::string dir = std::string(100, 'a') + "/" + std::string(100, 'b') + "/" +
                                std::string(length - 12 - 202 - 1, 'c') + "/";
        std::filesystem::create_directories(dir);
        write_file(dir + "subjcode.csv", "F,F100,x\n");
        // This is the name the 256-character path would have if cut to 255. Loading it would
        // succeed, and the expected exit would not happen.
        write_file(dir + "subjcode.cs", "F,F100,x\n");
        std::snprintf(run_settings.code_dir, sizeof run_settings.code_dir, "%s", dir.c_str());
        ASSERT_EQ(dir.size() + std::strlen("subjcode.csv"), length);
        // Batch mode only keeps the successful load quiet. It must be off again for the 256 round,
        // which expects the message and exit code 255.
        if (length == 255) {
            run_settings.batch_mode = true;
            load_subject_codes();
            EXPECT_EQ(entries(subject_list), Codes{"F100"});
            list_release(subject_list);
            run_settings.batch_mode = false;
        } else {
            EXPECT_EXIT(load_subject_codes(), testing::ExitedWithCode(255), "^Can't open: subjcode.csv\n");
        }
    }
}

TEST_F(CodeLists, FolderWithTheFileNameIsRefused) {
    std::filesystem::create_directory("postcode.csv");
    run_settings.batch_mode = true;
    // The empty pattern matches any output, so only the exit code is checked here.
    EXPECT_EXIT(load_postcodes(), testing::ExitedWithCode(IERR_FINPUT), "");
}

using ReferenceData = RefdataTest;

// The output is captured as one string across all four loads, so the comparison fixes their order
// as well as their texts.
TEST_F(ReferenceData, LoadsInItsFixedOrder) {
    run_settings.explain = true;
    // The length 8 is needed because the literal begins with NUL bytes and would otherwise give an
    // empty string. The two numbers are stored high byte first: 1, as in the message, then 0x2711
    // = 10001, the number looked up at the end.
    write_file("70099.bin", std::string("\0\0\0\1\0\0\x27\x11", 8) + std::string(32, 'T'));
    write_file("postcode.csv", "A,P1,x\n");
    write_file("subjcode.csv", "A,S1,x\n");
    write_file("70099va.csv", "CODE,C1,x\n");
    testing::internal::CaptureStdout();
    load_reference_data();
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Loading 1 Error Strings...Done reading 1 strings.\n\n"
              "Loading POSTCODEs\nFinished Reading 1 POSTCODEs.\nPOSTCODEs need 6 bytes of memory. 0 Reallocations "
              "were made\n\n"
              "Loading SUBJCODEs\nFinished Reading 1 SUBJCODEs.\nSUBJCODEs need 6 bytes of memory. 0 Reallocations "
              "were made\n\n"
              "Loading Valid Entries\nFinished Reading 1 Valid Entries.\nValid Entries need 6 bytes of memory. 0 "
              "Reallocations were made\n\n");
    EXPECT_EQ(std::string(error_text(10001)), std::string(32, 'T'));
}

TEST_F(ReferenceData, StoreIsOpenedOnlyWithExplain) {
    write_file("postcode.csv", "A,P1,x\n");
    write_file("subjcode.csv", "A,S1,x\n");
    write_file("70099va.csv", "CODE,C1,x\n");
    run_settings.batch_mode = true;
    // No 70099.bin was written for this test, so the load can only succeed by leaving the store
    // alone. Looking up a text then gives an empty string, not null.
    load_reference_data();
    EXPECT_EQ(error_text_store, nullptr);
    EXPECT_STREQ(error_text(10001), "");

    run_settings.explain = true;  // a missing store is reported in batch mode too
    // The store comes first in the loading order, so the run ends before the code files are read a
    // second time.
    EXPECT_EXIT(load_reference_data(), testing::ExitedWithCode(IERR_FINPUT), "^Can't open: 70099.bin\n");
}

}  // namespace
