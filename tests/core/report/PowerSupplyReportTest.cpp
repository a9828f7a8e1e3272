/*
 * Tests for the report helpers. CPowerSupplyReportHelper takes each subsystem's design current
 * from its most loaded single-phase conductor plus its three-phase units, derives section, breaker
 * and wire count from it, and warns once per lookup beyond the tables. The helpers also write the
 * electrical CSV sections and the remote monitor section. Subsystems are built as one header whose
 * units have given currents, and the power system is rebuilt afterwards so that it holds settings
 * for them.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "../output/OutputFixture.h"
#include "electrical/PowerSystem.h"
#include "monitoring/RemoteMonitorSystem.h"
#include "output/OutputFile.h"
#include "report/PowerSupplyReportHelper.h"
#include "report/RemoteMonitorReportHelper.h"

namespace {
class PowerSupplyTest : public ::testing::Test, public COutputFixture {
protected:
    void SetUp() override {
        Context().SetMessageService(&m_messages);
        AddOutdoorRecord("ODU-1", 28, 31.5);
    }

    // One header with units whose currents are given; a negative current marks a three-phase unit.
    CSubAirConditionSystem& AddHeaderSubsystem(const std::string& name, const std::vector<double>& currents) {
        CSubAirConditionSystem& sub = *List().CreateSubsystem(name);
        sub.m_pRoot->SetModel("ODU-1");
        CDeviceNode& header = *sub.m_pRoot->m_childList[0];
        header.MakeBranch(NODE_HEADER4, 0);
        header.SetModel("BH-4");
        for (size_t i = 0; i < currents.size(); ++i) {
            // A negative current marks a three-phase unit, so the unit keeps the absolute value.
            const double dCurrent = currents[i] < 0 ? -currents[i] : currents[i];
            // The model is named after phase and current, so 3 gives "IDU-1P-3" and -4 gives
            // "IDU-3P-4".
            const std::string model = StrFormat("IDU-%s-%g", currents[i] < 0 ? "3P" : "1P", dCurrent);
            CDeviceIDUInfo& record = AddIndoorRecord(model, 2.8, 3.2);
            record.m_nPhases = currents[i] < 0 ? 3 : 1;
            // Heating and fan currents add back up to the given current.
            record.m_dAiHeat_Curr = dCurrent - 0.5;
            record.m_dFan_Curr = 0.5;
            CDeviceNode& unit = *header.m_childList[i];
            unit.MakeIDU("", 5);
            unit.SetModel(model);
        }
        // Must follow building the tree, because FindSettings only finds subsystems known to the
        // rebuilt power system.
        Project().m_pPowerSystem->Rebuild();
        return sub;
    }

    void SetPhase(CSubAirConditionSystem& sub, int nUnit, const std::string& phase) {
        CSubsystemElectricSettings* pEntry = Project().m_pPowerSystem->FindSettings(sub.m_strName);
        // A failed ASSERT returns only from this helper, and the test goes on.
        ASSERT_NE(pEntry, nullptr);
        Project().m_pPowerSystem->SetPhase(*pEntry, {sub.GetIDUs()[static_cast<size_t>(nUnit)]->GetName()}, phase);
    }

    CRecordingMessageService m_messages;
};
}  // namespace

TEST_F(PowerSupplyTest, SupplyFiguresFromTheHeaviestConductorAndTheThreePhaseUnits) {
    CSubAirConditionSystem& mixed = AddHeaderSubsystem("S1", {3, 5, 2, -4});
    SetPhase(mixed, 0, "L1");
    SetPhase(mixed, 1, "L2");
    SetPhase(mixed, 2, "L3");
    AddHeaderSubsystem("S2", {1.5, 2.5});
    CPowerSupplyReportHelper helper(Context(), Project());

    // L1 3, L2 5 and L3 2 make L2 the heaviest conductor at 5. The three-phase unit adds 4, giving
    // 9, a 4 mm² section, a 32 breaker and 5 wires.
    EXPECT_DOUBLE_EQ(helper.GetDesignCurrent("S1"), 9);
    EXPECT_DOUBLE_EQ(helper.GetCableSection("S1"), 4);
    EXPECT_EQ(helper.GetBreakerText("S1"), "32");
    EXPECT_EQ(helper.GetWireCount("S1"), 5);

    EXPECT_DOUBLE_EQ(helper.GetDesignCurrent("S2"), 4);  // no three-phase units: all on one conductor
    EXPECT_DOUBLE_EQ(helper.GetCableSection("S2"), 1.5);
    EXPECT_EQ(helper.GetBreakerText("S2"), "10");
    EXPECT_EQ(helper.GetWireCount("S2"), 3);
    EXPECT_TRUE(m_messages.m_messages.empty());
    // An unknown subsystem gives zero current.
    EXPECT_DOUBLE_EQ(helper.GetDesignCurrent("no such subsystem"), 0);
}

TEST_F(PowerSupplyTest, CurrentBeyondTheTablesWarnsForSectionAndBreaker) {
    AddHeaderSubsystem("S1", {-400});
    CPowerSupplyReportHelper helper(Context(), Project());
    EXPECT_DOUBLE_EQ(helper.GetCableSection("S1"), -1);
    EXPECT_EQ(helper.GetBreakerText("S1"), "-1");
    // Each lookup warns separately, so two calls show text 251 twice.
    EXPECT_EQ(m_messages.TextIds(), (std::vector<int>{251, 251}));
}

TEST_F(PowerSupplyTest, ElectricalSectionsOfASubsystem) {
    CSubAirConditionSystem& sub = AddHeaderSubsystem("S1", {3, -4});
    SetPhase(sub, 0, "L1");
    CPowerSupplyReportHelper helper(Context(), Project());
    const std::string path = Folder().File("e.csv");
    {
        COutputTextFile file("UTF-8");
        ASSERT_TRUE(file.Create(path));
        helper.WriteElectricalSections(sub, file);
    }
    std::vector<std::string> lines = SplitLines(ReadFileBytes(path), "\r\n");
    // Each indoor line reads name, model, breaker, conductor from the record's 1.5 × 3 lines,
    // phases, and phase ("-" for three-phase). The outdoor line uses the record's 40 breaker and 6
    // × 5 lines.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "<idu electric info>", "S1_IDU1,IDU-1P-3,10,1.500000x3,1,L1", "S1_IDU2,IDU-3P-4,10,1.500000x3,3,-",
                         "</idu electric info>", "<idus electric info>", "20,4.000000x5", "</idus electric info>",
                         "<odu electric info>", "S1_ODU,ODU-1,40,6.000000x5", "</odu electric info>"}));
}

TEST_F(PowerSupplyTest, ModuleWithoutRecordIsReportedAndLeftOut) {
    CDeviceODUInfo& combo = AddOutdoorRecord("COMBO", 56, 63);
    combo.SetComponents("ODU-1,MISSING");
    CSubAirConditionSystem& sub = AddHeaderSubsystem("S1", {3});
    sub.m_pRoot->SetModel("COMBO");
    // Replaces the fixture texts so that only text 276 carries a format for the missing module's
    // name.
    std::vector<std::string> texts(300, "");
    texts[276] = "Module %s not found";
    Context().Language().SetTexts(texts);
    CPowerSupplyReportHelper helper(Context(), Project());
    const std::string path = Folder().File("e.csv");
    {
        COutputTextFile file("UTF-8");
        ASSERT_TRUE(file.Create(path));
        helper.WriteElectricalSections(sub, file);
    }
    std::vector<std::string> lines = SplitLines(ReadFileBytes(path), "\r\n");
    // The module without a record is left out, and only ODU-1 gets a component line.
    EXPECT_EQ(Section(lines, "odu component info"), std::vector<std::string>{"ODU-1,40,6.000000x5"});
    ASSERT_EQ(m_messages.m_messages.size(), 1u);
    EXPECT_EQ(m_messages.m_messages[0].m_strText, "Module MISSING not found");
}

TEST_F(PowerSupplyTest, RemoteMonitorComponents) {
    std::filesystem::create_directories(Folder().Path() + "config");
    // The config file gives the communication module names that the remote monitor section reads.
    WriteFileBytes(Folder().Path() + "config/pro.dll",
                   "[RemoteMonitor]\r\nCommunicationModule_ENU=CM-1\r\nCommunicationModule_CHS=CM-CN\r\n");
    AddHeaderSubsystem("S1", {3, 3});
    CRemoteMonitorSystem& remote = *Project().m_pRemoteMonitor;
    remote.m_settings.m_mapRows["S1"] = {"", "ODU-1", "2", "2", "2"};
    remote.m_settings.m_nOptions[REMOTE_CENTRAL] = REMOTE_CENTRAL;
    remote.m_settings.m_fDistance = 1200;
    remote.ConfirmBoards();
    CRemoteMonitorReportHelper helper(Context(), Project());
    ASSERT_TRUE(helper.HasConfiguration());
    const std::string path = Folder().File("r.csv");
    {
        COutputTextFile file("UTF-8");
        ASSERT_TRUE(file.Create(path));
        helper.WriteRemoteMonitorSection(file);
    }
    std::vector<std::string> lines = SplitLines(ReadFileBytes(path), "\r\n");
    // The communication module line carries the CM-1 name and a count of 2, and the two controller
    // lines each carry a count of 1.
    EXPECT_EQ(lines, (std::vector<std::string>{"<Remote monitor>", "T256,CM-1,2", "T257,,1", "T259,,1", "</Remote monitor>"}));
}
