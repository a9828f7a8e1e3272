/*
 * Tests the tree operations of CDeviceNode: pipe accessors, queries, reselect marking, deletion,
 * reset, switch boxes, snapshots, deep and subtree copies, moving, and restoring through the
 * subsystem. Most tests start from TreeTest's sample tree, where the root's first outlet becomes a
 * Y-joint whose outlets become an indoor unit and a four-way header. Names live in the subsystem
 * list's register, so operations that drop or duplicate nodes are checked for releasing, keeping
 * or uniquely registering names. Copies get '#n' suffixes, and empty outlets stay unnamed.
 */
#include <gtest/gtest.h>

#include "ModelFixture.h"
#include "model/DeviceNode.h"

namespace {
// Root → Y-joint → (indoor unit, header4 → (indoor unit, 3 empty outlets)).
struct SampleTree {
    CSubAirConditionSystem* sub;
    CDeviceNode* root;
    CDeviceNode* joint;
    CDeviceNode* idu1;
    CDeviceNode* header;
    CDeviceNode* idu2;
};
}  // namespace

class TreeTest : public ModelTest {
protected:
    // MakeBranch fills a node with empty outlets, which are then turned into units; names follow
    // build order, so the joint is S_Branch1, the header S_Branch2, and the units S_IDU1 and
    // S_IDU2.
    SampleTree Build(const std::string& name = "S") {
        SampleTree t;
        t.sub = NewSubsystem(name);
        t.root = t.sub->m_pRoot.get();
        t.joint = t.root->m_childList[0].get();
        t.joint->MakeBranch(NODE_BRANCH2, 166);
        t.idu1 = t.joint->m_childList[0].get();
        t.idu1->MakeIDU("", 10.0);
        t.header = t.joint->m_childList[1].get();
        t.header->MakeBranch(NODE_HEADER4, 167);
        t.idu2 = t.header->m_childList[0].get();
        t.idu2->MakeIDU("", 20.0);
        return t;
    }
};

TEST_F(TreeTest, PipeRule) {
    SampleTree t = Build();
    t.joint->SetLength(15.0);
    t.joint->SetElbows(3);
    t.joint->SetDiameters(15.88, 9.52);
    t.joint->SetDia3(19.05);
    // The outdoor unit's pipe is its first outlet's.
    EXPECT_EQ(t.root->GetLength(), 15.0);
    EXPECT_EQ(t.root->GetElbows(), 3);
    double d1, d2;
    t.root->GetDiameters(d1, d2);
    EXPECT_EQ(d1, 15.88);
    EXPECT_EQ(d2, 9.52);
    EXPECT_EQ(t.root->GetDia3(), 19.05);
    // A write through the root goes to the first outlet's pipe object, not to the outlet's own
    // length field.
    t.root->SetLength(22.0);
    EXPECT_EQ(t.joint->m_pPipe->m_dLength, 22.0);
    EXPECT_EQ(t.joint->m_dLength, 0.0);  // the node's own pipe fields stay unused
    // A pipe answers with its own values.
    EXPECT_EQ(t.joint->m_pPipe->GetLength(), 22.0);

    // Nodes without a pipe read zeros and ignore writes.
    CDeviceNode lone;
    lone.SetLength(5.0);
    lone.GetDiameters(d1, d2);
    EXPECT_EQ(lone.GetLength() + lone.GetElbows() + d1 + d2 + lone.GetDia3(), 0.0);
    // An outdoor unit without children has no first outlet to forward to, so the write is lost.
    CDeviceNode bareRoot;
    bareRoot.m_nKind = NODE_ODU;
    bareRoot.SetLength(5.0);
    EXPECT_EQ(bareRoot.GetLength(), 0.0);
}

TEST_F(TreeTest, OutdoorUnitFeedingAnIndoorUnitKeepsItsSizes) {
    CSubAirConditionSystem* sub = NewSubsystem("S");
    CDeviceNode* idu = sub->m_pRoot->m_childList[0].get();
    idu->MakeIDU("", 0);
    idu->SetDiameters(9.52, 6.35);
    idu->SetDia3(12.7);
    // The root forwards to its first outlet, which here is an indoor unit: the diameter writes are
    // ignored, while the length still goes through.
    sub->m_pRoot->SetDiameters(22.2, 12.7);
    sub->m_pRoot->SetDia3(28.6);
    sub->m_pRoot->SetLength(7.0);  // length and elbows are not protected
    double d1, d2;
    idu->GetDiameters(d1, d2);
    EXPECT_EQ(d1, 9.52);
    EXPECT_EQ(d2, 6.35);
    EXPECT_EQ(idu->GetDia3(), 12.7);
    EXPECT_EQ(idu->GetLength(), 7.0);
}

TEST_F(TreeTest, Queries) {
    SampleTree t = Build();
    EXPECT_EQ(t.root->CountIDUs(), 2);
    EXPECT_EQ(t.header->CountIDUs(), 1);
    EXPECT_EQ(t.idu1->CountIDUs(), 1);
    EXPECT_TRUE(t.root->Contains(t.idu2));
    // Contains also counts the node itself.
    EXPECT_TRUE(t.idu2->Contains(t.idu2));
    EXPECT_FALSE(t.header->Contains(t.idu1));
    EXPECT_EQ(t.root->FindByName("S_IDU2"), t.idu2);
    // Name lookup is case sensitive and only searches the subtree below the node.
    EXPECT_EQ(t.root->FindByName("s_idu2"), nullptr);
    EXPECT_EQ(t.header->FindByName("S_IDU1"), nullptr);
    // Pre-order: root, joint, idu1, header, idu2, outlets…
    EXPECT_EQ(t.root->NextAfter(t.root), t.joint);
    EXPECT_EQ(t.root->NextAfter(t.idu1), t.header);
    EXPECT_EQ(t.root->NextAfter(t.header), t.idu2);
    CDeviceNode* last = t.header->m_childList.back().get();
    // At the last node in pre-order, NextAfter returns that node itself rather than wrapping
    // around or returning null.
    EXPECT_EQ(t.root->NextAfter(last), last);

    EXPECT_FALSE(t.root->HasEmptyOutlet());
    EXPECT_TRUE(t.header->m_childList[1]->HasEmptyOutlet());
    EXPECT_FALSE(t.header->HasEmptyOutlet());  // only outdoor units look at their outlets
    CSubAirConditionSystem* fresh = NewSubsystem("F");
    // A fresh subsystem's root has only an empty outlet.
    EXPECT_TRUE(fresh->m_pRoot->HasEmptyOutlet());
}

TEST_F(TreeTest, MarkReselectFlagsIndoorUnitsBelowAndTheRoot) {
    SampleTree t = Build();
    for (CDeviceNode* n : AllNodes(t.root)) n->m_bReselect = 0;
    // Called on an indoor unit, MarkReselect(0) leaves that unit's own flag alone and sets the
    // root's; called on the joint, it flags each indoor unit below.
    t.idu2->MarkReselect(0);
    EXPECT_EQ(t.idu2->m_bReselect, 0);
    EXPECT_EQ(t.root->m_bReselect, 1);
    EXPECT_EQ(t.idu1->m_bReselect, 0);
    t.joint->MarkReselect(0);
    EXPECT_EQ(t.idu1->m_bReselect, 1);
    EXPECT_EQ(t.idu2->m_bReselect, 1);
    EXPECT_EQ(t.joint->m_bReselect, 0);  // not an indoor unit
}

TEST_F(TreeTest, DeletingReleasesNamesAndClearChildrenEmptiesTheList) {
    SampleTree t = Build();
    ASSERT_TRUE(List().IsNameUsed("S_IDU2"));
    // Deleting the header releases its name and every name in its subtree; the sibling's name
    // stays registered.
    ASSERT_TRUE(t.joint->DeleteChild(t.header));
    EXPECT_FALSE(List().IsNameUsed("S_Branch2"));
    EXPECT_FALSE(List().IsNameUsed("S_IDU2"));
    EXPECT_TRUE(List().IsNameUsed("S_IDU1"));
    EXPECT_EQ(t.joint->m_childList.size(), 1u);
    // ClearChildren releases every name below the root but keeps the root's own name.
    t.root->ClearChildren();
    EXPECT_TRUE(t.root->m_childList.empty());
    EXPECT_FALSE(List().IsNameUsed("S_IDU1"));
    EXPECT_TRUE(List().IsNameUsed("S_ODU"));
    CDeviceNode stranger;
    // A node that is not a child is not deleted, and false is returned.
    EXPECT_FALSE(t.root->DeleteChild(&stranger));
}

TEST_F(TreeTest, ResetToEmptyClearsValuesButKeepsBoxAndPipe) {
    SampleTree t = Build();
    t.idu1->SetModel("IDU-28");
    t.idu1->SetLength(8.0);
    t.idu1->m_dArea = 20.0;
    t.idu1->m_strRoom = "Office";
    const CRect box = t.idu1->m_rcNode;
    // ResetToEmpty clears kind, model, pipe values, room data and name, but keeps the box, the
    // pipe object and the subsystem, so the outlet can be reused in place.
    t.idu1->ResetToEmpty();
    EXPECT_EQ(t.idu1->m_nKind, NODE_EMPTY);
    EXPECT_EQ(t.idu1->GetModel(), "");
    EXPECT_EQ(t.idu1->GetLength(), 0.0);
    EXPECT_EQ(t.idu1->m_dArea, 0.0);
    EXPECT_EQ(t.idu1->m_strRoom, "");
    EXPECT_EQ(t.idu1->m_strName, "");
    EXPECT_EQ(t.idu1->m_rcNode, box);
    EXPECT_TRUE(t.idu1->m_pPipe);
    EXPECT_EQ(t.idu1->m_strSubsystem, "S");
}

TEST_F(TreeTest, SwitchBoxOfHeatRecoveryUnits) {
    Settings().m_nSystemType = 3;
    CSubAirConditionSystem* sub = NewSubsystem("H");
    CDeviceNode* idu = sub->m_pRoot->m_childList[0].get();
    idu->MakeIDU("", 0);
    const CRect before = idu->m_rcNode;
    const CRect pipeBefore = idu->m_pPipe->m_rcNode;
    // Adding a box shifts the unit 100 to the right and puts the 30-wide box between the pipe's
    // right end and the unit, leaving the pipe in place; the switch-box counter advances to 2.
    CDeviceNode* box = idu->AddSwitchBox("CHS22");
    EXPECT_EQ(idu->m_rcNode.left, before.left + 100);
    EXPECT_EQ(idu->m_pPipe->m_rcNode, pipeBefore);
    EXPECT_EQ(box->m_nKind, NODE_CHS);
    EXPECT_EQ(box->m_pParent, idu);
    EXPECT_EQ(box->m_rcNode, (CRect{pipeBefore.right, idu->m_rcNode.top, pipeBefore.right + 30, idu->m_rcNode.bottom}));
    EXPECT_EQ(box->m_strName, "Cool-Heat1");
    EXPECT_EQ(box->GetModel(), "CHS22");
    EXPECT_EQ(m_doc->m_nNextChsNo, 2);
    EXPECT_EQ(List().FindNode("Cool-Heat1"), box);
}

TEST_F(TreeTest, SnapshotCopyTakesEverythingButChildren) {
    SampleTree t = Build();
    t.joint->SetLength(9.0);
    t.joint->SetModel("FQ01");
    CDeviceNode snapshot(m_doc.get());
    // CopyFrom copies the values and the id and gives the copy its own branch info and pipe
    // objects, but no children.
    snapshot.CopyFrom(*t.joint);
    EXPECT_EQ(snapshot.m_nNodeId, t.joint->m_nNodeId);
    EXPECT_EQ(snapshot.m_rcNode, t.joint->m_rcNode);
    EXPECT_EQ(snapshot.m_strName, "S_Branch1");
    EXPECT_EQ(snapshot.GetModel(), "FQ01");
    EXPECT_EQ(snapshot.GetLength(), 9.0);
    ASSERT_TRUE(snapshot.m_pBranchInfo);
    EXPECT_NE(snapshot.m_pBranchInfo.get(), t.joint->m_pBranchInfo.get());
    EXPECT_NE(snapshot.m_pPipe.get(), t.joint->m_pPipe.get());
    EXPECT_TRUE(snapshot.m_childList.empty());
    // A snapshot is not a live node: the register still points at the tree.
    EXPECT_EQ(List().FindNode("S_Branch1"), t.joint);
}

TEST_F(TreeTest, DeepCopyRestoresASubtree) {
    SampleTree t = Build();
    CDeviceNode before(m_doc.get());
    // DeepCopyFrom copies the whole subtree, so the snapshot holds both indoor units.
    before.DeepCopyFrom(*t.joint);
    ASSERT_EQ(before.CountIDUs(), 2);

    // Change the live tree, then restore it the way undo does.
    t.joint->ClearChildren();
    t.joint->ResetToEmpty();
    // Release, copy, then register: this order leaves the register pointing at the new live nodes
    // and not at the snapshot's nodes.
    t.joint->ReleaseSubtreeNames();
    t.joint->DeepCopyFrom(before);
    t.joint->RegisterSubtreeNames();
    EXPECT_EQ(t.joint->m_nKind, NODE_BRANCH2);
    EXPECT_EQ(t.root->CountIDUs(), 2);
    CDeviceNode* idu2 = t.root->FindByName("S_IDU2");
    ASSERT_TRUE(idu2);
    EXPECT_EQ(List().FindNode("S_IDU2"), idu2);
    // Parent links inside the restored subtree point into the live tree, and each pipe's parent is
    // its own node.
    EXPECT_EQ(idu2->m_pParent->m_pParent, t.joint);
    EXPECT_EQ(idu2->m_pPipe->m_pParent, idu2);
}

TEST_F(TreeTest, CopySubtreeMakesUniqueNamesAndShiftsBoxes) {
    SampleTree t = Build();
    t.header->SetLength(4.0);
    t.idu2->SetModel("IDU-28");
    CDeviceNode* target = t.header->m_childList[1].get();
    // dx and dy are the offset from the target to the header, and the copy shifts boxes back by
    // them; for example, with header.left 200 and target.left 260, dx is -60 and the copy lands at
    // 260.
    const int dx = t.header->m_rcNode.left - target->m_rcNode.left;
    const int dy = t.header->m_rcNode.top - target->m_rcNode.top;
    target->CopySubtreeFrom(*t.header, dx, dy);
    EXPECT_EQ(target->m_rcNode.left, t.header->m_rcNode.left - dx);
    EXPECT_EQ(target->m_strName, "S_Branch2#0");
    EXPECT_EQ(target->m_nKind, NODE_HEADER4);
    EXPECT_EQ(target->GetLength(), 4.0);
    ASSERT_EQ(target->m_childList.size(), 4u);
    CDeviceNode* copied = target->m_childList[0].get();
    EXPECT_EQ(copied->m_strName, "S_IDU2#0");
    EXPECT_EQ(copied->GetModel(), "IDU-28");
    EXPECT_EQ(copied->m_pParent, target);
    EXPECT_EQ(copied->m_rcNode.top, t.idu2->m_rcNode.top - dy);
    EXPECT_EQ(copied->m_pPipe->m_rcNode.left, t.idu2->m_pPipe->m_rcNode.left - dx);
    EXPECT_EQ(target->m_childList[1]->m_strName, "");  // empty outlets stay unnamed
    EXPECT_EQ(List().FindNode("S_IDU2#0"), copied);
    // The suffix on its own is not registered as a name.
    EXPECT_FALSE(List().IsNameUsed("#0"));
}

TEST_F(TreeTest, CopyNamesStayUniqueBeyondNinetyNine) {
    SampleTree t = Build();
    CDeviceNode dummy;
    // With #0 through #98 taken, MakeCopyName returns the first free number, #99.
    for (int k = 0; k <= 98; ++k) List().RegisterName("S_IDU1#" + std::to_string(k), &dummy);
    EXPECT_EQ(t.idu1->MakeCopyName("S_IDU1"), "S_IDU1#99");
}

TEST_F(TreeTest, HeatRecoveryCopiesMoveIndoorUnitsLeftOfTheirPipe) {
    Settings().m_nSystemType = 3;
    CSubAirConditionSystem* sub = NewSubsystem("H");
    CDeviceNode* joint = sub->m_pRoot->m_childList[0].get();
    joint->MakeBranch(NODE_BRANCH2, 166);
    CDeviceNode* idu = joint->m_childList[0].get();
    idu->MakeIDU("", 0);
    idu->m_dChsLength = 3.0;
    CDeviceNode* box = idu->AddSwitchBox("CHS22");
    box->SetLength(6.0);
    CDeviceNode* target = joint->m_childList[1].get();
    // In a heat-recovery system the copied unit is placed 100 left of the source unit while its
    // pipe keeps the source pipe's box; the switch-box child gets a suffixed name but no length.
    target->CopySubtreeFrom(*idu, 0, 0);
    EXPECT_EQ(target->m_rcNode.left, idu->m_rcNode.left - 100);
    EXPECT_EQ(target->m_pPipe->m_rcNode, idu->m_pPipe->m_rcNode);
    EXPECT_EQ(target->m_dChsLength, 3.0);
    ASSERT_EQ(target->m_childList.size(), 1u);
    EXPECT_EQ(target->m_childList[0]->m_strName, "Cool-Heat1#0");
    EXPECT_EQ(target->m_childList[0]->GetLength(), 0.0);  // switch boxes copy no pipe values
}

TEST_F(TreeTest, MoveByCarriesTheSubtreeAndCanKeepThePipe) {
    SampleTree t = Build();
    const CRect header = t.header->m_rcNode, idu2 = t.idu2->m_rcNode, pipe = t.header->m_pPipe->m_rcNode;
    const CRect idu2Pipe = t.idu2->m_pPipe->m_rcNode;
    // With the last argument true the header moves by (10,20) and its top label ends at the new
    // top, while its own pipe ends up 90 left of where it was.
    t.header->MoveBy(10, 20, true);
    EXPECT_EQ(t.header->m_rcNode.left, header.left + 10);
    EXPECT_EQ(t.header->m_rcTopLabel.bottom, header.top + 20);
    EXPECT_EQ(t.header->m_pPipe->m_rcNode.left, pipe.left - 90);
    EXPECT_EQ(t.idu2->m_rcNode.top, idu2.top + 20);
    EXPECT_EQ(t.idu2->m_pPipe->m_rcNode.left, idu2Pipe.left + 10);  // children never keep their pipe back
}

TEST_F(TreeTest, RestoringASnapshotBringsBackTheSubtreeAndItsNames) {
    SampleTree t = Build();
    CDeviceNode before(m_doc.get());
    before.DeepCopyFrom(*t.header);
    m_context->SetSelectedNode(t.idu2);
    t.header->ClearChildren();  // the edit
    EXPECT_EQ(m_context->SelectedNode(), nullptr);  // never left pointing into deleted nodes
    EXPECT_FALSE(List().IsNameUsed("S_IDU2"));

    // RestoreSnapshot locates the live node matching the snapshot, rebuilds its subtree and names,
    // and keeps the live parent link.
    CDeviceNode* restored = t.sub->RestoreSnapshot(before);
    ASSERT_EQ(restored, t.header);
    ASSERT_EQ(t.header->m_childList.size(), 4u);
    EXPECT_EQ(List().FindNode("S_IDU2"), t.header->m_childList[0].get());
    EXPECT_EQ(t.header->m_pParent, t.joint);

    CDeviceNode gone(m_doc.get());
    // A snapshot that matches no node in the subsystem restores nothing and returns null.
    EXPECT_EQ(t.sub->RestoreSnapshot(gone), nullptr);
}
