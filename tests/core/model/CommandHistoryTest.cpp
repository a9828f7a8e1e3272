/*
 * Tests CCommandHistory's undo and redo bounds and the way a new push discards commands that were
 * undone. A command appends "+n" or "-n" to a shared log, so the log records each execute and undo
 * in order. RunCmd executes the command itself before Push, and the logs show that Push, Undo and
 * Redo each run the command at most once.
 */
#include <gtest/gtest.h>

#include <string>

#include "model/CommandHistory.h"

namespace {
// Appends "+n" on execute and "-n" on undo to a shared log.
class CLogCmd : public CUndoCmd {
public:
    CLogCmd(std::string& log, int n) : m_log(log), m_n(n) {}
    void Execute() override { m_log += "+" + std::to_string(m_n); }
    void Unexecute() override { m_log += "-" + std::to_string(m_n); }

private:
    std::string& m_log;
    int m_n;
};

void RunCmd(CCommandHistory& history, std::string& log, int n) {
    auto cmd = std::make_unique<CLogCmd>(log, n);
    cmd->Execute();
    history.Push(std::move(cmd));
}
}  // namespace

TEST(CommandHistory, UndoToTheStartThenRedo) {
    CCommandHistory history;
    std::string log;
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.Undo());
    RunCmd(history, log, 1);
    EXPECT_TRUE(history.Undo());
    EXPECT_TRUE(history.IsAllUndone());
    EXPECT_FALSE(history.Undo());
    EXPECT_TRUE(history.Redo());
    EXPECT_FALSE(history.Redo());
    // One "+1" comes from RunCmd and the other from Redo, so Push itself did not execute the
    // command.
    EXPECT_EQ(log, "+1-1+1");
}

TEST(CommandHistory, NewCommandAfterUndoingEverythingDiscardsTheOldHistory) {
    CCommandHistory history;
    std::string log;
    RunCmd(history, log, 1);
    RunCmd(history, log, 2);
    history.Undo();
    history.Undo();
    RunCmd(history, log, 3);
    // Both undone commands are gone, leaving only command 3.
    EXPECT_EQ(history.Count(), 1u);
    history.Undo();
    EXPECT_FALSE(history.Undo());
    EXPECT_EQ(log, "+1+2-2-1+3-3");
}

TEST(CommandHistory, NewCommandAfterPartialUndoDropsTheUndoneTail) {
    CCommandHistory history;
    std::string log;
    for (int i = 1; i <= 5; ++i) RunCmd(history, log, i);
    history.Undo();
    history.Undo();
    EXPECT_TRUE(history.CanRedo());
    RunCmd(history, log, 6);
    // Five commands with two undone leaves three, and 6 is added to make four. The current index
    // is the zero-based last entry, 3.
    EXPECT_EQ(history.Count(), 4u);
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(history.CurrentIndex(), 3);
}
