/*
 * Implements the open project document. The constructor reads the unit system and the CAD path
 * from the application settings, then creates the project; the destructor detaches the
 * process-wide current subsystem and selection when they point into this project, and only then
 * frees it. Current-subsystem and strip-entry methods work like those of the tree document, with
 * the name kept here and the live pointer in the context. DeleteContents resets per-project state
 * before a new or opened project.
 */
#include "model/VeliskDoc.h"

#include <algorithm>

#include "app/AppContext.h"
#include "model/SubAirConditionSystem.h"

CVeliskDoc::CVeliskDoc(CAppContext* pContext) : m_pContext(pContext) {
    if (pContext) {
        m_bSI = pContext->Settings().GetUnitSystem();
        m_strCadPath = pContext->Settings().ReadProFileValue("Autocad", "Path", "");
    }
    m_pProject = std::make_unique<CProject>(this);
}

CVeliskDoc::~CVeliskDoc() {
    if (m_pContext && m_pProject) {
        // The process-wide pointers must not outlive the trees they point into.
        CSubAirConditionSystem* current = m_pContext->CurrentSubsystem();
        for (const auto& sub : GetSystemList()->m_subsystemList) {
            if (sub.get() == current) {
                // The selected node belongs to the same tree, so it is cleared together with the
                // subsystem.
                m_pContext->SetCurrentSubsystem(nullptr);
                m_pContext->SetSelectedNode(nullptr);
            }
        }
    }
    // Freeing the project in the body ends its trees right after the context was detached, rather
    // than later during member destruction.
    m_pProject.reset();
}

bool CVeliskDoc::IsChinese() const { return m_pContext && m_pContext->Settings().GetLanguage() == "Chinese"; }

CSubAirConditionSystem* CVeliskDoc::GetCurrentSubsystem() const {
    if (m_pContext) return m_pContext->CurrentSubsystem();
    // Without a context the name is resolved again; with no project there is nothing to search and
    // null is returned.
    return m_pProject ? GetSystemList()->FindSubsystem(m_strCurSubsystem) : nullptr;
}

void CVeliskDoc::SetCurrentSubsystem(CSubAirConditionSystem* pSub) {
    m_strCurSubsystem = pSub ? pSub->m_strName : std::string();
    if (m_pContext) {
        // Clearing the selection only on a real change keeps it when the same subsystem is set
        // again.
        if (m_pContext->CurrentSubsystem() != pSub) m_pContext->SetSelectedNode(nullptr);
        m_pContext->SetCurrentSubsystem(pSub);
    }
}

CSubAirConditionSystem* CVeliskDoc::SelectSubsystem(const std::string& strName) {
    CSubAirConditionSystem* sub = GetSystemList()->FindSubsystem(strName);
    SetCurrentSubsystem(sub);
    return sub;
}

CSubsystemImageItem* CVeliskDoc::FindSubsystemTab(const std::string& strName) const {
    for (const auto& item : m_subsystemImageItemList)
        if (item->m_strName == strName) return item.get();
    return nullptr;
}

CSubsystemImageItem* CVeliskDoc::AddSubsystemTab(const std::string& strName) {
    m_subsystemImageItemList.push_back(std::make_unique<CSubsystemImageItem>(strName));
    return m_subsystemImageItemList.back().get();
}

void CVeliskDoc::RemoveSubsystemTab(const std::string& strName) {
    auto it = std::find_if(m_subsystemImageItemList.begin(), m_subsystemImageItemList.end(),
                           [&](const auto& item) { return item->m_strName == strName; });
    if (it != m_subsystemImageItemList.end()) m_subsystemImageItemList.erase(it);
}

void CVeliskDoc::RenameSubsystemTab(const std::string& strOld, const std::string& strNew) {
    if (CSubsystemImageItem* item = FindSubsystemTab(strOld)) item->m_strName = strNew;
}

void CVeliskDoc::DeleteContents() {
    m_subsystemImageItemList.clear();
    // m_pProject is used without a test: it exists from construction until destruction.
    m_pProject->Clear();
    m_strCurSubsystem.clear();
    m_bRemoteConfigured = 0;
    // The electrical model is cleared with the project, so its confirmation goes too (an older
    // file without electrical data must not inherit it either).
    m_bElectricConfigured = 0;
    m_bRemoteRequired = 1;
    // The name counters and m_strSavedSubsystem are not touched, so unit numbering carries on
    // across new and opened projects.
    m_dScale = 1.0;
}
