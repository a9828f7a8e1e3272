#pragma once
// One refrigerant subsystem: an outdoor unit (or module combination) with its tree, its adapter-board
// assignment and its own undo history.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/CommandHistory.h"
#include "model/DeviceNode.h"
#include "model/Rect.h"

class CAirConditionSystem;
class CTreeDocument;

class CSubAirConditionSystem {
public:
    CSubAirConditionSystem(CAirConditionSystem* pList, std::string strName);
    ~CSubAirConditionSystem();
    CSubAirConditionSystem(const CSubAirConditionSystem&) = delete;
    CSubAirConditionSystem& operator=(const CSubAirConditionSystem&) = delete;

    // The box of the root of a new subsystem.
    static constexpr CRect kRootRect{8, 24, 188, 134};

    CAirConditionSystem* m_pList = nullptr;
    std::unique_ptr<CDeviceNode> m_pRoot;
    CTreeDocument* m_pDocument = nullptr;
    int m_nFuncType = 4;
    std::string m_strName;
    int m_bModified = 0;
    // Board name → names of the indoor units that board serves; empty: not assigned yet.
    std::map<std::string, std::vector<std::string>> m_mapBoardAssign;
    CCommandHistory m_history;  // not stored

    // Makes the outdoor root in the box: named "<name>_ODU", codes from the list, name and code registered.
    // A code that cannot be registered shows an error; the root stays.
    CDeviceNode* CreateRoot(const CRect& rc = kRootRect);

    // Adapter boards the outdoor side provides (0 without a known model).
    int TotalBoardCount() const;
    bool HasAdapterBoards() const;

    // Undo and redo: the live node with the snapshot's id takes the snapshot's values and subtree, and the
    // name register follows. nullptr when no node of the tree has that id any more.
    CDeviceNode* RestoreSnapshot(const CDeviceNode& snapshot);

    // Indoor units of the tree, in pre-order.
    std::vector<CDeviceNode*> GetIDUs() const;
    void SetModified() { m_bModified = 1; }
};
