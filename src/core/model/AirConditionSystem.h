#pragma once
// The project's list of refrigerant subsystems together with the registers every tree needs:
// node names, system codes, catalogue records by model name and the corrected model values.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/DeviceInfo.h"
#include "model/SubAirConditionSystem.h"

class CTreeDocument;
class CDeviceNode;
class CSubsystemNameDialog;

class CAirConditionSystem {
public:
    explicit CAirConditionSystem(CTreeDocument* pDocument);
    ~CAirConditionSystem();
    CAirConditionSystem(const CAirConditionSystem&) = delete;
    CAirConditionSystem& operator=(const CAirConditionSystem&) = delete;

    static constexpr int kCorrectionCount = 7;
    using CCorrection = std::array<double, kCorrectionCount>;

    std::string m_strUnitCode;
    std::vector<std::unique_ptr<CSubAirConditionSystem>> m_subsystemList;  // creation = file order
    CTreeDocument* m_pDocument = nullptr;
    std::map<std::string, CDeviceNode*> m_mapNames;                 // every named node of the project
    std::map<std::string, std::vector<std::string>> m_mapCodes;     // system code → subsystem names
    std::map<std::string, std::unique_ptr<CDeviceIDUInfo>> m_mapIDURecords;
    std::map<std::string, std::unique_ptr<CDeviceODUInfo>> m_mapODURecords;
    std::map<std::string, CCorrection> m_mapCorrection;  // model → values at the design conditions
    std::string m_strDefaultName;
    int m_nNextSubsystemNo = 1;
    std::string m_strCodePrefix;
    int m_nNextCodeNo = 0;

    // ---- subsystems ----
    // The new-subsystem command: "System1" right after the wizard, else the name dialog
    // (pDialog, or the context's); an empty or taken name shows language text 319.
    CSubAirConditionSystem* AddSubsystem(CSubsystemNameDialog* pDialog = nullptr);
    // Creates, appends, adds the strip entry, makes current and marks modified.
    CSubAirConditionSystem* CreateSubsystem(const std::string& strName);
    CSubAirConditionSystem* FindSubsystem(const std::string& strName) const;
    bool RemoveSubsystem(const std::string& strName);
    bool RenameSubsystem(const std::string& strOld, const std::string& strNew);
    // The modify command on the current subsystem: dialog pre-filled with its name; empty or taken → 319.
    bool ModifySubsystem(CSubsystemNameDialog* pDialog = nullptr);
    CSubAirConditionSystem* CopySubsystem(const std::string& strName);
    bool IsSubsystemNameUsed(const std::string& strName) const;
    // A new subsystem name is not empty, not taken (else language text 319) and one line without
    // control characters (else 328).
    bool IsSubsystemNameAcceptable(const std::string& strName);
    // Removes every subsystem and empties the registers and caches.
    void Clear();

    // ---- system codes ----
    bool RegisterCode(const std::string& strCode, const std::string& strSubsystem);
    void MoveCode(const std::string& strOldCode, const std::string& strNewCode, const std::string& strSubsystem);
    std::string NextSystemCode();

    // ---- node names ----
    void RegisterName(const std::string& strName, CDeviceNode* pNode);
    void ReleaseName(const std::string& strName);
    // Releases the name only when it is registered for this very node.
    void ReleaseNameOf(const std::string& strName, const CDeviceNode* pNode);
    bool IsNameUsed(const std::string& strName) const;
    // The outdoor unit's automatic name: "<subsystem>_ODU", or the first of "<subsystem>_ODU2",
    // "_ODU3" … that no other node holds (pOwner's own name counts as free).
    std::string AutomaticOutdoorName(const std::string& strSubsystem, const CDeviceNode* pOwner = nullptr) const;
    CDeviceNode* FindNode(const std::string& strName) const;

    // ---- catalogue records (loaded on first use; unknown models are not cached) ----
    CDeviceIDUInfo* GetIDURecord(const std::string& strModel);
    CDeviceODUInfo* GetODURecord(const std::string& strModel);
    // Cached record without loading; nullptr when not cached.
    CDeviceIDUInfo* FindIDURecord(const std::string& strModel) const;
    CDeviceODUInfo* FindODURecord(const std::string& strModel) const;

    std::vector<CSubAirConditionSystem*> SubsystemsWithBoards() const;

private:
    bool AskSubsystemName(CSubsystemNameDialog* pDialog, std::string& strName);
    void ReleaseTreeNames(CSubAirConditionSystem& sub);
};
