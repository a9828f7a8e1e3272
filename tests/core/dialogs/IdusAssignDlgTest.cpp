// The adapter-board dialog model: the combo and its pre-selection, the grid a subsystem starts
// from, clicks with the 16-unit limit, the check with its messages, and what OK and Cancel keep.
#include <gtest/gtest.h>

#include "ProjectFixture.h"
#include "dialogs/IdusAssignDlgModel.h"

namespace {

class IdusAssignDlgTest : public CProjectFixture {
protected:
    IdusAssignDlgTest() { m_context.SetMessageService(&m_messages); }
    ~IdusAssignDlgTest() override { m_context.SetMessageService(nullptr); }

    // Indoor units on each board, in board order.
    static std::vector<size_t> Counts(const CBoardAssignment& assignment) {
        std::vector<size_t> counts;
        for (const auto& [board, units] : assignment) counts.push_back(units.size());
        return counts;
    }
    static int CheckFlags(const CSubAirConditionSystem* sub, const CBoardAssignment& assignment) {
        std::vector<CBoardCheckEntry> entries;
        return CIdusAssignSystem::CheckBoardAssignment(*sub, assignment, entries);
    }

    CRecordingMessageService m_messages;
};

}  // namespace

TEST_F(IdusAssignDlgTest, ComboListsSubsystemsAndPreselectsTheCurrentOne) {
    for (const char* name : {"Sub", "S", "Second"}) AddSubsystem(name, "ODU-B2");
    struct CCase {
        const char* m_szCurrent;
        EIdusAssignMode m_mode;
        std::vector<std::string> m_entries;
        int m_nShown;
    };
    const std::vector<std::string> all{"Sub", "S", "Second"};
    const CCase cases[] = {
        {"S", EIdusAssignMode::AllSubsystems, all, 1},        // its own name before "Sub", which begins with it
        {"sub", EIdusAssignMode::AllSubsystems, all, 0},      // case is ignored
        {"Second", EIdusAssignMode::AllSubsystems, all, 2},
        {"", EIdusAssignMode::AllSubsystems, all, 0},         // no current subsystem: every name begins with ""
        {"Second", EIdusAssignMode::CurrentSubsystem, {"Second"}, 0},
        {"", EIdusAssignMode::CurrentSubsystem, {}, -1},
    };
    for (const CCase& c : cases) {
        m_doc->SelectSubsystem(c.m_szCurrent);
        m_doc->m_strCurSubsystem = c.m_szCurrent;
        CIdusAssignDlgModel dialog(m_context, *m_doc, c.m_mode);
        EXPECT_EQ(dialog.Entries(), c.m_entries) << c.m_szCurrent;
        EXPECT_EQ(dialog.Shown(), c.m_nShown) << c.m_szCurrent;
    }
    // A current name that no entry begins with shows the last entry.
    m_doc->SelectSubsystem("");
    m_doc->m_strCurSubsystem = "Other";
    EXPECT_EQ(CIdusAssignDlgModel(m_context, *m_doc).Shown(), 2);
}

// 40 units on two boards: 16 on each, 8 left over, which the check then reports.
TEST_F(IdusAssignDlgTest, StartsFromTheDefaultAndOkStoresWithoutACheck) {
    CSubAirConditionSystem* sub = AddSubsystem("A", "ODU-B2");
    AddIndoors(sub, 40, "IDU-1P");
    CIdusAssignDlgModel dialog(m_context, *m_doc);
    EXPECT_EQ(dialog.Caption(), "T100");
    EXPECT_EQ(dialog.CheckText(), "T102");
    EXPECT_EQ(dialog.UnitsColumnTitle(), "T261");
    EXPECT_EQ(dialog.Grid().m_columns, (std::vector<std::string>{"CB0", "CB1"}));
    ASSERT_EQ(dialog.Grid().m_rows.size(), 40u);
    EXPECT_TRUE(dialog.IsAssigned(0, 1));
    EXPECT_TRUE(dialog.IsAssigned(16, 2));
    EXPECT_FALSE(dialog.IsAssigned(32, 1) || dialog.IsAssigned(32, 2));
    // The start lists what is stored: nothing yet.
    EXPECT_EQ(dialog.Messages(), std::vector<std::string>{"T104:A"});

    dialog.OnOK();
    EXPECT_EQ(Counts(sub->m_mapBoardAssign), (std::vector<size_t>{16, 16}));
    EXPECT_EQ(sub->m_mapBoardAssign["CB1"].front(), "A_IDU17");
    EXPECT_EQ(CheckFlags(sub, sub->m_mapBoardAssign), BOARD_UNIT_MISSING);

    // The check of the next opening lists the units left out.
    CIdusAssignDlgModel next(m_context, *m_doc);
    EXPECT_EQ(next.Messages(), std::vector<std::string>{"A:T106"});
}

TEST_F(IdusAssignDlgTest, ASeventeenthUnitOnABoardIsRefused) {
    CSubAirConditionSystem* sub = AddSubsystem("A", "ODU-B2");
    AddIndoors(sub, 40, "IDU-1P");
    CIdusAssignDlgModel dialog(m_context, *m_doc);
    // Row 32 is free; CB0 is full.
    EXPECT_FALSE(dialog.ClickCell(32, 1));
    ASSERT_EQ(m_messages.TextIds(), std::vector<int>{269});
    EXPECT_EQ(m_messages.m_messages[0].m_icon, EMsgIcon::Information);
    EXPECT_EQ(m_messages.m_messages[0].m_nCaptionId, 85);
    EXPECT_FALSE(dialog.IsAssigned(32, 1));
    // Moving a unit of CB0 onto CB1, which is full as well, is refused too: it stays where it was.
    EXPECT_FALSE(dialog.ClickCell(0, 2));
    EXPECT_TRUE(dialog.IsAssigned(0, 1));
    // Once a unit leaves CB0 there is room for row 32.
    EXPECT_TRUE(dialog.ClickCell(0, 1));
    EXPECT_FALSE(dialog.IsAssigned(0, 1));
    EXPECT_TRUE(dialog.ClickCell(32, 1));
    EXPECT_TRUE(dialog.IsAssigned(32, 1));
    EXPECT_EQ(m_messages.TextIds(), (std::vector<int>{269, 269}));
}

// After a click that took a unit off its board, a click on another assigned cell keeps it there.
TEST_F(IdusAssignDlgTest, ClicksFollowTheLastAction) {
    CSubAirConditionSystem* sub = AddSubsystem("A", "ODU-B2");
    AddIndoors(sub, 4, "IDU-1P");
    CIdusAssignDlgModel dialog(m_context, *m_doc);
    ASSERT_TRUE(dialog.IsAssigned(0, 1) && dialog.IsAssigned(1, 1));
    struct CStep {
        int m_nRow, m_nColumn;
        bool m_bAssigned;  // the cell afterwards
    };
    const CStep steps[] = {
        {0, 1, true},   // nothing before: assigns (it already is)
        {0, 1, false},  // after an assignment, on an assigned cell: unassigns
        {1, 1, true},   // after an unassignment, on an assigned cell: stays
        {1, 1, false},
        {2, 2, true},   // after an unassignment: moves the unit to CB1
    };
    for (const CStep& s : steps) {
        EXPECT_TRUE(dialog.ClickCell(s.m_nRow, s.m_nColumn));
        EXPECT_EQ(dialog.IsAssigned(s.m_nRow, s.m_nColumn), s.m_bAssigned) << s.m_nRow << "," << s.m_nColumn;
    }
    EXPECT_FALSE(dialog.IsAssigned(2, 1));
    EXPECT_TRUE(m_messages.m_messages.empty());
}

TEST_F(IdusAssignDlgTest, PendingAssignmentsLiveUntilOkOrCancel) {
    CSubAirConditionSystem* a = AddSubsystem("A", "ODU-B2");
    AddIndoors(a, 3, "IDU-1P");
    CSubAirConditionSystem* b = AddSubsystem("B", "ODU-B3");
    AddIndoors(b, 3, "IDU-1P");
    const CBoardAssignment stored{{"CB0", {"A_IDU1", "A_IDU2"}}, {"CB1", {"A_IDU3"}}};
    a->m_mapBoardAssign = stored;
    m_doc->SelectSubsystem("A");
    {
        // Cancel: the model goes without OK, the stored assignments stay.
        CIdusAssignDlgModel dialog(m_context, *m_doc);
        EXPECT_TRUE(dialog.IsAssigned(2, 2));  // a stored assignment that passes is shown as stored
        dialog.ClickCell(2, 1);
        dialog.SelectEntry(1);
        dialog.Check();
    }
    EXPECT_EQ(a->m_mapBoardAssign, stored);
    EXPECT_TRUE(b->m_mapBoardAssign.empty());

    CIdusAssignDlgModel dialog(m_context, *m_doc);
    ASSERT_EQ(dialog.Shown(), 0);
    dialog.ClickCell(2, 1);  // A_IDU3 to CB0
    dialog.SelectEntry(1);   // B shows its default
    EXPECT_EQ(dialog.Grid().m_columns.size(), 3u);
    dialog.ClickCell(0, 3);  // B_IDU1 to CB2
    dialog.SelectEntry(0);   // A again, with what was clicked
    EXPECT_TRUE(dialog.IsAssigned(2, 1));
    // The check lists what the grid shows, pending before stored.
    dialog.Check();
    EXPECT_TRUE(dialog.Messages().empty());
    dialog.OnOK();
    EXPECT_EQ(a->m_mapBoardAssign, (CBoardAssignment{{"CB0", {"A_IDU1", "A_IDU2", "A_IDU3"}}, {"CB1", {}}}));
    EXPECT_EQ(b->m_mapBoardAssign, (CBoardAssignment{{"CB0", {"B_IDU2", "B_IDU3"}}, {"CB1", {}}, {"CB2", {"B_IDU1"}}}));
}

// Opened for the current subsystem only: that subsystem is listed, shown and checked, with the
// grid as it stands when the check button is pressed.
TEST_F(IdusAssignDlgTest, CurrentSubsystemModeChecksWhatTheGridShows) {
    CSubAirConditionSystem* a = AddSubsystem("A", "ODU-B2");
    AddIndoors(a, 3, "IDU-1P");
    CSubAirConditionSystem* b = AddSubsystem("B", "ODU-B2");
    AddIndoors(b, 20, "IDU-1P");
    CIdusAssignDlgModel dialog(m_context, *m_doc, EIdusAssignMode::CurrentSubsystem);
    EXPECT_EQ(dialog.Entries(), std::vector<std::string>{"B"});
    EXPECT_EQ(dialog.Messages(), std::vector<std::string>{"T104:B"});  // A is not listed
    dialog.Check();
    EXPECT_TRUE(dialog.Messages().empty());  // the default grid places all 20
    dialog.ClickCell(0, 1);
    dialog.ClickCell(0, 1);  // takes B_IDU1 off its board
    dialog.Check();
    EXPECT_EQ(dialog.Messages(), std::vector<std::string>{"B:T106"});
    dialog.OnOK();
    EXPECT_TRUE(a->m_mapBoardAssign.empty());
    EXPECT_EQ(CheckFlags(b, b->m_mapBoardAssign), BOARD_UNIT_MISSING);
}
