// Sample records for the micro-benchmarks, and the set-up a run does before its line loop.
#include "bench/bench_data.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "engine/refdata/refdata.h"
#include "engine/run/switches.h"
#include "kits/contract/contract_kit.h"
#include "kits/person/person_kit.h"

namespace bench {

namespace {

// Runs an external generator for sample lines, keeps them per kit and format, and puts them into
// the global line buffer, raw or already split. The active kit, input format and field positions
// are shared by the whole process, so a kit is activated first, then its samples are fetched,
// which sets the input format, and then lines are loaded or split. Splitting ahead and copying
// records back keeps the split out of a timed loop.
constexpr int SAMPLE_COUNT = 1000;

const char* kit_id(Kit kit) { return kit == Kit::contract ? "71062" : "71052"; }

// Any name other than "fixed" and "tab" counts as comma-separated; no error is raised.
int32_t format_of(const char* format) {
    if (std::strcmp(format, "fixed") == 0) return FORMAT_FIXED;
    if (std::strcmp(format, "tab") == 0) return FORMAT_TAB;
    return FORMAT_CSV;
}

}  // namespace

void activate(Kit kit) {
    static bool loaded[2] = {};
    static std::vector<uint32_t> table_positions[2];  // the columns of fixed-length input
    active_kit = kit == Kit::contract ? contract::kit : person::kit;
    const int k = kit == Kit::contract ? 0 : 1;
    if (loaded[k]) {
        // A comma-separated benchmark before this one moved the positions; fixed-length
        // splitting and views need the compiled-in columns.
        for (uint32_t i = 0; i < field_count(); ++i) field_def(static_cast<int>(i)).position = table_positions[k][i];
        return;
    }
    loaded[k] = true;
    // Saved at the kit's first activation, before its samples are split, because a comma-separated
    // split overwrites these positions.
    for (uint32_t i = 0; i < field_count(); ++i) table_positions[k].push_back(field_def(static_cast<int>(i)).position);
    char here[4096];
    if (getcwd(here, sizeof here) == nullptr || chdir(REFDATA_BUILD_DIR) != 0) {
        std::fprintf(stderr, "micro_bench: cannot enter %s\n", REFDATA_BUILD_DIR);
        std::exit(2);
    }
    run_settings.batch_mode = true;  // loads without the console messages
    // Emptied first so that entries loaded for the other kit don't remain in the lists.
    subject_list = EntryList{};
    postcode_list = EntryList{};
    load_reference_data();
    run_settings.batch_mode = false;
    if (chdir(here) != 0) std::exit(2);
}

const std::vector<std::string>& samples(Kit kit, const char* format) {
    static std::map<std::string, std::vector<std::string>> made;
    // Set ahead of the lookup, so that a call answered from the kept lines switches the format
    // too.
    run_settings.input_format = format_of(format);
    const std::string key = std::string(kit_id(kit)) + format;
    auto found = made.find(key);
    if (found != made.end()) return found->second;
    char command[8192];
    std::snprintf(command, sizeof command, "'%s' --kit %s --records %d --format %s --faulty 5 --seed 11 --refdata '%s'",
                  GEN_RECORDS, kit_id(kit), SAMPLE_COUNT, format, REFDATA_BUILD_DIR);
    std::FILE* pipe = popen(command, "r");
    std::vector<std::string> lines;
    if (pipe != nullptr) {
        char line[LINE_BUFFER_SIZE];
        while (std::fgets(line, sizeof line, pipe) != nullptr) {
            std::size_t n = std::strlen(line);
            if (n > 0 && line[n - 1] == '\n') line[--n] = '\0';
            lines.emplace_back(line, n);
        }
        pclose(pipe);
    }
    // A pipe that failed to open and a generator that printed nothing both end here, so callers
    // may read the first line unchecked.
    if (lines.empty()) {
        std::fprintf(stderr, "micro_bench: no samples from %s\n", command);
        std::exit(2);
    }
    // Map entries stay where they are when others are added, so references returned earlier remain
    // valid.
    return made.emplace(key, std::move(lines)).first->second;
}

void load_line(const std::string& line) {
    // The clearing also ends the text: a 100-character line is followed by 156 zero bytes.
    std::memset(line_buffer, 0, SplitRecord::IMAGE_SIZE);
    std::memcpy(line_buffer, line.data(), line.size());
    line_length = static_cast<uint32_t>(line.size());
}

std::vector<SplitRecord> split_samples(Kit kit, const char* format) {
    activate(kit);
    const auto& lines = samples(kit, format);
    std::vector<SplitRecord> records(lines.size());
    for (std::size_t n = 0; n < lines.size(); ++n) {
        load_line(lines[n]);
        if (run_settings.input_format == FORMAT_FIXED)
            split_fixed(line_buffer);
        else if (run_settings.input_format == FORMAT_TAB)
            split_tab(line_buffer);
        else
            split_csv(line_buffer);
        std::memcpy(records[n].image, line_buffer, SplitRecord::IMAGE_SIZE);
        // Recorded per line, since commas fall at different places in each.
        for (uint32_t i = 0; i < field_count(); ++i)
            records[n].positions.push_back(field_def(static_cast<int>(i)).position);
    }
    return records;
}

// Needs the kit the record was split under to be active, as positions are matched to fields by
// index alone.
void restore(const SplitRecord& record) {
    std::memcpy(line_buffer, record.image, SplitRecord::IMAGE_SIZE);
    for (std::size_t i = 0; i < record.positions.size(); ++i)
        field_def(static_cast<int>(i)).position = record.positions[i];
}

}  // namespace bench
