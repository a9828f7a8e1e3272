// The outdoor-unit and re-selection lines of edit scripts: "outdoor" answers the outdoor unit's
// dialog (Recommend first, then the line's model, module order and pipe), a model with several
// adapter boards takes the boards' proposed assignment, and "reselect" recommends the named units
// again through the re-selection dialog.
#include <gtest/gtest.h>

#include "EditScriptFixture.h"
#include "document/Project.h"
#include "electrical/PowerSystem.h"
#include "model/DeviceBranchInfo.h"

TEST(ParseEditScript, OutdoorAndReselectLines) {
    struct CCase { const char* m_szLine; const char* m_szError; };
    const CCase cases[] = {
        {"outdoor model recommend length 10", ""},
        {"outdoor ratio 120 model KLT-Venom224W/Na-M modules \"A, B\" elbows 2 name ODU1 subsystem-name \"Ground floor\"", ""},
        {"reselect all", ""},
        {"reselect A \"Meeting room\"", ""},
        {"outdoor", "outdoor needs something to change, such as model recommend"},
        {"outdoor ratio 1.5", "ratio takes a whole number such as 2, not \"1.5\""},
        {"outdoor height 2", "outdoor takes ratio, model, modules, length, elbows, name, subsystem-name, not \"height\""},
        {"reselect", "reselect takes all or the names of the units to recommend again"},
        {"reselect all A", "unexpected \"A\" after reselect"},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_szLine);
        const CParsedEditScript parsed = ParseEditScript(c.m_szLine);
        EXPECT_EQ(parsed.m_error ? parsed.m_error->m_strMessage : "", c.m_szError);
    }
    const CParsedEditScript parsed = ParseEditScript("reselect A \"Meeting room\"\noutdoor model recommend");
    ASSERT_EQ(parsed.m_commands.size(), 2u);
    EXPECT_EQ(parsed.m_commands[0].m_units, (std::vector<std::string>{"A", "Meeting room"}));
    EXPECT_TRUE(parsed.m_commands[1].m_values.m_bRecommend);
}

namespace {
constexpr const char* kTwoUnits =
    "select root outlet 1\nadd branch length 5 name J1\n"
    "select J1 outlet 1\nadd unit Duct model KLT-D140W/Na-M length 3 load 12 name A\n"
    "select J1 outlet 2\nadd unit Duct model KLT-D140W/Na-M length 3 load 12 name B\n";
}  // namespace

// The outdoor unit is confirmed through its dialog: the recommended model with the connected
// capacity, the main pipe, the series, and the joints sized for it.
TEST_F(EditScriptTest, OutdoorLineConfirmsTheUnitAndSizesTheTree) {
    RunOk(kTwoUnits);
    RunOk("select A\noutdoor model recommend length 12 elbows 2");
    EXPECT_FALSE(Root()->GetModel().empty());
    EXPECT_EQ(Root()->m_dLoad, 28.0);
    EXPECT_EQ(Root()->GetType(), m_doc->GetSettings()->GetSeries());
    EXPECT_EQ(Root()->GetLength(), 12.0);
    EXPECT_EQ(Root()->GetElbows(), 2);
    EXPECT_EQ(Root()->m_bReselect, 0);
    EXPECT_EQ(m_editor->Selected(), Root());
    EXPECT_GT(Node("J1")->m_pPipe->m_dDia1, 0.0);
    EXPECT_FALSE(Node("J1")->GetModel().empty());

    struct CCase { const char* m_szLine; int m_nTextId; const char* m_szMessage; };
    const CCase refused[] = {
        {"outdoor length 0 model recommend", 117, nullptr},
        {"outdoor ratio 140 model recommend", -1, "ratio takes one of 50, 55, … 135, not 140"},
        {"outdoor model KLT-D140W/Na-M", -1, "\"KLT-D140W/Na-M\" is not an outdoor model offered in the project's range"},
        // 28 kW on a 61.5 kW model is below half its capacity.
        {"outdoor model KLT-Venom615W/Na-M", 179, nullptr},
        {"outdoor model recommend modules \"A,B\"", -1, "the outdoor model's modules have no order to confirm"},
    };
    // rename goes through the same dialog.
    RunOk("select root\nrename Main");
    EXPECT_EQ(Root()->GetName(), "Main");
    const std::string strModel = Root()->GetModel();
    for (const CCase& c : refused) {
        SCOPED_TRACE(c.m_szLine);
        EXPECT_FALSE(Run(c.m_szLine));
        EXPECT_EQ(m_error.m_nTextId, c.m_nTextId);
        EXPECT_EQ(m_error.m_strMessage, c.m_szMessage ? c.m_szMessage : m_context->Text(c.m_nTextId));
        EXPECT_EQ(Root()->GetModel(), strModel);
    }
}

// A heat-recovery combination needs its module order confirmed: the line names it, and the unit
// keeps that order.
TEST_F(EditScriptTest, OutdoorLineConfirmsTheModuleOrderOfACombination) {
    MakeProject(kHeatRecoveryRange);
    std::string script = "select root outlet 1\nadd branch length 5 name J1\n"
                         "select J1 outlet 1\nadd branch length 3 name J2\nselect J1 outlet 2\nadd branch length 3 name J3\n";
    for (const char* at : {"J2 outlet 1", "J2 outlet 2", "J3 outlet 1", "J3 outlet 2"})
        script += std::string("select ") + at + "\nadd unit Duct model KLT-D140WR/Na-M length 3 load 12 box-length 2\n";
    RunOk(script);
    EXPECT_FALSE(Run("outdoor model KLT-VenomR850W/Na-M length 10"));
    EXPECT_EQ(m_error.m_nTextId, 182);
    RunOk("outdoor model KLT-VenomR850W/Na-M length 10 modules \"KLT-VenomR450W/Na-M, KLT-VenomR400W/Na-M\"");
    ASSERT_EQ(Root()->m_moduleConnectionList.size(), 2u);
    EXPECT_EQ(Root()->m_moduleConnectionList[0].m_strModel, "KLT-VenomR450W/Na-M");
    // The order as listed is confirmed too.
    RunOk("outdoor model KLT-VenomR850W/Na-M modules \"KLT-VenomR450W/Na-M,KLT-VenomR400W/Na-M\"");
    EXPECT_EQ(Root()->m_moduleConnectionList[0].m_strModel, "KLT-VenomR450W/Na-M");
    EXPECT_FALSE(Run("outdoor model KLT-VenomR850W/Na-M modules \"KLT-VenomR450W/Na-M\""));
}

// A model with two adapter boards: the units are assigned with the boards' proposal.
TEST_F(EditScriptTest, OutdoorLineWithSeveralBoardsAssignsTheUnits) {
    RunOk(kTwoUnits);
    RunOk("outdoor model KLT-Venom560W/Na-M length 10");
    EXPECT_EQ(Root()->GetModel(), "KLT-Venom560W/Na-M");
    ASSERT_GE(m_sub->m_mapBoardAssign.size(), 2u);
    EXPECT_EQ(static_cast<int>(m_sub->m_mapBoardAssign.size()), m_sub->TotalBoardCount());
    // Units in tree order fill the first board.
    EXPECT_EQ(m_sub->m_mapBoardAssign.begin()->second, (std::vector<std::string>{"A", "B"}));
    for (auto it = std::next(m_sub->m_mapBoardAssign.begin()); it != m_sub->m_mapBoardAssign.end(); ++it)
        EXPECT_TRUE(it->second.empty()) << it->first;
}

// "reselect" checks the named rows (or all), recommends again and takes the proposals.
TEST_F(EditScriptTest, ReselectLineTakesTheProposalsOfTheNamedUnits) {
    RunOk("select root outlet 1\nadd branch length 5 name J1\n"
          "select J1 outlet 1\nadd unit Duct model KLT-D22W/Na-M length 3 load 2 name A\n"
          "select J1 outlet 2\nadd unit Duct model KLT-D22W/Na-M length 3 load 2 name B\n");
    RunOk("select A\nreplace WallMounted\nselect B\nreplace WallMounted");
    ASSERT_EQ(Node("A")->m_bReselect, 1);
    RunOk("select J1\nreselect A");
    EXPECT_EQ(Node("A")->m_bReselect, 0);
    EXPECT_EQ(Node("A")->GetType(), "WallMounted");
    EXPECT_NE(Node("A")->GetModel(), "KLT-D22W/Na-M");
    // An unchecked row keeps its model; OK clears its mark all the same.
    EXPECT_EQ(Node("B")->GetModel(), "KLT-D22W/Na-M");
    EXPECT_EQ(Node("B")->m_bReselect, 0);
    RunOk("reselect all");
    EXPECT_EQ(Node("B")->GetModel(), Node("A")->GetModel());

    EXPECT_FALSE(Run("select J1\nreselect Nobody"));
    EXPECT_EQ(m_error.m_strMessage, "\"Nobody\" is not an indoor unit below \"J1\"");
}

// The outdoor dialog may rename the subsystem: undo gives the old name back everywhere, redo the new.
TEST_F(EditScriptTest, UndoOfAnOutdoorDialogThatRenamedTheSubsystemRenamesItBack) {
    RunOk(kTwoUnits);
    CPowerSystem& power = *m_doc->GetProject()->m_pPowerSystem;
    power.m_settingsList.push_back(std::make_unique<CSubsystemElectricSettings>());
    power.m_settingsList.back()->m_strSubsystem = "S";
    RunOk("outdoor model recommend length 10 subsystem-name Tower");
    EXPECT_EQ(m_sub->m_strName, "Tower");
    EXPECT_NE(power.FindSettings("Tower"), nullptr);  // the electrical settings follow the name
    EXPECT_EQ(m_doc->m_strCurSubsystem, "Tower");
    EXPECT_EQ(Node("J1")->GetSubsystem(), "Tower");
    RunOk("undo");
    EXPECT_EQ(m_sub->m_strName, "S");
    EXPECT_EQ(m_doc->m_strCurSubsystem, "S");
    EXPECT_EQ(Node("J1")->GetSubsystem(), "S");
    EXPECT_EQ(List().FindSubsystem("S"), m_sub);
    EXPECT_NE(power.FindSettings("S"), nullptr);
    RunOk("redo");
    EXPECT_EQ(m_sub->m_strName, "Tower");
    EXPECT_EQ(Root()->GetSubsystem(), "Tower");
    // Scripts name subsystems by their name of the moment.
    RunOk("subsystem Tower\nundo\nsubsystem S");
}

// A unit renamed in its dialog takes the lists that know it by name along (its board and its
// conductor or three-phase entry), as undo and redo of the rename do.
TEST_F(EditScriptTest, RenamedUnitsKeepTheirBoardAndElectricalEntries) {
    RunOk(kTwoUnits);
    m_sub->m_mapBoardAssign = {{"CB0", {"A"}}, {"CB1", {"B"}}};
    CPowerSystem& power = *m_doc->GetProject()->m_pPowerSystem;
    power.m_settingsList.push_back(std::make_unique<CSubsystemElectricSettings>());
    CSubsystemElectricSettings& entry = *power.m_settingsList.back();
    entry.m_strSubsystem = "S";
    entry.m_mapPhase = {{"A", "L2"}};
    entry.m_listThreePhase = {"B"};
    auto expect = [&](const std::string& a, const std::string& b) {
        EXPECT_EQ(m_sub->m_mapBoardAssign, (decltype(m_sub->m_mapBoardAssign){{"CB0", {a}}, {"CB1", {b}}}));
        ASSERT_EQ(entry.m_mapPhase.size(), 1u);
        EXPECT_EQ(entry.m_mapPhase.begin()->first, a);
        EXPECT_EQ(entry.m_mapPhase.begin()->second, "L2");
        EXPECT_EQ(entry.m_listThreePhase, std::vector<std::string>{b});
    };
    RunOk("select A\nrename Lobby\nselect B\nunit name Kitchen");
    expect("Lobby", "Kitchen");
    RunOk("undo");
    expect("Lobby", "B");
    RunOk("undo");
    expect("A", "B");
    RunOk("redo\nredo");
    expect("Lobby", "Kitchen");
}
