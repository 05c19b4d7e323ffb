// Records made by gen_records: clean files pass every rule of their kit in every format, and a
// faulty share fails rules across many fields.
#include <gtest/gtest.h>

#include <set>

#include "e2e/harness.h"

#ifdef GEN_RECORDS

namespace {

struct Generated : e2e::Workdir {
    Generated() { copy_from(REFDATA_BUILD_DIR); }

    // Generates records of the kit into data.txt and runs the kit on them.
    e2e::Result run_kit(const char* kit, const char* format, const char* faulty, const char* format_switch) const {
        const e2e::Result made = run(GEN_RECORDS, {"--kit", kit, "--records", "3000", "--format", format, "--faulty",
                                                   faulty, "--seed", "7", "--refdata", REFDATA_BUILD_DIR});
        EXPECT_EQ(made.status, 0) << made.err;
        write("data.txt", made.out);
        std::vector<std::string> args{"data.txt", "-q", "-e0", "-w0"};
        if (format_switch[0] != '\0') args.push_back(format_switch);
        return run(std::string(kit) == "71062" ? KIT_71062 : KIT_71052, args, "", kit);
    }
};

TEST(GeneratedRecords, CleanFilesPassEveryRule) {
    for (const char* kit : {"71062", "71052"})
        for (const auto& [format, format_switch] : {std::pair{"csv", ""}, std::pair{"fixed", "-tf"}}) {
            Generated g;
            const e2e::Result r = g.run_kit(kit, format, "0", format_switch);
            EXPECT_EQ(r.status, 1) << kit << " " << format << "\n" << r.out << r.err;
            EXPECT_NE(r.out.find("\n0 Errors in "), std::string::npos) << kit << " " << format;
            EXPECT_NE(r.out.find("\n0 Warnings in "), std::string::npos) << kit << " " << format;
        }
}

TEST(GeneratedRecords, FaultyRecordsFailRulesOfManyFields) {
    for (const char* kit : {"71062", "71052"}) {
        Generated g;
        const e2e::Result r = g.run_kit(kit, "csv", "20", "");
        EXPECT_EQ(r.status, 0) << kit;
        // Report lines: record number, identifier, field number, name, rule, severity, data.
        std::set<std::string> fields, rules;
        std::istringstream report(g.read(std::string(kit) + ".err"));
        std::string line;
        while (std::getline(report, line)) {
            std::istringstream words(line);
            std::string record, id, field, name, rule;
            if (words >> record >> id >> field >> name >> rule && record.size() == 8 && rule.size() == 6) {
                fields.insert(field);
                rules.insert(rule);
            }
        }
        EXPECT_GE(fields.size(), 18u) << kit;
        EXPECT_GE(rules.size(), 30u) << kit;
    }
}

}  // namespace

#endif
