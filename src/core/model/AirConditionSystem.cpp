/*
 * Owns the project's subsystems and the registers their trees share: node names to nodes, system
 * codes to the subsystems using them, and catalogue records cached by model name. Adding, copying,
 * renaming and removing a subsystem keep the list, the document's tab strip, the current subsystem
 * and the code register in step. Removal also frees the tree's names and clears any selection
 * inside it. Records load through the document context's loader on first request and stay cached
 * until Clear.
 */
#include "model/AirConditionSystem.h"

#include <algorithm>

#include "base/Format.h"
#include "catalogue/RecordLoader.h"
#include "model/ModelContext.h"
#include "model/SubsystemDialogs.h"
#include "model/TreeDocument.h"

CAirConditionSystem::CAirConditionSystem(CTreeDocument* pDocument) : m_pDocument(pDocument) {
    // New subsystem names are pre-filled with language text 39; without a context the pre-fill
    // stays empty.
    if (pDocument && pDocument->m_pContext) m_strDefaultName = pDocument->m_pContext->Text(39);
}

// Members are destroyed in reverse declaration order, which would free the maps before
// m_subsystemList, so the list is emptied first.
CAirConditionSystem::~CAirConditionSystem() {
    // Trees first: nodes may still look up the registers while they go.
    m_subsystemList.clear();
}

// ---------------------------------------------------------------- subsystems

bool CAirConditionSystem::AskSubsystemName(CSubsystemNameDialog* pDialog, std::string& strName) {
    // Without a dialog argument the context's dialog is used; strName serves as both pre-fill and
    // result.
    if (!pDialog && m_pDocument && m_pDocument->m_pContext) pDialog = m_pDocument->m_pContext->SubsystemNameDialog();
    if (!pDialog) return false;
    return pDialog->AskName(strName);
}

bool CAirConditionSystem::IsSubsystemNameUsed(const std::string& strName) const {
    // Names are unique against the strip entries; without a document the list itself decides.
    if (m_pDocument) return m_pDocument->FindSubsystemTab(strName) != nullptr || FindSubsystem(strName) != nullptr;
    return FindSubsystem(strName) != nullptr;
}

bool CAirConditionSystem::IsSubsystemNameAcceptable(const std::string& strName) {
    CModelContext* context = m_pDocument ? m_pDocument->m_pContext : nullptr;
    if (strName.empty() || IsSubsystemNameUsed(strName)) {
        if (context) context->ShowText(319);
        return false;
    }
    // Without a context any non-empty, unused name passes, because no text check can run.
    return !context || context->CheckNameText(strName, EMsgIcon::Information);
}

CSubAirConditionSystem* CAirConditionSystem::AddSubsystem(CSubsystemNameDialog* pDialog) {
    CProjectSettings* settings = m_pDocument ? m_pDocument->GetSettings() : nullptr;
    // The pending-first flag is used up by one call, which creates System1 with no dialog and no
    // name check.
    if (settings && !settings->m_strPendingFirst.empty()) {
        settings->m_strPendingFirst.clear();
        return CreateSubsystem("System1");
    }
    std::string name = m_strDefaultName;
    if (!AskSubsystemName(pDialog, name)) return nullptr;
    if (!IsSubsystemNameAcceptable(name)) return nullptr;
    return CreateSubsystem(name);
}

CSubAirConditionSystem* CAirConditionSystem::CreateSubsystem(const std::string& strName) {
    auto sub = std::make_unique<CSubAirConditionSystem>(this, strName);
    CSubAirConditionSystem* pSub = sub.get();
    m_subsystemList.push_back(std::move(sub));
    // The subsystem is already in the list while its root is built; the name is not checked here.
    pSub->CreateRoot(CSubAirConditionSystem::kRootRect);
    if (m_pDocument) {
        m_pDocument->AddSubsystemTab(strName);
        m_pDocument->SetCurrentSubsystem(pSub);
    }
    pSub->SetModified();
    return pSub;
}

CSubAirConditionSystem* CAirConditionSystem::FindSubsystem(const std::string& strName) const {
    for (const auto& sub : m_subsystemList)
        if (sub->m_strName == strName) return sub.get();
    return nullptr;
}

void CAirConditionSystem::ReleaseTreeNames(CSubAirConditionSystem& sub) {
    if (sub.m_pRoot) sub.m_pRoot->ReleaseSubtreeNames();
}

bool CAirConditionSystem::RemoveSubsystem(const std::string& strName) {
    auto it = std::find_if(m_subsystemList.begin(), m_subsystemList.end(),
                           [&](const auto& sub) { return sub->m_strName == strName; });
    if (it == m_subsystemList.end()) return false;
    // Moving the pointer out keeps the tree alive until return, so its names can be released and
    // the selection tested against it after it leaves the list.
    std::unique_ptr<CSubAirConditionSystem> sub = std::move(*it);
    m_subsystemList.erase(it);

    // The deleted tree's unit names become free again and nothing keeps pointing into it.
    ReleaseTreeNames(*sub);
    // Only the first code listing the subsystem loses it; the erase_if below then drops every code
    // whose list is empty.
    for (auto code = m_mapCodes.begin(); code != m_mapCodes.end(); ++code) {
        auto& names = code->second;
        auto pos = std::find(names.begin(), names.end(), strName);
        if (pos != names.end()) {
            names.erase(pos);
            break;
        }
    }
    std::erase_if(m_mapCodes, [](const auto& entry) { return entry.second.empty(); });

    if (m_pDocument) {
        m_pDocument->RemoveSubsystemTab(strName);
        // The current subsystem and a selected node inside the removed tree are cleared, so the
        // document keeps no pointer into it.
        if (m_pDocument->GetCurrentSubsystem() == sub.get()) m_pDocument->SetCurrentSubsystem(nullptr);
        CModelContext* context = m_pDocument->m_pContext;
        if (context && context->SelectedNode() && sub->m_pRoot && sub->m_pRoot->Contains(context->SelectedNode()))
            context->SetSelectedNode(nullptr);
    }
    return true;
}

bool CAirConditionSystem::RenameSubsystem(const std::string& strOld, const std::string& strNew) {
    CSubAirConditionSystem* sub = FindSubsystem(strOld);
    if (!sub) return false;
    // strNew is not checked here, and the node names registered in m_mapNames keep their keys.
    sub->m_strName = strNew;
    if (sub->m_pRoot) sub->m_pRoot->SetSubsystemOnTree(strNew);
    if (m_pDocument) {
        m_pDocument->RenameSubsystemTab(strOld, strNew);
        if (m_pDocument->m_strCurSubsystem == strOld) m_pDocument->m_strCurSubsystem = strNew;
    }
    // As in removal, only the first code holding the old name is updated.
    for (auto& [code, names] : m_mapCodes) {
        auto pos = std::find(names.begin(), names.end(), strOld);
        if (pos != names.end()) {
            *pos = strNew;
            break;
        }
    }
    return true;
}

bool CAirConditionSystem::ModifySubsystem(CSubsystemNameDialog* pDialog) {
    CSubAirConditionSystem* sub = m_pDocument ? m_pDocument->GetCurrentSubsystem() : nullptr;
    if (!sub) return false;
    std::string name = sub->m_strName;
    // The dialog starts with the current name, which IsSubsystemNameUsed already finds taken, so
    // only a different name gets past the check.
    if (!AskSubsystemName(pDialog, name)) return false;
    if (!IsSubsystemNameAcceptable(name)) return false;
    const std::string old = sub->m_strName;
    RenameSubsystem(old, name);
    // Set again because RenameSubsystem changes it only when it held the old name.
    m_pDocument->m_strCurSubsystem = name;
    return true;
}

CSubAirConditionSystem* CAirConditionSystem::CopySubsystem(const std::string& strName) {
    CSubAirConditionSystem* source = FindSubsystem(strName);
    if (!source || !source->m_pRoot) return nullptr;

    std::string newName;
    // Example: copying Sys while Sys#0 is taken gives Sys#1; the loop runs until a free name turns
    // up.
    for (int k = 0;; ++k) {
        newName = StrFormat("%s#%d", strName.c_str(), k);
        if (!IsSubsystemNameUsed(newName)) break;
    }

    auto sub = std::make_unique<CSubAirConditionSystem>(this, newName);
    CSubAirConditionSystem* pSub = sub.get();
    CDeviceNode* root = pSub->CreateRoot(source->m_pRoot->m_rcNode);
    // The code CreateRoot gave the new root is kept so that its registration can be moved to the
    // copy's real code below.
    const std::string codeGiven = root->GetSystemCode();
    root->m_pDocument = source->m_pRoot->m_pDocument;
    root->m_pParent = source->m_pRoot->m_pParent;
    root->m_bHasPipe = source->m_pRoot->m_bHasPipe;

    const std::string& sourceCode = source->m_pRoot->GetSystemCode();
    std::string newCode = StrFormat("%s#%d", sourceCode.c_str(), 0);
    // Tries code#0 through code#98 and takes the first that no root in the list carries; the copy
    // is not in the list yet, so its own root does not count. If all 99 are taken, newCode ends as
    // code#98.
    for (int h = 0; h < 99; ++h) {
        newCode = StrFormat("%s#%d", sourceCode.c_str(), h);
        bool used = false;
        for (const auto& other : m_subsystemList)
            if (other->m_pRoot && other->m_pRoot->GetSystemCode() == newCode) used = true;
        if (!used) break;
    }

    // Whatever children CreateRoot made are dropped, then each source child is copied at its own
    // place, with offset 0, 0.
    root->ClearChildren();
    for (const auto& srcChild : source->m_pRoot->m_childList) {
        auto child = std::make_unique<CDeviceNode>(root->m_pDocument, root, srcChild->m_rcNode, srcChild->m_bHasPipe != 0);
        CDeviceNode* pChild = child.get();
        root->m_childList.push_back(std::move(child));
        pChild->CopySubtreeFrom(*srcChild, 0, 0);
    }
    root->SetSystemCodeOnTree(newCode);
    // The copy is registered under the code its root really carries.
    MoveCode(codeGiven, newCode, newName);

    // The copy joins the list only after its tree and code are complete, and, as in
    // CreateSubsystem, it becomes current.
    m_subsystemList.push_back(std::move(sub));
    if (m_pDocument) {
        m_pDocument->AddSubsystemTab(newName);
        m_pDocument->SetCurrentSubsystem(pSub);
    }
    pSub->SetModified();
    return pSub;
}

void CAirConditionSystem::Clear() {
    // The context lets go of the current subsystem and the selection before the trees they point
    // into are destroyed.
    if (m_pDocument && m_pDocument->m_pContext) {
        m_pDocument->m_pContext->SetCurrentSubsystem(nullptr);
        m_pDocument->m_pContext->SetSelectedNode(nullptr);
    }
    m_subsystemList.clear();
    m_mapNames.clear();
    m_mapCodes.clear();
    m_mapIDURecords.clear();
    m_mapODURecords.clear();
    // The counters, the code prefix and the default name are left as they were.
    m_mapCorrection.clear();
}

// ---------------------------------------------------------------- codes

bool CAirConditionSystem::RegisterCode(const std::string& strCode, const std::string& strSubsystem) {
    // operator[] adds an empty list for an unknown code; a subsystem already listed under the code
    // returns false and changes nothing.
    auto& names = m_mapCodes[strCode];
    if (std::find(names.begin(), names.end(), strSubsystem) != names.end()) return false;
    names.push_back(strSubsystem);
    return true;
}

void CAirConditionSystem::MoveCode(const std::string& strOldCode, const std::string& strNewCode,
                                   const std::string& strSubsystem) {
    // The new registration comes first; an old code that was never registered is skipped, and one
    // left with no subsystem is dropped.
    if (strOldCode == strNewCode) return;
    RegisterCode(strNewCode, strSubsystem);
    auto it = m_mapCodes.find(strOldCode);
    if (it == m_mapCodes.end()) return;
    auto pos = std::find(it->second.begin(), it->second.end(), strSubsystem);
    if (pos != it->second.end()) it->second.erase(pos);
    if (it->second.empty()) m_mapCodes.erase(it);
}

std::string CAirConditionSystem::NextSystemCode() {
    // Post-increment: with prefix P and counter 4 this returns P4 and leaves the counter at 5.
    return StrFormat("%s%d", m_strCodePrefix.c_str(), m_nNextCodeNo++);
}

// ---------------------------------------------------------------- names

void CAirConditionSystem::RegisterName(const std::string& strName, CDeviceNode* pNode) { m_mapNames[strName] = pNode; }

// Erases the name whichever node holds it.
void CAirConditionSystem::ReleaseName(const std::string& strName) { m_mapNames.erase(strName); }

void CAirConditionSystem::ReleaseNameOf(const std::string& strName, const CDeviceNode* pNode) {
    auto it = m_mapNames.find(strName);
    // Leaves alone a name that another node now holds.
    if (it != m_mapNames.end() && it->second == pNode) m_mapNames.erase(it);
}

bool CAirConditionSystem::IsNameUsed(const std::string& strName) const { return m_mapNames.count(strName) != 0; }

std::string CAirConditionSystem::AutomaticOutdoorName(const std::string& strSubsystem, const CDeviceNode* pOwner) const {
    for (int n = 1;; ++n) {
        // Example: for subsystem A, with A_ODU held by another node, A_ODU2 is tried next; the
        // loop has no bound and ends at the first free name.
        std::string name = strSubsystem + (n == 1 ? std::string("_ODU") : StrFormat("_ODU%d", n));
        const CDeviceNode* pHolder = FindNode(name);
        if (!pHolder || pHolder == pOwner) return name;
    }
}

CDeviceNode* CAirConditionSystem::FindNode(const std::string& strName) const {
    auto it = m_mapNames.find(strName);
    return it == m_mapNames.end() ? nullptr : it->second;
}

// ---------------------------------------------------------------- records

namespace {
// Cached record of the model, loading it on first use; unknown models are not cached.
template <class TRecord, class TLoad>
TRecord* CachedRecord(std::map<std::string, std::unique_ptr<TRecord>>& cache, const CTreeDocument* pDoc,
                      const std::string& strModel, TLoad load) {
    // Cache hits return before any loader is needed, so cached records work even without a
    // context.
    auto it = cache.find(strModel);
    if (it != cache.end()) return it->second.get();
    CRecordLoader* loader = pDoc && pDoc->m_pContext ? pDoc->m_pContext->RecordLoader() : nullptr;
    if (!loader || strModel.empty()) return nullptr;
    // load is a member pointer, LoadIDU or LoadODU, called on the context's loader.
    std::unique_ptr<TRecord> record = (loader->*load)(strModel);
    // A failed load is not cached, so the next call tries again.
    if (!record) return nullptr;
    TRecord* p = record.get();
    // The map owns the record through unique_ptr, so the returned pointer stays valid until the
    // entry is erased, as Clear does.
    cache[strModel] = std::move(record);
    return p;
}
}  // namespace

CDeviceIDUInfo* CAirConditionSystem::GetIDURecord(const std::string& strModel) {
    return CachedRecord(m_mapIDURecords, m_pDocument, strModel, &CRecordLoader::LoadIDU);
}

CDeviceODUInfo* CAirConditionSystem::GetODURecord(const std::string& strModel) {
    return CachedRecord(m_mapODURecords, m_pDocument, strModel, &CRecordLoader::LoadODU);
}

CDeviceIDUInfo* CAirConditionSystem::FindIDURecord(const std::string& strModel) const {
    // Never loads; it finds only what GetIDURecord has already cached.
    auto it = m_mapIDURecords.find(strModel);
    return it == m_mapIDURecords.end() ? nullptr : it->second.get();
}

CDeviceODUInfo* CAirConditionSystem::FindODURecord(const std::string& strModel) const {
    auto it = m_mapODURecords.find(strModel);
    return it == m_mapODURecords.end() ? nullptr : it->second.get();
}

std::vector<CSubAirConditionSystem*> CAirConditionSystem::SubsystemsWithBoards() const {
    std::vector<CSubAirConditionSystem*> out;
    // The result keeps the list's order.
    for (const auto& sub : m_subsystemList)
        if (sub->HasAdapterBoards()) out.push_back(sub.get());
    return out;
}
