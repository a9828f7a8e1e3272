// The outdoor-unit dialog over the shipped catalogue: what it offers, what OK refuses and writes,
// and what follows from it: the one selection engine of the process, and the module order that the
// file, the report and the CAD drawing keep.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "../output/TempFolder.h"
#include "../script/EditScriptFixture.h"
#include "cad/CadExporter.h"
#include "catalogue/AccessHelper.h"
#include "check/OutputValidation.h"
#include "dialogs/AddODUDlgModel.h"
#include "dialogs/EditDialogs.h"
#include "dialogs/OtherModelSelDlgModel.h"
#include "document/Project.h"
#include "document/ProjectFile.h"
#include "electrical/PowerSystem.h"
#include "output/OutputFile.h"
#include "report/PowerSupplyReportHelper.h"
#include "selection/SelectorLogic.h"

namespace {
constexpr const char* kHotWaterRange = "50Hz,R410A,T1,Venos,Heat Pump";
constexpr const char* kModule400 = "KLT-VenomR400W/Na-M";
constexpr const char* kModule450 = "KLT-VenomR450W/Na-M";

// Answers the outdoor dialog with the test's steps and the other-model dialog with a pick.
class COutdoorDialogs : public CEditDialogs {
public:
    bool RunBranchDialog(CAddBranchDlgModel&) override { return false; }
    bool RunPipeDialog(CEditPipeDlgModel&) override { return false; }
    bool RunDeleteDialog(CDelUnitDlgModel&) override { return false; }
    bool RunIDUDialog(CAddIDUDlgModel&) override { return false; }
    bool RunODUDialog(CAddODUDlgModel& dialog) override { return m_answer && m_answer(dialog); }
    bool RunOtherModelDialog(COtherModelSelDlgModel& dialog) override {
        m_offered = dialog.Models();
        auto it = std::find(m_offered.begin(), m_offered.end(), m_strPick);
        dialog.OnOK(it == m_offered.end() ? -1 : int(it - m_offered.begin()));
        return true;
    }

    std::function<bool(CAddODUDlgModel&)> m_answer;
    std::vector<std::string> m_offered;
    std::string m_strPick;
};

class OutdoorDialogTest : public EditScriptTest {
protected:
    void SetUp() override {
        EditScriptTest::SetUp();
        m_editor->SetDialogs(&m_dialogs);
    }
    void Use(const char* szRange) {
        MakeProject(szRange);
        m_editor->SetDialogs(&m_dialogs);
    }
    // An outdoor unit that was confirmed before: model, connected load, series and a main pipe.
    void Confirmed(const std::string& strModel, double dLoad, const std::string& strSeries) {
        Root()->SetModel(strModel);
        Root()->m_dLoad = dLoad;
        Root()->SetType(strSeries);
        Root()->SetLength(10);
    }
    // The outdoor unit's properties from the diagram, answered by the steps; true when confirmed.
    bool Properties(const std::function<bool(CAddODUDlgModel&)>& steps) {
        bool bConfirmed = false;
        m_dialogs.m_answer = [&](CAddODUDlgModel& dialog) { return bConfirmed = steps(dialog); };
        m_context->SetSelectedNode(Root());
        EXPECT_TRUE(m_editor->Run(ID_EDIT_PROPERTIES));
        return bConfirmed;
    }
    std::vector<int> Messages() const { return m_messages.TextIds(); }
    std::vector<std::string> ModulesKept(CDeviceNode& root) {
        return root.GetModuleOrder(*List().GetODURecord(root.GetModel()));
    }

    COutdoorDialogs m_dialogs;
};
}  // namespace

TEST_F(OutdoorDialogTest, RatioListAndBoundsFollowTheFreshAirRule) {
    struct CCase {
        bool m_bFreshAir;
        double m_dConnected;  // kW on the 22.4 kW model
        int m_nRefusal;       // -1: accepted
        bool m_bImperial = false;
    };
    // In imperial units the shown figures are rounded (38.21 / 76.43 kBtu/h): exactly 50 % must
    // still pass.
    const CCase cases[] = {
        {false, 11.2, -1}, {false, 11.1, 179}, {false, 30.2, -1}, {false, 30.3, 179},
        {true, 11.2, -1},  {true, 22.4, -1},   {true, 22.5, 295}, {false, 11.2, -1, true},
        {false, 11.1, 179, true},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.m_dConnected << (c.m_bFreshAir ? " with fresh air" : "")
                                        << (c.m_bImperial ? " imperial" : ""));
        Use(kHeatPumpRange);
        m_context->Settings().SetUnitSystem(c.m_bImperial ? 0 : 1);
        if (c.m_bFreshAir) RunOk("select root outlet 1\nadd unit NewWind model KLT-XF125W/Na-M length 4 load 1200");
        Confirmed("KLT-Venom224W/Na-M", c.m_dConnected, "Venom-Veno");
        m_messages.m_messages.clear();
        CAddODUDlgModel dialog(*m_context, *Root(), 3);
        EXPECT_EQ(dialog.RatioChoices().front(), "50");
        EXPECT_EQ(dialog.RatioChoices().back(), c.m_bFreshAir ? "100" : "135");
        EXPECT_EQ(dialog.RatioChoices().size(), c.m_bFreshAir ? 11u : 18u);
        EXPECT_EQ(dialog.m_strRatio, "100");
        EXPECT_EQ(dialog.RatioLabel(), m_context->Text(c.m_bFreshAir ? 296 : 173));
        EXPECT_EQ(dialog.SelectedModel(), "KLT-Venom224W/Na-M");
        EXPECT_EQ(dialog.OnOK(), c.m_nRefusal < 0);
        EXPECT_EQ(Messages(), c.m_nRefusal < 0 ? std::vector<int>{} : std::vector<int>{c.m_nRefusal});
    }
}

TEST_F(OutdoorDialogTest, HotWaterSeriesHasNoRatioAndListsTheModelsItsBandAccepts) {
    struct CCase {
        double m_dConnected;
        std::vector<std::string> m_models;
    };
    // Bands 50 % .. 130 % of 22.4 and of 28 kW.
    const CCase cases[] = {{20, {"KLT-Venos224W/Na-M", "KLT-Venos280W/Na-M"}}, {12, {"KLT-Venos224W/Na-M"}}};
    for (const CCase& c : cases) {
        Use(kHotWaterRange);
        Confirmed("", c.m_dConnected, "Venos");
        CAddODUDlgModel dialog(*m_context, *Root(), 3);
        EXPECT_FALSE(dialog.ShowsRatio());
        EXPECT_EQ(dialog.Models(), c.m_models) << c.m_dConnected;
    }
}

TEST_F(OutdoorDialogTest, ConfirmingAHotWaterUnitLeavesItsHotWaterSetUpToTheOutputGate) {
    Use(kHotWaterRange);
    RunOk("select root outlet 1\nadd unit Duct model KLT-D140W/Na-M length 4 load 12");
    m_messages.m_messages.clear();
    Confirmed("KLT-Venos224W/Na-M", 0, "Kt");  // as a new outdoor unit: its type word is not yet the series
    Root()->m_pControlInfo->m_bFlag = true;
    const std::string name = Root()->GetName();
    const bool bConfirmed = Properties([](CAddODUDlgModel& dialog) {
        dialog.OnRecommend();
        dialog.ChooseModel("KLT-Venos224W/Na-M");
        return dialog.OnOK();
    });
    ASSERT_TRUE(bConfirmed) << testing::PrintToString(Messages());
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(Root()->GetType(), "Venos");
    EXPECT_FALSE(Root()->m_pControlInfo->m_bFlag);
    const COutputGateResult result = ValidateProjectForOutput(*m_context, *m_doc);
    EXPECT_EQ(result.m_nGate, 1);
    EXPECT_NE(std::find(result.m_units.begin(), result.m_units.end(), name), result.m_units.end());
}

TEST_F(OutdoorDialogTest, TypingFilters) {
    CAddODUDlgModel dialog(*m_context, *Root(), 3);
    const std::pair<const char*, const char*> elbows[] = {{"12a", ""}, {"7", "7"}, {"1000000", "1000000"}, {"1000001", ""}};
    for (const auto& [typed, kept] : elbows) {
        dialog.SetElbowsText(typed);
        EXPECT_EQ(dialog.m_strElbows, kept) << typed;
    }
    dialog.SetRatioText("12a");
    EXPECT_EQ(dialog.m_strRatio, "");
    dialog.SetRatioText("120");
    EXPECT_EQ(dialog.m_strRatio, "120");
}

TEST_F(OutdoorDialogTest, OkChecksInOrderAndWritesTheOutdoorUnit) {
    RunOk("select root outlet 1\nadd branch length 5 name J1\n"
          "select J1 outlet 1\nadd unit Duct model KLT-D56W/Na-M length 4 load 5\n"
          "select J1 outlet 2\nadd unit Duct model KLT-D56W/Na-M length 4 load 5");
    const std::string strPlaceholder = Node("J1")->GetModel();
    m_messages.m_messages.clear();
    const bool bConfirmed = Properties([&](CAddODUDlgModel& dialog) {
        // Before Recommend the connected capacity is the stored 0 and nothing is selected.
        EXPECT_EQ(dialog.ConnectedText(), "0.00");
        dialog.PickRatio("120");
        dialog.OnRecommend();
        EXPECT_EQ(dialog.ConnectedText(), "11.20");
        EXPECT_EQ(dialog.SelectedModel(), "KLT-Venom120W/Na");
        EXPECT_EQ(dialog.CoolingText(), "12.00");
        EXPECT_EQ(dialog.MaxIdusText(), "7");
        EXPECT_TRUE(dialog.CanShowParameters());

        // In order: subsystem identifier, names of more than one line, a name another unit has, the main pipe.
        EXPECT_EQ(dialog.m_strLength, "5.00");  // the joint's forward pipe is the main pipe
        dialog.SetLengthText("");
        dialog.m_strSubsystem.clear();
        EXPECT_FALSE(dialog.OnOK());
        EXPECT_EQ(m_messages.m_messages.back().m_strText, m_context->Text(131) + " " + m_context->Text(281));
        dialog.m_strSubsystem = "Other";
        EXPECT_FALSE(dialog.OnOK());
        dialog.m_strSubsystem = "Tower\nX";
        EXPECT_FALSE(dialog.LeaveSubsystem(false));
        EXPECT_FALSE(dialog.OnOK());
        dialog.m_strSubsystem = "Tower";
        dialog.m_strName = "ODU\x01";
        EXPECT_FALSE(dialog.LeaveName(false));
        EXPECT_FALSE(dialog.OnOK());
        dialog.m_strName = "J1";
        EXPECT_FALSE(dialog.LeaveName(false));
        EXPECT_FALSE(dialog.OnOK());
        dialog.m_strName = "";  // the automatic name again
        EXPECT_FALSE(dialog.OnOK());
        dialog.SetLengthText("7.5");
        dialog.SetElbowsText("3");
        dialog.LeaveElbows(false);
        EXPECT_TRUE(dialog.IsMainPipeChanged());
        return dialog.OnOK();
    });
    ASSERT_TRUE(bConfirmed);
    EXPECT_EQ(Messages(), (std::vector<int>{-1, 319, 328, 328, 328, 328, 128, 128, 117}));

    CDeviceNode* root = Root();
    EXPECT_EQ(root->GetModel(), "KLT-Venom120W/Na");
    EXPECT_EQ(root->GetType(), "Venom-Veno");
    EXPECT_DOUBLE_EQ(root->m_dLoad, 11.2);
    EXPECT_DOUBLE_EQ(root->GetLength(), 7.5);
    EXPECT_EQ(root->GetElbows(), 3);
    double dGas = 0, dLiquid = 0;
    root->GetDiameters(dGas, dLiquid);
    EXPECT_EQ(std::make_pair(dGas, dLiquid), std::make_pair(15.9, 9.52));
    EXPECT_NE(List().m_mapCorrection.at("KLT-Venom120W/Na")[3], 0.0);
    EXPECT_TRUE(root->m_moduleConnectionList.empty());
    // The identifiers: the subsystem renamed everywhere, the unit named after it.
    EXPECT_EQ(m_sub->m_strName, "Tower");
    EXPECT_EQ(root->GetName(), "Tower_ODU");
    EXPECT_EQ(List().FindNode("Tower_ODU"), root);
    EXPECT_EQ(Node("J1")->GetSubsystem(), "Tower");
    // The joint is sized for the confirmed outdoor unit; the main pipe leaves the indoor units as
    // they were selected.
    EXPECT_NE(Node("J1")->GetModel(), strPlaceholder);
    EXPECT_EQ(root->m_bReselect, 0);
    EXPECT_EQ(Child(Node("J1"), 0)->m_bReselect, 0);
    EXPECT_TRUE(m_sub->m_bModified);
}

TEST_F(OutdoorDialogTest, RecommendClearsTheReselectionMarkAndTheEngineServesTheGateWithItsRatio) {
    ASSERT_TRUE(List().RemoveSubsystem("Other"));
    m_doc->SetCurrentSubsystem(m_sub);
    RunOk("select root outlet 1\nadd unit Duct model KLT-D90W/Na-M length 4 load 8");
    m_doc->m_bRemoteRequired = 0;
    Root()->m_bReselect = 1;  // units changed since the outdoor unit was confirmed
    const bool bConfirmed = Properties([](CAddODUDlgModel& dialog) {
        dialog.PickRatio("120");
        dialog.OnRecommend();
        return dialog.OnOK();
    });
    ASSERT_TRUE(bConfirmed);
    EXPECT_EQ(Root()->m_bReselect, 0);
    CSelectorLogic& engine = m_context->Selector();
    EXPECT_EQ(engine.m_nChosenRatio, 120);
    // The gate works on the document it is given, also with no subsystem current, through the same
    // engine, which keeps the picked ratio and no binding afterwards.
    for (CSubAirConditionSystem* current : {m_sub, static_cast<CSubAirConditionSystem*>(nullptr)}) {
        m_context->SetCurrentSubsystem(current);
        const COutputGateResult result = ValidateProjectForOutput(*m_context, *m_doc);
        EXPECT_TRUE(result.Passed()) << result.m_nGate;
        EXPECT_EQ(engine.m_nChosenRatio, 120);
        EXPECT_EQ(engine.GetDocument(), nullptr);
    }
}

TEST_F(OutdoorDialogTest, OtherModelsInAFreshAirSubsystemAreFitForFreshAir) {
    auto offered = [this](bool bFreshAir) {
        Use(kHeatPumpRange);
        if (bFreshAir) RunOk("select root outlet 1\nadd unit NewWind model KLT-XF125W/Na-M length 4 load 1200");
        CAddODUDlgModel dialog(*m_context, *Root(), 3);
        m_dialogs.m_strPick = "KLT-Venom280W/Na-M";
        EXPECT_TRUE(dialog.OnOther(m_dialogs));
        EXPECT_EQ(dialog.SelectedModel(), "KLT-Venom280W/Na-M");
        EXPECT_NE(std::find(dialog.Models().begin(), dialog.Models().end(), "KLT-Venom280W/Na-M"), dialog.Models().end());
        return m_dialogs.m_offered;
    };
    const std::vector<std::string> all = offered(false);
    EXPECT_NE(std::find(all.begin(), all.end(), "KLT-Venom120W/Na"), all.end());
    const std::vector<std::string> fit = offered(true);
    ASSERT_FALSE(fit.empty());
    EXPECT_LT(fit.size(), all.size());
    for (const std::string& model : fit) {
        CRecordsetPtr rs = m_context->Access().GetRecordset("select FitTFA from odus where Name=?", {model});
        EXPECT_TRUE(rs && !rs->IsEOF() && rs->GetInt("FitTFA") == 1) << model;
    }
}

TEST_F(OutdoorDialogTest, HeatRecoveryCombinationKeepsTheConfirmedModuleOrderEverywhere) {
    Use(kHeatRecoveryRange);
    Confirmed("", 85, "Venom-HR");
    m_messages.m_messages.clear();
    bool bConfirmed = Properties([&](CAddODUDlgModel& dialog) {
        EXPECT_EQ(dialog.SelectedModel(), "");
        dialog.ChooseModel("KLT-VenomR850W/Na-M");
        EXPECT_EQ(dialog.Modules(), (std::vector<std::string>{kModule400, kModule450}));
        EXPECT_TRUE(dialog.CanReorderModules());
        EXPECT_FALSE(dialog.CanMoveModule(0, -1));
        EXPECT_FALSE(dialog.OnOK());  // the order is not confirmed yet
        EXPECT_EQ(dialog.MoveModule(0, +1), 1);
        EXPECT_EQ(dialog.Modules(), (std::vector<std::string>{kModule450, kModule400}));
        return dialog.OnOK();
    });
    ASSERT_TRUE(bConfirmed);
    EXPECT_EQ(Messages(), (std::vector<int>{182, 182}));
    EXPECT_EQ(ModulesKept(*Root()), (std::vector<std::string>{kModule450, kModule400}));
    EXPECT_EQ(List().GetODURecord("KLT-VenomR850W/Na-M")->m_componentList,
              (std::vector<std::string>{kModule400, kModule450}));  // the catalogue's own stays

    // Opened again, the dialog shows the unit's order and OK keeps it without another move.
    m_messages.m_messages.clear();
    bConfirmed = Properties([](CAddODUDlgModel& dialog) {
        EXPECT_EQ(dialog.Modules(), (std::vector<std::string>{kModule450, kModule400}));
        return dialog.OnOK();
    });
    ASSERT_TRUE(bConfirmed);
    EXPECT_TRUE(Messages().empty());

    // Saved and loaded, the order is the unit's; the electrical section and the CAD drawing use it.
    const std::vector<uint8_t> saved = SaveProjectContents(*m_doc);
    CVeliskDoc loaded(m_context.get());
    std::string error;
    ASSERT_TRUE(LoadProjectContents(loaded, saved.data(), saved.size(), error)) << error;
    CSubAirConditionSystem& sub = *loaded.GetSystemList()->FindSubsystem("S");
    ASSERT_EQ(sub.m_pRoot->m_moduleConnectionList.size(), 2u);
    EXPECT_EQ(sub.m_pRoot->m_moduleConnectionList[0].m_strModel, kModule450);
    EXPECT_EQ(sub.m_pRoot->m_moduleConnectionList[1].m_strBranchKit, "VK51P");

    const std::string electrical = (m_dir / "electrical.txt").string();
    {
        COutputTextFile file;
        ASSERT_TRUE(file.Create(electrical));
        CPowerSupplyReportHelper(*m_context, *loaded.GetProject()).WriteElectricalSections(sub, file);
    }
    const std::string text = ReadFileBytes(electrical);
    ASSERT_NE(text.find("<odu component info>"), std::string::npos);
    EXPECT_LT(text.find(std::string(kModule450) + ","), text.find(std::string(kModule400) + ","));

    std::filesystem::create_directories(m_dir / "dwg/ENG");
    WriteFileBytes((m_dir / "dwg/ENG/MultiODU_1.dwg").string(), "block");
    CCadExporter exporter(*m_context, "");
    const std::string script = (m_dir / "temp.scr").string();
    ASSERT_TRUE(exporter.WriteScript(*loaded.GetProject(), script));
    const std::string drawing = ReadFileBytes(script);
    // Drawn from the last module to the first: 400 at the left, 450 right of it.
    const size_t at400 = drawing.find(std::string("\n") + kModule400 + "\n");
    ASSERT_NE(at400, std::string::npos);
    EXPECT_LT(at400, drawing.find(std::string("\n") + kModule450 + "\n"));
}
