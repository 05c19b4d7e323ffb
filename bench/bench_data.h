// Sample records for the micro-benchmarks: made by gen_records from the build's reference
// folder, with the kit made active and its reference data loaded as a run loads them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/run/run.h"

namespace bench {

enum class Kit { contract, person };

// Makes the kit active and loads its reference data once (from the build's refdata folder).
void activate(Kit kit);

// Generated lines (without line ends) of the active kit in the format "csv", "fixed" or "tab",
// 5% of them faulty. The input format of run_settings is set to match.
const std::vector<std::string>& samples(Kit kit, const char* format);

// Puts one line into line_buffer as the driver does: cleared buffer, line_length set.
void load_line(const std::string& line);

// A line after splitting: the buffer image and the field positions, so that a benchmark can
// put a split record back in place cheaply before each rule call.
struct SplitRecord {
    static constexpr std::size_t IMAGE_SIZE = 256;
    char image[IMAGE_SIZE];
    std::vector<uint32_t> positions;
};
std::vector<SplitRecord> split_samples(Kit kit, const char* format);
void restore(const SplitRecord& record);

}  // namespace bench
