#pragma once
// The one open project document: the project, the current subsystem's name, the counters behind
// automatic unit names, the subsystem strip entries and a few project-wide flags. Loading and saving
// live with the project file code.
#include <memory>
#include <string>
#include <vector>

#include "model/LogFont.h"
#include "model/Project.h"
#include "model/SubsystemImageItem.h"
#include "model/TBoxBitMap.h"

class CAppContext;
class CDeviceNode;
class CSelectorLogic;
class CSubAirConditionSystem;

class CVeliskDoc {
public:
    explicit CVeliskDoc(CAppContext* pContext);
    ~CVeliskDoc();
    CVeliskDoc(const CVeliskDoc&) = delete;
    CVeliskDoc& operator=(const CVeliskDoc&) = delete;

    static constexpr int kFileVersion = 344;

    CAppContext* m_pContext = nullptr;
    std::string m_strCadPath;  // [Autocad] Path of the preferences file
    int m_nNextIduNo = 1;
    int m_nNextBranchNo = 1;
    int m_nNextChsNo = 1;
    std::unique_ptr<CProject> m_pProject;
    CLogFont m_font;
    int m_nFileVersion = kFileVersion;
    std::vector<std::unique_ptr<CSubsystemImageItem>> m_subsystemImageItemList;
    std::string m_strCurSubsystem;
    std::string m_strSavedSubsystem;
    CDeviceNode* m_pLoadParent = nullptr;
    int m_bElectricConfigured = 0;
    int m_bRemoteConfigured = 0;
    int m_bRemoteRequired = 1;
    int m_bSI = 1;
    double m_dScale = 1.0;
    int m_bFresh = 0;
    CSelectorLogic* m_pSelector = nullptr;
    // The unit palette's twelve tools, the tool the user picked there (-1: none) and the tool an
    // add command is running with (null between commands).
    std::vector<CTBoxBitMap> m_toolList = MakePaletteTools();
    int m_nPickedTool = -1;
    const CTBoxBitMap* m_pCurTool = nullptr;

    CProject* GetProject() const { return m_pProject.get(); }
    CProjectSettings* GetSettings() const { return m_pProject ? m_pProject->GetSettings() : nullptr; }
    CAirConditionSystem* GetSystemList() const { return m_pProject ? m_pProject->GetSystemList() : nullptr; }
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

    // Before new and open: tabs removed, project cleared, electrical and remote-monitoring flags and
    // zoom reset. The counters stay.
    void DeleteContents();
};
