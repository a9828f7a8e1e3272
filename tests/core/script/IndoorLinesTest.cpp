// The indoor-unit lines of edit scripts: "model recommend" presses the dialog's Recommend, a model
// the recommendation did not list comes through "Other...", and "unit" changes the selected unit
// through its own dialog.
#include <gtest/gtest.h>

#include "EditScriptFixture.h"

TEST(ParseEditScript, IndoorUnitLines) {
    struct CCase { const char* m_szLine; bool m_bOk; bool m_bRecommend; int m_nSubKind; const char* m_szError; };
    const CCase cases[] = {
        {"add unit Duct model recommend length 3 load 2", true, true, 2, ""},
        {"add unit Duct model \"recommend\" length 3 load 2", true, false, 2, ""},
        {"unit model RECOMMEND", true, true, -1, ""},
        {"unit WallMounted area 20 room Office", true, false, 4, ""},
        {"unit height -2", true, false, -1, ""},
        {"unit", false, false, -1, "unit needs something to change, such as model recommend"},
        {"unit load 2 area 3", false, false, -1, "give an area or a load, not both"},
        {"unit Duct pipe 3", false, false, 2, "unit takes model, length, elbows, height, area, room, load, box-length, "
                                              "box-elbows, name, not \"pipe\""},
        {"add unit Duct length 3", false, false, 2, "add unit needs a model (or model recommend)"},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_szLine);
        const CParsedEditScript parsed = ParseEditScript(c.m_szLine);
        ASSERT_EQ(!parsed.m_error, c.m_bOk);
        if (!c.m_bOk) {
            EXPECT_EQ(parsed.m_error->m_strMessage, c.m_szError);
            continue;
        }
        EXPECT_EQ(parsed.m_commands[0].m_values.m_bRecommend, c.m_bRecommend);
        EXPECT_EQ(parsed.m_commands[0].m_nSubKind, c.m_nSubKind);
    }
}

// "model recommend" takes what Recommend picks; a given model that the recommendation did not list
// is taken through "Other..." when the range offers it for the type.
TEST_F(EditScriptTest, UnitsTakeTheRecommendedModelOrAnOfferedOne) {
    RunOk("select root outlet 1\nadd branch length 5 name J1\n"
          "select J1 outlet 1\nadd unit Duct model recommend length 3 area 15 room Office name A\n"
          "select J1 outlet 2\nadd unit Duct model KLT-D140W/Na-M length 3 load 2 name B\n");
    EXPECT_EQ(Node("A")->GetModel(), "KLT-D22W/Na-M");  // the dialog's pick for 2.4 kW
    EXPECT_EQ(Node("A")->m_bReselect, 0);
    EXPECT_EQ(Node("B")->GetModel(), "KLT-D140W/Na-M");
    EXPECT_EQ(Node("B")->m_bReselect, 0);

    struct CCase { const char* m_szScript; int m_nTextId; const char* m_szMessage; };
    const CCase refused[] = {
        // Nothing can be recommended for 0 kW: the dialog's message.
        {"select B\nunit model recommend area 0 room Office", 118, nullptr},
        // A heat-recovery model is not offered on a heat-pump range.
        {"select B\nunit model KLT-D28WR/Na-M", -1, "\"KLT-D28WR/Na-M\" is not offered for Duct in the project's range"},
        {"select J1\nunit model recommend", -1, "unit needs an indoor unit selected, not joint \"J1\""},
    };
    for (const CCase& c : refused) {
        SCOPED_TRACE(c.m_szScript);
        EXPECT_FALSE(Run(c.m_szScript));
        EXPECT_EQ(m_error.m_nLine, 2);
        EXPECT_EQ(m_error.m_nTextId, c.m_nTextId);
        EXPECT_EQ(m_error.m_strMessage, c.m_szMessage ? c.m_szMessage : m_context->Text(c.m_nTextId));
    }
    EXPECT_EQ(Node("B")->GetModel(), "KLT-D140W/Na-M");
}

// "unit" opens the selected unit's dialog: a new series clears its model until one is chosen, the
// values move, and what changed since the model was chosen marks the unit for re-selection.
TEST_F(EditScriptTest, UnitLineChangesAUnitThroughItsDialog) {
    RunOk("select root outlet 1\nadd unit Duct model KLT-D28W/Na-M length 3 load 2.5 name A\n");
    CDeviceNode* a = Node("A");
    Root()->m_bReselect = 0;
    RunOk("select A\nunit height 4\n");
    EXPECT_EQ(a->m_dHeightDiff, 4.0);
    EXPECT_EQ(a->m_bReselect, 1);
    EXPECT_EQ(Root()->m_bReselect, 1);
    RunOk("select A\nunit WallMounted model recommend area 20 room Office\n");
    EXPECT_EQ(a->GetType(), "WallMounted");
    EXPECT_EQ(a->m_nBitmapId, 162);  // the picture follows the type
    EXPECT_EQ(a->m_nSelectMode, 0);
    EXPECT_EQ(a->m_dArea, 20.0);
    EXPECT_EQ(a->GetRoom(), "Office");
    EXPECT_EQ(List().GetIDURecord(a->GetModel())->m_strSeriesName, "WallMounted");
    EXPECT_EQ(a->m_bReselect, 0);
    // Undo brings the duct unit back.
    RunOk("undo\n");
    EXPECT_EQ(a->GetType(), "Duct");
    EXPECT_EQ(a->GetModel(), "KLT-D28W/Na-M");
}
