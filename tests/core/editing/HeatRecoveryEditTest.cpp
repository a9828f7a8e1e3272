/*
 * Checks editing when the project's system type is 3, where each placed indoor unit carries one
 * NODE_CHS child box. The fixture helpers AddBranchAt, AddUnitAt and RunOn build and change the
 * tree. The tests check that the box is named from a running "Cool-Heat" counter and sits at the
 * right end of the unit's pipe, with the unit 100 further right. Every test ends by checking that
 * the name register still matches the trees.
 */
#include <gtest/gtest.h>

#include "EditingFixture.h"
#include "app/AppContext.h"
#include "document/VeliskDoc.h"
#include "model/AirConditionSystem.h"

namespace {
class HeatRecoveryEditTest : public EditingTest {
protected:
    void SetUp() override {
        // SetUp gets a fresh document from ModelTest first, then sets the system type before
        // MakeEditor, so the type is in place when the editor is made.
        ModelTest::SetUp();
        Settings().m_nSystemType = 3;
        MakeEditor();
    }
};
}  // namespace

// Boxes are numbered in the order units are placed, so the second unit's box is Cool-Heat2.
TEST_F(HeatRecoveryEditTest, EveryNewUnitGetsTheNextSwitchBox) {
    CDeviceNode* joint = AddBranchAt(Child(Root(), 0));
    CDeviceNode* first = AddUnitAt(Child(joint, 0));
    CDeviceNode* second = AddUnitAt(Child(joint, 1));
    for (auto [unit, name] : {std::pair{first, "Cool-Heat1"}, std::pair{second, "Cool-Heat2"}}) {
        ASSERT_EQ(unit->m_childList.size(), 1u);
        const CDeviceNode* box = Child(unit, 0);
        EXPECT_EQ(box->m_nKind, NODE_CHS);
        EXPECT_EQ(box->GetName(), name);
        // The unit stands 100 right of its pipe; the box fills the gap's start.
        EXPECT_EQ(unit->m_rcNode.left, unit->m_pPipe->m_rcNode.right + 100);
        // Both boxes start exactly where the unit's pipe ends, so the box fills the first part of
        // the 100 gap.
        EXPECT_EQ(box->m_rcNode.left, unit->m_pPipe->m_rcNode.right);
    }
    EXPECT_TRUE(RegisterMatchesTrees());
}

TEST_F(HeatRecoveryEditTest, CutIsDisabledAndDeleteKeepsTheDownstreamUnit) {
    CDeviceNode* joint = AddBranchAt(Child(Root(), 0));
    AddUnitAt(Child(joint, 1));
    Select(joint);
    // With a unit below it the joint can be deleted but not cut, and running Cut anyway returns
    // false.
    EXPECT_FALSE(m_editor->IsEnabled(ID_EDIT_CUT_UNIT));
    EXPECT_FALSE(m_editor->Run(ID_EDIT_CUT_UNIT));
    // Option 1 asked, option 0 done: the unit comes up into the joint's place, still 100 right of its pipe.
    m_dialogs.m_nDeleteOption = 1;
    RunOn(joint, ID_EDIT_DELETE_UNIT);
    CDeviceNode* unit = Child(Root(), 0);
    EXPECT_EQ(unit->m_nKind, NODE_IDU);
    // The unit now holds the root's first outlet {208,164,268,184}. Its pipe is 105 wide and ends
    // at the outlet's left edge, giving 103 to 208. The pipe's bottom is at mid = 164 + 20/2 + 2 =
    // 176 and its top 4 above that, at 172.
    EXPECT_EQ(unit->m_pPipe->m_rcNode, (CRect{103, 172, 208, 176}));
    EXPECT_EQ(unit->m_rcNode.left, 308);
    EXPECT_EQ(Child(unit, 0)->m_rcNode.left, 208);
    EXPECT_TRUE(RegisterMatchesTrees());

    // Deleting the unit itself empties it and puts the outlet back in its place.
    RunOn(unit, ID_EDIT_DELETE_UNIT);
    EXPECT_EQ(Child(Root(), 0)->m_nKind, NODE_EMPTY);
    // The emptied outlet gets back the same box a new subsystem's first outlet has.
    EXPECT_EQ(Child(Root(), 0)->m_rcNode, (CRect{208, 164, 268, 184}));
    EXPECT_TRUE(RegisterMatchesTrees());
}

TEST_F(HeatRecoveryEditTest, InsertAndPasteKeepUnitsRightOfTheirSwitchBoxes) {
    CDeviceNode* unit = AddUnitAt(Child(Root(), 0));
    RunOn(unit, ID_EDIT_INSERT);
    CDeviceNode* joint = Child(Root(), 0);
    // Insert puts a joint in the unit's place with the outlet's own box, and the unit moves down
    // to the joint's first outlet.
    EXPECT_EQ(joint->m_rcNode, (CRect{208, 164, 268, 184}));
    CDeviceNode* moved = Child(joint, 0);
    // The joint's first outlet lies at 208 + 180 = 388, so the pipe ends at 388, the unit starts
    // at 388 + 100 = 488 and its box starts at 388.
    EXPECT_EQ(moved->m_pPipe->m_rcNode.right, 388);
    EXPECT_EQ(moved->m_rcNode.left, 488);
    EXPECT_EQ(Child(moved, 0)->m_rcNode.left, 388);

    RunOn(moved, ID_EDIT_COPY_UNIT);
    RunOn(Child(joint, 1), ID_EDIT_PASTE_UNIT);
    CDeviceNode* pasted = Child(joint, 1);
    EXPECT_EQ(pasted->m_rcNode.left, pasted->m_pPipe->m_rcNode.right + 100);
    ASSERT_EQ(pasted->m_childList.size(), 1u);
    EXPECT_EQ(Child(pasted, 0)->m_rcNode.left, pasted->m_pPipe->m_rcNode.right);
    // The pasted box takes the copied box's name with the first free copy suffix, #0.
    EXPECT_EQ(Child(pasted, 0)->GetName(), "Cool-Heat1#0");
    EXPECT_TRUE(RegisterMatchesTrees());
}

// Confirming a placed unit's dialog again gives it a new switch box but does not move it again.
TEST_F(HeatRecoveryEditTest, ReconfirmingAUnitDoesNotShiftItTwice) {
    CDeviceNode* unit = AddUnitAt(Child(Root(), 0));
    const CRect box = unit->m_rcNode;
    Select(unit);
    m_editor->Properties();
    // The editor asks the scripted dialogs, and the last call they recorded is "idu3".
    EXPECT_EQ(m_dialogs.m_calls.back(), "idu3");
    EXPECT_EQ(unit->m_rcNode, box);
    ASSERT_EQ(unit->m_childList.size(), 1u);
    EXPECT_EQ(Child(unit, 0)->GetName(), "Cool-Heat2");
    EXPECT_EQ(Child(unit, 0)->m_rcNode.left, unit->m_pPipe->m_rcNode.right);
    // Confirming again hands out a new box, Cool-Heat2, and frees the old name Cool-Heat1 in the
    // register.
    EXPECT_FALSE(List().IsNameUsed("Cool-Heat1"));
    EXPECT_TRUE(RegisterMatchesTrees());
}
