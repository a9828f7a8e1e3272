// Recovery copies: a running session's copy is never offered, a crashed session's copy is (with what
// it is of), whatever process ids the system hands out again; a failed write keeps the copy before
// it; a changed original is noticed; a clean end and a discard leave nothing behind.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "../base/TempFolder.h"
#include "document/RecoveryStore.h"

namespace fs = std::filesystem;

namespace {

// Runs the step in a child process that ends without any destructor, as a killed program does.
bool InCrashingChild(const std::function<bool()>& step) {
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) ::_exit(step() ? 0 : 1);
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string Name(const std::string& path) { return fs::path(path).filename().string(); }

}  // namespace

TEST(RecoveryStoreTest, ACopyIsOfferedOnlyWhenItsSessionEndedWithoutCleaningUp) {
    CTempFolder folder;
    const std::string dir = folder.File("recovery");
    {
        CRecoverySession running(dir);
        ASSERT_TRUE(running.Ready());
        std::string strError;
        ASSERT_TRUE(running.Write("bytes of the project", "/home/a/plant.qvp", {}, "Plant", strError)) << strError;
        EXPECT_EQ(folder.Read("recovery/" + Name(running.CopyPath())), "bytes of the project");
        EXPECT_TRUE(FindOrphanedCopies(dir).empty());  // its owner runs: this process
    }
    EXPECT_TRUE(fs::is_empty(dir));  // a clean end leaves nothing

    ASSERT_TRUE(InCrashingChild([&] {
        std::string strError;
        return (new CRecoverySession(dir))->Write("unsaved work", "/home/a/new\nline.qvp", {}, "Tower \\ B", strError);
    }));
    const std::vector<CRecoveryCopy> copies = FindOrphanedCopies(dir);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].m_strOriginalPath, "/home/a/new\nline.qvp");
    EXPECT_EQ(copies[0].m_strProjectName, "Tower \\ B");
    EXPECT_GT(copies[0].m_nSavedAt, 0);
    EXPECT_EQ(folder.Read("recovery/" + Name(copies[0].m_strCopyPath)), "unsaved work");

    DiscardCopy(copies[0]);
    EXPECT_TRUE(FindOrphanedCopies(dir).empty());
    EXPECT_TRUE(fs::is_empty(dir));  // copy, description and the dead session's lock
}

// Process ids come round again: a copy is judged by its lock, not by the id in its name.
TEST(RecoveryStoreTest, AProcessIdInUseAgainNeitherHidesNorTakesACrashedCopy) {
    CTempFolder folder;
    const std::string dir = folder.File("recovery");
    fs::create_directories(dir);
    // Copies of crashed sessions whose ids now belong to this very process and to process 1.
    for (const std::string& slot : {std::to_string(::getpid()) + "-00000000", std::string("1")}) {
        folder.Write("recovery/" + slot + ".qvp", "work of " + slot);
        folder.Write("recovery/" + slot + ".ini", "[Recovery]\nOriginal=\nName=" + slot + "\nSaved=100\n");
        folder.Write("recovery/" + slot + ".lock", "[Recovery]\nProcess=" + slot + "\n");
    }
    {
        CRecoverySession session(dir);  // the same process id as the first crashed one
        ASSERT_TRUE(session.Ready());
        std::string strError;
        ASSERT_TRUE(session.Write("mine", "", {}, "Mine", strError));
        EXPECT_EQ(FindOrphanedCopies(dir).size(), 2u);
    }
    // Its clean end took only its own copy.
    ASSERT_EQ(FindOrphanedCopies(dir).size(), 2u);
    EXPECT_EQ(folder.Read("recovery/" + std::to_string(::getpid()) + "-00000000.qvp"), "work of " + std::to_string(::getpid()) + "-00000000");

    // Lock files of ended sessions that never wrote a copy do not pile up.
    folder.Write("recovery/12345-deadbeef.lock", "");
    FindOrphanedCopies(dir);
    EXPECT_FALSE(fs::exists(folder.File("recovery/12345-deadbeef.lock")));
}

// A full disk: the write that fails leaves the copy before it whole, and it is offered after a crash.
TEST(RecoveryStoreTest, AFailedWriteKeepsThePreviousCopy) {
    CTempFolder folder;
    const std::string dir = folder.File("recovery");
    const std::string big(64 * 1024, 'x');
    ASSERT_TRUE(InCrashingChild([&] {
        auto* session = new CRecoverySession(dir);
        std::string strError;
        if (!session->Write("first copy", "", {}, "P", strError)) return false;
        // Files may not grow beyond a few kilobytes from here on, as on a disk that is full.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return false;
        return !session->Write(big, "", {}, "P", strError) && !strError.empty();
    }));
    const std::vector<CRecoveryCopy> copies = FindOrphanedCopies(dir);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(folder.Read("recovery/" + Name(copies[0].m_strCopyPath)), "first copy");
    for (const fs::directory_entry& entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().string().find(".qvp."), std::string::npos) << "a temporary file was left: " << entry.path();
}

// The copy knows its original by absolute path, size and time: a later save of that file shows.
TEST(RecoveryStoreTest, TheOriginalIsRecordedSoThatALaterSaveOfItShows) {
    CTempFolder folder;
    const std::string dir = folder.File("recovery");
    folder.Write("plant.qvp", "as opened");
    const std::string original = folder.File("plant.qvp");
    const CFileStamp opened = StampOf(original);
    ASSERT_GT(opened.m_nSize, 0);
    // Started in the file's folder with the name as typed.
    const fs::path before = fs::current_path();
    fs::current_path(folder.Dir());
    const bool bWritten = InCrashingChild([&] {
        std::string strError;
        return (new CRecoverySession(dir))->Write("unsaved work", "plant.qvp", opened, "Plant", strError);
    });
    fs::current_path(before);
    ASSERT_TRUE(bWritten);
    std::vector<CRecoveryCopy> copies = FindOrphanedCopies(dir);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].m_strOriginalPath, original);  // not as typed
    EXPECT_FALSE(copies[0].OriginalChanged());
    folder.Write("plant.qvp", "saved again by someone else");
    EXPECT_TRUE(copies[0].OriginalChanged());
    fs::remove(original);
    EXPECT_TRUE(copies[0].OriginalChanged());
    CRecoveryCopy never = copies[0];
    never.m_strOriginalPath.clear();
    EXPECT_FALSE(never.OriginalChanged());
}

TEST(RecoveryStoreTest, SavingOrGivingUpRemovesTheCopyAndAnUnwritableFolderTurnsCopiesOff) {
    CTempFolder folder;
    CRecoverySession session(folder.File("recovery"));
    std::string strError;
    ASSERT_TRUE(session.Write("v1", "", {}, "", strError));
    session.Remove();
    EXPECT_FALSE(fs::exists(session.CopyPath()));

    folder.Write("file", "not a folder");
    CRecoverySession blocked(folder.File("file/recovery"));
    EXPECT_FALSE(blocked.Ready());
    EXPECT_FALSE(blocked.Write("v1", "", {}, "", strError));
    EXPECT_NE(strError.find("file/recovery"), std::string::npos);
}
