// A tiny kit of three fields and four rules that drives the engine without either real kit.
#pragma once

#include <array>
#include <cstddef>
#include <iterator>

#include "engine/run/run.h"

namespace test_kit {

inline bool code_fails = false;  // set by a test: field CODE fails its rule 10002
inline bool note_warns = false;  // set by a test: field NOTE fails its warning rule 10004

inline constexpr auto rule_catalogue = std::to_array<RuleEntry>({
    {1, 10001, 99, 0},
    {2, 10002, 99, 0},
    {2, 10003, 99, 0},
    {3, 10004, 9, 0},
});

inline constexpr Rule id_rules[] = {
    {10001, 99, [] { return field_value(0)[0] == '\0'; }},
};
inline constexpr Rule code_rules[] = {
    {10002, 99, [] { return code_fails; }},
    {10003, 99, [] { return field_value(1)[0] == 'Z'; }},
};
inline constexpr Rule note_rules[] = {
    {10004, 9, [] { return note_warns; }},
};

inline unsigned id_rule() { return first_failing<id_rules>(); }
inline unsigned code_rule() { return first_failing<code_rules>(); }
inline unsigned note_rule() { return first_failing<note_rules>(); }

inline const KitDescriptor descriptor = {
    1, 1, "0.1", "2026-01-01 00:00:00", 99, "70099", 10, 3, 4,
    "70099va.csv", "70099.err", "70099.bin", ".ERRORS", ".WARNINGS", ".SUMMARY", ".INF", "70099rl.csv", 0,
};

// The fields as declared; fields is the run's copy, which tests change.
inline const FLD declared_fields[3] = {
    {1, "ID", 1, 4, 0, 1, id_rule, default_variant_test, {}, 0},
    {2, "CODE", 1, 2, 4, 1, code_rule, default_variant_test, {}, 0},
    {3, "NOTE", 1, 4, 6, 1, note_rule, default_variant_test, {}, 0},
};
inline FLD fields[3] = {declared_fields[0], declared_fields[1], declared_fields[2]};

inline std::array<RuleEntry, 4> rules = rule_catalogue;

// Makes the test kit the active one with its fields as declared and fresh counts. A field
// keeps the valid-entry list a test loaded into it, which the test releases.
inline void activate() {
    rules = rule_catalogue;
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        const EntryList list = fields[i].list;
        fields[i] = declared_fields[i];
        fields[i].list = list;
    }
    code_fails = false;
    note_warns = false;
    active_kit = Kit{&descriptor, fields, rules.data()};
}

}  // namespace test_kit
