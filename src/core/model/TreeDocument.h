#pragma once
// What the device tree and the models built on it see of the open document: the run's context, the
// counters behind automatic unit names, the subsystem strip entries, the current subsystem's name,
// the project-wide confirmation flags and the project's settings and subsystem list. The document
// (document/VeliskDoc) owns the project and implements the rest.
#include <memory>
#include <string>
#include <vector>

#include "model/ProjectSettings.h"
#include "model/SubsystemImageItem.h"

class CAirConditionSystem;
class CModelContext;
class CSelectorLogic;
class CSubAirConditionSystem;

class CTreeDocument {
public:
    virtual ~CTreeDocument() = default;
    CTreeDocument(const CTreeDocument&) = delete;
    CTreeDocument& operator=(const CTreeDocument&) = delete;

    CModelContext* m_pContext = nullptr;
    int m_nNextIduNo = 1;
    int m_nNextBranchNo = 1;
    int m_nNextChsNo = 1;
    std::vector<std::unique_ptr<CSubsystemImageItem>> m_subsystemImageItemList;
    std::string m_strCurSubsystem;
    std::string m_strSavedSubsystem;
    int m_bElectricConfigured = 0;
    int m_bRemoteConfigured = 0;
    int m_bRemoteRequired = 1;
    // The engine the nodes select with (kept by the nodes, never called from this layer).
    CSelectorLogic* m_pSelector = nullptr;

    virtual CProjectSettings* GetSettings() const = 0;
    virtual CAirConditionSystem* GetSystemList() const = 0;
    bool IsHeatRecovery() const { return GetSettings() && GetSettings()->IsHeatRecovery(); }
    bool IsChinese() const;

    // The current subsystem (process-wide) and its name here.
    CSubAirConditionSystem* GetCurrentSubsystem() const;
    void SetCurrentSubsystem(CSubAirConditionSystem* pSub);
    // Makes the subsystem of that name current (none when no subsystem has it).
    CSubAirConditionSystem* SelectSubsystem(const std::string& strName);

    // Subsystem strip entries.
    CSubsystemImageItem* FindSubsystemTab(const std::string& strName) const;
    CSubsystemImageItem* AddSubsystemTab(const std::string& strName);
    void RemoveSubsystemTab(const std::string& strName);
    void RenameSubsystemTab(const std::string& strOld, const std::string& strNew);

protected:
    explicit CTreeDocument(CModelContext* pContext) : m_pContext(pContext) {}
};
