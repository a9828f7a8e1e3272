/*
 * Cuts the selected placed unit: the editor copies it into the buffer if it can, then the node is
 * emptied.
 */
#include "editing/CutCmd.h"

#include "editing/DiagramEditor.h"
#include "editing/EditActions.h"
#include "model/DeviceNode.h"

void CCutCmd::Action() {
    CDeviceNode* node = Selected();
    if (!node || !CDiagramEditor::IsPlacedUnit(node)) return;
    m_editor.CopySelection();
    EmptyNode(*node);
    RestackBranches(node, &m_layout);
}
