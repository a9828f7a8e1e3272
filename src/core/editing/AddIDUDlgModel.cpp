/*
 * Holds the indoor-unit dialog's fields in display units and writes them back to the node when OK
 * is accepted. Mode 0 is a new unit that starts from the given type and the saved selector
 * setting. Any other mode loads every field from the node. OnOK converts the values back to model
 * units, sizes the feeding pipe from the chosen model's record, and stores the selection mode as
 * the new default.
 */
#include "editing/AddIDUDlgModel.h"

#include "app/AppContext.h"
#include "app/Format.h"
#include "model/AirConditionSystem.h"
#include "model/DeviceNode.h"
#include "selection/SelectorLogic.h"

CAddIDUDlgModel::CAddIDUDlgModel(CAppContext& context, CDeviceNode& node, int nMode, const std::string& strType)
    : m_context(context), m_node(node), m_nMode(nMode) {
    const CLocaleInfo& locale = context.Locale();
    m_strType = strType;
    m_strSubsystem = node.GetSubsystem();
    // The setting gives mode 1 only when it parses to 1; any other value gives 0.
    m_nSelectMode = ParseInt(context.Settings().GetIDUSelectorBy()) == 1 ? 1 : 0;
    if (nMode == 0) return;
    m_strType = node.GetType();
    m_strRoom = node.GetRoom();
    m_nSelectMode = node.m_nSelectMode;
    // Load mode keeps a fresh-air unit's air volume where other units keep their load (as OK stores it).
    if (m_nSelectMode == 0)
        m_dValue = locale.AreaToDisplay(node.m_dArea);
    else
        m_dValue = m_strType == "NewWind" ? locale.AirflowToDisplay(node.m_dLoad) : locale.CapacityToDisplay(node.m_dLoad);
    m_dCalculated = locale.CapacityToDisplay(node.m_dLoad);
    m_strModel = node.GetModel();
    m_dLength = locale.LengthToDisplay(node.GetLength());
    m_nElbows = node.GetElbows();
    m_dChsLength = locale.LengthToDisplay(node.m_dChsLength);
    m_nChsElbows = node.m_nChsElbows;
    m_dHeight = locale.LengthToDisplay(node.m_dHeightDiff);
    m_strName = m_strShownName = node.GetName();
}

bool CAddIDUDlgModel::LeaveName(bool bToCancel) {
    if (bToCancel) return true;
    CAirConditionSystem* list = m_node.GetSystemList();
    // Reusing the name the dialog opened with is allowed. Only a change to a name already used is
    // refused.
    if (list && m_strName != m_strShownName && list->IsNameUsed(m_strName)) {
        m_context.ShowText(128, EMsgIcon::Warning);
        return false;
    }
    return true;
}

void CAddIDUDlgModel::SetFeedingPipeSizes(CDeviceNode& unit, const CDeviceIDUInfo& record, bool bHeatRecovery) {
    CDeviceNode* pipe = unit.m_pPipe.get();
    if (!pipe) return;
    if (!bHeatRecovery) {
        pipe->m_dDia1 = record.m_dGasPipeDia;
        pipe->m_dDia2 = record.m_dLiPipeDia;
        return;
    }
    // The cooling capacity times ten, truncated, selects the first row whose limit it does not
    // exceed. For example, 4.5 gives 45, which picks the row up to 50 (12.7, 6.35, 9.52). Values
    // above 280 leave all three diameters at 0.
    const int k = static_cast<int>(record.m_dCoolCap * 10);
    struct CRow { int m_nUpTo; double m_dGas, m_dLiquid, m_dThird; };
    static const CRow kRows[] = {{28, 9.52, 6.35, 9.52}, {50, 12.7, 6.35, 9.52}, {140, 15.9, 9.52, 12.7}, {280, 22, 9.52, 16}};
    pipe->m_dDia1 = pipe->m_dDia2 = pipe->m_dDia3 = 0;
    for (const CRow& row : kRows) {
        if (k <= row.m_nUpTo) {
            pipe->m_dDia1 = row.m_dGas;
            pipe->m_dDia2 = row.m_dLiquid;
            pipe->m_dDia3 = row.m_dThird;
            return;
        }
    }
}

bool CAddIDUDlgModel::OnOK() {
    if (m_dLength <= 0) {
        m_context.ShowText(117, EMsgIcon::Error);
        return false;
    }
    if (m_strModel.empty()) return false;
    const CLocaleInfo& locale = m_context.Locale();
    CAirConditionSystem* list = m_node.GetSystemList();
    // Read before the node is changed, so the pipe sizes follow the unit as it was when the dialog
    // opened.
    const bool bHeatRecovery = m_node.IsHeatRecovery();
    m_node.SetType(m_strType);
    if (const CDeviceIDUInfo* record = list ? list->GetIDURecord(m_strModel) : nullptr)
        SetFeedingPipeSizes(m_node, *record, bHeatRecovery);
    m_node.SetModel(m_strModel);
    m_node.m_dHeightDiff = locale.LengthToModel(m_dHeight);
    // In mode 0 the value is an area and the load comes from the calculated field. In mode 1 the
    // value is the load itself, or an air volume for "NewWind".
    if (m_nSelectMode == 0) {
        m_node.m_dArea = locale.AreaToModel(m_dValue);
        m_node.m_dLoad = locale.CapacityToModel(m_dCalculated);
    } else {
        m_node.m_dLoad = m_strType == "NewWind" ? locale.AirflowToModel(m_dValue) : locale.CapacityToModel(m_dValue);
    }
    m_node.SetLength(locale.LengthToModel(m_dLength));
    m_node.SetElbows(m_nElbows);
    m_node.m_dChsLength = locale.LengthToModel(m_dChsLength);
    m_node.m_nChsElbows = m_nChsElbows;
    m_node.SetSubsystem(m_strSubsystem);
    m_node.SetRoom(m_strRoom);
    m_node.m_nSelectMode = m_nSelectMode;
    // A new unit (mode 0) is never renamed here, and an empty name keeps the current one.
    if (m_nMode != 0 && !m_strName.empty() && m_strName != m_node.GetName()) m_node.RenameNode(m_strName);
    if (m_bChangedSinceRecommended) m_node.GetRoot()->m_bReselect = 1;
    // The unit's own flag is always overwritten. The root's flag is only ever set, never cleared.
    m_node.m_bReselect = m_bChangedSinceShown ? 1 : 0;
    // The setting is written only when the mode differs from the stored value.
    if (const std::string strMode = StrFormat("%d", m_nSelectMode); strMode != m_context.Settings().GetIDUSelectorBy())
        m_context.Settings().SetIDUSelectorBy(strMode);
    m_context.Selector().StoreIndoorPerformance(m_strModel);
    return true;
}
