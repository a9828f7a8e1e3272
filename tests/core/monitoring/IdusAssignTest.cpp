/*
 * Tests for assigning indoor units to outdoor control boards. They cover the board names derived
 * from an outdoor model and the flags and single entry that CheckBoardAssignment reports. They
 * also cover how CheckAll combines subsystems into message lines and an output gate, how
 * CIdusAssignGrid fills its default, and how it toggles clicks with a limit of sixteen units per
 * board. The fixture supplies subsystems and indoor units, and each case builds on the subsystems
 * added before it.
 */
#include <gtest/gtest.h>

#include "ProjectFixture.h"
#include "monitoring/IdusAssignSystem.h"

namespace {

class IdusAssignTest : public CProjectFixture {
protected:
    // Dereferences the project's m_pIdusAssign, so the project must already own an assignment
    // system.
    CIdusAssignSystem& Boards() { return *Project().m_pIdusAssign; }
    // Forwards to the static check so a test can pass any assignment, not only the one stored on
    // the subsystem. Callers clear entries first, so the size assertions see only this call.
    int Check(CSubAirConditionSystem* sub, const CBoardAssignment& a, std::vector<CBoardCheckEntry>& entries) {
        return CIdusAssignSystem::CheckBoardAssignment(*sub, a, entries);
    }
};

}  // namespace

TEST_F(IdusAssignTest, BoardNamesOfSingleUnitsAndCombinations) {
    struct Case { const char* model; std::vector<std::string> names; };
    // A single model names its boards CB<n>. A combination prefixes each module's boards with the
    // module name, and "*0"/"*1" tell repeated modules apart. An unknown model yields no boards,
    // and ODU-B0 still yields one.
    const Case cases[] = {
        {"ODU-B3", {"CB0", "CB1", "CB2"}},
        {"ODU-B0", {"CB0"}},
        {"COMBO-2x2", {"MOD-B2*0__CB0", "MOD-B2*0__CB1", "MOD-B2*1__CB0", "MOD-B2*1__CB1"}},
        {"COMBO-MIX", {"MOD-B1__CB0", "MOD-B2*0__CB0", "MOD-B2*0__CB1", "MOD-B2*1__CB0", "MOD-B2*1__CB1"}},
        {"UNKNOWN", {}},
    };
    int i = 0;
    for (const Case& c : cases) {
        // S0, S1, … keep each subsystem name distinct across the loop.
        CSubAirConditionSystem* sub = AddSubsystem(StrFormat("S%d", i++), c.model);
        EXPECT_EQ(CIdusAssignSystem::BoardNames(*sub), c.names) << c.model;
        // The board count must agree with the name list, including zero for the unknown model.
        EXPECT_EQ(sub->TotalBoardCount(), static_cast<int>(c.names.size())) << c.model;
    }
}

TEST_F(IdusAssignTest, CheckFlagsAndEntries) {
    CSubAirConditionSystem* sub = AddSubsystem("A", "ODU-B2");
    // Creates A_IDU1..A_IDU3 on a two-board outdoor model.
    AddIndoors(sub, 3, "IDU-1P");
    std::vector<CBoardCheckEntry> entries;
    struct Case { const char* what; CBoardAssignment a; int flags; };
    // Boards without any units count as not assigned. Boards that keep their number but change
    // their names count as a change of board count, like a different number of boards.
    const Case cases[] = {
        {"nothing assigned", {}, BOARD_NOT_ASSIGNED},
        {"boards but no units", {{"CB0", {}}, {"CB1", {}}}, BOARD_NOT_ASSIGNED},
        {"outdoor side changed", {{"CB0", {"A_IDU1", "A_IDU2", "A_IDU3"}}}, BOARD_COUNT_CHANGED},
        // As many boards, named after another outdoor model: the units sit on boards that are gone.
        {"boards renamed", {{"MOD-B2*0__CB0", {"A_IDU1", "A_IDU2"}}, {"MOD-B2*0__CB1", {"A_IDU3"}}}, BOARD_COUNT_CHANGED},
        {"complete", {{"CB0", {"A_IDU1", "A_IDU2"}}, {"CB1", {"A_IDU3"}}}, 0},
        {"a unit left out", {{"CB0", {"A_IDU1"}}, {"CB1", {"A_IDU3"}}}, BOARD_UNIT_MISSING},
        {"a deleted unit", {{"CB0", {"A_IDU1", "A_IDU2", "Gone"}}, {"CB1", {"A_IDU3"}}}, BOARD_UNIT_UNKNOWN},
        {"both", {{"CB0", {"A_IDU1", "Gone"}}, {"CB1", {"A_IDU3"}}}, BOARD_UNIT_MISSING | BOARD_UNIT_UNKNOWN},
    };
    for (const Case& c : cases) {
        entries.clear();
        EXPECT_EQ(Check(sub, c.a, entries), c.flags) << c.what;
        // At most one entry per check, and only when some flag is set, even when two flags
        // combine.
        EXPECT_EQ(entries.size(), c.flags ? 1u : 0u) << c.what;
    }
    entries.clear();
    // The one entry lists the left-out unit A_IDU2 before the unknown "Gone".
    Check(sub, {{"CB0", {"A_IDU1", "Gone"}}, {"CB1", {"A_IDU3"}}}, entries);
    EXPECT_EQ(entries[0].m_units, (std::vector<std::string>{"A_IDU2", "Gone"}));
    // One board only: never checked.
    CSubAirConditionSystem* single = AddSubsystem("B", "ODU-B1");
    AddIndoors(single, 2, "IDU-1P");
    entries.clear();
    EXPECT_EQ(Check(single, {}, entries), 0);
    EXPECT_TRUE(entries.empty());
}

TEST_F(IdusAssignTest, MessagesListSubsystemsThenChangesThenUnits) {
    // A misses A_IDU2 (flag 1), B has one of its three boards (flag 4), and C has no assignment at
    // all. CheckAll returns all three flags ORed.
    CSubAirConditionSystem* a = AddSubsystem("A", "ODU-B2");
    AddIndoors(a, 2, "IDU-1P");
    CSubAirConditionSystem* b = AddSubsystem("B", "ODU-B3");
    AddIndoors(b, 2, "IDU-1P");
    CSubAirConditionSystem* c = AddSubsystem("C", "ODU-B2");
    AddIndoors(c, 2, "IDU-1P");
    a->m_mapBoardAssign = {{"CB0", {"A_IDU1"}}, {"CB1", {}}};      // flag 1
    b->m_mapBoardAssign = {{"CB0", {"B_IDU1", "B_IDU2"}}};          // flag 4
    std::vector<CBoardCheckEntry> entries;
    EXPECT_EQ(Boards().CheckAll(&entries), BOARD_UNIT_MISSING | BOARD_COUNT_CHANGED | BOARD_NOT_ASSIGNED);
    // Fixture text n reads "T<n>". Not-assigned subsystems come first (C with T104), then changed
    // counts (B with T105), then subsystems with unit problems, written as name then text.
    EXPECT_EQ(CIdusAssignSystem::MessageLines(entries, m_context),
              (std::vector<std::string>{"T104:C", "T105:B", "A:T106"}));
    CRecordingMessageService messages;
    m_context.SetMessageService(&messages);
    // Any failing check blocks the gate, which shows a single message with text id 270.
    EXPECT_FALSE(Boards().PassOutputGate(m_context));
    EXPECT_EQ(messages.TextIds(), std::vector<int>{270});
    // Detaches the local recorder before it goes out of scope.
    m_context.SetMessageService(nullptr);
}

TEST_F(IdusAssignTest, DefaultAssignmentFillsSixteenPerBoard) {
    CSubAirConditionSystem* sub = AddSubsystem("A", "ODU-B2");
    // Forty units against two boards of sixteen: 32 are placed and 8 are left over.
    AddIndoors(sub, 40, "IDU-1P");
    CIdusAssignGrid grid;
    grid.Fill(*sub, nullptr);  // nothing stored: starts from the default
    sub->m_mapBoardAssign = grid.Commit();
    ASSERT_EQ(sub->m_mapBoardAssign.size(), 2u);
    EXPECT_EQ(sub->m_mapBoardAssign["CB0"].size(), 16u);
    EXPECT_EQ(sub->m_mapBoardAssign["CB0"].front(), "A_IDU1");
    EXPECT_EQ(sub->m_mapBoardAssign["CB1"].front(), "A_IDU17");
    EXPECT_EQ(sub->m_mapBoardAssign["CB1"].back(), "A_IDU32");
    std::vector<CBoardCheckEntry> entries;
    // Even the default leaves units 33..40 out, so the check reports them missing in one entry of
    // 8 units.
    EXPECT_EQ(Check(sub, sub->m_mapBoardAssign, entries), BOARD_UNIT_MISSING);
    EXPECT_EQ(entries[0].m_units.size(), 8u);
}

TEST_F(IdusAssignTest, GridClicksFollowTheLastAction) {
    CSubAirConditionSystem* sub = AddSubsystem("A", "ODU-B2");
    AddIndoors(sub, 20, "IDU-1P");
    // Row r stands for A_IDU(r+1). Column 1 is CB0 and column 2 is CB1, and m_mapCells maps a row
    // to its column.
    sub->m_mapBoardAssign = {{"CB0", {}}, {"CB1", {}}};
    CIdusAssignGrid grid;
    CBoardAssignment empty = {{"CB0", {}}, {"CB1", {}}};
    grid.Fill(*sub, &empty);
    EXPECT_TRUE(grid.m_mapCells.empty());
    EXPECT_TRUE(grid.Click(0, 1));  // assign row 0 → CB0
    EXPECT_TRUE(grid.Click(0, 1));  // again after an assignment: unassign
    EXPECT_EQ(grid.m_mapCells.count(0), 0u);
    EXPECT_TRUE(grid.Click(1, 2));  // after an unassignment: assign
    EXPECT_TRUE(grid.Click(2, 2));
    EXPECT_TRUE(grid.Click(1, 2));  // after an assignment, on an assigned cell: unassign
    EXPECT_FALSE(grid.m_bLastAssigned);
    EXPECT_TRUE(grid.Click(2, 2));  // after an unassignment, on an assigned cell: stays assigned
    EXPECT_EQ(grid.m_mapCells.at(2), 2);
    // Sixteen on CB0, the seventeenth is refused and keeps its previous place.
    for (int r = 3; r < 19; ++r) EXPECT_TRUE(grid.Click(r, 1));
    // A full board refuses the click, and row 2 stays on CB1.
    EXPECT_FALSE(grid.Click(2, 1));
    EXPECT_EQ(grid.m_mapCells.at(2), 2);
    EXPECT_FALSE(grid.Click(19, 1));
    EXPECT_EQ(grid.m_mapCells.count(19), 0u);
    // CB1 keeps only row 2, that is A_IDU3.
    CBoardAssignment committed = grid.Commit();
    EXPECT_EQ(committed["CB0"].size(), 16u);
    EXPECT_EQ(committed["CB1"], std::vector<std::string>{"A_IDU3"});
    // A stored assignment that passes is shown as it is; one that fails gives way to the default.
    for (int r = 0; r < 20; ++r) grid.m_mapCells[r] = r < 10 ? 1 : 2;
    sub->m_mapBoardAssign = grid.Commit();
    // Fill with nullptr reads the subsystem's stored assignment, and a passing one is shown
    // unchanged: row 12 stays on CB1.
    grid.Fill(*sub, nullptr);
    EXPECT_EQ(grid.m_mapCells.at(12), 2);
    sub->m_mapBoardAssign["CB1"].push_back("Gone");
    // "Gone" makes the stored assignment fail, so the default replaces it. The first sixteen rows
    // go to CB0, giving row 12 column 1 and row 17 column 2.
    grid.Fill(*sub, nullptr);
    EXPECT_EQ(grid.m_mapCells.at(12), 1);
    EXPECT_EQ(grid.m_mapCells.at(17), 2);
}
