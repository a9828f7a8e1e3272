/*
 * Tests the diagram editor's commands on a document with one subsystem "S": adding joints and
 * indoor units, insert, delete, cut, copy and paste, and the command history behind undo and redo.
 * Each command goes through RunOn, which selects a node and requires the command to be enabled
 * first. The test dialogs answer from their fields, so results can be predicted. State is compared
 * through Saved(), the project's saved bytes, so undo and redo must restore exactly.
 * RegisterMatchesTrees checks after structural changes that the name register still agrees with
 * the node trees.
 */
#include <gtest/gtest.h>

#include "EditingFixture.h"
#include "document/VeliskDoc.h"
#include "model/AirConditionSystem.h"

// Joints placed by the add command: their outlets, then a second joint on the first outlet pushes
// the first joint's second outlet below the new outlets; an indoor unit moves nothing.
TEST_F(EditingTest, AddedJointsAreLaidOutAndRestacked) {
    // AddBranchAt returns the outlet it ran on, and the command turns that outlet into the joint,
    // so first is now of kind NODE_BRANCH2; its length 5.0 comes from the test dialogs' default
    // length text "5".
    CDeviceNode* first = AddBranchAt(Child(Root(), 0));
    EXPECT_EQ(first->m_nKind, NODE_BRANCH2);
    EXPECT_EQ(first->GetName(), "S_Branch1");
    EXPECT_EQ(first->GetLength(), 5.0);
    // The two outlets share x 388 to 448, are 20 high and stack 55 apart (219 to 274).
    EXPECT_EQ(Child(first, 0)->m_rcNode, (CRect{388, 219, 448, 239}));
    EXPECT_EQ(Child(first, 1)->m_rcNode, (CRect{388, 274, 448, 294}));

    // The second joint's outlets land 180 further right than the first joint's (388 to 568), the
    // upper one level with the first joint's old second outlet at 274.
    CDeviceNode* second = AddBranchAt(Child(first, 0));
    EXPECT_EQ(second->GetName(), "S_Branch2");
    EXPECT_EQ(Child(second, 0)->m_rcNode, (CRect{568, 274, 628, 294}));
    EXPECT_EQ(Child(second, 1)->m_rcNode, (CRect{568, 329, 628, 349}));
    // The first joint's second outlet dropped from 274 to 398, clear of the second joint's lower
    // outlet at 329 to 349.
    EXPECT_EQ(Child(first, 1)->m_rcNode, (CRect{388, 398, 448, 418}));

    // Snapshot taken before the unit is added, so the later inequality proves that adding a unit
    // changes the saved bytes even though no outlet moves.
    const std::vector<uint8_t> before = Saved();
    CDeviceNode* unit = AddUnitAt(Child(second, 0));
    EXPECT_EQ(unit->m_nKind, NODE_IDU);
    EXPECT_EQ(unit->GetName(), "S_IDU1");
    EXPECT_EQ(unit->m_nBitmapId, 160);  // Duct
    EXPECT_EQ(Child(first, 1)->m_rcNode, (CRect{388, 398, 448, 418}));
    // Each entry is the dialog kind plus its Mode(); all three adds here open their dialogs in
    // mode 0.
    EXPECT_EQ(m_dialogs.m_calls, (std::vector<std::string>{"branch0", "branch0", "idu0"}));
    EXPECT_NE(Saved(), before);
    EXPECT_TRUE(RegisterMatchesTrees());
}

TEST_F(EditingTest, NewIndoorUnitsTakeTheOutdoorUnitsCodes) {
    Root()->SetUnitCode("U7");
    CDeviceNode* unit = AddUnitAt(Child(Root(), 0));
    // The non-empty check keeps the equality from passing when both codes are empty.
    EXPECT_EQ(unit->GetSystemCode(), Root()->GetSystemCode());
    EXPECT_FALSE(unit->GetSystemCode().empty());
    EXPECT_EQ(unit->GetUnitCode(), "U7");
}

TEST_F(EditingTest, UndoAndRedoFollowTheHistory) {
    // The history belongs to the subsystem, so this reference stays valid across the commands run
    // below.
    CCommandHistory& history = m_sub->m_history;
    AddBranchAt(Child(Root(), 0));
    ASSERT_TRUE(m_editor->Undo());
    EXPECT_TRUE(history.IsAllUndone());
    EXPECT_EQ(Child(Root(), 0)->m_nKind, NODE_EMPTY);
    EXPECT_FALSE(m_editor->IsEnabled(ID_EDIT_UNDO_CMD));
    // At the bottom of the history Undo returns false and the undo command is disabled.
    EXPECT_FALSE(m_editor->Undo());  // a second undo does nothing
    ASSERT_TRUE(m_editor->Redo());
    EXPECT_EQ(Child(Root(), 0)->m_nKind, NODE_BRANCH2);
    EXPECT_EQ(Child(Root(), 0)->GetName(), "S_Branch1");
    EXPECT_FALSE(history.IsAllUndone());

    // Everything undone, then a new command: the old history is gone.
    ASSERT_TRUE(m_editor->Undo());
    // A new command issued while everything is undone discards the redo step, leaving one step and
    // no redo.
    AddUnitAt(Child(Root(), 0));
    EXPECT_EQ(history.Count(), 1u);
    EXPECT_FALSE(m_editor->IsEnabled(ID_EDIT_REDO_CMD));
    ASSERT_TRUE(m_editor->Undo());
    EXPECT_EQ(Child(Root(), 0)->m_nKind, NODE_EMPTY);
    EXPECT_FALSE(m_editor->Undo());
}

TEST_F(EditingTest, NewCommandAfterUndoingTwoOfFiveDropsThem) {
    CDeviceNode* joint = AddBranchAt(Child(Root(), 0));
    CDeviceNode* inner = AddBranchAt(Child(joint, 0));
    AddUnitAt(Child(inner, 0));
    AddUnitAt(Child(inner, 1));
    AddUnitAt(Child(joint, 1));
    CCommandHistory& history = m_sub->m_history;
    // Five commands give five history steps, one for each.
    ASSERT_EQ(history.Count(), 5u);
    ASSERT_TRUE(m_editor->Undo());
    ASSERT_TRUE(m_editor->Undo());
    EXPECT_TRUE(m_editor->IsEnabled(ID_EDIT_REDO_CMD));
    // With two of the five steps undone, the new command drops them and adds itself: 5 - 2 + 1 =
    // 4.
    RunOn(Child(joint, 1), ID_EDIT_ADDBRANCH);
    EXPECT_EQ(history.Count(), 4u);
    EXPECT_FALSE(m_editor->IsEnabled(ID_EDIT_REDO_CMD));
    EXPECT_FALSE(m_editor->Redo());
    EXPECT_TRUE(RegisterMatchesTrees());
}

// Undo gives the state before, redo the state after, to the byte: also where the command replaces
// the selected node (insert, delete connecting the one unit downstream) or re-stacks outlets.
TEST_F(EditingTest, UndoAndRedoRestoreExactly) {
    // One command to check, with the delete dialog option it is answered with.
    struct CCase {
        const char* m_szName;
        int m_nCommand;
        int m_nDeleteOption;
    };
    const CCase cases[] = {
        {"add branch", ID_EDIT_ADDBRANCH, 0},
        {"insert", ID_EDIT_INSERT, 0},
        {"delete keeping the one unit downstream", ID_EDIT_DELETE_UNIT, 0},
        {"delete all", ID_EDIT_DELETE_UNIT, 1},
        {"cut", ID_EDIT_CUT_UNIT, 0},
        {"replace", 32844, 0},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_szName);
        // Each case starts over, and MakeEditor creates a new subsystem "S", so every case has the
        // same tree and an empty history.
        MakeDocument();
        MakeEditor();
        CDeviceNode* joint = AddBranchAt(Child(Root(), 0));
        CDeviceNode* inner = AddBranchAt(Child(joint, 0));
        AddUnitAt(Child(inner, 0));
        AddUnitAt(Child(joint, 1));
        m_dialogs.m_nDeleteOption = c.m_nDeleteOption;
        // Add branch needs an empty outlet (inner's second), the replace case acts on the unit
        // placed at inner's first outlet, and the other commands act on the inner joint.
        CDeviceNode* target = c.m_nCommand == ID_EDIT_ADDBRANCH ? Child(inner, 1)
                              : c.m_nCommand == 32844         ? Child(inner, 0)
                                                              : inner;
        const std::vector<uint8_t> before = Saved();
        RunOn(target, c.m_nCommand);
        const std::vector<uint8_t> after = Saved();
        ASSERT_NE(after, before);
        ASSERT_TRUE(m_editor->Undo());
        EXPECT_EQ(Saved(), before);
        EXPECT_TRUE(RegisterMatchesTrees());
        ASSERT_TRUE(m_editor->Redo());
        EXPECT_EQ(Saved(), after);
        EXPECT_TRUE(RegisterMatchesTrees());
        // A second undo after redo must give the same bytes again, so the steps can be repeated
        // and not only run once.
        ASSERT_TRUE(m_editor->Undo());
        EXPECT_EQ(Saved(), before);
    }
}

TEST_F(EditingTest, InsertPutsAJointInFrontOfTheUnit) {
    CDeviceNode* unit = AddUnitAt(Child(Root(), 0));
    const int unitId = unit->m_nNodeId;
    // Insert on a placed unit puts a new joint at the unit's place and moves the unit, id and all,
    // to the joint's first outlet.
    RunOn(unit, ID_EDIT_INSERT);
    CDeviceNode* joint = Child(Root(), 0);
    EXPECT_EQ(joint->m_nKind, NODE_BRANCH2);
    EXPECT_EQ(joint->GetName(), "S_Branch1");
    EXPECT_EQ(joint->m_rcNode, (CRect{208, 164, 268, 184}));
    EXPECT_EQ(m_context->SelectedNode(), joint);
    CDeviceNode* moved = Child(joint, 0);
    EXPECT_EQ(moved->m_nNodeId, unitId);
    EXPECT_EQ(moved->m_rcNode, (CRect{388, 219, 448, 239}));
    // The pipe runs from 283 to 388, ending at the moved unit's left edge.
    EXPECT_EQ(moved->m_pPipe->m_rcNode, (CRect{283, 227, 388, 231}));
    EXPECT_EQ(moved->m_bReselect, 1);
    EXPECT_EQ(Root()->m_bReselect, 1);
    // Second outlet 35 below the measured unit: 239 + 24 + 20 + 35.
    EXPECT_EQ(Child(joint, 1)->m_rcNode.top, 318);
    EXPECT_EQ(m_dialogs.m_calls.back(), "branch1");
    // Undo puts the unit back where it was and selects it again.
    ASSERT_TRUE(m_editor->Undo());
    // Undo brings back the same node id at its old rectangle, not a copy with a new id.
    EXPECT_EQ(Child(Root(), 0)->m_nNodeId, unitId);
    EXPECT_EQ(Child(Root(), 0)->m_rcNode, (CRect{208, 164, 268, 184}));
    EXPECT_EQ(m_context->SelectedNode(), Child(Root(), 0));
    EXPECT_TRUE(RegisterMatchesTrees());
}

TEST_F(EditingTest, DeleteConnectsTheOneUnitDownstreamOrEmptiesTheJoint) {
    CDeviceNode* joint = AddBranchAt(Child(Root(), 0));
    AddUnitAt(Child(joint, 1));
    const std::string unitName = Child(joint, 1)->GetName();
    // Option 0 keeps the single unit downstream: with only outlet 1 used, that unit takes the
    // joint's place at the root and the joint's name leaves the register.
    m_dialogs.m_nDeleteOption = 0;
    RunOn(joint, ID_EDIT_DELETE_UNIT);
    CDeviceNode* moved = Child(Root(), 0);
    EXPECT_EQ(moved->m_nKind, NODE_IDU);
    EXPECT_EQ(moved->GetName(), unitName);
    EXPECT_EQ(moved->m_rcNode, (CRect{208, 164, 268, 184}));
    EXPECT_EQ(moved->m_pPipe->m_rcNode, (CRect{103, 172, 208, 176}));
    EXPECT_EQ(m_context->SelectedNode(), moved);
    EXPECT_FALSE(List().IsNameUsed("S_Branch1"));
    EXPECT_TRUE(RegisterMatchesTrees());

    // Two used outlets: the joint and everything below it go.
    ASSERT_TRUE(m_editor->Undo());
    // The joint is read again from the root and not through the pointer held before the delete and
    // its undo.
    joint = Child(Root(), 0);
    // The delete option is still 0, so the different result below comes from the second used
    // outlet, not from the dialog.
    AddUnitAt(Child(joint, 0));
    RunOn(joint, ID_EDIT_DELETE_UNIT);
    EXPECT_EQ(Child(Root(), 0)->m_nKind, NODE_EMPTY);
    EXPECT_TRUE(Child(Root(), 0)->m_childList.empty());
    EXPECT_EQ(List().m_mapNames.size(), 1u);  // the outdoor unit's
    EXPECT_TRUE(RegisterMatchesTrees());

    // A cancelled dialog changes nothing but still leaves a history step.
    ASSERT_TRUE(m_editor->Undo());
    const std::vector<uint8_t> before = Saved();
    const size_t nSteps = m_sub->m_history.Count();
    m_dialogs.m_bDeleteOk = false;
    RunOn(Child(Root(), 0), ID_EDIT_DELETE_UNIT);
    // The cancelled delete leaves the saved bytes exactly as they were.
    EXPECT_EQ(Saved(), before);
    EXPECT_EQ(m_sub->m_history.Count(), nSteps);  // the undone step was replaced
}

TEST_F(EditingTest, PastingOneCopyThreeTimesNumbersTheNames) {
    CDeviceNode* joint = AddBranchAt(Child(Root(), 0));
    CDeviceNode* left = AddBranchAt(Child(joint, 0));
    CDeviceNode* right = AddBranchAt(Child(joint, 1));
    CDeviceNode* unit = AddUnitAt(Child(left, 0));
    // The copy keeps the unit's name; each paste into an empty outlet must get a new name, because
    // the original stays registered.
    RunOn(unit, ID_EDIT_COPY_UNIT);
    ASSERT_EQ(m_editor->CopyBuffer()->GetName(), "S_IDU1");
    std::vector<std::string> names;
    for (CDeviceNode* target : {Child(left, 1), Child(right, 0), Child(right, 1)}) {
        RunOn(target, ID_EDIT_PASTE_UNIT);
        names.push_back(target->GetName());
        EXPECT_EQ(target->m_nKind, NODE_IDU);
        EXPECT_EQ(target->m_bReselect, 1);
        EXPECT_EQ(target->m_pPipe->m_rcNode.right, target->m_rcNode.left);
    }
    // Pasted names take the copied name plus "#" and a counter that starts at 0 and rises with
    // each paste.
    EXPECT_EQ(names, (std::vector<std::string>{"S_IDU1#0", "S_IDU1#1", "S_IDU1#2"}));
    EXPECT_EQ(m_messages.TextIds().back(), 245);
    EXPECT_EQ(m_messages.m_messages.back().m_nCaptionId, 246);
    EXPECT_TRUE(RegisterMatchesTrees());
}

TEST_F(EditingTest, CopyNeedsAPlacedUnit) {
    CDeviceNode* joint = AddBranchAt(Child(Root(), 0));
    // Only an empty outlet of the joint is selected, so there is no placed unit to copy.
    Select(Child(joint, 0));
    const std::vector<uint8_t> before = Saved();
    EXPECT_FALSE(m_editor->IsEnabled(ID_EDIT_COPY_UNIT));
    // Calling Copy directly while it is disabled leaves the copy buffer without a name and keeps
    // paste off.
    m_editor->Copy();
    EXPECT_TRUE(m_editor->CopyBuffer()->GetName().empty());
    EXPECT_FALSE(m_editor->IsEnabled(ID_EDIT_PASTE_UNIT));
    EXPECT_EQ(Saved(), before);
}

TEST_F(EditingTest, EachStepIsNamedForTheUndoAndRedoTips) {
    CCommandHistory& history = m_sub->m_history;
    EXPECT_EQ(history.UndoLabel(), nullptr);
    // Labels are turned into "kind:name>newName" text, with "none" for a missing label, so whole
    // labels compare in one expectation.
    auto label = [](const CEditLabel* l) {
        return l ? std::to_string(int(l->m_kind)) + ":" + l->m_strName + ">" + l->m_strNewName : std::string("none");
    };
    auto named = [](EEditKind kind, const std::string& name, const std::string& newName = "") {
        return std::to_string(int(kind)) + ":" + name + ">" + newName;
    };
    AddBranchAt(Child(Root(), 0));
    EXPECT_EQ(label(history.UndoLabel()), named(EEditKind::AddJoint, "S_Branch1"));
    // The joint's dialog giving it another name is a rename; confirmed unchanged, an edit.
    m_dialogs.m_strBranchName = "Main joint";
    // ID_EDIT_OPEN runs the joint's dialog, and the test dialogs write m_strBranchName into it
    // because that field is not empty.
    RunOn(Child(Root(), 0), ID_EDIT_OPEN);
    EXPECT_EQ(label(history.UndoLabel()), named(EEditKind::Rename, "S_Branch1", "Main joint"));
    // The second open gives the same name it already has, so the step is recorded as an edit, not
    // a rename.
    RunOn(Child(Root(), 0), ID_EDIT_OPEN);
    EXPECT_EQ(label(history.UndoLabel()), named(EEditKind::Edit, "Main joint"));
    AddUnitAt(Child(Child(Root(), 0), 0));
    EXPECT_EQ(history.UndoLabel()->m_kind, EEditKind::AddUnit);
    EXPECT_FALSE(history.UndoLabel()->m_strName.empty());
    // Undo and redo step the names along with the history.
    ASSERT_TRUE(m_editor->Undo());
    EXPECT_EQ(history.RedoLabel()->m_kind, EEditKind::AddUnit);
    EXPECT_EQ(label(history.UndoLabel()), named(EEditKind::Edit, "Main joint"));
    // After the first undo three steps remain (edit, rename, add joint), and undoing all of them
    // leaves nothing to undo.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(m_editor->Undo());
    EXPECT_EQ(history.UndoLabel(), nullptr);
    EXPECT_EQ(label(history.RedoLabel()), named(EEditKind::AddJoint, "S_Branch1"));
}
