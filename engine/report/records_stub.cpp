// Placeholder run records until the settings store lands.
#include "engine/report/run_records.h"
#include "engine/report/settings_store.h"

int settings_get(const char*, const char*, const char* default_text, char* out, std::size_t size, const char*) {
    if (size > 0) out[0] = '\0';
    (void)default_text;
    return 0;
}
int settings_set(const char*, const char*, const char*, const char*) { return 1; }
int finish_run(int, char**) { return 1; }
