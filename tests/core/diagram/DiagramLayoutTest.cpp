#include <gtest/gtest.h>

#include "../model/ModelFixture.h"
#include "diagram/DiagramLayout.h"
#include "model/DeviceNode.h"

namespace {
CDeviceNode* Child(CDeviceNode* node, size_t i) { return node->m_childList.at(i).get(); }
}  // namespace

// Two Y-branch joints, the second on the first one's first outlet: the first joint's second outlet
// moves below the second joint's outlets.
TEST_F(ModelTest, SecondJointPushesTheFirstJointsSecondOutletDown) {
    CDeviceNode* root = NewSubsystem("S")->m_pRoot.get();
    CDeviceNode* first = Child(root, 0);
    first->MakeBranch(NODE_BRANCH2, 166);
    RestackBranches(first);
    EXPECT_EQ(Child(first, 0)->m_rcNode, (CRect{388, 219, 448, 239}));
    EXPECT_EQ(Child(first, 1)->m_rcNode, (CRect{388, 274, 448, 294}));

    CDeviceNode* second = Child(first, 0);
    second->MakeBranch(NODE_BRANCH2, 166);
    RestackBranches(second);
    EXPECT_EQ(Child(second, 0)->m_rcNode, (CRect{568, 274, 628, 294}));
    EXPECT_EQ(Child(second, 1)->m_rcNode, (CRect{568, 329, 628, 349}));
    EXPECT_EQ(Child(first, 1)->m_rcNode, (CRect{388, 398, 448, 418}));
    // Its pipe and labels travel with it.
    EXPECT_EQ(Child(first, 1)->m_pPipe->m_rcNode, (CRect{283, 406, 388, 410}));
    EXPECT_EQ(Child(first, 1)->m_rcTopLabel.top, 378);

    // Re-stacking again without a change leaves everything where it is.
    RestackBranches(second);
    EXPECT_EQ(Child(first, 1)->m_rcNode, (CRect{388, 398, 448, 418}));
}

TEST_F(ModelTest, HeadersKeepTheirPitch) {
    CDeviceNode* root = NewSubsystem("S")->m_pRoot.get();
    CDeviceNode* joint = Child(root, 0);
    joint->MakeBranch(NODE_BRANCH2, 166);
    Child(joint, 0)->MakeBranch(NODE_HEADER4, 166);
    RestackBranches(Child(joint, 0));
    CDeviceNode* header = Child(joint, 0);
    for (size_t i = 1; i < header->m_childList.size(); ++i) {
        EXPECT_EQ(Child(header, i)->m_rcNode.top - Child(header, i - 1)->m_rcNode.top, 55);
    }
}

TEST_F(ModelTest, MeasureAndScrollSizesOfANewSubsystem) {
    CDeviceNode* root = NewSubsystem("S")->m_pRoot.get();
    CDiagramMeasure m = MeasureTree(*root);
    // Root: bottom 134 + 24; its empty outlet: 184 + 24, + 20 after it and + 20 after the root.
    EXPECT_EQ(m.m_nMaxY, 248);
    // The root has an empty outlet: its own width from running x 8; the outlet: 60 + 188.
    EXPECT_EQ(m.m_nMaxX, 248);
    EXPECT_EQ(m.m_nRunningX, 8);

    CScrollSizes small = ComputeScrollSizes(root, 100, 100);
    EXPECT_EQ(small.m_nWidth, 248);
    EXPECT_EQ(small.m_nHeight, 224);
    EXPECT_EQ(small.m_nLineY, 250);
    EXPECT_EQ(small.m_nPageY, 1250);
    CScrollSizes large = ComputeScrollSizes(root, 800, 600);
    EXPECT_EQ(large.m_nWidth, 800);
    EXPECT_EQ(large.m_nHeight, 600);
    CScrollSizes none = ComputeScrollSizes(nullptr, 640, 480);
    EXPECT_EQ(none.m_nWidth, 640);
    EXPECT_EQ(none.m_nHeight, 480);
}

TEST_F(ModelTest, FilledRootIsMeasuredAsAWideNode) {
    CDeviceNode* root = NewSubsystem("S")->m_pRoot.get();
    Child(root, 0)->MakeIDU("", 0.0);
    // No empty outlet left: root and unit count running x + 480.
    CDiagramMeasure m = MeasureTree(*root);
    EXPECT_EQ(m.m_nMaxX, 188 + 480);
}
