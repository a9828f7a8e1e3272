/*
 * Tests device nodes on their own: their defaults and the pipe and label boxes of a child. Through
 * ModelTest's document it also tests subsystem roots, branch outlets, automatic and copied names,
 * and how these reach the name register and the document's counters.
 */
#include <gtest/gtest.h>

#include "ModelFixture.h"
#include "model/DeviceNode.h"

TEST(DeviceNode, NewNodeIsAnEmptyOutletWithDefaults) {
    CDeviceNode node;
    EXPECT_EQ(node.m_nKind, NODE_EMPTY);
    EXPECT_EQ(node.m_bReselect, 1);
    EXPECT_EQ(node.m_nBitmapId, -1);
    EXPECT_EQ(node.m_bHasPipe, 0);
    EXPECT_FALSE(node.m_pPipe);
    EXPECT_FALSE(node.m_pBranchInfo);
    ASSERT_TRUE(node.m_pControlInfo);
    EXPECT_TRUE(node.GetModel().empty());
    CDeviceNode other;
    // Each new node gets its own id.
    EXPECT_NE(node.m_nNodeId, other.m_nNodeId);
}

TEST(DeviceNode, ChildGetsPipeLabelsAndParentsSubsystem) {
    CDeviceNode parent;
    parent.m_strSubsystem = "S";
    // The child has a parent and true, so it gets a pipe and takes the parent's subsystem.
    CDeviceNode child(nullptr, &parent, {300, 100, 360, 120}, true);
    EXPECT_EQ(child.m_strSubsystem, "S");
    ASSERT_TRUE(child.m_pPipe);
    EXPECT_EQ(child.m_pPipe->m_nKind, NODE_PIPE);
    EXPECT_EQ(child.m_pPipe->m_strName, "pipe");
    // mid = 100 + 20/2 + 2 = 112
    EXPECT_EQ(child.m_pPipe->m_rcNode, (CRect{195, 108, 300, 112}));
    // The top label spans from 45 left of the box to 150 wide and sits directly above it, 80 to
    // 100. The bottom label has the same width directly below the box, 120 to 140. The side label
    // starts 140 right of the box's right edge (360 + 140 = 500), is 300 wide and spans 80 to 120.
    EXPECT_EQ(child.m_rcTopLabel, (CRect{255, 80, 405, 100}));
    EXPECT_EQ(child.m_rcBottomLabel, (CRect{255, 120, 405, 140}));
    EXPECT_EQ(child.m_rcSideLabel, (CRect{500, 80, 800, 120}));
}

TEST_F(ModelTest, NewSubsystemRootHasNamedRootFirstOutletAndRegisteredCode) {
    List().m_strUnitCode = "U7";
    List().m_strCodePrefix = "Cluster";
    CSubAirConditionSystem* sub = NewSubsystem("A");
    CDeviceNode* root = sub->m_pRoot.get();
    EXPECT_EQ(root->m_nKind, NODE_ODU);
    EXPECT_EQ(root->m_nBitmapId, 151);
    EXPECT_EQ(root->m_strType, "Kt");
    EXPECT_EQ(root->m_strName, "A_ODU");
    EXPECT_EQ(root->m_strSubsystem, "A");
    EXPECT_EQ(root->GetUnitCode(), "U7");
    EXPECT_EQ(root->GetSystemCode(), "Cluster0");
    EXPECT_EQ(root->m_rcNode, (CRect{8, 24, 188, 134}));
    EXPECT_FALSE(root->m_pPipe);
    ASSERT_EQ(root->m_childList.size(), 1u);
    EXPECT_EQ(root->m_childList[0]->m_rcNode, (CRect{208, 164, 268, 184}));
    EXPECT_TRUE(root->m_childList[0]->m_pPipe);
    EXPECT_EQ(List().FindNode("A_ODU"), root);
    EXPECT_EQ(List().m_mapCodes["Cluster0"], std::vector<std::string>{"A"});
    // Creating a subsystem makes it the current one and marks it modified.
    EXPECT_EQ(m_doc->GetCurrentSubsystem(), sub);
    EXPECT_EQ(m_doc->m_strCurSubsystem, "A");
    EXPECT_EQ(sub->m_bModified, 1);
}

TEST_F(ModelTest, HotWaterSeriesRootGetsHydroBoxNamedByLanguage) {
    Settings().m_strSeries = "Venos";
    CDeviceNode* root = NewSubsystem("A")->m_pRoot.get();
    ASSERT_EQ(root->m_childList.size(), 2u);
    CDeviceNode* hydro = root->m_childList[1].get();
    EXPECT_EQ(hydro->m_nKind, NODE_HYDROBOX);
    // The hydro box has no pipe, unlike the outlet at index 0.
    EXPECT_FALSE(hydro->m_pPipe);
    EXPECT_EQ(hydro->m_strName, "Hydro box");
    EXPECT_EQ(hydro->m_rcNode, (CRect{388, 59, 453, 99}));

    // Later subsystems take their hydro box name from the overridden language.
    m_context->Settings().OverrideLanguage("Chinese");
    EXPECT_EQ(NewSubsystem("B")->m_pRoot->m_childList[1]->m_strName, "热水发生器");
}

TEST_F(ModelTest, BranchKindsGetTheirOutletsFiftyFiveApart) {
    struct Case { int kind; size_t outlets; };
    for (Case c : {Case{NODE_BRANCH2, 2}, Case{NODE_HEADER4, 4}, Case{NODE_HEADER10, 10}}) {
        CSubAirConditionSystem* sub = NewSubsystem("S" + std::to_string(c.kind));
        CDeviceNode* outlet = sub->m_pRoot->m_childList[0].get();
        const CRect box = outlet->m_rcNode;
        outlet->MakeBranch(c.kind, 166);
        ASSERT_EQ(outlet->m_childList.size(), c.outlets);
        for (size_t i = 0; i < c.outlets; ++i) {
            const CDeviceNode& o = *outlet->m_childList[i];
            const int n = static_cast<int>(i);
            // Outlets are 60 wide and 20 tall, 180 right of the branch and 55 apart. With box
            // {208,164,268,184}, outlet 0 is {388,219,448,239} and outlet 1 is {388,274,448,294}.
            EXPECT_EQ(o.m_rcNode, (CRect{box.left + 180, box.top + 55 * (n + 1), box.left + 240, box.top + 55 * n + 75}));
            EXPECT_EQ(o.m_nKind, NODE_EMPTY);
            EXPECT_TRUE(o.m_pPipe);
            EXPECT_EQ(o.m_strSubsystem, sub->m_strName);
        }
        ASSERT_TRUE(outlet->m_pBranchInfo);
        for (double v : outlet->m_pBranchInfo->m_dValues) EXPECT_EQ(v, 0.0);
    }
}

TEST_F(ModelTest, AutomaticNamesUseTheDocumentCounters) {
    CSubAirConditionSystem* sub = NewSubsystem("A");
    CDeviceNode* outlet = sub->m_pRoot->m_childList[0].get();
    outlet->MakeBranch(NODE_BRANCH2, 166);
    EXPECT_EQ(outlet->m_strName, "A_Branch1");
    EXPECT_EQ(m_doc->m_nNextBranchNo, 2);
    outlet->m_childList[0]->MakeIDU("", 12.5);
    outlet->m_childList[1]->MakeIDU("Kitchen", 3.0);
    EXPECT_EQ(outlet->m_childList[0]->m_strName, "A_IDU1");
    EXPECT_EQ(outlet->m_childList[0]->m_dEquivLength, 12.5);
    EXPECT_EQ(outlet->m_childList[1]->m_strName, "Kitchen");
    // Only the unnamed unit takes a number: A_IDU1 uses 1 and the counter ends at 2, so the given
    // name Kitchen does not advance it.
    EXPECT_EQ(m_doc->m_nNextIduNo, 2);
    EXPECT_TRUE(List().IsNameUsed("A_Branch1"));
    EXPECT_TRUE(List().IsNameUsed("A_IDU1"));
    EXPECT_TRUE(List().IsNameUsed("Kitchen"));
    EXPECT_EQ(sub->m_pRoot->CountIDUs(), 2);
}

TEST_F(ModelTest, CopyNameSkipsTakenNumbers) {
    CSubAirConditionSystem* sub = NewSubsystem("S");
    CDeviceNode* outlet = sub->m_pRoot->m_childList[0].get();
    outlet->MakeBranch(NODE_BRANCH2, 166);
    CDeviceNode* a = outlet->m_childList[0].get();
    a->MakeIDU("A", 0);
    outlet->m_childList[1]->MakeIDU("A#0", 0);
    CDeviceNode taken;
    List().RegisterName("A#1", &taken);
    // A#0 belongs to a placed unit and A#1 is registered to a stray node, so the first free suffix
    // is #2.
    EXPECT_EQ(a->MakeCopyName("A"), "A#2");
}
