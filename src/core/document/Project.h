#pragma once
// Ties the document to its five models: project settings, subsystem list, power supply,
// remote monitoring and adapter boards. All are created with the project and die with it.
#include <memory>

#include "model/AirConditionSystem.h"
#include "model/ProjectSettings.h"

class CVeliskDoc;
class CPowerSystem;
class CRemoteMonitorSystem;
class CIdusAssignSystem;

class CProject {
public:
    explicit CProject(CVeliskDoc* pDocument = nullptr);
    ~CProject();
    CProject(const CProject&) = delete;
    CProject& operator=(const CProject&) = delete;

    CVeliskDoc* m_pDocument = nullptr;
    std::unique_ptr<CProjectSettings> m_pSettings;
    std::unique_ptr<CAirConditionSystem> m_pSystemList;
    std::unique_ptr<CPowerSystem> m_pPowerSystem;
    std::unique_ptr<CRemoteMonitorSystem> m_pRemoteMonitor;
    std::unique_ptr<CIdusAssignSystem> m_pIdusAssign;

    CProjectSettings* GetSettings() const { return m_pSettings.get(); }
    CAirConditionSystem* GetSystemList() const { return m_pSystemList.get(); }

    // Removes every subsystem and gives the electrical, remote-monitoring and board models their
    // fresh state (settings and counters stay).
    void Clear();
};
