// The data checksum and the illegal-character test end to end, on lines of every length and
// mix of characters: the checksum is the XOR of every character that is not white space, and
// under -y every illegal character is reported once, whether or not the fields are validated.
#include <gtest/gtest.h>

#include <cstdint>

#include "e2e/harness.h"
#include "test_random.h"

namespace {

std::string run_info_key(const std::string& info, const std::string& key) {
    const std::size_t at = info.find("\n" + key + "=");
    if (at == std::string::npos) return "<missing>";
    const std::size_t start = at + key.size() + 2;
    return info.substr(start, info.find('\n', start) - start);
}

std::size_t count_of(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

bool is_white(unsigned c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r'; }

TEST(Checksum, IsTheXorOfEveryCharacterThatIsNotWhiteSpace) {
    TestRandom next(2024);
    for (const bool with_illegal : {false, true}) {
        std::string data;
        uint8_t expected = 0;
        std::size_t illegal = 0;
        std::size_t tested_count[256] = {};
        for (int line = 0; line < 400; ++line) {
            const unsigned length = 1 + next() % 300;
            std::string text;
            for (unsigned i = 0; i < length; ++i) {
                unsigned c = 0x20 + next() % 0x60;  // 0x20 to 0x7F
                if (next() % 4 == 0) c = ' ';
                if (with_illegal && next() % 50 == 0) {
                    static constexpr unsigned char controls[] = {'\t', '\v', '\f', '\r', 0x01, 0x1F};
                    c = (next() % 2 == 0) ? 0x80 + next() % 0x80 : controls[next() % sizeof controls];
                }
                text += static_cast<char>(c);
            }
            // Carriage returns at the end of a line belong to its line end: neither tested
            // nor counted, also one or two more before a CR LF.
            const bool extra_return = with_illegal && line % 5 == 0;
            std::string tested = text;
            while (!tested.empty() && tested.back() == '\r') tested.pop_back();
            for (const char ch : tested) {
                const auto c = static_cast<unsigned char>(ch);
                if (!is_white(c)) expected = static_cast<uint8_t>(expected ^ c);
                ++tested_count[c];
                if (c < 0x20 || c > 0x7F) ++illegal;
            }
            const std::string line_end = extra_return ? std::string(1 + line / 5 % 2, '\r') + "\r\n"
                                         : line % 3 == 0 ? "\r\n"
                                                         : "\n";
            data += text + line_end;
        }
        // Each kind of white space an odd number of times, so that folding any of them in
        // would change the checksum.
        for (const char white : std::string(with_illegal ? " \t\v\f\r" : " "))
            if (tested_count[static_cast<unsigned char>(white)] % 2 == 0) {
                data += std::string("a") + white + "b\n";
                expected = static_cast<uint8_t>(expected ^ 'a' ^ 'b');
                if (white != ' ') ++illegal;
            }
        // -z takes the line loop's short way through the characters; a full run takes the
        // way of every line that is not plain.
        for (const bool validated : {false, true}) {
            e2e::Workdir w;
            if (e2e::fs::exists(REFDATA_BUILD_DIR)) w.copy_from(REFDATA_BUILD_DIR);
            w.write("data.csv", data);
            std::vector<std::string> args{"data.csv", "-q", "-e0", "-y"};
            if (!validated) args.push_back("-z");
            w.run(KIT_71062, args, "", "71062");
            const std::string what =
                std::string(with_illegal ? "with illegal characters" : "printable characters only") +
                (validated ? ", validated" : ", with -z");
            const auto as_written = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(expected)));
            EXPECT_EQ(run_info_key(w.read("71062.INF"), "Checksum"), std::to_string(as_written)) << what;
            EXPECT_EQ(count_of(w.read("71062.err"), ") in Data File, Line "), illegal) << what;
        }
    }
}

}  // namespace
