// errtext: builds a kit's error-text store from its text source, and lists a store.
//   errtext build SOURCE.csv OUT.bin   source: a header line, then lines rule,"text"
//   errtext dump IN.bin                 prints the store in the source format
// The store: a big-endian count N, N rule numbers, then N records of 32 bytes, each text
// NUL-padded (a 32-character text fills its record without terminator).
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/run/line_reader.h"

namespace {

constexpr std::size_t TEXT_SIZE = 32;
constexpr std::size_t LINE_SIZE = 1024;

struct Text {
    uint32_t rule;
    std::string text;
};

[[noreturn]] void fail(const char* what, const char* name, unsigned long line = 0) {
    if (line != 0)
        std::fprintf(stderr, "errtext: %s line %lu: %s\n", name, line, what);
    else
        std::fprintf(stderr, "errtext: %s: %s\n", name, what);
    std::exit(1);
}

void put_be32(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

uint32_t get_be32(const std::string& in, std::size_t at) {
    uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(in[at + i]);
    return value;
}

// One source line: the rule number in decimal, a comma, and the text, which may be enclosed
// in double quotes and then hold commas; no text holds a quote of its own.
Text parse_line(const char* line, const char* name, unsigned long number) {
    const char* p = line;
    if (*p < '0' || *p > '9') fail("expected a rule number", name, number);
    uint64_t rule = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        rule = rule * 10 + static_cast<uint64_t>(*p - '0');
        if (rule > 0xFFFFFFFFull) fail("rule number too large", name, number);
    }
    if (rule == 0) fail("rule number 0 names no rule", name, number);
    if (*p++ != ',') fail("expected a comma after the rule number", name, number);
    std::string text = p;
    if (!text.empty() && text.front() == '"') {
        if (text.size() < 2 || text.back() != '"') fail("unbalanced quotes", name, number);
        text = text.substr(1, text.size() - 2);
    }
    if (text.empty()) fail("empty text", name, number);
    if (text.size() > TEXT_SIZE) fail("text longer than 32 characters", name, number);
    for (const char c : text)
        if (c == '"' || static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E)
            fail("text holds a quote or a character that is not printable", name, number);
    return {static_cast<uint32_t>(rule), text};
}

int build(const char* source, const char* target) {
    std::FILE* in = std::fopen(source, "rb");
    if (in == nullptr) fail(std::strerror(errno), source);
    LineReader reader(in);
    std::vector<Text> texts;
    std::unordered_set<uint32_t> rules;
    char line[LINE_SIZE];
    unsigned long number = 0;
    std::size_t read;
    while ((read = reader.read_line(line, sizeof line)) > 0) {
        ++number;
        if (line[read - 1] != '\n' && read == sizeof line - 1) fail("line too long", source, number);
        std::size_t length = std::strlen(line);
        if (length != read) fail("line holds a NUL byte", source, number);
        while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r')) line[--length] = '\0';
        if (number == 1 || length == 0) continue;  // the header line; blank lines
        Text t = parse_line(line, source, number);
        if (!rules.insert(t.rule).second) fail("rule listed twice", source, number);
        texts.push_back(std::move(t));
    }
    const bool failed = reader.failed();
    std::fclose(in);
    if (failed) fail("read failed", source);

    std::string image;
    put_be32(image, static_cast<uint32_t>(texts.size()));
    for (const Text& t : texts) put_be32(image, t.rule);
    for (const Text& t : texts) {
        image += t.text;
        image.append(TEXT_SIZE - t.text.size(), '\0');
    }

    // Written beside the target and renamed, so a failed build never leaves half a store.
    const std::string temporary = std::string(target) + ".tmp";
    std::FILE* out = std::fopen(temporary.c_str(), "wb");
    if (out == nullptr) fail(std::strerror(errno), temporary.c_str());
    const bool written = std::fwrite(image.data(), 1, image.size(), out) == image.size();
    if (std::fclose(out) != 0 || !written) {
        std::remove(temporary.c_str());
        fail("write failed", temporary.c_str());
    }
    if (std::rename(temporary.c_str(), target) != 0) {
        std::remove(temporary.c_str());
        fail(std::strerror(errno), target);
    }
    return 0;
}

int dump(const char* store) {
    std::FILE* in = std::fopen(store, "rb");
    if (in == nullptr) fail(std::strerror(errno), store);
    std::string image;
    char chunk[4096];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, in)) > 0) image.append(chunk, got);
    const bool failed = std::ferror(in) != 0;
    std::fclose(in);
    if (failed) fail("read failed", store);
    if (image.size() < 4) fail("no count", store);
    const uint64_t count = get_be32(image, 0);
    if (image.size() != 4 + count * (4 + TEXT_SIZE)) fail("size does not match the count", store);

    std::printf("rule,text\n");
    const std::size_t texts = 4 + 4 * count;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string record = image.substr(texts + TEXT_SIZE * i, TEXT_SIZE);
        std::printf("%u,\"%s\"\n", static_cast<unsigned>(get_be32(image, 4 + 4 * i)), record.c_str());
    }
    return std::fflush(stdout) == 0 && std::ferror(stdout) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "build") == 0) return build(argv[2], argv[3]);
    if (argc == 3 && std::strcmp(argv[1], "dump") == 0) return dump(argv[2]);
    std::fprintf(stderr, "Usage: errtext build SOURCE.csv OUT.bin\n       errtext dump IN.bin\n");
    return 2;
}
