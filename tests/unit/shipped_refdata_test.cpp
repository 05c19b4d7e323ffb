// The reference files we ship: their rules lists and error-text sources follow each kit's
// rule table, and their valid entries hold every code that a rule names as acceptable.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "kits/contract/contract_kit.h"
#include "kits/person/person_kit.h"
#include "refdata_fixture.h"

namespace {

// Compares the shipped reference files with the tables in the code. The first test goes through
// each kit's rule table and expects the matching line, in the same order, in the rules list and in
// the error texts. The fixture tests copy a kit's valid entries and the subject and postcode lists
// into the temporary folder, load them as a run would, and look up the codes listed per field. A
// rule changed in the table without its lines in both files fails here.
const std::string REFDATA = std::string(FIXTURE_DIR) + "/../../refdata/";

std::vector<std::string> lines_of(const std::string& name) {
    // A file that cannot be opened gives no lines, which the size checks then report. Read as
    // binary, a carriage return would stay at the end of its line and fail the check for the
    // closing quote.
    std::ifstream in(REFDATA + name, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

struct ShippedKit {
    const char* id;
    const Kit* kit;
    std::span<const RuleEntry> rules;
};

void expect_rules_files_follow_the_table(const ShippedKit& k) {
    const std::vector<std::string> rules_list = lines_of(std::string(k.id) + "rl.csv");
    const std::vector<std::string> sources = lines_of(std::string(k.id) + "errors.csv");
    // One line more than there are rules: the first line of each file is skipped, so rule i is on
    // line i + 1. A failed assertion leaves only this function, and the caller still checks the
    // next kit.
    ASSERT_EQ(rules_list.size(), k.rules.size() + 1) << k.id;
    ASSERT_EQ(sources.size(), k.rules.size() + 1) << k.id;
    for (std::size_t i = 0; i < k.rules.size(); ++i) {
        const RuleEntry& r = k.rules[i];
        // field_number counts from 1, the fields array from 0.
        const std::string name = k.kit->fields[r.field_number - 1].name;
        // A severity of 10 or more is an Error, a lower one a Warning. Rule 5 on a field F with
        // severity 10 would have to begin with 5,F,10,Error and the opening quote of the message.
        const std::string prefix = std::to_string(r.rule_number) + "," + name + "," + std::to_string(r.severity) +
                                   (r.severity >= 10 ? ",Error,\"" : ",Warning,\"");
        const std::string& line = rules_list[i + 1];
        EXPECT_EQ(line.substr(0, prefix.size()), prefix) << k.id << " row " << i;
        EXPECT_EQ(line.back(), '"') << line;
        // The first quote after the opening one must be the last character, so the message holds
        // no quote of its own.
        EXPECT_EQ(line.find('"', prefix.size()), line.size() - 1) << "one quoted message: " << line;

        const std::string source_prefix = std::to_string(r.rule_number) + ",\"";
        const std::string& source = sources[i + 1];
        EXPECT_EQ(source.substr(0, source_prefix.size()), source_prefix) << source;
        // What is left after the prefix and the closing quote may be 32 characters at most. For a
        // line shorter than its prefix the unsigned subtraction wraps to a huge number and the
        // check fails as well.
        EXPECT_LE(source.size() - source_prefix.size() - 1, 32u) << source;
    }
}

TEST(ShippedReferenceFiles, RulesListsAndErrorTextsFollowTheRuleTables) {
    expect_rules_files_follow_the_table({"71062", &contract::kit, contract::rule_catalogue});
    expect_rules_files_follow_the_table({"71052", &person::kit, person::rule_catalogue});
}

struct NamedCode {
    int field;
    const char* codes;  // blank-separated
};

class ShippedValidEntries : public RefdataTest {
protected:
    void load_kit(const Kit& kit, const char* file) {
        // Must come before the load, which fills the lists of the active kit's fields.
        active_kit = kit;
        // The copy keeps its name because the load looks for the files in the working directory,
        // which is the temporary folder here.
        std::filesystem::copy_file(REFDATA + file, file);
        for (const char* codes : {"subjcode.csv", "postcode.csv"}) std::filesystem::copy_file(REFDATA + codes, codes);
        run_settings.batch_mode = true;
        load_reference_data();
    }
    static void expect_listed(const NamedCode& named) {
        const EntryList& list = field_def(named.field).list;
        char codes[256];
        // strtok writes NUL bytes into the text it cuts up, so it needs a copy. A list of 256
        // characters or more would be cut, and its last codes would go unchecked.
        std::snprintf(codes, sizeof codes, "%s", named.codes);
        for (char* code = std::strtok(codes, " "); code != nullptr; code = std::strtok(nullptr, " "))
            EXPECT_EQ(list_contains(list, code, std::strlen(code)), 1) << field_def(named.field).name << " " << code;
    }
};

TEST_F(ShippedValidEntries, ContractCodesNamedByTheRules) {
    using namespace contract;
    load_kit(kit, "71062va.csv");
    const NamedCode named[] = {
        {RECID, "71062 71162 71962"},
        {INSTID, "0001 0175 0204"},
        {TERMS, "1 3"},
        {MOEMP, "3 4 5"},
        {ACEMPFUN, "X"},
        {TCHWLH, "X"},
        {GRADE, "XX"},
        {SMPH, "X"},
        {SOBS, "01 02 XX"},
        {SSOBS, "01 02 XX"},
        {NHSCON, "1 2 3 X"},
        {NHSCONGR, "XX"},
        {HSPEC, "01 07 13 14 21 XX"},
        {HEIJOINT, "1001"},
        {ACT1, "1 2A 2B 3A 3B 3C 4A 4B 5 6 7 8 9"},
        {ACT2, "1 2A 2B 3A 3B 3C 4A 4B 5 6 7 8 9 XX"},
        {ACT3, "1 2A 2B 3A 3B 3C 4A 4B 5 6 7 8 9 XX"},
        {CCENTRE1, "01 05 09 10 15 22 29"},
        {CCENTRE2, "01 05 09 10 15 22 29 XX"},
        {CCENTRE3, "01 05 09 10 15 22 29 XX"},
    };
    for (const NamedCode& n : named) expect_listed(n);
    // The XX looked up for ACT2 and ACT3 above must be absent from ACT1, so the three lists cannot
    // be one and the same.
    EXPECT_EQ(list_contains(field_def(ACT1).list, "XX", 2), 0) << "group 1 has no X-fill";
    EXPECT_GT(postcode_list.count, 0u);
}

TEST_F(ShippedValidEntries, PersonCodesNamedByTheRules) {
    using namespace person;
    load_kit(kit, "71052va.csv");
    const NamedCode named[] = {
        {INSTID, "0001 0204"},
        {GENDER, "1 2"},
        {NATION, "1826 2826 3826 4826"},
        {ETHNIC, "13 14"},
        {NATID1, "B E I O S W R U X"},
        {NATID2, "B E I O S W R U X"},
        {DISABLED, "0"},
        {PREVEMP, "01 02 09 15 21 99 XX"},
        {PREVHEI, "1001 1204"},
        {HQHELD, "01 31 32 97 98 99 XX"},
        {REGBODY, "XX"},
        {ABLWELSH, "X"},
        {LEDEST, "01 05 15 16 21 22 23 31 99"},
        {RESACT, "1 2 3"},
    };
    for (const NamedCode& n : named) expect_listed(n);
    // These share the ending of the four accepted codes and differ only in the first digit, so a
    // list that was extended by pattern would be caught.
    for (const char* refused : {"5826", "6826", "7826", "8826"})
        EXPECT_EQ(list_contains(field_def(NATION).list, refused, 4), 0) << refused;
    // One code that must be there and one that must not show that the subject list was loaded and
    // does not accept everything.
    EXPECT_EQ(list_contains(subject_list, "F100", 4), 1);
    EXPECT_EQ(list_contains(subject_list, "XXXX", 4), 0);
}

}  // namespace
