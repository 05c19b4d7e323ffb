// The value checks over arbitrary records of both kits, with the kits' shipped lists loaded.
// Input: the check arguments (fields, bounds, start and count, class, pattern, a code table),
// then the line, split as comma-separated or fixed-length.
// Properties: every check answers 0 or 1 as a small model of its definition does; list
// lookups agree with a linear scan; a pair longer than seven characters matches no code.
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/checks/checks.h"
#include "engine/refdata/refdata.h"
#include "fuzz_support.h"
#include "kits/contract/contract_codes.h"

namespace {

bool digit(unsigned char c) { return c >= '0' && c <= '9'; }
bool letter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
// The range 0x09 to 0x0D takes in tab, line feed, vertical tab, form feed and carriage return,
// with no dependence on the locale.
bool white(unsigned char c) { return c == ' ' || (c >= 0x09 && c <= 0x0D); }

// Compares whole texts, case and all, so an empty text is found only if the list holds an empty
// entry.
int scan(const EntryList& list, const std::string& text) {
    for (uint32_t i = 0; i < list.count; ++i)
        if (text == list.items[i]) return 1;
    return 0;
}

// Each '?' adds one pattern character that uses up no text, so the lengths must differ by exactly
// the number of '?'. Pattern "nn?-n" against "12-3": 5 = 4 + 1, the digits take 'n', and "?-"
// takes the dash, giving 1. A backslash also quotes the next character but is not counted.
int model_match(const std::string& text, const std::string& pattern) {
    std::size_t questions = 0;
    for (char c : pattern) questions += c == '?' ? 1 : 0;
    if (pattern.size() != text.size() + questions) return 0;
    std::size_t p = 0;
    for (unsigned char c : text) {
        // Once the pattern is used up, k is NUL, which no branch accepts, so a further text
        // character gives 0.
        const char k = p < pattern.size() ? pattern[p] : '\0';
        if (k == 'n' && digit(c)) ++p;
        else if (k == 'A' && (digit(c) || letter(c))) ++p;
        else if (k == 'C' && letter(c)) ++p;
        else if (k == 'w' && white(c)) ++p;
        else if ((k == '?' || k == '\\') && p + 1 < pattern.size() && static_cast<unsigned char>(pattern[p + 1]) == c) p += 2;
        else return 0;
    }
    return 1;
}

// The last digit must bring the weighted sum up to a multiple of ten. "1232" with length 4: 1*1 +
// 2*3 + 3*7 = 28, remainder 8, so the check digit is 2. An 'X' in the first two places adds
// nothing but still uses up its weight.
int model_check_digit(const std::string& v, uint32_t length) {
    for (std::size_t i = 0; i < v.size(); ++i)
        if (!digit(static_cast<unsigned char>(v[i])) && !(i < 2 && v[i] == 'X')) return 0;
    // The empty test matters even when length is 0, because v.back() below needs a character.
    if (v.empty() || v.size() != length) return 0;
    static const unsigned weights[12] = {1, 3, 7, 9, 1, 3, 7, 9, 1, 3, 7, 9};
    unsigned sum = 0;
    for (std::size_t i = 0; i + 1 < v.size(); ++i)
        if (v[i] != 'X') sum += weights[i % 12] * static_cast<unsigned>(v[i] - '0');
    const unsigned r = sum % 10;
    // Remainder 0 is a case of its own, since 10 - 0 is no single digit.
    return v.back() == static_cast<char>('0' + (r == 0 ? 0 : 10 - r)) ? 1 : 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::load_shipped_lists();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    // The provider takes numbers and flags from the end of the data and strings from the front, so
    // changing the order of these calls changes what every saved input means. When the data runs
    // out, ranges give their lowest value and strings are empty.
    FuzzedDataProvider in(data, size);
    fuzz::activate_kit(in.ConsumeBool() ? 1 : 0);
    run_settings.input_format = in.ConsumeBool() ? FORMAT_FIXED : FORMAT_CSV;
    const int fields = static_cast<int>(field_count());
    const int a = in.ConsumeIntegralInRange(0, fields - 1);
    const int b = in.ConsumeIntegralInRange(0, fields - 1);
    const uint32_t low = in.ConsumeIntegralInRange<uint32_t>(0, 20000);
    // high may fall below low; the range is then empty and the models expect 0.
    const uint32_t high = in.ConsumeBool() ? in.ConsumeIntegral<uint32_t>() : in.ConsumeIntegralInRange<uint32_t>(0, 20000);
    const int start = in.ConsumeIntegralInRange(-2, 45);
    const int count = in.ConsumeIntegralInRange(-1, 45);
    static const char* const classes[] = {"Alpha", "Alpha9", "AlphaNum", "AlphaNumSp", "List", "List9", "alpha", ""};
    const char* class_name = classes[in.ConsumeIntegralInRange(0, 7)];
    std::string pattern = in.ConsumeRandomLengthString(24);
    // The checks receive C strings, so the pattern is cut at its first NUL to let the models see
    // the same text.
    pattern.resize(std::strlen(pattern.c_str()));
    std::string table_bytes = in.ConsumeRandomLengthString(60);
    const std::string line = in.ConsumeRemainingBytesAsString();

    fuzz::load_line(reinterpret_cast<const uint8_t*>(line.data()), line.size());
    if (run_settings.input_format == FORMAT_FIXED)
        split_fixed(line_buffer);
    else
        split_csv(line_buffer);

    const FLD& fa = field_def(a);
    const std::string va = field_value(a);
    // The cut view stops at the field's length, while a comma-separated value may run past it:
    // "12345" in a field of length 3 gives "123" here. Own strings keep both texts unchanged
    // through later view calls.
    const std::string cut_a = field_cut(a);

    FUZZ_CHECK(valid_entry(a) == scan(fa.list, va));
    FUZZ_CHECK(in_list(fa.list, va.c_str()) == scan(fa.list, va));
    FUZZ_CHECK(in_list(fa.list, pattern.c_str()) == scan(fa.list, pattern.c_str()));
    FUZZ_CHECK(subject_code_ok(a) == scan(subject_list, va));
    FUZZ_CHECK(in_subject_list(pattern.c_str()) == scan(subject_list, pattern.c_str()));

    bool all_digits = !va.empty();
    for (unsigned char c : va) all_digits = all_digits && digit(c);
    const int in_range = num_in_range(a, low, high);
    FUZZ_CHECK(in_range == 0 || in_range == 1);
    if (in_range == 1) FUZZ_CHECK(all_digits && va.size() == fa.length);
    // Nine digits fit in 32 bits, so std::stoul cannot overflow here; longer values get only the
    // one-way test above. With length 3 and bounds 40 to 50, "042" gives 1, but "42" gives 0 for
    // its width.
    if (all_digits && va.size() == fa.length && va.size() <= 9) {
        const unsigned long value = std::stoul(va);
        FUZZ_CHECK(in_range == (value >= low && value <= high ? 1 : 0));
    }

    bool printable = true;
    for (unsigned char c : va) printable = printable && c >= 0x20 && c <= 0x7F;
    // Both bounds are inclusive, and an empty value passes when low is 0.
    FUZZ_CHECK(text_len_ok(a, low, high) == (va.size() >= low && va.size() <= high && printable ? 1 : 0));

    const bool decimal_form = va.size() == 5 && digit(static_cast<unsigned char>(va[0])) &&
                              digit(static_cast<unsigned char>(va[1])) && digit(static_cast<unsigned char>(va[2])) &&
                              va[3] == '.' && digit(static_cast<unsigned char>(va[4]));
    // The bounds count tenths, and the point is skipped: "012.5" becomes 100 + 20 + 5 = 125.
    const uint32_t tenths =
        decimal_form ? static_cast<uint32_t>((va[0] - '0') * 1000 + (va[1] - '0') * 100 + (va[2] - '0') * 10 + (va[4] - '0')) : 0;
    FUZZ_CHECK(decimal_in_range(a, low, high) == (decimal_form && tenths >= low && tenths <= high ? 1 : 0));

    FUZZ_CHECK(check_digit_ok(a) == model_check_digit(cut_a, fa.length));

    FUZZ_CHECK(match_pattern(va.c_str(), pattern.c_str()) == model_match(va, pattern));
    FUZZ_CHECK(field_matches(a, pattern.c_str()) == model_match(va, pattern));
    // The roles are swapped here, so that text from the line also serves as a pattern.
    FUZZ_CHECK(match_pattern(pattern.c_str(), va.c_str()) == model_match(pattern, va));

    // A code table of the fuzzed bytes: 6-byte entries, the last one empty.
    table_bytes.resize((table_bytes.size() / 6 + 1) * 6, '\0');
    std::vector<char> table(table_bytes.begin(), table_bytes.end());
    // The resize above pads only the tail: 13 bytes become 18, and the last entry still starts
    // with a fuzzed byte. Clearing it guarantees the end mark that the walk below stops at.
    std::memset(table.data() + table.size() - 6, 0, 6);
    for (std::size_t i = 5; i < table.size(); i += 6) table[i] = '\0';  // every code at most five characters
    const auto* codes = reinterpret_cast<const char(*)[6]>(table.data());
    int expected = 0;
    // An entry starting with NUL ends the table early, hiding those after it, and an empty value
    // matches nothing.
    for (std::size_t i = 0; codes[i][0] != '\0'; ++i)
        if (va == codes[i]) expected = 1;
    FUZZ_CHECK(in_code_table(va.c_str(), codes) == expected);

    const std::string vb = field_value2(b);
    const std::string pair = field_pair(a, b);
    FUZZ_CHECK(pair.size() <= 7);
    // Up to seven characters the pair must be the exact join; beyond that its text is left open
    // and it need only miss both tables.
    if (va.size() + vb.size() <= 7) FUZZ_CHECK(pair == va + vb);
    else FUZZ_CHECK(in_code_table(pair.c_str(), contract::campus_codes) == 0 && in_code_table(pair.c_str(), codes) == 0);

    const double number = field_number(a);
    const double reference = std::atof(cut_a.c_str());
    // NaN is unequal to itself, so a field reading "nan" needs the first half of this test.
    FUZZ_CHECK((std::isnan(number) && std::isnan(reference)) || number == reference);
    const long long wide = std::strtoll(cut_a.c_str(), nullptr, 10);
    // Values outside 32 bits, such as 2147483648, are left uncompared.
    if (wide >= INT32_MIN && wide <= INT32_MAX && cut_a.size() < 18) FUZZ_CHECK(field_long(a) == wide);

    const int classed = chars_of_class(a, start, count, class_name);
    FUZZ_CHECK(classed == 0 || classed == 1);
    if (cut_a.size() > 40) FUZZ_CHECK(classed == 0);
    // Negative starts or counts and the other class names are held only to the 0-or-1 answer.
    if (cut_a.size() <= 40 && start >= 0 && count >= 0 && std::strncmp(class_name, "Alpha", 5) == 0 &&
        class_name[0] == 'A') {
        int model = 1;
        // The window is clipped to the text, and an empty window gives 1. For "AB9", start 1 and
        // count 5 look at 'B' and '9': "Alpha9" gives 1, "Alpha" gives 0.
        for (int i = start; i < start + count && i < static_cast<int>(cut_a.size()); ++i) {
            const unsigned char c = static_cast<unsigned char>(cut_a[static_cast<std::size_t>(i)]);
            bool ok = letter(c);
            if (std::strcmp(class_name, "Alpha9") == 0) ok = ok || c == '9';
            if (std::strcmp(class_name, "AlphaNum") == 0) ok = ok || digit(c);
            if (std::strcmp(class_name, "AlphaNumSp") == 0) ok = ok || digit(c) || c == ' ';
            if (!ok) model = 0;
        }
        FUZZ_CHECK(classed == model);
    }
    return 0;
}
