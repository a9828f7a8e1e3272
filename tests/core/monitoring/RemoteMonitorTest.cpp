/*
 * Tests for the remote monitoring configuration. They cover relay counts from distance and boards,
 * rows built from subsystems, reopening the dialog while keeping edited rows, coverage by
 * confirmed boards, controller and module counts, edit rules for used boards, and the output gate.
 * CScriptedDialog replaces the modal dialog: it applies a scripted edit to the settings and
 * returns a fixed answer. Rows read as {"", model, units, boards, used boards}.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ProjectFixture.h"
#include "monitoring/RemoteMonitorSystem.h"

namespace {

class RemoteMonitorTest : public CProjectFixture {
protected:
    CRemoteMonitorSystem& Remote() { return *Project().m_pRemoteMonitor; }
    // Returns the live settings, so edits made through it change the system directly.
    CRemoteMonitorSettings& Settings() { return Remote().m_settings; }
};

struct CScriptedDialog : CRemoteMonitorDialog {
    bool m_bAnswer = true;
    std::function<void(CRemoteMonitorSettings&)> m_edit;
    // Applies m_edit, if one is set, to the settings the system passes in, then answers. True
    // stands for a confirmed dialog.
    bool DoModal(CRemoteMonitorSettings& s) override {
        if (m_edit) m_edit(s);
        return m_bAnswer;
    }
};

}  // namespace

TEST(RemoteMonitorRelays, DistanceAndBoardThresholds) {
    struct Case { double distance; int boards; int relays; };
    // A relay is added past each 800 m (801 gives 1, 1601 gives 2) and past each 30 boards (31
    // gives 1, 61 gives 2). 800.4 m still gives 0. 1200 m alone gives one and 45 boards alone
    // gives one, so together they give 2.
    for (const Case& c : {Case{0, 0, 0}, Case{800, 0, 0}, Case{801, 0, 1}, Case{1600, 0, 1}, Case{1601, 0, 2},
                          Case{800.4, 0, 0}, Case{0, 30, 0}, Case{0, 31, 1}, Case{0, 60, 1}, Case{0, 61, 2},
                          Case{1200, 45, 2}}) {
        EXPECT_EQ(CRemoteMonitorSystem::CountRelays(c.distance, c.boards), c.relays) << c.distance << " m, " << c.boards;
    }
}

TEST_F(RemoteMonitorTest, RowsComeFromTheSubsystems) {
    CSubAirConditionSystem* a = AddSubsystem("A", "ODU-B0");
    AddIndoors(a, 3, "IDU-1P");
    AddSubsystem("B", "ODU-B3");
    AddSubsystem("C", "NOT-IN-CATALOGUE");
    // Builds one row per subsystem, keyed by subsystem name.
    Remote().PrepareRows();
    const auto& rows = Settings().m_mapRows;
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows.at("A"), (CRemoteRow{"", "ODU-B0", "3", "1", "1"}));  // "Con_Boards" 0 reads as one board
    EXPECT_EQ(rows.at("B"), (CRemoteRow{"", "ODU-B3", "0", "3", "3"}));
    EXPECT_EQ(rows.at("C"), (CRemoteRow{"", "NOT-IN-CATALOGUE", "0", "0", "0"}));
    EXPECT_EQ(a->m_bModified, 0);  // rebuilding clears the mark
}

TEST_F(RemoteMonitorTest, ReopeningKeepsRowsWhileTheOutdoorModelIsUnchanged) {
    CSubAirConditionSystem* a = AddSubsystem("A", "ODU-B3");
    AddIndoors(a, 4, "IDU-1P");
    CSubAirConditionSystem* b = AddSubsystem("B", "ODU-B3");
    CScriptedDialog dialog;
    dialog.m_edit = [](CRemoteMonitorSettings& s) {
        // Field 4 is used boards, so A now uses 2 of its 3 boards. B keeps 3, and confirming
        // totals 5.
        s.m_mapRows.at("A")[4] = "2";
        s.m_nOptions[REMOTE_CENTRAL] = REMOTE_CENTRAL;
        s.m_fDistance = 500.0f;
    };
    ASSERT_TRUE(Remote().OpenConfiguration(&dialog));
    EXPECT_EQ(m_doc->m_bRemoteConfigured, 1);
    EXPECT_EQ(Remote().TotalUsedBoards(), 5);
    // More units in A (model unchanged), B gets another outdoor unit.
    AddIndoor(a, "A_IDU9", "IDU-1P");
    a->m_bModified = 1;
    b->m_pRoot->SetModel("ODU-B2");
    List().GetODURecord("ODU-B2");
    dialog.m_edit = nullptr;
    dialog.m_bAnswer = false;
    // With no edit and a false answer, the dialog counts as cancelled.
    EXPECT_FALSE(Remote().OpenConfiguration(&dialog));
    EXPECT_EQ(Settings().m_mapRows.at("A"), (CRemoteRow{"", "ODU-B3", "4", "3", "2"}));  // the previous row, old count too
    // B's outdoor model changed, so its row is rebuilt from the new model.
    EXPECT_EQ(Settings().m_mapRows.at("B"), (CRemoteRow{"", "ODU-B2", "0", "2", "2"}));
    EXPECT_EQ(Settings().m_nOptions[REMOTE_CENTRAL], REMOTE_CENTRAL);
    EXPECT_EQ(Settings().m_fDistance, 500.0f);
    EXPECT_EQ(Remote().TotalUsedBoards(), 5);  // cancelled: the confirmed map is unchanged
}

TEST_F(RemoteMonitorTest, CoverageNeedsEverySubsystemConfirmed) {
    AddSubsystem("A", "ODU-B2");
    AddSubsystem("B", "ODU-B2");
    // No boards are confirmed yet, so two subsystems are uncovered.
    EXPECT_FALSE(Remote().CheckCoverage());
    Remote().PrepareRows();
    Remote().ConfirmBoards();
    EXPECT_TRUE(Remote().CheckCoverage());
    AddSubsystem("C", "ODU-B2");
    // A new subsystem is uncovered until rows are prepared and boards confirmed again.
    EXPECT_FALSE(Remote().CheckCoverage());
    Remote().PrepareRows();
    Remote().ConfirmBoards();
    EXPECT_TRUE(Remote().CheckCoverage());
    List().RemoveSubsystem("B");
    // Removing a subsystem also makes coverage fail.
    EXPECT_FALSE(Remote().CheckCoverage());
    // The stored total stands in while nothing is confirmed.
    Remote().m_mapConfirmed.clear();
    Remote().m_nTotalUsedBoards = 9;
    EXPECT_EQ(Remote().TotalUsedBoards(), 9);
}

TEST_F(RemoteMonitorTest, ControllerCountsReadTheFirstRow) {
    // With no rows, both counts still come out as one.
    EXPECT_EQ(Remote().CentralControllerCount(), 1);
    EXPECT_EQ(Remote().SmartZoneControllerCount(), 1);
    struct Case { const char* units; const char* used; int central; int smartZone; };
    // The central count grows per sixteen units in the first row (16 gives 1, 17 gives 2, 40 gives
    // 3). The smart-zone count also rises with used boards (10 units and 7 boards give 3).
    for (const Case& c : {Case{"2", "1", 1, 1}, Case{"16", "1", 1, 1}, Case{"17", "1", 2, 2}, Case{"10", "7", 1, 3},
                          Case{"40", "2", 3, 3}}) {
        Settings().m_mapRows["A"] = CRemoteRow{"", "X", c.units, "9", c.used};
        // Row B's 80 units must not affect the counts.
        Settings().m_mapRows["B"] = CRemoteRow{"", "X", "80", "9", "9"};  // not the first row
        EXPECT_EQ(Remote().CentralControllerCount(), c.central) << c.units;
        EXPECT_EQ(Remote().SmartZoneControllerCount(), c.smartZone) << c.units << "/" << c.used;
    }
    Settings().m_nOptions[REMOTE_REGIONAL_WIRED] = REMOTE_REGIONAL_WIRED;
    // Two wired regional controllers when that option is chosen, none for an option left unchosen.
    EXPECT_EQ(Remote().RegionalControllerCount(REMOTE_REGIONAL_WIRED), 2);
    EXPECT_EQ(Remote().RegionalControllerCount(REMOTE_REGIONAL_MANAGEMENT), 0);
    Remote().ConfirmBoards();
    // No communication modules until the monitor-system option is set.
    EXPECT_EQ(Remote().CommunicationModuleCount(), 0);
    Settings().m_nOptions[REMOTE_MONITOR_SYSTEM] = REMOTE_MONITOR_SYSTEM;
    EXPECT_EQ(Remote().CommunicationModuleCount(), 11);
}

TEST(RemoteMonitorEditing, UsedBoardsEditRules) {
    // The cases refuse editing at 20 units and with a single board, and allow it at 16 units on
    // two boards.
    EXPECT_FALSE(CRemoteMonitorSettings::CanEditUsedBoards({"", "M", "20", "2", "2"}));
    EXPECT_TRUE(CRemoteMonitorSettings::CanEditUsedBoards({"", "M", "16", "2", "2"}));
    EXPECT_FALSE(CRemoteMonitorSettings::CanEditUsedBoards({"", "M", "1", "1", "1"}));
    const CRemoteRow row{"", "M", "16", "2", "2"};
    // Returns a text id: 254 for an empty entry, 255 for more than the row's 2 boards, 0 for an
    // accepted value.
    EXPECT_EQ(CRemoteMonitorSettings::CheckUsedBoardsText(row, ""), 254);
    EXPECT_EQ(CRemoteMonitorSettings::CheckUsedBoardsText(row, "3"), 255);
    EXPECT_EQ(CRemoteMonitorSettings::CheckUsedBoardsText(row, "1"), 0);
}

TEST_F(RemoteMonitorTest, OutputGateWantsAConfirmedCoveringConfiguration) {
    AddSubsystem("A", "ODU-B2");
    CRecordingMessageService messages;
    m_context.SetMessageService(&messages);
    m_doc->m_bRemoteRequired = 1;
    // Required but not yet configured: blocked with message 243.
    EXPECT_FALSE(Remote().PassOutputGate());
    CScriptedDialog dialog;
    ASSERT_TRUE(Remote().OpenConfiguration(&dialog));
    EXPECT_TRUE(Remote().PassOutputGate());
    AddSubsystem("B", "ODU-B2");  // not covered yet
    // A second subsystem is not covered by the confirmed boards, so message 243 shows again.
    EXPECT_FALSE(Remote().PassOutputGate());
    EXPECT_EQ(messages.TextIds(), (std::vector<int>{243, 243}));
    // Not required: passes and chooses "none", leaving the other options alone.
    m_doc->m_bRemoteRequired = 0;
    Settings().m_nOptions[REMOTE_CENTRAL] = REMOTE_CENTRAL;
    Settings().m_nLegacyValue = 7;
    // When not required, the gate selects REMOTE_NONE and zeroes m_nLegacyValue but keeps
    // REMOTE_CENTRAL.
    EXPECT_TRUE(Remote().PassOutputGate());
    EXPECT_EQ(Settings().m_nOptions[REMOTE_NONE], REMOTE_NONE);
    EXPECT_EQ(Settings().m_nOptions[REMOTE_CENTRAL], REMOTE_CENTRAL);
    EXPECT_EQ(Settings().m_nLegacyValue, 0);
    m_context.SetMessageService(nullptr);
}
