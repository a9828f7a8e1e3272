#include "diagram/DiagramLayout.h"

#include <algorithm>

#include "model/DeviceNode.h"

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

void RestackBranches(CDeviceNode* pChanged) {
    for (CDeviceNode* node = pChanged; node;) {
        CDeviceNode* parent = node->m_pParent;
        if (!parent || parent->m_nKind != NODE_BRANCH2 || parent->m_childList.size() < 2) return;
        const CDeviceNode& first = *parent->m_childList.front();
        CDiagramMeasure m;
        m.m_nRunningX = first.m_rcNode.left;
        MeasureSubtree(first, m);
        CDeviceNode& second = *parent->m_childList.back();
        second.MoveBy(0, m.m_nMaxY - second.m_rcNode.top - 15);
        node = parent;
    }
}
