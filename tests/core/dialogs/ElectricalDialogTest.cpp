/*
 * Tests the power-supply settings dialog model against a project fixture. Each test adds
 * subsystems, either through TwoSubsystems or directly, and calls Power().Rebuild() so the power
 * system holds stored phase settings for each subsystem. It then opens a
 * CPowerSupplySettingsDlgModel on one subsystem. Radio and chooser edits change only the dialog's
 * rows; OnOK alone writes them to FindSettings, so dropping the model keeps the stored phases.
 * Tests that check messages install a local recording service and set it back to null before they
 * end.
 */
#include <gtest/gtest.h>

#include "ProjectFixture.h"
#include "dialogs/PowerSupplySettingsDlgModel.h"
#include "electrical/PowerSystem.h"

namespace {

class ElectricalDialogTest : public CProjectFixture {
protected:
    CPowerSystem& Power() { return *Project().m_pPowerSystem; }
    // Reads the phase text of each single-phase row, in row order, so a whole subsystem can be
    // compared at once.
    std::vector<std::string> Phases(const CPowerSupplySettingsDlgModel& dlg) {
        std::vector<std::string> phases;
        for (const auto& row : dlg.SinglePhaseRows()) phases.push_back(row.m_strPhase);
        return phases;
    }
    // A: three-phase A1 with single-phase A2, A3; B: single-phase only.
    void TwoSubsystems() {
        CSubAirConditionSystem* a = AddSubsystem("A", "ODU-B1");
        AddIndoor(a, "A1", "IDU-3P");
        AddIndoor(a, "A2", "IDU-1P");
        AddIndoor(a, "A3", "IDU-2P");
        AddIndoor(AddSubsystem("B", "ODU-B1"), "B1", "IDU-1P");
        // Rebuilt after every unit is added, so A's stored settings hold A2 and A3, both stored as
        // "L2" as the first test shows.
        Power().Rebuild();
    }
};

}  // namespace

TEST_F(ElectricalDialogTest, ListsTheChosenSubsystemAndCancelChangesNothing) {
    TwoSubsystems();
    CPowerSupplySettingsDlgModel dlg(m_context, Power(), "B");
    EXPECT_EQ(dlg.SubsystemNames(), (std::vector<std::string>{"A", "B"}));
    // The index into SubsystemNames: opening on "B" gives 1.
    EXPECT_EQ(dlg.CurrentSubsystem(), 1);
    dlg.SelectSubsystem(0);
    ASSERT_EQ(dlg.ThreePhaseRows().size(), 1u);
    EXPECT_EQ(dlg.ThreePhaseRows()[0].m_strUnit, "A1");
    EXPECT_EQ(dlg.ThreePhaseRows()[0].m_strModel, "IDU-3P");
    EXPECT_EQ(dlg.SinglePhaseRows()[1].m_strModel, "IDU-2P");
    EXPECT_EQ(Phases(dlg), (std::vector<std::string>{"L2", "L2"}));
    // Radio on both rows, then the chooser on the second: only the working copy changes.
    dlg.SetPhaseOfRows({0, 1}, "L1");
    // Opens the chooser on row 1, column 2, which starts out showing the row's current phase.
    ASSERT_TRUE(dlg.BeginChoose(1, 2));
    EXPECT_EQ(dlg.ChooserText(), "L1");
    dlg.SetChooserText("L3");
    // Leaving the chooser writes its text into the working row only; the stored settings for A2
    // and A3 stay "L2".
    dlg.LeaveChooser();
    EXPECT_EQ(Phases(dlg), (std::vector<std::string>{"L1", "L3"}));
    EXPECT_EQ(Power().FindSettings("A")->m_mapPhase.at("A2"), "L2");
    EXPECT_EQ(Power().FindSettings("A")->m_mapPhase.at("A3"), "L2");
    // Cancel is simply dropping the model; a fresh dialog shows the stored phases.
    CPowerSupplySettingsDlgModel again(m_context, Power(), "A");
    EXPECT_EQ(Phases(again), (std::vector<std::string>{"L2", "L2"}));
}

TEST_F(ElectricalDialogTest, OkTakesOverThePendingChoiceAndWritesTheCopy) {
    TwoSubsystems();
    CPowerSupplySettingsDlgModel dlg(m_context, Power(), "A");
    ASSERT_TRUE(dlg.BeginChoose(0, 2));
    dlg.SetChooserText("L3");
    // OK takes over the chooser's pending "L3" without LeaveChooser being called first.
    EXPECT_TRUE(dlg.OnOK());
    EXPECT_EQ(Power().FindSettings("A")->m_mapPhase.at("A2"), "L3");
}

TEST_F(ElectricalDialogTest, ChooserOpensOnlyOnTheLastColumnOfUnitsThatNeedAConductor) {
    TwoSubsystems();
    CPowerSupplySettingsDlgModel dlg(m_context, Power(), "B");
    // B has only a single-phase unit, whose row shows that text instead of a conductor, so no
    // chooser opens on it.
    EXPECT_EQ(Phases(dlg), std::vector<std::string>{"T206"});
    EXPECT_FALSE(dlg.BeginChoose(0, 2));  // "single phase": no conductor to choose
    dlg.SelectSubsystem(0);
    EXPECT_FALSE(dlg.BeginChoose(0, 1));
    // A row index past the end is refused.
    EXPECT_FALSE(dlg.BeginChoose(5, 2));
    EXPECT_TRUE(dlg.BeginChoose(0, 2));
    dlg.SelectSubsystem(1);  // switching subsystems drops the open chooser
    EXPECT_EQ(dlg.EditedRow(), -1);
}

TEST_F(ElectricalDialogTest, IncompleteAssignmentStaysOpenWithText205AndWritesNothing) {
    TwoSubsystems();
    CPowerSupplySettingsDlgModel dlg(m_context, Power(), "A");
    dlg.SetPhaseOfRows({0}, "L1");
    // An empty phase marks a row with no conductor.
    dlg.SetPhaseOfRows({1}, "");  // a row left without a conductor
    CRecordingMessageService messages;
    m_context.SetMessageService(&messages);
    // OK refuses once with text 205 and leaves A2's stored "L2" as it was.
    EXPECT_FALSE(dlg.OnOK());
    EXPECT_EQ(messages.TextIds(), std::vector<int>{205});
    EXPECT_EQ(Power().FindSettings("A")->m_mapPhase.at("A2"), "L2");
    m_context.SetMessageService(nullptr);
}

TEST_F(ElectricalDialogTest, ThreePhaseUnitBlocksOutputUntilConfigured) {
    CSubAirConditionSystem* a = AddSubsystem("A", "ODU-B1");
    AddIndoor(a, "A1", "IDU-1P");
    // Rebuilt before B exists, so B has no stored settings.
    Power().Rebuild();  // built while A had only single-phase units
    CSubAirConditionSystem* b = AddSubsystem("B", "ODU-B1");
    AddIndoor(b, "B1", "IDU-3P");  // B has no entry yet: its tree still counts
    CRecordingMessageService messages;
    m_context.SetMessageService(&messages);
    EXPECT_TRUE(Power().HasThreePhaseUnits());
    // The gate refuses and shows text 242 once.
    EXPECT_FALSE(Power().PassOutputGate());
    EXPECT_EQ(messages.TextIds(), std::vector<int>{242});
    // A gains a three-phase unit: its earlier "single phase" texts give way to L2.
    AddIndoor(a, "A2", "IDU-3P");
    // Stands in for the modal dialog: it opens on A and confirms with OnOK.
    struct COk : CElectricalDialog {
        CAppContext& m_context;
        explicit COk(CAppContext& context) : m_context(context) {}
        bool DoModal(CPowerSystem& power) override {
            CPowerSupplySettingsDlgModel dlg(m_context, power, "A");
            return dlg.OnOK();
        }
    } ok(m_context);
    Power().OpenElectrical(true, &ok);
    EXPECT_EQ(Power().FindSettings("A")->m_mapPhase.at("A1"), "L2");
    EXPECT_EQ(m_doc->m_bElectricConfigured, 1);
    EXPECT_TRUE(Power().PassOutputGate());
    // After the dialog is confirmed, the gate passes without adding a message: the list still
    // holds only the earlier 242.
    EXPECT_EQ(messages.TextIds(), std::vector<int>{242});
    m_context.SetMessageService(nullptr);
}
