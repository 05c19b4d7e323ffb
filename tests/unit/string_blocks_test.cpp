// The string allocator's block arithmetic, list growth and shrinking, and the lookup index.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/refdata/entry_list.h"
#include "engine/refdata/list_index.h"
#include "engine/run/switches.h"

namespace {

// An entry made of a prefix and a number, built by appending: GCC 12 at -O3 warns falsely
// about the copy in "K" + std::to_string(i).
std::string numbered(const char* prefix, int number) { return std::string(prefix).append(std::to_string(number)); }

// What a batch run writes when memory runs out, in place of the message: the batch record
// of internal error 6 alone.
constexpr const char* BATCH_MEMORY_RECORD = "^[0-9]{8} #{13}    ### ######## 6      ####   #\n$";

class StringBlocks : public ::testing::Test {
protected:
    void SetUp() override { run_settings = RunSettings{}; }
    void TearDown() override {
        list_release(list);
        run_settings = RunSettings{};
    }
    // A text that leaves no room in its block, so that the next text starts a fresh one.
    static void fill_block(uint32_t step) { stralloc(std::string(step - 2, 'f').c_str()); }

    EntryList list{};
};

// Texts of one block lie one after the other; a new block breaks the run.
TEST_F(StringBlocks, BlockHoldsTextsWhileOneByteStaysFree) {
    struct Case {
        uint32_t step;
        int texts_per_block;
    } cases[] = {{128, 11}, {256, 23}};  // 11 x 11 = 121 < 128, 23 x 11 = 253 < 256
    for (const Case& c : cases) {
        run_settings.alloc_step = c.step;
        fill_block(c.step);
        std::vector<const char*> copies;
        for (int i = 0; i <= c.texts_per_block; ++i) copies.push_back(stralloc("0123456789"));
        for (int i = 1; i < c.texts_per_block; ++i) EXPECT_EQ(copies[i], copies[i - 1] + 11) << c.step << " " << i;
        EXPECT_NE(copies[c.texts_per_block], copies[c.texts_per_block - 1] + 11) << c.step;
        EXPECT_STREQ(copies.back(), "0123456789");
    }
}

// 127 of a block's 128 bytes taken leave the last byte free: even an empty text goes on.
TEST_F(StringBlocks, TextOf126CharactersFillsAFreshBlock) {
    fill_block(128);
    const std::string long_text(126, 'L');
    const char* first = stralloc(long_text.c_str());
    const char* second = stralloc("");
    EXPECT_EQ(long_text, first);
    EXPECT_NE(second, first + 127);
}

// A text too long for any block gets a block of its own; the current block goes on.
TEST_F(StringBlocks, OversizedTextGetsABlockOfItsOwn) {
    fill_block(128);
    const char* before = stralloc("before");
    const std::string huge(300, 'H');
    const char* big = stralloc(huge.c_str());
    const char* after = stralloc("after");
    EXPECT_EQ(huge, big);
    EXPECT_EQ(after, before + 7);
    EXPECT_STREQ(before, "before");
}

// The trace holds the whole text, even a code as long as a valid-entry line leaves room for.
TEST_F(StringBlocks, TraceIsPrintedFromDebugLevelNine) {
    for (const std::string& text : {std::string("GR01"), std::string(4087, 'C')}) {
        for (uint32_t level : {8u, 9u}) {
            run_settings.debug_level = level;
            testing::internal::CaptureStdout();
            stralloc(text.c_str());
            std::fflush(stdout);
            EXPECT_EQ(testing::internal::GetCapturedStdout(), level >= 9 ? "stralloc: " + text + "\n" : "")
                << text.size() << " characters";
        }
    }
}

TEST_F(StringBlocks, ListGrowsByTheStepAndCountsReallocations) {
    struct Case {
        uint32_t step;
        uint32_t entries, capacity, reallocations;
    } cases[] = {
        {128, 1, 128, 0},   {128, 128, 128, 0}, {128, 129, 256, 1}, {128, 257, 384, 2},
        {256, 300, 512, 1}, {0, 129, 256, 1},  // no step: the default
    };
    for (const Case& c : cases) {
        run_settings.alloc_step = c.step;
        load_stats = LoadStats{};
        for (uint32_t i = 0; i < c.entries; ++i) list_add(list, std::to_string(i).c_str());
        EXPECT_EQ(list.capacity, c.capacity) << c.step << "/" << c.entries;
        EXPECT_EQ(load_stats.reallocations, c.reallocations) << c.step << "/" << c.entries;
        EXPECT_EQ(load_stats.entries, c.entries);
        list_shrink(list);
        EXPECT_EQ(list.capacity, c.entries);
        EXPECT_EQ(load_stats.reallocations, c.reallocations) << "the shrink is not counted";
        for (uint32_t i = 0; i < c.entries; ++i) ASSERT_EQ(std::to_string(i), list.items[i]);
        list_release(list);
    }
}

TEST_F(StringBlocks, BytesNeededAreLengthPlusFour) {
    load_stats = LoadStats{};
    for (const char* text : {"", "A", "Code", "0123456789"}) list_add(list, text);
    EXPECT_EQ(load_stats.bytes, 0u + 4 + 1 + 4 + 4 + 4 + 10 + 4);
    EXPECT_EQ(load_stats.entries, 4u);
}

// Every probe gets the linear scan's answer, with and without the index.
TEST_F(StringBlocks, IndexAgreesWithLinearScan) {
    const std::vector<std::string> stored = {"A1", "A10", "B ", "", "xx", "XX", "A1", "0001A", "9"};
    for (const std::string& s : stored) list_add(list, s.c_str());
    for (int i = 0; i < 3000; ++i) list_add(list, numbered("K", i * 7).c_str());
    const std::vector<std::string> probes = {"A1",  "A",  "A100", "A10", "B",     "B ",   "",      "x",
                                             "XX",  "xX", "0001", "9",   "K0",    "K7",   "K8",    "K20993",
                                             "K20994", "K2099", "k7", "0001A", "0001A ", " A1"};
    auto scan = [&](const std::string& probe) {
        for (uint32_t i = 0; i < list.count; ++i)
            if (probe == list.items[i]) return 1;
        return 0;
    };
    list_shrink(list);
    for (const std::string& p : probes) EXPECT_EQ(list_contains(list, p.data(), p.size()), scan(p)) << "scan " << p;
    list_build_index(list);
    ASSERT_NE(list_index_of(list), nullptr);
    for (const std::string& p : probes) EXPECT_EQ(list_contains(list, p.data(), p.size()), scan(p)) << "index " << p;
    for (int i = 0; i < 3000; ++i) {
        const std::string k = numbered("K", i);
        EXPECT_EQ(list_contains(list, k.data(), k.size()), scan(k)) << k;
    }
    const char with_nul[] = {'A', '1', '\0', '0'};
    EXPECT_EQ(list_contains(list, with_nul, sizeof with_nul), 0);

    // Adding to a list drops its index: the new entry is found by the scan.
    list_add(list, "NEW");
    EXPECT_EQ(list_index_of(list), nullptr);
    EXPECT_EQ(list_contains(list, "NEW", 3), 1);
}

// Indexes are kept beside their lists: many lists, their indexes dropped in a mixed order and
// more of them than the table takes, each list still answers through its own index or,
// without one, by the scan; an index lives as long as its list's array stays as it was built.
TEST_F(StringBlocks, EveryListFindsItsOwnIndex) {
    constexpr int LISTS = 2500;  // more than the table of indexes holds
    std::vector<EntryList> lists(LISTS);
    for (int i = 0; i < LISTS; ++i) {
        list_add(lists[i], numbered("L", i).c_str());
        list_add(lists[i], "ALL");
        list_shrink(lists[i]);
        list_build_index(lists[i]);
    }
    EXPECT_NE(list_index_of(lists[0]), nullptr);
    EXPECT_EQ(list_index_of(lists[LISTS - 1]), nullptr) << "no room left: scanned";
    for (int i = 0; i < LISTS; i += 3) list_drop_index(lists[i]);
    for (int i = 1; i < LISTS; i += 3) list_release(lists[i]);
    for (int i = 0; i < LISTS; ++i) {
        const std::string own = numbered("L", i), other = numbered("L", i + 1);
        const int expected = i % 3 == 1 ? 0 : 1;  // a released list is empty
        ASSERT_EQ(list_contains(lists[i], own.data(), own.size()), expected) << i;
        ASSERT_EQ(list_contains(lists[i], "ALL", 3), expected) << i;
        ASSERT_EQ(list_contains(lists[i], other.data(), other.size()), 0) << i;
        if (i % 3 != 2) {
            ASSERT_EQ(list_index_of(lists[i]), nullptr) << i;
        }
    }
    // Freed slots are taken again; a list whose count no longer matches its index is scanned.
    list_build_index(lists[0]);
    EXPECT_NE(list_index_of(lists[0]), nullptr);
    EntryList fewer = lists[0];
    fewer.count = 1;
    EXPECT_EQ(list_index_of(fewer), nullptr);
    EXPECT_EQ(list_contains(fewer, "ALL", 3), 0);
    for (EntryList& l : lists) list_release(l);
}

// An index is only an aid: when any of its allocations fails, the list is left without one,
// the run goes on, and every lookup still gets the scan's answer.
TEST_F(StringBlocks, IndexWithoutMemoryLeavesTheListScanned) {
    static int calls_left;
    const auto failing = [](std::size_t count, std::size_t size) -> void* {
        return calls_left-- > 0 ? std::calloc(count, size) : nullptr;
    };
    for (const char* text : {"A1", "B2", "A LONGER CODE"}) list_add(list, text);
    list_shrink(list);
    for (int succeeding : {0, 1, 2}) {  // the index itself, its short table, its long table
        calls_left = succeeding;
        list_index::index_calloc = failing;
        list_build_index(list);
        list_index::index_calloc = std::calloc;
        EXPECT_EQ(list_index_of(list), nullptr) << succeeding;
        EXPECT_EQ(list_contains(list, "B2", 2), 1) << succeeding;
        EXPECT_EQ(list_contains(list, "A LONGER CODE", 13), 1) << succeeding;
        EXPECT_EQ(list_contains(list, "C3", 2), 0) << succeeding;
    }
    list_build_index(list);
    EXPECT_NE(list_index_of(list), nullptr);
}

// A list that cannot get, grow or cut its array ends the run with internal error 6 after a
// message naming the size, which batch mode leaves out.
TEST_F(StringBlocks, ListWithoutMemoryEndsTheRunWithItsMessage) {
    const auto no_block = [](std::size_t, std::size_t) -> void* { return nullptr; };
    const auto no_resize = [](void*, std::size_t) -> void* { return nullptr; };
    struct Case {
        const char* message;
        int entries;  // before the step that fails
        bool shrink;
    };
    for (const bool batch : {false, true}) {
        for (const Case& c : {Case{"^Failed allocating 1024 bytes\\.\n", 0, false},
                              Case{"^Failed reallocating 2048 bytes\\.\n", 128, false},
                              Case{"^Failed reallocating 24 bytes on Cleanup\\.\n", 3, true}}) {
            list_release(list);
            for (int i = 0; i < c.entries; ++i) list_add(list, "CODE");
            run_settings.batch_mode = batch;
            list_calloc = no_block;
            list_realloc = no_resize;
            EXPECT_EXIT(c.shrink ? list_shrink(list) : (void)list_add(list, "CODE"),
                        testing::ExitedWithCode(batch ? 6 : 255),
                        batch ? BATCH_MEMORY_RECORD : c.message);
            list_calloc = std::calloc;
            list_realloc = std::realloc;
        }
    }
    run_settings.batch_mode = false;
}

// A string block that cannot be had ends the run with internal error 6 and the message naming
// its size, which batch mode leaves out: a fresh block of the step, or one of a text's own.
TEST_F(StringBlocks, BlockWithoutMemoryEndsTheRunWithItsMessage) {
    const struct {
        std::string text;
        const char* message;
    } cases[] = {{"GR01", "^stralloc Failed allocating 128 bytes\\.\n"},
                 {std::string(200, 'L'), "^stralloc Failed allocating 201 bytes\\.\n"}};
    for (const bool batch : {false, true}) {
        run_settings.batch_mode = batch;
        for (const auto& c : cases) {
            stralloc_release();
            stralloc_malloc = [](std::size_t) -> void* { return nullptr; };
            EXPECT_EXIT(stralloc(c.text.c_str()), testing::ExitedWithCode(batch ? 6 : 255),
                        batch ? BATCH_MEMORY_RECORD : c.message);
            stralloc_malloc = std::malloc;
        }
    }
}

TEST_F(StringBlocks, EmptyListContainsNothing) {
    list_build_index(list);
    EXPECT_EQ(list_index_of(list), nullptr);
    EXPECT_EQ(list_contains(list, "", 0), 0);
    EXPECT_EQ(list_contains(list, "A", 1), 0);
}

}  // namespace
