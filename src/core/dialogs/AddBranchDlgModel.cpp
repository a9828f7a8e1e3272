/*
 * Backs the branch dialog. The constructor loads the node's pipe, subsystem and name into text
 * fields, and the Set and Leave methods filter typing and track whether length or elbows differ
 * from their opening values. OnOK validates the fields and writes them back to the node. Mode 0
 * takes the current subsystem and starts fresh branch info; the other modes keep the node's model
 * and name and may rename it.
 */
#include "dialogs/AddBranchDlgModel.h"

#include "base/Format.h"
#include "dialogs/DialogTexts.h"
#include "editing/EditActions.h"
#include "model/AirConditionSystem.h"
#include "model/DeviceNode.h"
#include "model/SubAirConditionSystem.h"
#include "selection/EngineContext.h"

CAddBranchDlgModel::CAddBranchDlgModel(CEngineContext& context, CDeviceNode& node, int nMode)
    : m_context(context), m_node(node), m_nMode(nMode) {
    // Default model text for a new joint; every other mode overwrites it with the node's model.
    m_strModel = Text(123) + "*";
    if (m_nMode != 0) {
        m_strSubsystem = node.GetSubsystem();
        m_strModel = node.GetModel();
        m_strName = m_strOpenedName = node.GetName();
    } else if (CSubAirConditionSystem* sub = context.CurrentSubsystem()) {
        m_strSubsystem = sub->m_strName;
    }
    m_strElbows = StrFormat("%d", node.GetElbows());
    // The initial length is read back from its two-decimal display text, so an untouched field
    // parses equal to it and does not count as a change. A zero length shows as "0" rather than
    // "0.00".
    const std::string strShown = StrFormat("%.2f", context.Locale().LengthToDisplay(node.GetLength()));
    m_dInitialLength = ParseDecimal(strShown);
    m_strLength = m_dInitialLength == 0 ? std::string(1, '0') : strShown;
    m_nInitialElbows = node.GetElbows();
}

const std::string& CAddBranchDlgModel::Text(int n) const { return m_context.Text(n); }

std::string CAddBranchDlgModel::Caption() const {
    switch (m_nMode) {
        case 0: return Text(124);
        case 1: return Text(125);
        case 2: return Text(126);
        case 3: return Text(127);
        default: return {};
    }
}

std::string CAddBranchDlgModel::UnitLabel() const { return m_context.Locale().GetUnitLabels().m_strLength; }

void CAddBranchDlgModel::SetLengthText(const std::string& strText) { m_strLength = FilterNumberText(strText, true); }
void CAddBranchDlgModel::SetElbowsText(const std::string& strText) { m_strElbows = FilterElbowsText(strText); }

void CAddBranchDlgModel::LeaveLength(bool bToCancel) {
    if (!bToCancel) m_bChanged = ParseDecimal(m_strLength) != m_dInitialLength;
}

void CAddBranchDlgModel::LeaveElbows(bool bToCancel) {
    if (!bToCancel) m_bChanged = ParseInt(m_strElbows) != m_nInitialElbows;
}

bool CAddBranchDlgModel::LeaveName(bool bToCancel) {
    if (bToCancel) return true;
    if (!m_context.CheckNameText(m_strName)) return false;
    CAirConditionSystem* list = m_node.GetSystemList();
    // Refused only when the name differs from the opened one and is registered to another node;
    // keeping the opened name or this node's own name passes.
    if (list && m_strName != m_strOpenedName && list->IsNameUsed(m_strName) && list->FindNode(m_strName) != &m_node) {
        m_context.ShowText(128, EMsgIcon::Warning);
        return false;
    }
    return true;
}

bool CAddBranchDlgModel::OnOK() {
    // Enter reaches OK without leaving the name field.
    if (!LeaveName(false)) return false;
    const double dLength = ParseDecimal(m_strLength);
    const int nElbows = ParseInt(m_strElbows);
    // Elbows are written as parsed; only the length is validated.
    if (dLength <= 0) {
        m_context.ShowText(117, EMsgIcon::Error);
        return false;
    }
    m_node.SetModel(m_strModel);
    m_node.SetElbows(nElbows);
    // The field holds display units; the node stores model units.
    m_node.SetLength(m_context.Locale().LengthToModel(dLength));
    m_node.SetSubsystem(m_strSubsystem);
    if (m_nMode != 0) {
        if (m_strName != m_strOpenedName) {
            CAirConditionSystem* list = m_node.GetSystemList();
            // A name the register does not hold for this node cannot be renamed safely: refuse and keep it.
            if (list && list->IsNameUsed(m_strOpenedName) && list->FindNode(m_strOpenedName) == &m_node)
                RenameUnitEverywhere(m_node, m_strName);
            else
                m_context.ShowText(225, EMsgIcon::Warning);
        }
        // Only an edited existing joint is marked for reselection, and only when the last length
        // or elbows field left differed from its opening value.
        if (m_bChanged) m_node.MarkReselect(1);
    } else {
        // A new joint starts with empty branch info and no reselection pending.
        m_node.m_pBranchInfo = std::make_unique<CDeviceBranchInfo>();
        m_node.m_bReselect = 0;
    }
    return true;
}
