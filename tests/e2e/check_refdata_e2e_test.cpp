// The reference-data checker run on the shipped files and on copies with one kind of fault:
// each fault is reported with its file and line, and the exit status says what was found.
#include <gtest/gtest.h>

#include <functional>

#include "e2e/harness.h"

namespace {

using e2e::Result;
using e2e::Workdir;

// Compares the checker's exit status and its whole output and error text with what each test
// expects, so one extra or missing finding fails a test. Most tests fill a fresh folder with the
// shipped reference files, rewrite some of them through an edit function and then run the checker
// there. The single-fault cases are rows of a table that one test walks through, while the
// remaining tests cover clean files, line ends, the second kit, wrong arguments and files that
// cannot be opened. Status 0 means that nothing beyond notes was printed, 1 that problems were
// found, and 2 a usage error or an unopened file.
const std::string CHECKER = CHECK_REFDATA;
const e2e::fs::path FIXTURES = e2e::fs::path(FIXTURE_DIR) / "checker";

// Notes do not count as problems: a run that prints only this line still exits with 0 and has no
// total line.
const std::string NOTE_71062 = "71062va.csv:1: note: header line; its \"Code\" becomes an entry of RECID\n";
const std::string NOTE_71052 = "71052va.csv:1: note: header line; its \"Code\" becomes an entry of RECID\n";

std::string total(int problems, const std::string& kit = "71062") {
    return "Problems found in the reference files of kit " + kit + ": " + std::to_string(problems) + "\n";
}

// Replaces the first line (after the first) that starts with `start` by `line`, given without
// its line end; an empty `line` removes it.
std::string replace_line(const std::string& text, const std::string& start, const std::string& line) {
    // Searching for the line feed together with `start` ties the match to the beginning of a line,
    // which is also why the first line can never match. Without a match the text comes back
    // unchanged.
    const std::size_t found = text.find("\n" + start);
    if (found == std::string::npos) return text;
    // The matched line must end in a line feed, because the text after it is taken from `end + 1`.
    const std::size_t at = found + 1, end = text.find('\n', at);
    return text.substr(0, at) + (line.empty() ? "" : line + "\n") + text.substr(end + 1);
}

// Returns the line without its line end, so callers add their own. `start` must begin some line
// after the first; nothing here checks that it was found.
std::string line_of(const std::string& text, const std::string& start) {
    const std::size_t at = text.find("\n" + start) + 1;
    return text.substr(at, text.find('\n', at) - at);
}

// A working folder holding the shipped reference files of both kits.
struct Folder : Workdir {
    Folder() { copy_from(REFDATA_DIR); }
    // Passes no --dir, so the checker falls back on the folder it runs in, which is why its error
    // messages name files as "./postcode.csv".
    Result check(const std::string& kit = "71062") const { return run(CHECKER, {"--kit", kit}); }
    // Overwrites the file in this folder with what `change` makes of its present text; the shipped
    // original is not touched.
    void edit(const std::string& name, const std::function<std::string(const std::string&)>& change) const {
        write(name, change(read(name)));
    }
};

TEST(CheckRefdata, ShippedFilesOfBothKitsHaveNothingToReport) {
    // Starting from a folder without reference files shows that --dir alone leads the checker to
    // them.
    Workdir elsewhere;
    for (const auto& [kit, note] : {std::pair{"71062", NOTE_71062}, std::pair{"71052", NOTE_71052}}) {
        const Result r = elsewhere.run(CHECKER, {"--kit", kit, "--dir", REFDATA_DIR});
        EXPECT_EQ(r.status, 0) << kit;
        EXPECT_EQ(r.out, note) << kit;
        EXPECT_EQ(r.err, "") << kit;
    }
}

TEST(CheckRefdata, CarriageReturnsBeforeLineFeedsAreLineEnds) {
    Folder f;
    for (const std::string name : {"71062va.csv", "subjcode.csv", "71062rl.csv", "71062errors.csv"})
        f.edit(name, [](const std::string& text) {
            std::string crlf;
            // Each line feed becomes a carriage return and a line feed. If the return were kept as
            // part of a line, the output would no longer be the header note alone.
            for (const char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
            return crlf;
        });
    const Result r = f.check();
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, NOTE_71062);
}

// One kind of fault per case: the file it is put in, and what the checker then prints after
// the note on the valid-entry file's header.
struct FaultCase {
    // Used only in failure messages, to tell which case went wrong.
    const char* what;
    const char* file;
    // Gets the shipped text and returns the full new content; cases built on a fixture ignore the
    // argument and replace the whole file.
    std::function<std::string(const std::string& shipped)> make;
    std::string findings;
    // Kept apart from `findings` because the two can differ: the subjcode.csv case prints two
    // lines, but one is a note, so it counts 1.
    int problems;
};

std::string fixture(const char* name) { return e2e::read_file(FIXTURES / name); }

const std::string LONG_CODE_LINE = "GRADE,01," + std::string(4094 - 9, 'd');  // exactly 4094 characters

// Expected line numbers depend on the length and order of the shipped files. Lines appended to
// postcode.csv are reported from 341 on because the shipped file has 340, so adding or removing a
// shipped line means adjusting these rows. Findings about a rule that is absent carry no line
// number and come after those of the file's lines.
const std::vector<FaultCase> FAULTS = {
    {"abbreviation naming no field", "71062va.csv", [](auto&) { return fixture("unknown_abbrev_va.csv"); },
     "71062va.csv:3: abbreviation \"grade\" names no field; its code is filed under RECID\n"
     "71062va.csv:4: abbreviation \"GRADX\" names no field; its code is filed under RECID\n"
     "71062va.csv:5: abbreviation \"GRADE \" names no field; its code is filed under RECID\n",
     3},
    {"lines outside the three-column format", "71062va.csv", [](auto&) { return fixture("format_va.csv"); },
     "71062va.csv:2: fewer than three columns\n"
     "71062va.csv:3: fewer than three columns\n"
     "71062va.csv:4: a closing quote not followed by a comma or the line end\n"
     "71062va.csv:6: fewer than three columns\n",
     4},
    {"line over 4094 characters", "71062va.csv",
     [](auto&) { return "Abbrev,Code,Desc\n" + LONG_CODE_LINE + "\n" + LONG_CODE_LINE + "d\nGRADE,02,x\n"; },
     "71062va.csv:3: line longer than 4094 characters; the rest of it is dropped\n", 1},
    {"codes with blanks or empty", "71062va.csv", [](auto&) { return fixture("blanks_va.csv"); },
     "71062va.csv:2: code \" 01\" has leading or trailing blanks\n"
     "71062va.csv:3: code \"02 \" has leading or trailing blanks\n"
     "71062va.csv:4: code \"03 \" has leading or trailing blanks\n"
     "71062va.csv:5: empty code\n",
     4},
    {"codes longer than their field", "71062va.csv", [](auto&) { return fixture("long_code_va.csv"); },
     "71062va.csv:2: code \"123\" is longer than GRADE (2 characters)\n"
     "71062va.csv:5: code \"ABCDEFGHIJKLMNOPQRSTU\" is longer than CONTID (20 characters)\n",
     2},
    {"code listed twice for one field", "71062va.csv", [](auto&) { return fixture("duplicate_va.csv"); },
     "71062va.csv:5: code \"01\" listed twice for GRADE (first at line 2)\n"
     "71062va.csv:6: code \"01\" listed twice for GRADE (first at line 2)\n",
     2},
    {"code listed twice in a code file", "subjcode.csv", [](auto&) { return fixture("duplicate_subjcode.csv"); },
     "subjcode.csv:1: note: header line; its \"Code\" becomes an entry of the list\n"
     "subjcode.csv:4: code \"A100\" listed twice (first at line 2)\n",
     1},
    {"code-file line outside the format", "postcode.csv",
     [](const std::string& s) { return s + "AB,\"AB99\"9,Text after a closing quote\nAB\nAB, AB98,Blank\n"; },
     "postcode.csv:341: a closing quote not followed by a comma or the line end\n"
     "postcode.csv:342: fewer than three columns\n"
     "postcode.csv:343: code \" AB98\" has leading or trailing blanks\n",
     3},
    {"rule missing from the rules list", "71062rl.csv",
     [](const std::string& s) { return replace_line(s, "26905,", ""); },
     "71062rl.csv: rule 26905 (CAMPID) has no line\n", 1},
    {"rules-list lines outside the format", "71062rl.csv",
     [](const std::string& s) {
         std::string t = replace_line(s, "26905,", "26905,CAMPID,99,\"Three commas only.\"");
         t = replace_line(t, "26906,", "26906,STAFFID,99,Error,Message without quotes.");
         t = replace_line(t, "26907,", "26907,\"STAFF,ID\",99,Error,\"A comma inside quotes.\"");
         // 23 characters before the message, two quotes and 1010 letters make 1035, over the limit
         // of 1023. The closing quote falls in the dropped part, yet only the length is reported.
         t = replace_line(t, "26908,", "26908,STAFFID,99,Error,\"" + std::string(1010, 'm') + "\"");
         // Puts the stray line in front of rule 26909 and keeps the rule's own line, so the rule
         // does not count as missing as well.
         return replace_line(t, "26909,", "Rule 26909 follows\n" + line_of(t, "26909,"));
     },
     "71062rl.csv:7: fewer than four commas\n"
     "71062rl.csv:8: a quote before the fourth comma; commas there are counted as columns\n"
     "71062rl.csv:9: line longer than 1023 characters; the rest of it is dropped\n"
     "71062rl.csv:10: does not start with a rule number\n"
     "71062rl.csv:12: fifth column not enclosed in double quotes\n",
     5},
    {"rules list with a foreign rule and a rule twice", "71062rl.csv",
     [](const std::string& s) { return s + "12345,RECID,99,Error,\"No such rule.\"\n" + line_of(s, "26905,") + "\n"; },
     "71062rl.csv:88: rule 12345 is not a rule of kit 71062\n"
     "71062rl.csv:89: rule 26905 listed twice (first at line 7); this line is never read\n",
     2},
    {"rules list without its header line", "71062rl.csv",
     [](const std::string& s) { return s.substr(s.find('\n') + 1); },
     "71062rl.csv:1: rule 26980 on the first line, which is read as the header and skipped\n", 1},
    {"rule missing from the error texts", "71062errors.csv",
     [](const std::string& s) { return replace_line(s, "27345,", ""); },
     "71062errors.csv: rule 27345 (SALREF) has no text\n", 1},
    {"error texts too long or malformed", "71062errors.csv",
     [](const std::string& s) {
         // Exactly 32 characters is still accepted, so this line yields no finding; the next one,
         // with 33, does.
         std::string t = replace_line(s, "26901,", "26901,\"" + std::string(32, 't') + "\"");
         t = replace_line(t, "26902,", "26902,\"" + std::string(33, 't') + "\"");
         t = replace_line(t, "26903,", "26903,\"Unbalanced");
         t = replace_line(t, "26904,", "26904,\"\"");
         t = replace_line(t, "26905,", "26905,Quote \" inside");
         // Without a comma the line is reported itself and also gives rule 26906 no text, so five
         // faulty lines make six problems.
         return replace_line(t, "26906,", "26906 no comma");
     },
     "71062errors.csv:4: text of rule 26902 is longer than 32 characters (33)\n"
     "71062errors.csv:5: unbalanced quotes\n"
     "71062errors.csv:6: empty text\n"
     "71062errors.csv:7: text holds a quote or a character that is not printable\n"
     "71062errors.csv:11: expected a rule number, a comma and a text\n"
     "71062errors.csv: rule 26906 (STAFFID) has no text\n",
     6},
    {"error texts with a foreign rule and a rule twice", "71062errors.csv",
     [](const std::string& s) { return s + "\n12345,\"No such rule\"\n" + line_of(s, "26905,") + "\n"; },
     "71062errors.csv:89: rule 12345 is not a rule of kit 71062\n"
     "71062errors.csv:90: rule 26905 listed twice (first at line 7); this line is never read\n",
     2},
};

TEST(CheckRefdata, EachKindOfFaultIsReportedByFileAndLine) {
    for (const FaultCase& c : FAULTS) {
        // A new folder for each case keeps one fault from showing up in the next.
        Folder f;
        f.edit(c.file, c.make);
        const Result r = f.check();
        EXPECT_EQ(r.status, 1) << c.what;
        // The header note is expected in every case, so a fixture that replaces 71062va.csv must
        // keep a header line that produces it.
        EXPECT_EQ(r.out, NOTE_71062 + c.findings + total(c.problems)) << c.what;
        EXPECT_EQ(r.err, "") << c.what;
    }
}

TEST(CheckRefdata, PersonKitIsCheckedAgainstItsOwnTables) {
    Folder f;
    // CONTID is a field of kit 71062, where it holds 20 characters, but not of this kit, so its
    // code falls to RECID. The code 18266 has five characters where NATION takes four.
    f.edit("71052va.csv", [](const std::string& s) { return s + "NATION,18266,Five characters\nCONTID,1,x\n"; });
    f.edit("71052rl.csv", [](const std::string& s) { return replace_line(s, "26894,", ""); });
    // Rule 26901 belongs to kit 71062, so finding it foreign here shows that each kit has its own
    // rule table.
    f.edit("71052errors.csv", [](const std::string& s) { return s + "26901,\"A contract rule\"\n"; });
    const Result r = f.check("71052");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, NOTE_71052 +
                         "71052va.csv:554: code \"18266\" is longer than NATION (4 characters)\n"
                         "71052va.csv:555: abbreviation \"CONTID\" names no field; its code is filed under RECID\n"
                         "71052rl.csv: rule 26894 (RESACT) has no line\n"
                         "71052errors.csv:51: rule 26901 is not a rule of kit 71052\n" +
                         total(4, "71052"));
}

TEST(CheckRefdata, UsageErrorsExitTwo) {
    Workdir w;
    // In order: no arguments, a switch without its value, an unknown kit, no kit, an unknown
    // switch, and a kit number without its switch.
    const std::vector<std::vector<std::string>> wrong = {
        {}, {"--kit"}, {"--kit", "71099"}, {"--dir", "."}, {"--kit", "71062", "--verbose", "x"}, {"71062"},
    };
    for (const auto& args : wrong) {
        const Result r = w.run(CHECKER, args);
        EXPECT_EQ(r.status, 2) << args.size();
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "Usage: check_refdata --kit 71062|71052 [--dir DIR]\n");
    }
}

TEST(CheckRefdata, FileThatCannotBeOpenedExitsTwoAfterCheckingTheOthers) {
    Folder f;
    e2e::fs::remove(f / "postcode.csv");
    e2e::fs::remove(f / "71062errors.csv");
    e2e::fs::create_directory(f / "71062errors.csv");  // a folder is not a file to read
    f.edit("subjcode.csv", [](const std::string& s) { return s + "A,A100,again\n"; });
    const Result r = f.check();
    // An unopened file outweighs the problem found in subjcode.csv, which alone would give 1.
    EXPECT_EQ(r.status, 2);
    // The total stays at 1: rules are not reported as lacking a text when the error-text file
    // itself could not be read.
    EXPECT_EQ(r.out, NOTE_71062 + "subjcode.csv:181: code \"A100\" listed twice (first at line 1)\n" + total(1));
    EXPECT_EQ(r.err, "Can't open: ./postcode.csv\nCan't open: ./71062errors.csv\n");
}

}  // namespace
