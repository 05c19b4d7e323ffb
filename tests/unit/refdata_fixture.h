// A fresh temporary working folder for the reference-data tests, with the test kit active,
// default settings, and every list and store released afterwards.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/refdata/refdata.h"
#include "engine/run/fatal.h"
#include "engine/run/run.h"
#include "engine/run/switches.h"
#include "test_kit.h"

// Gives each reference-data test a temporary folder of its own as working directory, so that
// relative file names stay inside it. Set-up and tear-down both reset the run settings and
// activate the test kit. Tear-down also releases the lists, goes back to the earlier directory and
// then deletes the folder.
inline void release_reference_data() {
    for (uint32_t i = 0; i < field_count(); ++i) list_release(field_def(static_cast<int>(i)).list);
    list_release(subject_list);
    list_release(postcode_list);
    release_error_texts();
}

class RefdataTest : public ::testing::Test {
protected:
    void SetUp() override {
        run_settings = RunSettings{};
        test_kit::activate();
        previous_dir_ = std::filesystem::current_path();
        // mkdtemp writes the folder's final name over the six X's, so this has to be a writable
        // array.
        char pattern[] = "/tmp/refdata_test_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        std::filesystem::current_path(dir_);
    }
    void TearDown() override {
        // Must run before the test kit is activated again: the release loop goes over the fields
        // of the active kit, which a test may have switched.
        release_reference_data();
        test_kit::activate();
        run_settings = RunSettings{};
        std::filesystem::current_path(previous_dir_);
        std::filesystem::remove_all(dir_);
    }

    static void write_file(const std::string& name, const std::string& bytes) {
        std::ofstream out(name, std::ios::binary);
        out << bytes;
    }
    static void copy_fixture(const std::string& fixture, const std::string& name) {
        std::filesystem::copy_file(std::string(FIXTURE_DIR) + "/refdata/" + fixture, name);
    }
    static std::vector<std::string> entries(const EntryList& list) {
        return {list.items, list.items + list.count};
    }

    std::filesystem::path previous_dir_;
    std::filesystem::path dir_;
};
