// The data checksum end to end, on lines of every length and mix of characters: the XOR of
// every character that is not white space, illegal characters included under -y.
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

TEST(Checksum, IsTheXorOfEveryCharacterThatIsNotWhiteSpace) {
    TestRandom next(2024);
    for (const bool with_illegal : {false, true}) {
        std::string data;
        uint8_t expected = 0;
        for (int line = 0; line < 400; ++line) {
            const unsigned length = 1 + next() % 300;
            for (unsigned i = 0; i < length; ++i) {
                unsigned c = 0x20 + next() % 0x60;  // 0x20 to 0x7F
                if (next() % 4 == 0) c = ' ';
                if (with_illegal && next() % 50 == 0) c = (next() % 2 == 0) ? 0x80 + next() % 0x80 : '\t';
                data += static_cast<char>(c);
                if (c != ' ' && c != '\t') expected = static_cast<uint8_t>(expected ^ c);
            }
            data += line % 3 == 0 ? "\r\n" : "\n";
        }
        e2e::Workdir w;
        if (e2e::fs::exists(REFDATA_BUILD_DIR)) w.copy_from(REFDATA_BUILD_DIR);
        w.write("data.csv", data);
        w.run(KIT_71062, {"data.csv", "-q", "-z", "-y"}, "", "71062");
        const auto as_written = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(expected)));
        EXPECT_EQ(run_info_key(w.read("71062.INF"), "Checksum"), std::to_string(as_written))
            << (with_illegal ? "with illegal characters" : "printable characters only");
    }
}

}  // namespace
