/*
 * Checks the diagram's interaction rules: hit testing, which nodes offer a context menu or can be
 * dragged, what drop effect a drag over a node gives, and which edit commands the selection
 * enables. Each test builds a joint under the root with a unit on its first outlet. Table-driven
 * cases stream their label into each failure, so a failing row names itself.
 */
#include <gtest/gtest.h>

#include "EditingFixture.h"
#include "editing/DiagramInteraction.h"

TEST_F(EditingTest, HitTestingFindsNodesPipesAndTheirZones) {
    CDeviceNode* joint = AddBranchAt(Child(Root(), 0));
    CDeviceNode* unit = AddUnitAt(Child(joint, 0));  // box (388, 219, 448, 239), pipe (283, 227, 388, 231)
    struct CCase {
        const char* m_szWhere;
        int x, y;
        const CDeviceNode* m_pHit;
    };
    // The joint's pipe spans y 172 to 176 and the unit's pipe ends at y 231. Points a short way
    // below a pipe, such as (150,190) or (330,241), count as its node, while (300,245) hits
    // nothing. The joint's second outlet lies at {388,274,448,294}.
    const CCase cases[] = {
        {"outdoor box", 50, 50, Root()},
        {"unit box", 400, 225, unit},
        {"unit pipe strip", 300, 228, unit->m_pPipe.get()},
        {"10 below the unit's pipe", 330, 241, unit},
        {"left of the unit's zone", 300, 245, nullptr},
        {"joint zone", 150, 190, joint},
        {"joint pipe", 150, 173, joint->m_pPipe.get()},
        {"empty outlet", 400, 280, Child(joint, 1)},
        {"empty canvas", 700, 600, nullptr},
    };
    for (const CCase& c : cases) EXPECT_EQ(HitTestNode(Root(), c.x, c.y, false), c.m_pHit) << c.m_szWhere;
}

TEST_F(EditingTest, ContextMenuAndDragRules) {
    CDeviceNode* joint = AddBranchAt(Child(Root(), 0));
    CDeviceNode* unit = AddUnitAt(Child(joint, 0));
    // No menu for nothing or for pipes.
    EXPECT_FALSE(HasContextMenu(nullptr));
    EXPECT_FALSE(HasContextMenu(unit->m_pPipe.get()));
    for (int kind : {NODE_CHS, NODE_HYDROBOX, NODE_WATERTANK}) {
        // A bare node with only its kind set is enough here: switch, hydro and tank boxes never
        // get a menu.
        CDeviceNode node;
        node.m_nKind = kind;
        EXPECT_FALSE(HasContextMenu(&node)) << kind;
    }
    EXPECT_TRUE(HasContextMenu(Root()));
    EXPECT_TRUE(HasContextMenu(Child(joint, 1)));
    EXPECT_TRUE(CanStartDrag(unit));
    // An empty outlet cannot be dragged, but placed units and the root can.
    EXPECT_FALSE(CanStartDrag(Child(joint, 1)));
    EXPECT_TRUE(CanStartDrag(Root()));  // its only outlet holds the joint now
}

// Palette drops go onto empty outlets; onto a header's outlets only indoor units.
TEST_F(EditingTest, DropsFromThePalette) {
    CDeviceNode* joint = AddBranchAt(Child(Root(), 0));
    CDeviceNode* header = Child(joint, 0);
    // The joint's first outlet becomes a four-outlet header, so drops onto a header outlet can be
    // tested.
    header->MakeBranch(NODE_HEADER4, kBranchBitmap);
    const CTBoxBitMap indoor(160, NODE_IDU, 2), branch(kBranchBitmap, NODE_BRANCH2, -1);
    // The offered filter refuses only "NewWind", and the freshAir tool's row expects no drop, so
    // that tool is the one it refuses.
    auto offered = [](const std::string& type) { return type != "NewWind"; };
    const CTBoxBitMap freshAir(311, NODE_IDU, 7);
    struct CCase {
        const char* m_szWhat;
        const CDeviceNode* m_pTarget;
        const CTBoxBitMap* m_pTool;
        bool m_bCtrl, m_bAlt;
        EDropEffect m_effect;
    };
    // A plain drop or Ctrl+Alt copies and Alt alone moves. Only empty outlets accept a drop, and a
    // header's outlets accept indoor units only.
    const CCase cases[] = {
        {"unit on a header outlet", Child(header, 0), &indoor, false, false, DROPEFFECT_COPY},
        {"joint on a header outlet", Child(header, 0), &branch, false, false, DROPEFFECT_NONE},
        {"joint on a joint outlet", Child(joint, 1), &branch, false, false, DROPEFFECT_COPY},
        {"with Alt", Child(joint, 1), &branch, false, true, DROPEFFECT_MOVE},
        {"with Ctrl and Alt", Child(joint, 1), &branch, true, true, DROPEFFECT_COPY},
        {"type not offered", Child(joint, 1), &freshAir, false, false, DROPEFFECT_NONE},
        {"on a placed joint", joint, &indoor, false, false, DROPEFFECT_NONE},
        {"on the root", Root(), &indoor, false, false, DROPEFFECT_NONE},
        {"without a tool", Child(joint, 1), nullptr, false, false, DROPEFFECT_NONE},
    };
    for (const CCase& c : cases)
        EXPECT_EQ(DragOverEffect(c.m_pTarget, c.m_pTool, nullptr, c.m_bCtrl, c.m_bAlt, offered), c.m_effect) << c.m_szWhat;
    // Dragged inside the view: never onto itself.
    EXPECT_EQ(DragOverEffect(Child(header, 1), nullptr, joint, false, false, offered), DROPEFFECT_NONE);
    // A node dragged within the view moves by default. The header cannot go onto its own outlet,
    // but it may move to the joint's free outlet.
    EXPECT_EQ(DragOverEffect(Child(joint, 1), nullptr, header, false, false, offered), DROPEFFECT_MOVE);

    // The drop runs the add of the tool's kind on the outlet.
    Select(Child(header, 2));
    // Drop acts on the selected outlet, and afterwards the current tool is cleared.
    ASSERT_TRUE(m_editor->Drop(indoor));
    EXPECT_EQ(Child(header, 2)->m_nKind, NODE_IDU);
    EXPECT_EQ(Child(header, 2)->GetType(), "Duct");
    EXPECT_EQ(m_editor->CurrentTool(), nullptr);
}

TEST_F(EditingTest, CommandsAreEnabledByTheSelection) {
    CDeviceNode* joint = AddBranchAt(Child(Root(), 0));
    CDeviceNode* unit = AddUnitAt(Child(joint, 0));
    const int kAddDuct = 32832, kReplaceDuct = 32841;
    struct CCase {
        const char* m_szSelected;
        const CDeviceNode* m_pNode;
        std::vector<int> m_enabled;
    };
    // Enabled ids are collected in this list's order, so each case must list its expected ids in
    // the same order.
    const std::vector<int> all = {ID_EDIT_ADDBRANCH, kAddDuct, ID_EDIT_INSERT, kReplaceDuct, ID_EDIT_DELETE_UNIT,
                                  ID_EDIT_COPY_UNIT, ID_EDIT_CUT_UNIT, ID_EDIT_PASTE_UNIT, ID_EDIT_OPEN, ID_EDIT_PROPERTIES};
    const CCase cases[] = {
        {"nothing", nullptr, {ID_EDIT_ADDBRANCH, kAddDuct}},
        {"outdoor unit", Root(), {ID_EDIT_PROPERTIES}},
        {"joint", joint, {ID_EDIT_INSERT, ID_EDIT_DELETE_UNIT, ID_EDIT_COPY_UNIT, ID_EDIT_CUT_UNIT, ID_EDIT_OPEN, ID_EDIT_PROPERTIES}},
        {"unit", unit, {ID_EDIT_INSERT, kReplaceDuct, ID_EDIT_DELETE_UNIT, ID_EDIT_COPY_UNIT, ID_EDIT_CUT_UNIT, ID_EDIT_OPEN, ID_EDIT_PROPERTIES}},
        {"pipe", unit->m_pPipe.get(), {ID_EDIT_PROPERTIES}},
        {"empty outlet", Child(joint, 1), {ID_EDIT_ADDBRANCH, kAddDuct}},
    };
    for (const CCase& c : cases) {
        // Select takes a non-const node, and the table holds const pointers.
        Select(const_cast<CDeviceNode*>(c.m_pNode));
        std::vector<int> enabled;
        for (int id : all)
            if (m_editor->IsEnabled(id)) enabled.push_back(id);
        EXPECT_EQ(enabled, c.m_enabled) << c.m_szSelected;
    }
    // A type the catalogue does not offer can be neither added nor replaced with.
    m_editor->m_isTypeAvailable = [](const std::string& type) { return type != "Duct"; };
    Select(unit);
    EXPECT_FALSE(m_editor->IsEnabled(kReplaceDuct));
    // Under the same filter, id 32844 stays enabled on the unit.
    EXPECT_TRUE(m_editor->IsEnabled(32844));
    Select(Child(joint, 1));
    EXPECT_FALSE(m_editor->IsEnabled(kAddDuct));
}
