// The rule function of every field of both kits, one benchmark per field, over generated
// records (5% faulty); and all rule functions of a record through the dispatcher.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/bench_data.h"
#include "engine/report/error_report.h"

namespace {

using bench::Kit;

void rule_of_field(benchmark::State& state, Kit kit, const char* format) {
    const auto records = bench::split_samples(kit, format);
    const int field = static_cast<int>(state.range(0));
    state.SetLabel(field_def(field).name);
    std::size_t n = 0;
    for (auto _ : state) {
        bench::restore(records[n]);
        current_field = field;
        benchmark::DoNotOptimize(field_def(field).rule());
        n = n + 1 == records.size() ? 0 : n + 1;
    }
}

BENCHMARK_CAPTURE(rule_of_field, contract_csv, Kit::contract, "csv")->DenseRange(0, 31);
BENCHMARK_CAPTURE(rule_of_field, person_csv, Kit::person, "csv")->DenseRange(0, 22);

// Every field of a record through dispatch_field on the opened line, the error report going
// nowhere.
void dispatch_record(benchmark::State& state, Kit kit, const char* format) {
    const auto records = bench::split_samples(kit, format);
    std::FILE* sink = std::fopen("/dev/null", "w");
    error_file = sink;
    std::size_t n = 0;
    for (auto _ : state) {
        bench::restore(records[n]);
        views_begin_line();  // as the line loop opens every line it validates
        for (current_field = 0; current_field < static_cast<int>(field_count()); ++current_field)
            benchmark::DoNotOptimize(dispatch_field(current_field));
        views_end_line();
        n = n + 1 == records.size() ? 0 : n + 1;
    }
    error_file = nullptr;
    std::fclose(sink);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

BENCHMARK_CAPTURE(dispatch_record, contract_csv, Kit::contract, "csv");
BENCHMARK_CAPTURE(dispatch_record, contract_fixed, Kit::contract, "fixed");
BENCHMARK_CAPTURE(dispatch_record, person_csv, Kit::person, "csv");
BENCHMARK_CAPTURE(dispatch_record, person_fixed, Kit::person, "fixed");

}  // namespace
