// The module connections an outdoor combination keeps on its root: computed from the record's
// module list, cleared for a single unit, carried along by every copy of the node.
#include "SelectorFixture.h"

namespace {
class ModuleConnections : public SelectorCatalogueFixture {
protected:
    // Combination "AB" of module A (28 kW, known to the record caches) and module B (33.5 kW, a
    // catalogue row the caches cannot load), R22 without heat recovery.
    void CombinationAB(const std::string& strComponents = "A,B") {
        OduRow("A", "Kt", 28);
        Exec("INSERT INTO odus VALUES ('B','Kt',33.5,33.5,50,'R22',64,1,'T1',0,'')");
        OduRow("AB", "Kt", 61.5, 0, 1, "KIT-AB");
        m_loader.m_odus["AB"].SetComponents(strComponents);
        Settings().m_strRefrigerant = "R22";
        m_pRoot->SetModel("AB");
    }
};
}  // namespace

TEST_F(ModuleConnections, RootGetsOneRecordPerModuleInComponentOrder) {
    CombinationAB();
    m_selector.UpdateModuleConnections(*m_pRoot);
    const std::vector<CModuleConnection>& list = m_pRoot->m_moduleConnectionList;
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], (CModuleConnection{"A", "KIT-AB", {22.2, 9.52, 0}, {}}));
    // The second joint's pipe carries both modules, 61.5 kW.
    EXPECT_EQ(list[1], (CModuleConnection{"B", "KIT-AB", {28.6, 12.7, 0}, {28.6, 15.9, 0}}));

    // The outdoor dialog's own order wins over the catalogue's, also when the list is worked out again.
    m_selector.StoreModuleConnections(*m_pRoot, {"B", "A"});
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_EQ(list.size(), 2u);
        EXPECT_EQ(list[0].m_strModel, "B");
        EXPECT_EQ(list[0].m_modulePipe, (CPipeSizes{28.6, 12.7, 0}));
        EXPECT_EQ(list[1].m_modulePipe, (CPipeSizes{22.2, 9.52, 0}));
        m_selector.UpdateModuleConnections(*m_pRoot);
    }
    // An order that does not name the model's modules (left from another model) gives way to the catalogue's.
    m_selector.StoreModuleConnections(*m_pRoot, {"B", "B"});
    m_selector.UpdateModuleConnections(*m_pRoot);
    EXPECT_EQ(m_pRoot->GetModuleOrder(m_loader.m_odus["AB"]), (std::vector<std::string>{"A", "B"}));
}

TEST_F(ModuleConnections, SingleUnitOrUnknownModelKeepsNone) {
    CombinationAB();
    m_selector.UpdateModuleConnections(*m_pRoot);
    ASSERT_FALSE(m_pRoot->m_moduleConnectionList.empty());
    // Replaced by a single unit: the old modules' records must not stay behind for the report.
    m_pRoot->SetModel("A");
    m_selector.UpdateModuleConnections(*m_pRoot);
    EXPECT_TRUE(m_pRoot->m_moduleConnectionList.empty());

    m_pRoot->SetModel("AB");
    m_selector.UpdateModuleConnections(*m_pRoot);
    ASSERT_FALSE(m_pRoot->m_moduleConnectionList.empty());
    m_pRoot->SetModel("NOT-IN-CATALOGUE");
    m_selector.UpdateModuleConnections(*m_pRoot);
    EXPECT_TRUE(m_pRoot->m_moduleConnectionList.empty());
}

TEST_F(ModuleConnections, HeatRecoveryKitsFollowTheCumulativeCapacity) {
    CombinationAB("A,B,B,B");
    Settings().m_nSystemType = 3;
    m_selector.UpdateAllModuleConnections();
    const std::vector<CModuleConnection>& list = m_pRoot->m_moduleConnectionList;
    ASSERT_EQ(list.size(), 4u);
    // 28, 61.5, 95 → VK51P; 128.5 → VK52P.
    EXPECT_EQ(list[0].m_strBranchKit, "VK51P");
    EXPECT_EQ(list[2].m_strBranchKit, "VK51P");
    EXPECT_EQ(list[3].m_strBranchKit, "VK52P");
    EXPECT_EQ(list[3].m_jointPipe, (CPipeSizes{41.3, 22.2, 41.3}));
}

TEST_F(ModuleConnections, CopiesOfTheRootKeepTheList) {
    CombinationAB();
    m_selector.UpdateModuleConnections(*m_pRoot);
    const std::vector<CModuleConnection> expected = m_pRoot->m_moduleConnectionList;

    CDeviceNode snapshot(&m_doc);
    snapshot.DeepCopyFrom(*m_pRoot);
    EXPECT_EQ(snapshot.m_moduleConnectionList, expected);

    CSubAirConditionSystem* pCopy = m_doc.GetSystemList()->CreateSubsystem("S2");
    pCopy->m_pRoot->CopySubtreeFrom(*m_pRoot, 0, 0);
    EXPECT_EQ(pCopy->m_pRoot->m_moduleConnectionList, expected);

    // Undo restores a root through a snapshot; the restored root gets the snapshot's list back.
    m_pRoot->m_moduleConnectionList.clear();
    m_pRoot->CopyFrom(snapshot);
    EXPECT_EQ(m_pRoot->m_moduleConnectionList, expected);
}
