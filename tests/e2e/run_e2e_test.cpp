// The validation run end to end: banner, usage, switch errors, progress, report headers,
// structure errors and exit statuses, run in a fresh folder per test.
#include <gtest/gtest.h>

#include "e2e/harness.h"

namespace {

using e2e::Result;
using e2e::Workdir;

// Runs the built kit programs on small data files written into a fresh folder and compares the
// exit status, the console text and the error report with exact text. A test makes a Workdir or,
// where the reference tables are needed, a KitFolder, writes its input there, runs the program and
// then reads the report back from the same folder. Four statuses come up: 255 for an internal
// error in an interactive run, the error's own code in batch mode, 0 for a run ended by a
// structure error, and 1 for a run that finishes without counted errors.
const std::string CONTRACT = KIT_71062;
const std::string PERSON = KIT_71052;

// Expected at the start of standard error once the run gets as far as the data file. The usage
// text words its opening lines differently, so that test spells them out instead of using this
// constant.
const std::string BANNER_71062 =
    "QOVA Record Validation Program\n71062.\nValidation Rules Version 1.2\nDate written: 2005-08-10 15:49:34\n";

// A working folder holding the shipped reference data.
struct KitFolder : Workdir {
    // Where the reference data folder does not exist the copy is skipped and the folder stays
    // empty, so a test then fails on its own expectations and not in this constructor.
    KitFolder() {
        if (e2e::fs::exists(REFDATA_BUILD_DIR)) copy_from(REFDATA_BUILD_DIR);
    }
    // Runs the contract kit; the person kit has to go through run directly. The input text is what
    // the program finds on standard input, which matters to the tests that pass -b.
    Result kit(const std::vector<std::string>& args, const std::string& input = "") const {
        return run(CONTRACT, args, input, "71062");
    }
};

// A count of zero or less gives an empty string. Callers use it both for the fields of one line
// and for whole lines.
std::string repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// A comma-separated contract line with the given record identifier and 32 fields.
std::string contract_line(const std::string& recid = "71062") {
    // The identifier is the first field and 31 times ",X" adds the rest, 32 in all, the number the
    // contract kit expects. The X values are placeholders, so the tests that use this line also
    // pass -z and expect no errors from it.
    return recid + repeat(",X", 31) + "\n";
}

// The exit value -1 is seen as 255, since a process status keeps just the low eight bits. A plain
// Workdir is enough: the usage text appears without any reference data in the folder, and it goes
// to standard error while standard output stays empty.
TEST(Usage, NoArgumentsShowsUsageAndExitsMinusOne) {
    Workdir w;
    const Result r = w.run(CONTRACT, {}, "", "71062");
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err,
              "QOVA Record Validation Program. \n"
              "Validation Rules Version 1.2\n"
              "Date written: 2005-08-10 15:49:34\n"
              "Copyright (c) the QOVA validation kit developers. All rights reserved.\n"
              "Usage: 71062 <filename> [switches]\n\n"
              "Switches are:\n"
              "\t-b\tWait for keypress before exiting\n"
              "\t-e<n>\tMaximum number of errors (Default 1000)\n"
              "\t-g<n>\tCountry of Institution : England(g1), Scotland(g2),\n\t\t Wales(g3), N.Ireland(g4)\n"
              "\t-i<nnn>\tDon't validate field <nnn>\n"
              "\t-j<nnn>\tIgnore rule <nnn>\n"
              "\t-n\tIgnore all fields EXCEPT those given by -i\n"
              "\t-p<dir>\tlook for subjcode,postcode in <dir>\n"
              "\t-q\tQuiet mode\n"
              "\t-h\tError report in database input format\n"
              "\t-r\tRaw Output\n"
              "\t-tc\tInput is comma separated\n"
              "\t-tf\tInput is fixed length\n"
              "\t-v\tVerbose Output\n"
              "\t-w<nn>\tSet warning level (-w0) to include warnings in error file\n"
              "\t-x\tExplain Errors (Wide Output)\n"
              "\t-y\tAllows Data Structure Errors in data\n");
}

// The message is a part of standard error and not the whole of it, so a case may leave out the
// internal error line that follows. The program decides which kit identifier the test passes to
// run.
struct SwitchError {
    std::string program;
    std::vector<std::string> args;
    std::string message;
    int status;
};

class SwitchErrors : public ::testing::TestWithParam<SwitchError> {};

// No case creates a.csv, yet the complaint is about the switch or the name. That pins the order of
// work: the command line is checked in full before the data file is opened, and before the
// "Processing data file" line reaches standard output.
TEST_P(SwitchErrors, EndWithTheirMessageAndStatus) {
    Workdir w;
    const SwitchError& c = GetParam();
    const std::string id = c.program == CONTRACT ? "71062" : "71052";
    const Result r = w.run(c.program, c.args, "", id);
    EXPECT_EQ(r.status, c.status);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
}

// The cases sit close to the limits. The contract kit has 32 fields, so -i0 and -i33 are the
// nearest numbers outside its range, while the person kit already refuses -i24. A country must be
// a single accepted digit: -g01 is refused although -g1 is valid. A folder name of 256 characters
// is refused just as one of 300 is. A second file name is internal error #2; the switch cases that
// spell out the number expect #3.
INSTANTIATE_TEST_SUITE_P(
    Interactive, SwitchErrors,
    ::testing::Values(
        SwitchError{CONTRACT, {"a.csv", "b.csv"}, "Too many input files: b.csv\n71062- Internal Error: #2\n", 255},
        SwitchError{CONTRACT, {"a.csv", "-g7"}, "Unknown command line switch: -g7\n71062- Internal Error: #3\n", 255},
        SwitchError{CONTRACT, {"a.csv", "-g"}, "Unknown command line switch: -g\n", 255},
        SwitchError{CONTRACT, {"a.csv", "-g01"}, "Unknown command line switch: -g01\n", 255},
        SwitchError{CONTRACT, {"a.csv", "-tx"}, "Unknown command line switch: -tx\n", 255},
        SwitchError{CONTRACT, {"a.csv", "-k"}, "Unknown command line switch: -k\n", 255},
        SwitchError{CONTRACT, {"a.csv", "-"}, "Unknown command line switch: -\n", 255},
        SwitchError{CONTRACT, {"a.csv", "-i0"}, "Field number out of range 0\n71062- Internal Error: #3\n", 255},
        SwitchError{CONTRACT, {"a.csv", "-i33"}, "Field number out of range 33\n", 255},
        SwitchError{PERSON, {"a.csv", "-i24"}, "Field number out of range 24\n71052- Internal Error: #3\n", 255},
        SwitchError{CONTRACT, {"a.csv", "-p" + std::string(300, 'd')}, "Name too long", 255},
        SwitchError{CONTRACT, {"a.csv", "-p" + std::string(256, 'd')}, "Name too long", 255},
        SwitchError{CONTRACT, {std::string(300, 'n') + ".csv"}, "Name too long", 255}));

// The first run passes 64 rules, 26901 to 26964, and checks just that the message is absent,
// because the missing a.csv ends that run anyway. The same list then grows by one rule to reach
// the refusal. The message has no line feed of its own, so the internal error text follows its
// full stop directly.
TEST(SwitchErrors, SixtyFifthIgnoredRuleFails) {
    Workdir w;
    std::vector<std::string> args{"a.csv"};
    for (int i = 0; i < 64; ++i) args.push_back("-j" + std::to_string(26901 + i));
    Result r = w.run(CONTRACT, args, "", "71062");
    EXPECT_EQ(r.err.find("Too many rules"), std::string::npos);  // 64 are accepted
    args.push_back("-j27000");
    r = w.run(CONTRACT, args, "", "71062");
    EXPECT_EQ(r.status, 255);
    EXPECT_NE(r.err.find("Too many rules to ignore.71062- Internal Error: #3\n"), std::string::npos) << r.err;
}

// With -f3 the status is the error code itself, 3, and not 255, and the fixed marker line with
// that code replaces the readable message. The -f3 stands ahead of the failing switch in each
// list. The last list holds 65 rules, 26901 to 26965, one more than is accepted.
TEST(SwitchErrors, BatchModeSuppressesTheMessage) {
    Workdir w;
    std::vector<std::string> many_rules{"-f3", "a.csv"};
    for (int i = 0; i < 65; ++i) many_rules.push_back("-j" + std::to_string(26901 + i));
    for (const std::vector<std::string>& args : {std::vector<std::string>{"-f3", "a.csv", "-g9"},
                                                 std::vector<std::string>{"-f3", "a.csv", "-i99"},
                                                 std::vector<std::string>{"-f3", "a.csv", "-k"},
                                                 std::vector<std::string>{"-f3", "a.csv", "-p" + std::string(256, 'd')},
                                                 many_rules}) {
        const Result r = w.run(CONTRACT, args, "", "71062");
        EXPECT_EQ(r.status, 3) << args.back();
        EXPECT_EQ(r.err, "00000000 #############    ### ######## 3      ####   #\n") << args.back();
    }
}

// The name of the data file is announced on standard output before the attempt to open it, so that
// line is present even though the run fails. The banner and the reason go to standard error.
TEST(DataFile, MissingFileIsAnInputError) {
    KitFolder w;
    const Result r = w.kit({"nofile.csv"});
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.out, "Processing data file nofile.csv.\n");
    EXPECT_EQ(r.err, BANNER_71062 + "Can't open: nofile.csv\n71062- Internal Error: #4\n");
}

// One switch is enough to avoid the usage text, so the run goes on to open a file whose name was
// not given, and the message ends right after the colon and space.
TEST(DataFile, OnlySwitchesOpensTheEmptyName) {
    KitFolder w;
    const Result r = w.kit({"-q"});
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.err, BANNER_71062 + "Can't open: \n71062- Internal Error: #4\n");
}

// On POSIX systems a folder can often be opened for reading without an error, so a successful open
// is not enough to accept the name as a data file.
TEST(DataFile, AFolderIsRefusedLikeAMissingFile) {
    KitFolder w;
    e2e::fs::create_directory(w / "data.csv");
    const Result r = w.kit({"data.csv"});
    EXPECT_EQ(r.status, 255);
    EXPECT_NE(r.err.find("Can't open: data.csv\n71062- Internal Error: #4\n"), std::string::npos);
}

// 120 lines make two full rows of 50 marks and one of 20. The number before a row is the count of
// lines already marked, hence 0, 50 and 100. The second search, for one more dot, shows that the
// last row holds 20 marks and no more.
TEST(Progress, OneMarkPerLineWithANumberEveryFifty) {
    KitFolder w;
    w.write("d.csv", repeat(contract_line(), 120));
    const Result r = w.kit({"d.csv", "-z"});
    EXPECT_EQ(r.status, 1);
    const std::string marks = "\n00000000: " + std::string(50, '.') + "\n00000050: " + std::string(50, '.') +
                              "\n00000100: " + std::string(20, '.');
    EXPECT_NE(r.out.find(marks), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find(marks + "."), std::string::npos);
}

TEST(Progress, QuietWritesNoMarks) {
    KitFolder w;
    w.write("d.csv", repeat(contract_line(), 3));
    const Result r = w.kit({"d.csv", "-z", "-q"});
    EXPECT_EQ(r.out.find("00000000: "), std::string::npos);
}

// The switches are added to a fixed "d.csv -z -q", and the header is the entire expected content
// of the report, not a part of it.
struct HeaderCase {
    std::vector<std::string> switches;
    std::string header;
};

class ReportHeader : public ::testing::TestWithParam<HeaderCase> {};

// The data line gives no errors under -z, so whatever the report holds is its header. Comparing
// the whole file also catches a stray line after it.
TEST_P(ReportHeader, HasTheLayoutOfItsMode) {
    KitFolder w;
    w.write("d.csv", contract_line());
    std::vector<std::string> args{"d.csv", "-z", "-q"};
    args.insert(args.end(), GetParam().switches.begin(), GetParam().switches.end());
    const Result r = w.kit(args);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(w.read("71062.err"), GetParam().header);
}

// -x names the text column in the header and -h widens the line by 96 spaces; given together, both
// effects show. -r leaves the report empty, and it wins over -h, since the last case expects no
// header either.
INSTANTIATE_TEST_SUITE_P(
    Modes, ReportHeader,
    ::testing::Values(
        HeaderCase{{}, "\n\nRecord   ID               Fld Abbrev   Error  Sev.  Data\n"},
        HeaderCase{{"-x"}, "\n\nRecord   ID               Fld Abbrev   Error  Sev. Error Text" + std::string(24, ' ') +
                               "Data\n"},
        HeaderCase{{"-h"}, "\n\nRecord   ID               Fld Abbrev   Error  Sev. " + std::string(96, ' ') + "Data\n"},
        HeaderCase{{"-h", "-x"}, "\n\nRecord   ID               Fld Abbrev   Error  Sev. Error Text                       " +
                                     std::string(96, ' ') + "Data\n"},
        HeaderCase{{"-r"}, ""},
        HeaderCase{{"-r", "-h"}, ""}));

// The third digit of the identifier changes from 0 to 1, giving 71162. The old name must not exist
// as well, and the totals on the console have to name the new file.
TEST(ReportHeader, G6RenamesTheReportAndRunInformation) {
    KitFolder w;
    w.write("d.csv", contract_line());
    const Result r = w.kit({"d.csv", "-z", "-q", "-g6"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(w.exists("71162.err"));
    EXPECT_FALSE(w.exists("71062.err"));
    EXPECT_NE(r.out.find("\n0 Errors in 71162.err\n0 Warnings in 71162.err\n"), std::string::npos) << r.out;
}

struct StructureCase {
    std::string name;
    std::string data;
    std::string message;  // as the error report shows it after "Data Structure Error "
    std::vector<std::string> extra;
};

class StructureErrors : public ::testing::TestWithParam<StructureCase> {};

// The detail goes to the report, while standard error gets a notice pointing to it. The run stops
// at the faulty line, so the closing "Complete." text must be missing from the console.
TEST_P(StructureErrors, EndTheRunWithStatusZero) {
    KitFolder w;
    const StructureCase& c = GetParam();
    w.write("d.csv", c.data);
    std::vector<std::string> args{"d.csv", "-q", "-z"};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const Result r = w.kit(args);
    EXPECT_EQ(r.status, 0);
    const std::string report = w.read("71062.err");
    // After the header's last line, a line feed of its own starts the structure-error line.
    const std::string line = "Data\n\nd.csv            Line 00000002: Data Structure Error " + c.message + "\n";
    // Compares the end of the report. Taking the smaller of the two sizes keeps the subtraction
    // from wrapping when the report is shorter than the expected line; the whole report is then
    // compared and shown in the failure.
    EXPECT_EQ(report.substr(report.size() - std::min(report.size(), line.size())), line) << report;
    EXPECT_NE(r.err.find("\nd.csv            Line 00000002: Data Structure Error, please see error file. \n"),
              std::string::npos);
    EXPECT_EQ(r.out.find("Complete."), std::string::npos);
}

// Apart from the fault under test the lines are well formed: the quote, tab and high byte cases
// still have 32 fields. The tab follows the six characters "71062,", which makes it position 7,
// and the high byte follows one more, position 8. A fixed length record has 126 characters, so 5 +
// 120 = 125 leaves the last field incomplete and 31 full ones, and 5 + 50 = 55 fills 12.
INSTANTIATE_TEST_SUITE_P(
    Lines, StructureErrors,
    ::testing::Values(
        StructureCase{"ShortLine", contract_line() + "71062,X,X\n" + contract_line(), "Only 3 fields in Line 00000002\n", {}},
        StructureCase{"OneFieldShort", contract_line() + "71062" + repeat(",X", 30) + "\n", "Only 31 fields in Line 00000002\n",
                      {}},
        StructureCase{"MisplacedQuote", contract_line() + "71062,\"A\"B" + repeat(",X", 30) + "\n",
                      "Illegal character (\") in Data File\n", {}},
        StructureCase{"EmptyLine", contract_line() + "\n" + contract_line(), "Zero length line(ln= 00000002) in Data File.",
                      {}},
        StructureCase{"Tab", contract_line() + "71062,\tX" + repeat(",X", 30) + "\n",
                      "\nIllegal character (\t) in Data File, Line 2 at position 7.\nProcessing terminated due to illegal character.\n",
                      {}},
        StructureCase{"HighByte", contract_line() + "71062,X\x80" + repeat(",X", 30) + "\n",
                      "\nIllegal character (\x80) in Data File, Line 2 at position 8.\nProcessing terminated due to illegal character.\n",
                      {}},
        StructureCase{"FixedShortLine", std::string(126, 'X') + "\n" + "71062" + std::string(50, 'X') + "\n",
                      "Only 12 full field(s) in Line 00000002\n", {"-tf"}},
        StructureCase{"FixedOneCharacterShort", std::string(126, 'X') + "\n" + "71062" + std::string(120, 'X') + "\n",
                      "Only 31 full field(s) in Line 00000002\n", {"-tf"}}),
    e2e::case_name);

// The short second line and the empty third are both reported, so the run went on past the first
// of them. The status is the 1 of a run without counted errors, not the 0 that the same faults
// give without -y.
TEST(StructureErrors, AllowedWithYAndTheRunGoesOn) {
    KitFolder w;
    w.write("d.csv", contract_line() + "71062,X\n" + "\n" + contract_line());
    const Result r = w.kit({"d.csv", "-q", "-z", "-y"});
    EXPECT_EQ(r.status, 1);
    const std::string report = w.read("71062.err");
    EXPECT_NE(report.find("Line 00000002: Data Structure Error Only 2 fields in Line 00000002\n"), std::string::npos);
    EXPECT_NE(report.find("Line 00000003: Data Structure Error Zero length line(ln= 00000003) in Data File.\n"),
              std::string::npos);
}

// A clean record in tab-separated form with one value too many: the surplus tab starts no
// field but still ends the last field's value, so no rule sees the surplus.
TEST(StructureErrors, SurplusTabEndsTheLastTabSeparatedValue) {
    KitFolder w;
    const std::string all = e2e::read_file(e2e::fs::path(EXAMPLES_DIR) / "71062_example.csv");
    std::string line = all.substr(0, all.find('\n'));
    for (char& c : line)
        if (c == ',') c = '\t';
    w.write("d.txt", line + "\tZZ\n");
    // -z is left out on purpose: the rules have to look at the values for this test to show
    // anything. A last value that still carried the tab and ZZ could then be reported under its
    // field's name.
    const Result r = w.kit({"d.txt", "-q", "-tt", "-y", "-r"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("\n0 Errors in 71062.err\n"), std::string::npos) << r.out;
    EXPECT_EQ(w.read("71062.err").find("CCPROP3"), std::string::npos);
}

TEST(StructureErrors, VariantRecordMayBeShort) {
    KitFolder w;
    // The same three fields under the identifier 71062 are the ShortLine case above and end the
    // run with status 0. Here the third character is 1 instead of 0, and the short line is
    // accepted.
    w.write("d.csv", "71162,X,X\n");
    EXPECT_EQ(w.kit({"d.csv", "-q", "-z"}).status, 1);
}

TEST(StructureErrors, WaitForKeyAfterEachWithYB) {
    KitFolder w;
    w.write("d.csv", "\n\n" + contract_line());
    // Two structure errors and the end of the run each read one character.
    const Result r = w.kit({"d.csv", "-q", "-z", "-y", "-b"}, "abc");
    EXPECT_EQ(r.status, 1);
}

// -b reads one character from standard input at each wait: after each structure error under
// -y, after the structure error that ends a run, at an internal error and at the end of the run.
TEST(WaitForKey, ReadsOneCharacterAtEachWait) {
    struct Case {
        const char* name;
        std::string data;
        std::vector<std::string> args;
        // Must be at least 1: the run with too few keys builds a string of waits - 1 characters,
        // and as the type is unsigned a 0 would wrap to a huge length.
        std::size_t waits;
        int status;
    };
    const Case cases[] = {
        {"EndOfRun", contract_line(), {"d.csv", "-q", "-z", "-b"}, 1, 1},
        {"StructureErrorsUnderY", "\n\n" + contract_line(), {"d.csv", "-q", "-z", "-y", "-b"}, 3, 1},
        {"StructureError", "\n" + contract_line(), {"d.csv", "-q", "-z", "-b"}, 1, 0},
        {"InternalError", "", {"missing.csv", "-q", "-b"}, 1, 255},
    };
    for (const Case& c : cases) {
        KitFolder w;
        // Empty data means no data file at all, which is what the internal error case needs.
        if (!c.data.empty()) w.write("d.csv", c.data);
        // The list starts with the program itself, in the place of argv[0], before the switches of
        // the case.
        std::vector<std::string> words{CONTRACT};
        words.insert(words.end(), c.args.begin(), c.args.end());
        int status = -1;
        // One character fewer than its waits: the run is still waiting, however long it is given.
        EXPECT_FALSE(w.ends_with_keys(CONTRACT, words, std::string(c.waits - 1, 'k'), std::chrono::milliseconds(300),
                                      &status))
            << c.name;
        // The second run starts afresh in the same folder with just enough keys. The 60 seconds
        // are an upper limit for slow machines, and the status checked afterwards is the one from
        // this run.
        EXPECT_TRUE(w.ends_with_keys(CONTRACT, words, std::string(c.waits, 'k'), std::chrono::seconds(60), &status))
            << c.name;
        EXPECT_EQ(status, c.status) << c.name;
    }
}

TEST(Lines, LongLineIsReadInPiecesOf4094) {
    KitFolder w;
    // 4094 + 4094 + 12 characters: three lines, the first two pieces of the same text line.
    w.write("d.csv", std::string(8200, 'A') + "\n");
    const Result r = w.kit({"d.csv", "-z", "-y"});
    EXPECT_EQ(r.status, 1);
    // -q is left out above because the marks are the evidence: one text line of 8200 characters
    // has to show three of them.
    EXPECT_NE(r.out.find("\n00000000: ..."), std::string::npos) << r.out;
}

TEST(Lines, NulEndsTheLineText) {
    KitFolder w;
    // The length 3 is needed because a string built from the bare literal would stop at its NUL.
    // The bytes after the NUL would be illegal characters if they were read as text, as the
    // HighByte case shows for \x80, and would end the run with status 0.
    w.write("d.csv", contract_line().substr(0, contract_line().size() - 1) + std::string("\0\x01\x80", 3) + "\n");
    const Result r = w.kit({"d.csv", "-q", "-z"});
    EXPECT_EQ(r.status, 1) << w.read("71062.err");
}

// The first line ends in CR LF, the second in a line feed, and the \x1A after it ends the input.
// Exactly two marks are expected, so the text behind it, with its illegal \x01, must not be read
// as a third line.
TEST(Lines, CarriageReturnLineEndsAndCtrlZ) {
    KitFolder w;
    w.write("d.csv", contract_line().substr(0, contract_line().size() - 1) + "\r\n" + contract_line() + "\x1A" +
                         "garbage\x01\n");
    const Result r = w.kit({"d.csv", "-z"});
    EXPECT_EQ(r.status, 1) << w.read("71062.err");
    EXPECT_NE(r.out.find("00000000: .."), std::string::npos);
    EXPECT_EQ(r.out.find("00000000: ..."), std::string::npos);
}

// Lines with a NUL byte before more fields, an illegal character, quotes and a lone carriage
// return, placed after some 262,000 bytes of clean lines of which a varying number end in
// CR LF: they fall on every place of the reader's buffers, and wherever they fall the run
// reports the same.
TEST(Lines, ReadAlikeWhereverTheyFallInTheInput) {
    KitFolder w;
    const std::string clean = "71062,0012,M,XX00120000014,C0001,1,1,1,100.0,1,01,1,01,100.0,01,I10,XXXXXXX,1,01,01,XXXX,"
                              "20000101,99991231,2A,01,100.0,XX,XX,XXXXX,XX,XX,XXXXX";
    // The literal is split after \x01 because a hexadecimal escape takes every hex digit that
    // follows, and the 01 of the value would become part of it. The NUL is added with an explicit
    // length for a similar reason: a plain literal would end there.
    const std::string hostile = "71062,0012,M,XX001200" + std::string("\0", 1) + "00014,C0001,1,1,1,100.0,1,01\n" +
                                "71062,0012,M,XX00120000014,C00\x01" "01,1,1,1,100.0,1\r\n" +
                                "71062,0012,\"M\",XX00120000014,\"C0,001\",1,1,1\n" + "71062,00\r12,M,XX\r\n";
    std::string first_report, first_out;
    // Runs with 0 line ends in CR LF first, then with 280, 286 and so on up to 454. Each CR adds
    // one byte, so the hostile lines move by that many bytes while their record numbers stay the
    // same.
    for (std::size_t ends = 0; ends < 460; ends = ends == 0 ? 280 : ends + 6) {
        std::string data;
        for (std::size_t line = 0; line < 1830; ++line) data += clean + (line < ends ? "\r\n" : "\n");
        w.write("d.csv", data + hostile);
        const Result r = w.kit({"d.csv", "-q", "-y", "-e0", "-w0"});
        const std::string report = w.read("71062.err");
        std::string out = r.out;  // but the line of the seconds elapsed
        const std::size_t elapsed = out.find(" seconds elapsed.");
        // Cuts from the line feed before the elapsed seconds up to the one after them, because the
        // clock may differ between runs that must otherwise print the same.
        if (elapsed != std::string::npos) out.erase(out.rfind('\n', elapsed), out.find('\n', elapsed) - out.rfind('\n', elapsed));
        if (ends == 0) {
            first_report = report;
            first_out = out;
            // The first hostile line follows 1830 clean ones and so is record 1831. Finding it in
            // the first report ensures that the later comparisons are not between reports that say
            // nothing.
            EXPECT_NE(report.find("00001831 "), std::string::npos) << report;
        } else {
            EXPECT_EQ(report, first_report) << ends << " lines end in CR LF";
            EXPECT_EQ(out, first_out) << ends << " lines end in CR LF";
        }
    }
}

// If the unfinished last line were dropped, the complete record before it would leave the status
// at 1.
TEST(Lines, LastLineWithoutLineFeedIsProcessed) {
    KitFolder w;
    w.write("d.csv", contract_line() + "71062,X");
    const Result r = w.kit({"d.csv", "-q", "-z"});
    EXPECT_EQ(r.status, 0);  // its shortness proves it was split
}

}  // namespace

namespace {

TEST(StructureErrors, ShortRecordIdentifierHasNoVariantDigit) {
    KitFolder w;
    // The second identifier is too short to have a third character: its line is no
    // standard record, whatever the line before it held.
    w.write("d.csv", contract_line() + "7,X\n");
    // Taken for a standard record, a line of 2 fields would be a structure error and the status
    // would be 0.
    EXPECT_EQ(w.kit({"d.csv", "-q", "-z"}).status, 1);
}

}  // namespace
