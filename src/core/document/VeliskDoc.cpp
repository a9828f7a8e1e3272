#include "document/VeliskDoc.h"

#include "model/SubAirConditionSystem.h"
#include "selection/EngineContext.h"

CVeliskDoc::CVeliskDoc(CEngineContext* pContext) : CTreeDocument(pContext), m_pEngine(pContext) {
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
                m_pContext->SetCurrentSubsystem(nullptr);
                m_pContext->SetSelectedNode(nullptr);
            }
        }
    }
    m_pProject.reset();
}

void CVeliskDoc::DeleteContents() {
    m_subsystemImageItemList.clear();
    m_pProject->Clear();
    m_strCurSubsystem.clear();
    m_bRemoteConfigured = 0;
    // The electrical model is cleared with the project, so its confirmation goes too (an older
    // file without electrical data must not inherit it either).
    m_bElectricConfigured = 0;
    m_bRemoteRequired = 1;
    m_dScale = 1.0;
}
