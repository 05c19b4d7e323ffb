// Hostile and broken inputs end to end: binary and degenerate data files, reference files
// outside their formats, damaged error-text stores, odd control files and outputs that
// cannot be written. Every run must end with a defined status and say what went wrong; no
// run may crash, hang, lose a user's file or report success with an incomplete output.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdint>
#include <fstream>

#include "e2e/harness.h"

namespace {

using e2e::Result;
using e2e::Workdir;
namespace fs = e2e::fs;

// The path goes to posix_spawn, which does not search PATH, and the program starts after the
// change into the temporary folder, so a relative path would be looked up there.
const std::string CONTRACT = KIT_71062;

// A working folder holding the shipped reference data.
struct KitFolder : Workdir {
    // Each test gets its own copy of the regular files, so it can overwrite or remove a reference
    // file without touching the shared ones. Subfolders are not copied, and when the source folder
    // does not exist the working folder simply starts empty.
    KitFolder() {
        if (fs::exists(REFDATA_BUILD_DIR)) copy_from(REFDATA_BUILD_DIR);
    }
    // Waits for the run to end. Standard input is an empty file, and the program sees "71062" as
    // its own name instead of its path.
    Result kit(const std::vector<std::string>& args) const { return run(CONTRACT, args, "", "71062"); }
    // The value of a key of a settings file as the store writes it, or "<none>".
    std::string key(const std::string& file, const std::string& section, const std::string& name) const {
        const std::string text = read(file);
        const std::size_t start = text.find("[" + section + "]\n");
        if (start == std::string::npos) return "<none>";
        // A section reaches to the next blank line or to the end of the text. The cut drops the
        // last key's line feed, so one is appended; without it, the search for the end of a value
        // could find nothing.
        const std::size_t end = text.find("\n\n", start);
        const std::string body = text.substr(start, end == std::string::npos ? std::string::npos : end - start) + "\n";
        // The leading line feed ties the match to the start of a line, so that asking for
        // "Records" does not match inside "NumberOfRecords=". The first key is found too, because
        // the header's own line feed stands before it.
        const std::size_t at = body.find("\n" + name + "=");
        if (at == std::string::npos) return "<none>";
        // Skips the line feed, the name and the equals sign. In "[Main]\nVersion=2.27\n" the match
        // is at 6, so the value starts at 6 + 2 + 7 = 15 and runs to the line feed at 19.
        const std::size_t value = at + 2 + name.size();
        return body.substr(value, body.find('\n', value) - value);
    }
};

// A comma-separated contract line of 32 fields for institution 0123.
std::string contract_line(const std::string& recid = "71062") { return recid + ",0123" + std::string(30, ',') + "\n"; }

// Deterministic bytes of every value except those listed.
std::string noise(std::size_t size, const std::string& except) {
    // The seed is fixed, so the same arguments give the same bytes on every run and a failure can
    // be repeated. `except` must leave at least one byte value over, or the loop would not end.
    std::string out;
    uint32_t state = 12345;
    while (out.size() < size) {
        state = state * 1103515245u + 12345u;
        // Takes bits 16 to 23 of the state: the low bits of a generator that wraps at a power of
        // two repeat after very few steps. The multiplication is unsigned, so its wrap-around is
        // well defined.
        const char c = static_cast<char>(state >> 16);
        if (except.find(c) == std::string::npos) out += c;
    }
    return out;
}

// The lines a read of at most 4094 characters makes of a text without carriage returns.
unsigned long pieces_of(const std::string& text) {
    unsigned long pieces = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        // The line feed belongs to its line, so an empty line has length 1 and still counts as one
        // piece. A last line without a line feed runs to the end of the text.
        std::size_t end = text.find('\n', start);
        const std::size_t length = (end == std::string::npos ? text.size() : end + 1) - start;
        // Division rounded up: 4094 characters give 8187 / 4094 = 1 piece, and 4095 give 8188 /
        // 4094 = 2.
        pieces += (length + 4093) / 4094;
        start += length;
    }
    return pieces;
}

std::size_t count_of(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    // The search moves on by one character, not by the length of `what`, so overlapping matches
    // would each count.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Both messages in one string, so a search for it also checks that they follow each other
// directly. The second names kit 71062; a test of another kit has to build its own text.
const std::string OUTPUT_INCOMPLETE =
    "The data file could not be read or an output could not be written completely.\n71062- Internal Error: #5\n";

// ---- Data files --------------------------------------------------------------------------

TEST(HostileData, BinaryFileStopsAtItsFirstIllegalByte) {
    KitFolder w;
    const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + noise(2000, "");
    w.write("data.csv", png);
    const Result r = w.kit({"data.csv", "-q"});
    // In a run without -f, status 1 means that no error was counted and 0 that some were, so 0 is
    // the expected outcome for a faulty file.
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.err.find("data.csv         Line 00000001: Data Structure Error, please see error file. \n"),
              std::string::npos);
    const std::string report = w.read("71062.err");
    EXPECT_NE(report.find("Illegal character (\x89) in Data File, Line 1 at position 1.\n"), std::string::npos);
    EXPECT_EQ(w.read("data.csv"), png);
}

TEST(HostileData, BinaryFileWithYIsReadToItsEnd) {
    KitFolder w;
    // Carriage returns are left out because pieces_of does not allow for them, and 0x1A because it
    // would end the input early.
    const std::string bytes = noise(8000, std::string("\r\x1a", 2));
    w.write("data.csv", bytes);
    const Result r = w.kit({"data.csv", "-q", "-y", "-z", "-e0"});
    EXPECT_EQ(r.status, 1);  // -z validates nothing, so no error is counted
    EXPECT_EQ(w.key("71062.INF", "Main", "NumberOfRecords"), std::to_string(pieces_of(bytes)));
    // About one byte in 254 is a line feed, so 8000 bytes make only some thirty lines. More than
    // 1000 reports therefore means that a line is reported for more than one of its bytes.
    EXPECT_GT(count_of(w.read("71062.err"), "Data Structure Error"), 1000u);
    EXPECT_GT(count_of(r.err, "please see error file"), 1000u);
}

// One data file without any text in its lines, and what the run must make of it. `switches` are
// added after "data.csv" and "-q".
struct DegenerateCase {
    std::string name;
    std::string data;
    std::vector<std::string> switches;
    int status;
    // Must be from 1 to 9: the test builds the eight-digit line number from seven zeros and this
    // one digit.
    std::size_t zero_length_lines;
    std::string records;  // NumberOfRecords when the run got to its end
};

class DegenerateData : public ::testing::TestWithParam<DegenerateCase> {};

TEST_P(DegenerateData, AreZeroLengthLines) {
    const DegenerateCase& c = GetParam();
    KitFolder w;
    w.write("data.csv", c.data);
    std::vector<std::string> args{"data.csv", "-q"};
    args.insert(args.end(), c.switches.begin(), c.switches.end());
    const Result r = w.kit(args);
    EXPECT_EQ(r.status, c.status);
    const std::string report = w.read("71062.err");
    EXPECT_EQ(count_of(report, "Data Structure Error Zero length line(ln= "), c.zero_length_lines) << report;
    EXPECT_NE(report.find("Data Structure Error Zero length line(ln= 00000001) in Data File."), std::string::npos);
    EXPECT_EQ(count_of(r.err, "please see error file"), c.zero_length_lines);
    EXPECT_EQ(w.key("71062.INF", "Flags", "DataStructureError"), "Zero length line(ln= " +
              std::string(c.zero_length_lines == 1 ? "00000001" : "0000000" + std::to_string(c.zero_length_lines)) +
              ") in Data File.");
    EXPECT_EQ(w.key("71062.INF", "Main", "NumberOfRecords"), c.records);
    EXPECT_EQ(w.read("data.csv"), c.data);
}

// "\n\r\n\n" is three lines, the middle one ended by a carriage return and a line feed. Without -y
// the run stops at the first, leaving one report and no record count; with -y it goes on to the
// end. The 5000 NUL bytes are read as 4094 and 906.
INSTANTIATE_TEST_SUITE_P(
    OnlyNulBytesOrLineEnds, DegenerateData,
    ::testing::Values(DegenerateCase{"NulBytes", std::string(5000, '\0'), {}, 0, 1, "<none>"},
                      // 5000 NUL bytes are two reads; each is a line whose text is empty.
                      DegenerateCase{"NulBytesWithY", std::string(5000, '\0'), {"-y", "-z"}, 1, 2, "2"},
                      DegenerateCase{"LineEnds", "\n\r\n\n", {}, 0, 1, "<none>"},
                      DegenerateCase{"LineEndsWithY", "\n\r\n\n", {"-y", "-z"}, 1, 3, "3"}),
    e2e::case_name);

TEST(HostileData, HundredMegabyteLineIsReadInPiecesWithBoundedMemory) {
    KitFolder w;
    // Written in blocks, so that this process stays small: a spawned child starts with it.
    const std::size_t size = (100u << 20) + 1;
    {
        // The inner block closes the stream, which flushes it, before the kit opens the file.
        std::ofstream out(w / "data.csv", std::ios::binary);
        const std::string block(1u << 20, 'A');
        for (int i = 0; i < 100; ++i) out << block;
        out << '\n';
    }
    const Result r = w.kit({"data.csv", "-q", "-z", "-e0"});
    EXPECT_EQ(r.status, 1);
    // The line is 104857600 letters and a line feed, 104857601 bytes, which makes 25613 pieces of
    // at most 4094.
    EXPECT_EQ(w.key("71062.INF", "Main", "NumberOfRecords"), std::to_string((size + 4093) / 4094));
    // The kit holds one line at a time: its peak memory stays far below the file's size.
    rusage usage{};
    // The figure is the largest of all children this process has waited for, not of the last one
    // alone. A bigger child started earlier in the same process would raise it.
    ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &usage), 0);
    EXPECT_LT(usage.ru_maxrss, 64L * 1024) << "kilobytes";
    EXPECT_EQ(fs::file_size(w / "data.csv"), size);
}

TEST(HostileData, CtrlZInTheMiddleOfALineEndsTheInput) {
    KitFolder w;
    // Everything behind the 0x1A must go unread: the bytes 0x80 and 0x01 would otherwise bring a
    // structure error, and the full contract line would raise the record count above 1.
    const std::string data = std::string("71162,0123\x1a\x80\x01 not read\n", 22) + contract_line();
    w.write("data.csv", data);
    const Result r = w.kit({"data.csv", "-q", "-z"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.find("Data Structure Error"), std::string::npos);
    EXPECT_EQ(w.key("71062.INF", "Main", "NumberOfRecords"), "1");
    // The expected checksum is the exclusive or of the bytes before the 0x1A, here 0x1F, so the
    // file must hold "31". A single byte taken from behind the 0x1A would normally change it.
    unsigned sum = 0;
    for (const char c : std::string("71162,0123")) sum ^= static_cast<unsigned char>(c);
    EXPECT_EQ(w.key("71062.INF", "Main", "Checksum"), std::to_string(sum));
}

// ---- Reference files ---------------------------------------------------------------------

TEST(HostileReference, ValidEntryLinesOverTheLimitOrOutOfFormatAreSkipped) {
    KitFolder w;
    // The line of control bytes needs its explicit length, because it starts with a NUL that would
    // otherwise end the literal. The tail of the long line has a comma too, so a total of 3 also
    // shows that it is not taken as an entry of its own.
    w.write("71062va.csv", "Abbrev,Code,Desc\n"
                           "GRADE," + std::string(10000, 'G') + ",far over the limit\n"
                           "\"GRADE\"x,1,misplaced quote\n" +
                           std::string("\0\x01\x02\xff\n", 5) +
                           "no comma\n"
                           "\n"
                           "\"GRADE\",\"G1\",\"quoted, with a comma\"\n");
    // With no data lines there is nothing to validate, so status 1 depends on the loading of the
    // reference files alone.
    w.write("data.csv", "");
    const Result r = w.kit({"data.csv", "-q"});
    EXPECT_EQ(r.status, 1);
    // The header, the first 4094 characters of the long line and the quoted line.
    EXPECT_NE(r.out.find("Finished Reading 3 Valid Entries.\nValid Entries need 4106 bytes of memory."),
              std::string::npos)
        << r.out;
}

TEST(HostileReference, BinaryCodeFilesLoadWithoutHarm) {
    KitFolder w;
    // The three files differ in what they leave out: here 0x1A may occur and end the text early,
    // the next is a single unbroken line, and the third has many lines but no early end.
    w.write("subjcode.csv", noise(100000, ""));
    w.write("postcode.csv", noise(100000, std::string("\n\x1a", 2)));  // one line of 100000 bytes
    w.write("71062va.csv", noise(100000, std::string("\x1a", 1)));
    w.write("data.csv", "");
    const Result r = w.kit({"data.csv", "-q"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("Finished Reading"), std::string::npos);
    EXPECT_NE(r.out.find("Valid Entries need"), std::string::npos);
}

// A reference file to replace by a folder, and the switch to run with.
struct FolderCase {
    std::string name;
    const char* file;  // the reference file that is a folder
    const char* switches;
};

class FolderInput : public ::testing::TestWithParam<FolderCase> {};

TEST_P(FolderInput, ReferenceFileThatIsAFolderCannotBeOpened) {
    KitFolder w;
    // The shipped file has to go first, since a folder cannot be created under a name that a file
    // holds.
    fs::remove(w / GetParam().file);
    fs::create_directory(w / GetParam().file);
    w.write("data.csv", contract_line());
    const Result r = w.kit({"data.csv", "-q", GetParam().switches});
    // Outside batch mode the fatal endings tested here share status 255. What went wrong shows
    // only in the message, where #4 stands for an input and #5 for an output.
    EXPECT_EQ(r.status, 255);
    EXPECT_NE(r.err.find(std::string("Can't open: ") + GetParam().file + "\n71062- Internal Error: #4\n"),
              std::string::npos)
        << r.err;
}

INSTANTIATE_TEST_SUITE_P(HostileReference, FolderInput,
                         ::testing::Values(FolderCase{"Postcodes", "postcode.csv", "-p/nonexistent/"},
                                           FolderCase{"ErrorTextStore", "71062.bin", "-x"}),
                         e2e::case_name);

struct StoreCase {
    std::string name;
    std::string store;
    // The first line expected on standard error; the test itself appends the internal error line
    // that follows it.
    std::string message;
};

// Four bytes, highest first; each cast keeps the low eight bits. 26901 is 0x6915 and gives 00 00
// 69 15. The braces build the string from single characters, so zero bytes stay in it.
std::string be32(uint32_t n) {
    return {static_cast<char>(n >> 24), static_cast<char>(n >> 16), static_cast<char>(n >> 8), static_cast<char>(n)};
}

class DamagedStore : public ::testing::TestWithParam<StoreCase> {};

TEST_P(DamagedStore, EndsTheRunBeforeAnyLine) {
    const StoreCase& c = GetParam();
    KitFolder w;
    w.write("71062.bin", c.store);
    w.write("data.csv", contract_line());
    const Result r = w.kit({"data.csv", "-q", "-x"});
    EXPECT_EQ(r.status, 255);
    EXPECT_NE(r.err.find(c.message + "71062- Internal Error: #4\n"), std::string::npos) << r.err;
    // The store is checked before the postcodes are loaded, so a damaged one must leave no trace
    // of that later step.
    EXPECT_EQ(r.out.find("Loading POSTCODEs"), std::string::npos);

    // In batch mode the code is the exit status and the run information file says why.
    const Result b = w.run(CONTRACT, {"-f7", "-oout.txt", "data.csv"}, "", "71062");
    // The same number 4 that the interactive run prints after "#". The -f7 also names the run's
    // files, as eight digits: 00000007.INF.
    EXPECT_EQ(b.status, 4);
    EXPECT_EQ(b.err, "00000000 #############    ### ######## 4      ####   #\n");
    EXPECT_EQ(w.key("00000007.INF", "Flags", "InternalError"), "IERR_FINPUT");
}

// The byte counts follow from the contents: 4 + 64 = 68, three numbers of 4 = 12, and 4 + 8 + 40 =
// 52. The last store is too short to hold a count at all and is reported as announcing 0 texts.
INSTANTIATE_TEST_SUITE_P(
    CountAllOnesOrCutShort, DamagedStore,
    ::testing::Values(
        StoreCase{"CountAllOnes", be32(0xFFFFFFFFu) + std::string(64, '\0'),
                  "Damaged error-text store: 4294967295 texts announced, 68 bytes found.\n"},
        StoreCase{"IndexCutShort", be32(3) + be32(26901) + be32(26902),
                  "Damaged error-text store: 3 texts announced, 12 bytes found.\n"},
        StoreCase{"TextsCutShort", be32(2) + be32(26901) + be32(26902) + std::string(40, 'T'),
                  "Damaged error-text store: 2 texts announced, 52 bytes found.\n"},
        StoreCase{"ShorterThanItsCount", "\x01\x02", "Damaged error-text store: 0 texts announced, 2 bytes found.\n"}),
    e2e::case_name);

TEST(HostileReference, StoreOfCountZeroLoadsAndEveryLookupMisses) {
    KitFolder w;
    // Four zero bytes are a complete store, unlike the two-byte one above, which is refused
    // although it is also reported with 0 texts.
    w.write("71062.bin", be32(0));
    w.write("data.csv", contract_line());
    const Result r = w.kit({"data.csv", "-q", "-x"});
    EXPECT_EQ(r.status, 0);  // the line's empty fields fail their rules
    EXPECT_EQ(r.out.find("Error Strings"), std::string::npos);
    EXPECT_NE(w.read("71062.err").find("No error for 00006"), std::string::npos);
}

TEST(HostileReference, RulesListLinesOverTheLimitOrOutOfFormat) {
    KitFolder w;
    // Each line is faulty in its own way: far too long, binary, without a message, hidden behind a
    // NUL, or with a message over the limit. The line for 26901 is well formed but ends in a
    // carriage return, and must still be found after all that precedes it.
    w.write("71062rl.csv", "Rule,Field,Severity,Type,Message\n" + std::string(100000, 'X') + "\n" +
                               noise(3000, std::string("\n\x1a", 2)) + "\n"
                               "26905,CAMPID\n" +
                               std::string(1, '\0') + "26911,CONTID,99,Error,\"hidden behind a NUL\"\n" +
                               "26901,RECID,99,Error,\"Recid bad, really\"\r\n"
                               "26906,STAFFID,99,Error,\"" + std::string(5000, 'm') + "\"\n");
    // The wrong first field breaks rule 26901, and the empty fields break the others looked for
    // below, so each of those rules gets an entry in the summary.
    w.write("data.csv", "99999,0123" + std::string(30, ',') + "\n");
    const Result r = w.run(CONTRACT, {"-f1", "-oout.txt", "data.csv"}, "", "71062");
    EXPECT_EQ(r.status, 0);
    const std::string summary = w.read("00000001.SUMMARY");
    // The comma inside the quotes belongs to the message, while the quotes and the carriage return
    // must not appear in it.
    EXPECT_NE(summary.find("Rule 26901 ( Error ) : Count of Records = 1\nRecid bad, really\n"), std::string::npos);
    EXPECT_NE(summary.find("Rule 26905 ( Error ) : Count of Records = 1\nLong Error Message not found for Rule 26905\n"),
              std::string::npos);
    EXPECT_NE(summary.find("Rule 26911 ( Error ) : Count of Records = 1\nLong Error Message not found for Rule 26911\n"),
              std::string::npos);
    // A line keeps its first 1023 characters; the message drops their first and last.
    const std::size_t kept = 1023 - std::string("26906,STAFFID,99,Error,\"").size() - 1;
    // The text before the message is 24 characters long, so 1023 - 24 - 1 = 998 letters remain of
    // the 5000. The line feeds on both sides make the match exact: one letter more or less fails.
    EXPECT_NE(summary.find("Rule 26906 ( Error ) : Count of Records = 1\n" + std::string(kept, 'm') + "\n"),
              std::string::npos)
        << summary.substr(0, 2000);
}

// ---- Control file ------------------------------------------------------------------------

TEST(HostileControlFile, WithoutASectionIsRebuiltWithTheKitsKeys) {
    KitFolder w;
    w.write("data.csv", contract_line());
    // The noise leaves out "[" so that no section can arise by chance, and 0x1A so that the text
    // is not cut short. The 0123 in the file's name is the institution of the data line.
    w.write("0123_062.ctl", "Name=before any section\n" + noise(3000, std::string("[\x1a", 2)) + "\n");
    const Result r = w.kit({"data.csv", "-q", "-z", "-c"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(w.key("0123_062.ctl", "Institution", "QOVAID"), "0123");
    EXPECT_EQ(w.key("0123_062.ctl", "Control", "NumberOfRecords"), "1");
    // The "Name=" line stood outside any section, so it must not pass for the contact's name.
    EXPECT_NE(r.out.find("Edit the control file to include a Contact Name.\n"), std::string::npos);
    // No temporary file may stay behind next to the rebuilt control file.
    EXPECT_FALSE(w.exists("0123_062.ctl.tmp"));
}

TEST(HostileControlFile, VeryLongLinesAndBinaryBytesAreKept) {
    KitFolder w;
    w.write("data.csv", contract_line());
    const std::string name(200000, 'N');
    const std::string telephone = "\x80\x01\xfe\x7f";
    // The section name and the values are far longer than the line limits of the other input
    // files, so a fixed line buffer in the settings store would show up as a cut value.
    w.write("0123_062.ctl", "[Contact]\nName=" + name + "\nTelephone=" + telephone + "\nEmail=a@b\n[" +
                                std::string(100000, 'S') + "]\nKey=" + std::string(50000, 'v') + "\n");
    const Result r = w.kit({"data.csv", "-q", "-z", "-c"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(w.key("0123_062.ctl", "Contact", "Name"), name);
    EXPECT_EQ(w.key("0123_062.ctl", "Contact", "Telephone"), telephone);
    EXPECT_EQ(w.key("0123_062.ctl", "Contact", "Email"), "a@b");
    EXPECT_EQ(w.key("0123_062.ctl", std::string(100000, 'S'), "Key"), std::string(50000, 'v'));
    // Name, Telephone and Email are all given, so the run has no reason to ask for an edit.
    EXPECT_EQ(r.out.find("Edit the control file"), std::string::npos) << r.out;
}

TEST(HostileControlFile, ThatIsADeviceIsNotReadForeverAndTheRunFails) {
    KitFolder w;
    w.write("data.csv", contract_line());
    // Reading /dev/full yields NUL bytes without end, and each write to it fails for lack of
    // space. So the run must both limit its reading and notice the failed write.
    fs::create_symlink("/dev/full", w / "0123_062.ctl");
    const Result r = w.kit({"data.csv", "-q", "-z", "-c"});
    EXPECT_EQ(r.status, 255);
    EXPECT_NE(r.err.find(OUTPUT_INCOMPLETE), std::string::npos) << r.err;
    // Still a link: the run must not have put a new file in its place.
    EXPECT_TRUE(fs::is_symlink(w / "0123_062.ctl"));
}

TEST(HostileControlFile, ThatIsAFifoDoesNotHoldTheRunAndTheRunFails) {
    KitFolder w;
    w.write("data.csv", contract_line());
    // Opening a FIFO for reading normally blocks until a writer appears, and none does here. run()
    // waits without a time limit, so a kit that blocked would hold up the whole test.
    ASSERT_EQ(mkfifo((w / "0123_062.ctl").c_str(), 0644), 0);
    const Result r = w.kit({"data.csv", "-q", "-z", "-c"});
    EXPECT_EQ(r.status, 255);
    EXPECT_NE(r.err.find(OUTPUT_INCOMPLETE), std::string::npos) << r.err;
    EXPECT_EQ(fs::status(w / "0123_062.ctl").type(), fs::file_type::fifo);
}

// ---- Outputs -----------------------------------------------------------------------------

TEST(HostileOutput, ReportThatCannotBeCreatedEndsTheRun) {
    KitFolder w;
    // A folder in the report's place makes the opening itself fail, so the message is "Can't open"
    // and not the one about an incomplete output.
    fs::create_directory(w / "71062.err");
    w.write("data.csv", contract_line());
    const Result r = w.kit({"data.csv", "-q"});
    EXPECT_EQ(r.status, 255);
    EXPECT_NE(r.err.find("Can't open: 71062.err\n71062- Internal Error: #5\n"), std::string::npos) << r.err;
    EXPECT_EQ(w.read("data.csv"), contract_line());
}

TEST(HostileOutput, ReportOnAFullDiskIsNotASuccessInEitherKit) {
    struct KitCase {
        std::string program, id, line;
    };
    // The second kit's line has 23 fields: the kit number, the institution and 21 empty ones.
    const KitCase kits[] = {{CONTRACT, "71062", contract_line()},
                            {KIT_71052, "71052", "71052,0123" + std::string(21, ',') + "\n"}};
    for (const KitCase& k : kits) {
        KitFolder w;
        // Opening /dev/full succeeds and only writing fails, so the kit cannot learn of the
        // trouble when it creates the report, only from the result of its writes.
        fs::create_symlink("/dev/full", w / (k.id + ".err"));
        w.write("data.csv", k.line + k.line);
        const Result r = w.run(k.program, {"data.csv", "-q", "-v"}, "", k.id);
        EXPECT_EQ(r.status, 255) << k.id;
        EXPECT_NE(r.err.find("The data file could not be read or an output could not be written completely.\n" + k.id +
                             "- Internal Error: #5\n"),
                  std::string::npos)
            << r.err;
        EXPECT_EQ(w.read("data.csv"), k.line + k.line);
    }
}

TEST(HostileOutput, RunInformationThatCannotBeWrittenIsNotASuccess) {
    KitFolder w;
    // The inner folder keeps 71062.INF from being empty, so that a plain remove or a rename cannot
    // clear it out of the way.
    fs::create_directories(w / "71062.INF" / "keep");
    w.write("data.csv", contract_line());
    const Result r = w.kit({"data.csv", "-q", "-z"});
    EXPECT_EQ(r.status, 255);
    EXPECT_NE(r.err.find(OUTPUT_INCOMPLETE), std::string::npos) << r.err;
    EXPECT_TRUE(fs::exists(w / "71062.INF" / "keep"));
}

struct BatchFullCase {
    std::string name;
    // The one output that is linked to /dev/full; the others can still be written.
    std::string full_file;
};

class BatchOnAFullDisk : public ::testing::TestWithParam<BatchFullCase> {};

TEST_P(BatchOnAFullDisk, EndsWithTheOutputCode) {
    KitFolder w;
    w.write("71062rl.csv", "Rule,Field,Severity,Type,Message\n");
    w.write("data.csv", contract_line() + contract_line());
    // Only this output fails, so the run information file can still be written and must name the
    // cause.
    fs::create_symlink("/dev/full", w / GetParam().full_file);
    const Result r = w.run(CONTRACT, {"-f3", "-oout.txt", "data.csv"}, "", "71062");
    EXPECT_EQ(r.status, 5);
    EXPECT_NE(r.err.find("######## 5      ####   #\n"), std::string::npos) << r.err;
    EXPECT_EQ(w.key("00000003.INF", "Flags", "InternalError"), "IERR_FOUTPUT");
}

// The warnings file on a full disk is a batch-run test of its own.
INSTANTIATE_TEST_SUITE_P(SummaryErrorsAndOutput, BatchOnAFullDisk,
                         ::testing::Values(BatchFullCase{"Summary", "00000003.SUMMARY"},
                                           BatchFullCase{"Errors", "00000003.ERRORS"},
                                           BatchFullCase{"Output", "out.txt"}),
                         e2e::case_name);

TEST(HostileOutput, ArgumentHoldingCtrlZKeepsTheRunInformationWhole) {
    KitFolder w;
    // The escape ends at "t", which is no hexadecimal digit, so the name is nine bytes: "da", 0x1A
    // and "ta.csv".
    const std::string name = std::string("da\x1ata.csv", 9);
    w.write(name, contract_line());
    const Result r = w.kit({name, "-q", "-z"});
    EXPECT_EQ(r.status, 1);
    // The byte would end the file's text for every later read; it is written as a blank.
    EXPECT_EQ(w.key("71062.INF", "Args", "Arg001"), "da ta.csv");
    // The program's name counts as an argument, so the three given ones make four and the data
    // file is Arg001.
    EXPECT_EQ(w.key("71062.INF", "Args", "nArgs"), "4");
    EXPECT_EQ(w.key("71062.INF", "Main", "NumberOfRecords"), "1");
    EXPECT_EQ(w.key("71062.INF", "Main", "Version"), "2.27");
}

// ---- Writes that fail by signal -----------------------------------------------------------------

// The exit status of the kit run in the folder with its standard output on a pipe whose
// reader has gone.
int run_into_closed_pipe(const KitFolder& w, const std::vector<std::string>& args) {
    int ends[2];
    if (pipe(ends) != 0) return -1;
    // Has to come before the start: the pipe is not close-on-exec, so a read end still open would
    // pass to the program, and the pipe would then have a reader.
    close(ends[0]);
    std::vector<std::string> words{"71062"};
    words.insert(words.end(), args.begin(), args.end());
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // A program killed by the broken-pipe signal would give 128 + 13 = 141, so the caller can tell
    // that from an ending with a status of its own.
    const int status = w.spawn_in(CONTRACT, words, actions);
    posix_spawn_file_actions_destroy(&actions);
    close(ends[1]);
    return status;
}

TEST(HostileOutput, PipeWithoutAReaderEndsTheRunWithItsStatus) {
    KitFolder w;
    std::string data;
    for (int i = 0; i < 500; ++i) data += contract_line();
    w.write("data.csv", data);
    // The progress of an interactive run: the run ends with the incomplete-output status.
    EXPECT_EQ(run_into_closed_pipe(w, {"data.csv", "-e0"}), 255);
    // Losing the console must not stop the work: all 500 records are still read and the run
    // information is still written.
    EXPECT_EQ(w.key("71062.INF", "Main", "NumberOfRecords"), "500");
}

TEST(HostileOutput, FileSizeLimitEndsTheRunWithItsStatus) {
    KitFolder w;
    std::string data;
    for (int i = 0; i < 500; ++i) data += contract_line();
    w.write("data.csv", data);
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    rlimit limit = before;
    // Only the soft limit is lowered. The hard limit stays, so the old value can be restored
    // without privileges.
    limit.rlim_cur = 64 * 1024;  // far less than the report of 500 faulty records
    // The limit is set in this process because a spawned program inherits it. It holds for each
    // file the kit writes, the captured output included. A kit killed by the signal that goes with
    // it would end with a status above 128 but not with 255.
    setrlimit(RLIMIT_FSIZE, &limit);
    const Result r = w.kit({"data.csv", "-q", "-e0"});
    // Restored before any check, so that later tests in this process can write large files again.
    setrlimit(RLIMIT_FSIZE, &before);
    EXPECT_EQ(r.status, 255);
    EXPECT_NE(r.err.find(OUTPUT_INCOMPLETE), std::string::npos) << r.err;
}

// ---- Standard descriptors closed at start-up -------------------------------------------------
// A file the kit opens must not take the place of a closed standard descriptor: the data file
// would be read by the wait for a key, and the console's messages written into the report.

TEST(HostileStart, ClosedStandardInputTakesNoLinesOfTheDataFile) {
    // Longer than the reader's buffer, so that a read of standard input would take lines
    // the reader has not yet reached; line 2 is a structure error, where -b waits for a key.
    std::string data = contract_line() + "71062,0123\n";
    // A contract line is 41 bytes, so these make about 410000. With the two lines before them the
    // file has 10002 records, the number expected below.
    for (int i = 0; i < 10000; ++i) data += contract_line();
    KitFolder open_run, closed_run;
    for (const KitFolder* w : {&open_run, &closed_run}) w->write("data.csv", data);
    const std::vector<std::string> args{"data.csv", "-q", "-y", "-b", "-e0"};
    const Result opened = open_run.run(CONTRACT, args, "", "71062");
    // A newly opened file takes the lowest free descriptor, so with 0 closed the first file the
    // kit opens could become its standard input.
    const Result closed = closed_run.run(CONTRACT, args, "", "71062", "", {0});
    EXPECT_EQ(closed.status, opened.status);
    EXPECT_EQ(closed_run.key("71062.INF", "Main", "NumberOfRecords"), "10002");
    EXPECT_EQ(closed_run.read("71062.err"), open_run.read("71062.err"));
}

TEST(HostileStart, ClosedStandardErrorIsNotWrittenIntoTheOutputs) {
    const std::string data = contract_line() + "71062,0123\n" + contract_line();
    struct RunCase {
        std::vector<std::string> args;
        std::string output;
    };
    const RunCase runs[] = {{{"data.csv", "-q", "-y"}, "71062.err"}, {{"-f1", "-oout.txt", "data.csv"}, "out.txt"}};
    for (const RunCase& c : runs) {
        KitFolder open_run, closed_run;
        for (const KitFolder* w : {&open_run, &closed_run}) {
            w->write("data.csv", data);
            w->write("71062rl.csv", "Rule,Field,Severity,Type,Message\n");
        }
        const Result opened = open_run.run(CONTRACT, c.args, "", "71062");
        // If the normal run wrote nothing to standard error, the comparison below would prove
        // nothing.
        ASSERT_NE(opened.err, "") << c.output;
        // With 0 closed as well, the first file opened could take 0 and the second 2, where the
        // messages go. Only the output is compared, not the status.
        closed_run.run(CONTRACT, c.args, "", "71062", "", {0, 2});
        EXPECT_EQ(closed_run.read(c.output), open_run.read(c.output)) << c.output;
    }
}

TEST(HostileStart, BatchFindingRecordsThatCannotBeWrittenEndWithTheOutputCode) {
    KitFolder w;
    w.write("71062rl.csv", "Rule,Field,Severity,Type,Message\n");
    w.write("data.csv", contract_line());
    // With standard error closed the finding records have nowhere to go. The empty fields of the
    // data line produce some, and their loss must count as a failed output, as a full disk does.
    const Result r = w.run(CONTRACT, {"-f3", "-oout.txt", "data.csv"}, "", "71062", "", {2});
    EXPECT_EQ(r.status, 5);
    EXPECT_EQ(w.key("00000003.INF", "Flags", "InternalError"), "IERR_FOUTPUT");
}

}  // namespace
