#pragma once
// Rules of the diagram's mouse interaction that need no window: which node a point hits, which
// nodes offer the context menu and whether an outlet takes a dragged unit.
#include <functional>
#include <string>

class CDeviceNode;
class CTBoxBitMap;

// The node under a canvas point: the tree is walked depth first, each node before its pipe and
// its pipe before its children; besides a node's box, the zones to its left hit Y-branch joints
// and indoor units (two further zones of heat-recovery units). Null on empty canvas.
CDeviceNode* HitTestNode(CDeviceNode* pRoot, int x, int y, bool bHeatRecovery);

// Pipes, switch boxes and the hot-water devices have no context menu; nor does empty canvas.
bool HasContextMenu(const CDeviceNode* pHit);

// Whether a node may be dragged out of the view (anything placed; not an outlet, nor a root
// with an outlet still empty).
bool CanStartDrag(const CDeviceNode* pHit);

enum EDropEffect { DROPEFFECT_NONE = 0, DROPEFFECT_COPY = 1, DROPEFFECT_MOVE = 2 };

// The answer to a drag over pTarget: a palette tool (pTool) or a node dragged inside the view
// (pDragSource). Drops go onto empty outlets only, onto header outlets only indoor units, and a
// palette indoor unit only when the catalogue offers its type.
EDropEffect DragOverEffect(const CDeviceNode* pTarget, const CTBoxBitMap* pTool, const CDeviceNode* pDragSource,
                           bool bCtrl, bool bAlt, const std::function<bool(const std::string&)>& isTypeAvailable);
