// Module connections are derived data: the file does not carry them, a loaded project gets them
// again from its module list (in the order a heat-recovery file keeps).
#include <gtest/gtest.h>

#include "app/AppContext.h"
#include "document/ProjectFile.h"
#include "document/ProjectGenerator.h"
#include "document/VeliskDoc.h"
#include "model/AirConditionSystem.h"
#include "model/DeviceNode.h"
#include "model/SubAirConditionSystem.h"
#include "selection/SelectorLogic.h"

namespace {

class ModuleConnectionFile : public ::testing::Test {
protected:
    ModuleConnectionFile() : m_context(VELISK_PROGRAM_DIR), m_doc(&m_context) {
        m_context.SetRecordLoader(&m_loader);
        CGeneratorOptions options;
        options.m_nSubsystems = 4;
        options.m_nUnitsPerSubsystem = 6;
        GenerateProject(m_doc, options);  // System2: GEN-COMBO-A = GEN-MOD-2 (28 kW) twice, GEN-MOD-3 (33.5 kW)
    }

    static CDeviceNode& Root(CVeliskDoc& doc, const std::string& name) {
        return *doc.GetSystemList()->FindSubsystem(name)->m_pRoot;
    }

    CSyntheticRecordLoader m_loader;
    CAppContext m_context;
    CVeliskDoc m_doc;
};

}  // namespace

TEST_F(ModuleConnectionFile, GeneratedCombinationHasItsConnections) {
    // Heat recovery: kits by cumulative capacity (28, 56, 89.5 kW), three sizes per pipe.
    const std::vector<CModuleConnection> expected = {
        {"GEN-MOD-2", "VK51P", {22.2, 9.5, 19.1}, {}},
        {"GEN-MOD-2", "VK51P", {22.2, 9.5, 19.1}, {34.9, 19.1, 34.9}},
        {"GEN-MOD-3", "VK51P", {28.6, 12.7, 19.1}, {34.9, 19.1, 34.9}},
    };
    EXPECT_EQ(Root(m_doc, "System2").m_moduleConnectionList, expected);
    EXPECT_TRUE(Root(m_doc, "System1").m_moduleConnectionList.empty());  // a single unit
}

TEST_F(ModuleConnectionFile, LoadedProjectGetsTheListTheFileDoesNotKeep) {
    const std::vector<uint8_t> saved = SaveProjectContents(m_doc);
    CVeliskDoc loaded(&m_context);
    std::string error;
    ASSERT_TRUE(LoadProjectContents(loaded, saved.data(), saved.size(), error)) << error;
    for (const char* name : {"System1", "System2", "System3", "System4"})
        EXPECT_EQ(Root(loaded, name).m_moduleConnectionList, Root(m_doc, name).m_moduleConnectionList) << name;
    EXPECT_EQ(Root(loaded, "System4").m_moduleConnectionList.size(), 2u);

    // Nothing of the list reaches the file: without it the bytes are the same, and a resave is identical.
    Root(m_doc, "System2").m_moduleConnectionList.clear();
    EXPECT_EQ(SaveProjectContents(m_doc), saved);
    EXPECT_EQ(SaveProjectContents(loaded), saved);
}

TEST_F(ModuleConnectionFile, LoadedListFollowsTheStoredModuleOrder) {
    // The outdoor dialog put the 33.5 kW module first; a heat-recovery file keeps that order for this
    // unit alone: the catalogue record every unit of the model shares keeps its own.
    CSelectorDocumentScope(m_context.Selector(), &m_doc)
        .Selector()
        .StoreModuleConnections(Root(m_doc, "System2"), {"GEN-MOD-3", "GEN-MOD-2", "GEN-MOD-2"});
    const std::vector<uint8_t> saved = SaveProjectContents(m_doc);
    CVeliskDoc loaded(&m_context);
    std::string error;
    ASSERT_TRUE(LoadProjectContents(loaded, saved.data(), saved.size(), error)) << error;
    const std::vector<CModuleConnection>& list = Root(loaded, "System2").m_moduleConnectionList;
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].m_strModel, "GEN-MOD-3");
    EXPECT_EQ(list[0].m_modulePipe, (CPipeSizes{28.6, 12.7, 19.1}));
    EXPECT_EQ(list[1].m_modulePipe, (CPipeSizes{22.2, 9.5, 19.1}));
    EXPECT_EQ(list[2].m_modulePipe, (CPipeSizes{22.2, 9.5, 19.1}));
    EXPECT_EQ(loaded.GetSystemList()->FindODURecord("GEN-COMBO-A")->m_componentList,
              (std::vector<std::string>{"GEN-MOD-2", "GEN-MOD-2", "GEN-MOD-3"}));
    EXPECT_EQ(SaveProjectContents(loaded), saved);
}
