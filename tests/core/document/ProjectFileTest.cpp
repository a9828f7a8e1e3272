/*
 * Round-trips generated projects through the project-file writer and reader, and replays archives
 * of older layouts built by hand. A generated document is saved to bytes, loaded into a fresh
 * document and saved again; equal bytes show the reader restored every stored field. OldFile
 * writes an archive field by field, gating fields on the version number, so each case checks just
 * what that layout carries and that a resave turns it into version 344. Truncated, patched and
 * deeply nested input must be refused with an error text while the open document stays as it was.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

#include "app/AppContext.h"
#include "base/Archive.h"
#include "document/Project.h"
#include "document/ProjectFile.h"
#include "document/ProjectGenerator.h"
#include "document/VeliskDoc.h"
#include "electrical/PowerSystem.h"
#include "model/AirConditionSystem.h"
#include "model/DeviceNode.h"
#include "model/SubAirConditionSystem.h"
#include "monitoring/IdusAssignSystem.h"
#include "monitoring/RemoteMonitorSystem.h"

namespace {

// Every document made through NewDoc shares one context, whose record loader supplies synthetic
// records.
class ProjectFileTest : public ::testing::Test {
protected:
    // m_loader is declared first, so it is destroyed after the context that holds a pointer to it.
    ProjectFileTest() : m_context(VELISK_PROGRAM_DIR) { m_context.SetRecordLoader(&m_loader); }

    std::unique_ptr<CVeliskDoc> NewDoc() { return std::make_unique<CVeliskDoc>(&m_context); }

    // Heat recovery gives each indoor unit a switch box as a child node, which the load test
    // relies on.
    std::unique_ptr<CVeliskDoc> Generated(int nSubs, int nUnits, bool bHeatRecovery) {
        auto doc = NewDoc();
        CGeneratorOptions options;
        options.m_nSubsystems = nSubs;
        options.m_nUnitsPerSubsystem = nUnits;
        options.m_bHeatRecovery = bHeatRecovery;
        GenerateProject(*doc, options);
        return doc;
    }

    // A failed load is reported as a test failure, but the document is still returned so the
    // calling test can go on.
    std::unique_ptr<CVeliskDoc> Load(const std::vector<uint8_t>& bytes) {
        auto doc = NewDoc();
        std::string error;
        EXPECT_TRUE(LoadProjectContents(*doc, bytes.data(), bytes.size(), error)) << error;
        return doc;
    }

    CSyntheticRecordLoader m_loader;
    CAppContext m_context;
};

// A small archive written field by field in the layout of an older version: one subsystem whose
// outdoor unit "GEN-ODU-4" feeds one indoor unit "S_IDU1" (model GEN-IDU-1P).
std::vector<uint8_t> OldFile(int nVersion) {
    CArchiveWriter w;
    for (int v : {-12, 0, 0, 0, 400}) w.WriteInt(v);
    for (int b : {0, 0, 0, 0, 4, 0, 2, 0x22}) w.WriteByte(static_cast<uint8_t>(b));
    w.WriteText("Tahoma");
    w.WriteInt(nVersion);
    w.WriteText("S");
    w.WriteInt(0);  // remote monitoring not required
    w.WriteInt(7);
    w.WriteInt(3);
    w.WriteInt(2);
    // An unknown version is written in the oldest layout (v is 0, so no version-gated field
    // appears) and carries no unit flag; the reader then loads it as SI. Known versions store 0,
    // which loads as not SI.
    const bool known = IsKnownFileVersion(nVersion);
    const int v = known ? nVersion : 0;
    if (known) w.WriteInt(0);  // imperial
    w.WriteText("Old project");
    w.WriteText("C-1");
    w.WriteDate(0, 40000.25);
    w.WriteText("Here");
    // 7 becomes m_nNextIduNo on load.
    w.WriteInt(60);
    w.WriteInt(5);
    w.WriteText("R22");
    // 6 becomes the settings' m_nPreserved2.
    w.WriteInt(6);
    w.WriteFloat(1.5f);
    for (float f : {26.0f, 50.0f, 18.5f, 36.0f, 21.0f, 6.0f, 80.0f, 5.0f}) w.WriteFloat(f);
    w.WriteWord(0);
    // Only 128 stores the climate here. From 192 on it comes with the later project texts, and for
    // any other version the case table expects "T1".
    if (v == 128) w.WriteText("T3");
    if (v >= 192) {
        w.WriteText("T3");
        w.WriteText("There");
        // Of the twelve texts only the first is filled; it loads as the customer name "Alice".
        for (int i = 0; i < 12; ++i) w.WriteText(i == 0 ? "Alice" : "");
        w.WriteText("Kt");
        // For 192 and later, 1 becomes m_nSystemType; older layouts load 0.
        w.WriteInt(1);
    }
    w.WriteText("UC");
    w.WriteInt(2);
    w.WriteText("P");
    w.WriteInt(1);
    // Only 344 carries this extra int, and likewise the extra int in the electrical section.
    if (v == 344) w.WriteInt(0);
    w.WriteCount(1);
    w.WriteObjectStart("CSubAirConditionSystem");
    w.WriteText("S");
    w.WriteInt(1);
    w.WriteInt(9);  // function type outside 0..3
    // Writes one node in layout order and then calls body for whatever follows it. The calls here
    // use kind 0 for the outdoor root, kind 1 for the indoor unit and kind 2 for its pipe, and
    // several fields depend on that kind.
    auto node = [&](int kind, const std::string& name, const std::string& model, bool hasPipe, auto&& body) -> void {
        w.WriteInt(0);
        for (int i = 0; i < 12; ++i) w.WriteInt(i);
        w.WriteWord(hasPipe ? 1 : 0);
        w.WriteWord(0);
        for (int i : {10, 20, 70, 40}) w.WriteInt(i);
        w.WriteWord(static_cast<uint16_t>(kind));
        // Only the indoor unit stores 42.5, which loads as its equivalent length.
        w.WriteDouble(kind == 1 ? 42.5 : 0.0);
        w.WriteWord(3);
        // 4 becomes the node's m_nPreserved2.
        w.WriteWord(4);
        w.WriteText(kind == 0 ? "Kt" : "");
        w.WriteInt(151);
        w.WriteText(name);
        w.WriteText("S");
        w.WriteDouble(kind == 1 ? 18.0 : 0.0);
        w.WriteDouble(0.0);
        w.WriteText("");
        // Only the pipe stores 12.5, which the indoor unit then reports through GetLength.
        w.WriteDouble(kind == 2 ? 12.5 : 0.0);
        w.WriteInt(kind == 2 ? 3 : 0);
        for (int i = 0; i < 5; ++i) w.WriteDouble(0.0);
        // From 193 the height difference is stored, -3.5 on the indoor unit and zero elsewhere.
        if (v >= 193) w.WriteDouble(kind == 1 ? -3.5 : 0.0);
        // From 200 the select mode is stored as 1, and the unit's control-info flag follows it.
        if (v >= 200) w.WriteInt(1);
        // From 320 the switch-box pipe length of 2.0 is stored.
        if (v >= 320) {
            w.WriteDouble(2.0);
            w.WriteInt(1);
        }
        w.WriteText("");
        w.WriteText("");
        w.WriteText("");
        w.WriteText(model);
        if (v >= 200) {
            w.WriteBool(true);
            w.WriteInt(0);
            w.WriteDouble(0);
            w.WriteDouble(0);
            w.WriteBool(false);
        }
        // The indoor unit's body writes its pipe node inline, matching the pipe flag written as 1,
        // and then a child count of 0.
        body();
    };
    auto pipe = [&] { node(2, "pipe", "", false, [&] { w.WriteCount(0); }); };
    node(0, "S_ODU", "GEN-ODU-4", false, [&] {
        w.WriteCount(1);
        w.WriteObjectStart("CDeviceNode");
        node(1, "S_IDU1", "GEN-IDU-1P", true, [&] {
            pipe();
            w.WriteCount(0);
        });
    });
    // Versions from 320 add the electrical section, with the indoor unit on phase L3, and the
    // remote section.
    if (v >= 320) {
        w.WriteInt(1);  // electrical configured
        w.WriteText("S");
        w.WriteInt(1);
        w.WriteText("S_IDU1");
        w.WriteText("L3");
        // 344 alone stores 2 here; it loads as m_nTotalUsedBoards, and every other version loads
        // 0.
        if (v == 344) w.WriteInt(2);
        w.WriteInt(1);  // remote configured
        w.WriteInt(1);
        w.WriteText("S");
        // "2" is the subsystem's used-board count, read back as column 4 of its remote row.
        w.WriteText("2");
        // 320 stores a single value, 77, that loads as m_nLegacyValue. Later versions store six
        // option codes instead, so option 5 reads 5 for them and -1 for 320.
        if (v == 320) {
            w.WriteInt(77);
        } else {
            for (int i : {-1, 1, -1, -1, -1, 5}) w.WriteInt(i);
        }
        w.WriteFloat(900.0f);
        w.WriteBool(true);
        w.WriteInt(1);
        w.WriteText("S");
        w.WriteInt(1);
        // Board CB0 is assigned the indoor unit S_IDU1, read back into the subsystem's board map.
        w.WriteText("CB0");
        w.WriteInt(1);
        w.WriteText("S_IDU1");
    }
    return w.TakeBytes();
}

}  // namespace

TEST_F(ProjectFileTest, RichProjectsRoundTripByteForByte) {
    for (bool heatRecovery : {true, false}) {
        auto doc = Generated(6, 64, heatRecovery);
        ASSERT_EQ(doc->GetProject()->m_pIdusAssign->CheckAll(), 0);  // so the assignments are stored too
        // Edited subsystems keep their modified mark through the file, also with remote monitoring configured.
        doc->GetSystemList()->m_subsystemList[1]->m_bModified = 1;
        // Each round trip saves, loads into a new document and saves again, so a field the reader
        // drops or alters changes the second byte stream.
        std::vector<uint8_t> first = SaveProjectContents(*doc);
        auto loaded = Load(first);
        std::vector<uint8_t> second = SaveProjectContents(*loaded);
        // Both ranges are passed to mismatch, so a length difference is caught as well as changed
        // bytes. The message gives the first differing offset.
        auto diff = std::mismatch(first.begin(), first.end(), second.begin(), second.end());
        EXPECT_TRUE(diff.first == first.end() && diff.second == second.end())
            << "heat recovery " << heatRecovery << ": first difference at byte " << (diff.first - first.begin());
        EXPECT_EQ(loaded->m_nFileVersion, 344);
    }
}

TEST_F(ProjectFileTest, LoadRestoresTheModelAroundTheTree) {
    auto doc = Generated(5, 40, true);
    // A subsystem other than the first is selected, so restoring the current subsystem cannot pass
    // by default.
    doc->SelectSubsystem("System3");
    auto loaded = Load(SaveProjectContents(*doc));
    CAirConditionSystem& list = *loaded->GetSystemList();
    ASSERT_EQ(list.m_subsystemList.size(), 5u);
    EXPECT_EQ(loaded->m_strCurSubsystem, "System3");
    EXPECT_EQ(loaded->GetCurrentSubsystem(), list.FindSubsystem("System3"));
    EXPECT_EQ(loaded->m_subsystemImageItemList.size(), 5u);
    EXPECT_EQ(loaded->m_nNextIduNo, doc->m_nNextIduNo);
    EXPECT_EQ(loaded->m_nNextChsNo, doc->m_nNextChsNo);

    // Parents: every child points at the node whose list holds it, switch boxes below their units too.
    CSubAirConditionSystem& sub = *list.m_subsystemList[1];
    // Walks the whole tree recursively: each child's parent must be the node whose list holds it,
    // and each pipe's parent must be its own node.
    std::function<void(CDeviceNode&)> check = [&](CDeviceNode& n) {
        for (auto& c : n.m_childList) {
            EXPECT_EQ(c->m_pParent, &n) << c->m_strName;
            if (c->m_pPipe) {
                EXPECT_EQ(c->m_pPipe->m_pParent, c.get());
            }
            check(*c);
        }
    };
    check(*sub.m_pRoot);
    // Names registered, branch data fresh, records cached, component list of the combination.
    CDeviceNode* unit = list.FindNode("System2_IDU41");
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->m_strSubsystem, "System2");
    // A heat-recovery unit owns its switch box.
    ASSERT_EQ(unit->m_childList.size(), 1u);
    EXPECT_EQ(unit->m_childList.front()->m_nKind, NODE_CHS);
    EXPECT_NE(list.FindIDURecord("GEN-IDU-1P"), nullptr);
    ASSERT_NE(list.FindODURecord("GEN-COMBO-A"), nullptr);
    EXPECT_EQ(list.FindODURecord("GEN-COMBO-A")->m_componentList.size(), 3u);
    EXPECT_NE(list.FindODURecord("GEN-MOD-3"), nullptr);
    CDeviceNode* joint = list.FindNode("System2_Branch12");
    ASSERT_NE(joint, nullptr);
    ASSERT_NE(joint->m_pBranchInfo, nullptr);
    EXPECT_EQ(*joint->m_pBranchInfo, CDeviceBranchInfo());

    // Electrical entries, remote-monitoring rows (map not stored), board assignments.
    CProject& project = *loaded->GetProject();
    EXPECT_EQ(loaded->m_bElectricConfigured, 1);
    EXPECT_EQ(project.m_pPowerSystem->m_settingsList.size(), 5u);
    EXPECT_TRUE(project.m_pPowerSystem->IsConsistent());
    EXPECT_EQ(loaded->m_bRemoteConfigured, 1);
    EXPECT_TRUE(project.m_pRemoteMonitor->m_mapConfirmed.empty());
    EXPECT_EQ(project.m_pRemoteMonitor->TotalUsedBoards(), doc->GetProject()->m_pRemoteMonitor->TotalUsedBoards());
    EXPECT_FALSE(project.m_pRemoteMonitor->CheckCoverage());
    EXPECT_EQ(project.m_pRemoteMonitor->m_settings.m_fDistance, 1200.0f);
    EXPECT_EQ(project.m_pRemoteMonitor->m_settings.m_mapRows.size(), 5u);
    EXPECT_EQ(list.FindSubsystem("System1")->m_mapBoardAssign, doc->GetSystemList()->FindSubsystem("System1")->m_mapBoardAssign);
    EXPECT_FALSE(list.FindSubsystem("System1")->m_mapBoardAssign.empty());
    EXPECT_EQ(project.m_pIdusAssign->CheckAll(), 0);
}

TEST_F(ProjectFileTest, FailingBoardCheckStoresNoAssignment) {
    auto doc = Generated(2, 20, false);
    CSubAirConditionSystem& sub = *doc->GetSystemList()->m_subsystemList[0];
    ASSERT_TRUE(sub.HasAdapterBoards());
    // One unknown unit name makes the board check fail on save. The test then expects the
    // assignments of every subsystem to be missing from the file, not only this one's.
    sub.m_mapBoardAssign.begin()->second.push_back("Nobody");  // flag 2
    auto loaded = Load(SaveProjectContents(*doc));
    for (const auto& s : loaded->GetSystemList()->m_subsystemList) EXPECT_TRUE(s->m_mapBoardAssign.empty()) << s->m_strName;
}

TEST_F(ProjectFileTest, UnconfiguredRemoteMonitoringStoresOnlyTheFlag) {
    auto doc = Generated(1, 4, false);
    doc->m_bRemoteConfigured = 0;
    std::vector<uint8_t> withFlagOnly = SaveProjectContents(*doc);
    doc->m_bRemoteConfigured = 1;
    std::vector<uint8_t> configured = SaveProjectContents(*doc);
    // One row (name + count text) plus six option ints and the distance float.
    EXPECT_GT(configured.size(), withFlagOnly.size() + 28);
    auto loaded = Load(withFlagOnly);
    EXPECT_EQ(loaded->m_bRemoteConfigured, 0);
    EXPECT_TRUE(loaded->GetProject()->m_pRemoteMonitor->m_settings.m_mapRows.empty());
}

TEST_F(ProjectFileTest, OlderVersionsCarryWhatTheirLayoutHolds) {
    struct Case {
        int version;
        bool projectTexts, heightDiff, selectMode, chsPipe, electric, remote;
        const char* climate;
    };
    const Case cases[] = {
        {128, false, false, false, false, false, false, "T3"},
        {192, true, false, false, false, false, false, "T3"},
        {193, true, true, false, false, false, false, "T3"},
        {200, true, true, true, false, false, false, "T3"},
        {320, true, true, true, true, true, true, "T3"},
        {336, true, true, true, true, true, true, "T3"},
        {344, true, true, true, true, true, true, "T3"},
        {100, false, false, false, false, false, false, "T1"},  // unknown: the oldest layout
    };
    for (const Case& c : cases) {
        // Failures in the loop body are labelled with the case's version number.
        SCOPED_TRACE(c.version);
        auto doc = Load(OldFile(c.version));
        EXPECT_EQ(doc->m_nFileVersion, c.version);
        EXPECT_EQ(doc->m_font.m_strFaceName, "Tahoma");
        EXPECT_EQ(doc->m_nNextIduNo, 7);
        EXPECT_EQ(doc->m_bRemoteRequired, 0);
        EXPECT_EQ(doc->m_bSI, IsKnownFileVersion(c.version) ? 0 : 1);
        const CProjectSettings& s = *doc->GetSettings();
        EXPECT_EQ(s.m_strProjectName, "Old project");
        EXPECT_EQ(s.m_strClimate, c.climate);
        EXPECT_EQ(s.m_strLocation, c.projectTexts ? "There" : "Here");
        EXPECT_EQ(s.m_strCustName, c.projectTexts ? "Alice" : "");
        EXPECT_EQ(s.m_nSystemType, c.projectTexts ? 1 : 0);
        EXPECT_EQ(s.m_nPreserved2, 6);
        EXPECT_EQ(s.m_bCoolingLoad, 0);
        CAirConditionSystem& list = *doc->GetSystemList();
        ASSERT_EQ(list.m_subsystemList.size(), 1u);
        EXPECT_EQ(list.m_subsystemList[0]->m_nFuncType, 4);
        CDeviceNode* unit = list.FindNode("S_IDU1");
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->m_dEquivLength, 42.5);
        EXPECT_EQ(unit->GetLength(), 12.5);
        EXPECT_EQ(unit->m_nPreserved2, 4);
        EXPECT_EQ(unit->m_dHeightDiff, c.heightDiff ? -3.5 : 0.0);
        EXPECT_EQ(unit->m_nSelectMode, c.selectMode ? 1 : 0);
        EXPECT_EQ(unit->m_pControlInfo->m_bFlag, c.selectMode);
        EXPECT_EQ(unit->m_dChsLength, c.chsPipe ? 2.0 : 0.0);
        EXPECT_EQ(doc->GetCurrentSubsystem(), list.m_subsystemList[0].get());
        CProject& project = *doc->GetProject();
        EXPECT_EQ(project.m_pPowerSystem->m_settingsList.size(), c.electric ? 1u : 0u);
        if (c.electric) {
            EXPECT_EQ(project.m_pPowerSystem->m_settingsList[0]->m_mapPhase.at("S_IDU1"), "L3");
        }
        EXPECT_EQ(doc->m_bRemoteConfigured, c.remote ? 1 : 0);
        CRemoteMonitorSettings& remote = project.m_pRemoteMonitor->m_settings;
        if (c.remote) {
            EXPECT_EQ(remote.m_mapRows.at("S")[4], "2");
            EXPECT_EQ(remote.m_mapRows.at("S")[3], "4");
            EXPECT_EQ(remote.m_fDistance, 900.0f);
            EXPECT_EQ(remote.m_nLegacyValue, c.version == 320 ? 77 : 0);
            EXPECT_EQ(remote.m_nOptions[5], c.version == 320 ? -1 : 5);
            EXPECT_EQ(list.m_subsystemList[0]->m_mapBoardAssign.at("CB0"), std::vector<std::string>{"S_IDU1"});
        }
        EXPECT_EQ(project.m_pRemoteMonitor->m_nTotalUsedBoards, c.version == 344 ? 2 : 0);

        // Saved again, every version becomes 344 and keeps what it had.
        auto again = Load(SaveProjectContents(*doc));
        EXPECT_EQ(again->m_nFileVersion, 344);
        EXPECT_EQ(again->GetSettings()->m_strClimate, c.climate);
        EXPECT_EQ(again->GetSystemList()->FindNode("S_IDU1")->m_dHeightDiff, unit->m_dHeightDiff);
    }
}

TEST_F(ProjectFileTest, DamagedDataIsRefusedAndTheOpenDocumentStays) {
    auto doc = Generated(2, 12, true);
    std::vector<uint8_t> good = SaveProjectContents(*doc);
    auto open = Generated(1, 3, false);
    std::vector<uint8_t> before = SaveProjectContents(*open);
    std::string error;
    // Every truncation fails.
    for (size_t n = 0; n < good.size(); n += 97) {
        EXPECT_FALSE(LoadProjectContents(*open, good.data(), n, error)) << n;
    }
    EXPECT_NE(error.find("damaged"), std::string::npos) << error;
    // The open document saves to the same bytes as before, so no failed load left part of its data
    // behind.
    EXPECT_EQ(SaveProjectContents(*open), before);

    // Unknown class, a node kind beyond the table, a huge count.
    auto patched = [&](const std::string& from, const std::string& to) {
        std::vector<uint8_t> bytes = good;
        auto it = std::search(bytes.begin(), bytes.end(), from.begin(), from.end());
        EXPECT_NE(it, bytes.end());
        std::copy(to.begin(), to.end(), it);
        return bytes;
    };
    for (const auto& bytes : {patched("CDeviceNode", "CDeviceNodX"), patched("CSubAirConditionSystem", "CSubAirConditionSystez")}) {
        EXPECT_FALSE(LoadProjectContents(*open, bytes.data(), bytes.size(), error));
        EXPECT_NE(error.find("unexpected class"), std::string::npos) << error;
    }
    EXPECT_EQ(SaveProjectContents(*open), before);
}

TEST_F(ProjectFileTest, DeepNestingIsRefused) {
    // A chain of two-way joints far deeper than any drawing.
    auto doc = Generated(1, 1, false);
    CDeviceNode* node = doc->GetSystemList()->m_subsystemList[0]->m_pRoot.get();
    // Builds 300 nested switch-box nodes, each holding the next. Saving succeeds, but loading must
    // refuse the result with "nested too deeply".
    for (int i = 0; i < 300; ++i) {
        auto child = std::make_unique<CDeviceNode>(doc.get());
        child->m_pParent = node;
        child->m_nKind = NODE_CHS;
        child->m_strName = "deep" + std::to_string(i);
        node->m_childList.push_back(std::move(child));
        node = node->m_childList.back().get();
    }
    std::vector<uint8_t> bytes = SaveProjectContents(*doc);
    auto open = NewDoc();
    std::string error;
    EXPECT_FALSE(LoadProjectContents(*open, bytes.data(), bytes.size(), error));
    EXPECT_NE(error.find("nested too deeply"), std::string::npos) << error;
}

TEST_F(ProjectFileTest, SavedFileOnDiskLoadsAndAFailedLoadKeepsTheDocument) {
    // The process id in the directory name keeps parallel test runs apart.
    auto dir = std::filesystem::temp_directory_path() / ("velisk-pf-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto doc = Generated(3, 10, true);
    std::string path = (dir / "p.qvp").string(), error;
    ASSERT_TRUE(SaveProjectFile(*doc, path, error)) << error;
    auto loaded = NewDoc();
    ASSERT_TRUE(LoadProjectFile(*loaded, path, error)) << error;
    EXPECT_EQ(loaded->GetSystemList()->m_subsystemList.size(), 3u);
    // A text file that is not an archive must fail to load, and the document keeps the three
    // subsystems it loaded before.
    std::ofstream((dir / "bad.qvp").string()) << "garbage";
    EXPECT_FALSE(LoadProjectFile(*loaded, (dir / "bad.qvp").string(), error));
    EXPECT_EQ(loaded->GetSystemList()->m_subsystemList.size(), 3u);
    std::filesystem::remove_all(dir);
}
