/*
 * Copies the remote-monitoring settings into editable state when it is built and writes them back
 * only in OnOK. Until then the option boxes, the distance text and the used-board cells change
 * only this model. A checked option i is stored as code i and an unchecked one as -1, and the
 * constructor reads a box as checked when its stored code equals its index. The settings hold the
 * distance in metres, while the box shows it in whole units of the current system.
 */
#include "dialogs/RemoteMonitorSettingsDlgModel.h"

#include <cmath>

#include "base/Format.h"
#include "base/LocaleInfo.h"
#include "dialogs/DialogTexts.h"
#include "selection/EngineContext.h"

namespace {
constexpr double kMetresPerFoot = 0.3048;
}

CRemoteMonitorSettingsDlgModel::CRemoteMonitorSettingsDlgModel(CEngineContext& context, CRemoteMonitorSettings& settings)
    : m_context(context), m_settings(settings) {
    m_strDistance = DistanceShown();
    // "None" starts checked and is cleared as soon as any other option is found stored under its
    // own code.
    m_bChecked[REMOTE_NONE] = true;
    for (int i = REMOTE_MONITOR_SYSTEM; i < REMOTE_OPTION_COUNT; ++i) {
        m_bChecked[i] = settings.m_nOptions[i] == i;
        if (m_bChecked[i]) m_bChecked[REMOTE_NONE] = false;
    }
    // Items follow the map's key order. Column 0 is overwritten with the key, which OnOK uses to
    // find the row again.
    for (const auto& [key, row] : settings.m_mapRows) {
        CRemoteRow item = row;
        item[0] = key;
        m_items.push_back(item);
    }
}

const std::string& CRemoteMonitorSettingsDlgModel::Text(int n) const { return m_context.Text(n); }

std::string CRemoteMonitorSettingsDlgModel::DistanceLabel() const {
    return Text(194) + m_context.Locale().GetUnitLabels().m_strLength + "):";
}

std::string CRemoteMonitorSettingsDlgModel::OptionText(int nOption) const {
    static constexpr int kTexts[REMOTE_OPTION_COUNT] = {197, 62, 196, 300, 301, 302};
    return nOption >= 0 && nOption < REMOTE_OPTION_COUNT ? Text(kTexts[nOption]) : std::string();
}

std::array<std::string, 5> CRemoteMonitorSettingsDlgModel::ColumnHeads() {
    return {"Subsystem", "ODU_Type", "IDU_Count", "CBoardCount_E", "CBoardCount_U"};
}

// Whole units of the current unit system, as the box shows and OK compares it.
std::string CRemoteMonitorSettingsDlgModel::DistanceShown() const {
    // Example: 100 m with imperial units is 328.08 ft, which "%.0f" rounds to 328, shown as "328".
    double dValue = m_settings.m_fDistance;
    if (!m_context.Settings().IsMetric()) dValue /= kMetresPerFoot;
    return StrFormat("%d", ParseInt(StrFormat("%.0f", dValue)));
}

void CRemoteMonitorSettingsDlgModel::SetDistanceText(const std::string& strText) {
    m_strDistance = FilterNumberText(strText, false);
}

// Unchecking a box changes only that box. Checking "none" clears every other box, and checking any
// other box clears "none".
void CRemoteMonitorSettingsDlgModel::ClickOption(int nOption, bool bChecked) {
    if (nOption < 0 || nOption >= REMOTE_OPTION_COUNT) return;
    m_bChecked[nOption] = bChecked;
    if (!bChecked) return;
    if (nOption == REMOTE_NONE) {
        for (int i = REMOTE_MONITOR_SYSTEM; i < REMOTE_OPTION_COUNT; ++i) m_bChecked[i] = false;
        return;
    }
    m_bChecked[REMOTE_NONE] = false;
    // The remote-monitoring system and the central controller exclude each other.
    if (nOption == REMOTE_MONITOR_SYSTEM) m_bChecked[REMOTE_CENTRAL] = false;
    if (nOption == REMOTE_CENTRAL) m_bChecked[REMOTE_MONITOR_SYSTEM] = false;
}

bool CRemoteMonitorSettingsDlgModel::CanEditItem(int nItem) const {
    return nItem >= 0 && nItem < static_cast<int>(m_items.size()) && CRemoteMonitorSettings::CanEditUsedBoards(m_items[nItem]);
}

bool CRemoteMonitorSettingsDlgModel::BeginEdit(int nItem) {
    if (!CanEditItem(nItem)) return false;
    m_nEditItem = nItem;
    // The editor starts from column 4, the used boards.
    m_strEdit = m_items[nItem][4];
    return true;
}

void CRemoteMonitorSettingsDlgModel::SetEditText(const std::string& strText) { m_strEdit = FilterNumberText(strText, false); }

bool CRemoteMonitorSettingsDlgModel::LeaveEdit() {
    // When no editor is open there is nothing to check, so leaving always succeeds.
    if (m_nEditItem < 0) return true;
    if (const int nText = CRemoteMonitorSettings::CheckUsedBoardsText(m_items[m_nEditItem], m_strEdit)) {
        m_context.ShowText(nText, EMsgIcon::Warning);
        return false;
    }
    // Only a text that passed the check reaches the cell, reformatted through ParseInt.
    m_items[m_nEditItem][4] = StrFormat("%d", ParseInt(m_strEdit));
    m_nEditItem = -1;
    return true;
}

void CRemoteMonitorSettingsDlgModel::OnOK() {
    for (const CRemoteRow& item : m_items) {
        // Items are matched by subsystem key; an item whose key has left the settings is not
        // written.
        auto it = m_settings.m_mapRows.find(item[0]);
        if (it != m_settings.m_mapRows.end()) it->second[4] = item[4];
    }
    for (int i = 0; i < REMOTE_OPTION_COUNT; ++i) m_settings.m_nOptions[i] = m_bChecked[i] ? i : -1;
    // Comparing with the shown text keeps an untouched value exact: 100 m shows as 328 ft, and
    // writing 328 back would store 99.9744 m.
    if (m_strDistance != DistanceShown()) {
        double dValue = ParseInt(m_strDistance);
        if (!m_context.Settings().IsMetric()) dValue *= kMetresPerFoot;
        m_settings.m_fDistance = static_cast<float>(dValue);
    }
}
