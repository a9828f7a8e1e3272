/*
 * Keeps the remote-monitoring table, one row per subsystem, and derives equipment counts from it.
 * CRemoteMonitorSettings builds rows from the system list and checks the user's used-board text;
 * CRemoteMonitorSystem rebuilds the rows before its dialog while keeping rows whose outdoor model
 * did not change, records each subsystem's used boards when the dialog is accepted, and answers
 * the output gate and the module, relay and controller counts from those records. m_scratch holds
 * old rows only during PrepareRows and is emptied afterwards.
 */
#include "monitoring/RemoteMonitorSystem.h"

#include <algorithm>
#include <cmath>

#include "base/Format.h"
#include "model/AirConditionSystem.h"
#include "model/DeviceNode.h"
#include "model/ModelContext.h"
#include "model/SubAirConditionSystem.h"
#include "model/TreeDocument.h"

namespace {

constexpr int kUnitsPerBoard = 16;
constexpr int kTextUsedBoardsEmpty = 254;
constexpr int kTextUsedBoardsTooMany = 255;
constexpr int kTextNotCovered = 243;

// Ceiling division with 0 for non-positive counts: CeilDiv(17, 16) = 2, CeilDiv(16, 16) = 1.
int CeilDiv(int a, int b) { return a <= 0 ? 0 : (a + b - 1) / b; }

}  // namespace

void CRemoteMonitorSettings::RebuildRows(bool bClearModified) {
    if (!m_pSystemList) return;
    for (const auto& pSub : m_pSystemList->m_subsystemList) {
        CRemoteRow row;
        const std::string model = pSub->m_pRoot ? pSub->m_pRoot->GetModel() : std::string();
        // Row columns: 1 outdoor model, 2 indoor unit count, 3 available boards, 4 used boards,
        // which starts equal to column 3; column 0 is not set here.
        row[1] = model;
        row[2] = StrFormat("%d", pSub->m_pRoot ? pSub->m_pRoot->CountIDUs() : 0);
        // An outdoor unit whose record is unknown offers no board; the row then reads 0.
        int nBoards = 0;
        if (!model.empty())
            if (CDeviceODUInfo* pRecord = m_pSystemList->GetODURecord(model)) nBoards = pRecord->BoardCount();
        row[3] = row[4] = StrFormat("%d", nBoards);
        auto it = m_mapRows.find(pSub->m_strName);
        // Rows are added for new subsystems and replaced only for modified ones; rows of
        // subsystems no longer in the list are not removed here.
        if (it == m_mapRows.end()) {
            m_mapRows.emplace(pSub->m_strName, row);
        } else if (pSub->m_bModified) {
            it->second = row;
        }
        if (bClearModified) pSub->m_bModified = 0;
    }
}

void CRemoteMonitorSettings::CopySettings(CRemoteMonitorSettings& target) const {
    if (m_mapRows.empty()) return;
    target.m_mapRows = m_mapRows;
    target.m_nOptions = m_nOptions;
}

bool CRemoteMonitorSettings::CanEditUsedBoards(const CRemoteRow& row) {
    // Editable when the units would fit on one board fewer than available. Example: 10 units and 2
    // boards give 10 ≤ 16, editable; 20 units give 20 > 16, not editable.
    return ParseInt(row[2]) <= kUnitsPerBoard * (ParseInt(row[3]) - 1);
}

int CRemoteMonitorSettings::CheckUsedBoardsText(const CRemoteRow& row, const std::string& strText) {
    if (strText.empty()) return kTextUsedBoardsEmpty;
    // Returns a text number, 0 when accepted; only the upper bound against column 3 is checked.
    if (ParseInt(strText) > ParseInt(row[3])) return kTextUsedBoardsTooMany;
    return 0;
}

// ---------------------------------------------------------------------------------------------

CRemoteMonitorSystem::CRemoteMonitorSystem(CTreeDocument* pDocument, CAirConditionSystem* pSystemList)
    : m_pDocument(pDocument), m_pSystemList(pSystemList) {
    AttachSystemList();
}

CRemoteMonitorSystem::~CRemoteMonitorSystem() = default;

CAirConditionSystem* CRemoteMonitorSystem::GetSystemList() const {
    return m_pSystemList;
}

void CRemoteMonitorSystem::AttachSystemList() {
    m_settings.m_pSystemList = GetSystemList();
    m_scratch.m_pSystemList = GetSystemList();
}

void CRemoteMonitorSystem::PrepareRows() {
    AttachSystemList();
    // Current rows are parked in m_scratch and rebuilt from the list so every subsystem gets a
    // fresh row; each fresh row whose model equals the old one is then replaced by the whole old
    // row, unit count included, while a changed model resets used boards to the available count.
    m_settings.CopySettings(m_scratch);
    m_settings.ClearRows();
    m_settings.RebuildRows();
    for (auto& [key, row] : m_settings.m_mapRows) {
        auto old = m_scratch.m_mapRows.find(key);
        if (old != m_scratch.m_mapRows.end() && old->second[1] == row[1]) row = old->second;
    }
    m_settings.m_nOptions = m_scratch.m_nOptions;
    m_scratch.ClearRows();
}

bool CRemoteMonitorSystem::OpenConfiguration(CRemoteMonitorDialog* pDialog) {
    PrepareRows();
    // Cancelling, or having no dialog, leaves the confirmed records and the document flag as they
    // were.
    if (!pDialog || !pDialog->DoModal(m_settings)) return false;
    ConfirmBoards();
    if (m_pDocument) m_pDocument->m_bRemoteConfigured = 1;
    return true;
}

void CRemoteMonitorSystem::ConfirmBoards() {
    // Records model and used boards per subsystem; e.g. rows using 2 and 3 boards give a total of
    // 5.
    m_mapConfirmed.clear();
    m_nTotalUsedBoards = 0;
    for (const auto& [key, row] : m_settings.m_mapRows) {
        const int used = ParseInt(row[4]);
        m_mapConfirmed[key] = {row[1], used};
        m_nTotalUsedBoards += used;
    }
}

int CRemoteMonitorSystem::TotalUsedBoards() {
    // With no records the stored total is returned unchanged.
    if (m_mapConfirmed.empty()) return m_nTotalUsedBoards;
    m_nTotalUsedBoards = 0;
    for (const auto& [key, value] : m_mapConfirmed) m_nTotalUsedBoards += value.second;
    return m_nTotalUsedBoards;
}

int CRemoteMonitorSystem::CountRelays(double dDistance, int nBoards) {
    // One relay per 800 of distance and per 30 boards, an exact multiple needing one fewer.
    // Example: 1600 and 60 boards give 1 + 1 = 2; 900 and 10 boards give 1 + 0 = 1. The
    // exact-multiple test uses the rounded distance.
    int t = static_cast<int>(dDistance / 800.0);
    const long long metres = std::llround(dDistance);
    if (metres % 800 == 0 && t > 0) --t;
    int a = nBoards / 30;
    if (nBoards % 30 == 0 && a > 0) --a;
    return t + a;
}

bool CRemoteMonitorSystem::CheckCoverage() const {
    CAirConditionSystem* pList = GetSystemList();
    // Without a list, coverage holds only when there are no records.
    if (!pList) return m_mapConfirmed.empty();
    // Every record must name a subsystem still in the list and every subsystem must have a record;
    // outdoor models are not compared.
    for (const auto& [name, value] : m_mapConfirmed)
        if (!pList->FindSubsystem(name)) return false;
    for (const auto& pSub : pList->m_subsystemList)
        if (!m_mapConfirmed.count(pSub->m_strName)) return false;
    return true;
}

bool CRemoteMonitorSystem::PassOutputGate() {
    CTreeDocument* pDoc = m_pDocument;
    if (!pDoc) return CheckCoverage();
    if (!pDoc->m_bRemoteRequired) {
        // When remote monitoring is not required, only the none option is marked, the legacy value
        // is zeroed and the gate passes.
        m_settings.m_nOptions[REMOTE_NONE] = REMOTE_NONE;
        m_settings.m_nLegacyValue = 0;
        return true;
    }
    // Otherwise it passes only after an accepted dialog whose records still cover the list.
    if (pDoc->m_bRemoteConfigured && CheckCoverage()) return true;
    if (pDoc->m_pContext) pDoc->m_pContext->ShowText(kTextNotCovered, EMsgIcon::Information);
    return false;
}

void CRemoteMonitorSystem::FirstRowCounts(int& nUnits, int& nUsed) const {
    nUnits = nUsed = 0;
    if (m_settings.m_mapRows.empty()) return;
    // Reads the first row in key order, i.e. the smallest subsystem name; both counts stay 0 when
    // there are no rows.
    const CRemoteRow& row = m_settings.m_mapRows.begin()->second;
    nUnits = ParseInt(row[2]);
    nUsed = ParseInt(row[4]);
}

int CRemoteMonitorSystem::CentralControllerCount() const {
    int n, u;
    FirstRowCounts(n, u);
    // Example: 20 units give min(2, 7) = 2; no units give 1.
    return std::min(std::max(CeilDiv(n, 16), 1), std::max(CeilDiv(n, 3), 1));
}

int CRemoteMonitorSystem::SmartZoneControllerCount() const {
    int n, u;
    FirstRowCounts(n, u);
    // Example: 20 units with 2 used boards give max(2, 1) = 2; 10 units with 7 used give max(1, 3)
    // = 3.
    return std::max(std::max(CeilDiv(n, 16), 1), std::max(CeilDiv(u, 3), 1));
}

int CRemoteMonitorSystem::CommunicationModuleCount() {
    // Modules equal the total used boards only when the monitoring-system or central option is
    // chosen.
    if (m_settings.IsChosen(REMOTE_MONITOR_SYSTEM) || m_settings.IsChosen(REMOTE_CENTRAL)) return TotalUsedBoards();
    return 0;
}

int CRemoteMonitorSystem::RelayCount() { return CountRelays(m_settings.m_fDistance, TotalUsedBoards()); }

int CRemoteMonitorSystem::RegionalControllerCount(ERemoteOption option) const {
    if (!m_settings.IsChosen(option)) return 0;
    int n, u;
    FirstRowCounts(n, u);
    // A chosen regional option counts the first row's used boards.
    return u;
}
