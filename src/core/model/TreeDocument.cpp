/*
 * Implements the parts of the tree-facing document that don't depend on the concrete document: the
 * language test, current-subsystem tracking and the subsystem strip entries. With a model context
 * the current subsystem lives there and only its name is kept here; without one it is looked up
 * again by that name in GetSystemList. Strip entries are owned here as unique pointers and matched
 * by name, the first match winning.
 */
#include "model/TreeDocument.h"

#include <algorithm>

#include "model/AirConditionSystem.h"
#include "model/ModelContext.h"

bool CTreeDocument::IsChinese() const { return m_pContext && m_pContext->Settings().GetLanguage() == "Chinese"; }

CSubAirConditionSystem* CTreeDocument::GetCurrentSubsystem() const {
    if (m_pContext) return m_pContext->CurrentSubsystem();
    CAirConditionSystem* list = GetSystemList();
    return list ? list->FindSubsystem(m_strCurSubsystem) : nullptr;
}

void CTreeDocument::SetCurrentSubsystem(CSubAirConditionSystem* pSub) {
    m_strCurSubsystem = pSub ? pSub->m_strName : std::string();
    if (m_pContext) {
        // The selection is cleared before switching and only on a real change, so setting the
        // current subsystem again keeps the selected node.
        if (m_pContext->CurrentSubsystem() != pSub) m_pContext->SetSelectedNode(nullptr);
        m_pContext->SetCurrentSubsystem(pSub);
    }
}

CSubAirConditionSystem* CTreeDocument::SelectSubsystem(const std::string& strName) {
    CSubAirConditionSystem* sub = GetSystemList()->FindSubsystem(strName);
    SetCurrentSubsystem(sub);
    return sub;
}

CSubsystemImageItem* CTreeDocument::FindSubsystemTab(const std::string& strName) const {
    for (const auto& item : m_subsystemImageItemList)
        if (item->m_strName == strName) return item.get();
    return nullptr;
}

CSubsystemImageItem* CTreeDocument::AddSubsystemTab(const std::string& strName) {
    m_subsystemImageItemList.push_back(std::make_unique<CSubsystemImageItem>(strName));
    return m_subsystemImageItemList.back().get();
}

void CTreeDocument::RemoveSubsystemTab(const std::string& strName) {
    auto it = std::find_if(m_subsystemImageItemList.begin(), m_subsystemImageItemList.end(),
                           [&](const auto& item) { return item->m_strName == strName; });
    // Only the first entry of that name goes; erasing destroys it, so a pointer obtained for it
    // from FindSubsystemTab or AddSubsystemTab is no longer valid.
    if (it != m_subsystemImageItemList.end()) m_subsystemImageItemList.erase(it);
}

void CTreeDocument::RenameSubsystemTab(const std::string& strOld, const std::string& strNew) {
    // Only the first entry of that name is renamed; nothing happens when none has it.
    if (CSubsystemImageItem* item = FindSubsystemTab(strOld)) item->m_strName = strNew;
}
