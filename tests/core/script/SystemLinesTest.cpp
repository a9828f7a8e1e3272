// The electrical and monitor lines of edit scripts: enabled as the System menu's commands are, they
// answer the electrical and remote-monitoring windows and confirm them with OK.
#include <gtest/gtest.h>

#include "EditScriptFixture.h"
#include "document/Project.h"
#include "document/ProjectFile.h"
#include "electrical/PowerSystem.h"
#include "monitoring/RemoteMonitorSystem.h"

namespace {
// Three-phase duct units A and C and a single-phase one B on a two-board outdoor unit.
constexpr const char* kMixedUnits =
    "select root outlet 1\nadd branch length 5 name J1\n"
    "select J1 outlet 1\nadd unit Duct model KLT-D140W/Na-M length 3 load 12 name A\n"
    "select J1 outlet 2\nadd branch length 3 name J2\n"
    "select J2 outlet 1\nadd unit Duct model KLT-D90W/Na-M length 3 load 8 name B\n"
    "select J2 outlet 2\nadd unit Duct model KLT-D140W/Na-M length 3 load 12 name C\n"
    "outdoor model KLT-Venom560W/Na-M length 10\n";

class SystemLines : public EditScriptTest {
protected:
    void SetUp() override {
        EditScriptTest::SetUp();
        RunOk(kMixedUnits);
        List().RemoveSubsystem("Other");
    }
    CPowerSystem& Power() { return *m_doc->GetProject()->m_pPowerSystem; }
    CRemoteMonitorSystem& Monitor() { return *m_doc->GetProject()->m_pRemoteMonitor; }
    std::string Phase(const char* unit) { return Power().FindSettings("S")->m_mapPhase.at(unit); }
};
}  // namespace

TEST(ParseEditScript, ElectricalAndMonitorLines) {
    const CParsedEditScript parsed = ParseEditScript(
        "electrical subsystem \"Ground floor\" phase L1 A \"B 2\" phase L3 C\n"
        "Monitor check remote uncheck NONE distance 120 boards S 2\n"
        "electrical\n");
    ASSERT_FALSE(parsed.m_error) << parsed.m_error->m_strMessage;
    ASSERT_EQ(parsed.m_commands.size(), 3u);
    using P = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(parsed.m_commands[0].m_op, EEditScriptOp::Electrical);
    EXPECT_EQ(parsed.m_commands[0].m_setup, (P{{"subsystem", "Ground floor"}, {"L1", "A"}, {"L1", "B 2"}, {"L3", "C"}}));
    EXPECT_EQ(parsed.m_commands[1].m_op, EEditScriptOp::Monitor);
    EXPECT_EQ(parsed.m_commands[1].m_setup,
              (P{{"check", "remote"}, {"uncheck", "none"}, {"distance", "120"}, {"boards", "S"}, {"used", "2"}}));
    EXPECT_TRUE(parsed.m_commands[2].m_setup.empty());

    struct CCase { const char* m_szLine; const char* m_szMessage; };
    const CCase faults[] = {
        {"electrical phase L4 A", "phase takes L1, L2 or L3, not \"L4\""},
        {"electrical phase L1", "phase L1 needs the names of the units it is for"},
        {"electrical phase L1 subsystem S", "phase L1 needs the names of the units it is for"},
        {"electrical subsystem", "subsystem needs the subsystem's name"},
        {"electrical A L1", "electrical takes subsystem NAME and phase L1|L2|L3 followed by unit names, not \"A\""},
        {"monitor check wireless",
         "check takes none, remote, central, smart-zone, regional, regional-wired, not \"wireless\""},
        {"monitor boards S", "boards needs the subsystem's name and the number of boards it uses"},
        {"monitor boards S two", "boards takes a whole number such as 2, not \"two\""},
        {"monitor distance 5 distance 6", "distance is given twice"},
        {"monitor distance 12.5", "distance takes a whole number such as 120, not \"12.5\""},
        {"monitor relays 2", "monitor takes check OPTION, uncheck OPTION, distance D and boards SUBSYSTEM N, not \"relays\""},
    };
    for (const CCase& c : faults) {
        const CParsedEditScript bad = ParseEditScript(c.m_szLine);
        ASSERT_TRUE(bad.m_error) << c.m_szLine;
        EXPECT_EQ(bad.m_error->m_strMessage, c.m_szMessage) << c.m_szLine;
    }
}

TEST_F(SystemLines, DisabledWhileAUnitHasNoModel) {
    // An empty outlet is a place still without a unit.
    RunOk("select A\ndelete keep");
    ASSERT_FALSE(Run("electrical"));
    EXPECT_EQ(m_error.m_strMessage, "electrical is not available: subsystem \"S\" has an empty outlet");
    ASSERT_FALSE(Run("monitor check central"));
    EXPECT_EQ(m_doc->m_bRemoteConfigured, 0);
}

TEST_F(SystemLines, ElectricalSetsPhasesThroughTheChooserAndConfirms) {
    m_doc->m_bElectricConfigured = 0;
    RunOk("electrical phase L3 B");
    EXPECT_EQ(Phase("B"), "L3");
    EXPECT_EQ(m_doc->m_bElectricConfigured, 1);
    EXPECT_TRUE(Power().PassOutputGate());

    struct CCase { const char* m_szLine; const char* m_szMessage; };
    const CCase refused[] = {
        {"electrical phase L1 A", "\"A\" is a three-phase unit and takes no phase"},
        {"electrical phase L1 Z", "\"Z\" is not a single-phase unit of subsystem \"S\""},
        {"electrical subsystem T phase L1 B", "the project has no subsystem \"T\""},
    };
    for (const CCase& c : refused) {
        m_doc->m_bElectricConfigured = 0;
        EXPECT_FALSE(Run(c.m_szLine)) << c.m_szLine;
        EXPECT_EQ(m_error.m_strMessage, c.m_szMessage);
        // A refused window writes nothing and confirms nothing.
        EXPECT_EQ(Phase("B"), "L3");
        EXPECT_EQ(m_doc->m_bElectricConfigured, 0);
    }
}

TEST_F(SystemLines, ElectricalRefusesAPhaseWhereNoConductorIsNeeded) {
    // Without the three-phase unit the single-phase one shows "no conductor" and takes no phase.
    RunOk("select A\nunit model KLT-D90W/Na-M load 8\nselect C\nunit model KLT-D90W/Na-M load 8");
    ASSERT_FALSE(Run("electrical phase L1 B"));
    EXPECT_EQ(m_error.m_strMessage, "\"B\" needs no conductor: its subsystem has no three-phase units");
    RunOk("electrical");
    EXPECT_EQ(m_doc->m_bElectricConfigured, 1);
}

TEST_F(SystemLines, MonitorClicksTheBoxesTypesTheBoardsAndConfirms) {
    m_doc->m_bRemoteRequired = 0;
    RunOk("monitor check remote check central check smart-zone distance 120 boards S 1");
    EXPECT_EQ(m_doc->m_bRemoteRequired, 1);
    EXPECT_EQ(m_doc->m_bRemoteConfigured, 1);
    const CRemoteMonitorSettings& settings = Monitor().m_settings;
    // The central controller after the remote system replaces it.
    EXPECT_FALSE(settings.IsChosen(REMOTE_MONITOR_SYSTEM));
    EXPECT_TRUE(settings.IsChosen(REMOTE_CENTRAL));
    EXPECT_TRUE(settings.IsChosen(REMOTE_SMART_ZONE));
    EXPECT_FALSE(settings.IsChosen(REMOTE_NONE));
    EXPECT_FLOAT_EQ(settings.m_fDistance, 120.0f);
    EXPECT_EQ(Monitor().m_mapConfirmed.at("S").second, 1);
    EXPECT_TRUE(Monitor().PassOutputGate());

    // More boards than the outdoor unit has: the cell's message, nothing confirmed.
    m_doc->m_bRemoteConfigured = 0;
    ASSERT_FALSE(Run("monitor boards S 9"));
    EXPECT_EQ(m_error.m_nTextId, 255);
    EXPECT_EQ(m_doc->m_bRemoteConfigured, 0);
    EXPECT_EQ(Monitor().m_mapConfirmed.at("S").second, 1);
    ASSERT_FALSE(Run("monitor boards T 1"));
    EXPECT_EQ(m_error.m_strMessage, "the project has no subsystem \"T\"");
}

TEST_F(SystemLines, MonitorDistanceIsTypedInTheDisplayUnit) {
    m_context->Settings().SetUnitSystem(0);
    RunOk("monitor distance 100");
    EXPECT_NEAR(Monitor().m_settings.m_fDistance, 30.48, 0.01);
}

// Once its last three-phase unit is gone, a subsystem needs no conductors: every single-phase row
// shows the no-conductor text again instead of the conductor chosen before.
TEST_F(SystemLines, ElectricalForgetsConductorsWithTheLastThreePhaseUnit) {
    RunOk("electrical phase L3 B");
    ASSERT_EQ(Phase("B"), "L3");
    RunOk("select A\nunit model KLT-D90W/Na-M load 8\nselect C\nunit model KLT-D90W/Na-M load 8");
    RunOk("electrical");
    EXPECT_EQ(Phase("B"), m_context->Text(206));
}

// File > New clears the project: nothing of the electrical and remote-monitoring set-up of the
// previous project survives into the new one, not even into a subsystem of the same name.
TEST_F(SystemLines, ANewProjectKeepsNothingOfTheOldSetUp) {
    RunOk("electrical phase L3 B\nmonitor check central distance 120 boards S 1");
    ASSERT_EQ(m_doc->m_bElectricConfigured, 1);
    auto startAnew = [](CVeliskDoc& doc) {
        doc.DeleteContents();
        doc.GetSystemList()->CreateSubsystem("S");
        return SaveProjectContents(doc);
    };
    CVeliskDoc fresh(m_context.get());
    *fresh.GetSettings() = *m_doc->GetSettings();
    fresh.GetSettings()->m_pDocument = &fresh;
    fresh.m_nNextIduNo = m_doc->m_nNextIduNo;  // the counters go on from one project to the next
    fresh.m_nNextBranchNo = m_doc->m_nNextBranchNo;
    fresh.m_nNextChsNo = m_doc->m_nNextChsNo;
    fresh.GetSystemList()->m_nNextSubsystemNo = List().m_nNextSubsystemNo;
    fresh.GetSystemList()->m_nNextCodeNo = List().m_nNextCodeNo;
    const std::vector<uint8_t> expected = startAnew(fresh);
    EXPECT_EQ(startAnew(*m_doc), expected);
    EXPECT_EQ(m_doc->m_bElectricConfigured, 0);
    EXPECT_TRUE(Monitor().m_mapConfirmed.empty());
}
