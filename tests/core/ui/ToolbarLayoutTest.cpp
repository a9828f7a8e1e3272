// The toolbar's customisation: what the settings keep, what the window's buttons do, and which
// commands end up on the toolbar.
#include <gtest/gtest.h>

#include "ui/ToolbarLayout.h"

namespace {
using V = std::vector<int>;
// Commands 1-5 may be shown; the shipped toolbar is 1, 2 | 3.
CToolbarLayoutModel Model() { return CToolbarLayoutModel({1, 2, 3, 4, 5}, {1, 2, 0, 3}); }

V Commands(const CToolbarLayoutModel& model) {
    V commands;
    for (const auto& item : model.Items()) commands.push_back(item.m_bShown ? item.m_nCommand : -item.m_nCommand - 100);
    return commands;
}
}  // namespace

TEST(ToolbarLayout, LoadKeepsTheKnownCommandsOnceAndListsTheRestHidden) {
    struct CCase { V m_stored; V m_shown; V m_items; };
    const CCase cases[] = {
        // Shipped toolbar: 4 and 5 hidden at the end.
        {{}, {1, 2, 0, 3}, {1, 2, 0, 3, -104, -105}},
        {{5, 0, 1}, {5, 0, 1}, {5, 0, 1, -102, -103, -104}},
        // A command the program no longer has and a repeat are dropped.
        {{4, 99, 4, 2}, {4, 2}, {4, 2, -101, -103, -105}},
        // Separators only, or nothing known: the shipped toolbar.
        {{0, 0, 42}, {1, 2, 0, 3}, {1, 2, 0, 3, -104, -105}},
    };
    for (const CCase& c : cases) {
        CToolbarLayoutModel model = Model();
        model.Load(c.m_stored);
        EXPECT_EQ(model.Shown(), c.m_shown);
        EXPECT_EQ(Commands(model), c.m_items);
    }
}

TEST(ToolbarLayout, ButtonsOfTheWindow) {
    CToolbarLayoutModel model = Model();
    model.SetShown(4, true);  // 4 joins at the end
    EXPECT_TRUE(model.MoveUp(4));
    EXPECT_TRUE(model.MoveUp(3));
    EXPECT_EQ(model.Shown(), (V{1, 2, 4, 0, 3}));
    EXPECT_FALSE(model.MoveUp(0));
    EXPECT_FALSE(model.MoveDown(static_cast<int>(model.Items().size()) - 1));
    EXPECT_FALSE(model.MoveDown(-1));
    EXPECT_EQ(model.InsertSeparator(0), 1);
    EXPECT_EQ(model.Shown(), (V{1, 0, 2, 4, 0, 3}));
    // Hiding 3 leaves no separator at the end; hiding 2 and 4 leaves no doubled one.
    model.SetShown(5, false);
    for (int i : {2, 3}) model.SetShown(i, false);
    EXPECT_EQ(model.Shown(), (V{1}));
    model.Reset();
    EXPECT_EQ(model.Shown(), (V{1, 2, 0, 3}));
}

TEST(ToolbarLayout, SettingsTextRoundTripsAndSkipsWhatIsNotANumber) {
    EXPECT_EQ(CToolbarLayoutModel::Serialise({57600, 0, 32787}), "57600,0,32787");
    EXPECT_EQ(CToolbarLayoutModel::Parse("57600,0,32787"), (V{57600, 0, 32787}));
    EXPECT_EQ(CToolbarLayoutModel::Parse("1,,x,-2, 3,4"), (V{1, 4}));
    EXPECT_EQ(CToolbarLayoutModel::Parse("12345678901,5"), (V{5}));
    EXPECT_TRUE(CToolbarLayoutModel::Parse("").empty());
}
