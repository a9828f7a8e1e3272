/*
 * Inserts a Y-branch joint where the selected unit stood and hangs the unit, moved, on the joint's
 * first outlet.
 */
#include "editing/InsertCmd.h"

#include "editing/CommandDialogs.h"
#include "editing/DiagramEditor.h"
#include "editing/EditActions.h"
#include "model/DeviceNode.h"

void CInsertCmd::Action() {
    CDeviceNode* node = Selected();
    // Anything but a placed unit with a parent is left alone, before any copy is taken.
    if (!node || !CDiagramEditor::IsPlacedUnit(node) || !node->m_pParent) return;
    // The node leaves its parent's list: the copies cover the parent.
    SnapshotParent();
    CDeviceNode* parent = node->m_pParent;
    // The joint takes the outlet's place (a heat-recovery unit stands 100 right of it).
    CRect place = node->m_rcNode;
    if (IsShiftedUnit(*node)) place.Offset(-100, 0);
    auto joint = std::make_unique<CDeviceNode>(node->m_pDocument, parent, place, true);
    joint->SetSubsystem(node->GetSubsystem());
    joint->MakeBranch(NODE_BRANCH2, kBranchBitmap);
    CDeviceNode* pJoint = joint.get();

    // The joint takes the unit's slot, so the parent's child order stays the same.
    const int index = parent->IndexOfChild(node);
    std::unique_ptr<CDeviceNode> owned = parent->TakeChild(node);
    parent->m_childList.insert(parent->m_childList.begin() + index, std::move(joint));
    // The unit moves by the gap between its place and the first outlet, then replaces that outlet.
    // The rectangle is read first, since the replacement destroys the node it belongs to.
    const CRect& outlet = pJoint->m_childList.front()->m_rcNode;
    owned->MoveBy(outlet.left - place.left, outlet.top - place.top);
    owned->m_pParent = pJoint;
    pJoint->m_childList.front() = std::move(owned);

    pJoint->MarkReselect(1);
    Select(pJoint);
    RestackInsertedJoint(pJoint, &m_layout);
    if (CCommandDialogs* dialogs = m_editor.Dialogs()) {
        std::string strName;
        dialogs->OpenJoint(m_editor, *pJoint, 1, strName);
    }
}
