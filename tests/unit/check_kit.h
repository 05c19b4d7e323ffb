// A tiny kit whose fields have the lengths the checks care about, and a helper that puts
// values into the current record through the comma splitter.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <string>
#include <utility>

#include "engine/run/run.h"
#include "engine/run/switches.h"
#include "tests/unit/line_buffer.h"

namespace check_kit {

enum Field : int { STAFFID, NUM4, NUM10, TEXT, DEC, DATE, CLASS, INSTID, CAMPID, LONG, WIDE, FIELDS };

inline unsigned no_rule() { return 0; }

inline const KitDescriptor descriptor = {
    1, 1, "0.1", "2026-01-01 00:00:00", 98, "70098", 0, FIELDS, 0,
    "70098va.csv", "70098.err", "70098.bin", ".ERRORS", ".WARNINGS", ".SUMMARY", ".INF", "70098rl.csv", 0,
};

inline FLD fields[FIELDS] = {
    {1, "STAFFID", 1, 13, 0, 1, no_rule, default_variant_test, {}, 0},
    {2, "NUM4", 1, 4, 0, 1, no_rule, default_variant_test, {}, 0},
    {3, "NUM10", 1, 10, 0, 1, no_rule, default_variant_test, {}, 0},
    {4, "TEXT", 1, 35, 0, 1, no_rule, default_variant_test, {}, 0},
    {5, "DEC", 1, 5, 0, 1, no_rule, default_variant_test, {}, 0},
    {6, "DATE", 3, 10, 0, 1, no_rule, default_variant_test, {}, 0},
    {7, "CLASS", 1, 50, 0, 1, no_rule, default_variant_test, {}, 0},
    {8, "INSTID", 1, 4, 0, 1, no_rule, default_variant_test, {}, 0},
    {9, "CAMPID", 1, 1, 0, 1, no_rule, default_variant_test, {}, 0},
    {10, "LONG", 1, 8, 0, 1, no_rule, default_variant_test, {}, 0},
    {11, "WIDE", 1, 1000, 0, 1, no_rule, default_variant_test, {}, 0},
};

// Makes this kit the active one, comma-separated input, every valid-entry list empty.
inline void activate() {
    for (FLD& f : fields) {
        f.position = 0;
        f.list = EntryList{};
    }
    run_settings.input_format = FORMAT_CSV;
    active_kit = Kit{&descriptor, fields, nullptr};
}

// Builds a comma-separated line holding the given values (no commas or quotes in them) at
// their fields, every other field empty, and splits it.
inline void load_record(std::initializer_list<std::pair<int, const char*>> values) {
    std::array<std::string, FIELDS> texts{};
    for (const auto& [field, text] : values) texts[static_cast<std::size_t>(field)] = text;
    std::string line;
    for (std::size_t i = 0; i < texts.size(); ++i) line += (i == 0 ? "" : ",") + texts[i];
    ASSERT_LT(line.size(), LINE_READ_SIZE);
    put_line(line);
    ASSERT_EQ(split_csv(line_buffer), FIELDS);
}

inline void put(int field, const char* value) { load_record({{field, value}}); }

// A valid-entry list over a fixed array of texts, scanned (no index).
template <std::size_t N>
EntryList list_of(const char* (&items)[N]) {
    return EntryList{static_cast<uint32_t>(N), static_cast<uint32_t>(N), items};
}

}  // namespace check_kit
