/*
 * Reads each regular file not starting with a dot from the regression folder and the seed folder
 * under VELISK_SOURCE_DIR. It passes the bytes to CheckEditScriptInput and reports the file path
 * and the problem it returns. At least one file must be replayed, so an empty or missing corpus
 * cannot pass unnoticed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "../../../fuzz/EditScriptInput.h"

// The edit-script fuzzer's seeds and every input that once broke it (velisk-fuzz-editscript),
// replayed with the ordinary build.
TEST(EditScriptFuzzInputs, ParserAndCommandsKeepTheirPromisesOnEveryKeptInput) {
    int replayed = 0;
    for (const char* folder : {"fuzz/corpus-regressions/editscript", "fuzz/seeds/editscript"}) {
        const std::filesystem::path dir = std::filesystem::path(VELISK_SOURCE_DIR) / folder;
        // A wrong source dir fails here instead of replaying nothing.
        ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            if (!entry.is_regular_file() || entry.path().filename().string()[0] == '.') continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            std::string problem;
            EXPECT_TRUE(CheckEditScriptInput(bytes.data(), bytes.size(), problem)) << entry.path() << ": " << problem;
            ++replayed;
        }
    }
    EXPECT_GT(replayed, 0);
}
