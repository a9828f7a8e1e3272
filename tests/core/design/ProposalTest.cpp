// The subsystems proposed for room schedules (the reader's own tests are in RoomScheduleTest.cpp):
// proposals that keep every limit, split what one outdoor unit cannot carry, give a
// large room several units, report what cannot be served, and go into an open project undoably.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "app/AppContext.h"
#include "base/Format.h"
#include "check/OutputValidation.h"
#include "design/DesignBuilder.h"
#include "design/DesignWriter.h"
#include "design/RoomSchedule.h"
#include "design/ScheduleImportModel.h"
#include "design/SystemProposal.h"
#include "dialogs/ProjWizardModel.h"
#include "document/ProjectFile.h"
#include "document/VeliskDoc.h"
#include "editing/DiagramEditor.h"
#include "model/AirConditionSystem.h"
#include "model/DeviceNode.h"
#include "model/SubAirConditionSystem.h"
#include "selection/EngineContext.h"
#include "selection/SelectorLogic.h"

namespace {

const char* const kHeader = "zone,room,type,area,load,indoor,units,length,height\n";

struct CFaultCase {
    const char* m_pszText;
    int m_nLine;
    const char* m_pszMessage;
};

// A fresh project on the first heat-pump range, as File > New leaves it, in metric English.
class ProposalTest : public ::testing::Test {
protected:
    ProposalTest() : m_context(VELISK_PROGRAM_DIR) {
        m_context.UseCatalogueRecords();
        PrepareDesignContext(m_context, "English");
        m_doc = NewProject();
    }

    std::unique_ptr<CVeliskDoc> NewProject() {
        auto doc = std::make_unique<CVeliskDoc>(&m_context);
        CProjectSettings& settings = *doc->GetSettings();
        CProjWizardModel wizard(m_context, settings);
        wizard.SelectSeries("Venom DC inverter VRF");
        wizard.SelectRange("Venom-Veno heat pump, 50Hz");
        wizard.OnFinish(settings);
        settings.m_strPendingFirst.clear();
        settings.m_dtDesign = COleDate::FromParts(2026, 12, 14, 9, 0, 0);
        return doc;
    }

    CProposal Propose(const std::string& strText, const CProposalOptions& options = {}) {
        CRoomSchedule schedule;
        CScheduleError error;
        EXPECT_TRUE(ReadRoomSchedule(strText, schedule, error)) << error.m_nLine << ": " << error.m_strMessage;
        CProposal proposal;
        EXPECT_TRUE(ProposeSystems(*m_doc, schedule, options, proposal, error)) << error.m_nLine << ": " << error.m_strMessage;
        return proposal;
    }

    // The proposal built as `velisk-cli propose` builds it.
    std::unique_ptr<CVeliskDoc> Build(const CProposal& proposal) {
        auto doc = std::make_unique<CVeliskDoc>(&m_context);
        std::string error;
        EXPECT_TRUE(BuildDesign(*doc, proposal.m_description, error)) << error;
        return doc;
    }

    // Every subsystem within the piping and height limits, its unit count and the chosen ratio.
    void ExpectWithinLimits(CVeliskDoc& doc, double dRatio) {
        CSelectorDocumentScope scope(m_context.Selector(), &doc);
        for (const auto& sub : doc.GetSystemList()->m_subsystemList) {
            EXPECT_TRUE(scope.Selector().CheckSubsystemStages(sub.get()).empty()) << sub->m_strName;
            CViolationMap violations;
            EXPECT_TRUE(scope.Selector().CheckIduCount(sub.get(), violations)) << sub->m_strName;
            const CDeviceODUInfo* outdoor = doc.GetSystemList()->GetODURecord(sub->m_pRoot->GetModel());
            ASSERT_TRUE(outdoor) << sub->m_strName;
            EXPECT_LE(sub->m_pRoot->m_dLoad, outdoor->m_dCoolCap * dRatio + 1e-9) << sub->m_strName;
        }
    }

    static std::string ReadFile(const std::string& strPath) {
        std::ifstream in(strPath, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    CAppContext m_context;
    std::unique_ptr<CVeliskDoc> m_doc;
};

TEST_F(ProposalTest, TheSampleScheduleBecomesAProjectThatPassesEveryGate) {
    const std::string text = ReadFile(std::string(VELISK_SOURCE_DIR) + "/data/samples/RiversideOffices.csv");
    const CProposal proposal = Propose(text);
    EXPECT_TRUE(proposal.m_findings.empty()) << ProposalSummary(proposal);
    std::unique_ptr<CVeliskDoc> doc = Build(proposal);
    ExpectWithinLimits(*doc, 1.0);
    size_t nRooms = 0;
    std::map<std::string, int> subsystemsOfZone;
    for (const CProposedSubsystem& s : proposal.m_subsystems) {
        nRooms += s.m_rooms.size();
        ++subsystemsOfZone[s.m_strZone];
    }
    EXPECT_EQ(nRooms, 40u);
    // The ground floor carries more than the largest outdoor unit: it is split, never mixed.
    EXPECT_GE(subsystemsOfZone["Ground floor"], 2);
    EXPECT_EQ(subsystemsOfZone.size(), 3u);
    EXPECT_GE(static_cast<int>(proposal.m_subsystems.size()), proposal.LowerBound());

    // Electrical and remote monitoring as `build` configures them: every gate passes.
    CRecordingMessageService messages;
    m_context.SetMessageService(&messages);
    EXPECT_TRUE(ValidateProjectForOutput(m_context, *doc).Passed());
    m_context.SetMessageService(nullptr);

    // The same schedule gives the same file, byte for byte.
    const CProposal second = Propose(text);
    EXPECT_EQ(DesignText(proposal.m_description), DesignText(second.m_description));
    EXPECT_EQ(SaveProjectContents(*doc), SaveProjectContents(*Build(second)));
}

TEST_F(ProposalTest, ZonesAreNeverMixedAndALargeZoneIsSplit) {
    std::string text = kHeader;
    // Two zones that one outdoor unit could carry together, and one that needs several.
    text += "North,Office N,Office,80,,,,,\nSouth,Office S,Office,80,,,,,\n";
    for (int i = 1; i <= 30; ++i) text += "Hall,Room " + std::to_string(i) + ",Office,60,,,,,\n";
    const CProposal proposal = Propose(text);
    EXPECT_TRUE(proposal.m_findings.empty()) << ProposalSummary(proposal);
    std::map<std::string, std::vector<std::string>> rooms;
    for (const CProposedSubsystem& s : proposal.m_subsystems) rooms[s.m_strZone].insert(rooms[s.m_strZone].end(), s.m_rooms.begin(), s.m_rooms.end());
    EXPECT_EQ(rooms["North"], std::vector<std::string>{"Office N"});
    EXPECT_EQ(rooms["South"], std::vector<std::string>{"Office S"});
    EXPECT_EQ(rooms["Hall"].size(), 30u);
    int nHall = 0;
    for (const CProposedSubsystem& s : proposal.m_subsystems) nHall += s.m_strZone == "Hall";
    EXPECT_GE(nHall, 2);
    std::unique_ptr<CVeliskDoc> doc = Build(proposal);
    ExpectWithinLimits(*doc, 1.0);
    EXPECT_NE(doc->GetSystemList()->FindSubsystem("Hall-2"), nullptr);
}

TEST_F(ProposalTest, ARoomGetsAsManyUnitsAsItsLoadNeeds) {
    // 40 kW is beyond the largest wall unit: two or more share it evenly; a stated count is kept.
    const CProposal proposal = Propose(std::string(kHeader) + "A,Hall,,,16,WallMounted,,,\nA,Lab,,,9,,3,,\nA,Desk,,,3,,,,\n");
    ASSERT_EQ(proposal.m_subsystems.size(), 1u) << ProposalSummary(proposal);
    std::unique_ptr<CVeliskDoc> doc = Build(proposal);
    const CAirConditionSystem& list = *doc->GetSystemList();
    const CDeviceNode* hall1 = list.FindNode("Hall 1");
    const CDeviceNode* hall2 = list.FindNode("Hall 2");
    ASSERT_TRUE(hall1 && hall2);
    EXPECT_EQ(list.FindNode("Hall"), nullptr);
    EXPECT_EQ(hall1->m_strType, "WallMounted");
    EXPECT_DOUBLE_EQ(hall1->m_dLoad, hall2->m_dLoad);
    EXPECT_TRUE(list.FindNode("Lab 1") && list.FindNode("Lab 2") && list.FindNode("Lab 3"));
    EXPECT_EQ(list.FindNode("Lab 4"), nullptr);
    EXPECT_NE(list.FindNode("Desk"), nullptr);
    ExpectWithinLimits(*doc, 1.0);
}

TEST_F(ProposalTest, WhatCannotBeServedIsReportedAndTheRestProposed) {
    std::string text = kHeader;
    text += "Tiny,Cupboard,,,0.8,,,,\n";                       // no outdoor model runs that little
    text += "Main,Arena,,,900,,,,\n";                          // more than 16 units of any size
    text += "Main,Office 1,Office,40,,,,,\nMain,Office 2,Office,40,,,,,\n";
    const CProposal proposal = Propose(text);
    ASSERT_EQ(proposal.m_subsystems.size(), 1u) << ProposalSummary(proposal);
    EXPECT_EQ(proposal.m_subsystems.front().m_rooms, (std::vector<std::string>{"Office 1", "Office 2"}));
    ASSERT_EQ(proposal.m_findings.size(), 2u) << ProposalSummary(proposal);
    EXPECT_EQ(proposal.m_findings[0].m_nLine, 2);
    EXPECT_EQ(proposal.m_findings[0].m_strWhat, "room \"Cupboard\" (zone \"Tiny\")");
    EXPECT_NE(proposal.m_findings[0].m_strReason.find("no outdoor model"), std::string::npos) << proposal.m_findings[0].m_strReason;
    EXPECT_EQ(proposal.m_findings[1].m_nLine, 3);
    EXPECT_NE(proposal.m_findings[1].m_strReason.find("even on 16 units"), std::string::npos) << proposal.m_findings[1].m_strReason;
}

// Rooms each servable alone are all served at every ratio the outdoor dialog offers a choice of;
// one room beyond a limit is left out alone, with its own reason (or, beyond the run after the
// first joint, served on its own where a small outdoor model can), and the rest proposed as before.
TEST_F(ProposalTest, EveryRoomIsServedAtEveryRatioAndOneBadRoomStaysOneBadRoom) {
    const std::string rooms = "A,A1,,,14,,,8,\nA,A2,,,9,,,8,\nA,A3,,,22,,,12,\nA,A4,,,11,,,8,\nA,A5,,,16,,,16,\nA,A6,,,8.5,,,8,\n"
                              "B,B1,,,30,,,10,\nB,B2,,,12,,,6,\nB,B3,,,25,,,20,\n";
    const struct {
        const char* m_pszRow;
        const char* m_pszReason;
    } bad[] = {
        {"", nullptr},
        {"A,Far,,,5.6,,,45,\n", "45.0 m from the first joint is beyond the range's limit of 40 m after the first joint"},
        {"A,Top,,,5.6,,,8,95\n", "height difference of 95.0 m to the outdoor unit is beyond the range's limit"},
    };
    for (int nRatio : {60, 70, 80, 90, 100, 110, 120, 130}) {
        for (const auto& b : bad) {
            CProposalOptions options;
            options.m_nRatioPercent = nRatio;
            const CProposal proposal = Propose(std::string(kHeader) + rooms + b.m_pszRow, options);
            const std::string where = StrFormat("at %d %% with \"%s\": ", nRatio, b.m_pszRow) + ProposalSummary(proposal);
            size_t nServed = 0;
            bool bBadServedAlone = false;
            for (const CProposedSubsystem& s : proposal.m_subsystems) {
                nServed += s.m_rooms.size();
                for (const std::string& room : s.m_rooms) {
                    const bool bBad = room == "Far" || room == "Top";
                    if (bBad) bBadServedAlone = s.m_rooms.size() == 1 && room == "Far";
                    EXPECT_EQ(bBad ? "A" : room.substr(0, 1), s.m_strZone) << where;  // zones never mixed
                }
                EXPECT_LE(s.Ratio(), nRatio / 100.0 + 1e-9) << where;
            }
            EXPECT_EQ(nServed, bBadServedAlone ? 10u : 9u) << where;
            if (!b.m_pszReason || bBadServedAlone) {
                EXPECT_TRUE(proposal.m_findings.empty()) << where;
                continue;
            }
            ASSERT_EQ(proposal.m_findings.size(), 1u) << where;
            EXPECT_EQ(proposal.m_findings[0].m_nLine, 11) << where;
            EXPECT_NE(proposal.m_findings[0].m_strReason.find(b.m_pszReason), std::string::npos) << where;
        }
    }
}

// Generated schedules: every subsystem passes the system check at or below the chosen ratio,
// zones are never mixed, and a room left out is one no subsystem of its own could serve either.
TEST_F(ProposalTest, GeneratedSchedulesServeEveryRoomThatCanBeServed) {
    static const char* const kTypes[] = {"Office", "Meeting room", "Shop", "Classroom", "Lobby", "Library"};
    for (unsigned seed : {7u, 21u, 2026u}) {
        auto next = [&seed](unsigned n) {
            seed = seed * 1103515245u + 12345u;
            return (seed >> 16) % n;
        };
        CProposalOptions options;
        options.m_nRatioPercent = 60 + 10 * static_cast<int>(next(8));
        std::string text = "zone,room,type,area,length,height\n";
        std::map<std::string, std::string> rowOf;
        for (int z = 0; z < 3; ++z) {
            const int nRooms = 4 + static_cast<int>(next(12));
            const int nHeight = static_cast<int>(next(21)) - 10;
            for (int r = 0; r < nRooms; ++r) {
                const std::string room = StrFormat("Z%d-R%d", z, r);
                const char* type = kTypes[next(6)];
                const unsigned area = 10 + next(120);
                const unsigned length = 3 + next(30);
                rowOf[room] = StrFormat("Z%d,%s,%s,%u,%u,%d\n", z, room.c_str(), type, area, length, nHeight);
                text += rowOf[room];
            }
        }
        const CProposal proposal = Propose(text, options);
        const std::string where = StrFormat("ratio %d %%: ", options.m_nRatioPercent) + ProposalSummary(proposal);
        for (const CProposedSubsystem& s : proposal.m_subsystems)
            for (const std::string& room : s.m_rooms) EXPECT_EQ(room.substr(1, 1), s.m_strZone.substr(1, 1)) << where;
        std::unique_ptr<CVeliskDoc> doc = Build(proposal);
        ExpectWithinLimits(*doc, options.m_nRatioPercent / 100.0);
        for (const CProposalFinding& finding : proposal.m_findings) {
            const std::string room = finding.m_strWhat.substr(6, finding.m_strWhat.find('"', 6) - 6);
            ASSERT_TRUE(rowOf.count(room)) << finding.m_strWhat;
            const CProposal alone = Propose("zone,room,type,area,length,height\n" + rowOf[room], options);
            EXPECT_TRUE(alone.m_subsystems.empty()) << room << " could be served alone; " << where;
        }
    }
}

// The shipped schedule imports into both sample projects and a new project of every range: rows
// a range cannot serve are left out with their reason, never a reason to refuse the file.
TEST_F(ProposalTest, TheSampleScheduleImportsIntoEveryRangeAndBothSamples) {
    const std::string text = ReadFile(std::string(VELISK_SOURCE_DIR) + "/data/samples/RiversideOffices.csv");
    std::vector<std::unique_ptr<CVeliskDoc>> projects;
    for (const char* sample : {"HeatRecoveryOffice", "HotWaterVilla"}) {
        auto doc = std::make_unique<CVeliskDoc>(&m_context);
        std::string error;
        ASSERT_TRUE(LoadProjectFile(*doc, std::string(VELISK_PROGRAM_DIR) + "/Samples/" + sample + ".qvp", error)) << error;
        projects.push_back(std::move(doc));
    }
    CProjWizardModel wizard(m_context, CProjectSettings());
    wizard.OpenSeriesPage();
    const size_t nSeries = wizard.SeriesNames().size();
    for (size_t i = 0; i < nSeries; ++i) {
        wizard.SelectSeries(static_cast<int>(i));
        for (size_t j = 0; j < wizard.RangeNames().size(); ++j) {
            auto doc = std::make_unique<CVeliskDoc>(&m_context);
            CProjWizardModel range(m_context, *doc->GetSettings());
            range.OpenSeriesPage();
            range.SelectSeries(static_cast<int>(i));
            range.SelectRange(static_cast<int>(j));
            range.OnFinish(*doc->GetSettings());
            doc->GetSettings()->m_strPendingFirst.clear();
            doc->GetSystemList()->CreateSubsystem("System1");  // what File > New leaves
            projects.push_back(std::move(doc));
        }
    }
    ASSERT_GE(projects.size(), 4u);
    size_t nWithout = 0;
    for (const auto& doc : projects) {
        const std::string range = doc->GetSettings()->m_strSeries;
        CScheduleImportModel model(*doc);
        ASSERT_TRUE(model.OpenText(text, "RiversideOffices.csv")) << range << ": " << model.ErrorText();
        size_t nServed = 0;
        for (const CProposedSubsystem& s : model.Proposal().m_subsystems) nServed += s.m_rooms.size();
        EXPECT_EQ(nServed + model.Proposal().m_findings.size(), 40u) << range;
        // Cooling-only models are in no model list: such a range serves no room, and says why.
        if (!model.CanOK()) {
            ++nWithout;
            EXPECT_GE(std::count_if(model.Proposal().m_findings.begin(), model.Proposal().m_findings.end(),
                                    [](const CProposalFinding& f) { return f.m_strReason == "the range's model lists offer no outdoor model"; }),
                      30);
            continue;
        }
        CDiagramEditor editor(m_context, *doc);
        editor.InitialUpdate();
        EXPECT_TRUE(model.OnOK(editor)) << range << ": " << model.ErrorText();
    }
    EXPECT_LE(nWithout, 1u);
}

TEST_F(ProposalTest, RoomTypesOfAnotherCatalogueLanguageAreTaken) {
    // A schedule written for the Chinese catalogue, proposed in an English run.
    const CProposal proposal = Propose(std::string(kHeader) + "A,Hall,办公室,60,,,,,\nA,Desk,meeting ROOM,40,,,,,\n");
    ASSERT_EQ(proposal.m_subsystems.size(), 1u) << ProposalSummary(proposal);
    std::unique_ptr<CVeliskDoc> doc = Build(proposal);
    EXPECT_EQ(doc->GetSystemList()->FindNode("Hall")->m_strRoom, "Office");
    EXPECT_EQ(doc->GetSystemList()->FindNode("Desk")->m_strRoom, "Meeting room");
}

TEST_F(ProposalTest, RowsTheRangeCannotServeAreLeftOutAndTheRestProposed) {
    const CFaultCase cases[] = {
        {"A,Hall,Ballroom,20,,,,,\n", 2, "unknown room type \"Ballroom\""},
        {"A,Hall,,,5,Hammock,,,\n", 2, "no indoor type \"Hammock\""},
        {"A,Hall,,,5,NewWind,,,\n", 2, "fresh-air units are not proposed"},
        {"A,Hall,,,5,,,,95\n", 2, "height difference of 95.0 m to the outdoor unit is beyond the range's limit"},
        {"A,Hall,,,5,,,200,\n", 2, "run of 210.0 m from the outdoor unit is beyond the range's limit"},
    };
    for (const CFaultCase& c : cases) {
        CRoomSchedule schedule;
        CScheduleError error;
        ASSERT_TRUE(ReadRoomSchedule(std::string(kHeader) + "A,Desk,,,9,,,,\nA,Desk 2,,,9,,,,\n" + c.m_pszText, schedule, error));
        CProposal proposal;
        ASSERT_TRUE(ProposeSystems(*m_doc, schedule, {}, proposal, error)) << error.m_strMessage;
        ASSERT_EQ(proposal.m_subsystems.size(), 1u) << c.m_pszText << ProposalSummary(proposal);
        EXPECT_EQ(proposal.m_subsystems.front().m_rooms, (std::vector<std::string>{"Desk", "Desk 2"}));
        ASSERT_EQ(proposal.m_findings.size(), 1u) << c.m_pszText << ProposalSummary(proposal);
        EXPECT_EQ(proposal.m_findings[0].m_nLine, c.m_nLine + 2) << c.m_pszText;
        EXPECT_EQ(proposal.m_findings[0].m_strWhat, "room \"Hall\" (zone \"A\")");
        EXPECT_NE(proposal.m_findings[0].m_strReason.find(c.m_pszMessage), std::string::npos) << proposal.m_findings[0].m_strReason;
    }
}

TEST_F(ProposalTest, ImportReadsTheLanguagesEncodingAndNamesWhereAScheduleIsRefused) {
    CScheduleImportModel model(*m_doc);
    EXPECT_FALSE(model.OpenText("zone,room,load\nA,Hall,x\n", "rooms.csv"));
    EXPECT_EQ(model.ErrorText(), "rooms.csv, line 2, column 8: \"load\" must be a number above 0 (kW), not \"x\"");
    EXPECT_FALSE(model.Open(VELISK_PROGRAM_DIR "/config"));
    EXPECT_EQ(model.ErrorText(), "config: is a folder, not a room schedule");
    // A Chinese catalogue reads what is not UTF-8 as GB18030 ("一楼", "会议室").
    m_context.SetCatalogueLanguage("Chinese");
    const std::string floor = "\xD2\xBB\xC2\xA5", room = "\xBB\xE1\xD2\xE9\xCA\xD2";
    ASSERT_TRUE(model.OpenText("zone,room,load\n" + floor + "," + room + " 1,7\n" + floor + "," + room + " 2,7\n", "rooms.csv")) << model.ErrorText();
    ASSERT_EQ(model.Rows().size(), 1u);
    EXPECT_EQ(model.Rows()[0].m_strZone, "一楼");
}

TEST_F(ProposalTest, ImportIsOneStepThatUndoesToTheProjectAsItWas) {
    m_doc->GetSystemList()->CreateSubsystem("System1");  // what File > New leaves
    CAirConditionSystem& list = *m_doc->GetSystemList();
    const std::string rootName = list.m_subsystemList.front()->m_pRoot->GetName();
    const std::vector<uint8_t> before = SaveProjectContents(*m_doc);
    m_context.Settings().SetUnitSystem(0);  // lengths typed and shown in feet
    CScheduleImportModel model(*m_doc);
    EXPECT_EQ(model.DefaultLengthText(), "26.25");
    ASSERT_TRUE(model.OpenText(std::string(kHeader) + "East,E1,Office,40,,,,,\nEast,E2,Office,40,,,,,\nWest,W1,Office,80,,,,,\n", "rooms.csv"))
        << model.ErrorText();
    EXPECT_TRUE(model.IsCurrent());
    model.SetRatioText("140");
    EXPECT_FALSE(model.IsCurrent());
    EXPECT_FALSE(model.Propose());
    EXPECT_NE(model.ErrorText().find("from 50 to 135"), std::string::npos);
    EXPECT_FALSE(model.CanOK());
    model.SetRatioText("100");
    ASSERT_TRUE(model.Propose()) << model.ErrorText();
    ASSERT_EQ(model.Rows().size(), 2u);
    EXPECT_EQ(model.Rows()[0].m_strSubsystem, "East");
    EXPECT_EQ(model.Rows()[0].m_strRooms, "2");

    // OK after a changed field imports what the field now asks for, not the proposal shown.
    model.SetRatioText("80");
    CDiagramEditor editor(m_context, *m_doc);
    editor.InitialUpdate();
    ASSERT_TRUE(model.OnOK(editor)) << model.ErrorText();
    EXPECT_EQ(model.Proposal().m_nRatioPercent, 80);
    EXPECT_TRUE(model.IsCurrent());
    m_context.Settings().SetUnitSystem(1);
    ASSERT_EQ(list.m_subsystemList.size(), 2u);
    CSubAirConditionSystem& east = *list.m_subsystemList[0];
    EXPECT_EQ(east.m_strName, "East");  // the new project's empty subsystem took the first
    EXPECT_EQ(m_context.CurrentSubsystem(), &east);
    EXPECT_NE(list.FindNode("E1"), nullptr);
    ExpectWithinLimits(*m_doc, 0.8);

    // One undo takes the whole import back: the project is byte for byte as before.
    ASSERT_TRUE(editor.Undo());
    ASSERT_EQ(list.m_subsystemList.size(), 1u);
    EXPECT_EQ(east.m_strName, "System1");
    EXPECT_EQ(east.m_pRoot->GetName(), rootName);
    EXPECT_EQ(list.FindNode("E1"), nullptr);
    EXPECT_EQ(list.FindNode("W1"), nullptr);
    EXPECT_EQ(SaveProjectContents(*m_doc), before);
    EXPECT_FALSE(editor.Undo());
    // Redo brings all of it again.
    ASSERT_TRUE(editor.Redo());
    ASSERT_EQ(list.m_subsystemList.size(), 2u);
    EXPECT_EQ(east.m_strName, "East");
    EXPECT_NE(list.FindNode("E2"), nullptr);
    EXPECT_NE(list.FindNode("W1"), nullptr);
    EXPECT_NE(list.FindSubsystem("West"), nullptr);

    // A second import into the same project takes new names.
    CScheduleImportModel again(*m_doc);
    ASSERT_TRUE(again.OpenText(std::string(kHeader) + "East,E1,Office,40,,,,,\n", "more.csv")) << again.ErrorText();
    ASSERT_TRUE(again.OnOK(editor)) << again.ErrorText();
    EXPECT_NE(list.FindSubsystem("East (2)"), nullptr);
    EXPECT_NE(list.FindNode("E1 (2)"), nullptr);
}

TEST_F(ProposalTest, ImportOffersASubstituteForATypeTheRangeLacksAndCanBeCancelled) {
    CScheduleImportModel model(*m_doc);
    ASSERT_TRUE(model.OpenText(std::string(kHeader) + "A,Desk,,,9,duct,,,\nA,Hall,,,9,Hammock,,,\nA,Bar,,,9,HAMMOCK,,,\n", "rooms.csv"))
        << model.ErrorText();
    // The type word is matched without regard to case; the one the range lacks is offered a substitute.
    EXPECT_EQ(model.MissingTypes(), std::vector<std::string>{"Hammock"});
    ASSERT_EQ(model.FindingTexts().size(), 2u);
    EXPECT_NE(model.FindingTexts()[0].find("line 3: room \"Hall\""), std::string::npos) << model.FindingTexts()[0];
    model.SetSubstitute("Hammock", "Duct");
    EXPECT_FALSE(model.IsCurrent());
    ASSERT_TRUE(model.Propose()) << model.ErrorText();
    EXPECT_TRUE(model.FindingTexts().empty());
    ASSERT_EQ(model.Proposal().m_substitutions.size(), 2u);
    EXPECT_NE(model.Proposal().m_substitutions[0].m_strReason.find("takes \"Duct\" for \"Hammock\""), std::string::npos);

    // Cancelled on the way, the proposal shown before stays and the fields count as not proposed.
    model.SetRatioText("90");
    ASSERT_TRUE(model.PrepareProposal()) << model.ErrorText();
    int nCalls = 0, nAll = 0;
    model.RunPrepared([&](int nDone, int nSteps) {
        EXPECT_LE(nDone, nSteps);
        nAll = nSteps;
        return ++nCalls < 2;
    });
    EXPECT_FALSE(model.FinishProposal());
    EXPECT_EQ(nCalls, 2);
    EXPECT_EQ(nAll, 6);
    EXPECT_TRUE(model.ErrorText().empty());
    EXPECT_EQ(model.Proposal().m_nRatioPercent, 100);
    EXPECT_EQ(model.Proposal().m_subsystems.size(), 1u);
    EXPECT_FALSE(model.IsCurrent());
}

}  // namespace
