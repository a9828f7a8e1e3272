/*
 * Tests the output gate on a one-subsystem project: an outdoor unit, a joint and two indoor units.
 * Each test breaks one rule and checks the gate number where validation stops. It also checks what
 * was reported, either as text ids through the recording message service, or as a titled list of
 * rows through the list view for the piping and indoor-count gates. Remote monitoring and the
 * electrical configuration pass once their confirmations are made. The last test covers the system
 * check, which asks a question, then a save path, and only then writes the file.
 */
#include <gtest/gtest.h>

#include "../output/OutputFixture.h"
#include "check/OutputValidation.h"
#include "electrical/PowerSystem.h"
#include "monitoring/RemoteMonitorSystem.h"

namespace {
// Keeps the title of every list shown, but only the rows of the last one.
class CListRecorder : public CSystemErrorListView {
public:
    void ShowSystemErrors(int nTitleId, const std::string&, const std::vector<CSystemErrorRow>& rows) override {
        m_titles.push_back(nTitleId);
        m_rows = rows;
    }
    std::vector<int> m_titles;
    std::vector<CSystemErrorRow> m_rows;
};

class OutputGateTest : public ::testing::Test, public COutputFixture {
protected:
    void SetUp() override {
        Context().SetMessageService(&m_messages);
        AddOutdoorRecord("ODU-1", 28, 31.5);
        AddIndoorRecord("IDU-A", 2.8, 3.2);
        m_pSub = &AddJointSubsystem("S1", "ODU-1", "IDU-A", "IDU-A");
    }
    // Indoor unit i under the joint, which is the root's first child.
    CDeviceNode& Unit(int i) { return *m_pSub->m_pRoot->m_childList[0]->m_childList[static_cast<size_t>(i)]; }
    COutputGateResult Run() { return ValidateProjectForOutput(Context(), Doc(), &m_list); }

    CRecordingMessageService m_messages;
    CListRecorder m_list;
    CSubAirConditionSystem* m_pSub = nullptr;
};
}  // namespace

TEST_F(OutputGateTest, CompleteProjectPassesEveryGate) {
    // REMOTE_NONE starts unset at -1; the passing run sets it to 0 and leaves REMOTE_CENTRAL as
    // chosen.
    Project().m_pRemoteMonitor->m_settings.m_nOptions[REMOTE_NONE] = -1;
    Project().m_pRemoteMonitor->m_settings.m_nOptions[REMOTE_CENTRAL] = REMOTE_CENTRAL;
    COutputGateResult result = Run();
    EXPECT_TRUE(result.Passed()) << "stopped at gate " << result.m_nGate;
    EXPECT_TRUE(m_messages.m_messages.empty());
    EXPECT_TRUE(m_list.m_titles.empty());
    // Without required remote monitoring the "none" option is chosen; the others stay.
    EXPECT_EQ(Project().m_pRemoteMonitor->m_settings.m_nOptions[REMOTE_NONE], 0);
    EXPECT_EQ(Project().m_pRemoteMonitor->m_settings.m_nOptions[REMOTE_CENTRAL], REMOTE_CENTRAL);
}

TEST_F(OutputGateTest, UnitWithoutModelStopsAtTheFirstGate) {
    Unit(1).SetModel("");
    // Gate 1 stops first, so only 226 is shown and the re-selection is never reported.
    Unit(1).m_bReselect = 1;  // the later gates are not reached
    COutputGateResult result = Run();
    EXPECT_EQ(result.m_nGate, 1);
    EXPECT_EQ(m_messages.TextIds(), std::vector<int>{226});
    EXPECT_EQ(result.m_units, std::vector<std::string>{Unit(1).GetName()});
}

TEST_F(OutputGateTest, UnitMarkedForReselectionStopsAtTheSecondGate) {
    Unit(0).m_bReselect = 1;
    COutputGateResult result = Run();
    EXPECT_EQ(result.m_nGate, 2);
    EXPECT_EQ(m_messages.TextIds(), std::vector<int>{227});
}

TEST_F(OutputGateTest, PipingLimitOpensTheListWithItsTitle) {
    // A 400 m run to the joint exceeds the 300 m allowed, so gate 3 opens the list titled 228 with
    // one LengthSum row instead of a message box.
    SetPipe(*m_pSub->m_pRoot->m_childList[0], 22.2, 9.52, 400, 0);  // beyond the 300 m of a 28 kW unit
    COutputGateResult result = Run();
    EXPECT_EQ(result.m_nGate, 3);
    EXPECT_EQ(m_list.m_titles, std::vector<int>{228});
    ASSERT_EQ(m_list.m_rows.size(), 1u);
    EXPECT_EQ(m_list.m_rows[0].m_strKey, "LengthSum");
    EXPECT_EQ(m_list.m_rows[0].m_strLimit.rfind("T228: 300.00", 0), 0u);
    EXPECT_TRUE(m_messages.m_messages.empty());
}

TEST_F(OutputGateTest, TooManyIndoorUnitsListsTheSubsystem) {
    // With at most 1 indoor unit allowed and two attached, the row for S1 reports an actual value
    // of "2.00".
    List().m_mapODURecords["ODU-1"]->m_nMaxIDUs = 1;
    COutputGateResult result = Run();
    EXPECT_EQ(result.m_nGate, 4);
    EXPECT_EQ(m_list.m_titles, std::vector<int>{241});
    ASSERT_EQ(m_list.m_rows.size(), 1u);
    EXPECT_EQ(m_list.m_rows[0].m_strKey, "S1");
    EXPECT_EQ(m_list.m_rows[0].m_strActual, "2.00");
}

TEST_F(OutputGateTest, UnassignedAdapterBoardsStopAtTheFifthGate) {
    // Two adapter boards on the outdoor unit, none of them assigned, stop the run at gate 5 with
    // 270.
    List().m_mapODURecords["ODU-1"]->m_nCon_Boards = 2;
    COutputGateResult result = Run();
    EXPECT_EQ(result.m_nGate, 5);
    EXPECT_EQ(m_messages.TextIds(), std::vector<int>{270});
}

TEST_F(OutputGateTest, ThreePhaseUnitNeedsTheConfirmedElectricalConfiguration) {
    List().m_mapIDURecords["IDU-A"]->m_nPhases = 3;
    COutputGateResult result = Run();
    EXPECT_EQ(result.m_nGate, 6);
    EXPECT_EQ(m_messages.TextIds(), std::vector<int>{242});

    // After the power system is rebuilt and the configuration is flagged, the same three-phase
    // project passes.
    Project().m_pPowerSystem->Rebuild();
    Doc().m_bElectricConfigured = 1;
    m_messages.m_messages.clear();
    EXPECT_TRUE(Run().Passed());
}

TEST_F(OutputGateTest, RequiredRemoteMonitoringMustBeConfiguredForEverySubsystem) {
    Doc().m_bRemoteRequired = 1;
    COutputGateResult result = Run();
    EXPECT_EQ(result.m_nGate, 7);
    EXPECT_EQ(m_messages.TextIds(), std::vector<int>{243});

    CRemoteMonitorSystem& remote = *Project().m_pRemoteMonitor;
    // The rows are rebuilt and the boards confirmed before the configured flag is set; with all
    // three done, the required monitoring no longer blocks output.
    remote.m_settings.RebuildRows();
    remote.ConfirmBoards();
    Doc().m_bRemoteConfigured = 1;
    m_messages.m_messages.clear();
    EXPECT_TRUE(Run().Passed());
}

TEST_F(OutputGateTest, SystemCheckSavesOnlyAfterTheQuestionAndAPath) {
    std::string path;
    int asked = 0;
    // The first call shows 273 with no queued answer, and the recorder's default goes on to the
    // path callback. That callback is offered "Untitled.qvp" and refuses, so nothing is saved.
    auto cancel = [&](std::string& p) { ++asked; EXPECT_EQ(p, "Untitled.qvp"); return false; };
    EXPECT_FALSE(RunSystemCheck(Context(), Doc(), path, cancel));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(m_messages.TextIds(), std::vector<int>{273});

    m_messages.m_answers.push_back(EMsgAnswer::No);
    // Answering No stops before the path is asked for, so the count stays at 1.
    EXPECT_FALSE(RunSystemCheck(Context(), Doc(), path, cancel));
    EXPECT_EQ(asked, 1);

    const std::string target = Folder().File("checked.qvp");
    // Once the callback supplies a path, the check saves there and hands the path back.
    EXPECT_TRUE(RunSystemCheck(Context(), Doc(), path, [&](std::string& p) { p = target; return true; }));
    EXPECT_EQ(path, target);
    EXPECT_TRUE(std::filesystem::exists(target));
}
