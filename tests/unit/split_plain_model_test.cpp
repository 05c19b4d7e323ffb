// The block-wise comma split of lines without quotes against the character-wise quoted splitter,
// on random lines of commas, blanks, letters and NUL bytes up to the longest line a read gives,
// with bytes left behind the line's end: the same count, positions and buffer afterwards. And
// the blank-only trim of plain fixed-length lines against the general one. After the plain
// split the views, which take the values' lengths from the split, read what the copying views
// read. The character scan of the line loop against a test of one character at a time.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/run/char_blocks.h"
#include "engine/run/plain_split.h"
#include "engine/run/quoted_split.h"
#include "kits/contract/contract_kit.h"
#include "kits/person/person_kit.h"
#include "tests/unit/test_kit.h"
#include "tests/test_random.h"

namespace {

constexpr uint32_t UNSET = 0xABCDu;  // a position no split sets: fields a line does not reach keep it

struct Split {
    int count;
    std::vector<uint32_t> positions;
    std::string buffer;
};

class Lines {
public:
    explicit Lines(uint64_t seed) : random_(seed) {}

    unsigned next() { return random_(); }

    // A whole buffer image: the line, its NUL, and then what an earlier line may have left.
    std::vector<char> image(bool quotes) {
        static const char plain[] = {'a', 'Z', '0', ',', ',', ',', ' '};
        std::vector<char> b(LINE_BUFFER_SIZE, '\0');
        const unsigned kind = next() % 8;
        const std::size_t length = kind == 0 ? LINE_READ_SIZE - 1 - next() % 70 : kind == 1 ? next() % 4095 : next() % 200;
        for (std::size_t i = 0; i < length; ++i) {
            const unsigned pick = next() % 100;
            b[i] = pick == 0 ? '\0' : quotes && pick == 1 ? '"' : plain[next() % sizeof plain];
        }
        if (next() % 2 == 0)  // leftovers of a longer line, commas included, behind the NUL
            for (std::size_t i = length + 1; i < LINE_BUFFER_SIZE - 1; ++i) b[i] = plain[next() % sizeof plain];
        return b;
    }

private:
    TestRandom random_;
};

Split reference_split(const std::vector<char>& image) {
    std::vector<char> b = image;
    Split s{0, std::vector<uint32_t>(field_count(), UNSET), {}};
    s.count = split_quoted(b.data(), static_cast<int>(field_count()),
                           [&](int k, char* start) { s.positions[static_cast<std::size_t>(k)] = static_cast<uint32_t>(start - b.data()); });
    s.buffer.assign(b.begin(), b.end());
    return s;
}

template <typename Splitter>
Split engine_split(const std::vector<char>& image, Splitter splitter) {
    std::memcpy(line_buffer, image.data(), LINE_BUFFER_SIZE);
    for (uint32_t f = 0; f < field_count(); ++f) field_def(static_cast<int>(f)).position = UNSET;
    Split s;
    s.count = splitter();
    for (uint32_t f = 0; f < field_count(); ++f) s.positions.push_back(field_def(static_cast<int>(f)).position);
    s.buffer.assign(line_buffer, LINE_BUFFER_SIZE);
    return s;
}

void expect_same(const Split& got, const Split& expected, const char* path, int round) {
    ASSERT_EQ(got.count, expected.count) << path << ", round " << round;
    ASSERT_EQ(got.positions, expected.positions) << path << ", round " << round;
    ASSERT_EQ(got.buffer, expected.buffer) << path << ", round " << round;
}

void sweep(uint64_t seed) {
    std::vector<uint32_t> table;  // the kit's compiled-in positions, put back at the end
    for (uint32_t f = 0; f < field_count(); ++f) table.push_back(field_def(static_cast<int>(f)).position);
    Lines lines(seed);
    for (int round = 0; round < 1500; ++round) {
        const bool quotes = round % 4 == 3;
        const std::vector<char> image = lines.image(quotes);
        const Split expected = reference_split(image);
        expect_same(engine_split(image, [] { return split_csv(line_buffer); }), expected, "split_csv", round);
        const std::size_t length = std::strlen(image.data());
        if (std::memchr(image.data(), '"', length) == nullptr) {
            expect_same(engine_split(image, [length] { return split_csv_plain(line_buffer, length); }), expected,
                        "split_csv_plain", round);
            // The line loop's way: the commas from the character scan, then the split at them.
            expect_same(engine_split(image,
                                     [length] {
                                         static uint32_t commas[COMMA_ROOM];
                                         const auto scan = char_blocks::scan_line<true>(line_buffer, length, commas);
                                         return split_csv_at_commas(line_buffer, length, commas, scan.commas);
                                     }),
                        expected, "split_csv_at_commas", round);
            // The views of the line just split, once copied and once from the split's field ends.
            std::vector<std::string> values, cuts;
            for (uint32_t f = 0; f < field_count(); ++f) {
                values.emplace_back(field_value(static_cast<int>(f)));
                cuts.emplace_back(field_cut(static_cast<int>(f)));
            }
            views_begin_line(true);
            for (uint32_t f = 0; f < field_count(); ++f) {
                const FieldText value = field_text(static_cast<int>(f));
                ASSERT_EQ(std::string(value.text, value.length), values[f]) << "field " << f << ", round " << round;
                ASSERT_EQ(value.text[value.length], '\0') << "field " << f << ", round " << round;
                ASSERT_EQ(field_cut(static_cast<int>(f)), cuts[f]) << "field " << f << ", round " << round;
            }
            views_end_line();
        }
    }
    for (uint32_t f = 0; f < field_count(); ++f) field_def(static_cast<int>(f)).position = table[f];
}

TEST(SplitPlainModel, AgreesWithTheQuotedSplitterForEveryKit) {
    test_kit::activate();
    sweep(21);
    active_kit = contract::kit;
    sweep(22);
    active_kit = person::kit;
    sweep(23);
    test_kit::activate();
}

// The line ends a few characters before the buffer's last word, with commas up to there.
TEST(SplitPlainModel, LineThatFillsTheBufferEndsAtItsNul) {
    active_kit = contract::kit;
    std::vector<char> image(LINE_BUFFER_SIZE, '\0');
    for (std::size_t i = 0; i < LINE_READ_SIZE - 1; ++i) image[i] = i < 4060 ? 'x' : ',';
    const Split expected = reference_split(image);
    ASSERT_EQ(expected.count, static_cast<int>(field_count()));
    expect_same(engine_split(image, [] { return split_csv(line_buffer); }), expected, "split_csv", 0);
    expect_same(engine_split(image, [] { return split_csv_plain(line_buffer, LINE_READ_SIZE - 1); }), expected,
                "split_csv_plain", 0);
    test_kit::activate();
}

// Plain fixed-length lines of blanks and letters around the record length, some with the NUL
// bytes of a stripped line end before line_length: both trims leave the same buffer.
TEST(SplitPlainModel, PlainFixedTrimAgreesWithTheGeneralOne) {
    for (const Kit* kit : {&contract::kit, &person::kit}) {
        active_kit = *kit;
        Lines lines(31);
        const uint32_t record = kit_descriptor().fixed_record_length;
        for (int round = 0; round < 2000; ++round) {
            std::vector<char> b(LINE_BUFFER_SIZE, '\0');
            const uint32_t length = record - 3 + lines.next() % 6;
            const uint32_t text = lines.next() % 4 == 0 ? length - lines.next() % 3 : length;
            for (uint32_t i = 0; i < text; ++i) b[i] = lines.next() % 3 == 0 ? ' ' : "aZ0,"[lines.next() % 4];
            line_length = length;
            std::memcpy(line_buffer, b.data(), LINE_BUFFER_SIZE);
            const int expected = split_fixed(line_buffer);
            const std::string trimmed(line_buffer, LINE_BUFFER_SIZE);
            std::memcpy(line_buffer, b.data(), LINE_BUFFER_SIZE);
            ASSERT_EQ(split_fixed_plain(line_buffer), expected) << "round " << round;
            ASSERT_EQ(std::string(line_buffer, LINE_BUFFER_SIZE), trimmed) << "round " << round;
        }
    }
    test_kit::activate();
}

}  // namespace

// Random bytes of every value, in lines of every length around the 16- and 64-character
// blocks, with bytes of every kind left behind the text: the scan answers as a look at one
// character at a time over the text alone.
TEST(CharacterScan, AgreesWithOneCharacterAtATime) {
    using Pass = char_blocks::TextScan (*)(const char*, std::size_t, uint32_t*);
    std::vector<Pass> passes_with_commas{char_blocks::scan_text<true>, char_blocks::scan_text_portable<true>,
                                         char_blocks::scan_line<true>};
    std::vector<Pass> passes_without_commas{char_blocks::scan_text<false>, char_blocks::scan_text_portable<false>,
                                            char_blocks::scan_line<false>};
#if defined(CHAR_BLOCKS_WIDE)
    if (char_blocks::wide_scan_available()) {
        passes_with_commas.push_back([](const char* p, std::size_t n, uint32_t* c) { return char_blocks::scan_text_wide<true>(p, n, c); });
        passes_without_commas.push_back(
            [](const char* p, std::size_t n, uint32_t* c) { return char_blocks::scan_text_wide<false>(p, n, c); });
    }
#endif
    Lines lines(41);
    static uint32_t commas[COMMA_ROOM];
    for (int round = 0; round < 6000; ++round) {
        const unsigned kind = lines.next() % 4;
        const std::size_t length = kind == 0 ? lines.next() % 200 : kind == 1 ? lines.next() % LINE_READ_SIZE : 60 + lines.next() % 10;
        const bool wild = lines.next() % 3 == 0;  // any byte, or mostly plain characters
        static const char plain[] = {'a', 'Z', '0', ',', ' ', '"', '~', 0x7F};
        for (std::size_t i = 0; i < LINE_BUFFER_SIZE; ++i) {
            const unsigned pick = lines.next();
            line_buffer[i] = wild || i >= length || pick % 50 == 0 ? static_cast<char>(pick >> 8) : plain[pick % (round % 2 ? 8 : 5)];
        }
        bool plain_line = true, quoted = false;
        unsigned char sum = 0;
        std::vector<uint32_t> expected;
        for (std::size_t i = 0; i < length; ++i) {
            const auto c = static_cast<unsigned char>(line_buffer[i]);
            if (c < 0x20 || c > 0x7F) plain_line = false;
            if (c == '"') quoted = true;
            if (c != ' ') sum = static_cast<unsigned char>(sum ^ c);
            if (c == ',') expected.push_back(static_cast<uint32_t>(i));
        }
        // The pass of this processor's baseline, the wide one where it runs, and the one of
        // every processor.
        for (const auto scan : passes_with_commas) {
            const auto found = scan(line_buffer, length, commas);
            ASSERT_EQ(found.plain, plain_line) << "round " << round;
            ASSERT_EQ(found.quoted, quoted) << "round " << round;
            ASSERT_EQ(found.sum, sum) << "round " << round;
            ASSERT_EQ(std::vector<uint32_t>(commas, commas + found.commas), expected) << "round " << round;
        }
        for (const auto scan : passes_without_commas) {
            const auto found = scan(line_buffer, length, nullptr);
            ASSERT_EQ(found.plain, plain_line) << "round " << round;
            ASSERT_EQ(found.sum, sum) << "round " << round;
        }
        // The passes that copy as they read: the same answers, and the text followed by NUL
        // bytes to the end of its last block, nothing past that.
        using CopyPass = char_blocks::TextScan (*)(const char*, std::size_t, char*, uint32_t*);
        for (const CopyPass scan : {char_blocks::scan_copy_line<true>, char_blocks::scan_copy_text<true>}) {
            static char copy[LINE_BUFFER_SIZE];
            std::memset(copy, 0x55, sizeof copy);
            const auto found = scan(line_buffer, length, copy, commas);
            ASSERT_EQ(found.plain, plain_line) << "round " << round;
            ASSERT_EQ(found.quoted, quoted) << "round " << round;
            ASSERT_EQ(found.sum, sum) << "round " << round;
            ASSERT_EQ(std::vector<uint32_t>(commas, commas + found.commas), expected) << "round " << round;
            const std::size_t whole = char_blocks::whole_blocks(length);
            ASSERT_EQ(std::string(copy, length), std::string(line_buffer, length)) << "round " << round;
            ASSERT_EQ(std::string(copy + length, whole - length), std::string(whole - length, '\0')) << "round " << round;
            if (whole < sizeof copy) {
                ASSERT_EQ(copy[whole], 0x55) << "round " << round;
            }
        }
        if (length >= char_blocks::BLOCK) {
            ASSERT_EQ(char_blocks::comma_bits(line_buffer), char_blocks::comma_bits_portable(line_buffer)) << "round " << round;
        }
    }
    std::memset(line_buffer, 0, LINE_BUFFER_SIZE);
}

