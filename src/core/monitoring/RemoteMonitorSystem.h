#pragma once
// Remote-monitoring configuration of a project: per subsystem the adapter boards available and
// used, the optional controllers, the communication distance, and the quantities derived from them
// (relays, communication modules, controller counts).
#include <array>
#include <map>
#include <string>
#include <utility>

#include "base/Archive.h"

class CTreeDocument;
class CAirConditionSystem;
class CRemoteMonitorSettings;

// Controller options in the order the file and the report keep them; the value of a chosen
// option is its own index, -1 means not chosen.
enum ERemoteOption {
    REMOTE_NONE = 0,
    REMOTE_MONITOR_SYSTEM = 1,
    REMOTE_CENTRAL = 2,
    REMOTE_SMART_ZONE = 3,
    REMOTE_REGIONAL_MANAGEMENT = 4,
    REMOTE_REGIONAL_WIRED = 5,
    REMOTE_OPTION_COUNT = 6,
};

// Columns of a row: 0 empty (the key is the subsystem), 1 outdoor model, 2 indoor units,
// 3 available boards, 4 used boards.
using CRemoteRow = std::array<std::string, 5>;

class CRemoteMonitorSettings {
public:
    explicit CRemoteMonitorSettings(CAirConditionSystem* pSystemList = nullptr) : m_pSystemList(pSystemList) {}

    std::map<std::string, CRemoteRow, CUtf16Less> m_mapRows;
    std::array<int, REMOTE_OPTION_COUNT> m_nOptions{-1, -1, -1, -1, -1, -1};
    CAirConditionSystem* m_pSystemList = nullptr;
    float m_fDistance = 0.0f;  // communication line, metres
    int m_nLegacyValue = 0;    // kept from files of the older layout; unused otherwise

    // Rows from the project (bClearModified: the subsystems' modified marks are cleared, as the
    // dialog does; loading keeps the stored marks so that a file saves back unchanged).
    void RebuildRows(bool bClearModified = true);
    void ClearRows() { m_mapRows.clear(); }
    // Rows and option codes into target, only when this object has rows; the distance stays.
    void CopySettings(CRemoteMonitorSettings& target) const;
    bool IsChosen(ERemoteOption option) const { return m_nOptions[option] == option; }

    // In-place editing of the used boards: allowed when the row's indoor units fit on one board
    // fewer than available (16 per board).
    static bool CanEditUsedBoards(const CRemoteRow& row);
    // 0 when the text may become the row's used boards, else the language text to show (254, 255).
    static int CheckUsedBoardsText(const CRemoteRow& row, const std::string& strText);
};

// The configuration dialog; the GUI implements it. True when confirmed with OK.
class CRemoteMonitorDialog {
public:
    virtual ~CRemoteMonitorDialog() = default;
    virtual bool DoModal(CRemoteMonitorSettings& settings) = 0;
};

class CRemoteMonitorSystem {
public:
    // The document (for its flags and texts) and the subsystem list to cover; either may be null.
    explicit CRemoteMonitorSystem(CTreeDocument* pDocument = nullptr, CAirConditionSystem* pSystemList = nullptr);
    virtual ~CRemoteMonitorSystem();
    CRemoteMonitorSystem(const CRemoteMonitorSystem&) = delete;
    CRemoteMonitorSystem& operator=(const CRemoteMonitorSystem&) = delete;

    CTreeDocument* m_pDocument = nullptr;
    CAirConditionSystem* m_pSystemList = nullptr;
    CRemoteMonitorSettings m_settings;
    CRemoteMonitorSettings m_scratch;
    // Subsystem → (outdoor model, used boards), filled when the configuration is confirmed.
    std::map<std::string, std::pair<std::string, int>, CUtf16Less> m_mapConfirmed;
    int m_nTotalUsedBoards = 0;

    CAirConditionSystem* GetSystemList() const;
    // Points both settings at the project's subsystem list (after construction and loading).
    void AttachSystemList();

    // Opening steps 1-4: rows rebuilt, earlier rows kept where the outdoor model is unchanged.
    void PrepareRows();
    // The remote-monitoring command: prepare, show, and on OK confirm and mark the document.
    bool OpenConfiguration(CRemoteMonitorDialog* pDialog);
    void ConfirmBoards();
    int TotalUsedBoards();
    static int CountRelays(double dDistance, int nBoards);
    bool CheckCoverage() const;
    // Output gate 7. Required: the configuration must be confirmed and cover every subsystem, else
    // language text 243 and false. Not required: the "none" option is chosen, the older layout's
    // value cleared, and the gate passes.
    bool PassOutputGate();
    int CentralControllerCount() const;
    int SmartZoneControllerCount() const;

    // Quantities of the report.
    int CommunicationModuleCount();
    int RelayCount();
    int RegionalControllerCount(ERemoteOption option) const;

private:
    void FirstRowCounts(int& nUnits, int& nUsed) const;
};
