/*
 * Decides the diagram's mouse rules without a window. The hit test walks the node tree against
 * click zones, and the context-menu and drag-start tests read only the hit node's kind. The drop
 * test weighs the target outlet, the palette tool or dragged node, and the Ctrl and Alt keys.
 */
#include "editing/DiagramInteraction.h"

#include "model/DeviceNode.h"
#include "model/TBoxBitMap.h"

namespace {
// Half-open: a point on the right or bottom edge is outside the box.
bool InBox(const CRect& rc, int x, int y) { return x >= rc.left && x < rc.right && y >= rc.top && y < rc.bottom; }

// Inclusive, with each edge moved by its offset. For a box from 200 to 300 across, dl -68 and dr
// -101 give x from 132 to 199, a strip just left of the box.
bool InZone(const CRect& rc, int x, int y, int dl, int dr, int dt, int db) {
    return rc.left + dl <= x && x <= rc.right + dr && rc.top + dt <= y && y <= rc.bottom + db;
}

bool HitsNode(const CDeviceNode& node, int x, int y, bool bHeatRecovery) {
    const CRect& rc = node.m_rcNode;
    if (InBox(rc, x, y)) return true;
    const bool bUnit = node.m_nKind == NODE_IDU;
    if ((node.m_nKind == NODE_BRANCH2 || (bUnit && !bHeatRecovery)) && InZone(rc, x, y, -68, -101, 20, 9)) return true;
    // Heat-recovery units have two strips instead: from left-164 to right-201, and from left-48 to
    // right-83.
    if (bUnit && bHeatRecovery && (InZone(rc, x, y, -164, -201, 18, 4) || InZone(rc, x, y, -48, -83, 18, 4))) return true;
    return false;
}
}  // namespace

CDeviceNode* HitTestNode(CDeviceNode* pRoot, int x, int y, bool bHeatRecovery) {
    if (!pRoot) return nullptr;
    if (HitsNode(*pRoot, x, y, bHeatRecovery)) return pRoot;
    // The pipe is tested only for nodes other than empty outlets, after the node itself and before
    // its children; the first hit wins.
    if (pRoot->m_nKind != NODE_EMPTY && pRoot->m_pPipe && InBox(pRoot->m_pPipe->m_rcNode, x, y)) return pRoot->m_pPipe.get();
    for (const auto& child : pRoot->m_childList)
        if (CDeviceNode* hit = HitTestNode(child.get(), x, y, bHeatRecovery)) return hit;
    return nullptr;
}

bool HasContextMenu(const CDeviceNode* pHit) {
    if (!pHit) return false;
    switch (pHit->m_nKind) {
        case NODE_PIPE:
        case NODE_CHS:
        case NODE_HYDROBOX:
        case NODE_WATERTANK: return false;
        default: return true;
    }
}

bool CanStartDrag(const CDeviceNode* pHit) { return pHit && pHit->m_nKind != NODE_PIPE && !pHit->HasEmptyOutlet(); }

EDropEffect DragOverEffect(const CDeviceNode* pTarget, const CTBoxBitMap* pTool, const CDeviceNode* pDragSource,
                           bool bCtrl, bool bAlt, const std::function<bool(const std::string&)>& isTypeAvailable) {
    // Only an empty outlet that has a parent takes a drop.
    if (!pTarget || !pTarget->m_pParent || pTarget->m_nKind != NODE_EMPTY) return DROPEFFECT_NONE;
    const CDeviceNode* parent = pTarget->m_pParent;
    if (parent->m_nKind == NODE_HEADER4 || parent->m_nKind == NODE_HEADER10) {
        const bool bIndoor = pDragSource ? pDragSource->m_nKind == NODE_IDU : (pTool && pTool->m_nKind == NODE_IDU);
        if (!bIndoor) return DROPEFFECT_NONE;
    }
    if (pDragSource) {
        if (pDragSource->Contains(pTarget)) return DROPEFFECT_NONE;
    } else {
        if (!pTool) return DROPEFFECT_NONE;
        // Without a type check any palette indoor type is accepted.
        if (pTool->m_nKind == NODE_IDU && isTypeAvailable && !isTypeAvailable(IduTypeWord(pTool->m_nSubKind)))
            return DROPEFFECT_NONE;
    }
    // Ctrl forces a copy; otherwise Alt or a drag inside the view moves, and a plain palette drop
    // copies.
    if (bCtrl) return DROPEFFECT_COPY;
    if (bAlt || pDragSource) return DROPEFFECT_MOVE;
    return DROPEFFECT_COPY;
}
