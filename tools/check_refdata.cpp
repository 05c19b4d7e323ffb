// check_refdata: reads a kit's reference files the way the kit reads them and reports, by file
// and line, everything the kit would silently misread or never find.
//   check_refdata --kit 71062|71052 [--dir DIR]
// DIR (the working folder by default) must hold the valid-entry file, subjcode.csv,
// postcode.csv, the rules list and the error-text source (kit identifier + "errors.csv").
// Exit status: 0 nothing found, 1 something found, 2 a usage error or a file that cannot be
// opened (the other files are still checked). Lines marked "note:" do not count: a first line
// "Abbrev,Code,Desc" is read like any other, so its "Code" becomes an entry of the first
// field (of the list, in a code file), which no data value is expected to hold.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <utility>

#include "engine/refdata/code_file.h"
#include "engine/run/files.h"
#include "engine/run/line_reader.h"
#include "engine/run/run.h"
#include "kits/contract/contract_kit.h"
#include "kits/person/person_kit.h"

namespace {

// ---- What the checker prints -----------------------------------------------------------------
constexpr const char* USAGE = "Usage: check_refdata --kit 71062|71052 [--dir DIR]\n";
constexpr const char* CANT_OPEN = "Can't open: %s\n";
constexpr const char* CANT_READ = "Can't read: %s\n";
constexpr const char* TOTAL = "Problems found in the reference files of kit %s: %lu\n";

constexpr const char* LINE_TOO_LONG = "%s:%lu: line longer than %zu characters; the rest of it is dropped\n";
constexpr const char* LINE_HOLDS_NUL = "%s:%lu: line holds a NUL byte; the rest of it is dropped\n";
constexpr const char* FEWER_COLUMNS = "%s:%lu: fewer than three columns\n";
constexpr const char* MISPLACED_QUOTE = "%s:%lu: a closing quote not followed by a comma or the line end\n";
constexpr const char* HEADER_VALID = "%s:%lu: note: header line; its \"Code\" becomes an entry of %s\n";
constexpr const char* HEADER_CODES = "%s:%lu: note: header line; its \"Code\" becomes an entry of the list\n";
constexpr const char* UNKNOWN_ABBREV = "%s:%lu: abbreviation \"%s\" names no field; its code is filed under %s\n";
constexpr const char* EMPTY_CODE = "%s:%lu: empty code\n";
constexpr const char* CODE_BLANKS = "%s:%lu: code \"%s\" has leading or trailing blanks\n";
constexpr const char* CODE_TOO_LONG = "%s:%lu: code \"%s\" is longer than %s (%u characters)\n";
constexpr const char* CODE_TWICE_FIELD = "%s:%lu: code \"%s\" listed twice for %s (first at line %lu)\n";
constexpr const char* CODE_TWICE = "%s:%lu: code \"%s\" listed twice (first at line %lu)\n";

constexpr const char* NO_RULE_NUMBER = "%s:%lu: does not start with a rule number\n";
constexpr const char* FEWER_COMMAS = "%s:%lu: fewer than four commas\n";
constexpr const char* QUOTE_IN_COLUMNS = "%s:%lu: a quote before the fourth comma; commas there are counted as columns\n";
constexpr const char* MESSAGE_UNQUOTED = "%s:%lu: fifth column not enclosed in double quotes\n";
constexpr const char* NOT_A_RULE = "%s:%lu: rule %ld is not a rule of kit %s\n";
constexpr const char* RULE_TWICE = "%s:%lu: rule %ld listed twice (first at line %lu); this line is never read\n";
constexpr const char* RULE_ON_HEADER = "%s:%lu: rule %ld on the first line, which is read as the header and skipped\n";
constexpr const char* RULE_NO_LINE = "%s: rule %u (%s) has no line\n";

constexpr const char* TEXT_FORMAT = "%s:%lu: expected a rule number, a comma and a text\n";
constexpr const char* TEXT_QUOTES = "%s:%lu: unbalanced quotes\n";
constexpr const char* TEXT_EMPTY = "%s:%lu: empty text\n";
constexpr const char* TEXT_CHARACTERS = "%s:%lu: text holds a quote or a character that is not printable\n";
constexpr const char* TEXT_TOO_LONG = "%s:%lu: text of rule %ld is longer than %u characters (%zu)\n";
constexpr const char* RULE_NO_TEXT = "%s: rule %u (%s) has no text\n";

// ---- Limits of the readers -------------------------------------------------------------------
constexpr std::size_t CODE_LINE_LIMIT = LINE_READ_SIZE - 1;  // 4094 characters a code-file line
constexpr std::size_t RULES_LINE_LIMIT = 1023;
constexpr uint32_t TEXT_LIMIT = 32;

struct KitData {
    const char* id;
    const Kit* kit;
    std::span<const RuleEntry> rules;
};

unsigned long problems = 0;
bool unreadable = false;

void problem() { ++problems; }

const char* field_name(uint32_t field_number) {
    return field_number >= 1 && field_number <= field_count() ? field_def(static_cast<int>(field_number) - 1).name
                                                              : "?";
}

const RuleEntry* find_rule(const KitData& k, long number) {
    for (const RuleEntry& r : k.rules)
        if (static_cast<long>(r.rule_number) == number) return &r;
    return nullptr;
}

// One reference file read line by line with the text-mode meaning of the kit's reader.
class TextFile {
public:
    TextFile(const std::filesystem::path& dir, std::string name) : name_(std::move(name)) {
        const std::string path = (dir / name_).string();
        file_ = open_input_file(path.c_str());
        if (file_ == nullptr) {
            std::fprintf(stderr, CANT_OPEN, path.c_str());
            unreadable = true;
        } else {
            reader_.attach(file_);
        }
    }
    ~TextFile() {
        if (file_ == nullptr) return;
        if (reader_.failed()) {
            std::fprintf(stderr, CANT_READ, name_.c_str());
            unreadable = true;
        }
        std::fclose(file_);
    }
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    bool is_open() const { return file_ != nullptr; }
    const char* name() const { return name_.c_str(); }
    unsigned long number() const { return number_; }
    std::size_t length() const { return length_; }    // characters before the line feed
    bool holds_nul() const { return holds_nul_; }

    // The next whole line, without its line end (a line feed and any carriage returns before
    // it). False at the end of the file.
    bool next(std::string& text) {
        text.clear();
        char chunk[LINE_BUFFER_SIZE];
        std::size_t read;
        bool ended = false;
        while (!ended && (read = reader_.read_line(chunk, sizeof chunk)) > 0) {
            ended = chunk[read - 1] == '\n';
            text.append(chunk, read);
        }
        if (text.empty()) return false;
        ++number_;
        if (text.back() == '\n') text.pop_back();
        length_ = text.size();
        holds_nul_ = text.find('\0') != std::string::npos;
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        return true;
    }

private:
    std::string name_;
    std::FILE* file_ = nullptr;
    LineReader reader_;
    unsigned long number_ = 0;
    std::size_t length_ = 0;
    bool holds_nul_ = false;
};

bool has_outer_blank(const char* code) {
    const std::size_t n = std::strlen(code);
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    return n > 0 && (blank(code[0]) || blank(code[n - 1]));
}

// The checks shared by every three-column file: the line's format, then its columns. Returns
// false when the line has a fault of format (already reported).
bool split_code_line(TextFile& file, std::string& text, char* columns[CODE_FILE_COLUMNS]) {
    const char* name = file.name();
    const unsigned long line = file.number();
    if (file.length() > CODE_LINE_LIMIT) {
        std::printf(LINE_TOO_LONG, name, line, CODE_LINE_LIMIT);
    } else if (file.holds_nul()) {
        std::printf(LINE_HOLDS_NUL, name, line);
    } else {
        const int found = split_columns(text.data(), columns);
        if (found < 0)
            std::printf(MISPLACED_QUOTE, name, line);
        else if (found < CODE_FILE_COLUMNS)
            std::printf(FEWER_COLUMNS, name, line);
        else
            return true;
    }
    problem();
    return false;
}

bool is_header(const TextFile& file, char* columns[CODE_FILE_COLUMNS]) {
    return file.number() == 1 && std::strcmp(columns[0], "Abbrev") == 0 && std::strcmp(columns[1], "Code") == 0 &&
           std::strcmp(columns[2], "Desc") == 0;
}

// A code's own faults: empty, or with blanks that no value of a data line matches unawares.
bool code_is_sound(const TextFile& file, const char* code) {
    if (code[0] == '\0')
        std::printf(EMPTY_CODE, file.name(), file.number());
    else if (has_outer_blank(code))
        std::printf(CODE_BLANKS, file.name(), file.number(), code);
    else
        return true;
    problem();
    return false;
}

void check_valid_entries(const std::filesystem::path& dir) {
    TextFile file(dir, kit_descriptor().valid_entry_file);
    if (!file.is_open()) return;
    const char* name = file.name();
    const char* first_field = field_def(0).name;
    std::map<std::pair<int, std::string>, unsigned long> seen;
    std::string text;
    while (file.next(text)) {
        char* columns[CODE_FILE_COLUMNS] = {};
        if (!split_code_line(file, text, columns)) continue;
        const char* abbrev = columns[0];
        const char* code = columns[1];
        if (is_header(file, columns)) {
            std::printf(HEADER_VALID, name, file.number(), first_field);
            continue;
        }
        const int field = field_index(abbrev);
        if (field == 0 && std::strcmp(abbrev, first_field) != 0) {
            std::printf(UNKNOWN_ABBREV, name, file.number(), abbrev, first_field);
            problem();
            continue;
        }
        if (!code_is_sound(file, code)) continue;
        const FLD& f = field_def(field);
        if (std::strlen(code) > f.length) {
            std::printf(CODE_TOO_LONG, name, file.number(), code, f.name, f.length);
            problem();
            continue;
        }
        const auto [at, added] = seen.try_emplace({field, code}, file.number());
        if (!added) {
            std::printf(CODE_TWICE_FIELD, name, file.number(), code, f.name, at->second);
            problem();
        }
    }
}

void check_code_file(const std::filesystem::path& dir, const char* file_name) {
    TextFile file(dir, file_name);
    if (!file.is_open()) return;
    std::map<std::string, unsigned long> seen;
    std::string text;
    while (file.next(text)) {
        char* columns[CODE_FILE_COLUMNS] = {};
        if (!split_code_line(file, text, columns)) continue;
        if (is_header(file, columns)) {
            std::printf(HEADER_CODES, file.name(), file.number());
            continue;
        }
        const char* code = columns[1];
        if (!code_is_sound(file, code)) continue;
        const auto [at, added] = seen.try_emplace(code, file.number());
        if (!added) {
            std::printf(CODE_TWICE, file.name(), file.number(), code, at->second);
            problem();
        }
    }
}

// Notes where each of the kit's rules is first listed (line 0: only on the header line). The
// readers skip the first line as the header, so a rule there is never found; a rule the kit
// does not have, or listed a second time, is reported too. Returns false when the line was
// reported or is the header.
bool note_rule(const KitData& k, const TextFile& file, long rule, std::map<long, unsigned long>& seen) {
    const char* name = file.name();
    const unsigned long line = file.number();
    if (line == 1) {
        if (find_rule(k, rule) == nullptr) return false;
        seen.emplace(rule, 0);  // reported here, not again as missing
        std::printf(RULE_ON_HEADER, name, line, rule);
    } else if (find_rule(k, rule) == nullptr) {
        std::printf(NOT_A_RULE, name, line, rule, k.id);
    } else if (const auto [at, added] = seen.try_emplace(rule, line); !added && at->second != 0) {
        std::printf(RULE_TWICE, name, line, rule, at->second);
    } else {
        at->second = line;
        return true;
    }
    problem();
    return false;
}

void report_missing(const KitData& k, const char* name, const std::map<long, unsigned long>& seen,
                    const char* format) {
    for (const RuleEntry& r : k.rules) {
        if (seen.count(static_cast<long>(r.rule_number)) != 0) continue;
        std::printf(format, name, r.rule_number, field_name(r.field_number));
        problem();
    }
}

// The rules list: a header line, then per rule its number, three columns without commas and
// the long message in double quotes, found at the rule's first line.
void check_rules_list(const KitData& k, const std::filesystem::path& dir) {
    TextFile file(dir, kit_descriptor().rules_list_file);
    if (!file.is_open()) return;
    const char* name = file.name();
    std::map<long, unsigned long> seen;
    std::string text;
    while (file.next(text)) {
        const unsigned long line = file.number();
        char* end = nullptr;
        const long rule = std::strtol(text.c_str(), &end, 10);
        if (end == text.c_str()) {
            if (line > 1) {
                std::printf(NO_RULE_NUMBER, name, line);
                problem();
            }
            continue;
        }
        if (!note_rule(k, file, rule, seen)) continue;
        if (file.length() > RULES_LINE_LIMIT) {
            std::printf(LINE_TOO_LONG, name, line, RULES_LINE_LIMIT);
            problem();
            continue;
        }
        if (file.holds_nul()) {
            std::printf(LINE_HOLDS_NUL, name, line);
            problem();
            continue;
        }

        std::size_t at = 0;
        int commas = 0;
        for (; commas < 4; ++commas) {
            const std::size_t comma = text.find(',', at);
            if (comma == std::string::npos) break;
            at = comma + 1;
        }
        const std::string message = text.substr(at);
        if (commas < 4)
            std::printf(FEWER_COMMAS, name, line);
        else if (text.find('"') < at)
            std::printf(QUOTE_IN_COLUMNS, name, line);
        else if (message.size() < 2 || message.front() != '"' || message.back() != '"')
            std::printf(MESSAGE_UNQUOTED, name, line);
        else
            continue;
        problem();
    }
    report_missing(k, name, seen, RULE_NO_LINE);
}

// The source of the error-text store: a header line, then per rule its number, a comma and
// its short text, which may be enclosed in double quotes; blank lines are skipped.
void check_error_texts(const KitData& k, const std::filesystem::path& dir) {
    TextFile file(dir, std::string(k.id) + "errors.csv");
    if (!file.is_open()) return;
    const char* name = file.name();
    std::map<long, unsigned long> seen;
    std::string text;
    while (file.next(text)) {
        const unsigned long line = file.number();
        if (text.empty()) continue;
        std::size_t digits = 0;
        while (digits < text.size() && digits < 10 && text[digits] >= '0' && text[digits] <= '9') ++digits;
        if (digits == 0 || digits == text.size() || text[digits] != ',') {
            if (line > 1) {
                std::printf(TEXT_FORMAT, name, line);
                problem();
            }
            continue;
        }
        const long rule = std::strtol(text.substr(0, digits).c_str(), nullptr, 10);
        if (!note_rule(k, file, rule, seen)) continue;
        if (file.holds_nul()) {
            std::printf(LINE_HOLDS_NUL, name, line);
            problem();
            continue;
        }

        std::string message = text.substr(digits + 1);
        if (!message.empty() && message.front() == '"') {
            if (message.size() < 2 || message.back() != '"') {
                std::printf(TEXT_QUOTES, name, line);
                problem();
                continue;
            }
            message = message.substr(1, message.size() - 2);
        }
        bool printable = true;
        for (const char c : message)
            if (c == '"' || static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E)
                printable = false;
        if (message.empty())
            std::printf(TEXT_EMPTY, name, line);
        else if (message.size() > TEXT_LIMIT)
            std::printf(TEXT_TOO_LONG, name, line, rule, TEXT_LIMIT, message.size());
        else if (!printable)
            std::printf(TEXT_CHARACTERS, name, line);
        else
            continue;
        problem();
    }
    report_missing(k, name, seen, RULE_NO_TEXT);
}

int usage() {
    std::fputs(USAGE, stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const KitData kits[] = {
        {"71062", &contract::kit, contract::rule_catalogue},
        {"71052", &person::kit, person::rule_catalogue},
    };
    const KitData* chosen = nullptr;
    std::filesystem::path dir = ".";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return usage();
        if (arg == "--kit") {
            const std::string id = argv[++i];
            chosen = nullptr;
            for (const KitData& k : kits)
                if (id == k.id) chosen = &k;
            if (chosen == nullptr) return usage();
        } else if (arg == "--dir") {
            dir = argv[++i];
        } else {
            return usage();
        }
    }
    if (chosen == nullptr) return usage();

    active_kit = *chosen->kit;
    check_valid_entries(dir);
    check_code_file(dir, "subjcode.csv");
    check_code_file(dir, "postcode.csv");
    check_rules_list(*chosen, dir);
    check_error_texts(*chosen, dir);

    if (problems > 0) std::printf(TOTAL, chosen->id, problems);
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) return 2;
    if (unreadable) return 2;
    return problems > 0 ? 1 : 0;
}
