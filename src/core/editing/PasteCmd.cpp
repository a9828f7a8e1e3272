#include "editing/PasteCmd.h"

#include "editing/DiagramEditor.h"
#include "editing/EditActions.h"
#include "model/DeviceNode.h"
#include "selection/EngineContext.h"

namespace {
// Copied heat-recovery units arrive on their outlet's place; they stand right of their switch box.
void ShiftPastedUnits(CDeviceNode& node) {
    if (IsShiftedUnit(node)) node.ShiftBox(100);
    for (const auto& child : node.m_childList) ShiftPastedUnits(*child);
}
}  // namespace

CPasteCmd::~CPasteCmd() = default;

void CPasteCmd::Action() {
    const CDeviceNode* buffer = m_editor.CopyBuffer();
    CDeviceNode* target = Selected();
    if (!buffer || !target) return;
    m_pSource = std::make_unique<CDeviceNode>(buffer->m_pDocument);
    m_pSource->DeepCopyFrom(*buffer);
    if (target->m_nKind != NODE_EMPTY || !target->m_pParent || m_pSource->GetName().empty()) return;
    const CRect& from = m_pSource->m_rcNode;
    // The buffer's top unit keeps its own offset from its pipe: translate its outlet's place.
    const int sourceLeft = from.left - (IsShiftedUnit(*m_pSource) ? 100 : 0);
    target->CopySubtreeFrom(*m_pSource, sourceLeft - target->m_rcNode.left, from.top - target->m_rcNode.top);
    ShiftPastedUnits(*target);
    const CDeviceNode* root = target->GetRoot();
    target->SetSystemCodeOnTree(root->GetSystemCode());
    RestackBranches(target, &m_layout);
    m_editor.Context().ShowText(245, EMsgIcon::Information, EMsgButtons::Ok, 246);
    target->MarkReselect(1);
}
