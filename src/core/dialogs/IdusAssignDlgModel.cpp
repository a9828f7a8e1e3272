/*
 * Lists the combo's subsystem names: every subsystem, or only the document's current one. It
 * preselects the entry of the current subsystem, fills the grid from it and lists the check
 * messages of the stored assignments. The grid holds one subsystem at a time. Before it is
 * refilled for another entry, and before a check or OK, Commit copies its state into m_pending
 * under the shown subsystem's name, so edits made to several subsystems survive switching between
 * them. Nothing reaches the subsystems before OnOK copies every pending assignment into its
 * subsystem.
 */
#include "dialogs/IdusAssignDlgModel.h"

#include <algorithm>
#include <cctype>

#include "document/VeliskDoc.h"
#include "model/AirConditionSystem.h"
#include "model/SubAirConditionSystem.h"
#include "selection/EngineContext.h"

namespace {
constexpr int kTextBoardFull = 269;

// Works on a copy, byte by byte; the cast to unsigned char keeps std::tolower defined for bytes
// above 127.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The entry naming the current subsystem: its own name first, else the first that begins with it
// (case ignored); none of them: the last entry.
int PreselectEntry(const std::vector<std::string>& entries, const std::string& strCurrent) {
    // -1 matches m_nShown's "none shown". Example: entries {"Sys1","Sys2"} and current "sys" give
    // no exact match, so the first prefix match "Sys1" gives 0; current "Other" matches neither,
    // so the last index 1 is used. An empty current name matches every entry as a prefix.
    if (entries.empty()) return -1;
    const std::string current = Lower(strCurrent);
    for (size_t i = 0; i < entries.size(); ++i)
        if (Lower(entries[i]) == current) return static_cast<int>(i);
    for (size_t i = 0; i < entries.size(); ++i)
        if (Lower(entries[i]).starts_with(current)) return static_cast<int>(i);
    return static_cast<int>(entries.size()) - 1;
}
}  // namespace

CIdusAssignDlgModel::CIdusAssignDlgModel(CEngineContext& context, CVeliskDoc& doc, EIdusAssignMode mode)
    : m_context(context), m_list(*doc.GetSystemList()), m_mode(mode) {
    const CSubAirConditionSystem* pCurrent = doc.GetCurrentSubsystem();
    // Without a current subsystem object, the document's stored name is still used for
    // preselecting, which only matters in AllSubsystems mode.
    const std::string strCurrent = pCurrent ? pCurrent->m_strName : doc.m_strCurSubsystem;
    if (mode == EIdusAssignMode::AllSubsystems) {
        for (const auto& sub : m_list.m_subsystemList) m_entries.push_back(sub->m_strName);
    } else if (pCurrent) {
        m_entries.push_back(pCurrent->m_strName);
    }
    // m_nShown must be set before FillGrid, which reads the subsystem through ShownSubsystem; the
    // first check lists the stored assignments because nothing is pending yet.
    m_nShown = PreselectEntry(m_entries, strCurrent);
    FillGrid();
    CheckAndList(false);
}

const std::string& CIdusAssignDlgModel::Text(int n) const { return m_context.Text(n); }

CSubAirConditionSystem* CIdusAssignDlgModel::ShownSubsystem() const {
    if (m_nShown < 0 || m_nShown >= static_cast<int>(m_entries.size())) return nullptr;
    // Resolved by name on every call, so it yields null once no subsystem carries that name.
    return m_list.FindSubsystem(m_entries[static_cast<size_t>(m_nShown)]);
}

void CIdusAssignDlgModel::FillGrid() {
    // Reset first, so an entry without a subsystem leaves an empty grid rather than the previous
    // one.
    m_grid = CIdusAssignGrid();
    const CSubAirConditionSystem* pSub = ShownSubsystem();
    if (!pSub) return;
    // An assignment committed earlier in this dialog is handed to the grid; otherwise null is
    // passed.
    auto it = m_pending.find(pSub->m_strName);
    m_grid.Fill(*pSub, it == m_pending.end() ? nullptr : &it->second);
}

void CIdusAssignDlgModel::Commit() {
    // Overwrites any earlier pending assignment of the same subsystem.
    if (const CSubAirConditionSystem* pSub = ShownSubsystem()) m_pending[pSub->m_strName] = m_grid.Commit();
}

bool CIdusAssignDlgModel::ClickCell(int nRow, int nColumn) {
    if (m_grid.Click(nRow, nColumn)) return true;
    m_context.ShowText(kTextBoardFull, EMsgIcon::Information);
    return false;
}

void CIdusAssignDlgModel::CheckAndList(bool bPending) {
    // Only the shown subsystem when the dialog is about the current one.
    std::vector<std::string> names = m_entries;
    if (m_mode == EIdusAssignMode::CurrentSubsystem) {
        const CSubAirConditionSystem* pSub = ShownSubsystem();
        names = pSub ? std::vector<std::string>{pSub->m_strName} : std::vector<std::string>{};
    }
    std::vector<CBoardCheckEntry> entries;
    for (const std::string& name : names) {
        const CSubAirConditionSystem* pSub = m_list.FindSubsystem(name);
        if (!pSub) continue;
        // With bPending false the iterator is end(), so the stored m_mapBoardAssign is checked
        // even where a pending one exists.
        auto it = bPending ? m_pending.find(name) : m_pending.end();
        CIdusAssignSystem::CheckBoardAssignment(*pSub, it != m_pending.end() ? it->second : pSub->m_mapBoardAssign, entries);
    }
    m_messages = CIdusAssignSystem::MessageLines(entries, m_context);
}

void CIdusAssignDlgModel::Check() {
    m_messages.clear();
    Commit();
    // What the grid shows is what is checked, in either mode.
    CheckAndList(true);
}

void CIdusAssignDlgModel::SelectEntry(int nEntry) {
    if (nEntry < 0 || nEntry >= static_cast<int>(m_entries.size())) return;
    // Must run before m_nShown changes, or the grid's edits would be stored under the newly chosen
    // subsystem's name.
    Commit();
    m_nShown = nEntry;
    FillGrid();
}

void CIdusAssignDlgModel::OnOK() {
    Commit();
    // Pending names that no longer resolve to a subsystem are skipped.
    for (const auto& [name, assignment] : m_pending)
        if (CSubAirConditionSystem* pSub = m_list.FindSubsystem(name)) pSub->m_mapBoardAssign = assignment;
}
