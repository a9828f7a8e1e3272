/*
 * Manages one subsystem. The constructor takes its document from the owning list. CreateRoot
 * builds the outdoor root and registers its name and system code with the list. The board count is
 * read from the catalogue through the list. GetIDUs and RestoreSnapshot work on the tree that
 * m_pRoot owns, and the undo history is cleared before that tree is destroyed.
 */
#include "model/SubAirConditionSystem.h"

#include "model/AirConditionSystem.h"
#include "model/ModelContext.h"
#include "model/TreeDocument.h"

CSubAirConditionSystem::CSubAirConditionSystem(CAirConditionSystem* pList, std::string strName)
    : m_pList(pList), m_pDocument(pList ? pList->m_pDocument : nullptr), m_strName(std::move(strName)) {}

CSubAirConditionSystem::~CSubAirConditionSystem() {
    // Commands may refer to the tree; they go first.
    m_history.Clear();
}

CDeviceNode* CSubAirConditionSystem::CreateRoot(const CRect& rc) {
    m_pRoot = CDeviceNode::CreateOutdoorRoot(m_pDocument, rc, m_strName);
    CDeviceNode* root = m_pRoot.get();
    // Without a list the name is set directly: nothing is registered and the codes stay as
    // CreateOutdoorRoot left them.
    if (!m_pList) {
        root->m_strName = m_strName + "_ODU";
        return root;
    }
    root->SetUnitCode(m_pList->m_strUnitCode);
    // The system code must be set before RegisterCode reads it back below.
    root->SetSystemCode(m_pList->NextSystemCode());
    root->RenameNode(m_pList->AutomaticOutdoorName(m_strName));
    if (!m_pList->RegisterCode(root->GetSystemCode(), m_strName) && m_pDocument && m_pDocument->m_pContext) {
        // The message text is an undefined resource and therefore empty.
        m_pDocument->m_pContext->ShowMessage("", EMsgIcon::Error);
    }
    return root;
}

int CSubAirConditionSystem::TotalBoardCount() const {
    if (!m_pRoot || !m_pList) return 0;
    const std::string& model = m_pRoot->GetModel();
    if (model.empty()) return 0;
    const CDeviceODUInfo* record = m_pList->FindODURecord(model);
    if (!record) return 0;
    if (!record->m_bCombination) return record->BoardCount();
    // A combination sums its modules' boards. A module missing from the catalogue adds 0. For
    // example, modules with 2 and 1 boards give 3.
    int total = 0;
    for (const std::string& module : record->m_componentList) {
        if (const CDeviceODUInfo* part = m_pList->FindODURecord(module)) total += part->BoardCount();
    }
    return total;
}

bool CSubAirConditionSystem::HasAdapterBoards() const {
    return m_pRoot && !m_pRoot->GetModel().empty() && TotalBoardCount() > 1;
}

namespace {
void CollectIDUs(CDeviceNode* node, std::vector<CDeviceNode*>& out) {
    if (node->m_nKind == NODE_IDU) out.push_back(node);
    for (const auto& child : node->m_childList) CollectIDUs(child.get(), out);
}
}  // namespace

std::vector<CDeviceNode*> CSubAirConditionSystem::GetIDUs() const {
    std::vector<CDeviceNode*> out;
    if (m_pRoot) CollectIDUs(m_pRoot.get(), out);
    return out;
}

CDeviceNode* CSubAirConditionSystem::RestoreSnapshot(const CDeviceNode& snapshot) {
    CDeviceNode* node = m_pRoot ? m_pRoot->FindById(snapshot.m_nNodeId) : nullptr;
    if (!node) return nullptr;
    // Releasing the whole live subtree first means names the snapshot shares with it are not held
    // twice when its subtree is registered again.
    node->ReleaseSubtreeNames();
    node->DeepCopyFrom(snapshot);
    node->RegisterSubtreeNames();
    return node;
}
