// The settings store over arbitrary file contents: every key is read, one key is set, and
// every key is read again. A small model of the file (sections and keys in list order, as
// the store keeps them) says what each read must give.
// Input: section name, key and value (length-prefixed), then the file's contents.
// Properties: reads give the model's values; after a set the key reads back as the value
// with its inner line breaks written as blanks, and every other key of the file is still there.
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <cstdio>
#include <list>
#include <string>

#include "engine/report/settings_store.h"
#include "fuzz_support.h"

namespace {

struct ModelKey {
    std::string key, value;
};
struct ModelSection {
    std::string name;
    std::list<ModelKey> keys;
};
using Model = std::list<ModelSection>;

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool same(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

// The file's lines as a text-mode read gives them: CR LF is a line end, 0x1A ends the text,
// a NUL ends the text of its line.
std::list<std::string> text_lines(const std::string& bytes) {
    std::list<std::string> lines;
    std::string line;
    bool open = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        char c = bytes[i];
        if (c == 0x1A) break;
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
        open = true;
        if (c == '\n') {
            lines.push_back(line.substr(0, line.find('\0')));
            line.clear();
            open = false;
        } else {
            line += c;
        }
    }
    if (open) lines.push_back(line.substr(0, line.find('\0')));
    return lines;
}

Model load_model(const std::string& bytes) {
    Model model;
    for (const std::string& line : text_lines(bytes)) {
        const std::size_t close = line.find(']');
        if (!line.empty() && line[0] == '[' && close != std::string::npos) {
            model.push_front(ModelSection{line.substr(1, close - 1), {}});
        } else if (!model.empty()) {
            const std::size_t eq = line.find('=');
            if (eq != std::string::npos) model.front().keys.push_front(ModelKey{line.substr(0, eq), line.substr(eq + 1)});
        }
    }
    return model;
}

// The value a read finds in the model, or nullptr when the store gives the default.
const std::string* lookup(const Model& model, const std::string& section, const std::string& key) {
    for (const ModelSection& s : model) {
        if (!same(s.name, section)) continue;
        for (const ModelKey& k : s.keys)
            if (same(k.key, key)) return &k.value;
        return nullptr;
    }
    return nullptr;
}

// Writing back keeps list order; reading it again reverses sections and keys.
Model reread(const Model& model) {
    Model out;
    for (const ModelSection& s : model) {
        ModelSection copy{s.name, {}};
        for (const ModelKey& k : s.keys) copy.keys.push_front(k);
        out.push_front(copy);
    }
    return out;
}

// A name as the callers give them: letters, digits, blank and a few signs.
std::string name_from(const std::string& raw) {
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 _.-";
    std::string out;
    for (char c : raw) out += alphabet[static_cast<unsigned char>(c) % (sizeof alphabet - 1)];
    return out;
}

// What a set value reads back as: its line breaks and 0x1A bytes are blanks, except the line
// feeds that end it, which are written as they are and read as line ends.
std::string one_line(std::string value) {
    while (!value.empty() && value.back() == '\n') value.pop_back();
    for (char& c : value)
        if (c == '\n' || c == '\r' || c == 0x1A) c = ' ';
    return value;
}

std::string path;
const char* const MISSING = "\n(missing)\n";  // no value read from a line holds a line feed

std::string get(const std::string& section, const std::string& key) {
    char out[4096];
    const int n = settings_get(section.c_str(), key.c_str(), MISSING, out, sizeof out, path.c_str());
    FUZZ_CHECK(n >= 0 && static_cast<std::size_t>(n) < sizeof out && out[n] == '\0');
    return out;
}

// Every key of the model reads as the model says. Values longer than the read buffer and
// values whose last character is a carriage return (which a rewrite turns into part of the
// line end) are not compared.
void check_reads(const Model& model) {
    for (const ModelSection& s : model)
        for (const ModelKey& k : s.keys) {
            const std::string* expected = lookup(model, s.name, k.key);
            const std::string actual = get(s.name, k.key);
            if (expected == nullptr) {
                FUZZ_CHECK(actual == MISSING);
            } else if (expected->size() < 4095 && (expected->empty() || expected->back() != '\r')) {
                FUZZ_CHECK(actual == *expected);
            }
        }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    path = "/tmp/settings-store-fuzz-" + std::to_string(getpid()) + ".ini";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    FuzzedDataProvider provider(data, size);
    const std::string section = name_from(provider.ConsumeRandomLengthString(24));
    const std::string key = name_from(provider.ConsumeRandomLengthString(24));
    std::string value = provider.ConsumeRandomLengthString(200);
    value.resize(std::char_traits<char>::length(value.c_str()));
    const bool file_exists = provider.ConsumeBool();
    const std::string contents = provider.ConsumeRemainingBytesAsString();

    std::remove(path.c_str());
    if (file_exists) {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        FUZZ_CHECK(f != nullptr);
        std::fwrite(contents.data(), 1, contents.size(), f);
        std::fclose(f);
    }
    Model model = load_model(file_exists ? contents : std::string());
    check_reads(model);

    // The set goes where a read of the same names finds its key, else to new front entries.
    // When the file holds the section or the key twice, the rewrite's reversal makes a later
    // read find the other copy; the model covers that case.
    const bool set_names_unique = [&] {
        int sections = 0, keys = 0;
        for (const ModelSection& s : model) {
            if (!same(s.name, section)) continue;
            ++sections;
            for (const ModelKey& k : s.keys) keys += same(k.key, key) ? 1 : 0;
        }
        return sections <= 1 && keys <= 1;
    }();
    FUZZ_CHECK(settings_set(section.c_str(), key.c_str(), value.c_str(), path.c_str()) == 1);
    ModelSection* target = nullptr;
    for (ModelSection& s : model)
        if (same(s.name, section)) {
            target = &s;
            break;
        }
    if (target == nullptr) {
        model.push_front(ModelSection{section, {}});
        target = &model.front();
    }
    ModelKey* slot = nullptr;
    for (ModelKey& k : target->keys)
        if (same(k.key, key)) {
            slot = &k;
            break;
        }
    if (slot == nullptr) {
        target->keys.push_front(ModelKey{key, {}});
        slot = &target->keys.front();
    }
    slot->value = one_line(value);
    model = reread(model);

    if (set_names_unique) FUZZ_CHECK(get(section, key) == one_line(value));
    check_reads(model);
    std::remove(path.c_str());
    return 0;
}
