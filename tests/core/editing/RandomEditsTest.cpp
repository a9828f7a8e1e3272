/*
 * Runs seeded random sequences in which eight rolls in ten run a command on a node that enables it
 * and the rest undo or redo. After each history step the saved bytes are stored in states at the
 * current history position. Undo and redo must land on the stored bytes for their position. At the
 * end a full redo, a full undo and another full redo must return to the last and first recorded
 * states.
 */
#include <gtest/gtest.h>

#include <random>

#include "EditingFixture.h"

namespace {
// Random edits on random trees: after every step the saved file equals the one recorded for that
// point of the history, and the name register matches the trees.
class RandomEditsTest : public EditingTest {
protected:
    // AllNodes leaves pipes out, and pipes can be selected, so each node's pipe is added after the
    // node.
    std::vector<CDeviceNode*> Candidates() {
        std::vector<CDeviceNode*> out;
        for (CDeviceNode* node : AllNodes(Root())) {
            out.push_back(node);
            if (node->m_pPipe) out.push_back(node->m_pPipe.get());
        }
        return out;
    }

    // One sequence; stops at the first mismatch.
    void RunSequence(unsigned seed, int nSteps) {
        std::mt19937 rng(seed);
        auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
        // ADDBRANCH appears twice, so it is drawn 2 times in 13.
        const std::vector<int> commands = {ID_EDIT_ADDBRANCH, ID_EDIT_ADDBRANCH, 32832, 32830, 32873, ID_EDIT_INSERT,
                                           32844, ID_EDIT_DELETE_UNIT, ID_EDIT_COPY_UNIT, ID_EDIT_CUT_UNIT,
                                           ID_EDIT_PASTE_UNIT, ID_EDIT_PROPERTIES, ID_EDIT_OPEN};
        std::vector<std::vector<uint8_t>> states{Saved()};
        size_t position = 0;  // states[position] is the state now
        for (int step = 0; step < nSteps; ++step) {
            SCOPED_TRACE("seed " + std::to_string(seed) + " step " + std::to_string(step));
            // A roll of 0 undoes, 1 redoes, and 2 to 9 run a command.
            const int roll = pick(10);
            if (roll == 0) {
                // Position only moves when Undo actually steps back, so it stays in line with the
                // history at its start.
                if (m_editor->Undo()) {
                    --position;
                    ASSERT_EQ(Saved(), states[position]) << "undo";
                }
            } else if (roll == 1) {
                if (m_editor->Redo()) {
                    ++position;
                    ASSERT_EQ(Saved(), states[position]) << "redo";
                }
            } else {
                const int command = commands[static_cast<size_t>(pick(static_cast<int>(commands.size())))];
                // A node the command is enabled on (now and then none at all).
                std::vector<CDeviceNode*> nodes;
                for (CDeviceNode* node : Candidates()) {
                    Select(node);
                    if (m_editor->IsEnabled(command)) nodes.push_back(node);
                }
                Select(nodes.empty() || pick(20) == 0 ? nullptr : nodes[static_cast<size_t>(pick(static_cast<int>(nodes.size())))]);
                // Each dialog refuses with chance 1 in 8, which tests cancelled commands along
                // with completed ones.
                m_dialogs.m_nDeleteOption = pick(2);
                m_dialogs.m_bBranchOk = pick(8) != 0;
                m_dialogs.m_bDeleteOk = pick(8) != 0;
                m_dialogs.m_bIduOk = pick(8) != 0;
                // Whether a node was selected is read before Run, which may change the selection.
                const bool bSelected = m_context->SelectedNode() != nullptr;
                if (!m_editor->Run(command)) continue;
                // Copy is no history step; without a selection nothing runs.
                if (command == ID_EDIT_COPY_UNIT || !bSelected) continue;
                // After a new step the history has no redo tail, which means the current index is
                // its last entry.
                ASSERT_EQ(m_sub->m_history.CurrentIndex() + 1, static_cast<int>(m_sub->m_history.Count()));
                // The undone states are dropped to match the history's discarded tail, and the new
                // state is recorded after them.
                states.resize(position + 1);
                states.push_back(Saved());
                ++position;
            }
            ASSERT_TRUE(RegisterMatchesTrees());
        }
        while (m_editor->Redo()) ++position;
        // Redoing to the end must reach the last recorded state exactly.
        ASSERT_EQ(position, states.size() - 1);
        ASSERT_EQ(Saved(), states.back());
        while (m_editor->Undo()) {}
        ASSERT_EQ(Saved(), states.front()) << "seed " << seed << ": undoing everything";
        ASSERT_TRUE(RegisterMatchesTrees());
        while (m_editor->Redo()) {}
        ASSERT_EQ(Saved(), states.back()) << "seed " << seed << ": redoing everything";
        ASSERT_TRUE(RegisterMatchesTrees());
    }
};
}  // namespace

TEST_F(RandomEditsTest, UndoAndRedoRetraceEveryStep) {
    for (unsigned seed = 1; seed <= 1000; ++seed) {
        MakeDocument();
        // Every third seed uses system type 3. The type is set after MakeDocument and before
        // MakeEditor.
        if (seed % 3 == 0) Settings().m_nSystemType = 3;
        MakeEditor();
        RunSequence(seed, 40);
        // An ASSERT only leaves RunSequence, so the loop stops here after the first failing seed.
        if (HasFatalFailure()) return;
    }
}
