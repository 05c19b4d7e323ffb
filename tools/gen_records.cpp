// gen_records: writes deterministic test data for either kit. Every record is built to pass
// every rule of its kit when no country switch is given; with --faulty a chosen share of the
// records carries one fault each, drawn from a list that reaches many rules and fields.
//
//   gen_records --kit 71062|71052 --records N --format csv|fixed|tab --faulty PERCENT
//               --seed S [--refdata DIR]
//
// Codes come from the kit's valid-entry file (and subjcode.csv) in DIR, "." by default;
// field names and lengths come from the kit's own field table.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "kits/contract/contract_codes.h"
#include "kits/contract/contract_kit.h"
#include "kits/person/person_codes.h"
#include "kits/person/person_kit.h"

namespace {

// ---- Deterministic random numbers (xoshiro256**, seeded through splitmix64) -------------------
class Random {
public:
    // Fills the four state words from one seed. The mixing steps map different inputs to different
    // outputs and each word starts from a different value, so at most one word can be zero. An
    // all-zero state would make next() return 0 for ever.
    explicit Random(uint64_t seed) {
        for (auto& word : state_) {
            seed += 0x9E3779B97F4A7C15ULL;
            uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
            word = z ^ (z >> 31);
        }
    }
    uint64_t next() {
        // The result is taken from the state before it moves on, and t must be saved before
        // state_[1] changes. The order of the steps below fixes the sequence; swapping two of them
        // gives other records for the same seed.
        const uint64_t result = rotl(state_[1] * 5, 7) * 9;
        const uint64_t t = state_[1] << 17;
        state_[2] ^= state_[0];
        state_[3] ^= state_[1];
        state_[1] ^= state_[2];
        state_[0] ^= state_[3];
        state_[2] ^= t;
        state_[3] = rotl(state_[3], 45);
        return result;
    }
    // A number from low to high inclusive.
    int range(int low, int high) {
        // high must not be below low: with high one less than low the span is 0 and the remainder
        // below divides by zero. Equal bounds return low but still use up one number of the
        // sequence.
        const auto span = static_cast<uint64_t>(high - low) + 1;
        return low + static_cast<int>(next() % span);
    }
    // chance(30) is true for the draws 0 to 29 out of 0 to 99, so 0 is never true and 100 always
    // is.
    bool chance(int percent) { return range(0, 99) < percent; }

private:
    // k must lie from 1 to 63, since a shift by 64 bits is undefined.
    static uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    uint64_t state_[4];
};

// Ends the program with status 2, so callers need no path for the case after it. Records still in
// the output buffer are flushed by exit.
[[noreturn]] void fail(const char* message, const char* detail = "") {
    std::fprintf(stderr, "gen_records: %s%s\n", message, detail);
    std::exit(2);
}

// ---- Reference files ---------------------------------------------------------------------------
// The columns of one comma-separated line; double quotes enclose a column and are removed.
std::vector<std::string> split_columns(const std::string& line) {
    // Starts with one column, so an empty line gives one empty column rather than none. The line
    // a,"b,c",d gives a then b,c then d; a doubled quote inside quotes switches twice and leaves
    // no character.
    std::vector<std::string> columns(1);
    bool inside = false;
    for (char c : line) {
        if (c == '"')
            inside = !inside;
        else if (c == ',' && !inside)
            columns.emplace_back();
        else
            columns.back() += c;
    }
    return columns;
}

// Calls each once per line, without its line end, and passes empty lines in the middle of the file
// on as empty strings. False means the file could not be opened.
bool read_lines(const std::string& path, const std::function<void(const std::string&)>& each) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return false;
    std::string line;
    int c;
    // c is an int so that EOF stays distinct from the byte 0xFF. The byte 0x1A, the old DOS
    // end-of-file mark, also ends the reading.
    while ((c = std::fgetc(f)) != EOF && c != 0x1A) {
        if (c == '\n') {
            // The file is opened in binary mode, so the carriage return of a CR LF line end is
            // still there and would otherwise become part of the last column.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            each(line);
            line.clear();
        } else {
            line += static_cast<char>(c);
        }
    }
    // Passes on a last line that has no line feed.
    if (!line.empty()) each(line);
    std::fclose(f);
    return true;
}

// A code this generator can write into any of the three formats: printable, no separator or
// quote, no blank at either end, and no longer than the field.
bool writable(const std::string& code, uint32_t length) {
    // The length check matters for the fixed format, where a longer code would be cut and could
    // turn into another code.
    if (code.empty() || code.size() > length) return false;
    if (code.front() == ' ' || code.back() == ' ') return false;
    for (char c : code) {
        const auto u = static_cast<unsigned char>(c);
        // The lower bound also shuts out the tab, which separates columns in the tab format. The
        // formats write values without quoting, so a separator inside a code would shift the
        // columns after it.
        if (u < 0x20 || u > 0x7E || c == ',' || c == '"') return false;
    }
    return true;
}

// The position of a layout in its vector is the field's index in the kit's table, the same number
// that the field constants stand for.
struct FieldLayout {
    std::string name;
    uint32_t length;
};

using Codes = std::vector<std::string>;

// ---- Record building -----------------------------------------------------------------------
class Builder {
public:
    // Members are set up in the order of their declaration, so values_ can take its size from
    // fields_ only because fields_ is declared first. The random generator is held by reference:
    // it must outlive the builder, and main draws from the same sequence.
    Builder(std::vector<FieldLayout> fields, std::map<std::string, Codes> codes, Random& random)
        : fields_(std::move(fields)), codes_(std::move(codes)), random_(random), values_(fields_.size()) {}

    // Values stay in place from one record to the next, since nothing clears them. A record
    // function must therefore assign each field afresh, or the change made by an earlier fault
    // would leak into later records.
    std::string& operator[](int index) { return values_[static_cast<std::size_t>(index)]; }
    const std::string& operator[](int index) const { return values_[static_cast<std::size_t>(index)]; }
    Random& random() { return random_; }
    const FieldLayout& layout(int index) const { return fields_[static_cast<std::size_t>(index)]; }
    std::size_t size() const { return fields_.size(); }

    // Compares the whole text, so "1" and "01" are different codes. A field without any codes in
    // the file answers false.
    bool listed(int index, const std::string& code) const {
        const Codes& list = codes_of(index);
        for (const auto& c : list)
            if (c == code) return true;
        return false;
    }

    // Lets a caller ask first whether pick() would succeed, because pick() ends the program when
    // no code fits.
    bool has_code(int index, const std::function<bool(const std::string&)>& accept) const {
        for (const auto& c : codes_of(index))
            if (accept(c)) return true;
        return false;
    }

    // A code of the field's valid-entry list that the condition accepts.
    std::string pick(int index, const std::function<bool(const std::string&)>& accept = nullptr) {
        // Counts the fitting codes, draws one position among them, then walks the list again to
        // that position. With three fitting codes a draw of 7 gives position 1, the second of
        // them. accept must answer the same in both passes, and a code listed twice is twice as
        // likely.
        const Codes& list = codes_of(index);
        std::size_t fitting = 0;
        for (const auto& c : list)
            if (!accept || accept(c)) ++fitting;
        if (fitting == 0) fail("the valid-entry file has no fitting code for field ", layout(index).name.c_str());
        auto chosen = static_cast<std::size_t>(random_.next() % fitting);
        // The countdown stands last in the condition so that it moves for fitting codes alone.
        for (const auto& c : list)
            if ((!accept || accept(c)) && chosen-- == 0) return c;
        return list.front();
    }

    // A value of the field's length that is not one of its codes.
    std::string unlisted(int index) {
        // Fills the whole field with one character, "##" for a field of two, and moves to the next
        // filler if that happens to be a code. It draws no random number, and the fillers hold no
        // separator or quote.
        for (char c : std::string("#%&*+=@~")) {
            std::string value(layout(index).length, c);
            if (!listed(index, value)) return value;
        }
        fail("every filler is a valid entry of ", layout(index).name.c_str());
    }

    const std::vector<std::string>& values() const { return values_; }

private:
    const Codes& codes_of(int index) const {
        // A field that the file does not mention gets this shared empty list. It is static because
        // the function returns a reference, which must stay valid after the call.
        static const Codes none;
        auto found = codes_.find(layout(index).name);
        return found == codes_.end() ? none : found->second;
    }

    std::vector<FieldLayout> fields_;
    std::map<std::string, Codes> codes_;
    Random& random_;
    std::vector<std::string> values_;
};

// ---- Shared value makers -------------------------------------------------------------------
// Dates as day counts from 1 January 1970 (proleptic Gregorian calendar).
int64_t days_from_civil(int y, unsigned m, unsigned d) {
    // Counts the year from March, so that January and February belong to the year before and the
    // leap day comes last. The date itself is not checked.
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    // The unsigned -3 wraps round on purpose: March becomes month 0, January 10 and February 11.
    // For 1 January 1970 this gives era 4, year 369 of the era and day 306, so 584388 + 135080 -
    // 719468 = 0.
    const unsigned doy = (153 * (m + (m > 2 ? static_cast<unsigned>(-3) : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return static_cast<int64_t>(era) * 146097 + static_cast<int64_t>(doe) - 719468;
}

// The inverse of days_from_civil. Day 0 becomes 719468, which is era 4 and day 135080 of it; that
// gives year 369, day 306, month index 10 and so the text 19700101.
std::string compact_date(int64_t days) {
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto doe = static_cast<unsigned>(days - era * 146097);
    // Takes out the leap days before dividing by 365: one for each four years, less one for each
    // century, with the last day of the 400-year era corrected separately.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    const auto y = static_cast<int>(static_cast<int64_t>(yoe) + era * 400 + (m <= 2));
    char text[16];
    // The remainders bound the width of each part, so the text has eight characters and fits the
    // buffer.
    std::snprintf(text, sizeof text, "%04d%02u%02u", y % 10000, m % 100, d % 100);
    return text;
}

// Expects eight digits: 20040801 splits into 2004, 8 and 1. It is meant for dates this generator
// has made, since it does not check its input.
int64_t day_of(const char* compact) {
    const int value = std::atoi(compact);
    return days_from_civil(value / 10000, static_cast<unsigned>(value / 100 % 100), static_cast<unsigned>(value % 100));
}

std::string random_date(Random& r, int64_t first, int64_t last) {
    // Both ends can be drawn. first must not lie after last: one day after would make the span 0
    // and divide by zero.
    return compact_date(first + static_cast<int64_t>(r.next() % static_cast<uint64_t>(last - first + 1)));
}

std::string tenths(int value) {
    char text[16];
    // Turns a count of tenths into a five-character percentage: 305 gives 030.5 and 1000 gives
    // 100.0. Whole tenths keep the arithmetic exact when shares have to add up.
    std::snprintf(text, sizeof text, "%03d.%d", value / 10, value % 10);
    return text;
}

std::string digits(Random& r, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += static_cast<char>('0' + r.range(0, 9));
    return text;
}

// The digit brings the weighted sum up to a multiple of 10. For XX0012345678 the sum is 1 + 6 + 21
// + 36 + 5 + 18 + 49 + 72 = 208, so the digit is 2. An X adds nothing but keeps its place, so the
// weights of later digits do not shift.
char check_digit(const std::string& first_twelve) {
    static const int weights[] = {1, 3, 7, 9};
    int sum = 0;
    for (std::size_t i = 0; i < first_twelve.size(); ++i)
        if (first_twelve[i] != 'X') sum += weights[i % 4] * (first_twelve[i] - '0');
    const int r = sum % 10;
    return static_cast<char>(r == 0 ? '0' : '0' + 10 - r);
}

// A staff identifier: two digits or "XX", an institution number (or "00" and two digits),
// six digits and the check digit.
std::string staff_id(Random& r, bool person_kit) {
    // The faults change single positions of the result, up to index 12, so the parts must add up
    // to twelve characters before the check digit.
    std::string id = r.chance(30) ? "XX" : digits(r, 2);
    if (r.chance(10)) {
        id += "00" + digits(r, 2);
    } else {
        // A number from the kit's own table of institution numbers.
        const auto rows = person_kit ? person::INSTITUTION_NUMBER_COUNT : contract::INSTITUTION_NUMBER_COUNT;
        const auto row = static_cast<std::size_t>(r.next() % rows);
        id += person_kit ? person::institution_numbers[row] : contract::institution_numbers[row];
    }
    id += digits(r, 6);
    // Keeps the all-zero number, which one of the faults writes, out of valid records. The changed
    // number gets its check digit afterwards: 1 times the weight 9 leaves 1, giving 0000000000011.
    if (id == "000000000000") id[11] = '1';
    return id + check_digit(id);
}

std::string words(Random& r, int length) {
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnopqrstuvwxyz-/";
    std::string text;
    // sizeof counts the closing null character, so the last usable index is its value less 2. The
    // alphabet has no blank, comma, quote or tab, so the text fits all three formats.
    for (int i = 0; i < length; ++i) text += alphabet[r.range(0, static_cast<int>(sizeof alphabet) - 2)];
    return text;
}

// One fault: the rule it aims at and how it changes a valid record.
struct Fault {
    uint32_t rule;
    // Runs on a complete valid record, so it may read other fields to choose its change, and it
    // often sets a second field to keep the rest of the record in order.
    std::function<void(Builder&)> apply;
};

// ---- Kit 71062 ---------------------------------------------------------------------------------
namespace c = contract;

bool equals_any(const std::string& v, std::initializer_list<const char*> set) {
    for (const char* s : set)
        if (v == s) return true;
    return false;
}

bool is_other_activity(const std::string& v) {
    // The list leaves out 2A. XX is in it, so an activity group filled with X does not stop a
    // record from counting as having other activities alone.
    return equals_any(v, {"1", "2B", "3A", "3B", "3C", "4A", "4B", "5", "6", "7", "8", "9", "XX"});
}

bool two_digits_in(const std::string& v, int low, int high) {
    // Needs exactly two digits: "07" lies in 1 to 9, but "7" and "XX" do not.
    if (v.size() != 2 || v[0] < '0' || v[0] > '9' || v[1] < '0' || v[1] > '9') return false;
    const int n = (v[0] - '0') * 10 + (v[1] - '0');
    return n >= low && n <= high;
}

bool in_campus_codes(const std::string& code) {
    // The table ends with an empty string, which stops the loop.
    for (std::size_t i = 0; c::campus_codes[i][0] != '\0'; ++i)
        if (code == c::campus_codes[i]) return true;
    return false;
}

// Builds the fields in order of dependence: the terms first, then the activity groups, then the
// fields whose X-fill depends on both, and last the dates with the value that follows from the end
// date. A field moved ahead of one it reads would be judged by the previous record's value.
void contract_record(Builder& b) {
    Random& r = b.random();
    // The record type 71162 and terms 3 go together: about 8 percent of records get both, the
    // others neither. The draw is made last, so a file without one of these codes gives a
    // different random sequence for the same seed.
    const bool variant = b.listed(c::RECID, "71162") && b.listed(c::TERMS, "3") && r.chance(8);
    b[c::RECID] = variant ? "71162" : "71062";
    b[c::TERMS] = variant ? "3" : b.pick(c::TERMS, [](const std::string& v) { return v != "3"; });
    const bool terms3 = b[c::TERMS] == "3";

    // Institution and campus: a listed institution that has a campus in the table.
    for (int tries = 0;; ++tries) {
        // Draws rows of the campus table until one belongs to an institution in the valid-entry
        // file, so the two fields always form a pair from the table. An institution with several
        // campuses comes up more often.
        const auto row = static_cast<std::size_t>(r.next() % c::CAMPUS_CODE_COUNT);
        const std::string code = c::campus_codes[row];
        if (b.listed(c::INSTID, code.substr(0, 4))) {
            b[c::INSTID] = code.substr(0, 4);
            b[c::CAMPID] = code.substr(4, 1);
            break;
        }
        if (tries > 10000) fail("no institution of the valid-entry file has a campus code");
    }
    b[c::STAFFID] = staff_id(r, false);
    b[c::CONTID] = words(r, r.range(1, 20));
    b[c::MOEMP] = terms3 ? b.pick(c::MOEMP, [](const std::string& v) { return equals_any(v, {"3", "4", "5"}); })
                         : b.pick(c::MOEMP);

    // Activity groups: group 1 always, groups 2 and 3 present or filled with X.
    const int groups = b.listed(c::ACT2, "XX") && b.listed(c::CCENTRE2, "XX") && b.listed(c::ACT3, "XX") &&
                               b.listed(c::CCENTRE3, "XX")
                           ? r.range(1, 3)
                           : 3;
    // The three arrays run in step: position n holds the fields of activity group n + 1.
    const int act[] = {c::ACT1, c::ACT2, c::ACT3};
    const int centre[] = {c::CCENTRE1, c::CCENTRE2, c::CCENTRE3};
    const int prop[] = {c::CCPROP1, c::CCPROP2, c::CCPROP3};
    // The whole is 1000 tenths, that is 100.0 percent, and the groups present use it up exactly.
    int left = 1000;
    for (int n = 0; n < 3; ++n) {
        if (n < groups) {
            b[act[n]] = b.pick(act[n], [](const std::string& v) { return v != "XX"; });
            b[centre[n]] = b.pick(centre[n], [](const std::string& v) { return v != "XX"; });
            // Leaves at least one tenth for each group still to come, and the last group takes the
            // rest. With three groups, draws of 600 and 150 leave 250: 060.0, 015.0 and 025.0. A
            // single group gets 100.0.
            const int share = n == groups - 1 ? left : r.range(1, left - (groups - 1 - n));
            b[prop[n]] = tenths(share);
            left -= share;
        } else {
            b[act[n]] = "XX";
            b[centre[n]] = "XX";
            b[prop[n]] = "XXXXX";
        }
    }
    bool some_2a = false, all_other = true, nhs_needed = false;
    for (int n = 0; n < 3; ++n) {
        some_2a = some_2a || b[act[n]] == "2A";
        all_other = all_other && is_other_activity(b[act[n]]);
        // Activity 2A at centres 01 to 09 or 29 rules out the X-fill of NHSCON further down,
        // except under terms 3.
        if (b[act[n]] == "2A" && (two_digits_in(b[centre[n]], 1, 9) || b[centre[n]] == "29") && !terms3)
            nhs_needed = true;
    }
    // Chooses between three cases: the fill is required, the fill is barred, or any listed code
    // will do, the fill included. If both flags were set the requirement would win; the calls
    // below do not set both, because an activity of 2A makes all_other false.
    auto fill_rule = [&](int field, const char* fill, bool must_fill, bool must_not_fill) {
        if (must_fill) {
            if (!b.listed(field, fill)) fail("the valid-entry file lacks the X-fill of ", b.layout(field).name.c_str());
            b[field] = fill;
        } else {
            b[field] = b.pick(field, [&](const std::string& v) { return !(must_not_fill && v == fill); });
        }
    };
    fill_rule(c::ACEMPFUN, "X", all_other, some_2a && !terms3);
    fill_rule(c::TCHWLH, "X", all_other, false);
    fill_rule(c::GRADE, "XX", all_other, some_2a && !terms3);
    fill_rule(c::SMPH, "X", terms3, !terms3);
    fill_rule(c::SOBS, "XX", false, !terms3);
    // SOBS 01 goes with SSOBS 01 and the full 100.0 percent. In the other case the share stops at
    // 999 tenths, so 100.0 appears with 01 alone.
    if (b[c::SOBS] == "01") {
        b[c::SSOBS] = "01";
        b[c::PSCAG] = "100.0";
    } else {
        fill_rule(c::SSOBS, "XX", false, !terms3);
        b[c::PSCAG] = terms3 && r.chance(50) ? "XXXXX" : tenths(r.range(0, 999));
    }

    // Spine point or salary reference, never both.
    const int pay = r.range(0, 9);
    // Of ten draws, 0 to 4 give a salary reference, 5 to 8 a spine point, and 9 leaves both filled
    // with X.
    if (pay < 5) {
        b[c::SPOINT] = "XXX";
        char text[16];
        // The top value 300000 is the limit that a fault oversteps by one with 0300001.
        std::snprintf(text, sizeof text, "%07d", r.range(1000, 300000));
        b[c::SALREF] = text;
    } else {
        char text[16];
        const int form = r.range(0, 2);
        std::snprintf(text, sizeof text, "%c%02d", "IFC"[form], r.range(1, form == 0 ? 92 : form == 1 ? 51 : 33));
        b[c::SPOINT] = pay < 9 ? text : "XXX";
        b[c::SALREF] = "XXXXXXX";
    }

    fill_rule(c::NHSCON, "X", false, nhs_needed);
    const std::string& nhscon = b[c::NHSCON];
    const bool nhs = nhscon == "1" || nhscon == "2" || nhscon == "3";
    // HSPEC has to be settled before NHSCONGR, whose X-fill is barred only if HSPEC is 01 to 13 or
    // 21 and NHSCON is 1, 2 or 3, outside terms 3.
    fill_rule(c::HSPEC, "XX", false, nhs && !terms3);
    const bool hspec_counts = two_digits_in(b[c::HSPEC], 1, 13) || b[c::HSPEC] == "21";
    fill_rule(c::NHSCONGR, "XX", false, nhs && hspec_counts && !terms3);
    b[c::HEIJOINT] = r.chance(30) ? "XXXX" : b.pick(c::HEIJOINT);

    // Dates: a start on or before 31 July 2005, an end after it or open-ended.
    const int64_t first = days_from_civil(1970, 1, 1), last = days_from_civil(2005, 7, 31);
    b[c::STARTCON] = random_date(r, first, last);
    const int64_t start = day_of(b[c::STARTCON].c_str());
    // A contract that started before 1 August 2004 gets that day as its earliest end here, so four
    // draws in ten end between then and 31 July 2005. Two in ten may end on any day from the start
    // onwards.
    const int64_t late = std::max(start, days_from_civil(2004, 8, 1));
    const int end_kind = r.range(0, 9);
    b[c::ENDCON] = end_kind < 4   ? "99991231"
                   : end_kind < 8 ? random_date(r, std::min(late, last), last)
                                  : random_date(r, start, last);
    // An end on or before 31 July 2004 goes with 000.0, and a later or open end with at least
    // 000.1. The dates compare as numbers because they are written year first.
    const bool ended_early = b[c::ENDCON] != "99991231" && std::atol(b[c::ENDCON].c_str()) <= 20040731;
    b[c::CONFTE] = ended_early ? "000.0" : tenths(r.range(1, 1000));
}

std::vector<Fault> contract_faults() {
    // Makes a fault that puts an unlisted value in one field. The field number is captured by
    // value, because the inner function is called long after this one has returned.
    auto bad = [](int field) { return [field](Builder& b) { b[field] = b.unlisted(field); }; };
    return {
        {26901, bad(c::RECID)},
        {26904, bad(c::INSTID)},
        {26905,
         [](Builder& b) {
             // Keeps the institution valid and looks for a letter that forms no pair with it in
             // the campus table, so that the pair fails rather than the institution.
             for (char letter = 'A'; letter <= 'Z'; ++letter)
                 if (!in_campus_codes(b[c::INSTID] + letter)) {
                     b[c::CAMPID] = std::string(1, letter);
                     return;
                 }
         }},
        {26906, [](Builder& b) { b[c::STAFFID][0] = 'X', b[c::STAFFID][1] = '1'; }},
        {26907, [](Builder& b) { b[c::STAFFID].replace(2, 4, "1005"); }},
        {26908, [](Builder& b) { b[c::STAFFID][8] = 'A'; }},
        {26909, [](Builder& b) { b[c::STAFFID][12] = static_cast<char>('0' + (b[c::STAFFID][12] - '0' + 1) % 10); }},
        {26910, [](Builder& b) { b[c::STAFFID] = "0000000000000"; }},
        {26911, [](Builder& b) { b[c::CONTID] = ""; }},
        {26912, bad(c::TERMS)},
        {26914, bad(c::MOEMP)},
        {26916, bad(c::ACEMPFUN)},
        {26918, [](Builder& b) { b[c::CONFTE] = "12.5"; }},
        {26921, [](Builder& b) { b[c::ENDCON] = "20040101", b[c::STARTCON] = "20030101", b[c::CONFTE] = "050.0"; }},
        {26920, [](Builder& b) { b[c::ENDCON] = "99991231", b[c::CONFTE] = "000.0"; }},
        {26922, bad(c::TCHWLH)},
        {26925, bad(c::GRADE)},
        {26927, bad(c::SMPH)},
        {26928, bad(c::SOBS)},
        {26929, [](Builder& b) { b[c::PSCAG] = "1O0.0"; }},
        {26932, bad(c::SSOBS)},
        {26934, [](Builder& b) { b[c::SPOINT] = "I93", b[c::SALREF] = "XXXXXXX"; }},
        {26935, [](Builder& b) { b[c::SALREF] = "1000000", b[c::SPOINT] = "XXX"; }},
        {26936, [](Builder& b) { b[c::SALREF] = "0300001", b[c::SPOINT] = "XXX"; }},
        {26937, [](Builder& b) { b[c::SALREF] = "0000000", b[c::SPOINT] = "XXX"; }},
        {27344, [](Builder& b) { b[c::SALREF] = "0012345", b[c::SPOINT] = "F12"; }},
        {26938, bad(c::NHSCON)},
        {26940, bad(c::NHSCONGR)},
        {26942, bad(c::HSPEC)},
        {26944, bad(c::HEIJOINT)},
        {26945, [](Builder& b) { b[c::STARTCON] = "20040230"; }},
        {26946, [](Builder& b) { b[c::STARTCON] = "20050801", b[c::ENDCON] = "99991231"; }},
        {27346, [](Builder& b) { b[c::STARTCON] = "99991231"; }},
        {26947, [](Builder& b) { b[c::ENDCON] = "1/8/2004"; }},
        {26948, [](Builder& b) { b[c::ENDCON] = "20060101"; }},
        {26974, [](Builder& b) {
             if (b[c::TERMS] != "3")
                 b[c::STARTCON] = "20050731", b[c::ENDCON] = "20050101";
             else
                 b[c::STARTCON] = "20040230";  // the end may precede the start under TERMS 3
         }},
        {26949, bad(c::ACT1)},
        {26950, bad(c::CCENTRE1)},
        {26952, [](Builder& b) { b[c::CCPROP1] = "000.0"; }},
        {26981, [](Builder& b) {
             // Adding 0.5 rounds the read value to whole tenths. The share then moves by 1.0
             // towards the middle, which breaks the sum of 100.0 but stays in range: 033.3 becomes
             // 034.3 and 100.0 becomes 099.0.
             const int p1 = static_cast<int>(std::atof(b[c::CCPROP1].c_str()) * 10 + 0.5);
             b[c::CCPROP1] = tenths(p1 > 500 ? p1 - 10 : p1 + 10);
         }},
        {26953, bad(c::ACT2)},
        {26954, bad(c::CCENTRE2)},
        {26957, [](Builder& b) { if (b[c::ACT2] != "XX") b[c::CCENTRE2] = "XX"; else b[c::CCENTRE2] = "01"; }},
        {26958, [](Builder& b) { b[c::CCPROP2] = "1000.0"; }},
        {26961, bad(c::ACT3)},
        {26962, bad(c::CCENTRE3)},
        {26967, [](Builder& b) { if (b[c::CCENTRE3] == "XX") b[c::CCPROP3] = "050.0"; else b[c::CCPROP3] = "XXXXX"; }},
    };
}

// ---- Kit 71052 ---------------------------------------------------------------------------------
namespace p = person;

bool leaving_destination(const std::string& v) {
    // For these codes person_record writes a real leaving date instead of the open-ended one.
    return two_digits_in(v, 1, 15) || two_digits_in(v, 21, 22) || v == "31" || v == "99";
}

void person_record(Builder& b, const Codes& subjects) {
    Random& r = b.random();
    b[p::RECID] = "71052";
    b[p::INSTID] = b.pick(p::INSTID);
    b[p::STAFFID] = staff_id(r, true);
    // The two ends are the first and last birth dates used for valid records; two of the faults
    // step one day outside them, to 31 July 1914 and 1 August 1989.
    const int64_t birth_first = days_from_civil(1914, 8, 1), birth_last = days_from_civil(1989, 7, 31);
    const int64_t last = days_from_civil(2005, 7, 31);
    b[p::BIRTHDTE] = random_date(r, birth_first, birth_last);
    const int64_t birth = day_of(b[p::BIRTHDTE].c_str());
    // Starts after the halfway point between birth and 31 July 2005, so the date lies after the
    // birth date. For the latest birth, 31 July 1989, the span is 5844 days and the earliest start
    // is 1 August 1997.
    b[p::DATEFHEI] = random_date(r, birth + 1 + (last - birth) / 2, last);
    b[p::GENDER] = b.pick(p::GENDER);
    // These four codes are kept out of valid records even when the file lists them; a fault writes
    // the first of them.
    b[p::NATION] = b.pick(p::NATION, [](const std::string& v) { return !equals_any(v, {"5826", "6826", "7826", "8826"}); });
    b[p::ETHNIC] = b.pick(p::ETHNIC);
    b[p::NATID1] = b.pick(p::NATID1);
    if (!b.listed(p::NATID2, "X")) fail("the valid-entry file lacks X for NATID2");
    b[p::NATID2] = "X";
    b[p::DISABLED] = b.pick(p::DISABLED);
    b[p::PREVEMP] = b.pick(p::PREVEMP);
    // Only these two codes allow an entry in PREVHEI. About 20 percent of them get 4001, 24
    // percent the X-fill and the rest a listed code, which may itself be either of these.
    if (b[p::PREVEMP] == "01" || b[p::PREVEMP] == "21")
        b[p::PREVHEI] = r.chance(20) ? "4001" : r.chance(30) ? "XXXX" : b.pick(p::PREVHEI);
    else
        b[p::PREVHEI] = "XXXX";
    b[p::HQHELD] = b.pick(p::HQHELD);
    const bool no_subject = equals_any(b[p::HQHELD], {"31", "32", "97", "98", "99", "XX"});
    auto subject = [&] {
        // The check stands here so that an empty subject list ends the program only once a record
        // needs a subject.
        if (subjects.empty()) fail("subjcode.csv holds no code of four characters");
        return subjects[static_cast<std::size_t>(r.next() % subjects.size())];
    };
    b[p::ACCDIS1] = no_subject || r.chance(10) ? "XXXX" : subject();
    // A second subject is written only when there is a first one.
    b[p::ACCDIS2] = b[p::ACCDIS1] == "XXXX" || r.chance(50) ? "XXXX" : subject();
    b[p::REGBODY] = b.pick(p::REGBODY);
    b[p::ABLWELSH] = b.pick(p::ABLWELSH);
    b[p::LEDEST] = b.pick(p::LEDEST);
    const int64_t fhei = day_of(b[p::DATEFHEI].c_str());
    // The leaving date may be neither before the start at the institution nor before 31 July 2003;
    // the later of the two is the first day drawn.
    const int64_t left_first = std::max(fhei, days_from_civil(2003, 7, 31));
    // LEDEST must already be set here, because it decides whether the record may stay open-ended.
    // Where it may, 60 percent of records do.
    b[p::DATELEFT] = !leaving_destination(b[p::LEDEST]) && r.chance(60) ? "99991231"
                                                                        : random_date(r, left_first, last);
    b[p::RESACT] = b.pick(p::RESACT);
    const bool research = b[p::RESACT] == "1" || b[p::RESACT] == "2";
    // RESACT 1 or 2 must have a real unit, while other values get the X-fill in 40 percent of
    // cases.
    if (!research && r.chance(40)) {
        b[p::UOA] = "XXX";
    } else {
        int prefix;
        // Draws again until the number is 1 to 69 without 12, which a fault uses as 12A. About one
        // in twenty is then replaced by 99.
        do prefix = r.range(1, 70); while (prefix == 12 || prefix == 70);
        if (r.chance(5)) prefix = 99;
        char text[8];
        std::snprintf(text, sizeof text, "%02d%c", prefix, static_cast<char>('A' + r.range(0, 25)));
        b[p::UOA] = text;
    }
    b[p::TOTSAL] = "9999999";
}

std::vector<Fault> person_faults() {
    // As in contract_faults, the field number is copied into the stored function.
    auto bad = [](int field) { return [field](Builder& b) { b[field] = b.unlisted(field); }; };
    return {
        {26852, [](Builder& b) { b[p::RECID] = "71062"; }},
        {26853, bad(p::INSTID)},
        {26854, [](Builder& b) { b[p::STAFFID][0] = '1', b[p::STAFFID][1] = 'X'; }},
        {26855, [](Builder& b) { b[p::STAFFID].replace(2, 4, "1205"); }},
        {26856, [](Builder& b) { b[p::STAFFID][6] = 'Z'; }},
        {26857, [](Builder& b) { b[p::STAFFID][12] = static_cast<char>('0' + (b[p::STAFFID][12] - '0' + 3) % 10); }},
        {26858, [](Builder& b) { b[p::STAFFID] = "0000000000000"; }},
        {26859, [](Builder& b) { b[p::BIRTHDTE] = "05/11/1962"; }},
        {26860, [](Builder& b) { b[p::BIRTHDTE] = "19890801"; }},
        {26861, [](Builder& b) { b[p::BIRTHDTE] = "19140731"; }},
        {26862, bad(p::GENDER)},
        {26863, [](Builder& b) { b[p::NATION] = "5826"; }},
        {26864, bad(p::ETHNIC)},
        {26867, bad(p::NATID1)},
        {26872, [](Builder& b) {
             // Prefers a listed code other than X, so that the fault lies in the value's place in
             // the record and not in the code. has_code() must come first, since pick() would end
             // the program if X were the only entry.
             b[p::NATID2] = b.has_code(p::NATID2, [](const std::string& v) { return v != "X"; })
                                ? b.pick(p::NATID2, [](const std::string& v) { return v != "X"; })
                                : b.unlisted(p::NATID2);
         }},
        {26874, bad(p::DISABLED)},
        {26875, [](Builder& b) { b[p::DATEFHEI] = "20041301"; }},
        {26876, [](Builder& b) { b[p::DATEFHEI] = "20050801"; }},
        {26877, [](Builder& b) { b[p::DATEFHEI] = b[p::BIRTHDTE]; }},
        {26878, bad(p::PREVEMP)},
        {26900, [](Builder& b) { b[p::PREVEMP] = "02", b[p::PREVHEI] = "4001"; }},
        {26880, bad(p::HQHELD)},
        {26881, [](Builder& b) { b[p::ACCDIS1] = "#1#2"; }},
        {26884, [](Builder& b) { b[p::ACCDIS1] = "XXXX", b[p::ACCDIS2] = "#9#9"; }},
        {26886, bad(p::REGBODY)},
        {26887, bad(p::ABLWELSH)},
        {26889, [](Builder& b) { b[p::DATELEFT] = "31/12/9999"; }},
        {26890, [](Builder& b) { b[p::DATELEFT] = "20050801"; }},
        {26892, [](Builder& b) { b[p::DATEFHEI] = "20050731", b[p::DATELEFT] = "20050730"; }},
        {26893, bad(p::LEDEST)},
        {26894, bad(p::RESACT)},
        {26895, [](Builder& b) { b[p::UOA] = "12A"; }},
        {26897, [](Builder& b) { b[p::TOTSAL] = "999999"; }},
        {26898, [](Builder& b) { b[p::TOTSAL] = "0123456"; }},
    };
}

// ---- Output ----------------------------------------------------------------------------------
enum class Format { csv, fixed, tab };

void write_record(const Builder& b, Format format, std::string& line) {
    // The caller lends the same string for each record, so its memory is reused.
    line.clear();
    for (std::size_t i = 0; i < b.size(); ++i) {
        const std::string& v = b.values()[i];
        const int index = static_cast<int>(i);
        switch (format) {
            case Format::fixed:
                // Cuts a longer value to the field's width and fills a shorter one with blanks on
                // the right, so that each record has the same length. The other two formats write
                // a faulty value whole, even one that is too long.
                line += v.substr(0, b.layout(index).length);
                line.append(b.layout(index).length - std::min<std::size_t>(v.size(), b.layout(index).length), ' ');
                break;
            case Format::tab:
                if (i > 0) line += '\t';
                line += v;
                break;
            case Format::csv:
                if (i > 0) line += ',';
                line += v;
                break;
        }
    }
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stdout);
}

// Keeps the order of the kit's table, on which the field constants used as indexes rely.
std::vector<FieldLayout> field_layouts(const FLD* table, uint32_t count) {
    std::vector<FieldLayout> layouts;
    for (uint32_t i = 0; i < count; ++i) layouts.push_back({table[i].name, table[i].length});
    return layouts;
}

void usage() {
    std::fputs(
        "Usage: gen_records --kit 71062|71052 --records N --format csv|fixed|tab --faulty PERCENT --seed S "
        "[--refdata DIR]\n",
        stderr);
    std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
    std::string kit, format_name = "csv", refdata = ".";
    unsigned long long records = 0, seed = 1;
    double faulty = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Every option takes a value, so an argument standing last on its own leads to the usage
        // text.
        if (i + 1 >= argc) usage();
        const char* value = argv[++i];
        if (arg == "--kit")
            kit = value;
        else if (arg == "--records")
            records = std::strtoull(value, nullptr, 10);
        else if (arg == "--format")
            format_name = value;
        else if (arg == "--faulty")
            faulty = std::atof(value);
        else if (arg == "--seed")
            seed = std::strtoull(value, nullptr, 10);
        else if (arg == "--refdata")
            refdata = value;
        else
            usage();
    }
    // The kit has no default and must be given. The other options fall back on the values set
    // above, among them 0 records.
    if ((kit != "71062" && kit != "71052") || faulty < 0 || faulty > 100) usage();
    Format format;
    if (format_name == "csv")
        format = Format::csv;
    else if (format_name == "fixed")
        format = Format::fixed;
    else if (format_name == "tab")
        format = Format::tab;
    else
        usage();

    const bool person_kit = kit == "71052";
    const std::vector<FieldLayout> layouts = person_kit ? field_layouts(p::field_table, p::FIELD_COUNT)
                                                    : field_layouts(c::field_table, c::FIELD_COUNT);
    std::map<std::string, uint32_t> lengths;
    // Serves the reading of the codes below, which looks fields up by name.
    for (const auto& s : layouts) lengths[s.name] = s.length;

    std::map<std::string, Codes> codes;
    const std::string va_path = refdata + "/" + kit + "va.csv";
    // The first column names the field and the second holds the code. Lines with an unknown name,
    // which covers a heading line, and codes that cannot be written are passed over without a
    // message.
    if (!read_lines(va_path, [&](const std::string& line) {
            const auto cols = split_columns(line);
            if (cols.size() < 2) return;
            auto found = lengths.find(cols[0]);
            if (found != lengths.end() && writable(cols[1], found->second)) codes[cols[0]].push_back(cols[1]);
        }))
        fail("cannot read ", va_path.c_str());
    Codes subjects;
    if (person_kit) {
        const std::string path = refdata + "/subjcode.csv";
        if (!read_lines(path, [&](const std::string& line) {
                // XXXX is left out because the record builder uses it to mean that there is no
                // subject.
                const auto cols = split_columns(line);
                if (cols.size() >= 2 && writable(cols[1], 4) && cols[1] != "XXXX") subjects.push_back(cols[1]);
            }))
            fail("cannot read ", path.c_str());
    }

    // Static because the library may still use the buffer when it closes standard output, after
    // main has returned. setvbuf has to come before the first output.
    static char out_buffer[1 << 16];
    std::setvbuf(stdout, out_buffer, _IOFBF, sizeof out_buffer);
    Random random(seed);
    // The builder and the choice of faults below share one generator, so the same options, seed
    // and reference files give the same output.
    Builder builder(layouts, codes, random);
    const std::vector<Fault> faults = person_kit ? person_faults() : contract_faults();
    std::string line;
    for (unsigned long long n = 0; n < records; ++n) {
        if (person_kit)
            person_record(builder, subjects);
        else
            contract_record(builder);
        // Faulty records are spread evenly: record n is faulty when the running share steps up.
        const auto before = static_cast<unsigned long long>(static_cast<double>(n) * faulty / 100.0);
        // With 25 percent, record 3 steps from 0.75 to 1 and is faulty, then record 7, and so on.
        // The steps add up to the rounded-down share of all records, whatever the seed.
        const auto after = static_cast<unsigned long long>(static_cast<double>(n + 1) * faulty / 100.0);
        // The draw for the fault is made only for faulty records, so a different percentage also
        // changes the valid records that follow.
        if (after > before) faults[static_cast<std::size_t>(random.next() % faults.size())].apply(builder);
        write_record(builder, format, line);
    }
    // Single writes are not checked, so this is where a full disk or a closed pipe shows: ferror
    // remembers an earlier failure and fflush finds one in the last block.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) fail("cannot write the records");
    return 0;
}
