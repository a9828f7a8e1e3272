// The indoor-unit dialog's model on the shipped catalogue: its lists, typing filters, the checks
// before a recommendation, the change flags and what OK writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "../script/EditScriptFixture.h"
#include "base/Format.h"
#include "base/ShellService.h"
#include "dialogs/AddIDUDlgModel.h"
#include "dialogs/EditDialogs.h"
#include "dialogs/OtherModelSelDlgModel.h"
#include "selection/SelectorLogic.h"

namespace {
// Answers "Other..." with the line naming m_strPick; the editing dialogs are not opened here.
class COtherPick : public CEditDialogs {
public:
    bool RunBranchDialog(CAddBranchDlgModel&) override { return false; }
    bool RunPipeDialog(CEditPipeDlgModel&) override { return false; }
    bool RunDeleteDialog(CDelUnitDlgModel&) override { return false; }
    bool RunIDUDialog(CAddIDUDlgModel&) override { return false; }
    bool RunOtherModelDialog(COtherModelSelDlgModel& dialog) override {
        const auto& models = dialog.Models();
        const auto it = std::find(models.begin(), models.end(), m_strPick);
        dialog.OnOK(it == models.end() ? -1 : static_cast<int>(it - models.begin()));
        return true;
    }
    std::string m_strPick;
};

class IndoorDialogTest : public EditScriptTest {
protected:
    // A joint J1 with a 5 m pipe on the outdoor unit; new units go on its first outlet.
    CDeviceNode* Outlet() {
        RunOk("select root outlet 1\nadd branch length 5 name J1");
        return Child(Node("J1"), 0);
    }
    // The unit Lobby: a duct unit by load on J1's first outlet, 4 m of pipe with 2 elbows, chosen
    // for its values; neither it nor the outdoor unit waits for re-selection.
    CDeviceNode* Lobby() {
        RunOk("select root outlet 1\nadd branch length 5 name J1\nselect J1 outlet 1\n"
              "add unit Duct model KLT-D28W/Na-M length 4 elbows 2 load 2.5 name Lobby");
        CDeviceNode* lobby = Node("Lobby");
        lobby->m_bReselect = 0;
        Root()->m_bReselect = 0;
        return lobby;
    }
    static void TypeLength(CAddIDUDlgModel& dialog, const char* text) {
        dialog.SetLengthText(text);
        dialog.LeaveLength(false);
    }
    std::vector<std::string> Texts(std::initializer_list<int> numbers) const {
        std::vector<std::string> texts;
        for (int n : numbers) texts.push_back(m_context->Text(n));
        return texts;
    }
};
}  // namespace

// The series list holds the types the range's model lists offer, in the dialog's order; a name
// reads back as its type word, and any name of no other type as the floor-standing cabinet.
TEST_F(IndoorDialogTest, SeriesListOffersTheRangesTypesOnly) {
    {
        CAddIDUDlgModel dialog(*m_context, *Outlet(), 0, "Duct");
        EXPECT_EQ(dialog.SeriesNames(), Texts({156, 157, 158, 159, 160, 161, 162, 163, 297, 298, 299}));
        EXPECT_EQ(dialog.SeriesName(), m_context->Text(158));
        struct CCase { int m_nText; const char* m_szType; };
        for (const CCase& c : {CCase{158, "Duct"}, CCase{163, "NewWind"}, CCase{162, "FloorStand"},
                               CCase{320, "Compact cassette(Heat recovery series)"}})
            EXPECT_EQ(dialog.TypeWordOf(m_context->Text(c.m_nText)), c.m_szType) << c.m_nText;
        EXPECT_EQ(dialog.TypeWordOf("Garage unit"), "FloorStand");
    }
    // Heat recovery: no fresh-air models in the range, so no fresh-air series.
    MakeProject(kHeatRecoveryRange);
    CAddIDUDlgModel dialog(*m_context, *Outlet(), 0, "Duct");
    EXPECT_EQ(dialog.SeriesNames(), Texts({156, 157, 158, 159, 160, 161, 162, 297, 298, 299, 320}));
    EXPECT_TRUE(dialog.ShowsSwitchBoxPipe());
}

TEST_F(IndoorDialogTest, TypingFiltersClearAFieldOnACharacterItDoesNotTake) {
    CAddIDUDlgModel dialog(*m_context, *Outlet(), 0, "Duct");
    using Setter = void (CAddIDUDlgModel::*)(const std::string&);
    struct CCase { Setter m_set; std::string CAddIDUDlgModel::*m_field; const char* m_szTyped; const char* m_szKept; };
    const CCase cases[] = {
        {&CAddIDUDlgModel::SetElbowsText, &CAddIDUDlgModel::m_strElbows, "12a", ""},
        {&CAddIDUDlgModel::SetElbowsText, &CAddIDUDlgModel::m_strElbows, "12", "12"},
        {&CAddIDUDlgModel::SetElbowsText, &CAddIDUDlgModel::m_strElbows, "1.", ""},
        {&CAddIDUDlgModel::SetChsElbowsText, &CAddIDUDlgModel::m_strChsElbows, "3-", ""},
        {&CAddIDUDlgModel::SetLengthText, &CAddIDUDlgModel::m_strLength, "3.", "3."},
        {&CAddIDUDlgModel::SetLengthText, &CAddIDUDlgModel::m_strLength, "-", ""},
        {&CAddIDUDlgModel::SetChsLengthText, &CAddIDUDlgModel::m_strChsLength, "2x", ""},
        {&CAddIDUDlgModel::SetValueText, &CAddIDUDlgModel::m_strValue, "12a", ""},
        {&CAddIDUDlgModel::SetValueText, &CAddIDUDlgModel::m_strValue, "4.5", "4.5"},
        {&CAddIDUDlgModel::SetHeightText, &CAddIDUDlgModel::m_strHeight, "-", "-"},
        {&CAddIDUDlgModel::SetHeightText, &CAddIDUDlgModel::m_strHeight, "-2.5", "-2.5"},
        {&CAddIDUDlgModel::SetHeightText, &CAddIDUDlgModel::m_strHeight, "3m", ""},
        // Text that arrives whole keeps only what typing could have given: the field reads as it shows.
        {&CAddIDUDlgModel::SetElbowsText, &CAddIDUDlgModel::m_strElbows, "a1", "1"},
        {&CAddIDUDlgModel::SetElbowsText, &CAddIDUDlgModel::m_strElbows, "12a3", "123"},
        {&CAddIDUDlgModel::SetElbowsText, &CAddIDUDlgModel::m_strElbows, "2000000", ""},
        {&CAddIDUDlgModel::SetValueText, &CAddIDUDlgModel::m_strValue, "1e3", "13"},
        {&CAddIDUDlgModel::SetValueText, &CAddIDUDlgModel::m_strValue, "0x10", "010"},
        {&CAddIDUDlgModel::SetLengthText, &CAddIDUDlgModel::m_strLength, "1.2.3", "1.23"},
        {&CAddIDUDlgModel::SetHeightText, &CAddIDUDlgModel::m_strHeight, "1-2", "12"},
    };
    for (const CCase& c : cases) {
        (dialog.*c.m_set)(c.m_szTyped);
        EXPECT_EQ(dialog.*c.m_field, c.m_szKept) << c.m_szTyped;
    }
    // Recommend waits for a value; 0 is one.
    dialog.SetValueText("");
    EXPECT_FALSE(dialog.CanRecommend());
    dialog.SetValueText("0");
    EXPECT_TRUE(dialog.CanRecommend());
}

// Area 0: a room-type change computes nothing and Recommend stops at text 118. A room-type change
// with an area recomputes the calculated load silently, but only in area mode.
TEST_F(IndoorDialogTest, AreaModeFollowsTheRoomTypeAndRefusesAZeroArea) {
    CAddIDUDlgModel dialog(*m_context, *Outlet(), 0, "Duct");
    dialog.SetSelectMode(0);
    EXPECT_EQ(dialog.ValueLabel(), m_context->Text(141));
    EXPECT_EQ(dialog.ValueUnit(), "sq.m.");
    TypeLength(dialog, "3");
    dialog.SetValueText("0");
    dialog.SelectRoom("Office");
    EXPECT_EQ(dialog.m_strCalculated, "");
    EXPECT_FALSE(dialog.Recommend());
    EXPECT_EQ(m_messages.TextIds(), std::vector<int>{118});
    EXPECT_TRUE(dialog.Models().empty());

    m_messages.m_messages.clear();
    dialog.SetValueText("20");
    dialog.SelectRoom("Office");
    const double dOffice = ParseDouble(dialog.m_strCalculated);
    dialog.SelectRoom("Restaurant");
    EXPECT_GT(ParseDouble(dialog.m_strCalculated), dOffice * 1.7);  // 280 against 160 W/m²
    EXPECT_GE(dOffice, 3.2);                                          // 20 m² × 160 W/m², corrected
    dialog.SetSelectMode(1);
    EXPECT_EQ(dialog.ValueLabel(), m_context->Text(279));
    EXPECT_EQ(dialog.ValueUnit(), "kW");
    const std::string strShown = dialog.m_strCalculated;
    dialog.SelectRoom("Office");
    EXPECT_EQ(dialog.m_strCalculated, strShown);
    EXPECT_TRUE(m_messages.m_messages.empty());
}

// Load mode checks the unit's path first: with no branch pipe length nothing is computed or listed.
TEST_F(IndoorDialogTest, LoadModeRefusesAPathWithoutPipeLength) {
    CAddIDUDlgModel dialog(*m_context, *Outlet(), 0, "Duct");
    dialog.SetSelectMode(1);
    dialog.SetValueText("4.5");
    TypeLength(dialog, "0");
    EXPECT_FALSE(dialog.Recommend());
    ASSERT_EQ(m_messages.TextIds(), std::vector<int>{117});
    EXPECT_EQ(m_messages.m_messages[0].m_icon, EMsgIcon::Error);
    EXPECT_EQ(m_messages.m_messages[0].m_nCaptionId, 85);
    EXPECT_EQ(dialog.m_strCalculated, "");
    EXPECT_TRUE(dialog.Models().empty());
    EXPECT_EQ(dialog.m_strModel, "");
}

// A recommendation in load mode and in area mode, a fresh-air unit by air volume, and what OK writes.
TEST_F(IndoorDialogTest, RecommendPicksAModelAndOkWritesTheUnit) {
    CDeviceNode* outlet = Outlet();
    {
        CAddIDUDlgModel dialog(*m_context, *outlet, 0, "NewWind");
        dialog.SetSelectMode(1);
        EXPECT_EQ(dialog.ValueUnit(), "cu.m/h");
        EXPECT_EQ(dialog.CalculatedUnit(), "cu.m/h");
        TypeLength(dialog, "3");
        dialog.SetValueText("1000");
        ASSERT_TRUE(dialog.Recommend());
        EXPECT_EQ(dialog.m_strCalculated, "1000.00");
        EXPECT_EQ(dialog.m_strModel, "KLT-XF125W/Na-M");
    }
    CAddIDUDlgModel dialog(*m_context, *outlet, 0, "Duct");
    dialog.SetSelectMode(0);
    dialog.SelectRoom("Office");
    dialog.SetValueText("15");
    TypeLength(dialog, "4");
    dialog.SetElbowsText("1");
    dialog.SetHeightText("-3");
    ASSERT_TRUE(dialog.Recommend());
    EXPECT_TRUE(m_messages.m_messages.empty());
    const double dCalculated = ParseDouble(dialog.m_strCalculated);
    EXPECT_GT(dCalculated, 2.4);  // 15 m² × 160 W/m², corrected
    // 2.2 kW lies nearer than 2.8 kW but more than 5 % below: it is taken, with the note.
    EXPECT_EQ(dialog.m_strModel, "KLT-D22W/Na-M");
    EXPECT_EQ(dialog.m_strNote, m_context->Text(294));
    EXPECT_NE(std::find(dialog.Models().begin(), dialog.Models().end(), "KLT-D28W/Na-M"), dialog.Models().end());
    const CDeviceIDUInfo* record = List().GetIDURecord(dialog.m_strModel);
    EXPECT_EQ(dialog.CoolingText(), "2.20");
    ASSERT_TRUE(dialog.OnOK());

    EXPECT_EQ(outlet->GetType(), "Duct");
    EXPECT_EQ(outlet->GetModel(), record->m_strName);
    EXPECT_EQ(outlet->m_nSelectMode, 0);
    EXPECT_EQ(outlet->m_dArea, 15.0);
    EXPECT_EQ(outlet->m_dLoad, dCalculated);
    EXPECT_EQ(outlet->GetRoom(), "Office");
    EXPECT_EQ(outlet->GetLength(), 4.0);
    EXPECT_EQ(outlet->GetElbows(), 1);
    EXPECT_EQ(outlet->m_dHeightDiff, -3.0);
    EXPECT_EQ(outlet->m_pPipe->m_dDia1, record->m_dGasPipeDia);
    EXPECT_EQ(outlet->m_pPipe->m_dDia2, record->m_dLiPipeDia);
    EXPECT_EQ(outlet->m_bReselect, 0);
    EXPECT_EQ(Root()->m_bReselect, 1);  // a new unit changes the connected capacity
    EXPECT_EQ(m_context->Settings().GetIDUSelectorBy(), "0");
    EXPECT_GT(List().m_mapCorrection.at(record->m_strName).at(0), 0.0);
}

// Heat recovery: the switch-box pipe is checked before any calculation (12 m against the 10 m
// limit), and OK sizes the unit's three pipes by its capacity class.
TEST_F(IndoorDialogTest, HeatRecoveryChecksTheSwitchBoxPipeAndSizesThreePipes) {
    MakeProject(kHeatRecoveryRange);
    CDeviceNode* outlet = Outlet();
    {
        CAddIDUDlgModel dialog(*m_context, *outlet, 0, "Duct");
        dialog.SetSelectMode(1);
        dialog.SetValueText("2.5");
        TypeLength(dialog, "3");
        dialog.SetChsLengthText("12");
        EXPECT_FALSE(dialog.Recommend());
        ASSERT_EQ(m_messages.TextIds(), std::vector<int>{235});
        EXPECT_EQ(m_messages.m_messages[0].m_strText, m_context->Text(235) + "10.00");
        EXPECT_TRUE(dialog.Models().empty());
    }
    struct CCase { const char* m_szModel; double m_dGas, m_dLiquid, m_dThird; };
    for (const CCase& c : {CCase{"KLT-D28WR/Na-M", 9.52, 6.35, 9.52}, CCase{"KLT-D36WR/Na-M", 12.7, 6.35, 9.52}}) {
        CAddIDUDlgModel dialog(*m_context, *outlet, 0, "Duct");
        TypeLength(dialog, "3");
        dialog.SetChsLengthText("2");
        dialog.SelectModel(c.m_szModel);
        ASSERT_TRUE(dialog.OnOK());
        EXPECT_EQ(outlet->m_pPipe->m_dDia1, c.m_dGas) << c.m_szModel;
        EXPECT_EQ(outlet->m_pPipe->m_dDia2, c.m_dLiquid) << c.m_szModel;
        EXPECT_EQ(outlet->m_pPipe->m_dDia3, c.m_dThird) << c.m_szModel;
        // The run from the switch box is the unit's own connection.
        EXPECT_EQ(outlet->m_dChsDia1, 12.7);
        EXPECT_EQ(outlet->m_dChsDia2, 6.35);
        EXPECT_EQ(outlet->m_dChsLength, 2.0);
    }
}

// The switch-box pipe lengthens the path (and so lowers the length factor) in heat-recovery
// projects only; elsewhere the unit has no such pipe.
TEST_F(IndoorDialogTest, SwitchBoxPipeCountsOnlyInHeatRecovery) {
    for (const char* range : {kHeatPumpRange, kHeatRecoveryRange}) {
        MakeProject(range);
        CDeviceNode* outlet = Outlet();
        outlet->SetLength(3);
        CIduLoadInput input;
        input.m_strType = "Duct";
        input.m_nSelectMode = 1;
        input.m_dValue = 10;
        double dShort = 0, dLong = 0;
        input.m_dChsLength = 1;
        ASSERT_TRUE(m_context->Selector().CalIDUCapability(outlet, input, true, dShort));
        input.m_dChsLength = 9;
        ASSERT_TRUE(m_context->Selector().CalIDUCapability(outlet, input, true, dLong));
        if (range == kHeatPumpRange)
            EXPECT_EQ(dLong, dShort);
        else
            EXPECT_GT(dLong, dShort);  // 9 + 8 m of path against 1 + 8 m
    }
}

// The changes decide the re-selection marks on OK: the unit waits when its values changed since
// its model was chosen, the outdoor unit when the values or the model changed since shown.
TEST_F(IndoorDialogTest, ChangeFlagsDriveTheReselectionMarks) {
    struct CCase {
        const char* m_szWhat;
        void (*m_edit)(CAddIDUDlgModel&);
        bool m_bShown, m_bRecommended;
        int m_nUnit, m_nRoot;
    };
    const CCase cases[] = {
        {"nothing", [](CAddIDUDlgModel&) {}, false, false, 0, 0},
        {"pipe length", [](CAddIDUDlgModel& d) { TypeLength(d, "6"); }, true, true, 1, 1},
        {"length and back", [](CAddIDUDlgModel& d) { TypeLength(d, "6"); TypeLength(d, "4"); }, false, false, 0, 0},
        {"height, then recommended", [](CAddIDUDlgModel& d) { d.SetHeightText("5"); ASSERT_TRUE(d.Recommend()); },
         true, false, 0, 1},
        {"another model", [](CAddIDUDlgModel& d) { d.SelectModel("KLT-D36W/Na-M"); }, false, false, 0, 1},
        {"recommended, then the value", [](CAddIDUDlgModel& d) { ASSERT_TRUE(d.Recommend()); d.SetValueText("3"); },
         true, true, 1, 1},
        // The calculated load follows the mode, and in area mode the room type.
        {"area mode", [](CAddIDUDlgModel& d) { d.SetSelectMode(0); }, true, true, 1, 1},
        {"area mode and back", [](CAddIDUDlgModel& d) { d.SetSelectMode(0); d.SetSelectMode(1); }, false, false, 0, 0},
        {"room type by load", [](CAddIDUDlgModel& d) { d.SelectRoom("Restaurant"); }, false, false, 0, 0},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_szWhat);
        MakeProject(kHeatPumpRange);
        CDeviceNode* lobby = Lobby();
        lobby->m_bReselect = 1;  // waiting before: OK decides anew
        CAddIDUDlgModel dialog(*m_context, *lobby, 3);
        EXPECT_EQ(dialog.m_strValue, "2.50");
        EXPECT_EQ(dialog.m_strLength, "4.00");
        c.m_edit(dialog);
        EXPECT_EQ(dialog.m_bChangedSinceShown, c.m_bShown);
        EXPECT_EQ(dialog.m_bChangedSinceRecommended, c.m_bRecommended);
        ASSERT_TRUE(dialog.OnOK());
        EXPECT_EQ(lobby->m_bReselect, c.m_nUnit);
        EXPECT_EQ(Root()->m_bReselect, c.m_nRoot);
    }
}

// A unit chosen by area gets another calculated load with another room type: its model may no
// longer cover it, so it waits for re-selection like after any other changed value.
TEST_F(IndoorDialogTest, ARoomTypeChangeMarksAUnitChosenByArea) {
    RunOk("select root outlet 1\nadd branch length 5 name J1\nselect J1 outlet 1\n"
          "add unit Duct model recommend length 4 area 20 room Office name Hall");
    CDeviceNode* hall = Node("Hall");
    hall->m_bReselect = 0;
    Root()->m_bReselect = 0;
    CAddIDUDlgModel dialog(*m_context, *hall, 3);
    ASSERT_EQ(dialog.m_nSelectMode, 0);
    dialog.SelectRoom("Restaurant");
    EXPECT_TRUE(dialog.m_bChangedSinceRecommended);
    ASSERT_TRUE(dialog.OnOK());
    EXPECT_EQ(hall->m_bReselect, 1);
    EXPECT_EQ(Root()->m_bReselect, 1);
    // The script's line goes the same way.
    hall->m_bReselect = 0;
    RunOk("select Hall\nunit room Office");
    EXPECT_EQ(hall->m_bReselect, 1);
}

// Enter reaches OK without the name field being left: OK refuses a name another unit has, when
// adding as when changing a unit.
TEST_F(IndoorDialogTest, OkRefusesTheNameOfAnotherUnit) {
    CDeviceNode* lobby = Lobby();
    RunOk("select J1 outlet 2\nadd branch length 3 name J2\nselect J2 outlet 1\n"
          "add unit Duct model KLT-D28W/Na-M length 3 load 2.5 name Kitchen");
    CDeviceNode* kitchen = Node("Kitchen");
    struct CCase { const char* m_szWhat; CDeviceNode* m_pNode; int m_nMode; };
    for (const CCase& c : {CCase{"properties", lobby, 3}, CCase{"add", Child(Node("J2"), 1), 0}}) {
        SCOPED_TRACE(c.m_szWhat);
        CAddIDUDlgModel dialog(*m_context, *c.m_pNode, c.m_nMode, "Duct");
        TypeLength(dialog, "3");
        dialog.m_strName = "Kitchen";
        m_messages.m_messages.clear();
        EXPECT_FALSE(dialog.OnOK());
        EXPECT_EQ(m_messages.TextIds(), std::vector<int>{128});
        EXPECT_EQ(List().FindNode("Kitchen"), kitchen);
        // Nor a name of more than one line or with another control character (text 328).
        for (const char* name : {"Hall\r\n_erase _all", "Hall\x7F"}) {
            dialog.m_strName = name;
            m_messages.m_messages.clear();
            EXPECT_FALSE(dialog.OnOK());
            EXPECT_EQ(m_messages.TextIds(), std::vector<int>{328});
            EXPECT_FALSE(List().IsNameUsed(name));
        }
    }
    EXPECT_EQ(lobby->GetName(), "Lobby");
}

// Leaving the length field writes the pipe at once; a dialog closed without OK puts it back.
TEST_F(IndoorDialogTest, CancelPutsThePipeBack) {
    CDeviceNode* lobby = Lobby();
    {
        CAddIDUDlgModel dialog(*m_context, *lobby, 1);
        TypeLength(dialog, "9");
        dialog.SetElbowsText("5");
        dialog.LeaveElbows(false);
        EXPECT_EQ(lobby->GetLength(), 9.0);
        EXPECT_EQ(lobby->GetElbows(), 5);
    }
    EXPECT_EQ(lobby->GetLength(), 4.0);
    EXPECT_EQ(lobby->GetElbows(), 2);
    {
        CAddIDUDlgModel dialog(*m_context, *lobby, 1);
        dialog.SetLengthText("7");
        dialog.LeaveLength(true);  // on the way to Cancel: nothing written
        EXPECT_EQ(lobby->GetLength(), 4.0);
        TypeLength(dialog, "7");
        ASSERT_TRUE(dialog.OnOK());
    }
    EXPECT_EQ(lobby->GetLength(), 7.0);
}

// "Other..." takes any model the lists offer for the series; the parameter table writes the chosen
// model into the model list and opens the indoor template.
TEST_F(IndoorDialogTest, OtherModelAndParameterTable) {
    CRecordingShellService shell;
    m_context->SetShellService(&shell);
    CAddIDUDlgModel dialog(*m_context, *Lobby(), 1);
    EXPECT_EQ(dialog.Models(), std::vector<std::string>{"KLT-D28W/Na-M"});
    EXPECT_EQ(dialog.HeatingText(), "3.10");
    COtherPick other;
    other.m_strPick = "KLT-D36WR/Na-M";  // a heat-recovery model: not offered here
    EXPECT_FALSE(dialog.ChooseOther(other));
    EXPECT_EQ(dialog.m_strModel, "KLT-D28W/Na-M");
    other.m_strPick = "KLT-D56W/Na-M";
    ASSERT_TRUE(dialog.ChooseOther(other));
    EXPECT_EQ(dialog.m_strModel, "KLT-D56W/Na-M");
    EXPECT_EQ(dialog.Models(), (std::vector<std::string>{"KLT-D28W/Na-M", "KLT-D56W/Na-M"}));
    EXPECT_EQ(dialog.CoolingText(), "5.60");

    ASSERT_TRUE(dialog.CanShowParameters());
    dialog.ShowParameters();
    ASSERT_EQ(shell.m_opened.size(), 1u);
    EXPECT_NE(shell.m_opened[0].find("IDUParamsTable_English.xls"), std::string::npos);
    std::ifstream file(m_dir / "work" / "models.csv");
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_NE(text.str().find("<idus>\r\nKLT-D56W/Na-M\r\n</idus>"), std::string::npos) << text.str();
    m_context->SetShellService(nullptr);
}

// Imperial units: the fields show feet and kBtu/h, and OK stores metres and kW. A field left as
// shown keeps its stored figure exactly (two decimals of feet would not give it back).
TEST_F(IndoorDialogTest, ImperialFieldsConvertAtTheEdges) {
    CDeviceNode* lobby = Lobby();
    lobby->m_dHeightDiff = 2.345;
    m_context->Settings().SetUnitSystem(0);
    {
        CAddIDUDlgModel dialog(*m_context, *lobby, 3);
        TypeLength(dialog, dialog.m_strLength.c_str());
        ASSERT_TRUE(dialog.OnOK());
    }
    EXPECT_EQ(lobby->GetLength(), 4.0);
    EXPECT_EQ(lobby->m_dLoad, 2.5);
    EXPECT_EQ(lobby->m_dHeightDiff, 2.345);
    CAddIDUDlgModel dialog(*m_context, *lobby, 3);
    EXPECT_EQ(dialog.LengthUnit(), "ft");
    EXPECT_EQ(dialog.ValueUnit(), "kBtu/h");
    EXPECT_EQ(dialog.m_strLength, StrFormat("%.2f", 4 / 0.3048));
    TypeLength(dialog, "32.81");
    EXPECT_NEAR(lobby->GetLength(), 10.0, 0.001);
    ASSERT_TRUE(dialog.OnOK());
    EXPECT_NEAR(lobby->GetLength(), 10.0, 0.001);
    EXPECT_NEAR(lobby->m_dLoad, 2.5, 0.01);
    m_context->Settings().SetUnitSystem(1);
}
