#include "document/Project.h"

#include "document/VeliskDoc.h"
#include "electrical/PowerSystem.h"
#include "monitoring/IdusAssignSystem.h"
#include "monitoring/RemoteMonitorSystem.h"

CProject::CProject(CVeliskDoc* pDocument)
    : m_pDocument(pDocument),
      m_pSettings(std::make_unique<CProjectSettings>(pDocument)),
      m_pSystemList(std::make_unique<CAirConditionSystem>(pDocument)),
      m_pPowerSystem(std::make_unique<CPowerSystem>(pDocument, m_pSystemList.get())),
      m_pRemoteMonitor(std::make_unique<CRemoteMonitorSystem>(pDocument, m_pSystemList.get())),
      m_pIdusAssign(std::make_unique<CIdusAssignSystem>(m_pSystemList.get())) {}

CProject::~CProject() {
    // The subsystem trees go before the settings they consult.
    m_pSystemList.reset();
}

void CProject::Clear() {
    // The electrical, remote-monitoring and board models describe the subsystems being removed;
    // kept, they would be copied into same-named subsystems of the next project and saved with it.
    m_pIdusAssign = std::make_unique<CIdusAssignSystem>(m_pSystemList.get());
    m_pRemoteMonitor = std::make_unique<CRemoteMonitorSystem>(m_pDocument, m_pSystemList.get());
    m_pPowerSystem = std::make_unique<CPowerSystem>(m_pDocument, m_pSystemList.get());
    m_pSystemList->Clear();
}
