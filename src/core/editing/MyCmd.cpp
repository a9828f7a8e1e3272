/*
 * Execute records the outside values and a copy of the selected subtree, runs the action, then
 * records both again. Undo and redo go through Restore. Restore puts back the outside values,
 * replays the re-stacking moves, swaps the kept copy into the live tree by node id and carries
 * unit renames along.
 */
#include "editing/MyCmd.h"

#include <map>

#include "document/VeliskDoc.h"
#include "editing/DiagramEditor.h"
#include "editing/EditActions.h"
#include "model/AirConditionSystem.h"
#include "model/DeviceNode.h"
#include "model/SubAirConditionSystem.h"


namespace {
// Nodes restored from a snapshot carry the subsystem's name of that time; a rename outside the
// history (System > Modify) must not come back with them.
void ReplaceSubsystemName(CDeviceNode& node, const std::string& strOld, const std::string& strNew) {
    if (node.m_strSubsystem == strOld) node.m_strSubsystem = strNew;
    if (node.m_pPipe && node.m_pPipe->m_strSubsystem == strOld) node.m_pPipe->m_strSubsystem = strNew;
    for (const auto& child : node.m_childList) ReplaceSubsystemName(*child, strOld, strNew);
}

// Maps node id to name for the live subtree about to be replaced, so CarryRenames can compare it
// with the restored names.
void CollectNames(const CDeviceNode& node, std::map<int, std::string>& names) {
    names[node.m_nNodeId] = node.m_strName;
    for (const auto& child : node.m_childList) CollectNames(*child, names);
}

// A unit that comes back under another name (undoing or redoing a rename) takes the lists that know
// it by name along, as the rename itself did.
void CarryRenames(CVeliskDoc& doc, const CDeviceNode& node, const std::string& strSubsystem,
                  const std::map<int, std::string>& namesBefore) {
    auto it = namesBefore.find(node.m_nNodeId);
    if (it != namesBefore.end() && !node.m_strName.empty()) CarryUnitRename(doc, strSubsystem, it->second, node.m_strName);
    for (const auto& child : node.m_childList) CarryRenames(doc, *child, strSubsystem, namesBefore);
}
}  // namespace

CMyCmd::~CMyCmd() = default;

CDeviceNode* CMyCmd::Selected() const { return m_editor.Selected(); }

void CMyCmd::Select(CDeviceNode* pNode) { m_editor.Select(pNode); }

CMyCmd::COutside CMyCmd::CaptureOutside() const {
    COutside o;
    if (CSubAirConditionSystem* sub = m_editor.Subsystem()) {
        o.m_bSubsystemModified = sub->m_bModified;
        o.m_nFuncType = sub->m_nFuncType;
        o.m_strSubsystem = sub->m_strName;
        if (sub->m_pRoot) {
            o.m_bRootReselect = sub->m_pRoot->m_bReselect;
            o.m_bRootHotWater = sub->m_pRoot->m_pControlInfo->m_bFlag;
        }
    }
    const CVeliskDoc& doc = m_editor.Document();
    o.m_nNextIduNo = doc.m_nNextIduNo;
    o.m_nNextBranchNo = doc.m_nNextBranchNo;
    o.m_nNextChsNo = doc.m_nNextChsNo;
    return o;
}

void CMyCmd::ApplyOutside(const COutside& to, const COutside& from) const {
    // Only what nothing else has changed since: a counter another subsystem moved on stays, so
    // names never repeat.
    auto put = [](int& value, int nTo, int nFrom) {
        // For example, if the first run moved the indoor counter from 5 to 6 and another subsystem
        // has since taken it to 7, undo finds 7 rather than 6 and leaves it.
        if (value == nFrom) value = nTo;
    };
    CVeliskDoc& doc = m_editor.Document();
    if (CSubAirConditionSystem* sub = m_editor.Subsystem()) {
        put(sub->m_bModified, to.m_bSubsystemModified, from.m_bSubsystemModified);
        put(sub->m_nFuncType, to.m_nFuncType, from.m_nFuncType);
        if (sub->m_pRoot) {
            put(sub->m_pRoot->m_bReselect, to.m_bRootReselect, from.m_bRootReselect);
            // Handled apart because put takes an int and this flag is a bool.
            bool& bHotWater = sub->m_pRoot->m_pControlInfo->m_bFlag;
            if (bHotWater == from.m_bRootHotWater) bHotWater = to.m_bRootHotWater;
        }
        // The name goes back unless another subsystem has taken it meanwhile.
        if (to.m_strSubsystem != from.m_strSubsystem && sub->m_strName == from.m_strSubsystem &&
            !doc.GetSystemList()->FindSubsystem(to.m_strSubsystem))
            RenameSubsystemEverywhere(doc, from.m_strSubsystem, to.m_strSubsystem);
    }
    put(doc.m_nNextIduNo, to.m_nNextIduNo, from.m_nNextIduNo);
    put(doc.m_nNextBranchNo, to.m_nNextBranchNo, from.m_nNextBranchNo);
    put(doc.m_nNextChsNo, to.m_nNextChsNo, from.m_nNextChsNo);
}

void CMyCmd::Execute() {
    if (HasRun()) {
        Perform(true);
        return;
    }
    // With nothing selected nothing is recorded, so HasRun stays false and undo does nothing.
    CDeviceNode* selected = Selected();
    if (!selected) return;
    m_nSelectedId = selected->m_nNodeId;
    m_outsideBefore = CaptureOutside();
    m_pTarget = selected;
    // The before-copy reuses unchanged parts of the previous command's after-copy. The action may
    // still move it to the parent through SnapshotParent.
    m_pBefore = CNodeSnapshot::Take(*selected, m_editor.LastSnapshot());
    Perform(false);
    // An outlet re-stacked early may have travelled on with an outer one: keep where it ended.
    if (CSubAirConditionSystem* sub = m_editor.Subsystem(); sub && sub->m_pRoot) {
        for (CLayoutMove& move : m_layout)
            if (const CDeviceNode* node = sub->m_pRoot->FindById(move.m_nNodeId)) move.m_nTopAfter = node->m_rcNode.top;
    }
    // Taken with the before-copy as hint, so subtrees the action left alone are shared rather than
    // copied.
    m_pAfter = CNodeSnapshot::Take(*m_pTarget, m_pBefore);
    // The next command's before-copy is taken against this one.
    m_editor.SetLastSnapshot(m_pAfter);
    m_outsideAfter = CaptureOutside();
    // When the action leaves nothing selected, redo selects the top node of the copied subtree.
    m_nSelectedAfterId = Selected() ? Selected()->m_nNodeId : m_pTarget->m_nNodeId;
    // The live pointer is used only during the first run; redo and undo find nodes by id.
    m_pTarget = nullptr;
    m_editor.Changed();
}

void CMyCmd::Perform(bool bReplay) {
    if (bReplay)
        Restore(*m_pAfter, m_outsideAfter, m_outsideBefore, m_nSelectedAfterId, false, RestackOnRedo());
    else
        Action();
}

void CMyCmd::Unexecute() { Revert(); }

void CMyCmd::Revert() {
    if (!HasRun()) return;
    Restore(*m_pBefore, m_outsideBefore, m_outsideAfter, m_nSelectedId, true, RestackOnUndo());
}

void CMyCmd::Restore(const CNodeSnapshot& snapshot, const COutside& to, const COutside& from, int nSelectId, bool bUndo,
                     bool bRestack) {
    CSubAirConditionSystem* sub = m_editor.Subsystem();
    // Nothing happens when the subsystem has no root or the copied node's id is not in the live
    // tree.
    if (!sub || !sub->m_pRoot || !sub->m_pRoot->FindById(snapshot.Id())) return;
    ApplyOutside(to, from);
    // Outer outlets first, the copied subtree last: it carries its own exact places.
    if (bRestack) ReplayLayout(*sub->m_pRoot, m_layout, bUndo);
    std::map<int, std::string> namesBefore;
    // Names are read before the restore replaces these nodes.
    CollectNames(*sub->m_pRoot->FindById(snapshot.Id()), namesBefore);
    CDeviceNode* restored = sub->RestoreSnapshot(*snapshot.Materialize());
    // The copy carries the subsystem's name from when it was taken. After ApplyOutside the live
    // name may differ, and the restored nodes take the live one.
    if (restored && sub->m_strName != to.m_strSubsystem) ReplaceSubsystemName(*restored, to.m_strSubsystem, sub->m_strName);
    if (restored) CarryRenames(m_editor.Document(), *restored, sub->m_strName, namesBefore);
    // Selection goes by id; when that node is gone, the restored node is selected.
    CDeviceNode* select = sub->m_pRoot->FindById(nSelectId);
    Select(select ? select : restored);
    m_editor.Changed();
}

void CMyCmd::SnapshotParent() {
    // Works only during the first run, while m_pTarget points at the live node. The earlier
    // before-copy is replaced by one of the parent's subtree.
    if (!m_pTarget || !m_pTarget->m_pParent) return;
    m_pTarget = m_pTarget->m_pParent;
    m_pBefore = CNodeSnapshot::Take(*m_pTarget, m_editor.LastSnapshot());
}

// The caller passes the same seen set across copies, so parts several copies hold are counted
// once.
size_t CMyCmd::MemoryBytes(std::unordered_set<const void*>& seen) const {
    size_t n = sizeof(*this) + m_layout.capacity() * sizeof(CLayoutMove);
    if (m_pBefore) m_pBefore->CountBytes(seen, n);
    if (m_pAfter) m_pAfter->CountBytes(seen, n);
    return n;
}
