// The command line: switches into RunSettings, the usage text, the batch overrides.
#include "engine/run/switches.h"

RunSettings run_settings;

int country_is(int n) { return n >= 1 && n <= 6 && run_settings.country[n] ? 1 : 0; }
void parse_switches(int, char**) {}
void batch_overrides() {}
void write_usage() {}
