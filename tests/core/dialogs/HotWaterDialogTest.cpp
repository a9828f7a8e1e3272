// The hot-water dialog over the shipped catalogue: what it offers per option, how a floor-heating
// load chooses the generator or is refused, what OK writes into the generator, its water tank and
// the outdoor unit's confirmation, and the edit-script line that answers it.
#include <gtest/gtest.h>

#include <functional>

#include "../script/EditScriptFixture.h"
#include "check/OutputValidation.h"
#include "dialogs/AddHydroBoxDlgModel.h"
#include "dialogs/EditDialogs.h"
#include "dialogs/HydroBoxConfig.h"
#include "document/Project.h"
#include "electrical/PowerSystem.h"

namespace {
// The range string passed to MakeProject; it gives projects whose subsystem has a hot-water
// generator, which the other range used in the script test does not.
constexpr const char* kHotWaterRange = "50Hz,R410A,T1,Venos,Heat Pump";
constexpr const char* k224 = "KLT-Venos224W/Na-M";
constexpr const char* k280 = "KLT-Venos280W/Na-M";
using Strings = std::vector<std::string>;

// Answers every other edit dialog with false; the hydro-box dialog goes to m_answer, and while
// m_answer is empty it returns false as if cancelled.
class CHotWaterDialogs : public CEditDialogs {
public:
    bool RunBranchDialog(CAddBranchDlgModel&) override { return false; }
    bool RunPipeDialog(CEditPipeDlgModel&) override { return false; }
    bool RunDeleteDialog(CDelUnitDlgModel&) override { return false; }
    bool RunIDUDialog(CAddIDUDlgModel&) override { return false; }
    bool RunHydroBoxDialog(CAddHydroBoxDlgModel& dialog) override { return m_answer && m_answer(dialog); }
    std::function<bool(CAddHydroBoxDlgModel&)> m_answer;
};

class HotWaterDialogTest : public EditScriptTest {
protected:
    // Every test starts on the 280 outdoor model in metric units.
    void SetUp() override {
        EditScriptTest::SetUp();
        Use(k280);
    }
    // A hot-water project whose current subsystem has the outdoor model given.
    void Use(const std::string& strOutdoor, bool bImperial = false) {
        MakeProject(kHotWaterRange);
        m_context->Settings().SetUnitSystem(bImperial ? 0 : 1);
        m_editor->SetDialogs(&m_dialogs);
        Root()->SetModel(strOutdoor);
        Root()->SetType("Venos");
        m_messages.m_messages.clear();
    }
    // Looks the generator up on each call, so it follows the current project after Use.
    CDeviceNode* Generator() { return FindHotWaterGenerator(*Root()); }
    // The generator's direct children of kind NODE_WATERTANK, in child order.
    std::vector<CDeviceNode*> Tanks() {
        std::vector<CDeviceNode*> tanks;
        for (const auto& child : Generator()->m_childList)
            if (child->m_nKind == NODE_WATERTANK) tanks.push_back(child.get());
        return tanks;
    }
    // The generator's properties from the diagram, answered by the steps; true when confirmed.
    bool Configure(const std::function<bool(CAddHydroBoxDlgModel&)>& steps) {
        bool bConfirmed = false;
        m_dialogs.m_answer = [&](CAddHydroBoxDlgModel& dialog) { return bConfirmed = steps(dialog); };
        m_context->SetSelectedNode(Generator());
        EXPECT_TRUE(m_editor->IsEnabled(ID_EDIT_PROPERTIES));
        EXPECT_TRUE(m_editor->Run(ID_EDIT_PROPERTIES));
        return bConfirmed;
    }
    // Steps that choose an option and press OK.
    static std::function<bool(CAddHydroBoxDlgModel&)> Option(int nOption) {
        return [nOption](CAddHydroBoxDlgModel& dialog) {
            dialog.SetOption(nOption);
            return dialog.OnOK();
        };
    }
    // Text of the most recent message, or an empty string when there is none.
    std::string LastMessage() const { return m_messages.m_messages.empty() ? "" : m_messages.m_messages.back().m_strText; }

    CHotWaterDialogs m_dialogs;
};
}  // namespace

// On the 280 model a load of 16 to 22 picks TNKD20LA-M and one above 22 up to 30 picks TNKD30LA-M,
// with both ends accepted. Outside the range both generators stay listed. For the 224 model the
// limits are 16 to 22, and in imperial units the same limits are shown as 54.59 to 75.06.
TEST_F(HotWaterDialogTest, FloorHeatingLoadChoosesTheGeneratorOrIsRefusedOutsideTheModelsRange) {
    struct CCase {
        const char* m_szOutdoor;
        bool m_bImperial;
        const char* m_szLoad;
        Strings m_generators;  // after Calculate
        const char* m_szRange;  // the range message's end, nullptr when the load is accepted
    };
    const CCase cases[] = {
        {k280, false, "22", {"TNKD20LA-M"}, nullptr},
        {k280, false, "22.01", {"TNKD30LA-M"}, nullptr},
        {k280, false, "16", {"TNKD20LA-M"}, nullptr},
        {k280, false, "30", {"TNKD30LA-M"}, nullptr},
        {k280, false, "30.01", {"TNKD20LA-M", "TNKD30LA-M"}, "(16.00~30.00)"},
        {k280, false, "15.99", {"TNKD20LA-M", "TNKD30LA-M"}, "(16.00~30.00)"},
        {k224, false, "23", {"TNKD20LA-M"}, "(16.00~22.00)"},
        {k224, true, "75.06", {"TNKD20LA-M"}, nullptr},
        {k224, true, "75.07", {"TNKD20LA-M"}, "(54.59~75.06)"},
        {k280, true, "75.07", {"TNKD30LA-M"}, nullptr},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.m_szOutdoor << " load " << c.m_szLoad << (c.m_bImperial ? " imperial" : ""));
        Use(c.m_szOutdoor, c.m_bImperial);
        CAddHydroBoxDlgModel dialog(*m_context, *Generator(), 3);
        dialog.SetOption(2);
        dialog.SetFloorHeating(true);
        // Option 2 with floor heating checked enables the load field.
        ASSERT_TRUE(dialog.IsLoadInputEnabled());
        dialog.SetLoadText(c.m_szLoad);
        // Calculate returns true only when the load falls inside the model's range.
        EXPECT_EQ(dialog.Calculate(), c.m_szRange == nullptr);
        EXPECT_EQ(dialog.Generators(), c.m_generators);
        EXPECT_EQ(dialog.SelectedGenerator(), 0);
        if (c.m_szRange) {
            // The refusal is text 315 followed by the range in display units.
            EXPECT_EQ(LastMessage(), m_context->Text(315) + c.m_szRange);
            m_messages.m_messages.clear();
            // OK after a refused load shows text 316 and leaves the root's confirmation flag off.
            EXPECT_FALSE(dialog.OnOK());
            EXPECT_EQ(m_messages.TextIds(), std::vector<int>{316});
            EXPECT_FALSE(Root()->m_pControlInfo->m_bFlag);
        } else {
            EXPECT_TRUE(m_messages.m_messages.empty());
            EXPECT_TRUE(dialog.OnOK());
            // An accepted load lets OK write the first listed generator and set the root's
            // confirmation flag.
            EXPECT_EQ(Generator()->GetModel(), c.m_generators.front());
            EXPECT_TRUE(Root()->m_pControlInfo->m_bFlag);
        }
    }
}

TEST_F(HotWaterDialogTest, AreaTimesIndexGivesTheLoadInDisplayUnits) {
    for (bool bImperial : {false, true}) {
        SCOPED_TRACE(bImperial ? "imperial" : "metric");
        Use(k224, bImperial);
        CAddHydroBoxDlgModel dialog(*m_context, *Generator(), 1);
        // The index starts at 0.15 in metric and 0.05 in imperial; load and area start at "0".
        EXPECT_EQ(dialog.m_strIndex, bImperial ? "0.05" : "0.15");
        EXPECT_EQ(dialog.m_strLoad, "0");
        EXPECT_EQ(dialog.m_strArea, "0");
        EXPECT_EQ(dialog.IndexUnit(), dialog.LoadUnit() + "/" + dialog.AreaUnit());
        dialog.SetOption(4);
        dialog.SetFloorHeating(true);
        // Area mode disables the load field and enables area and index.
        dialog.SetLoadMode(false);
        EXPECT_FALSE(dialog.IsLoadInputEnabled());
        EXPECT_TRUE(dialog.AreAreaInputsEnabled());
        dialog.SetAreaText("100");
        // Calculate writes area × index into the load, 100 × 0.15 = 15.00 (imperial 100 × 0.05 =
        // 5.00), but returns false because this is below the 224 model's lower limit of 16.00
        // (54.59).
        EXPECT_FALSE(dialog.Calculate());
        EXPECT_EQ(dialog.m_strLoad, bImperial ? "5.00" : "15.00");
        EXPECT_EQ(LastMessage(), m_context->Text(315) + (bImperial ? "(54.59~75.06)" : "(16.00~22.00)"));
    }
}

TEST_F(HotWaterDialogTest, OptionsListsAndFloorHeatingFollowTheOutdoorModel) {
    // On the 280 model option 1 offers one generator and one tank, with no valves and no floor
    // heating.
    CAddHydroBoxDlgModel dialog(*m_context, *Generator(), 1);
    EXPECT_EQ(dialog.Option(), 1);
    EXPECT_EQ(dialog.Generators(), Strings{"TNKD8GB-K"});
    EXPECT_EQ(dialog.Tanks(), Strings{"SXT300-M"});
    EXPECT_EQ(dialog.ValveCount(), 0);
    EXPECT_FALSE(dialog.IsFloorHeatingEnabled());
    EXPECT_FALSE(dialog.AreLoadChoicesEnabled());
    EXPECT_TRUE(dialog.IsLoadMode());

    // Option 4 lists two generators, the larger tank and 2 valves. Floor heating is enabled but
    // unchecked, so the load field stays off.
    dialog.SetOption(4);
    EXPECT_EQ(dialog.Generators(), (Strings{"TNKD20LA-M", "TNKD30LA-M"}));
    EXPECT_EQ(dialog.Tanks(), Strings{"SXT500-M"});
    EXPECT_EQ(dialog.ValveCount(), 2);
    EXPECT_TRUE(dialog.IsFloorHeatingEnabled());
    EXPECT_FALSE(dialog.IsFloorHeating());
    EXPECT_FALSE(dialog.IsLoadInputEnabled());

    // Unchecking floor heating after a Calculate gives the catalogue's list back, and a later
    // OK with floor heating needs a new Calculate.
    dialog.SetFloorHeating(true);
    dialog.SetLoadText("25");
    // A load of 25 is above 22, so only TNKD30LA-M remains.
    ASSERT_TRUE(dialog.Calculate());
    EXPECT_EQ(dialog.Generators(), Strings{"TNKD30LA-M"});
    dialog.SetFloorHeating(false);
    EXPECT_EQ(dialog.Generators(), (Strings{"TNKD20LA-M", "TNKD30LA-M"}));
    dialog.SetFloorHeating(true);
    // Checking floor heating again drops the earlier Calculate, so OK refuses until the next one.
    EXPECT_FALSE(dialog.OnOK());
    // A load typed after Calculate has not chosen the generator shown.
    ASSERT_TRUE(dialog.Calculate());
    dialog.SetLoadText("17");
    // A load typed after Calculate clears the confirmation.
    EXPECT_FALSE(dialog.IsLoadConfirmed());

    // Option 5 shows no tank but keeps the floor-heating check; option 3 then clears it and
    // disables it.
    dialog.SetOption(5);
    EXPECT_FALSE(dialog.ShowsTank());
    EXPECT_TRUE(dialog.Tanks().empty());
    EXPECT_TRUE(dialog.IsFloorHeating());  // its check state stays
    dialog.SetOption(3);
    EXPECT_FALSE(dialog.IsFloorHeating());
    EXPECT_FALSE(dialog.IsFloorHeatingEnabled());

    // Typing: a field whose last character is neither a digit nor "." is cleared.
    const std::pair<const char*, const char*> typed[] = {{"12a", ""}, {"12.", "12."}, {"7", "7"}};
    // The same rule holds for all three fields: "12a" clears the whole field, while "12." and "7"
    // are kept.
    for (const auto& [text, kept] : typed) {
        dialog.SetLoadText(text);
        dialog.SetAreaText(text);
        dialog.SetIndexText(text);
        EXPECT_EQ(dialog.m_strLoad, kept);
        EXPECT_EQ(dialog.m_strArea, kept);
        EXPECT_EQ(dialog.m_strIndex, kept);
    }

    // Any other outdoor model: option 1 only, without floor heating.
    for (const char* szOther : {"KLT-Venom224W/Na-M", ""}) {
        Use(szOther);
        CAddHydroBoxDlgModel other(*m_context, *Generator(), 1);
        for (int k = 2; k <= 5; ++k) EXPECT_FALSE(other.IsOptionEnabled(k)) << szOther << k;
        other.SetOption(2);
        EXPECT_EQ(other.Option(), 1);
        EXPECT_FALSE(other.IsFloorHeatingEnabled());
        EXPECT_TRUE(other.Generators().empty());
    }
}

TEST_F(HotWaterDialogTest, OkWritesTheGeneratorAndReusesOneWaterTankThatOptionFiveHides) {
    // Option 1 writes the generator's model, water diameters and valve count, and adds one tank
    // with DN20/G3/4 sizes. The tank is placed 160 to 200 right of the generator's right edge and
    // reaches 20 past its top and bottom, so a generator ending at x 500 puts the tank at 660 to
    // 700.
    ASSERT_TRUE(Configure(Option(1)));
    CDeviceNode* generator = Generator();
    EXPECT_EQ(generator->GetModel(), "TNKD8GB-K");
    EXPECT_EQ(generator->m_pControlInfo->m_dWaterDia1, 25.4);
    EXPECT_EQ(generator->m_pControlInfo->m_dWaterDia2, 32);
    EXPECT_EQ(generator->m_pControlInfo->m_nValveCount, 0);
    ASSERT_EQ(Tanks().size(), 1u);
    CDeviceNode* tank = Tanks().front();
    EXPECT_EQ(tank->GetModel(), "SXT300-M");
    EXPECT_EQ(tank->m_pControlInfo->m_strSizeMm, "DN20");
    EXPECT_EQ(tank->m_pControlInfo->m_strSizeInch, "G3/4");
    EXPECT_TRUE(tank->m_pControlInfo->m_bHasSizes);
    EXPECT_EQ(tank->m_rcNode, (CRect{generator->m_rcNode.right + 160, generator->m_rcNode.top - 20,
                                     generator->m_rcNode.right + 200, generator->m_rcNode.bottom + 20}));
    EXPECT_TRUE(m_sub->m_bModified);

    // Confirming again reuses the tank; option 5 hides it and keeps its model; option 1 shows it again.
    ASSERT_TRUE(Configure([](CAddHydroBoxDlgModel& dialog) {
        dialog.SetOption(4);
        dialog.SelectGenerator(1);
        return dialog.OnOK();
    }));
    ASSERT_EQ(Tanks(), std::vector<CDeviceNode*>{tank});
    EXPECT_EQ(generator->GetModel(), "TNKD30LA-M");
    EXPECT_EQ(generator->m_pControlInfo->m_nValveCount, 2);
    EXPECT_EQ(tank->GetModel(), "SXT500-M");
    EXPECT_EQ(tank->m_pControlInfo->m_strSizeMm, "DN25");
    EXPECT_EQ(tank->m_pControlInfo->m_strSizeInch, "G1");
    // Option 5 keeps the tank node and its model but clears its sizes flag, and sets the valve
    // count to 1.
    ASSERT_TRUE(Configure(Option(5)));
    ASSERT_EQ(Tanks(), std::vector<CDeviceNode*>{tank});
    EXPECT_FALSE(tank->m_pControlInfo->m_bHasSizes);
    EXPECT_EQ(tank->GetModel(), "SXT500-M");
    EXPECT_EQ(generator->m_pControlInfo->m_nValveCount, 1);
    ASSERT_TRUE(Configure(Option(1)));
    ASSERT_EQ(Tanks(), std::vector<CDeviceNode*>{tank});
    EXPECT_TRUE(tank->m_pControlInfo->m_bHasSizes);
    EXPECT_EQ(tank->GetModel(), "SXT300-M");
}

// A designed hot-water subsystem passes the output gates once its hot water is confirmed;
// opening the dialog and cancelling makes it unconfirmed again.
TEST_F(HotWaterDialogTest, OutputGatePassesOnlyAfterOk) {
    // Removing "Other" and clearing the root's model lets the script's outdoor line choose the 224
    // model. Gate 1 still refuses because the hot water is not yet confirmed.
    ASSERT_TRUE(List().RemoveSubsystem("Other"));
    Root()->SetModel("");
    RunOk("subsystem S\nselect root outlet 1\nadd unit Duct model KLT-D140W/Na-M length 4 load 12\n"
          "outdoor model KLT-Venos224W/Na-M length 10");
    ASSERT_EQ(Root()->GetModel(), k224);
    EXPECT_EQ(ValidateProjectForOutput(*m_context, *m_doc).m_nGate, 1);
    // The script line does what the dialog does: load 20 picks TNKD20LA-M and sets the
    // confirmation flag.
    RunOk("hotwater option 2 load 20 tank SXT300-M");
    EXPECT_EQ(Generator()->GetModel(), "TNKD20LA-M");
    ASSERT_TRUE(Root()->m_pControlInfo->m_bFlag);
    // The electrical and monitoring set-ups come after the design; here they are taken as they stand.
    m_doc->GetProject()->m_pPowerSystem->Rebuild();
    m_doc->m_bElectricConfigured = 1;
    m_doc->m_bRemoteRequired = 0;
    m_messages.m_messages.clear();
    const COutputGateResult passed = ValidateProjectForOutput(*m_context, *m_doc);
    // On failure, prints the gate and the message ids.
    EXPECT_TRUE(passed.Passed()) << passed.m_nGate << " " << testing::PrintToString(m_messages.TextIds());

    m_editor->SetDialogs(&m_dialogs);
    // Cancelling clears the flag, and gate 1 then names the root.
    EXPECT_FALSE(Configure([](CAddHydroBoxDlgModel&) { return false; }));
    EXPECT_FALSE(Root()->m_pControlInfo->m_bFlag);
    const COutputGateResult refused = ValidateProjectForOutput(*m_context, *m_doc);
    EXPECT_EQ(refused.m_nGate, 1);
    EXPECT_EQ(refused.m_units, Strings{Root()->GetName()});
}

TEST_F(HotWaterDialogTest, ScriptLinesAnswerTheDialogOrSayWhyNot) {
    const std::pair<const char*, const char*> parseErrors[] = {
        {"hotwater load 20 area 100", "give an area or a load, not both"},
        {"hotwater index 0.2", "an index goes with an area"},
        {"hotwater option 1.5", "option takes a whole number such as 2, not \"1.5\""},
    };
    // These lines fail in ParseEditScript before anything runs.
    for (const auto& [line, message] : parseErrors) {
        const CParsedEditScript parsed = ParseEditScript(line);
        ASSERT_TRUE(parsed.m_error) << line;
        EXPECT_EQ(parsed.m_error->m_strMessage, message);
    }
    struct CCase {
        const char* m_szOutdoor;
        const char* m_szLine;
        int m_nTextId;
        const char* m_szMessage;
    };
    const CCase cases[] = {
        {k280, "hotwater option 2 load 31", 315, nullptr},
        {k280, "hotwater option 6", -1, "option runs from 1 to 5"},
        {k280, "hotwater option 1 load 20", -1, "option 1 has no floor heating; a load or an area needs option 2, 4 or 5"},
        {k280, "hotwater option 5 tank SXT300-M", -1, "option 5 has no water tank"},
        {k280, "hotwater option 2 generator TNK-X", -1, "generator \"TNK-X\" is not offered; choose \"TNKD20LA-M\", \"TNKD30LA-M\""},
        {"KLT-Venom224W/Na-M", "hotwater option 2", -1,
         "option 2 is not offered for the outdoor model \"KLT-Venom224W/Na-M\"; only option 1 is"},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_szLine);
        Use(c.m_szOutdoor);
        EXPECT_FALSE(Run(std::string("subsystem S\n") + c.m_szLine));
        EXPECT_EQ(m_error.m_nLine, 2);
        EXPECT_EQ(m_error.m_nTextId, c.m_nTextId);
        if (c.m_szMessage) {
            EXPECT_EQ(m_error.m_strMessage, c.m_szMessage);
        }
    }
    Use(k280);
    // Area 160 × index 0.15 = 24, inside 16 to 30 for the 280 model; option 4 gives the SXT500-M
    // tank.
    RunOk("subsystem S\nhotwater option 4 area 160 index 0.15 generator TNKD30LA-M");
    EXPECT_EQ(Generator()->GetModel(), "TNKD30LA-M");
    EXPECT_EQ(Tanks().front()->GetModel(), "SXT500-M");
    // A project outside the hot-water series has no generator for the script to configure.
    MakeProject("50Hz,R410A,T1,Venom-Veno,Heat Pump");
    EXPECT_FALSE(Run("subsystem S\nhotwater option 1"));
    EXPECT_EQ(m_error.m_strMessage, "subsystem \"S\" has no hot-water generator (only the hot-water series has one)");
}

TEST_F(HotWaterDialogTest, UndoTakesTheConfigurationAndItsConfirmationBack) {
    ASSERT_FALSE(Root()->m_pControlInfo->m_bFlag);
    ASSERT_TRUE(Configure(Option(1)));
    ASSERT_TRUE(m_editor->IsEnabled(ID_EDIT_UNDO_CMD));
    // One undo takes back the model, the tank and the confirmation together; redo restores all
    // three.
    ASSERT_TRUE(m_editor->Run(ID_EDIT_UNDO_CMD));
    EXPECT_EQ(Generator()->GetModel(), "");
    EXPECT_TRUE(Tanks().empty());
    EXPECT_FALSE(Root()->m_pControlInfo->m_bFlag);
    ASSERT_TRUE(m_editor->Run(ID_EDIT_REDO_CMD));
    EXPECT_EQ(Generator()->GetModel(), "TNKD8GB-K");
    EXPECT_EQ(Tanks().size(), 1u);
    EXPECT_TRUE(Root()->m_pControlInfo->m_bFlag);
}

// The generator and its tank belong to the outdoor unit's water side: copied and pasted into the
// refrigerant tree they would become refrigerant nodes with a pipe. Copy is off on them, so no
// buffer ever holds one.
TEST_F(HotWaterDialogTest, TheGeneratorAndItsTankAreNeverCopied) {
    ASSERT_TRUE(Configure(Option(1)));
    ASSERT_EQ(Tanks().size(), 1u);
    // Copy is refused both from the menu and from the script; rfind(..., 0) == 0 checks that the
    // error message starts with the given prefix.
    for (CDeviceNode* node : {Generator(), Tanks().front()}) {
        m_context->SetSelectedNode(node);
        EXPECT_FALSE(m_editor->IsEnabled(ID_EDIT_COPY_UNIT));
        EXPECT_FALSE(m_editor->Run(ID_EDIT_COPY_UNIT));
        EXPECT_FALSE(Run("copy"));
        EXPECT_EQ(m_error.m_strMessage.rfind("copy does not apply to the ", 0), 0u) << m_error.m_strMessage;
    }
    // The copy buffer stays empty, so paste stays disabled even on an outlet.
    EXPECT_TRUE(m_editor->CopyBuffer()->GetName().empty());
    RunOk("select root outlet 1");
    EXPECT_FALSE(m_editor->IsEnabled(ID_EDIT_PASTE_UNIT));
}
