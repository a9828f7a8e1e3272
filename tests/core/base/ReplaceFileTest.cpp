// Files replaced whole: the permissions a new file gets whatever other threads do at the same time
// (the process's umask is never touched), and files that belong together written together or not
// at all.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <sys/stat.h>
#include <thread>
#include <vector>

#include "TempFolder.h"
#include "base/ReplaceFile.h"

namespace fs = std::filesystem;

namespace {
mode_t ModeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}
}  // namespace

TEST(ReplaceFile, ThreadsWritingAtOnceNeverMakeAFileWorldWritable) {
    CTempFolder folder;
    const mode_t previous = ::umask(022);
    std::atomic<int> nWrongModes{0}, nFailed{0};
    auto write = [&](int nThread) {
        for (int i = 0; i < 300; ++i) {
            const std::string path = folder.File("f" + std::to_string(nThread) + "-" + std::to_string(i));
            std::string strError;
            if (!ReplaceFileContents(path, "x", strError)) ++nFailed;
            if (ModeOf(path) != 0644) ++nWrongModes;
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) threads.emplace_back(write, t);
    for (std::thread& thread : threads) thread.join();
    const mode_t after = ::umask(previous);
    EXPECT_EQ(nFailed.load(), 0);
    EXPECT_EQ(nWrongModes.load(), 0);
    EXPECT_EQ(after, mode_t(022));  // the process's umask as it was
}

TEST(ReplaceFile, FilesThatBelongTogetherAreWrittenTogetherOrNotAtAll) {
    CTempFolder folder;
    const std::string project = folder.File("p.qvp"), description = folder.File("p.json");
    folder.Write("p.qvp", "old project");
    std::string strError;
    ASSERT_TRUE(ReplaceFilesTogether({{project, "new project"}, {description, "new description"}}, strError)) << strError;
    EXPECT_EQ(folder.Read("p.qvp"), "new project");
    EXPECT_EQ(folder.Read("p.json"), "new description");

    // A folder where the second file goes: the first stays as it was, no temporary file stays.
    fs::remove(description);
    fs::create_directory(description);
    EXPECT_FALSE(ReplaceFilesTogether({{project, "newer project"}, {description, "newer description"}}, strError));
    EXPECT_NE(strError.find("p.json"), std::string::npos) << strError;
    EXPECT_EQ(folder.Read("p.qvp"), "new project");
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.Dir()))
        EXPECT_EQ(entry.path().filename().string().find("p.qvp."), std::string::npos) << entry.path();
}
