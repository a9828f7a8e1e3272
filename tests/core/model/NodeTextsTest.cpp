/*
 * Checks the labels that GetNodeTexts reports for indoor units, heat-recovery units with their
 * switch box, hot-water devices and empty outlets. Each test builds a node inside a fixture
 * subsystem and sets its model, pipe sizes, length and elbows. It then compares the label strings,
 * the red flag and the label rectangles, which are placed relative to the node box or copied from
 * the pipe's top label. Settings are changed partway through to show that the same node is
 * re-labelled for another unit system or language.
 */
#include <gtest/gtest.h>

#include "ModelFixture.h"
#include "model/DeviceNode.h"

namespace {
// Reduces the node's labels to their strings, so a whole label list can be compared with one
// vector literal; rectangles and the red flag are dropped.
std::vector<std::string> Texts(const CDeviceNode& node) {
    std::vector<std::string> out;
    for (const CNodeText& t : node.GetNodeTexts()) out.push_back(t.m_strText);
    return out;
}
}  // namespace

TEST_F(ModelTest, IndoorUnitShowsModelNameAndPipeInBothUnitSystems) {
    CDeviceNode* idu = NewSubsystem("A")->m_pRoot->m_childList[0].get();
    idu->MakeIDU("", 0);
    idu->SetModel("IDU-28");
    // 6.349 rather than 6.35 shows that the label rounds to two decimals: it reads D6.35 below.
    idu->SetDiameters(9.52, 6.349);
    idu->SetLength(3.048);
    idu->SetElbows(2);
    std::vector<CNodeText> texts = idu->GetNodeTexts();
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0].m_strText, "IDU-28");
    EXPECT_TRUE(texts[0].m_bRed);
    // The model label starts 2 units right of the node box, aligned with its top, 110 wide and 20
    // high.
    EXPECT_EQ(texts[0].m_rc, (CRect{idu->m_rcNode.right + 2, idu->m_rcNode.top, idu->m_rcNode.right + 112, idu->m_rcNode.top + 20}));
    EXPECT_EQ(texts[1].m_strText, "A_IDU1");
    EXPECT_EQ(texts[2].m_strText, "D9.52/D6.35");
    EXPECT_EQ(texts[2].m_rc, idu->m_pPipe->m_rcTopLabel);
    EXPECT_EQ(texts[3].m_strText, "3.05/2");

    // Clearing the reselect flag turns the model label from red to normal, so the red flag follows
    // m_bReselect.
    idu->m_bReselect = 0;
    EXPECT_FALSE(idu->GetNodeTexts()[0].m_bRed);
    // Unit system 0 switches to imperial: diameters become inch fractions and 3.048 becomes 10.00,
    // while the elbow count stays 2.
    m_context->Settings().SetUnitSystem(0);
    EXPECT_EQ(Texts(*idu), (std::vector<std::string>{"IDU-28", "A_IDU1", " 3/8; 1/4", "10.00/2"}));
}

TEST_F(ModelTest, HeatRecoveryTextsCarryTheThirdPipeAndTheBoxConnection) {
    Settings().m_nSystemType = 3;
    CDeviceNode* idu = NewSubsystem("H")->m_pRoot->m_childList[0].get();
    idu->MakeIDU("", 0);
    idu->SetDiameters(9.52, 6.35);
    idu->SetDia3(12.7);
    idu->m_dChsDia1 = 9.52;
    idu->m_dChsDia2 = 6.35;
    idu->m_dChsLength = 1.5;
    idu->m_nChsElbows = 1;
    CDeviceNode* box = idu->AddSwitchBox("CHS22");
    // Without a model the list starts at the name; 1.50/1 comes from m_dChsLength and
    // m_nChsElbows, and the three-size label lists the third diameter first.
    EXPECT_EQ(Texts(*idu), (std::vector<std::string>{"H_IDU1", "D9.52/D6.35", "1.50/1", "D12.70/D9.52/D6.35", "0.00/0"}));
    std::vector<CNodeText> boxTexts = box->GetNodeTexts();
    // Model and name only: the box's own pipe lies on the unit's pipe, whose sizes stay readable.
    ASSERT_EQ(boxTexts.size(), 2u);
    EXPECT_EQ(boxTexts[0].m_strText, "CHS22");
    // The box's model label is a 16-high strip just above the box, 2 units wider on each side.
    EXPECT_EQ(boxTexts[0].m_rc, (CRect{box->m_rcNode.left - 2, box->m_rcNode.top - 16, box->m_rcNode.right + 2, box->m_rcNode.top}));
    EXPECT_EQ(boxTexts[1].m_strText, "Cool-Heat1");
}

TEST_F(ModelTest, HotWaterDeviceTexts) {
    Settings().m_strSeries = "Venos";
    // For the Venos series the hot-water device is the root's second child, not its first.
    CDeviceNode* hydro = NewSubsystem("V")->m_pRoot->m_childList[1].get();
    hydro->SetModel("HB-10");
    hydro->m_pControlInfo->m_dWaterDia1 = 25.4;
    hydro->m_pControlInfo->m_dWaterDia2 = 19.05;
    // The water diameters are listed second first, so 19.05 comes before 25.40.
    EXPECT_EQ(Texts(*hydro), (std::vector<std::string>{"HB-10", "Hydro box", "D19.05/D25.40"}));
    hydro->m_pControlInfo->m_nValveCount = 2;
    EXPECT_EQ(Texts(*hydro).back(), "Solenoid valve VLS7HD31M5:2");
    m_context->Settings().OverrideLanguage("Chinese");
    // Only the valve wording changes with the language; the model code and count stay as they
    // were.
    EXPECT_EQ(Texts(*hydro).back(), "电磁阀 VLS7HD31M5:2");

    // A node built directly under the hydro box with a 40×80 box; setting its kind is enough for
    // GetNodeTexts to use the tank format.
    CDeviceNode tank(m_doc.get(), hydro, {0, 0, 40, 80}, false);
    tank.m_nKind = NODE_WATERTANK;
    tank.m_strName = "Water tank";
    tank.m_pControlInfo->m_strSizeMm = "20";
    // With only the mm size set there is no size line; it appears once the inch size is set too.
    EXPECT_EQ(Texts(tank), std::vector<std::string>{"Water tank"});
    tank.m_pControlInfo->m_strSizeInch = "3/4";
    EXPECT_EQ(Texts(tank).back(), "mm:20 inch:3/4");
    // For the box {0,0,40,80} the size label spans x -210..39 and y 45..55, so it extends far to
    // the left of the tank.
    EXPECT_EQ(tank.GetNodeTexts().back().m_rc, (CRect{-210, 45, 39, 55}));
}

TEST_F(ModelTest, EmptyOutletsShowNothing) {
    CDeviceNode* outlet = NewSubsystem("A")->m_pRoot->m_childList[0].get();
    // The first child of a fresh subsystem is an empty outlet, and it reports no labels.
    EXPECT_TRUE(outlet->GetNodeTexts().empty());
}
