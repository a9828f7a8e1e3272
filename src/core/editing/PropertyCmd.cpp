/*
 * Opens the properties dialog of a selected node.
 */
#include "editing/PropertyCmd.h"

#include "editing/DiagramEditor.h"
#include "editing/EditActions.h"
#include "model/DeviceNode.h"

void CPropertyCmd::Action() {
    CDeviceNode* node = Selected();
    // Empty outlets and NODE_CHS nodes get no dialog.
    if (node && node->m_nKind != NODE_EMPTY && node->m_nKind != NODE_CHS) RunNodeDialog(m_editor, *node, 3);
}
