#pragma once
// Geometry rules of the diagram that work on the tree alone: measuring a subtree, the scroll size
// of the canvas and the re-stacking of Y-branch outlets after the tree changed.
#include <vector>

class CDeviceNode;

// Running x and the two maxima of a measure walk.
struct CDiagramMeasure {
    int m_nRunningX = 8;
    int m_nMaxX = 0;
    int m_nMaxY = 0;
};

// Walks the subtree depth first, widening the maxima (the caller chooses the start values).
void MeasureSubtree(const CDeviceNode& node, CDiagramMeasure& measure);
// The whole tree, from running x 8 and both maxima 0.
CDiagramMeasure MeasureTree(const CDeviceNode& root);

struct CScrollSizes {
    int m_nWidth = 0;   // scrollable size
    int m_nHeight = 0;
    int m_nPageY = 0;   // vertical page and line steps
    int m_nLineY = 0;
};

// Canvas size for a tree in a client area of the given size (no tree: the client area).
CScrollSizes ComputeScrollSizes(const CDeviceNode* pRoot, int nClientWidth, int nClientHeight);

// One second outlet moved by re-stacking, with its top before and after the whole change (an outer
// outlet moved later may carry it on): enough to put it back or redo it exactly.
struct CLayoutMove {
    int m_nNodeId = 0;
    int m_nTopBefore = 0;
    int m_nTopAfter = 0;
};
using CLayoutLog = std::vector<CLayoutMove>;

// After a change at pChanged: every Y-branch joint on the way up moves its second outlet to sit
// below the measured first-outlet subtree. Each move is appended to pLog when given.
void RestackBranches(CDeviceNode* pChanged, CLayoutLog* pLog = nullptr);
// A joint just inserted in front of a subtree: its own second outlet goes 35 below the measured
// first-outlet subtree, then the joints above re-stack as after any change.
void RestackInsertedJoint(CDeviceNode* pJoint, CLayoutLog* pLog = nullptr);
// Puts every logged outlet at its top before (bUndo) or after the moves, outermost first, so
// nested moves land exactly; outlets no longer in the tree are skipped.
void ReplayLayout(CDeviceNode& root, const CLayoutLog& log, bool bUndo);
