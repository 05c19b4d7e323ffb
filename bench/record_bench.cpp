// The splitters, the line loop's character scan and the field views over generated records of
// both kits.
#include <benchmark/benchmark.h>

#include "bench/bench_data.h"
#include "engine/run/char_blocks.h"
#include "engine/run/plain_split.h"

namespace {

using bench::Kit;

void split(benchmark::State& state, int (*splitter)(char*), Kit kit, const char* format) {
    bench::activate(kit);
    const auto& lines = bench::samples(kit, format);
    std::size_t n = 0, bytes = 0;
    for (auto _ : state) {
        const std::string& line = lines[n];
        bench::load_line(line);
        benchmark::DoNotOptimize(splitter(line_buffer));
        bytes += line.size();
        n = n + 1 == lines.size() ? 0 : n + 1;
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

BENCHMARK_CAPTURE(split, contract_csv, split_csv, Kit::contract, "csv");
BENCHMARK_CAPTURE(split, contract_fixed, split_fixed, Kit::contract, "fixed");
BENCHMARK_CAPTURE(split, contract_tab, split_tab, Kit::contract, "tab");
BENCHMARK_CAPTURE(split, person_csv, split_csv, Kit::person, "csv");
BENCHMARK_CAPTURE(split, person_fixed, split_fixed, Kit::person, "fixed");

// The line loop's way with a comma-separated line: one scan of its characters (test, checksum,
// quotes and commas), then the split at the commas it found.
void scan_and_split(benchmark::State& state, Kit kit) {
    bench::activate(kit);
    const auto& lines = bench::samples(kit, "csv");
    static uint32_t commas[COMMA_ROOM];
    std::size_t n = 0, bytes = 0;
    for (auto _ : state) {
        const std::string& line = lines[n];
        bench::load_line(line);
        const auto scan = char_blocks::scan_line<true>(line_buffer, line.size(), commas);
        benchmark::DoNotOptimize(scan.sum);
        benchmark::DoNotOptimize(split_csv_at_commas(line_buffer, line.size(), commas, scan.commas));
        bytes += line.size();
        n = n + 1 == lines.size() ? 0 : n + 1;
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK_CAPTURE(scan_and_split, contract_csv, Kit::contract);
BENCHMARK_CAPTURE(scan_and_split, person_csv, Kit::person);

// Putting a split record back in place: the share of every rule figure below that is set-up.
void restore_only(benchmark::State& state) {
    const auto records = bench::split_samples(Kit::contract, "csv");
    std::size_t n = 0;
    for (auto _ : state) {
        bench::restore(records[n]);
        benchmark::ClobberMemory();
        n = n + 1 == records.size() ? 0 : n + 1;
    }
}
BENCHMARK(restore_only);

// One view over every field of a split record, per record.
template <typename View>
void views(benchmark::State& state, const char* format, View view) {
    const auto records = bench::split_samples(Kit::contract, format);
    std::size_t n = 0;
    for (auto _ : state) {
        bench::restore(records[n]);
        for (int i = 0; i < static_cast<int>(field_count()); ++i) benchmark::DoNotOptimize(view(i));
        n = n + 1 == records.size() ? 0 : n + 1;
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * field_count());
}

BENCHMARK_CAPTURE(views, field_value_csv, "csv", [](int i) { return field_value(i); });
BENCHMARK_CAPTURE(views, field_value_fixed, "fixed", [](int i) { return field_value(i); });
BENCHMARK_CAPTURE(views, field_value2_csv, "csv", [](int i) { return field_value2(i); });
BENCHMARK_CAPTURE(views, field_cut_csv, "csv", [](int i) { return field_cut(i); });
BENCHMARK_CAPTURE(views, field_cut_fixed, "fixed", [](int i) { return field_cut(i); });
BENCHMARK_CAPTURE(views, field_part_csv, "csv", [](int i) { return field_part(i, 1, 2); });

void field_index_lookup(benchmark::State& state) {
    bench::activate(Kit::contract);
    for (auto _ : state) {
        benchmark::DoNotOptimize(field_index("RECID"));
        benchmark::DoNotOptimize(field_index("CCPROP3"));
        benchmark::DoNotOptimize(field_index("NOSUCH"));
    }
}
BENCHMARK(field_index_lookup);

}  // namespace
