// The remote-monitoring configuration dialog over hand-made rows: which used-board cells open
// for editing and what leaving them checks, the controller boxes, and the distance in both units.
#include <gtest/gtest.h>

#include "../model/ModelFixture.h"
#include "app/AppContext.h"
#include "dialogs/RemoteMonitorSettingsDlgModel.h"

class RemoteMonitorDialog : public ModelTest {
protected:
    // A row for a subsystem: indoor units and available boards; used boards start as available.
    void AddRow(const std::string& key, int nUnits, int nBoards) {
        m_settings.m_mapRows[key] = {"", "ODU-" + key, std::to_string(nUnits), std::to_string(nBoards),
                                     std::to_string(nBoards)};
    }
    std::vector<int> Shown() {
        std::vector<int> ids = m_messages.TextIds();
        m_messages.m_messages.clear();
        return ids;
    }
    CRemoteMonitorSettings m_settings;
};

TEST_F(RemoteMonitorDialog, UsedBoardsEditOnlyWithABoardToSpareAndNeverAboveAvailable) {
    AddRow("A", 20, 2);  // 20 units need both boards
    AddRow("B", 16, 2);  // 16 fit on one
    CRemoteMonitorSettingsDlgModel dlg(*m_context, m_settings);
    ASSERT_EQ(dlg.m_items.size(), 2u);
    EXPECT_EQ(dlg.m_items[0][0], "A");
    EXPECT_FALSE(dlg.BeginEdit(0));
    EXPECT_EQ(dlg.EditingItem(), -1);
    ASSERT_TRUE(dlg.BeginEdit(1));
    EXPECT_EQ(dlg.m_strEdit, "2");

    dlg.SetEditText("");
    EXPECT_FALSE(dlg.LeaveEdit());
    EXPECT_EQ(Shown(), std::vector<int>{254});
    dlg.SetEditText("3");
    EXPECT_FALSE(dlg.LeaveEdit());
    EXPECT_EQ(Shown(), std::vector<int>{255});
    EXPECT_EQ(dlg.EditingItem(), 1);
    dlg.SetEditText("1x");  // a letter clears the field
    EXPECT_EQ(dlg.m_strEdit, "");
    dlg.SetEditText("1");
    EXPECT_TRUE(dlg.LeaveEdit());
    EXPECT_EQ(dlg.EditingItem(), -1);
    EXPECT_EQ(dlg.m_items[1][4], "1");
    EXPECT_EQ(m_settings.m_mapRows["B"][4], "2");  // only OK writes
    dlg.OnOK();
    EXPECT_EQ(m_settings.m_mapRows["B"][4], "1");
    EXPECT_EQ(m_settings.m_mapRows["A"][4], "2");
}

TEST_F(RemoteMonitorDialog, ControllerBoxesFollowTheRulesAndOkWritesOptionCodes) {
    m_settings.m_nOptions = {-1, -1, -1, 3, -1, -1};
    CRemoteMonitorSettingsDlgModel dlg(*m_context, m_settings);
    EXPECT_FALSE(dlg.m_bChecked[REMOTE_NONE]);
    EXPECT_TRUE(dlg.m_bChecked[REMOTE_SMART_ZONE]);

    dlg.ClickOption(REMOTE_MONITOR_SYSTEM, true);
    dlg.ClickOption(REMOTE_CENTRAL, true);  // the central controller replaces the remote system
    EXPECT_FALSE(dlg.m_bChecked[REMOTE_MONITOR_SYSTEM]);
    EXPECT_TRUE(dlg.m_bChecked[REMOTE_CENTRAL]);
    dlg.ClickOption(REMOTE_REGIONAL_WIRED, true);
    dlg.OnOK();
    EXPECT_EQ(m_settings.m_nOptions, (std::array<int, REMOTE_OPTION_COUNT>{-1, -1, 2, 3, -1, 5}));

    dlg.ClickOption(REMOTE_NONE, true);
    dlg.OnOK();
    EXPECT_EQ(m_settings.m_nOptions, (std::array<int, REMOTE_OPTION_COUNT>{0, -1, -1, -1, -1, -1}));

    CRemoteMonitorSettings fresh;
    EXPECT_TRUE(CRemoteMonitorSettingsDlgModel(*m_context, fresh).m_bChecked[REMOTE_NONE]);
}

TEST_F(RemoteMonitorDialog, DistanceShownAndStoredInTheCurrentUnit) {
    struct Case {
        bool bMetric;
        float fStored;
        const char* shown;
        const char* typed;
        float fAfter;
    };
    const Case cases[] = {
        {true, 812.6f, "813", "813", 812.6f},  // unchanged text keeps the exact value
        {true, 812.6f, "813", "900", 900.0f},
        {false, 304.8f, "1000", "1000", 304.8f},
        {false, 304.8f, "1000", "2000", 609.6f},  // feet × 0.3048
        {false, 0.0f, "0", "", 0.0f},
    };
    for (const Case& c : cases) {
        m_context->Settings().SetUnitSystem(c.bMetric ? 1 : 0);
        m_settings.m_fDistance = c.fStored;
        CRemoteMonitorSettingsDlgModel dlg(*m_context, m_settings);
        EXPECT_EQ(dlg.m_strDistance, c.shown) << c.typed;
        dlg.SetDistanceText(c.typed);
        dlg.OnOK();
        EXPECT_NEAR(m_settings.m_fDistance, c.fAfter, 1e-3) << c.typed;
    }
}
