// The settings store: order after each write-back, names without regard to case, values
// taken exactly, safe rewriting.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/report/settings_store.h"
#include "temp_dir.h"

namespace {

// Pins down what settings_set writes and settings_get reads, on one file, run.INF. The tests fill
// it by hand or with settings_set and then compare its exact bytes or look up single values
// through get(). A successful settings_set writes the whole file anew by way of run.INF.tmp and
// turns the order of sections and keys round, so the expected text depends on how many writes came
// before. It answers 1 when the file was written and 0 when it was not.
class SettingsStore : public TempDirTest {
protected:
    std::string get(const char* section, const char* key, std::size_t size = 64, const char* fallback = "none") {
        // The size passed on to settings_get must not exceed these 256 bytes.
        char out[256];
        const int n = settings_get(section, key, fallback, out, size, "run.INF");
        // The returned length counts what was put into the buffer after any cut: 2 for "2.27" read
        // with a size of 3.
        EXPECT_EQ(static_cast<std::size_t>(n), std::string(out).size());
        return out;
    }
};

TEST_F(SettingsStore, EachSetReversesTheOrderAndPutsNewKeysFirst) {
    EXPECT_EQ(settings_set("Main", "Version", "2.27", "run.INF"), 1);
    EXPECT_EQ(read_file("run.INF"), "[Main]\nVersion=2.27\n\n");
    settings_set("Main", "RulesVersion", "1.2", "run.INF");
    EXPECT_EQ(read_file("run.INF"), "[Main]\nRulesVersion=1.2\nVersion=2.27\n\n");
    // The stored order RulesVersion, Version is turned round to Version, RulesVersion, and the new
    // key then goes in front.
    settings_set("Main", "DateWritten", "2005-08-10 15:49:34", "run.INF");
    EXPECT_EQ(read_file("run.INF"), "[Main]\nDateWritten=2005-08-10 15:49:34\nVersion=2.27\nRulesVersion=1.2\n\n");
    // A new section goes in front in the same way, and the keys of [Main] are turned round
    // although none of them was set.
    settings_set("Time", "SecondsElapsed", "2", "run.INF");
    EXPECT_EQ(read_file("run.INF"),
              "[Time]\nSecondsElapsed=2\n\n"
              "[Main]\nRulesVersion=1.2\nVersion=2.27\nDateWritten=2005-08-10 15:49:34\n\n");
    EXPECT_EQ(listing(), "run.INF");  // no temporary file is left behind
}

TEST_F(SettingsStore, NamesMatchWithoutCaseAndKeepTheirSpelling) {
    settings_set("Main", "Version", "2.27", "run.INF");
    EXPECT_EQ(get("main", "VERSION"), "2.27");
    settings_set("MAIN", "version", "3.0", "run.INF");
    EXPECT_EQ(read_file("run.INF"), "[Main]\nVersion=3.0\n\n");
    // Both ends of the alphabet are folded.
    settings_set("Zone", "Az", "1", "run.INF");
    EXPECT_EQ(get("zONE", "aZ"), "1");
}

TEST_F(SettingsStore, ReadsKeysAndValuesExactly) {
    write_file("run.INF",
               "stray=before any section\n"
               "[Data] trailing text\n"
               "Format =csv\n"
               "Query=a=b = c \n"
               "Tel=123\n"
               "Name=Smith [Dept]\n"
               "no equals sign\n"
               "\n"
               "[Last] [filled in by hand]\n"
               "Final=no line end");
    // A blank before the equals sign belongs to the key, so this entry is found only as "Format "
    // with its blank.
    EXPECT_EQ(get("Data", "Format"), "none");
    EXPECT_EQ(get("Data", "Format "), "csv");
    // The key ends at the first equals sign; later ones and the blanks around them are part of the
    // value.
    EXPECT_EQ(get("Data", "Query"), "a=b = c ");
    EXPECT_EQ(get("Data", "Name"), "Smith [Dept]");  // only a line that begins with "[" starts a section
    EXPECT_EQ(get("Data", "Telephone"), "none");  // a key is found by its whole name
    EXPECT_EQ(get("Data", "Te"), "none");
    EXPECT_EQ(get("Dat", "Tel"), "none");
    EXPECT_EQ(get("Last", "Final"), "no line end");
    EXPECT_EQ(get("Data", "stray"), "none");
    EXPECT_EQ(get("Missing", "Final"), "none");

    // Writing back keeps only sections and their key lines. The stray first line, the line without
    // an equals sign and the text behind the section names are gone afterwards, and the last line
    // gets its missing line end.
    settings_set("Data", "Added", " x ", "run.INF");
    EXPECT_EQ(read_file("run.INF"),
              "[Last]\nFinal=no line end\n\n"
              "[Data]\nAdded= x \nName=Smith [Dept]\nTel=123\nQuery=a=b = c \nFormat =csv\n\n");
}

TEST_F(SettingsStore, CarriageReturnsBeforeLineFeedsAreLineEnds) {
    write_file("run.INF", "[Main]\r\nVersion=2.27\r\n\r\n");
    EXPECT_EQ(get("Main", "Version"), "2.27");
}

TEST_F(SettingsStore, ShorterValueLeavesNoTrace) {
    settings_set("Control", "Transaction", "Create a long value", "run.INF");
    // Writing over the old value in place would leave its tail: "Upeate a long value".
    settings_set("Control", "Transaction", "Up", "run.INF");
    EXPECT_EQ(read_file("run.INF"), "[Control]\nTransaction=Up\n\n");
}

// A line break inside a value would cut it: it is written as a blank. The line feeds that end
// a value are written as they are, and a read drops the empty lines they make.
TEST_F(SettingsStore, LineBreaksInsideAValueAreWrittenAsBlanksAndFinalLineFeedsAsTheyAre) {
    settings_set("Flags", "DataStructureError", "Only 3 fields in Line 00000002\n", "run.INF");
    EXPECT_EQ(read_file("run.INF"), "[Flags]\nDataStructureError=Only 3 fields in Line 00000002\n\n\n");
    EXPECT_EQ(get("Flags", "DataStructureError"), "Only 3 fields in Line 00000002");
    // The first line feed, the carriage return with its line feed, and the \x1A each become one
    // blank, which gives " a  b ". The two final line feeds stay and the line's own end follows
    // them, hence three in the file.
    settings_set("Flags", "Other", "\na\r\nb\x1A\n\n", "run.INF");
    EXPECT_EQ(read_file("run.INF"),
              "[Flags]\nOther= a  b \n\n\nDataStructureError=Only 3 fields in Line 00000002\n\n");
    EXPECT_EQ(get("Flags", "Other"), " a  b ");
}

TEST_F(SettingsStore, SectionsOfTheSameNameStayApartAndTheLastOneIsFound) {
    write_file("run.INF", "[S]\nk=first\n[s]\nk=second\n");
    EXPECT_EQ(get("S", "K"), "second");
    // The write goes to the section that a read finds, the last one, and the turn of the order
    // then brings it to the front.
    settings_set("S", "k", "third", "run.INF");
    EXPECT_EQ(read_file("run.INF"), "[s]\nk=third\n\n[S]\nk=first\n\n");
}

TEST_F(SettingsStore, LongLinesAreKeptWhole) {
    const std::string value(3000, 'v');
    settings_set("Args", "Arg001", value.c_str(), "run.INF");
    // The second write has to read the 3000-character line and write it again, so a line cut on
    // reading would show.
    settings_set("Args", "nArgs", "2", "run.INF");
    EXPECT_TRUE(read_file("run.INF") == "[Args]\nnArgs=2\nArg001=" + value + "\n\n");
}

TEST_F(SettingsStore, GetCutsToTheBufferAndCreatesAMissingFile) {
    EXPECT_EQ(get("Main", "Version", 64, "dflt"), "dflt");
    EXPECT_TRUE(std::filesystem::exists("run.INF"));
    EXPECT_EQ(read_file("run.INF"), "");
    settings_set("Main", "Version", "2.27", "run.INF");
    // A size of 3 leaves room for two characters and the NUL. The fallback is cut by the same
    // rule, "abcdef" to "ab".
    EXPECT_EQ(get("Main", "Version", 3), "2.");
    EXPECT_EQ(get("Main", "Missing", 3, "abcdef"), "ab");
}

TEST_F(SettingsStore, FailedWriteLeavesTheOldFileUntouched) {
    write_file("run.INF", "[Main]\nVersion=2.27\n");
    std::filesystem::create_directory("run.INF.tmp");  // the new file cannot be created
    EXPECT_EQ(settings_set("Main", "Version", "9", "run.INF"), 0);
    EXPECT_EQ(read_file("run.INF"), "[Main]\nVersion=2.27\n");

    EXPECT_EQ(settings_set("Main", "Version", "9", "no-such-folder/run.INF"), 0);
}

TEST_F(SettingsStore, LinkAtTheNewFilesNameIsNotFollowed) {
    write_file("elsewhere", "kept\n");
    std::filesystem::create_symlink("elsewhere", "run.INF.tmp");
    // Writing through the link would change the file it points to. The write succeeds here, and
    // the link is gone afterwards.
    EXPECT_EQ(settings_set("Main", "Version", "9", "run.INF"), 1);
    EXPECT_EQ(read_file("elsewhere"), "kept\n");
    EXPECT_EQ(read_file("run.INF"), "[Main]\nVersion=9\n\n");
    // symlink_status looks at the name itself and not at its target, so a link left behind would
    // count even if its target were missing.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status("run.INF.tmp")));
}

TEST_F(SettingsStore, UnreadableFileIsNeverReplaced) {
    // A directory under the file's name cannot be read as settings. The write must then fail and
    // not start from an empty file, while a read gives the fallback.
    std::filesystem::create_directory("run.INF");
    EXPECT_EQ(settings_set("Main", "Version", "9", "run.INF"), 0);
    EXPECT_TRUE(std::filesystem::is_directory("run.INF"));
    EXPECT_EQ(get("Main", "Version"), "none");
}

}  // namespace
