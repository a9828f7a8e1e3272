// Every problem of a project at once: each rule broken on its own gives exactly its findings, a
// complete project none, and a project breaking several gates lists them all while the gates still
// stop at the first. Working the findings out changes nothing.
#include <gtest/gtest.h>

#include <functional>
#include <tuple>

#include "../output/OutputFixture.h"
#include "check/OutputValidation.h"
#include "check/ProjectFindings.h"
#include "document/ProjectFile.h"
#include "electrical/PowerSystem.h"
#include "monitoring/RemoteMonitorSystem.h"

namespace {
// An outdoor unit, a joint and two indoor units, complete: every gate passes.
class CFindingsProject : public COutputFixture {
public:
    CFindingsProject() {
        Context().SetMessageService(&m_messages);
        AddOutdoorRecord("ODU-1", 28, 31.5);
        AddIndoorRecord("IDU-A", 10, 11.2);  // two of them: 71 % of the outdoor unit
        m_pSub = &AddJointSubsystem("S1", "ODU-1", "IDU-A", "IDU-A");
        Project().m_pRemoteMonitor->m_settings.m_nOptions[REMOTE_NONE] = -1;
    }
    CDeviceNode& Root() { return *m_pSub->m_pRoot; }
    CDeviceNode& Unit(int i) { return *Root().m_childList[0]->m_childList[static_cast<size_t>(i)]; }

    // (gate, text, node) of each finding, in order.
    using CSeen = std::tuple<int, int, std::string>;
    std::vector<CSeen> Seen(const std::vector<CFinding>& findings) {
        std::vector<CSeen> seen;
        for (const CFinding& f : findings) seen.emplace_back(f.m_nGate, f.m_nTextId, f.m_strNode);
        return seen;
    }

    CRecordingMessageService m_messages;
    CSubAirConditionSystem* m_pSub = nullptr;
};
}  // namespace

using T = CFindingsProject;

TEST(ProjectFindings, EachBrokenRuleGivesItsFindingsAndNothingElse) {
    struct Case {
        const char* name;
        std::function<void(T&)> breakIt;
        std::function<std::vector<T::CSeen>(T&)> expected;
    };
    using CSeen = T::CSeen;
    const Case cases[] = {
        {"complete", [](T&) {}, [](T&) { return std::vector<CSeen>{}; }},
        {"no model",
         [](T& t) { t.Unit(1).SetModel(""); },
         [](T& t) { return std::vector<CSeen>{{1, 226, t.Unit(1).m_strName}}; }},
        {"re-selection",
         [](T& t) {
             t.Unit(0).m_bReselect = 1;
             t.Root().m_bReselect = 1;
         },
         [](T& t) {
             return std::vector<CSeen>{{2, 227, t.Root().m_strName}, {2, 227, t.Unit(0).m_strName}};
         }},
        {"total length",
         [](T& t) { T::SetPipe(*t.Root().m_childList[0], 22.2, 9.52, 400, 0); },
         // 400 m to the joint also makes both units' runs longer than the longest run allowed.
         [](T& t) {
             return std::vector<CSeen>{{3, 228, t.Root().m_strName}, {3, 229, t.Unit(0).m_strName}, {3, 229, t.Unit(1).m_strName}};
         }},
        {"height",
         [](T& t) { t.Unit(1).m_dHeightDiff = 80; },
         // 80 m above the outdoor unit, and as far above the other indoor unit.
         [](T& t) {
             return std::vector<CSeen>{{3, 231, t.Unit(1).m_strName}, {3, 240, t.Unit(1).m_strName}};
         }},
        {"indoor units",
         [](T& t) { t.List().m_mapODURecords["ODU-1"]->m_nMaxIDUs = 1; },
         [](T& t) { return std::vector<CSeen>{{4, 241, t.Root().m_strName}}; }},
        {"boards",
         [](T& t) { t.List().m_mapODURecords["ODU-1"]->m_nCon_Boards = 2; },
         [](T& t) { return std::vector<CSeen>{{5, 270, t.Root().m_strName}}; }},
        {"electrical",
         [](T& t) { t.List().m_mapIDURecords["IDU-A"]->m_nPhases = 3; },
         [](T&) { return std::vector<CSeen>{{6, 242, ""}}; }},
        {"joint split",
         [](T& t) {
             t.Settings().m_strSeries = "Ktm-Kt";  // a range whose large joints must split within 1:3
             t.AddIndoorRecord("IDU-BIG", 80, 90);
             t.Unit(0).SetModel("IDU-BIG");
             t.List().m_mapODURecords["ODU-1"]->m_dCoolCap = 80;  // 90 kW connected: 113 %
         },
         // A warning only: the outdoor unit's dialog refuses it, output does not.
         [](T& t) { return std::vector<CSeen>{{0, 303, t.Root().m_childList[0]->m_strName}}; }},
        {"capacity ratio",
         // 2 × 10 kW on a 100 kW outdoor unit: 20 %, below the 50 % the outdoor dialog asks for.
         [](T& t) { t.List().m_mapODURecords["ODU-1"]->m_dCoolCap = 100; },
         [](T& t) { return std::vector<CSeen>{{0, 179, t.Root().m_strName}}; }},
        {"remote monitoring",
         [](T& t) { t.Doc().m_bRemoteRequired = 1; },
         [](T&) { return std::vector<CSeen>{{7, 243, ""}}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        T t;
        c.breakIt(t);
        const std::vector<uint8_t> before = SaveProjectContents(t.Doc());
        const std::vector<CFinding> findings = FindProblems(t.Context(), t.Doc());
        EXPECT_EQ(t.Seen(findings), c.expected(t));
        bool bBlocks = false;
        for (const CFinding& f : findings) {
            EXPECT_EQ(f.m_severity == EFindingSeverity::BlocksOutput, f.m_nGate > 0);
            bBlocks = bBlocks || f.m_nGate > 0;
        }
        EXPECT_EQ(BlocksOutput(findings), bBlocks);
        EXPECT_TRUE(t.m_messages.m_messages.empty());        // no message box
        EXPECT_TRUE(SaveProjectContents(t.Doc()) == before);  // nothing changed
        for (const CFinding& f : findings) {
            EXPECT_EQ(f.m_strSubsystem, f.m_nGate >= 6 ? "" : "S1");
            EXPECT_EQ(f.m_nNodeId >= 0, f.m_nGate < 6);  // the project's own belong to no node
            EXPECT_FALSE(f.m_strText.empty());
        }
    }
}

TEST(ProjectFindings, LimitsComeWithTheirFiguresInTheDisplayUnits) {
    T t;
    t.Unit(1).m_dHeightDiff = 80;
    std::vector<CFinding> findings = FindProblems(t.Context(), t.Doc());
    ASSERT_EQ(findings.size(), 2u);
    EXPECT_EQ(findings[0].m_figures, (std::vector<std::string>{"80.00", "40.00"}));
    EXPECT_EQ(findings[0].m_strText, "T231 — T121 80.00 m, T122 40.00 m");

    t.Context().Settings().SetUnitSystem(0);
    findings = FindProblems(t.Context(), t.Doc());
    ASSERT_EQ(findings.size(), 2u);
    EXPECT_EQ(findings[0].m_figures, (std::vector<std::string>{"262.47", "131.23"}));
    EXPECT_EQ(findings[0].m_strText, "T231 — T121 262.47 ft, T122 131.23 ft");
}

TEST(ProjectFindings, SeveralBrokenGatesAreAllListedWhileTheGateStopsAtTheFirst) {
    T t;
    CSubAirConditionSystem& second = t.AddJointSubsystem("S2", "ODU-1", "IDU-A", "IDU-A");
    t.Unit(1).SetModel("");
    t.Unit(0).m_bReselect = 1;
    second.m_pRoot->m_childList[0]->m_childList[1]->m_dHeightDiff = 80;  // S2_IDU4
    t.Doc().m_bRemoteRequired = 1;
    const std::vector<CFinding> findings = FindProblems(t.Context(), t.Doc());
    // Strip order, drawing order within a subsystem (the first unit before the second), the
    // project's own last.
    EXPECT_EQ(t.Seen(findings), (std::vector<T::CSeen>{{2, 227, t.Unit(0).m_strName},
                                                   {1, 226, t.Unit(1).m_strName},
                                                   {3, 231, "S2_IDU4"},
                                                   {3, 240, "S2_IDU4"},
                                                   {7, 243, ""}}));
    EXPECT_EQ(findings[2].m_strSubsystem, "S2");
    const COutputGateResult gate = ValidateProjectForOutput(t.Context(), t.Doc());
    EXPECT_EQ(gate.m_nGate, 1);
    EXPECT_EQ(t.m_messages.TextIds(), std::vector<int>{226});
}

TEST(ProjectFindings, AChangeInOneSubsystemIsWorkedOutAgainAsTheWholeProjectWouldBe) {
    T t;
    CSubAirConditionSystem& second = t.AddJointSubsystem("S2", "ODU-1", "IDU-A", "IDU-A");
    CSubAirConditionSystem& third = t.AddJointSubsystem("S3", "ODU-1", "IDU-A", "IDU-A");
    t.Unit(0).m_bReselect = 1;
    third.m_pRoot->m_childList[0]->m_childList[0]->SetModel("");
    std::vector<CFinding> findings = FindProblems(t.Context(), t.Doc());
    // A change in the middle subsystem, and one that the project's own findings follow.
    second.m_pRoot->m_childList[0]->m_childList[1]->m_dHeightDiff = 80;
    t.Doc().m_bRemoteRequired = 1;
    UpdateProblems(findings, t.Context(), t.Doc(), "S2");
    EXPECT_EQ(t.Seen(findings), t.Seen(FindProblems(t.Context(), t.Doc())));
    // Fixed again, and a subsystem that went away takes its findings along.
    second.m_pRoot->m_childList[0]->m_childList[1]->m_dHeightDiff = 0;
    t.List().RemoveSubsystem("S3");
    UpdateProblems(findings, t.Context(), t.Doc(), "S2");
    EXPECT_EQ(t.Seen(findings), t.Seen(FindProblems(t.Context(), t.Doc())));
    EXPECT_EQ(t.Seen(findings), (std::vector<T::CSeen>{{2, 227, t.Unit(0).m_strName}, {7, 243, ""}}));
}
