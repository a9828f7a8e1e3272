#include "editing/DeleteCmd.h"

#include "editing/CommandDialogs.h"
#include "editing/DiagramEditor.h"
#include "editing/EditActions.h"
#include "model/DeviceNode.h"

namespace {
// The one unit downstream that option 0 connects in the node's place, or null.
CDeviceNode* SingleDownstream(const CDeviceNode& node) {
    int nUsed = 0;
    CDeviceNode* first = nullptr;
    for (const auto& child : node.m_childList) {
        if (child->m_nKind == NODE_EMPTY) continue;
        ++nUsed;
        const int k = child->m_nKind;
        const bool bConnectable = k == NODE_ODU || k == NODE_IDU || k == NODE_BRANCH2 || k == NODE_HEADER4 ||
                                  k == NODE_HEADER10 || k == NODE_CHS;
        if (!first && bConnectable) first = child.get();
    }
    return nUsed == 1 ? first : nullptr;
}
}  // namespace

void CDeleteCmd::Action() {
    CDeviceNode* node = Selected();
    CCommandDialogs* dialogs = m_editor.Dialogs();
    if (!node || !dialogs || !CDiagramEditor::IsPlacedUnit(node)) return;
    int nChosen = 0;
    if (!dialogs->OpenDelete(m_editor, nChosen)) return;
    // Heat recovery keeps every switch box with its unit: always option 0.
    const int nOption = node->IsHeatRecovery() ? 0 : nChosen;
    if (nOption == 1) {
        EmptyNode(*node);
        RestackBranches(node, &m_layout);
        return;
    }
    CDeviceNode* downstream = IsShiftedUnit(*node) ? nullptr : SingleDownstream(*node);
    if (!downstream || !node->m_pParent) {
        node->MarkReselect(1);
        EmptyNode(*node);
        RestackBranches(node, &m_layout);
        return;
    }
    // The downstream unit takes the node's place in the parent's list: the copies cover the parent.
    SnapshotParent();
    node->MarkReselect(1);
    CDeviceNode* parent = node->m_pParent;
    auto moved = std::make_unique<CDeviceNode>(node->m_pDocument);
    moved->DeepCopyFrom(*downstream);
    moved->m_pParent = parent;
    // Its outlet's place (left of a heat-recovery unit) goes to the node's top-left corner.
    const int outletLeft = downstream->m_rcNode.left - (IsShiftedUnit(*downstream) ? 100 : 0);
    moved->MoveBy(node->m_rcNode.left - outletLeft, node->m_rcNode.top - downstream->m_rcNode.top);
    const int index = parent->IndexOfChild(node);
    parent->DeleteChild(node);
    CDeviceNode* pMoved = moved.get();
    parent->m_childList.insert(parent->m_childList.begin() + index, std::move(moved));
    pMoved->RegisterSubtreeNames();
    Select(pMoved);
    RestackBranches(pMoved, &m_layout);
}
