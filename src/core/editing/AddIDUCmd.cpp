/*
 * Fills the selected outlet with an indoor unit of the running tool's type. The dialog may change
 * the series, so the picture is looked up from the stored type. The unit copies its root's system
 * and unit codes, gets its equivalent length, and marks the subsystem modified. A heat-recovery
 * unit also receives a switch box.
 */
#include "editing/AddIDUCmd.h"

#include "editing/CommandDialogs.h"
#include "editing/DiagramEditor.h"
#include "editing/EditActions.h"
#include "model/DeviceNode.h"
#include "model/SubAirConditionSystem.h"
#include "selection/SelectorLogic.h"

void CAddIDUCmd::Action() {
    CDeviceNode* node = Selected();
    CCommandDialogs* dialogs = m_editor.Dialogs();
    const CTBoxBitMap* tool = m_editor.CurrentTool();
    if (!node || !dialogs || !tool) return;
    std::string strName;
    if (!dialogs->OpenNewIndoorUnit(m_editor, *node, IduTypeWord(tool->m_nSubKind), strName)) return;
    // The dialog may have switched the series: the picture follows the type stored.
    const CIduSubKind* kind = FindIduSubKindByType(node->GetType());
    node->m_nBitmapId = kind ? kind->m_nBitmapId : tool->m_nBitmapId;
    // The codes are copied before MakeIDU, so the new unit carries its root's system and unit
    // codes.
    const CDeviceNode* root = node->GetRoot();
    node->SetSystemCode(root->GetSystemCode());
    node->SetUnitCode(root->GetUnitCode());
    node->MakeIDU(strName, 0);
    node->m_dEquivLength = CSelectorLogic::GetEquivalentLengths(node, false, nullptr).m_dEquivalent;
    if (CSubAirConditionSystem* sub = m_editor.Subsystem()) sub->SetModified();
    if (node->IsHeatRecovery()) GiveSwitchBox(m_editor, *node, true);
}
