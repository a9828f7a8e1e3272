/*
 * Opens the selected node's dialog in mode 1, when something is selected.
 */
#include "editing/OpenCmd.h"

#include "editing/DiagramEditor.h"
#include "editing/EditActions.h"

void COpenCmd::Action() {
    if (CDeviceNode* node = Selected()) RunNodeDialog(m_editor, *node, 1);
}
