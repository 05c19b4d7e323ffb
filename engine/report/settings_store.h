// Sectioned key=value files: read or set one key, each call a whole read-act-write cycle.
#pragma once

#include <cstddef>

// Puts the key's value, or the default when the section or key does not exist, into out (at
// most size - 1 characters); returns its length. Creates the file empty when it is missing.
int settings_get(const char* section, const char* key, const char* default_text, char* out, std::size_t size,
                 const char* path);
// Sets the key and rewrites the file; 1 when the file was rewritten, 0 when it could not be
// read or the new file could not be written (the old file is then left as it was).
int settings_set(const char* section, const char* key, const char* value, const char* path);
