/*
 * Measures a device tree depth first to size the scrollable canvas, and re-stacks Y-joint second
 * outlets so each sits below its measured first-outlet subtree. MeasureSubtree carries a running x
 * indent and two maxima through the walk, and both ComputeScrollSizes and PlaceSecondOutlet reuse
 * it from different start values. Re-stacking climbs from a changed node and logs each move.
 * ReplayLayout later applies that log in reverse to undo or redo.
 */
#include "diagram/DiagramLayout.h"

#include <algorithm>

#include "model/DeviceNode.h"

// Every node raises the bottom to its own bottom + 24 and adds 20 after its children, and each
// depth indents x by 180, restored afterwards so siblings share x. A childless root with bottom
// 100 gives max Y 124 + 20 = 144. A node without an empty outlet reserves 480 from the running x
// instead of its own width.
void MeasureSubtree(const CDeviceNode& node, CDiagramMeasure& m) {
    m.m_nMaxY = std::max(m.m_nMaxY, node.m_rcNode.bottom + 24);
    int w = node.HasEmptyOutlet() ? node.m_rcNode.Width() + m.m_nRunningX : m.m_nRunningX + 480;
    m.m_nMaxX = std::max(m.m_nMaxX, w);
    m.m_nRunningX += 180;
    for (const auto& child : node.m_childList) MeasureSubtree(*child, m);
    m.m_nRunningX -= 180;
    m.m_nMaxY += 20;
}

CDiagramMeasure MeasureTree(const CDeviceNode& root) {
    CDiagramMeasure m;
    MeasureSubtree(root, m);
    return m;
}

// The height drops the last 24 of bottom margin: the 144 above gives 120. A root 60 high gives a
// line step of 200 and a page of 1000.
CScrollSizes ComputeScrollSizes(const CDeviceNode* pRoot, int nClientWidth, int nClientHeight) {
    CScrollSizes sizes;
    sizes.m_nWidth = nClientWidth;
    sizes.m_nHeight = nClientHeight;
    if (!pRoot) return sizes;
    CDiagramMeasure m = MeasureTree(*pRoot);
    sizes.m_nWidth = std::max(nClientWidth, m.m_nMaxX);
    sizes.m_nHeight = std::max(nClientHeight, m.m_nMaxY - 24);
    int step = pRoot->m_rcNode.Height() + 140;
    sizes.m_nLineY = step;
    sizes.m_nPageY = 5 * step;
    return sizes;
}

namespace {
// Moves a Y-joint's second outlet so its top is (measured bottom of the first-outlet subtree + nOffset).
void PlaceSecondOutlet(CDeviceNode& joint, int nOffset, CLayoutLog* pLog) {
    const CDeviceNode& first = *joint.m_childList.front();
    CDiagramMeasure m;
    m.m_nRunningX = first.m_rcNode.left;
    MeasureSubtree(first, m);
    CDeviceNode& second = *joint.m_childList.back();
    // Only the measured bottom matters here, so dy lands the second outlet's top at that bottom
    // plus nOffset; a zero move is not logged.
    const int dy = m.m_nMaxY - second.m_rcNode.top + nOffset;
    if (pLog && dy != 0) pLog->push_back({second.m_nNodeId, second.m_rcNode.top, second.m_rcNode.top + dy});
    second.MoveBy(0, dy);
}

// Only a branch joint with two or more children has a second outlet distinct from its first.
bool IsStackedJoint(const CDeviceNode* pNode) {
    return pNode && pNode->m_nKind == NODE_BRANCH2 && pNode->m_childList.size() >= 2;
}
}  // namespace

// Climbing stops at the first parent that is not a stacked joint, so joints above it are not
// re-stacked.
void RestackBranches(CDeviceNode* pChanged, CLayoutLog* pLog) {
    for (CDeviceNode* node = pChanged; node;) {
        CDeviceNode* parent = node->m_pParent;
        if (!IsStackedJoint(parent)) return;
        PlaceSecondOutlet(*parent, -15, pLog);
        node = parent;
    }
}

void RestackInsertedJoint(CDeviceNode* pJoint, CLayoutLog* pLog) {
    if (!IsStackedJoint(pJoint)) return;
    PlaceSecondOutlet(*pJoint, 35, pLog);
    RestackBranches(pJoint, pLog);
}

void ReplayLayout(CDeviceNode& root, const CLayoutLog& log, bool bUndo) {
    // Re-stacking logs the innermost joint first; outer outlets carry inner ones with them.
    for (auto it = log.rbegin(); it != log.rend(); ++it) {
        CDeviceNode* node = root.FindById(it->m_nNodeId);
        if (!node) continue;
        // The move is a delta to the logged absolute top, so the outlet lands there whatever its
        // current position.
        node->MoveBy(0, (bUndo ? it->m_nTopBefore : it->m_nTopAfter) - node->m_rcNode.top);
    }
}
