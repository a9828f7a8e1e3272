/*
 * Gives a selected indoor unit another type and flags its model for re-selection.
 */
#include "editing/ReplaceCmd.h"

#include "editing/DiagramEditor.h"
#include "model/DeviceNode.h"

void CReplaceCmd::Action() {
    CDeviceNode* node = Selected();
    // No selection, or any other kind of node, leaves the diagram unchanged.
    if (!node || node->m_nKind != NODE_IDU) return;
    node->m_nBitmapId = m_nBitmapId;
    node->SetType(IduTypeWord(m_nSubKind));
    node->m_bReselect = 1;
}
