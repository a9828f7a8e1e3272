// The re-selection and other-model dialog models on the shipped catalogue: which nodes the
// re-select command runs on, the rows and remarks of a recommendation, what OK writes, and the
// models the other-model dialog offers.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "../script/EditScriptFixture.h"
#include "dialogs/OtherModelSelDlgModel.h"
#include "dialogs/RecomModsDlgModel.h"
#include "model/AirConditionSystem.h"

namespace {

// J1 → the cassette "Load" (chosen by load) and J2; J2 → the duct unit "Area" (by area) and J3;
// J3 → the cassettes "Big" and "Kept".
constexpr const char* kTree =
    "select root outlet 1\n"
    "add branch length 5 elbows 1 name J1\n"
    "select J1 outlet 1\n"
    "add unit FourWayCassette model KLT-Q4-56W/Na-M length 2 load 4.5 name Load\n"
    "select J1 outlet 2\n"
    "add branch length 3 name J2\n"
    "select J2 outlet 1\n"
    "add unit Duct model KLT-D22W/Na-M length 4 elbows 2 height 3 area 12 room Office name Area\n"
    "select J2 outlet 2\n"
    "add branch length 3 name J3\n"
    "select J3 outlet 1\n"
    "add unit FourWayCassette model KLT-Q4-56W/Na-M length 2 load 4.5 name Big\n"
    "select J3 outlet 2\n"
    "add unit FourWayCassette model KLT-Q4-56W/Na-M length 2 load 4.5 name Kept\n";

class ReselectTest : public EditScriptTest {
protected:
    void Build(const std::string& strScript = kTree) {
        RunOk(strScript);
        for (const auto& [name, node] : List().m_mapNames)
            if (node->m_nKind == NODE_IDU) node->m_bReselect = 1;
        m_messages.m_messages.clear();
    }
    static size_t IndexOf(const CRecomModsDlgModel& dialog, const std::string& strName) {
        const auto& rows = dialog.Rows();
        auto it = std::find_if(rows.begin(), rows.end(), [&](const auto& row) { return row.m_strName == strName; });
        EXPECT_NE(it, rows.end()) << strName;
        return static_cast<size_t>(it - rows.begin());
    }
    static const CRecomModsDlgModel::CRow& Row(const CRecomModsDlgModel& dialog, const std::string& strName) {
        return dialog.Rows().at(IndexOf(dialog, strName));
    }
};

}  // namespace

TEST_F(ReselectTest, TheCommandRunsOnNodesWithIndoorUnitsBelow) {
    Build(std::string(kTree) + "select J3 outlet 2\ndelete all\nselect J3 outlet 2\nadd branch length 2 name Bare\n");
    Root()->SetModel("KLT-Venom280W/Na-M");
    CDeviceNode* load = Node("Load");
    CDeviceNode* bare = Node("Bare");
    struct CCase {
        const char* m_szWhat;
        CDeviceNode* m_pNode;
        const char* m_szModel;  // the node's model for the case (null: as it is)
        bool m_bEnabled;
    };
    const CCase cases[] = {
        {"nothing selected", nullptr, nullptr, false},
        {"outdoor unit with a model", Root(), nullptr, true},
        {"outdoor unit without a model", Root(), "", false},
        {"indoor unit with a model", load, nullptr, true},
        {"indoor unit without a model", load, "", false},
        {"joint with units below", Node("J1"), nullptr, true},
        {"joint with units below, no model of its own", Node("J1"), "", true},
        {"joint without units below", bare, nullptr, false},
        {"empty outlet", Child(bare, 0), nullptr, false},
        {"pipe", load->m_pPipe.get(), nullptr, false},
    };
    for (const CCase& c : cases) {
        const std::string strKept = c.m_pNode ? c.m_pNode->GetModel() : "";
        if (c.m_szModel) c.m_pNode->SetModel(c.m_szModel);
        EXPECT_EQ(CRecomModsDlgModel::CanReselect(c.m_pNode), c.m_bEnabled) << c.m_szWhat;
        if (c.m_pNode) c.m_pNode->SetModel(strKept);
    }
}

TEST_F(ReselectTest, OpensWithTheUnitsBelowTheNodeUnchecked) {
    Build();
    CRecomModsDlgModel dialog(*m_context, *Root());
    EXPECT_EQ(dialog.Caption(), m_context->Text(107) + "(" + m_context->Text(108) + ":S_ODU)");
    EXPECT_EQ(dialog.ColumnTitles(), (std::vector<std::string>{m_context->Text(112), "ID", m_context->Text(113),
                                                               m_context->Text(114), m_context->Text(115)}));
    std::vector<std::string> names;
    for (const auto& row : dialog.Rows()) {
        names.push_back(row.m_strName);
        EXPECT_FALSE(row.m_bChecked);
        EXPECT_EQ(row.m_strModel, Node(row.m_strName)->GetModel());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Load", "Area", "Big", "Kept"}));
    dialog.SelectAll(true);
    for (const auto& row : dialog.Rows()) EXPECT_TRUE(row.m_bChecked);
    dialog.SelectAll(false);
    for (const auto& row : dialog.Rows()) EXPECT_FALSE(row.m_bChecked);

    CRecomModsDlgModel below(*m_context, *Node("J2"));
    EXPECT_EQ(below.Rows().size(), 3u);
    CRecomModsDlgModel single(*m_context, *Node("Area"));
    ASSERT_EQ(single.Rows().size(), 1u);
    EXPECT_EQ(single.Rows()[0].m_strName, "Area");
}

// Each checked row is recommended from what its unit stores; the remark says why there is no
// proposal: a fault on the unit's pipe path, nothing required, or no model that fits.
TEST_F(ReselectTest, RecommendAgainProposesOrExplainsPerRow) {
    struct CCase {
        const char* m_szWhat;
        std::function<void(CDeviceNode&)> m_change;
        int m_nRemark;  // -1: a proposal
    };
    const CCase cases[] = {
        {"stored load", [](CDeviceNode&) {}, -1},
        {"pipe length 0", [](CDeviceNode& unit) { unit.m_pPipe->m_dLength = 0; }, 116},
        {"pipe before the joint length 0", [](CDeviceNode& unit) { unit.m_pParent->m_pPipe->m_dLength = 0; }, 116},
        {"area 0", [](CDeviceNode& unit) {
             unit.m_nSelectMode = 0;
             unit.m_dArea = 0;
             unit.SetRoom("Office");
         }, 118},
        {"unknown room type", [](CDeviceNode& unit) {
             unit.m_nSelectMode = 0;
             unit.m_dArea = 20;
             unit.SetRoom("No such room");
         }, 118},
        {"load beyond every model", [](CDeviceNode& unit) { unit.m_dLoad = 500; }, 119},
    };
    for (const CCase& c : cases) {
        MakeProject(kHeatPumpRange);
        Build();
        CDeviceNode& unit = *Node("Big");
        c.m_change(unit);
        unit.SetModel("KLT-Q4-140W/Na-M");
        CRecomModsDlgModel dialog(*m_context, *Root());
        const size_t i = IndexOf(dialog, "Big");
        dialog.SetChecked(i, true);
        dialog.RecommendAgain();
        const CRecomModsDlgModel::CRow& row = dialog.Rows()[i];
        if (c.m_nRemark < 0) {
            EXPECT_EQ(row.m_strRemark, "") << c.m_szWhat;
            EXPECT_EQ(row.m_strProposal.rfind("KLT-Q4-", 0), 0u) << c.m_szWhat << ": " << row.m_strProposal;
            EXPECT_GT(row.m_dRequired, 4.5) << c.m_szWhat;  // the pipe run lowers what a model delivers
        } else {
            EXPECT_EQ(row.m_strRemark, m_context->Text(c.m_nRemark)) << c.m_szWhat;
            EXPECT_EQ(row.m_strProposal, "") << c.m_szWhat;
        }
        // Only checked rows are recommended, and nothing reaches the units before OK.
        for (const auto& other : dialog.Rows()) {
            if (other.m_strName != "Big") {
                EXPECT_EQ(other.m_strProposal + other.m_strRemark, "") << c.m_szWhat;
            }
        }
        EXPECT_EQ(unit.GetModel(), "KLT-Q4-140W/Na-M") << c.m_szWhat;
        EXPECT_EQ(unit.m_bReselect, 1) << c.m_szWhat;
        EXPECT_TRUE(m_messages.TextIds().empty()) << c.m_szWhat;
    }
}

TEST_F(ReselectTest, OkWritesAcceptedProposalsAndClearsMarksOfUncheckedRows) {
    Build();
    CDeviceNode& load = *Node("Load");
    CDeviceNode& area = *Node("Area");
    CDeviceNode& big = *Node("Big");
    CDeviceNode& kept = *Node("Kept");
    load.SetModel("KLT-Q4-140W/Na-M");
    area.SetModel("KLT-D140W/Na-M");
    area.m_pPipe->m_dDia1 = area.m_pPipe->m_dDia2 = 0;
    big.m_dLoad = 500;  // no model is that large
    const double dAreaLoad = area.m_dLoad;

    CRecomModsDlgModel dialog(*m_context, *Root());
    dialog.SelectAll(true);
    dialog.SetChecked(IndexOf(dialog, "Kept"), false);
    dialog.RecommendAgain();
    const std::string strLoadProposal = Row(dialog, "Load").m_strProposal;
    const std::string strAreaProposal = Row(dialog, "Area").m_strProposal;
    ASSERT_NE(strLoadProposal, "");
    ASSERT_NE(strAreaProposal, "");
    ASSERT_EQ(Row(dialog, "Big").m_strRemark, m_context->Text(119));
    dialog.OnOK();

    // Checked with a proposal: the model, its pipe sizes and performance, the mark cleared.
    EXPECT_EQ(load.GetModel(), strLoadProposal);
    EXPECT_EQ(load.m_bReselect, 0);
    EXPECT_EQ(load.m_dLoad, 4.5);  // the load as entered stays
    EXPECT_EQ(area.GetModel(), strAreaProposal);
    EXPECT_EQ(area.m_bReselect, 0);
    EXPECT_DOUBLE_EQ(area.m_dLoad, Row(dialog, "Area").m_dRequired);  // the calculated load of area mode
    EXPECT_NEAR(area.m_dLoad, dAreaLoad, 0.01);
    EXPECT_GT(area.m_pPipe->m_dDia1, 0);
    EXPECT_EQ(List().m_mapCorrection.count(strAreaProposal), 1u);
    // Checked without a proposal: model and mark stay.
    EXPECT_EQ(big.GetModel(), "KLT-Q4-56W/Na-M");
    EXPECT_EQ(big.m_bReselect, 1);
    // Unchecked without a remark: only the mark goes.
    EXPECT_EQ(kept.GetModel(), "KLT-Q4-56W/Na-M");
    EXPECT_EQ(kept.m_bReselect, 0);

    // Unchecked after a remark: nothing changes.
    big.m_bReselect = 1;
    CRecomModsDlgModel again(*m_context, *Node("J3"));
    again.SetChecked(IndexOf(again, "Big"), true);
    again.RecommendAgain();
    again.SetChecked(IndexOf(again, "Big"), false);
    again.OnOK();
    EXPECT_EQ(big.m_bReselect, 1);
}

// The switch-box pipe is checked with the run after the first branch up to the unit, as the
// indoor dialog checks it: 30 m of run and 8 m of switch-box pipe stay within 40 m.
TEST_F(ReselectTest, HeatRecoveryChecksTheSwitchBoxPipeOnce) {
    MakeProject(kHeatRecoveryRange);
    Build("select root outlet 1\n"
          "add branch length 5 name J1\n"
          "select J1 outlet 1\n"
          "add unit FourWayCassette model KLT-Q4-56WR/Na-M length 30 load 4.5 box-length 8 name Far\n");
    CRecomModsDlgModel dialog(*m_context, *Root());
    dialog.SelectAll(true);
    dialog.RecommendAgain();
    EXPECT_EQ(Row(dialog, "Far").m_strRemark, "");
    EXPECT_NE(Row(dialog, "Far").m_strProposal, "");
    EXPECT_TRUE(m_messages.TextIds().empty());

    // 11 m of switch-box pipe is over its own limit: the message and the remark.
    Node("Far")->m_dChsLength = 11;
    dialog.RecommendAgain();
    EXPECT_EQ(Row(dialog, "Far").m_strRemark, m_context->Text(116));
    EXPECT_EQ(m_messages.TextIds(), std::vector<int>{235});
}

TEST_F(EditScriptTest, OtherModelsOfTheSeries) {
    const CProjectSettings& settings = *m_doc->GetSettings();
    COtherModelSelDlgModel indoor(*m_context, settings, "Duct", false);
    ASSERT_TRUE(indoor.HasList());
    EXPECT_EQ(indoor.Models().front(), "KLT-D22W/Na-M");
    EXPECT_EQ(indoor.Caption(), m_context->Text(186));
    indoor.OnOK(-1);  // OK without a selection: no model
    EXPECT_EQ(indoor.Result(), "");
    indoor.OnOK(1);
    EXPECT_EQ(indoor.Result(), indoor.Models()[1]);

    for (const char* series : {"", "NoSuchSeries"}) {
        COtherModelSelDlgModel none(*m_context, settings, series, false);
        EXPECT_FALSE(none.HasList()) << series;
        EXPECT_TRUE(none.Models().empty()) << series;
    }

    // Outdoor models: a subsystem with a fresh-air unit is offered only those fit for one.
    auto outdoor = [&] { return COtherModelSelDlgModel(*m_context, settings, settings.GetSeries(), true).Models(); };
    const std::vector<std::string> all = outdoor();
    ASSERT_NE(std::find(all.begin(), all.end(), "KLT-Venom120W/Na"), all.end());
    RunOk("select root outlet 1\nadd unit NewWind model KLT-XF125W/Na-M length 3 load 1000\n");
    const std::vector<std::string> fit = outdoor();
    EXPECT_FALSE(fit.empty());
    EXPECT_LT(fit.size(), all.size());
    for (const std::string model : {"KLT-Venom120W/Na", "KLT-Venom140W/Na", "KLT-Venom160W/Na"})
        EXPECT_EQ(std::find(fit.begin(), fit.end(), model), fit.end()) << model;
    EXPECT_NE(std::find(fit.begin(), fit.end(), "KLT-Venom224W/Na-M"), fit.end());
}
