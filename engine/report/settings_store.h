// Sectioned key=value files: read or set one key, each call a whole read-act-write cycle.
#pragma once

#include <cstddef>

int settings_get(const char* section, const char* key, const char* default_text, char* out, std::size_t size,
                 const char* path);
int settings_set(const char* section, const char* key, const char* value, const char* path);
