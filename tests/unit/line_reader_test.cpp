// The line reader against a character-by-character model of a text-mode stream: a carriage
// return directly before a line feed belongs to the line end, 0x1A ends the input, a read
// takes at most size - 1 characters up to and including the next line feed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/run/line_reader.h"
#include "tests/test_random.h"

namespace {

// The lines that a text-mode stream gives for `data`, read with reads of `size` bytes.
std::vector<std::string> model_lines(const std::string& data, std::size_t size) {
    std::string text;  // the characters of the text stream
    for (std::size_t i = 0; i < data.size(); ++i) {
        const char c = data[i];
        if (c == 0x1A) break;
        if (c == '\r' && i + 1 < data.size() && data[i + 1] == '\n') continue;
        text += c;
    }
    std::vector<std::string> lines;
    std::size_t i = 0;
    while (i < text.size()) {
        std::string line;
        while (line.size() + 1 < size && i < text.size()) {
            line += text[i++];
            if (line.back() == '\n') break;
        }
        lines.push_back(line);
    }
    return lines;
}

// A temporary file that holds data, read from its start.
std::FILE* file_holding(const std::string& data) {
    std::FILE* f = std::tmpfile();
    std::fwrite(data.data(), 1, data.size(), f);
    std::rewind(f);
    return f;
}

std::vector<std::string> reader_lines(const std::string& data, std::size_t size) {
    std::FILE* f = file_holding(data);
    LineReader reader(f);
    std::vector<std::string> lines;
    std::vector<char> out(size + 1, '\x7f');
    std::size_t n;
    while ((n = reader.read_line(out.data(), size)) > 0) {
        EXPECT_EQ(out[n], '\0');
        EXPECT_EQ(out[size], '\x7f') << "a read wrote past its size";
        lines.emplace_back(out.data(), n);
    }
    EXPECT_FALSE(reader.failed());
    std::fclose(f);
    return lines;
}

// The same lines, each first offered to take_plain_line: a line it takes must be the one
// read_line would give, its characters followed by the line feed; every other line is left
// whole for read_line. Counts the lines taken.
std::vector<std::string> taken_lines(const std::string& data, std::size_t size, std::size_t* taken = nullptr) {
    std::FILE* f = file_holding(data);
    LineReader reader(f);
    std::vector<std::string> lines;
    std::vector<char> out(size + 1);
    for (std::size_t n = 0;;) {
        const char* text = nullptr;
        std::size_t length = 0;
        if (reader.take_plain_line(size, &text, &length)) {
            lines.emplace_back(std::string(text, length) + "\n");
            if (taken != nullptr) ++*taken;
        } else if ((n = reader.read_line(out.data(), size)) > 0) {
            lines.emplace_back(out.data(), n);
        } else {
            break;
        }
    }
    std::fclose(f);
    return lines;
}

TEST(LineReader, GivesTheLinesOfATextModeStream) {
    const struct {
        const char* name;
        std::string data;
    } cases[] = {
        {"plain lines", "ab\ncd\n"},
        {"last line without a line feed", "ab\ncd"},
        {"CR LF is the line end", "ab\r\ncd\r\n"},
        {"a lone CR stays", "a\rb\n\r"},
        {"CR CR LF keeps the first CR", "a\r\r\nb"},
        {"0x1A ends the input", std::string("ab\ncd\x1A" "ef\n")},
        {"0x1A after a CR", std::string("ab\r\x1A" "cd")},
        {"0x1A as the last byte", std::string("ab\ncd\n\x1A")},
        {"NUL bytes are characters", std::string("a\0b\n\0\n", 6)},
        {"empty lines", "\n\n\r\n"},
        {"empty input", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(reader_lines(c.data, 4095), model_lines(c.data, 4095)) << c.name;
        EXPECT_EQ(reader_lines(c.data, 3), model_lines(c.data, 3)) << c.name << ", reads of 2 characters";
        EXPECT_EQ(taken_lines(c.data, 4095), model_lines(c.data, 4095)) << c.name << ", plain lines taken";
        EXPECT_EQ(taken_lines(c.data, 3), model_lines(c.data, 3)) << c.name << ", plain lines taken, reads of 2";
    }
}

TEST(LineReader, LongLinesComeInPiecesOfTheReadSize) {
    const std::string data = std::string(5000, 'a') + "\n" + std::string(4094, 'b') + "\r\n" + std::string(4093, 'c') + "\r\n";
    const auto lines = reader_lines(data, 4095);
    ASSERT_EQ(lines, model_lines(data, 4095));
    EXPECT_EQ(taken_lines(data, 4095), lines);
    EXPECT_EQ(lines[0].size(), 4094u);
    EXPECT_EQ(lines[1], std::string(906, 'a') + "\n");
    EXPECT_EQ(lines[3], "\n");  // the line end after 4094 characters comes as a line of its own
}

// Random data over many buffer refills, so that a CR LF pair, a 0x1A or a line end falls on
// every kind of boundary of the reader's own buffer.
TEST(LineReader, AgreesWithTheModelAcrossBufferBoundaries) {
    TestRandom next(12345);
    const char alphabet[] = {'a', 'b', ',', '\n', '\r', '\r', '\n', '\0'};
    for (int round = 0; round < 8; ++round) {
        std::string data;
        const std::size_t length = 150000 + next() % 70000;
        // From round 4 on, lines of some 60 characters: reads that stop short of their line
        // feed for their size, and line feeds on every place of a 16-byte copy.
        const unsigned spread = round < 4 ? sizeof alphabet : 3 + 60 * 5;
        for (std::size_t i = 0; i < length; ++i) {
            const unsigned pick = next() % spread;
            data += pick < sizeof alphabet ? alphabet[pick] : 'x';
        }
        if (round % 2 == 1) data[length - 1 - next() % 1000] = 0x1A;
        for (std::size_t size : {4095u, 100u, 70u, 40u, 33u, 7u, 2u}) {
            const auto expected = model_lines(data, size);
            EXPECT_EQ(reader_lines(data, size), expected) << "round " << round << ", size " << size;
            std::size_t taken = 0;
            EXPECT_EQ(taken_lines(data, size, &taken), expected) << "round " << round << ", size " << size;
            if (size >= 70) {
                EXPECT_GT(taken, 0u) << "round " << round << ", size " << size;
            }
        }
    }
}

// A file of CR LF lines over more than two of the reader's buffers of 256 KiB: the carriage
// return and the 0x1A are looked for afresh in every buffer, and a CR LF pair split by the end
// of the first buffer is still a line end.
TEST(LineReader, FileLongerThanTheBufferKeepsItsLineEndsAndItsEnd) {
    constexpr std::size_t buffer = std::size_t{1} << 18;
    const std::string line = "71062,0123,,,\r\n";
    std::string data;
    while (data.size() < 2 * buffer + 100000) data += line;
    data[buffer - 2] = 'x';
    data[buffer - 1] = '\r';
    data[buffer] = '\n';
    data[buffer + 7] = '\r';  // a lone carriage return, in the second buffer
    data[buffer + 200000] = 0x1A;
    const auto expected = model_lines(data, 4095);
    ASSERT_LT(expected.size(), data.size() / line.size());  // the input ends at the 0x1A
    EXPECT_EQ(reader_lines(data, 4095), expected);
    EXPECT_EQ(taken_lines(data, 4095), expected);
}

// A Ctrl-Z ends the input inside a line too, however much follows it.
TEST(LineReader, ControlZEndsTheInputWhateverFollows) {
    const std::string data = "a\nb\x1A" + std::string(300000, 'X') + "\nc\n";
    EXPECT_EQ(reader_lines(data, 4095), (std::vector<std::string>{"a\n", "b"}));
}

}  // namespace
