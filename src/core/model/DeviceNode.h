#pragma once
// One node of a refrigerant subsystem's tree: the outdoor unit (root), branch joints and headers,
// cool/heat switch boxes, indoor units, empty outlets and the hot-water devices. The connection to
// the parent is itself a node of kind NODE_PIPE owned by the child.
#include <memory>
#include <string>
#include <vector>

#include "model/ControlUnitInfo.h"
#include "model/DeviceBranchInfo.h"
#include "model/ModuleConnection.h"
#include "model/Rect.h"

class CTreeDocument;
class CAirConditionSystem;
class CDeviceODUInfo;
class CSelectorLogic;

// Node kinds; the numbers are stored in project files.
enum ENodeKind {
    NODE_ODU = 0,        // outdoor unit or module combination, always the root
    NODE_IDU = 1,        // indoor unit
    NODE_PIPE = 2,       // the pipe owned by another node
    NODE_BRANCH2 = 3,    // branch joint with 2 outlets
    NODE_HEADER4 = 4,    // branch header with 4 outlets
    NODE_HEADER10 = 5,   // branch header with 10 outlets
    NODE_EMPTY = 6,      // empty outlet, the kind of every new node
    NODE_CHS = 7,        // cool/heat switch box (heat-recovery systems)
    NODE_HYDROBOX = 8,   // hot-water generator
    NODE_WATERTANK = 9,  // water tank
};

// Where a node's own text goes; the rectangle is in diagram coordinates.
enum class ENodeTextPlace { UpperLabel, LowerLabel, PipeUpper, PipeLower, ChsUpper, ChsLower, Extra };

struct CNodeText {
    std::string m_strText;
    CRect m_rc;
    ENodeTextPlace m_place = ENodeTextPlace::UpperLabel;
    bool m_bRed = false;  // an indoor unit's model while it waits for re-selection
};

class CDeviceNode {
public:
    // A bare node (kind 6, no pipe, no parent); used for snapshots and by the file reader.
    explicit CDeviceNode(CTreeDocument* pDocument = nullptr);
    // A new node under a parent: takes the parent's subsystem name, gets a pipe when bHasPipe,
    // starts as an empty outlet and gets its label rectangles.
    CDeviceNode(CTreeDocument* pDocument, CDeviceNode* pParent, const CRect& rcNode, bool bHasPipe);
    virtual ~CDeviceNode();
    CDeviceNode(const CDeviceNode&) = delete;
    CDeviceNode& operator=(const CDeviceNode&) = delete;

    // An outdoor root in the given box with its first empty outlet (and, in the hot-water series,
    // its hot-water generator). The caller names it and fills its codes.
    static std::unique_ptr<CDeviceNode> CreateOutdoorRoot(CTreeDocument* pDocument, const CRect& rcNode,
                                                          const std::string& strSubsystem);

    // ---- members, in the order the project file knows them ----
    int m_nNodeId;
    CDeviceNode* m_pParent = nullptr;
    int m_bReselect = 1;
    CRect m_rcTopLabel;
    CRect m_rcBottomLabel;
    CRect m_rcSideLabel;
    int m_bHasPipe = 0;
    int m_bNoFrame = 0;
    CRect m_rcNode;
    double m_dHeightDiff = 0.0;  // + : outdoor unit installed below the indoor unit
    int m_nKind = NODE_EMPTY;
    std::vector<std::unique_ptr<CDeviceNode>> m_childList;  // outlets in drawing and walking order
    double m_dEquivLength = 0.0;
    double m_dLoad = 0.0;
    int m_nPreserved1 = 0;  // two 16-bit values kept from project files
    int m_nPreserved2 = 0;
    std::string m_strType;
    std::unique_ptr<CDeviceNode> m_pPipe;
    int m_nBitmapId = -1;
    std::string m_strName;
    std::string m_strSubsystem;
    double m_dArea = 0.0;
    std::string m_strRoom;
    double m_dLength = 0.0;  // pipe nodes only
    int m_nElbows = 0;       // pipe nodes only
    double m_dDia1 = 0.0;    // pipe nodes only: gas diameter, mm
    double m_dDia2 = 0.0;    // pipe nodes only: liquid diameter, mm
    CTreeDocument* m_pDocument = nullptr;
    std::unique_ptr<CDeviceBranchInfo> m_pBranchInfo;  // kinds 3, 4, 5
    CSelectorLogic* m_pSelector = nullptr;
    std::unique_ptr<CControlUnitInfo> m_pControlInfo;  // never null
    int m_nSelectMode = 0;      // indoor units: 0 by area, 1 by load
    double m_dDia3 = 0.0;       // pipe nodes only: third diameter of three-pipe systems, mm
    double m_dChsDia1 = 0.0;    // heat recovery: switch box to unit, gas, mm
    double m_dChsDia2 = 0.0;    // heat recovery: switch box to unit, liquid, mm
    double m_dChsLength = 0.0;  // heat recovery: switch box to unit, m
    int m_nChsElbows = 0;
    // Outdoor root of a module combination: one record per module, in module order. Derived from the
    // catalogue, so never stored in the project file.
    std::vector<CModuleConnection> m_moduleConnectionList;

    // ---- accessors ----
    const std::string& GetType() const { return m_strType; }
    void SetType(const std::string& s) { m_strType = s; }
    const std::string& GetName() const { return m_strName; }
    void SetName(const std::string& s) { m_strName = s; }  // plain; RenameNode keeps the register in step
    const std::string& GetSubsystem() const { return m_strSubsystem; }
    void SetSubsystem(const std::string& s) { m_strSubsystem = s; }
    const std::string& GetRoom() const { return m_strRoom; }
    void SetRoom(const std::string& s) { m_strRoom = s; }
    const std::string& GetModel() const { return m_pControlInfo->m_strModel; }
    void SetModel(const std::string& s) { m_pControlInfo->m_strModel = s; }
    const std::string& GetAddress() const { return m_pControlInfo->m_strAddress; }
    void SetAddress(const std::string& s) { m_pControlInfo->m_strAddress = s; }
    const std::string& GetSystemCode() const { return m_pControlInfo->m_strSystemCode; }
    void SetSystemCode(const std::string& s) { m_pControlInfo->m_strSystemCode = s; }
    const std::string& GetUnitCode() const { return m_pControlInfo->m_strUnitCode; }
    void SetUnitCode(const std::string& s) { m_pControlInfo->m_strUnitCode = s; }

    // Pipe values follow the pipe rule: a pipe's own, an outdoor unit's first child's pipe, else m_pPipe.
    // A node without a pipe (or an outdoor unit without outlets) reads 0 and ignores writes.
    double GetLength() const;
    void SetLength(double dLength);
    int GetElbows() const;
    void SetElbows(int nElbows);
    void GetDiameters(double& dDia1, double& dDia2) const;
    void SetDiameters(double dDia1, double dDia2);
    double GetDia3() const;
    void SetDia3(double dDia3);
    // The node holding this node's pipe values, or nullptr.
    CDeviceNode* PipeNode();
    const CDeviceNode* PipeNode() const;

    // ---- queries ----
    int CountIDUs() const;
    bool Contains(const CDeviceNode* pNode) const;
    CDeviceNode* FindByName(const std::string& strName);
    // The node with that id in the subtree, pipes included.
    CDeviceNode* FindById(int nNodeId);
    // Pre-order successor of pNode within this subtree (pNode itself when it is the last).
    CDeviceNode* NextAfter(CDeviceNode* pNode);
    // Flags the indoor units of the subtree (this node gets bFlag, all below 1) and the outdoor root.
    void MarkReselect(int bFlag);
    bool HasEmptyOutlet() const;
    CDeviceNode* GetRoot();
    bool IsHeatRecovery() const;
    // Index of a child in the list, -1 when it is not a child.
    int IndexOfChild(const CDeviceNode* pChild) const;

    // ---- tree operations ----
    // Gives the node its pipe (kind 2, named "pipe", the strip left of the box).
    void CreatePipe();
    // Back to an empty outlet: kind 6, values, control data, pipe values and branch data cleared.
    void ResetToEmpty();
    // Turns an empty outlet into a joint or header (kind 3, 4 or 5) with 2, 4 or 10 new outlets;
    // named strName, or "<subsystem>_Branch<n>" from the document's branch counter; registered.
    void MakeBranch(int nKind, int nBitmapId, const std::string& strName = "");
    // Turns an empty outlet into an indoor unit: children dropped, named strName or
    // "<subsystem>_IDU<n>" from the document's counter, registered, equivalent length stored.
    void MakeIDU(const std::string& strName, double dEquivLength);
    // Heat recovery: moves the unit 100 to the right (pipe stays; not when bShiftUnit is false, for a
    // unit that already stands there) and gives it a switch box "Cool-Heat<n>" with the given model
    // as its child. Returns the box.
    CDeviceNode* AddSwitchBox(const std::string& strModel, bool bShiftUnit = true);
    // Appends a new empty outlet with a pipe in the given box.
    CDeviceNode* AddEmptyOutlet(const CRect& rcNode);
    // Deletes every descendant, releasing their names.
    void ClearChildren();
    // Deletes a child with its subtree, releasing the names. False when it is not a child.
    bool DeleteChild(CDeviceNode* pChild);
    // Detaches a child and hands it over (names stay registered).
    std::unique_ptr<CDeviceNode> TakeChild(CDeviceNode* pChild);
    // Renames the node and keeps the name register in step.
    void RenameNode(const std::string& strName);
    // Name register of the project: withdraw / enter the names of this subtree.
    void ReleaseSubtreeNames();
    void RegisterSubtreeNames();
    // Sets the subsystem name or the system code on every node of the subtree.
    void SetSubsystemOnTree(const std::string& strSubsystem);
    void SetSystemCodeOnTree(const std::string& strCode);

    // Snapshot copy: every value of src (id and box included), its pipe, control and branch data;
    // children are left alone. The node's own old name is released first.
    void CopyFrom(const CDeviceNode& src);
    // Whether CopyFrom(other) would leave this node as it is (children not compared).
    bool HasSameValues(const CDeviceNode& other) const;
    // Snapshot of a whole subtree: CopyFrom on this node and, recursively, fresh copies of the children.
    void DeepCopyFrom(const CDeviceNode& src);
    // Copy for paste and subsystem copies: this node takes src's values with a new unique name
    // ("%s#%d"), boxes shifted by (-dx, -dy), and fresh copies of src's children below it.
    void CopySubtreeFrom(const CDeviceNode& src, int dx, int dy);
    // First name "%s#%d" (k = 0, 1, …) of strSource that the name register does not hold.
    std::string MakeCopyName(const std::string& strSource) const;

    // Moves box, labels, pipe and every descendant; bKeepPipeLeft leaves this node's pipe 100 to the left.
    void MoveBy(int dx, int dy, bool bKeepPipeLeft = false);
    // Moves the box alone (pipe and children stay) sideways: a heat-recovery unit leaving or taking
    // its place right of its switch box.
    void ShiftBox(int dx);
    // Sets the box and recomputes the label rectangles.
    void SetRect(const CRect& rcNode);
    void UpdateLabels();

    // Pipe diameters as the diagram writes them: "D%.02f/D%.02f" (gas, liquid) or, in heat-recovery
    // projects, "D%.02f/D%.02f/D%.02f" (high-pressure gas, gas, liquid); in imperial mode the inch
    // texts in the same order, joined by ";".
    std::string PipeSizesText(const CPipeSizes& sizes) const;

    // The modules of the outdoor root's combination model in the order the root keeps them (the
    // order confirmed in the outdoor dialog); the record's catalogue order while it keeps none.
    std::vector<std::string> GetModuleOrder(const CDeviceODUInfo& record) const;

    // The texts the node draws for itself (then its pipe's), each with its rectangle.
    std::vector<CNodeText> GetNodeTexts() const;
    // Full path of the outdoor unit's picture, or "" when there is none on disk.
    std::string GetPicturePath() const;

    CAirConditionSystem* GetSystemList() const;

private:
    void InitCommon();
    void CopyValuesFrom(const CDeviceNode& src, bool bPipeValues);
    std::string PipeTextOf(const CDeviceNode& pipe) const;
};

// Ids of nodes created in this run; only uniqueness matters.
int NextNodeId();
