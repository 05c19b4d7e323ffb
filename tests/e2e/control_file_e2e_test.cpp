// The control file end to end: an interactive run with -c creates or updates the file named
// after the institution, keeps what the user wrote and advises on what is missing.
#include <gtest/gtest.h>

#include "e2e/harness.h"

namespace {

using e2e::Result;
using e2e::Workdir;

struct KitFolder : Workdir {
    KitFolder() {
        if (e2e::fs::exists(REFDATA_BUILD_DIR)) copy_from(REFDATA_BUILD_DIR);
    }
    Result contract(const std::vector<std::string>& args) const { return run(KIT_71062, args, "", "71062"); }
};

// A contract line of 32 fields for the given institution.
std::string contract_line(const std::string& instid = "0123") {
    std::string line = "71062," + instid;
    for (int i = 2; i < 32; ++i) line += ",";
    return line + "\n";
}

// The XOR of every character of a text that is not white space.
unsigned checksum(const std::string& text) {
    unsigned sum = 0;
    for (const char c : text)
        if (c != ' ' && c != '\n') sum ^= static_cast<unsigned char>(c);
    return sum;
}

std::string get(const Workdir& w, const char* section, const char* key) {
    // The file as written by the store: "[section]" then its keys up to an empty line.
    const std::string text = w.read("0123_062.ctl");
    const std::size_t start = text.find(std::string("[") + section + "]\n");
    if (start == std::string::npos) return "<no section>";
    const std::size_t end = text.find("\n\n", start);
    const std::string body = text.substr(start, end - start) + "\n";
    const std::size_t at = body.find(std::string("\n") + key + "=");
    if (at == std::string::npos) return "<no key>";
    const std::size_t value = at + 2 + std::string(key).size();
    return body.substr(value, body.find('\n', value) - value);
}

TEST(ControlFile, CreatedWithEveryKeyAndTheFullAdvice) {
    KitFolder w;
    w.write("0123_062.csv", contract_line() + contract_line());
    const Result r = w.contract({"0123_062.csv", "-c", "-q", "-z"});
    EXPECT_EQ(r.status, 1);
    const std::size_t at = r.out.find("\nUpdating Control File");
    ASSERT_NE(at, std::string::npos) << r.out;
    EXPECT_EQ(r.out.substr(at),
              "\nUpdating Control File 0123_062.ctl...\n"
              "    Format=csv\n    NumberOfRecords=2\n    Checksum=0\n"  // the two equal lines cancel
              "    Transaction=Create\n"
              "    Name=\n    Email=\n    Telephone=\n    Fax=\n"
              "\nNote - the following action(s) need to be taken.\n"
              "    Edit the control file to include a Contact Name.\n"
              "    Edit the control file to include a Contact Telephone #.\n"
              "    Edit the control file to include either a Contact Email or Fax #.\n");
    // Each set reverses the sections and their keys and puts what it adds first, so the order
    // of the sets shows in the file.
    EXPECT_EQ(w.read("0123_062.ctl"),
              "[Institution]\nQOVAID=0123\n\n"
              "[Data]\nFormat=csv\nRecordType=71062\n\n"
              "[Control]\nTransaction=Create\nChecksum=0\nNumberOfRecords=2\nAutoControl=True\n\n"
              "[Contact]\nFax=\nEmail=\nName=\nTelephone=\n\n");
    EXPECT_FALSE(w.exists("0123_062.ctl.tmp"));
}

TEST(ControlFile, UserValuesStayAndOnlyTheMissingKeysAreAdvised) {
    KitFolder w;
    w.write("returns.csv", contract_line());
    w.write("0123_062.ctl",
            "[Contact]\nName=Ann Smith\nTelephone=01234 567\n[Control]\nTransaction=Amend\n[Own]\nnote=mine\n");
    const Result r = w.contract({"returns.csv", "-c", "-q", "-z"});
    EXPECT_EQ(r.status, 1);
    const std::size_t at = r.out.find("    Checksum=");
    ASSERT_NE(at, std::string::npos) << r.out;
    EXPECT_EQ(r.out.substr(at),
              "    Checksum=" + std::to_string(checksum(contract_line())) + "\n    Email=\n    Fax=\n"
              "\nNote - the following action(s) need to be taken.\n"
              "    Edit the control file to include either a Contact Email or Fax #.\n");
    EXPECT_EQ(get(w, "Contact", "Name"), "Ann Smith");
    EXPECT_EQ(get(w, "Contact", "Telephone"), "01234 567");
    EXPECT_EQ(get(w, "Control", "Transaction"), "Amend");
    EXPECT_EQ(get(w, "Own", "note"), "mine");
    EXPECT_EQ(get(w, "Contact", "Fax"), "");
}

// The institution comes from the first line alone, whatever the lines after it hold.
TEST(ControlFile, NamedAfterTheInstitutionOfTheFirstLine) {
    KitFolder w;
    w.write("d.csv", contract_line() + contract_line("0999"));
    const Result r = w.contract({"d.csv", "-c", "-q", "-z"});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.out.find("\nUpdating Control File 0123_062.ctl...\n"), std::string::npos) << r.out;
    EXPECT_EQ(get(w, "Institution", "QOVAID"), "0123");
    EXPECT_FALSE(w.exists("0999_062.ctl"));
}

// No first line gives no INSTID: the name is still a plain one in the working directory.
TEST(ControlFile, EmptyDataFileNamesTheFileWithoutInstitution) {
    KitFolder w;
    w.write("d.csv", "");
    const Result r = w.contract({"d.csv", "-c", "-q"});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.err.find("Control file not updated"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("\nUpdating Control File _062.ctl...\n    Format=csv\n    NumberOfRecords=0\n"),
              std::string::npos)
        << r.out;
    const std::string text = w.read("_062.ctl");
    EXPECT_NE(text.find("[Institution]\nQOVAID=\n"), std::string::npos) << text;
}

TEST(ControlFile, InstitutionIdThatWouldLeaveTheFolderIsRefused) {
    KitFolder w;
    w.write("d.csv", contract_line("../x"));
    const Result r = w.contract({"d.csv", "-c", "-q", "-z"});
    EXPECT_NE(r.err.find("Control file not updated: the institution identifier \"../x\""), std::string::npos)
        << r.err;
    EXPECT_EQ(r.out.find("Updating Control File"), std::string::npos);
    EXPECT_NE(r.status, 1);  // the update that was asked for did not happen
    EXPECT_FALSE(e2e::fs::exists(w.path().parent_path() / "x_062.ctl"));
    EXPECT_NE(w.read("71062.INF").find("NumberOfRecords=1\n"), std::string::npos);
}

TEST(ControlFile, InstitutionIdWithABlankNamesItsControlFile) {
    KitFolder w;
    w.write("d.csv", contract_line("01 2"));
    const Result r = w.contract({"d.csv", "-c", "-q", "-z"});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.out.find("\nUpdating Control File 01 2_062.ctl...\n"), std::string::npos) << r.out;
    EXPECT_NE(w.read("01 2_062.ctl").find("[Institution]\nQOVAID=01 2\n"), std::string::npos);
}

}  // namespace
