#include <gtest/gtest.h>

#include "ProjectFixture.h"
#include "electrical/PowerSystem.h"

namespace {

class PowerSystemTest : public CProjectFixture {
protected:
    CPowerSystem& Power() { return *Project().m_pPowerSystem; }
};

}  // namespace

TEST_F(PowerSystemTest, SinglePhaseOnlySubsystemNeedsNoConductor) {
    CSubAirConditionSystem* sub = AddSubsystem("A", "ODU-B1");
    AddIndoor(sub, "A1", "IDU-1P");
    AddIndoor(sub, "A2", "IDU-2P");
    AddIndoor(sub, "A3", "");        // no model: left out
    AddIndoor(sub, "A4", "UNKNOWN");  // no record: left out
    auto entry = Power().CreateSettings(sub);
    EXPECT_TRUE(entry->m_listThreePhase.empty());
    ASSERT_EQ(entry->m_mapPhase.size(), 2u);
    for (const auto& [unit, phase] : entry->m_mapPhase) EXPECT_EQ(phase, "T206") << unit;
    // The output gate passes through the silent dialog check.
    Power().Rebuild();
    EXPECT_TRUE(Power().PassOutputGate());
    EXPECT_EQ(m_doc->m_bElectricConfigured, 1);
}

TEST_F(PowerSystemTest, WithThreePhaseUnitsSinglePhaseUnitsStartOnL2) {
    CSubAirConditionSystem* sub = AddSubsystem("A", "ODU-B1");
    AddIndoor(sub, "A2", "IDU-1P");
    AddIndoor(sub, "A1", "IDU-3P");
    AddIndoor(sub, "A3", "IDU-1P");
    auto entry = Power().CreateSettings(sub);
    EXPECT_EQ(entry->m_listThreePhase, std::vector<std::string>{"A1"});
    EXPECT_EQ(entry->m_mapPhase.at("A2"), "L2");
    EXPECT_EQ(entry->m_mapPhase.at("A3"), "L2");
    EXPECT_TRUE(Power().IsComplete(*entry));
    // A unit without a record makes the entry incomplete.
    AddIndoor(sub, "A4", "UNKNOWN");
    EXPECT_FALSE(Power().IsComplete(*entry));
}

TEST_F(PowerSystemTest, RebuildKeepsStoredConductorsOfUnitsThatStillExist) {
    CSubAirConditionSystem* sub = AddSubsystem("A", "ODU-B1");
    AddIndoor(sub, "A1", "IDU-3P");
    AddIndoor(sub, "A2", "IDU-1P");
    AddIndoor(sub, "A3", "IDU-1P");
    Power().Rebuild();
    CSubsystemElectricSettings* entry = Power().FindSettings("A");
    ASSERT_NE(entry, nullptr);
    Power().SetPhase(*entry, {"A2", "A3"}, "L3");
    Power().SetPhase(*entry, {"A1"}, "L1");  // three-phase units are not in the map
    // A unit added, one renamed: the others keep L3, the new ones start on L2.
    AddIndoor(sub, "A4", "IDU-1P");
    List().FindNode("A3")->m_strName = "A3x";
    Power().Rebuild();
    entry = Power().FindSettings("A");
    EXPECT_EQ(entry->m_mapPhase.at("A2"), "L3");
    EXPECT_EQ(entry->m_mapPhase.at("A4"), "L2");
    EXPECT_EQ(entry->m_mapPhase.count("A1"), 0u);
    EXPECT_EQ(Power().m_settingsList.size(), 1u);
}

TEST_F(PowerSystemTest, ConsistencyAndTheOutputGate) {
    CSubAirConditionSystem* a = AddSubsystem("A", "ODU-B1");
    AddIndoor(a, "A1", "IDU-3P");
    AddIndoor(a, "A2", "IDU-1P");
    CSubAirConditionSystem* b = AddSubsystem("B", "ODU-B1");
    AddIndoor(b, "B1", "IDU-1P");
    Power().Rebuild();
    EXPECT_TRUE(Power().IsConsistent());
    // Three-phase units present: the gate wants the confirmed dialog.
    CRecordingMessageService messages;
    m_context.SetMessageService(&messages);
    EXPECT_FALSE(Power().PassOutputGate());
    EXPECT_EQ(messages.TextIds(), std::vector<int>{242});
    m_doc->m_bElectricConfigured = 1;
    EXPECT_TRUE(Power().PassOutputGate());
    // A unit that left the tree, an entry for a subsystem that is gone, a missing entry.
    Power().FindSettings("A")->m_mapPhase["Ghost"] = "L1";
    EXPECT_FALSE(Power().IsConsistent());
    Power().Rebuild();
    EXPECT_TRUE(Power().IsConsistent());
    AddIndoor(b, "B2", "IDU-1P");  // not yet in the entry
    EXPECT_FALSE(Power().IsConsistent());
    Power().Rebuild();
    Power().m_settingsList.pop_back();
    EXPECT_FALSE(Power().IsConsistent());
    // An incomplete three-phase entry fails too.
    Power().Rebuild();
    Power().SetPhase(*Power().FindSettings("A"), {"A2"}, "T206");
    EXPECT_FALSE(Power().IsConsistent());
    EXPECT_FALSE(Power().PassOutputGate());
    m_context.SetMessageService(nullptr);
}

TEST_F(PowerSystemTest, SilentRunShowsText205WhenIncomplete) {
    CSubAirConditionSystem* a = AddSubsystem("A", "ODU-B1");
    AddIndoor(a, "A1", "IDU-3P");
    AddIndoor(a, "A2", "UNKNOWN");
    CRecordingMessageService messages;
    m_context.SetMessageService(&messages);
    EXPECT_EQ(Power().OpenElectrical(false), 1);
    EXPECT_EQ(messages.TextIds(), std::vector<int>{205});
    EXPECT_EQ(m_doc->m_bElectricConfigured, 0);
    m_context.SetMessageService(nullptr);
}

TEST_F(PowerSystemTest, ForcedRunSetsTheFlagOnlyWhenTheDialogConfirms) {
    struct CScripted : CElectricalDialog {
        bool m_bAnswer;
        int m_nShown = 0;
        explicit CScripted(bool answer) : m_bAnswer(answer) {}
        bool DoModal(CPowerSystem&) override { ++m_nShown; return m_bAnswer; }
    };
    AddIndoor(AddSubsystem("A", "ODU-B1"), "A1", "IDU-1P");
    CScripted cancel(false), ok(true);
    EXPECT_EQ(Power().OpenElectrical(true, &cancel), 0);
    EXPECT_EQ(m_doc->m_bElectricConfigured, 0);
    EXPECT_EQ(Power().OpenElectrical(true, &ok), 0);
    EXPECT_EQ(ok.m_nShown, 1);
    EXPECT_EQ(m_doc->m_bElectricConfigured, 1);
}

TEST(PowerSystemOrder, PhaseMapIsOrderedByUtf16CodeUnits) {
    std::map<std::string, int, CUtf16Less> m;
    m["\xEF\xBC\xA1"] = 1;      // U+FF21, above the surrogates in UTF-16
    m["\xF0\x9F\x98\x80"] = 2;  // U+1F600, a surrogate pair (0xD83D …)
    m["Z"] = 3;
    std::vector<int> order;
    for (const auto& [k, v] : m) order.push_back(v);
    EXPECT_EQ(order, (std::vector<int>{3, 2, 1}));
}
