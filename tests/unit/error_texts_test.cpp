// The error-text store: its index, the texts read on demand, damaged stores, and the errtext
// tool that builds stores from their sources.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "refdata_fixture.h"

namespace {

std::string be32(uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>((v >> 16) & 0xFF), static_cast<char>((v >> 8) & 0xFF),
            static_cast<char>(v & 0xFF)};
}

// A store image: the count, the rule numbers, then the texts NUL-padded to 32 bytes.
std::string store_image(const std::vector<std::pair<uint32_t, std::string>>& texts) {
    std::string image = be32(static_cast<uint32_t>(texts.size()));
    for (const auto& t : texts) image += be32(t.first);
    for (const auto& t : texts) image += t.second + std::string(32 - t.second.size(), '\0');
    return image;
}

class ErrorTexts : public RefdataTest {
protected:
    // Writes the store, opens it as the loader does and reads its index; returns the output.
    std::string load(const std::string& image) {
        write_file("store.bin", image);
        error_text_store = std::fopen("store.bin", "rb");
        EXPECT_NE(error_text_store, nullptr);
        testing::internal::CaptureStdout();
        load_error_texts();
        std::fflush(stdout);
        return testing::internal::GetCapturedStdout();
    }
    void SetUp() override {
        RefdataTest::SetUp();
        run_settings.explain = true;
    }
};

const std::string TEXT_32 = "RECID is not a valid entry 12345";

TEST_F(ErrorTexts, IndexGivesEachRuleItsRecord) {
    EXPECT_EQ(load(store_image({{26901, TEXT_32}, {26902, "Short"}, {26903, ""}})),
              "Loading 3 Error Strings...Done reading 3 strings.\n\n");
    ASSERT_EQ(error_text_index.count, 3u);
    EXPECT_EQ(error_text_index.entries[0].rule, 26901u);
    EXPECT_EQ(error_text_index.entries[0].offset, 4u + 12u);
    EXPECT_EQ(error_text_index.entries[1].offset, 4u + 12u + 32u);
    EXPECT_EQ(error_text_index.entries[2].offset, 4u + 12u + 64u);

    EXPECT_EQ(std::string(error_text(26901)), TEXT_32);  // fills its record, terminator added
    EXPECT_STREQ(error_text(26902), "Short");
    EXPECT_STREQ(error_text(26903), "");
    EXPECT_STREQ(error_text(26902), "Short");  // lookups seek; order does not matter
}

TEST_F(ErrorTexts, TwoTextsSecondReadFromOffset44) {
    load(store_image({{26901, "First"}, {26902, "Second"}}));
    EXPECT_EQ(error_text_index.entries[1].offset, 44u);
    EXPECT_STREQ(error_text(26902), "Second");
}

TEST_F(ErrorTexts, MissingRuleByMode) {
    load(store_image({{26902, "Second"}}));
    EXPECT_STREQ(error_text(26901), "No error for 00006915           ");
    run_settings.batch_mode = true;
    EXPECT_STREQ(error_text(26901), "");
    EXPECT_STREQ(error_text(26902), "Second");
    run_settings.explain = false;
    EXPECT_STREQ(error_text(26902), "");
}

// The index of eight rules, as of any power of two, still has free slots, so a lookup of a
// rule it lacks ends; the rule number is written in lower-case hexadecimal.
TEST_F(ErrorTexts, MissingRuleOfAFullStoreIsNamedInLowerCaseHex) {
    load(store_image({{1, "a"}, {2, "b"}, {3, "c"}, {4, "d"}, {5, "e"}, {6, "f"}, {7, "g"}, {8, "h"}}));
    EXPECT_STREQ(error_text(26925), "No error for 0000692d           ");
    EXPECT_STREQ(error_text(8), "h");
}

TEST_F(ErrorTexts, RuleListedTwiceGivesItsFirstText) {
    load(store_image({{26901, "First"}, {26901, "Again"}}));
    EXPECT_STREQ(error_text(26901), "First");
}

TEST_F(ErrorTexts, CountOfZeroLoadsSilentlyAndEveryLookupMisses) {
    EXPECT_EQ(load(be32(0)), "");
    EXPECT_EQ(error_text_index.entries, nullptr);
    EXPECT_STREQ(error_text(26901), "No error for 00006915           ");
}

TEST_F(ErrorTexts, ReadBe32TakesTheFirstByteAsTheHighest) {
    write_file("be.bin", std::string("\x01\x02\x03\x04\xFF\x00\x00\x80", 8));
    error_text_store = std::fopen("be.bin", "rb");
    EXPECT_EQ(read_be32(), 0x01020304u);
    EXPECT_EQ(read_be32(), 0xFF000080u);
}

// A store shorter than its count says ends the run before anything is allocated.
TEST_F(ErrorTexts, DamagedStoreEndsTheRun) {
    const std::string two = store_image({{26901, "First"}, {26902, "Second"}});
    const std::string damaged[] = {
        "",                                  // no count at all
        std::string("\0\0", 2),              // half a count
        be32(3) + two.substr(4),             // one text short
        two.substr(0, two.size() - 1),       // the last text cut
        be32(0xFFFFFFFFu) + two.substr(4),   // a count no file can hold
    };
    for (const std::string& image : damaged) {
        write_file("store.bin", image);
        error_text_store = std::fopen("store.bin", "rb");
        EXPECT_EXIT(load_error_texts(), testing::ExitedWithCode(255), "^Damaged error-text store: ");
        std::fclose(error_text_store);
        error_text_store = nullptr;
    }
    write_file("store.bin", be32(3) + two.substr(4));
    error_text_store = std::fopen("store.bin", "rb");
    run_settings.batch_mode = true;
    EXPECT_EXIT(load_error_texts(), testing::ExitedWithCode(IERR_FINPUT), "^[0-9]{8} #");
}

TEST_F(ErrorTexts, ReleaseClosesTheStore) {
    load(store_image({{26901, "First"}}));
    release_error_texts();
    EXPECT_EQ(error_text_store, nullptr);
    EXPECT_EQ(error_text_index.count, 0u);
    EXPECT_STREQ(error_text(26901), "No error for 00006915           ");
    release_error_texts();  // a second release finds nothing to free
}

#ifdef ERRTEXT_TOOL
std::string run_tool(const std::string& arguments) {
    const std::string command = std::string(ERRTEXT_TOOL) + " " + arguments + " > out.txt 2> err.txt";
    const int status = std::system(command.c_str());
    std::ifstream out("out.txt", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
    return WIFEXITED(status) ? std::to_string(WEXITSTATUS(status)) + ":" + text : "signal";
}

TEST_F(ErrorTexts, ToolBuildsAStoreTheLoaderReads) {
    write_file("src.csv", "rule,text\r\n26901,\"" + TEXT_32 + "\"\r\n26902,\"Comma, inside\"\r\n26903,Bare text\n\n");
    EXPECT_EQ(run_tool("build src.csv tool.bin"), "0:");
    EXPECT_EQ(run_tool("dump tool.bin"),
              "0:rule,text\n26901,\"" + TEXT_32 + "\"\n26902,\"Comma, inside\"\n26903,\"Bare text\"\n");
    error_text_store = std::fopen("tool.bin", "rb");
    ASSERT_NE(error_text_store, nullptr);
    testing::internal::CaptureStdout();
    load_error_texts();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Loading 3 Error Strings...Done reading 3 strings.\n\n");
    EXPECT_EQ(std::string(error_text(26901)), TEXT_32);
    EXPECT_STREQ(error_text(26902), "Comma, inside");
    EXPECT_STREQ(error_text(26903), "Bare text");
}

TEST_F(ErrorTexts, ToolRefusesBadSourcesAndWritesNothing) {
    const char* sources[] = {
        "rule,text\n26901,\"123456789012345678901234567890123\"\n",  // 33 characters
        "rule,text\n26901,\"A\"\n26901,\"B\"\n",                     // a rule twice
        "rule,text\nX26901,\"A\"\n",                                 // no rule number
        "rule,text\n26901,\"A\n",                                    // unbalanced quotes
        "rule,text\n26901,\n",                                       // no text
    };
    for (const char* source : sources) {
        write_file("bad.csv", source);
        EXPECT_EQ(run_tool("build bad.csv bad.bin"), "1:") << source;
        EXPECT_FALSE(std::filesystem::exists("bad.bin")) << source;
    }
    write_file("short.bin", be32(2) + be32(26901));
    EXPECT_EQ(run_tool("dump short.bin"), "1:");
}
#endif

}  // namespace
