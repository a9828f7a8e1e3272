/*
 * Builds one dialog row per indoor unit below a node and recommends a model again for each checked
 * row. Rows keep unit names, not pointers: RecommendAgain and OnOK each look the unit up again
 * through FindUnit, so a name that no longer belongs to a registered indoor unit is skipped.
 * RecommendAgain only fills a row's proposal, remark and required value. OnOK is the only step
 * that changes units, through Apply, and it reads those three values to decide per row.
 */
#include "dialogs/RecomModsDlgModel.h"

#include <cmath>

#include "dialogs/AddIDUDlgModel.h"
#include "model/AirConditionSystem.h"
#include "model/DeviceNode.h"
#include "selection/EngineContext.h"
#include "selection/SelectorLogic.h"

namespace {
constexpr int kTextPathFault = 116;
constexpr int kTextNoRequirement = 118;
constexpr int kTextNoModel = 119;

// Depth-first, with a node before its children, following only the child lists; a node's pipe is
// not searched.
void CollectIndoorUnits(const CDeviceNode* pNode, std::vector<CDeviceNode*>& units) {
    if (pNode->m_nKind == NODE_IDU) units.push_back(const_cast<CDeviceNode*>(pNode));
    for (const auto& child : pNode->m_childList) CollectIndoorUnits(child.get(), units);
}
}  // namespace

std::vector<CDeviceNode*> CRecomModsDlgModel::Candidates(const CDeviceNode* pNode) {
    std::vector<CDeviceNode*> units;
    if (pNode) CollectIndoorUnits(pNode, units);
    return units;
}

// Null and empty outlets are refused first. For an outdoor or indoor unit without a model the
// command is refused even when indoor units stand below it.
bool CRecomModsDlgModel::CanReselect(const CDeviceNode* pNode) {
    if (!pNode || pNode->m_nKind == NODE_EMPTY) return false;
    if ((pNode->m_nKind == NODE_ODU || pNode->m_nKind == NODE_IDU) && pNode->GetModel().empty()) return false;
    return !Candidates(pNode).empty();
}

// Every row starts unchecked and without a proposal, so OnOK changes units only for rows the user
// checked and had recommended.
CRecomModsDlgModel::CRecomModsDlgModel(CEngineContext& context, CDeviceNode& node) : m_context(context), m_node(node) {
    for (const CDeviceNode* pUnit : Candidates(&node)) {
        CRow row;
        row.m_strName = pUnit->GetName();
        row.m_strModel = pUnit->GetModel();
        m_rows.push_back(std::move(row));
    }
}

bool CRecomModsDlgModel::IsChinese() const { return m_context.Settings().GetLanguage() == "Chinese"; }

std::string CRecomModsDlgModel::Caption() const {
    return m_context.Text(107) + "(" + m_context.Text(108) + ":" + m_node.GetName() + ")";
}

std::vector<std::string> CRecomModsDlgModel::ColumnTitles() const {
    return {m_context.Text(112), "ID", m_context.Text(113), m_context.Text(114), m_context.Text(115)};
}

std::string CRecomModsDlgModel::SelectAllText() const { return IsChinese() ? "全选" : "Select all"; }
std::string CRecomModsDlgModel::RecommendText() const { return IsChinese() ? "重新推荐" : "Recommend again"; }
std::string CRecomModsDlgModel::OkText() const { return m_context.Text(74); }
std::string CRecomModsDlgModel::CancelText() const { return m_context.Text(75); }

std::vector<std::string> CRecomModsDlgModel::RemarkTexts() const {
    return {m_context.Text(kTextPathFault), m_context.Text(kTextNoRequirement), m_context.Text(kTextNoModel)};
}

void CRecomModsDlgModel::SetChecked(size_t nRow, bool bChecked) {
    if (nRow < m_rows.size()) m_rows[nRow].m_bChecked = bChecked;
}

void CRecomModsDlgModel::SelectAll(bool bChecked) {
    for (CRow& row : m_rows) row.m_bChecked = bChecked;
}

// Only an indoor unit counts: a name that now belongs to another kind of node gives null, as does
// a node without a system list.
CDeviceNode* CRecomModsDlgModel::FindUnit(const std::string& strName) const {
    CAirConditionSystem* list = m_node.GetSystemList();
    CDeviceNode* pUnit = list ? list->FindNode(strName) : nullptr;
    return pUnit && pUnit->m_nKind == NODE_IDU ? pUnit : nullptr;
}

// Unchecked rows, and rows whose unit is no longer found, keep the proposal and remark of an
// earlier run.
void CRecomModsDlgModel::RecommendAgain() {
    for (CRow& row : m_rows) {
        if (!row.m_bChecked) continue;
        if (CDeviceNode* pUnit = FindUnit(row.m_strName)) Recommend(row, *pUnit);
    }
}

void CRecomModsDlgModel::Recommend(CRow& row, CDeviceNode& unit) {
    // Cleared first so that no early return leaves the proposal of an earlier run behind, which
    // OnOK would otherwise apply.
    row.m_strProposal.clear();
    row.m_strRemark.clear();
    row.m_dRequired = 0;
    CSelectorLogic& selector = m_context.Selector();

    // The path with the unit's own switch-box pipe gives the correction; the switch-box check
    // adds that pipe to the run after the first branch itself, so it gets the run without it.
    std::vector<std::string> faults;
    const CEquivalentLengths lengths = CSelectorLogic::GetEquivalentLengths(&unit, false, &faults);
    bool bPathOk = faults.empty();
    if (bPathOk && unit.IsHeatRecovery()) {
        const CEquivalentLengths run = CSelectorLogic::GetEquivalentLengths(&unit, true, nullptr);
        bPathOk = selector.CheckSwitchBoxPipe(run.m_dAfterFirst, m_context.Locale().LengthToDisplay(unit.m_dChsLength));
    }
    // Any path fault ends the row with the path remark and a required value of 0, before any
    // capacity is worked out.
    if (!bPathOk) {
        row.m_strRemark = m_context.Text(kTextPathFault);
        return;
    }

    const std::string& strType = unit.GetType();
    const bool bFreshAir = strType == "NewWind";
    // Only the size of the height difference counts: a unit 5 m above and one 5 m below are
    // corrected alike.
    const double dHeight = std::fabs(unit.m_dHeightDiff);
    double dRequired = 0;
    // Mode 0 works from area and room: fresh-air units ("NewWind") take the room load as it is,
    // others the capacity corrected for equivalent length and height, divided by 1000 into the kW
    // the row holds. Any other mode starts from the stored load, corrected the same way except for
    // fresh air.
    if (unit.m_nSelectMode == 0) {
        dRequired = bFreshAir ? selector.GetRoomLoad(unit.m_dArea, unit.GetRoom())
                              : selector.GetRequiredCapacity(unit.GetRoom(), unit.m_dArea, lengths.m_dEquivalent, dHeight) / 1000;
    } else {
        dRequired = bFreshAir ? unit.m_dLoad : selector.GetRequiredCapacity(unit.m_dLoad, lengths.m_dEquivalent, dHeight);
    }
    row.m_dRequired = dRequired;
    // A zero or negative result gives the no-requirement remark, and the catalogue is not
    // searched.
    if (dRequired <= 0) {
        row.m_strRemark = m_context.Text(kTextNoRequirement);
        return;
    }
    const CRecordsetPtr candidates = selector.RecommendIDUs(static_cast<float>(dRequired), strType);
    bool bUndersized = false;
    if (candidates && candidates->GetRecordCount() > 0)
        row.m_strProposal = selector.PickIndoorModel(strType, candidates, dRequired, bUndersized);
    // Both an empty candidate set and a pick that returns no model end here with the no-model
    // remark.
    if (row.m_strProposal.empty()) row.m_strRemark = m_context.Text(kTextNoModel);
}

// Called by OnOK only for a checked row that holds a proposal.
void CRecomModsDlgModel::Apply(const CRow& row, CDeviceNode& unit) {
    // Pipe sizes and performance follow the model, as when the indoor dialog takes one.
    if (CAirConditionSystem* list = unit.GetSystemList())
        if (const CDeviceIDUInfo* record = list->GetIDURecord(row.m_strProposal))
            CAddIDUDlgModel::SetFeedingPipeSizes(unit, *record, unit.IsHeatRecovery());
    unit.SetModel(row.m_strProposal);
    // In load mode the stored value is the load as entered: correcting it again would compound.
    if (unit.m_nSelectMode == 0) unit.m_dLoad = row.m_dRequired;
    unit.m_bReselect = 0;
    m_context.Selector().StoreIndoorPerformance(row.m_strProposal);
}

// A checked row without a proposal leaves its unit untouched, mark included. An unchecked row
// clears the mark only when no recommendation left a remark on it.
void CRecomModsDlgModel::OnOK() {
    for (const CRow& row : m_rows) {
        CDeviceNode* pUnit = FindUnit(row.m_strName);
        if (!pUnit) continue;
        if (row.m_bChecked && !row.m_strProposal.empty())
            Apply(row, *pUnit);
        else if (!row.m_bChecked && row.m_strRemark.empty())
            pUnit->m_bReselect = 0;
    }
}
