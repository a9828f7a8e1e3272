/*
 * Checks and edits which adapter board each indoor unit is assigned to. BoardNames derives a
 * subsystem's board names from its outdoor record, CheckBoardAssignment compares an assignment
 * with those boards and with the tree's indoor units, and CheckAll and the output gate fold that
 * check over every subsystem. CIdusAssignGrid holds the dialog's row-to-column map: Fill loads the
 * stored assignment when it checks clean or a default otherwise, Click edits it within the
 * per-board limit, and Commit turns it back into the stored form.
 */
#include "monitoring/IdusAssignSystem.h"

#include <algorithm>
#include <set>

#include "base/Archive.h"
#include "base/Format.h"
#include "model/AirConditionSystem.h"
#include "model/DeviceNode.h"
#include "model/ModelContext.h"
#include "model/SubAirConditionSystem.h"

namespace {

constexpr const char* kBoardPrefix = "CB";
// Numbers of language texts shown through the model context.
constexpr int kTextNotAssigned = 104;
constexpr int kTextBoardsChanged = 105;
constexpr int kTextUnitProblem = 106;
constexpr int kTextGateFailed = 270;

// Names in GetIDUs order with duplicates kept; grid rows and the default assignment both follow
// this order.
std::vector<std::string> IduNames(const CSubAirConditionSystem& sub) {
    std::vector<std::string> names;
    for (CDeviceNode* pUnit : sub.GetIDUs()) names.push_back(pUnit->m_strName);
    return names;
}

}  // namespace

std::vector<std::string> CIdusAssignSystem::BoardNames(const CSubAirConditionSystem& sub) {
    std::vector<std::string> names;
    // No root, list, model or outdoor record yields no boards at all.
    if (!sub.m_pRoot || !sub.m_pList) return names;
    const std::string& model = sub.m_pRoot->GetModel();
    if (model.empty()) return names;
    CDeviceODUInfo* pRecord = sub.m_pList->GetODURecord(model);
    if (!pRecord) return names;
    if (!pRecord->m_bCombination) {
        const int n = sub.TotalBoardCount();
        // A single outdoor unit: e.g. three boards give CB0, CB1, CB2.
        for (int i = 0; i < n; ++i) names.push_back(StrFormat("%s%d", kBoardPrefix, i));
        return names;
    }
    // Modules are counted by name and walked in CUtf16Less order, not listing order. Example:
    // components A, B, A with A sorting first, A having two boards and B one, give A*0__CB0,
    // A*0__CB1, A*1__CB0, A*1__CB1, B__CB0; a module without a record adds no names.
    std::map<std::string, int, CUtf16Less> occurrences;
    for (const auto& module : pRecord->m_componentList) ++occurrences[module];
    for (const auto& [module, count] : occurrences) {
        CDeviceODUInfo* pModule = sub.m_pList->GetODURecord(module);
        const int boards = pModule ? pModule->BoardCount() : 0;
        for (int i = 0; i < count; ++i) {
            const std::string unit = count == 1 ? module : StrFormat("%s*%d", module.c_str(), i);
            for (int j = 0; j < boards; ++j) names.push_back(StrFormat("%s__%s%d", unit.c_str(), kBoardPrefix, j));
        }
    }
    return names;
}

int CIdusAssignSystem::CheckBoardAssignment(const CSubAirConditionSystem& sub, const CBoardAssignment& assignment,
                                            std::vector<CBoardCheckEntry>& entries) {
    // Subsystems without adapter boards always pass and add no entry.
    if (!sub.HasAdapterBoards()) return 0;
    const size_t n = assignment.size();
    const bool allEmpty = std::all_of(assignment.begin(), assignment.end(), [](const auto& b) { return b.second.empty(); });
    // Not assigned: an empty map, or a map with exactly the expected number of boards where every
    // board holds no unit.
    if (n == 0 || (n == static_cast<size_t>(sub.TotalBoardCount()) && allEmpty)) {
        entries.push_back({sub.m_strName, "subsystem", {}});
        return BOARD_NOT_ASSIGNED;
    }
    // Another outdoor model with as many boards may name them otherwise: the units sit on boards
    // that no longer exist.
    bool bBoardsChanged = n != static_cast<size_t>(sub.TotalBoardCount());
    if (!bBoardsChanged) {
        const std::vector<std::string> boards = BoardNames(sub);
        // When the count matches, any expected board name absent from the map counts as a change;
        // an empty name list (unknown outdoor record) never sets it.
        bBoardsChanged = !boards.empty() && std::any_of(boards.begin(), boards.end(), [&](const std::string& board) {
            return assignment.count(board) == 0;
        });
    }
    if (bBoardsChanged) {
        // A subsystem's entries are next to each other; looking at the last one keeps checks linear.
        const bool listed = !entries.empty() && entries.back().m_strSubsystem == sub.m_strName &&
                            entries.back().m_strKind == "connboardchange";
        if (!listed) entries.push_back({sub.m_strName, "connboardchange", {}});
        // A changed outdoor side returns this flag alone; the unit checks below are skipped.
        return BOARD_COUNT_CHANGED;
    }
    const std::vector<std::string> tree = IduNames(sub);
    std::set<std::string> treeSet(tree.begin(), tree.end());
    std::set<std::string> listed;
    // Units are merged over all boards, so a unit listed on two boards is not flagged.
    for (const auto& [board, units] : assignment) listed.insert(units.begin(), units.end());
    int flags = 0;
    CBoardCheckEntry entry{sub.m_strName, "", {}};
    // One entry collects missing names in tree order, then unknown names in sorted order; the
    // result may be 1, 2 or both.
    for (const auto& name : tree) {
        if (!listed.count(name)) {
            flags |= BOARD_UNIT_MISSING;
            entry.m_units.push_back(name);
        }
    }
    for (const auto& name : listed) {
        if (!treeSet.count(name)) {
            flags |= BOARD_UNIT_UNKNOWN;
            entry.m_units.push_back(name);
        }
    }
    if (flags) entries.push_back(std::move(entry));
    return flags;
}

int CIdusAssignSystem::CheckAll(std::vector<CBoardCheckEntry>* pEntries) const {
    std::vector<CBoardCheckEntry> local;
    // Entries go to the caller's vector or to a local one that is dropped.
    std::vector<CBoardCheckEntry>& entries = pEntries ? *pEntries : local;
    int flags = 0;
    if (!m_pSystemList) return 0;
    // The OR says which problems exist somewhere, not in which subsystem.
    for (const auto& pSub : m_pSystemList->m_subsystemList) flags |= CheckBoardAssignment(*pSub, pSub->m_mapBoardAssign, entries);
    return flags;
}

std::vector<std::string> CIdusAssignSystem::MessageLines(const std::vector<CBoardCheckEntry>& entries, CModelContext& context) {
    std::vector<std::string> lines;
    // Lines are grouped by kind: all not-assigned lines, then all changed lines, then unit
    // problems, each group in entry order; the offending unit names are not part of any line.
    for (const auto& e : entries)
        if (e.m_strKind == "subsystem") lines.push_back(context.Text(kTextNotAssigned) + ":" + e.m_strSubsystem);
    for (const auto& e : entries)
        if (e.m_strKind == "connboardchange") lines.push_back(context.Text(kTextBoardsChanged) + ":" + e.m_strSubsystem);
    for (const auto& e : entries)
        if (e.m_strKind.empty()) lines.push_back(e.m_strSubsystem + ":" + context.Text(kTextUnitProblem));
    return lines;
}

CBoardAssignment CIdusAssignSystem::DefaultAssignment(const std::vector<std::string>& boards, const std::vector<std::string>& units) {
    CBoardAssignment assignment;
    // operator[] makes every board a key even when it stays empty, as Commit also does.
    for (const auto& board : boards) assignment[board];
    // Unit i goes to board i / 16. Example: 40 units and 3 boards put units 0–15 on the first,
    // 16–31 on the second and 32–39 on the third; with 2 boards units 32–39 stay unassigned.
    for (size_t i = 0; i < units.size() && i / kUnitsPerBoard < boards.size(); ++i)
        assignment[boards[i / kUnitsPerBoard]].push_back(units[i]);
    return assignment;
}

CBoardAssignment CIdusAssignSystem::DefaultAssignment(const CSubAirConditionSystem& sub) {
    return DefaultAssignment(BoardNames(sub), IduNames(sub));
}

bool CIdusAssignSystem::PassOutputGate(CModelContext& context) const {
    // No entries are gathered, so the one text shown names no subsystem.
    if (CheckAll() == 0) return true;
    context.ShowText(kTextGateFailed, EMsgIcon::Information);
    return false;
}

// ---------------------------------------------------------------------------------------------

void CIdusAssignGrid::Fill(const CSubAirConditionSystem& sub, const CBoardAssignment* pPending) {
    // Columns and rows are rebuilt on every fill, and the click toggle state restarts.
    m_columns = CIdusAssignSystem::BoardNames(sub);
    m_rows = IduNames(sub);
    m_mapCells.clear();
    m_bLastAssigned = false;
    if (pPending) {
        // A pending assignment is loaded as given, without the check.
        Load(*pPending);
        return;
    }
    std::vector<CBoardCheckEntry> entries;
    // The stored assignment is shown only when it checks clean; any flag replaces it with the
    // default.
    if (CIdusAssignSystem::CheckBoardAssignment(sub, sub.m_mapBoardAssign, entries) == 0) {
        Load(sub.m_mapBoardAssign);
    } else {
        Load(CIdusAssignSystem::DefaultAssignment(m_columns, m_rows));
    }
}

void CIdusAssignGrid::Load(const CBoardAssignment& assignment) {
    m_mapCells.clear();
    for (const auto& [board, units] : assignment) {
        auto col = std::find(m_columns.begin(), m_columns.end(), board);
        // Boards not among the columns and units not among the rows are skipped; a unit listed on
        // several boards ends in the column of the last such board in map order. Columns are
        // stored 1-based.
        if (col == m_columns.end()) continue;
        for (const auto& unit : units) {
            auto row = std::find(m_rows.begin(), m_rows.end(), unit);
            if (row != m_rows.end()) m_mapCells[static_cast<int>(row - m_rows.begin())] = static_cast<int>(col - m_columns.begin()) + 1;
        }
    }
}

bool CIdusAssignGrid::Click(int nRow, int nColumn) {
    // Clicks outside the grid change nothing and are not reported as refused.
    if (nColumn < 1 || nColumn > static_cast<int>(m_columns.size()) || nRow < 0 || nRow >= static_cast<int>(m_rows.size())) return true;
    auto it = m_mapCells.find(nRow);
    const int previous = it == m_mapCells.end() ? 0 : it->second;
    // m_bLastAssigned is one flag for the whole grid, not per row: clicking a row's current column
    // unassigns it only when the previous click assigned. Example: clicking (2, 1) assigns, again
    // removes, a third time assigns.
    if (m_bLastAssigned && previous == nColumn) {
        m_mapCells.erase(nRow);
        m_bLastAssigned = false;
    } else {
        m_mapCells[nRow] = nColumn;
        m_bLastAssigned = true;
    }
    const auto inColumn = std::count_if(m_mapCells.begin(), m_mapCells.end(), [&](const auto& c) { return c.second == nColumn; });
    // Counted after the change: a 17th unit in one column is undone, restoring the old column or
    // none, and refused; m_bLastAssigned keeps the value just set.
    if (inColumn > CIdusAssignSystem::kUnitsPerBoard) {
        if (previous) m_mapCells[nRow] = previous;
        else m_mapCells.erase(nRow);
        return false;
    }
    return true;
}

CBoardAssignment CIdusAssignGrid::Commit() const {
    CBoardAssignment assignment;
    for (const auto& board : m_columns) assignment[board];
    // Units are appended in row order because m_mapCells iterates by row.
    for (const auto& [row, col] : m_mapCells)
        if (col >= 1 && col <= static_cast<int>(m_columns.size())) assignment[m_columns[static_cast<size_t>(col - 1)]].push_back(m_rows[static_cast<size_t>(row)]);
    return assignment;
}

bool CIdusAssignGrid::IsAssigned(int nRow, int nColumn) const {
    auto it = m_mapCells.find(nRow);
    // Column 0 and below are never assigned.
    return nColumn >= 1 && it != m_mapCells.end() && it->second == nColumn;
}
