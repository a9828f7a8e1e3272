/*
 * Holds a copy of each subsystem's power settings (created when missing), in subsystem-list order,
 * and m_nCurrent marks the entry being shown. The row lists are rebuilt from the current copy on
 * each call. Single-phase rows follow m_mapPhase order and three-phase rows follow list order;
 * each row gets the model of the unit found by name under the subsystem's root. Phase edits go to
 * the copy through CPowerSystem::SetPhase. OnOK validates, then writes back only each copy's
 * m_mapPhase.
 */
#include "dialogs/PowerSupplySettingsDlgModel.h"

#include "model/AirConditionSystem.h"
#include "model/DeviceNode.h"
#include "model/SubAirConditionSystem.h"
#include "selection/EngineContext.h"

namespace {
constexpr int kTextIncomplete = 205;
// Index of the last of the three single-phase columns, the one holding the phase.
constexpr int kPhaseColumn = 2;
}  // namespace

CPowerSupplySettingsDlgModel::CPowerSupplySettingsDlgModel(CEngineContext& context, CPowerSystem& power,
                                                           const std::string& strCurSubsystem)
    : m_context(context), m_power(power) {
    if (CAirConditionSystem* pList = power.GetSystemList())
        for (const auto& pSub : pList->m_subsystemList) {
            // If two subsystems share the name, the later one becomes current.
            if (pSub->m_strName == strCurSubsystem) m_nCurrent = static_cast<int>(m_copy.size());
            // FindOrCreateSettings may add settings to the power system; the dialog then works on
            // a copy of them.
            m_copy.push_back(*power.FindOrCreateSettings(pSub.get()));
        }
    // An unknown name falls back to the first subsystem; with no subsystems it stays -1 and both
    // row lists are empty.
    if (m_nCurrent < 0 && !m_copy.empty()) m_nCurrent = 0;
}

const std::string& CPowerSupplySettingsDlgModel::Text(int n) const { return m_context.Text(n); }

CSubsystemElectricSettings* CPowerSupplySettingsDlgModel::Current() {
    return m_nCurrent >= 0 && m_nCurrent < static_cast<int>(m_copy.size()) ? &m_copy[m_nCurrent] : nullptr;
}

const CSubsystemElectricSettings* CPowerSupplySettingsDlgModel::Current() const {
    return const_cast<CPowerSupplySettingsDlgModel*>(this)->Current();
}

std::vector<std::string> CPowerSupplySettingsDlgModel::SubsystemNames() const {
    std::vector<std::string> names;
    for (const auto& entry : m_copy) names.push_back(entry.m_strSubsystem);
    return names;
}

void CPowerSupplySettingsDlgModel::SelectSubsystem(int nIndex) {
    if (nIndex < 0 || nIndex >= static_cast<int>(m_copy.size())) return;
    m_nEditRow = -1;  // a chooser never outlives the list it was opened on
    m_nCurrent = nIndex;
}

std::string CPowerSupplySettingsDlgModel::ModelOf(const CSubsystemElectricSettings& entry, const std::string& strUnit) const {
    // Empty model text when the subsystem or its root is missing, or no node has the unit's name.
    if (!entry.m_pSubsystem || !entry.m_pSubsystem->m_pRoot) return std::string();
    const CDeviceNode* pNode = entry.m_pSubsystem->m_pRoot->FindByName(strUnit);
    return pNode ? pNode->GetModel() : std::string();
}

std::vector<CElectricRow> CPowerSupplySettingsDlgModel::SinglePhaseRows() const {
    std::vector<CElectricRow> rows;
    if (const CSubsystemElectricSettings* entry = Current())
        for (const auto& [unit, phase] : entry->m_mapPhase) rows.push_back({unit, ModelOf(*entry, unit), phase});
    return rows;
}

std::vector<CElectricRow> CPowerSupplySettingsDlgModel::ThreePhaseRows() const {
    std::vector<CElectricRow> rows;
    if (const CSubsystemElectricSettings* entry = Current())
        for (const auto& unit : entry->m_listThreePhase) rows.push_back({unit, ModelOf(*entry, unit), std::string()});
    return rows;
}

void CPowerSupplySettingsDlgModel::SetPhaseOfRows(const std::vector<int>& rows, const std::string& strPhase) {
    CSubsystemElectricSettings* entry = Current();
    if (!entry) return;
    std::vector<std::string> units;
    // Row numbers are resolved against the same list the window shows. Numbers outside it are
    // skipped; for example, rows {0, 5} with three rows change only row 0.
    const std::vector<CElectricRow> all = SinglePhaseRows();
    for (int row : rows)
        if (row >= 0 && row < static_cast<int>(all.size())) units.push_back(all[row].m_strUnit);
    m_power.SetPhase(*entry, units, strPhase);
}

bool CPowerSupplySettingsDlgModel::BeginChoose(int nRow, int nColumn) {
    const std::vector<CElectricRow> rows = SinglePhaseRows();
    if (nColumn != kPhaseColumn || nRow < 0 || nRow >= static_cast<int>(rows.size())) return false;
    // A row whose phase reads as language text 206 gets no chooser.
    if (rows[nRow].m_strPhase == Text(206)) return false;
    m_nEditRow = nRow;
    m_strPending = rows[nRow].m_strPhase;
    return true;
}

void CPowerSupplySettingsDlgModel::LeaveChooser() {
    if (m_nEditRow < 0) return;
    const int row = m_nEditRow;
    // Cleared before storing, so a second call does nothing.
    m_nEditRow = -1;
    // Text that CPowerSystem does not accept as a phase is dropped, and the row keeps its phase.
    if (CPowerSystem::IsPhaseText(m_strPending)) SetPhaseOfRows({row}, m_strPending);
}

bool CPowerSupplySettingsDlgModel::Validate() const {
    for (const auto& entry : m_copy) {
        const CSubsystemElectricSettings* pModel = m_power.FindSettings(entry.m_strSubsystem);
        // Only subsystems whose stored settings have three-phase units are checked; completeness
        // is judged on the copy.
        if (!pModel || !pModel->HasThreePhase()) continue;
        if (!m_power.IsComplete(entry)) return false;
    }
    return true;
}

bool CPowerSupplySettingsDlgModel::OnOK() {
    // A chooser still open is applied first, so its value counts in the check and in the
    // write-back.
    LeaveChooser();
    if (!Validate()) {
        m_context.ShowText(kTextIncomplete, EMsgIcon::Information, EMsgButtons::Ok);
        return false;
    }
    for (const auto& entry : m_copy)
        if (CSubsystemElectricSettings* pModel = m_power.FindSettings(entry.m_strSubsystem))
            pModel->m_mapPhase = entry.m_mapPhase;
    return true;
}
