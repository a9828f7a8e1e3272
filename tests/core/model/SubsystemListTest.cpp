/*
 * Exercises the subsystem list (CAirConditionSystem) and the document around it. Covered here:
 * adding, renaming, removing and copying subsystems, automatic outdoor names, the register from
 * system codes to subsystem names, catalogue records cached through a replaceable loader, and
 * clearing the document. The fixture's m_dialog returns queued answers and records the defaults it
 * offered, and m_messages records each message shown, so tests check both what was created and
 * what the user would have seen. Records reach the list only through the loader set on the
 * context, and board counts read only records that are already cached.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>

#include "ModelFixture.h"
#include "catalogue/RecordLoader.h"
#include "model/SubsystemCommands.h"

TEST_F(ModelTest, FirstSubsystemAfterTheWizardIsSystem1WithoutAsking) {
    Settings().ApplyRangeParameters("50Hz,R410A,T1,Kt,Heat Pump");
    // The first subsystem after the wizard uses the pending slot: no dialog is shown and the
    // pending value is cleared, so the next add asks for a name.
    CSubAirConditionSystem* first = List().AddSubsystem();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->m_strName, "System1");
    EXPECT_TRUE(m_dialog.m_offered.empty());
    EXPECT_EQ(Settings().m_strPendingFirst, "");

    m_dialog.m_answers = {"Second"};
    // The second add offers a default in the dialog and takes the queued answer; the new subsystem
    // becomes current and its tab item is appended after the first.
    CSubAirConditionSystem* second = List().AddSubsystem();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->m_strName, "Second");
    EXPECT_EQ(m_dialog.m_offered.size(), 1u);
    EXPECT_EQ(m_doc->GetCurrentSubsystem(), second);
    ASSERT_EQ(m_doc->m_subsystemImageItemList.size(), 2u);
    EXPECT_EQ(m_doc->m_subsystemImageItemList[1]->m_strName, "Second");
    EXPECT_EQ(m_doc->m_subsystemImageItemList[1]->m_nBitmapId, 175);
}

TEST_F(ModelTest, EmptyTakenOrMultiLineNamesAreRefusedAndCreateNothing) {
    NewSubsystem("A");
    // An empty answer and a name already in use are both refused with message text 319, and
    // nothing is added.
    for (const char* answer : {"", "A"}) {
        m_dialog.m_answers = {answer};
        EXPECT_EQ(List().AddSubsystem(), nullptr) << answer;
    }
    EXPECT_EQ(m_messages.TextIds(), (std::vector<int>{319, 319}));
    EXPECT_EQ(m_messages.m_messages[0].m_nCaptionId, 85);
    EXPECT_EQ(List().m_subsystemList.size(), 1u);
    // Cancel: nothing and no message.
    EXPECT_EQ(List().AddSubsystem(), nullptr);
    EXPECT_EQ(m_messages.m_messages.size(), 2u);
    // A name of more than one line, or with another control character, gets text 328.
    for (const char* answer : {"B\n_erase _all", "B\x01", "B\t"}) {
        m_messages.m_messages.clear();
        m_dialog.m_answers = {answer};
        EXPECT_EQ(List().AddSubsystem(), nullptr) << answer;
        EXPECT_EQ(m_messages.TextIds(), std::vector<int>{328}) << answer;
        // The same check guards renaming, so ModifySubsystem refuses these names too.
        m_dialog.m_answers = {answer};
        EXPECT_FALSE(List().ModifySubsystem()) << answer;
    }
    // After all the refusals the existing subsystem is unchanged.
    EXPECT_EQ(List().FindSubsystem("A")->m_strName, "A");
}

// The outdoor unit's automatic name skips names in use, as the other automatic names do: two nodes
// of one name could not be told apart by anything that goes by names.
TEST_F(ModelTest, AutomaticOutdoorNamesSkipNamesInUse) {
    CSubAirConditionSystem* a = NewSubsystem("A");
    a->m_pRoot->m_childList[0]->MakeIDU("", 0);
    CDeviceNode* unit = a->m_pRoot->m_childList[0].get();
    unit->RenameNode("B_ODU");
    // B_ODU and B_ODU2 are now both taken, so the root of the new subsystem B skips past them to
    // B_ODU3.
    NewSubsystem("B_ODU2")->m_pRoot->RenameNode("B_ODU2");
    CSubAirConditionSystem* b = NewSubsystem("B");
    EXPECT_EQ(b->m_pRoot->GetName(), "B_ODU3");
    EXPECT_EQ(List().FindNode("B_ODU"), unit);
    EXPECT_EQ(List().FindNode("B_ODU3"), b->m_pRoot.get());
    // Its own name counts as free for it.
    EXPECT_EQ(List().AutomaticOutdoorName("B", b->m_pRoot.get()), "B_ODU3");
    // When nothing clashes, the name is simply the subsystem name plus _ODU.
    EXPECT_EQ(List().AutomaticOutdoorName("C"), "C_ODU");
}

TEST_F(ModelTest, RemoveDropsTreeNamesCodesTabAndCurrent) {
    CSubAirConditionSystem* a = NewSubsystem("A");
    a->m_pRoot->m_childList[0]->MakeIDU("", 0);
    m_context->SetSelectedNode(a->m_pRoot->m_childList[0].get());
    const std::string code = a->m_pRoot->GetSystemCode();
    NewSubsystem("B");
    m_doc->SelectSubsystem("A");
    // Removal has to unregister every node name and the system code, drop the tab, and clear both
    // the current subsystem and the selected node, which pointed into the removed tree.
    ASSERT_TRUE(List().RemoveSubsystem("A"));
    EXPECT_EQ(List().FindSubsystem("A"), nullptr);
    EXPECT_EQ(m_doc->FindSubsystemTab("A"), nullptr);
    EXPECT_FALSE(List().IsNameUsed("A_ODU"));
    EXPECT_FALSE(List().IsNameUsed("A_IDU1"));
    EXPECT_EQ(List().m_mapCodes.count(code), 0u);
    EXPECT_EQ(m_doc->GetCurrentSubsystem(), nullptr);
    EXPECT_EQ(m_context->SelectedNode(), nullptr);
    // A second removal of the same name finds nothing and fails.
    EXPECT_FALSE(List().RemoveSubsystem("A"));
}

TEST_F(ModelTest, ModifyRenamesEverywhere) {
    CSubAirConditionSystem* a = NewSubsystem("A");
    // A joint gives the tree child nodes and pipes, so the test can check that the rename reaches
    // all of them.
    a->m_pRoot->m_childList[0]->MakeBranch(NODE_BRANCH2, 166);
    const std::string code = a->m_pRoot->GetSystemCode();
    m_dialog.m_answers = {"North"};
    // ModifySubsystem offers the current subsystem's name as the default and renames that
    // subsystem.
    ASSERT_TRUE(List().ModifySubsystem());
    EXPECT_EQ(m_dialog.m_offered.back(), "A");
    EXPECT_EQ(a->m_strName, "North");
    EXPECT_EQ(m_doc->m_strCurSubsystem, "North");
    EXPECT_TRUE(m_doc->FindSubsystemTab("North"));
    // The code register entry is rewritten to the new name.
    EXPECT_EQ(List().m_mapCodes[code], std::vector<std::string>{"North"});
    for (CDeviceNode* node : AllNodes(a->m_pRoot.get())) EXPECT_EQ(node->m_strSubsystem, "North") << node->m_strName;
    EXPECT_EQ(a->m_pRoot->m_childList[0]->m_childList[1]->m_pPipe->m_strSubsystem, "North");

    NewSubsystem("B");
    m_dialog.m_answers = {"North"};
    // Renaming the current subsystem B to a name that A already holds is refused with the same
    // message as on creation.
    EXPECT_FALSE(List().ModifySubsystem());
    EXPECT_EQ(m_messages.TextIds(), std::vector<int>{319});
}

TEST_F(ModelTest, CopySubsystemTakesTheNextFreeNumberAndCopiesTheTree) {
    CSubAirConditionSystem* a = NewSubsystem("A");
    CDeviceNode* outlet = a->m_pRoot->m_childList[0].get();
    outlet->MakeBranch(NODE_BRANCH2, 166);
    outlet->SetLength(12.0);
    outlet->m_childList[0]->MakeIDU("", 0);
    outlet->m_childList[0]->SetModel("IDU-28");
    // A#0 is taken, so the copy moves on to the next free suffix, A#1.
    NewSubsystem("A#0");
    CSubAirConditionSystem* copy = List().CopySubsystem("A");
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->m_strName, "A#1");
    EXPECT_EQ(m_doc->GetCurrentSubsystem(), copy);
    // The copy is marked modified and made current, and its root keeps the original box position.
    EXPECT_EQ(copy->m_bModified, 1);
    EXPECT_EQ(copy->m_pRoot->m_rcNode, a->m_pRoot->m_rcNode);
    // Copied codes and node names get #0 while the subsystem itself is A#1: node names and
    // subsystem names are numbered separately.
    EXPECT_EQ(copy->m_pRoot->GetSystemCode(), a->m_pRoot->GetSystemCode() + "#0");
    ASSERT_EQ(copy->m_pRoot->m_childList.size(), 1u);
    CDeviceNode* branch = copy->m_pRoot->m_childList[0].get();
    EXPECT_EQ(branch->m_strName, "A_Branch1#0");
    EXPECT_EQ(branch->m_strSubsystem, "A#1");
    EXPECT_EQ(branch->GetLength(), 12.0);
    EXPECT_EQ(branch->m_childList[0]->m_strName, "A_IDU1#0");
    EXPECT_EQ(branch->m_childList[0]->GetModel(), "IDU-28");
    EXPECT_EQ(List().FindNode("A_IDU1#0"), branch->m_childList[0].get());
    EXPECT_EQ(copy->m_pRoot->CountIDUs(), 1);
    // Registered once, under the code the copy's root carries.
    for (const auto& [code, names] : List().m_mapCodes) {
        bool listed = std::find(names.begin(), names.end(), "A#1") != names.end();
        EXPECT_EQ(listed, code == copy->m_pRoot->GetSystemCode()) << code;
    }
}

TEST_F(ModelTest, CodeRegister) {
    CAirConditionSystem& list = List();
    // RegisterCode returns false when the pair is already present, so each name is listed at most
    // once per code.
    EXPECT_TRUE(list.RegisterCode("C1", "A"));
    EXPECT_FALSE(list.RegisterCode("C1", "A"));
    EXPECT_TRUE(list.RegisterCode("C1", "B"));
    // Moving a code onto itself leaves the order unchanged; once every name has moved away, the
    // empty old code is removed.
    list.MoveCode("C1", "C1", "A");
    EXPECT_EQ(list.m_mapCodes["C1"], (std::vector<std::string>{"A", "B"}));
    list.MoveCode("C1", "C2", "A");
    list.MoveCode("C1", "C3", "B");
    EXPECT_EQ(list.m_mapCodes.count("C1"), 0u);
    EXPECT_EQ(list.m_mapCodes["C2"], std::vector<std::string>{"A"});
    EXPECT_EQ(list.m_mapCodes["C3"], std::vector<std::string>{"B"});

    list.m_strCodePrefix = "Cluster";
    list.m_nNextCodeNo = 4;
    // NextSystemCode joins the prefix and the counter, then advances the counter.
    EXPECT_EQ(list.NextSystemCode(), "Cluster4");
    EXPECT_EQ(list.NextSystemCode(), "Cluster5");
}

TEST_F(ModelTest, DuplicateCodeRegistrationShowsAnErrorAndKeepsTheRoot) {
    // Registering code 0 for A in advance makes NewSubsystem's own registration collide; the
    // collision is reported as an error message, yet the root is still built.
    List().RegisterCode("0", "A");
    CSubAirConditionSystem* a = NewSubsystem("A");
    ASSERT_TRUE(a->m_pRoot);
    ASSERT_EQ(m_messages.m_messages.size(), 1u);
    EXPECT_EQ(m_messages.m_messages[0].m_icon, EMsgIcon::Error);
    EXPECT_EQ(m_messages.m_messages[0].m_nCaptionId, 85);
}

namespace {
// Test loader. IDU-28 is the only indoor model it knows. Outdoor models get a record except
// ODU-UNKNOWN; ODU-COMBO is built from three modules, and the two modules get 2 and 0 boards.
// m_nLoads counts every request so that caching can be checked.
class CFakeLoader : public CRecordLoader {
public:
    std::unique_ptr<CDeviceIDUInfo> LoadIDU(const std::string& model) override {
        ++m_nLoads;
        if (model != "IDU-28") return nullptr;
        auto r = std::make_unique<CDeviceIDUInfo>();
        r->m_strName = model;
        r->m_dCoolCap = 2.8;
        return r;
    }
    std::unique_ptr<CDeviceODUInfo> LoadODU(const std::string& model) override {
        ++m_nLoads;
        auto r = std::make_unique<CDeviceODUInfo>();
        r->m_strName = model;
        if (model == "ODU-COMBO") r->SetComponents("ODU-M1,ODU-M1,ODU-M2");
        else if (model == "ODU-M1") r->m_nCon_Boards = 2;
        else if (model == "ODU-M2") r->m_nCon_Boards = 0;
        else if (model == "ODU-UNKNOWN") return nullptr;
        return r;
    }
    int m_nLoads = 0;
};
}  // namespace

TEST_F(ModelTest, RecordCachesLoadOnceAndSkipUnknownModels) {
    CFakeLoader loader;
    m_context->SetRecordLoader(&loader);
    CDeviceIDUInfo* first = List().GetIDURecord("IDU-28");
    ASSERT_TRUE(first);
    // A second lookup returns the same cached pointer without loading again.
    EXPECT_EQ(List().GetIDURecord("IDU-28"), first);
    EXPECT_EQ(loader.m_nLoads, 1);
    EXPECT_EQ(List().GetIDURecord("nope"), nullptr);
    EXPECT_EQ(List().GetIDURecord("nope"), nullptr);
    EXPECT_EQ(loader.m_nLoads, 3);  // unknown models are asked again
    // Failures are not cached, so only the known model is kept.
    EXPECT_EQ(List().m_mapIDURecords.size(), 1u);
    EXPECT_EQ(List().GetODURecord("ODU-UNKNOWN"), nullptr);
    // An empty model name yields no record.
    EXPECT_EQ(List().GetODURecord(""), nullptr);
}

TEST_F(ModelTest, BoardCountsOfSingleUnitsAndCombinations) {
    CFakeLoader loader;
    m_context->SetRecordLoader(&loader);
    CSubAirConditionSystem* a = NewSubsystem("A");
    EXPECT_EQ(a->TotalBoardCount(), 0);  // no model
    a->m_pRoot->SetModel("ODU-M1");
    EXPECT_EQ(a->TotalBoardCount(), 0);  // not cached yet
    List().GetODURecord("ODU-M1");
    // Once the record is cached, the unit's two boards count.
    EXPECT_EQ(a->TotalBoardCount(), 2);
    EXPECT_TRUE(a->HasAdapterBoards());

    CSubAirConditionSystem* b = NewSubsystem("B");
    b->m_pRoot->SetModel("ODU-COMBO");
    List().GetODURecord("ODU-COMBO");
    EXPECT_EQ(b->TotalBoardCount(), 4);  // M2 is not cached and adds nothing
    List().GetODURecord("ODU-M2");
    EXPECT_EQ(b->TotalBoardCount(), 5);  // 0 boards count as 1
    // Both subsystems have boards and are listed in creation order.
    EXPECT_EQ(List().SubsystemsWithBoards(), (std::vector<CSubAirConditionSystem*>{a, b}));
}

TEST(DeviceRecords, ComponentsAndFunctionTypes) {
    CDeviceODUInfo odu;
    EXPECT_EQ(odu.m_dHPGasPipeDia, 0.0);
    EXPECT_EQ(odu.m_dRefVol, -1.0);
    EXPECT_EQ(odu.m_nMaxIDUs, -1);
    // A fresh record reports -1 boards.
    EXPECT_EQ(odu.BoardCount(), -1);
    struct Case { const char* text; std::vector<std::string> modules; };
    // Splitting keeps an empty inner module but drops a trailing empty one; any such list marks
    // the record as a combination.
    for (const Case& c : {Case{"M1,M2", {"M1", "M2"}}, Case{"M1", {"M1"}}, Case{"M1,,M2", {"M1", "", "M2"}},
                          Case{"M1,M2,", {"M1", "M2"}}}) {
        odu.SetComponents(c.text);
        EXPECT_TRUE(odu.m_bCombination) << c.text;
        EXPECT_EQ(odu.m_componentList, c.modules) << c.text;
    }
    // An empty text or a lone dash means a single unit and clears the module list.
    for (const char* single : {"", "-"}) {
        odu.SetComponents(single);
        EXPECT_FALSE(odu.m_bCombination);
        EXPECT_TRUE(odu.m_componentList.empty());
    }
    odu.m_nCon_Boards = 0;
    EXPECT_EQ(odu.BoardCount(), 1);

    CDeviceIDUInfo idu;
    EXPECT_EQ(idu.m_nFuncType, 4);
    EXPECT_EQ(idu.m_dAiHeatPower, -1.0);
    EXPECT_EQ(idu.m_nWindVol, -1);
    EXPECT_EQ(idu.m_nPhaseType, 3);
    for (int t : {0, 1, 2, 3}) {
        idu.SetFuncType(t);
        EXPECT_EQ(idu.m_nFuncType, t);
    }
    // Out-of-range function types fall back to 4, which is also the initial value.
    for (int t : {-1, 4, 7}) {
        idu.SetFuncType(t);
        EXPECT_EQ(idu.m_nFuncType, 4);
    }
}

TEST_F(ModelTest, DeleteContentsClearsTheProjectButKeepsCounters) {
    NewSubsystem("A")->m_pRoot->m_childList[0]->MakeIDU("", 0);
    m_doc->m_bRemoteConfigured = 1;
    m_doc->m_bRemoteRequired = 0;
    m_doc->m_bElectricConfigured = 1;
    m_doc->m_dScale = 2.0;
    // DeleteContents clears subsystems, the name register, tabs and per-project flags, and resets
    // the scale; the indoor-unit counter is not reset, so it stays at 2 after one unit was made.
    m_doc->DeleteContents();
    EXPECT_TRUE(List().m_subsystemList.empty());
    EXPECT_TRUE(List().m_mapNames.empty());
    EXPECT_TRUE(m_doc->m_subsystemImageItemList.empty());
    EXPECT_EQ(m_doc->GetCurrentSubsystem(), nullptr);
    EXPECT_EQ(m_doc->m_bRemoteConfigured, 0);
    EXPECT_EQ(m_doc->m_bRemoteRequired, 1);
    // The electrical configuration goes with the project it was confirmed for.
    EXPECT_EQ(m_doc->m_bElectricConfigured, 0);
    EXPECT_EQ(m_doc->m_dScale, 1.0);
    EXPECT_EQ(m_doc->m_nNextIduNo, 2);
}

TEST_F(ModelTest, DocumentTakesUnitSystemAndCadPathFromTheSettingsFiles) {
    // The settings files are INI-style text; MakeDocument reads bSI from App.dll and the CAD path
    // from pro.dll.
    std::ofstream(m_dir / "config/App.dll") << "[General]\r\nbSI=0\r\n";
    std::ofstream(m_dir / "config/pro.dll") << "[Autocad]\r\nPath=/opt/cad/acad\r\n";
    MakeDocument();
    EXPECT_EQ(m_doc->m_bSI, 0);
    EXPECT_EQ(m_doc->m_strCadPath, "/opt/cad/acad");
    // The remaining members are defaults that the files do not set.
    EXPECT_EQ(m_doc->m_nFileVersion, 344);
    EXPECT_EQ(m_doc->m_nNextIduNo, 1);
    EXPECT_EQ(m_doc->m_nNextBranchNo, 1);
    EXPECT_EQ(m_doc->m_nNextChsNo, 1);
    EXPECT_EQ(m_doc->m_bRemoteRequired, 1);
    EXPECT_EQ(m_doc->m_font.m_strFaceName, "Arial");
}

TEST_F(ModelTest, NewSubsystemCommandCreatesAndItsUndoKeepsTheSubsystem) {
    CNewSubAirCondSystem command(&List());
    m_dialog.m_answers = {"Roof"};
    // Execute shows the name dialog and creates the subsystem.
    command.Execute();
    ASSERT_TRUE(command.Created());
    EXPECT_EQ(command.Created()->m_strName, "Roof");
    // Unexecute leaves the created subsystem in the list.
    command.Unexecute();
    EXPECT_EQ(List().FindSubsystem("Roof"), command.Created());
    command.Execute();  // cancelled dialog
    EXPECT_EQ(command.Created(), nullptr);
    EXPECT_EQ(List().m_subsystemList.size(), 1u);
}
