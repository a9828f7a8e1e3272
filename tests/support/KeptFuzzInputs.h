#pragma once
// Replays a fuzz target's seeds and every input that once broke it (fuzz/seeds/NAME and
// fuzz/corpus-regressions/NAME) through the target's own check, with the ordinary build.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

template <class Check>
void ReplayKeptFuzzInputs(const std::string& strTarget, Check check) {
    int replayed = 0;
    for (const std::string folder : {"fuzz/corpus-regressions/", "fuzz/seeds/"}) {
        const std::filesystem::path dir = std::filesystem::path(VELISK_SOURCE_DIR) / (folder + strTarget);
        ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            if (!entry.is_regular_file() || entry.path().filename().string()[0] == '.') continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            std::string problem;
            EXPECT_TRUE(check(bytes.data(), bytes.size(), problem)) << entry.path() << ": " << problem;
            ++replayed;
        }
    }
    EXPECT_GT(replayed, 0);
}
