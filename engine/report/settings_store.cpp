// Sectioned key=value files. Each call reads the whole file into a store of its own, acts on
// it, writes it back when a key was set, and frees it. New sections and keys go to the front
// of their lists, so every write-back reverses the order the file had.
#include "engine/report/settings_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <forward_list>
#include <new>
#include <string>

#include "engine/run/files.h"
#include "engine/run/line_reader.h"

namespace {

constexpr std::size_t LINE_SIZE = 1024;  // lines of at most 1023 characters

constexpr const char* SECTION_LINE = "[%s]\n";
constexpr const char* KEY_LINE = "%s=%s\n";
constexpr const char* SECTION_END = "\n";

struct KeyValue {
    std::string key;
    std::string value;
};

struct Section {
    std::string name;
    std::forward_list<KeyValue> keys;
};

using SettingsFile = std::forward_list<Section>;

// One reader for every call; the store is never used by two calls at once.
LineReader reader;

char lower_ascii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool same_name(const std::string& a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i)
        if (lower_ascii(a[i]) != lower_ascii(b[i])) return false;
    return i == a.size() && b[i] == '\0';
}

// Reads one whole line, however long, without its line feed. False at the end of the input.
bool read_whole_line(std::string& line) {
    char piece[LINE_SIZE];
    line.clear();
    bool any = false;
    for (;;) {
        const std::size_t n = reader.read_line(piece, sizeof piece);
        if (n == 0) return any;
        any = true;
        line.append(piece, n);
        if (piece[n - 1] == '\n') {
            line.pop_back();
            return true;
        }
    }
}

enum class Load { ok, missing, failed };

// Fills the store from the file. A file that does not exist gives an empty store; a file
// that exists but cannot be read completely is a failure, so that it is never overwritten.
Load load(const char* path, SettingsFile& store) {
    // Opened without waiting, so that a FIFO is refused below instead of holding the run
    // until something writes to it; reading a regular file is the same either way.
    const int fd = open(path, O_RDONLY | O_NONBLOCK);
    if (fd == -1) return errno == ENOENT ? Load::missing : Load::failed;
    // Only a regular file is a settings file: a device such as /dev/full or /dev/zero would
    // give bytes without end, and the store would never finish reading it.
    struct stat info {};
    std::FILE* f = nullptr;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || (f = fdopen(fd, "rb")) == nullptr) {
        close(fd);
        return Load::failed;
    }
    reader.attach(f);
    std::string line;
    while (read_whole_line(line)) {
        // A NUL byte ends the text of a line.
        line.resize(std::char_traits<char>::length(line.c_str()));
        const std::size_t close = line.find(']');
        if (!line.empty() && line[0] == '[' && close != std::string::npos) {
            store.push_front(Section{line.substr(1, close - 1), {}});
        } else if (!store.empty()) {
            const std::size_t equals = line.find('=');
            if (equals != std::string::npos)
                store.front().keys.push_front(KeyValue{line.substr(0, equals), line.substr(equals + 1)});
        }
    }
    const bool failed = reader.failed();
    reader.attach(nullptr);
    std::fclose(f);
    return failed ? Load::failed : Load::ok;
}

// A new file of the name, created by this call: a file or link of the name is removed first
// (a folder stays), and the creation fails rather than follow a link or open a file that
// appeared in between, so the write never goes to a file elsewhere. Null on failure.
std::FILE* create_new_file(const char* name) {
    unlink(name);
    const int fd = open(name, O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd == -1) return nullptr;
    std::FILE* f = fdopen(fd, "w");
    if (f == nullptr) {
        close(fd);
        unlink(name);
    }
    return f;
}

// Writes the store beside the file and renames it over the file, so that the file is
// either the old one or the complete new one. 0 when the new file could not be written.
int write_back(const char* path, const SettingsFile& store) {
    const std::string temp = std::string(path) + ".tmp";
    std::FILE* f = create_new_file(temp.c_str());
    if (f == nullptr) return 0;
    for (const Section& section : store) {
        std::fprintf(f, SECTION_LINE, section.name.c_str());
        for (const KeyValue& kv : section.keys) std::fprintf(f, KEY_LINE, kv.key.c_str(), kv.value.c_str());
        std::fputs(SECTION_END, f);
    }
    if (!close_output_file(f) || std::rename(temp.c_str(), path) != 0) {
        std::remove(temp.c_str());
        return 0;
    }
    return 1;
}

Section* find_section(SettingsFile& store, const char* name) {
    for (Section& section : store)
        if (same_name(section.name, name)) return &section;
    return nullptr;
}

KeyValue* find_key(Section& section, const char* key) {
    for (KeyValue& kv : section.keys)
        if (same_name(kv.key, key)) return &kv;
    return nullptr;
}

// A value is written as given, except what would break the file's line structure: a line
// break inside the value (which would cut it, and a later read would drop the rest) is
// written as a blank, and so is a byte 0x1A, which would end the file's text for the next
// read and lose every later key. The line feeds that end a value stay: they only add empty
// lines, which every read drops, so the value reads back whole.
std::string one_line(const char* value) {
    std::string text(value);
    std::size_t end = text.size();
    while (end > 0 && text[end - 1] == '\n') --end;
    for (std::size_t i = 0; i < end; ++i) {
        char& c = text[i];
        if (c == '\n' || c == '\r' || c == 0x1A) c = ' ';
    }
    return text;
}

std::size_t copy_out(char* out, std::size_t size, const char* text) {
    if (size == 0) return 0;
    std::size_t n = 0;
    while (n + 1 < size && text[n] != '\0') {
        out[n] = text[n];
        ++n;
    }
    out[n] = '\0';
    return n;
}

}  // namespace

int settings_get(const char* section, const char* key, const char* default_text, char* out, std::size_t size,
                 const char* path) {
    try {
        SettingsFile store;
        const Load loaded = load(path, store);
        if (loaded == Load::missing) {
            // The file is created empty, as a set would create it.
            if (std::FILE* f = std::fopen(path, "w")) std::fclose(f);
        }
        if (loaded == Load::ok) {
            if (Section* s = find_section(store, section)) {
                if (KeyValue* kv = find_key(*s, key))
                    return static_cast<int>(copy_out(out, size, kv->value.c_str()));
            }
        }
    } catch (const std::bad_alloc&) {
        // Out of memory: the default answers.
    }
    return static_cast<int>(copy_out(out, size, default_text));
}

int settings_set(const char* section, const char* key, const char* value, const char* path) {
    try {
        SettingsFile store;
        if (load(path, store) == Load::failed) return 0;
        Section* s = find_section(store, section);
        if (s == nullptr) {
            store.push_front(Section{section, {}});
            s = &store.front();
        }
        KeyValue* kv = find_key(*s, key);
        if (kv == nullptr) {
            s->keys.push_front(KeyValue{key, {}});
            kv = &s->keys.front();
        }
        kv->value = one_line(value);
        return write_back(path, store);
    } catch (const std::bad_alloc&) {
        return 0;
    }
}
