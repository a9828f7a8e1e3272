// Recovery copies: a running session's copy is never offered, a crashed session's copy is (with what
// it is of), a clean end and a discard leave nothing, an unwritable folder turns the copies off.
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

#include "../base/TempFolder.h"
#include "document/RecoveryStore.h"

namespace fs = std::filesystem;

TEST(RecoveryStoreTest, ACopyIsOfferedOnlyWhenItsSessionEndedWithoutCleaningUp) {
    CTempFolder folder;
    const std::string dir = folder.File("recovery");
    {
        CRecoverySession running(dir);
        ASSERT_TRUE(running.Ready());
        std::string strError;
        ASSERT_TRUE(running.Write("bytes of the project", "/home/a/plant.qvp", "Plant", strError)) << strError;
        EXPECT_EQ(folder.Read("recovery/" + fs::path(running.CopyPath()).filename().string()), "bytes of the project");
        EXPECT_TRUE(FindOrphanedCopies(dir).empty());  // its owner runs: this process
    }
    EXPECT_TRUE(fs::is_empty(dir));  // a clean end leaves nothing

    // A session that stops without its destructor, as a killed program does.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto* crashed = new CRecoverySession(dir);
        std::string strError;
        const bool bWritten = crashed->Write("unsaved work", "/home/a/new\nline.qvp", "Tower \\ B", strError);
        ::_exit(bWritten ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    const std::vector<CRecoveryCopy> copies = FindOrphanedCopies(dir);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].m_strOriginalPath, "/home/a/new\nline.qvp");
    EXPECT_EQ(copies[0].m_strProjectName, "Tower \\ B");
    EXPECT_GT(copies[0].m_nSavedAt, 0);
    EXPECT_EQ(folder.Read("recovery/" + fs::path(copies[0].m_strCopyPath).filename().string()), "unsaved work");

    DiscardCopy(copies[0]);
    EXPECT_TRUE(FindOrphanedCopies(dir).empty());
    EXPECT_TRUE(fs::is_empty(dir));  // copy, description and the dead session's lock
}

TEST(RecoveryStoreTest, SavingOrGivingUpRemovesTheCopyAndAnUnwritableFolderTurnsCopiesOff) {
    CTempFolder folder;
    CRecoverySession session(folder.File("recovery"));
    std::string strError;
    ASSERT_TRUE(session.Write("v1", "", "", strError));
    session.Remove();
    EXPECT_FALSE(fs::exists(session.CopyPath()));

    folder.Write("file", "not a folder");
    CRecoverySession blocked(folder.File("file/recovery"));
    EXPECT_FALSE(blocked.Ready());
    EXPECT_FALSE(blocked.Write("v1", "", "", strError));
    EXPECT_NE(strError.find("file/recovery"), std::string::npos);
}
