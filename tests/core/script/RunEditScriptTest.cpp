#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "EditScriptFixture.h"
#include "model/SubsystemDialogs.h"
#include "model/TBoxBitMap.h"

namespace {

// A joint J1 on the outdoor unit's outlet with the indoor unit "Lobby" on its second outlet.
constexpr const char* kBase =
    "select root outlet 1\n"
    "add branch length 5 elbows 1 name J1\n"
    "select outlet 2\n"
    "add unit Duct model KLT-D22W/Na-M length 4 elbows 2 height 3 area 12 room Office name Lobby\n";

}  // namespace

// Joints placed by a script stand where the diagram rules put them: the first joint's outlets at
// (388, 219) and (388, 274); a second joint on its first outlet pushes its second outlet to (388, 398).
TEST_F(EditScriptTest, BuildsATreeOfJointsAndUnitsWhereTheDiagramPutsThem) {
    RunOk("subsystem S\n"
          "select root outlet 1\n"
          "add branch length 5 elbows 1 name J1\n"
          "select J1 outlet 1\n"
          "add branch length 3\n"
          "select J1 outlet 2\n"
          "add unit Duct model KLT-D22W/Na-M length 4 elbows 2 height 3 area 12 room Office name Lobby\n"
          "select S_Branch1 outlet 1\n"
          "add unit FourWayCassette model KLT-Q4-56W/Na-M length 2 load 4.5\n");
    CDeviceNode* j1 = Node("J1");
    ASSERT_NE(j1, nullptr);
    EXPECT_EQ(j1, Child(Root(), 0));
    EXPECT_EQ(j1->m_nKind, NODE_BRANCH2);
    EXPECT_EQ(j1->GetLength(), 5.0);
    EXPECT_EQ(j1->GetElbows(), 1);
    CDeviceNode* second = Child(j1, 0);
    EXPECT_EQ(second->GetName(), "S_Branch1");
    EXPECT_EQ(second->m_rcNode, (CRect{388, 219, 448, 239}));
    EXPECT_EQ(Child(second, 0)->m_rcNode, (CRect{568, 274, 628, 294}));
    EXPECT_EQ(Child(second, 1)->m_rcNode, (CRect{568, 329, 628, 349}));
    EXPECT_EQ(Child(j1, 1)->m_rcNode, (CRect{388, 398, 448, 418}));

    // The units hold what their dialog took, with the model's pipe sizes and the outdoor unit's codes.
    CDeviceNode* lobby = Child(j1, 1);
    EXPECT_EQ(lobby->GetName(), "Lobby");
    EXPECT_EQ(lobby->m_nKind, NODE_IDU);
    EXPECT_EQ(lobby->GetType(), "Duct");
    EXPECT_EQ(lobby->m_nBitmapId, 160);
    EXPECT_EQ(lobby->GetModel(), "KLT-D22W/Na-M");
    EXPECT_EQ(lobby->GetLength(), 4.0);
    EXPECT_EQ(lobby->GetElbows(), 2);
    EXPECT_EQ(lobby->m_dHeightDiff, 3.0);
    EXPECT_EQ(lobby->m_nSelectMode, 0);
    EXPECT_EQ(lobby->m_dArea, 12.0);
    EXPECT_EQ(lobby->GetRoom(), "Office");
    EXPECT_GT(lobby->m_dLoad, 1.92);  // 160 W/m² × 12 m², corrected for the pipe run
    EXPECT_GT(lobby->m_dEquivLength, 9.0);
    EXPECT_EQ(lobby->m_pPipe->m_dDia1, 9.52);
    EXPECT_EQ(lobby->m_pPipe->m_dDia2, 6.35);
    EXPECT_EQ(lobby->GetSystemCode(), Root()->GetSystemCode());
    EXPECT_EQ(lobby->m_bReselect, 0);
    CDeviceNode* cassette = Child(second, 0);
    EXPECT_EQ(cassette->GetName(), "S_IDU1");
    EXPECT_EQ(cassette->m_nSelectMode, 1);
    EXPECT_EQ(cassette->m_dLoad, 4.5);
    EXPECT_EQ(cassette->m_nBitmapId, 158);

    EXPECT_EQ(List().FindNode("Lobby"), lobby);
    EXPECT_EQ(m_sub->m_history.Count(), 4u);
    EXPECT_EQ(m_editor->Selected(), cassette);
    // The other subsystem is untouched, and the script leaves the dialogs as it found them.
    EXPECT_EQ(List().FindSubsystem("Other")->m_pRoot->CountIDUs(), 0);
    EXPECT_EQ(m_editor->Dialogs(), nullptr);
}

TEST_F(EditScriptTest, InsertReplaceRenameAndPipeGoThroughTheirDialogs) {
    RunOk(kBase);
    RunOk("select Lobby\n"
          "insert length 2 elbows 1 name J9\n");
    CDeviceNode* j9 = Node("J9");
    ASSERT_NE(j9, nullptr);
    EXPECT_EQ(j9, Child(Node("J1"), 1));
    EXPECT_EQ(Child(j9, 0)->GetName(), "Lobby");
    EXPECT_EQ(j9->GetLength(), 2.0);
    EXPECT_EQ(j9->GetElbows(), 1);
    EXPECT_EQ(m_editor->Selected(), j9);

    RunOk("select Lobby\nreplace WallMounted\n");
    CDeviceNode* lobby = Node("Lobby");
    EXPECT_EQ(lobby->GetType(), "WallMounted");
    EXPECT_EQ(lobby->m_nBitmapId, 162);
    EXPECT_EQ(lobby->m_bReselect, 1);
    EXPECT_EQ(lobby->GetModel(), "KLT-D22W/Na-M");  // waits for re-selection

    // Joints are renamed through the branch dialog, units through the indoor dialog; the register follows.
    RunOk("select J9\nrename \"Junction 9\"\nselect Lobby\nrename \"Lobby west\"\n");
    EXPECT_EQ(j9->GetName(), "Junction 9");
    EXPECT_EQ(List().FindNode("Junction 9"), j9);
    EXPECT_FALSE(List().IsNameUsed("J9"));
    EXPECT_EQ(lobby->GetName(), "Lobby west");
    EXPECT_EQ(List().FindNode("Lobby west"), lobby);
    EXPECT_FALSE(List().IsNameUsed("Lobby"));
    // A rename alone changes no value: the unit is not waiting for re-selection any more.
    EXPECT_EQ(lobby->m_bReselect, 0);

    // A changed pipe marks the units for re-selection; an unchanged one does not.
    Root()->m_bReselect = 0;
    RunOk("select \"Junction 9\"\npipe elbows 1\n");
    EXPECT_EQ(lobby->m_bReselect, 0);
    EXPECT_EQ(Root()->m_bReselect, 0);
    RunOk("select \"Junction 9\"\npipe length 7 elbows 3\n");
    EXPECT_EQ(j9->GetLength(), 7.0);
    EXPECT_EQ(j9->GetElbows(), 3);
    EXPECT_EQ(lobby->m_bReselect, 1);
    EXPECT_EQ(Root()->m_bReselect, 1);
    lobby->m_bReselect = 0;
    Root()->m_bReselect = 0;
    RunOk("select \"Lobby west\"\npipe length 6\n");
    EXPECT_EQ(lobby->GetLength(), 6.0);
    EXPECT_EQ(lobby->GetElbows(), 2);
    EXPECT_EQ(lobby->m_bReselect, 1);
    EXPECT_EQ(Root()->m_bReselect, 1);
}

TEST_F(EditScriptTest, CopyCutPasteDeleteUndoAndRedo) {
    RunOk(kBase);
    RunOk("select Lobby\ncopy\nselect J1 outlet 1\npaste\n");
    CDeviceNode* copy = Node("Lobby#0");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy, Child(Node("J1"), 0));
    EXPECT_EQ(copy->GetModel(), "KLT-D22W/Na-M");
    // The paste's information box is no refusal; it reaches the message service installed before.
    EXPECT_EQ(m_messages.TextIds().back(), 245);

    // Delete keeps the unit downstream by default: with one used outlet left the unit takes the joint's place.
    RunOk("select Lobby#0\ndelete all\nselect J1\ndelete\n");
    EXPECT_EQ(Node("J1"), nullptr);
    EXPECT_EQ(Node("Lobby"), Child(Root(), 0));
    EXPECT_EQ(Node("Lobby#0"), nullptr);

    RunOk("select Lobby\ncut\n");
    EXPECT_EQ(Child(Root(), 0)->m_nKind, NODE_EMPTY);
    EXPECT_FALSE(List().IsNameUsed("Lobby"));
    RunOk("select root outlet 1\npaste\n");
    EXPECT_EQ(Child(Root(), 0)->GetName(), "Lobby#0");

    // Undo and redo walk the history of the subsystem.
    RunOk("undo\nundo\n");
    EXPECT_EQ(Node("Lobby"), Child(Root(), 0));
    RunOk("redo\n");
    EXPECT_EQ(Child(Root(), 0)->m_nKind, NODE_EMPTY);
    RunOk("undo\nselect Lobby\ndelete all\n");
    EXPECT_EQ(Root()->CountIDUs(), 0);
    EXPECT_FALSE(Run("redo"));
    EXPECT_EQ(m_error.m_strMessage, "nothing to redo");
}

// A value the dialog refuses stops the script at its line with the dialog's message; the lines
// after it do not run.
TEST_F(EditScriptTest, DialogRefusalsStopWithTheDialogsMessage) {
    struct CCase { const char* m_szSetUp; const char* m_szScript; int m_nLine; int m_nTextId; bool m_bJ1WithoutPipe = false; };
    const CCase cases[] = {
        {"", "select root outlet 1\nadd branch elbows 2", 2, 117},
        {"", "select root outlet 1\nadd branch length 0", 2, 117},
        {kBase, "select J1 outlet 1\nadd branch length 3 name Lobby", 2, 128},
        {kBase, "select J1\nrename Lobby", 2, 128},
        {kBase, "select J1\npipe length 0", 2, 117},
        // The inserted joint has no pipe yet: its dialog needs a length.
        {kBase, "select Lobby\ninsert elbows 1", 2, 117},
        {kBase, "select J1 outlet 1\nadd unit Duct model KLT-D22W/Na-M load 2", 2, 117},
        {kBase, "select J1 outlet 1\nadd unit Duct model KLT-D22W/Na-M length 3 load 2 name J1", 2, 128},
        {kBase, "select Lobby\nrename J1", 2, 128},
        {kBase, "select Lobby\npipe length 0", 2, 117},
        // A unit below a joint without a pipe length (from a file): the calculation refuses the path.
        {kBase, "select J1 outlet 1\nadd unit Duct model KLT-D22W/Na-M length 3 load 2", 2, 117, true},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(std::string(c.m_szSetUp) + "---\n" + c.m_szScript);
        MakeProject(kHeatPumpRange);
        RunOk(c.m_szSetUp);
        if (c.m_bJ1WithoutPipe) Node("J1")->SetLength(0);
        EXPECT_FALSE(Run(std::string(c.m_szScript) + "\nsubsystem Other"));
        EXPECT_EQ(m_error.m_nLine, c.m_nLine);
        EXPECT_EQ(m_error.m_nTextId, c.m_nTextId);
        EXPECT_EQ(m_error.m_strMessage, m_context->Text(c.m_nTextId));
        EXPECT_EQ(m_context->CurrentSubsystem(), m_sub);
    }
}

// Renaming a joint whose name the register does not hold for it is refused with 225, as OK in
// the branch dialog refuses it.
TEST_F(EditScriptTest, RenameOfAnUnregisteredJointIsRefused) {
    RunOk(kBase);
    List().ReleaseName("J1");
    EXPECT_FALSE(Run("select J1\nrename J2"));
    EXPECT_EQ(m_error.m_nLine, 2);
    EXPECT_EQ(m_error.m_nTextId, 225);
    EXPECT_EQ(Node("J1")->GetName(), "J1");
}

// Lines the editor cannot carry out: an unknown subsystem or node, a disabled command, a value no
// dialog would offer. Each message says why.
TEST_F(EditScriptTest, FaultsOfTheScriptNameTheirLine) {
    struct CCase { const char* m_szScript; int m_nLine; const char* m_szMessage; };
    const CCase cases[] = {
        {"subsystem Nope", 1, "the project has no subsystem \"Nope\""},
        {"select Nobody", 1, "subsystem \"S\" has no unit or joint named \"Nobody\""},
        {"select Other_ODU", 1, "\"Other_ODU\" is in subsystem \"Other\"; choose it first with: subsystem \"Other\""},
        {"select root outlet 3", 1, "the outdoor unit \"S_ODU\" has no outlet 3 (it has 1)"},
        {"select root\nadd branch length 5", 2, "add branch needs an empty outlet selected, not the outdoor unit \"S_ODU\""},
        {"select root outlet 1\ndelete", 2, "delete does not apply to an empty outlet of \"S_ODU\""},
        {"select root outlet 1\ncopy", 2, "copy does not apply to an empty outlet of \"S_ODU\""},
        {"select root outlet 1\npipe length 3", 2, "pipe does not apply to an empty outlet of \"S_ODU\""},
        {"select root outlet 1\ninsert length 3", 2, "insert does not apply to an empty outlet of \"S_ODU\""},
        {"paste", 1, "nothing has been copied"},
        {"undo", 1, "nothing to undo"},
        {"redo", 1, "nothing to redo"},
        {"select root outlet 1\nreplace Duct", 2, "replace needs an indoor unit selected, not an empty outlet of \"S_ODU\""},
        {"select root outlet 1\nadd unit \"Compact cassette(Heat recovery series)\" model KLT-QR22WR/Na-M length 3 load 2",
         2, "indoor type Compact cassette(Heat recovery series) is not offered for the project's range"},
        {"select root outlet 1\nadd unit Duct model NOPE length 3 load 2", 2, "unknown indoor model \"NOPE\""},
        {"select root outlet 1\nadd unit FourWayCassette model KLT-D22W/Na-M length 3 load 2", 2,
         "\"KLT-D22W/Na-M\" is a Duct model, not FourWayCassette"},
        {"select root outlet 1\nadd unit Duct model KLT-D22W/Na-M length 3 area 2 room Garage", 2, "unknown room type \"Garage\""},
        {"select root outlet 1\nadd unit Duct model KLT-D22W/Na-M length 3 load 2 box-length 2", 2,
         "box-length and box-elbows belong to heat-recovery projects"},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_szScript);
        MakeProject(kHeatPumpRange);
        EXPECT_FALSE(Run(c.m_szScript));
        EXPECT_EQ(m_error.m_nLine, c.m_nLine);
        EXPECT_EQ(m_error.m_strMessage, c.m_szMessage);
        EXPECT_EQ(m_error.m_nTextId, -1);
    }
    // Without a current subsystem only "subsystem" helps.
    m_doc->SetCurrentSubsystem(nullptr);
    EXPECT_FALSE(Run("\nselect root"));
    EXPECT_EQ(m_error.m_nLine, 2);
    EXPECT_EQ(m_error.m_strMessage, "no subsystem is chosen; start with: subsystem NAME");
    RunOk("subsystem Other\nselect root outlet 1\nadd branch length 2");
    EXPECT_EQ(List().FindSubsystem("Other")->m_pRoot->m_childList.front()->m_nKind, NODE_BRANCH2);
}

// The indoor dialog remembers its selection mode in the settings file; a script does not touch it.
TEST_F(EditScriptTest, LeavesTheProgramSettingsAlone) {
    const std::string strMode = m_context->Settings().GetIDUSelectorBy();
    RunOk("select root outlet 1\nadd unit Duct model KLT-D22W/Na-M length 3 load 2");
    EXPECT_EQ(Child(Root(), 0)->m_nSelectMode, 1);
    EXPECT_EQ(m_context->Settings().GetIDUSelectorBy(), strMode);
    EXPECT_FALSE(std::filesystem::exists(m_context->Settings().GetSettingsPath()));
}

TEST_F(EditScriptTest, HeatRecoveryUnitsGetSwitchBoxesAndKeepTheirDownstreamUnits) {
    MakeProject(kHeatRecoveryRange);
    RunOk("select root outlet 1\n"
          "add branch length 10 name J1\n"
          "select J1 outlet 1\n"
          "add unit Duct model KLT-D28WR/Na-M length 3 load 2.5 box-length 2 box-elbows 1 name A\n"
          "select J1 outlet 2\n"
          "add unit FourWayCassette model KLT-Q4-36WR/Na-M length 4 load 3 box-length 3 name B\n");
    CDeviceNode* a = Node("A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->m_dChsLength, 2.0);
    EXPECT_EQ(a->m_nChsElbows, 1);
    ASSERT_EQ(a->m_childList.size(), 1u);
    EXPECT_EQ(Child(a, 0)->m_nKind, NODE_CHS);
    EXPECT_EQ(Child(a, 0)->GetName(), "Cool-Heat1");
    EXPECT_EQ(Child(Node("B"), 0)->GetName(), "Cool-Heat2");
    EXPECT_EQ(a->m_rcNode.left, 388 + 100);  // right of its switch box, which stands on the outlet

    struct CCase { const char* m_szScript; int m_nTextId; const char* m_szMessage; };
    const CCase refused[] = {
        {"select J1 outlet 1\nadd unit Duct model KLT-D28WR/Na-M length 3 load 2", 234, nullptr},
        {"select J1 outlet 1\nadd unit Duct model KLT-D28WR/Na-M length 3 load 2 box-length 12", 235, nullptr},
        {"select B\ncut", -1, "cut is not available in heat-recovery projects"},
    };
    RunOk("select A\ndelete all\n");  // a unit: its outlet is emptied either way
    for (const CCase& c : refused) {
        SCOPED_TRACE(c.m_szScript);
        EXPECT_FALSE(Run(c.m_szScript));
        EXPECT_EQ(m_error.m_nLine, 2);
        EXPECT_EQ(m_error.m_nTextId, c.m_nTextId);
        if (c.m_szMessage) EXPECT_EQ(m_error.m_strMessage, c.m_szMessage);
        else EXPECT_EQ(m_error.m_strMessage.rfind(m_context->Text(c.m_nTextId), 0), 0u) << m_error.m_strMessage;
    }
    // Heat recovery always keeps the unit downstream, even when the line asks for everything.
    RunOk("select J1\ndelete all\n");
    EXPECT_EQ(Node("J1"), nullptr);
    EXPECT_EQ(Node("B"), Child(Root(), 0));
    EXPECT_EQ(Child(Node("B"), 0)->GetName(), "Cool-Heat2");
}

// A name typed earlier may be one the counter reaches later: the counter passes over it, so no two
// units share a name.
TEST_F(EditScriptTest, AutomaticNamesPassOverTypedOnes) {
    RunOk("select root outlet 1\nadd branch length 5 name S_Branch1\n"
          "select S_Branch1 outlet 1\nadd branch length 3\n"
          "select S_Branch2 outlet 1\nadd unit Duct model KLT-D28W/Na-M length 3 load 2.5 name S_IDU1\n"
          "select S_Branch2 outlet 2\nadd unit Duct model KLT-D28W/Na-M length 3 load 2.5");
    CDeviceNode* first = Child(Root(), 0);
    CDeviceNode* second = Child(first, 0);
    EXPECT_EQ(first->GetName(), "S_Branch1");
    EXPECT_EQ(second->GetName(), "S_Branch2");
    EXPECT_EQ(Child(second, 0)->GetName(), "S_IDU1");
    EXPECT_EQ(Child(second, 1)->GetName(), "S_IDU2");
    for (CDeviceNode* node : {first, second, Child(second, 0), Child(second, 1)})
        EXPECT_EQ(List().FindNode(node->GetName()), node) << node->GetName();
}

// System > Modify renames the subsystem outside the history: undo and redo bring back the tree but
// not the old name, and units added afterwards are named after the new one.
TEST_F(EditScriptTest, UndoAfterARenamedSubsystemKeepsTheNewName) {
    class CAnswer : public CSubsystemNameDialog {
    public:
        bool AskName(std::string& strName) override {
            strName = "T";
            return true;
        }
    } answer;
    RunOk("select root outlet 1\nadd branch length 5 name J1");
    ASSERT_TRUE(List().ModifySubsystem(&answer));
    ASSERT_EQ(m_sub->m_strName, "T");
    std::function<void(const CDeviceNode&)> expectT = [&](const CDeviceNode& node) {
        EXPECT_EQ(node.m_strSubsystem, "T") << node.GetName();
        if (node.m_pPipe) {
            EXPECT_EQ(node.m_pPipe->m_strSubsystem, "T") << node.GetName();
        }
        for (const auto& child : node.m_childList) expectT(*child);
    };
    for (const char* step : {"undo", "redo", "undo"}) {
        SCOPED_TRACE(step);
        RunOk(step);
        expectT(*Root());
    }
    RunOk("select root outlet 1\nadd branch length 5");
    EXPECT_EQ(Child(Root(), 0)->GetName().rfind("T_Branch", 0), 0u) << Child(Root(), 0)->GetName();
}
