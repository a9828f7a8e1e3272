#pragma once
// Base of every undoable edit of a subsystem's tree. The first run keeps a copy of the changed
// subtree before and after the action; undo and redo copy one of them back into the live tree.
// What lies outside that subtree and the action changes too (outlets moved by re-stacking, the
// outdoor unit's re-selection mark and hot-water confirmation, the subsystem's changed mark and
// name, the naming counters) is kept beside the copies, so undo gives exactly the state before and
// redo exactly the state after.
#include <memory>
#include <string>

#include "diagram/DiagramLayout.h"
#include "editing/NodeSnapshot.h"
#include "model/CommandHistory.h"

class CDeviceNode;
class CDiagramEditor;

class CMyCmd : public CUndoCmd {
public:
    explicit CMyCmd(CDiagramEditor& editor) : m_editor(editor) {}
    ~CMyCmd() override;

    // First run (or redo, once both copies exist).
    void Execute() override;
    // Undo: Revert.
    void Unexecute() override;

    // Both copies exist: the command has run on a selected node.
    bool HasRun() const { return m_pBefore && m_pAfter; }
    // Memory the kept copies take (for the history's footprint).
    size_t MemoryBytes(std::unordered_set<const void*>& seen) const override;

protected:
    // Redo restores the after-copy; the first run does the class's action.
    virtual void Perform(bool bReplay);
    virtual void Revert();
    virtual void Action() = 0;
    // Whether the outlets moved by re-stacking go back to their places on redo and undo.
    virtual bool RestackOnRedo() const { return true; }
    virtual bool RestackOnUndo() const { return true; }

    // Called by an action that replaces or removes the selected node before it changes anything:
    // the copies are taken of the parent's subtree instead.
    void SnapshotParent();
    CDeviceNode* Selected() const;
    void Select(CDeviceNode* pNode);

    CDiagramEditor& m_editor;
    CLayoutLog m_layout;  // moves made by re-stacking in the first run

private:
    // Everything the command changes outside the copied subtree.
    struct COutside {
        int m_bRootReselect = 0;
        bool m_bRootHotWater = false;  // the hot-water dialog of a generator confirms on its outdoor unit
        int m_bSubsystemModified = 0;
        int m_nFuncType = 0;  // confirming an outdoor model sets the subsystem's
        int m_nNextIduNo = 0;
        int m_nNextBranchNo = 0;
        int m_nNextChsNo = 0;
        std::string m_strSubsystem;  // the outdoor dialog may rename the subsystem
    };
    COutside CaptureOutside() const;
    void ApplyOutside(const COutside& to, const COutside& from) const;
    void Restore(const CNodeSnapshot& snapshot, const COutside& to, const COutside& from, int nSelectId, bool bUndo,
                 bool bRestack);

    std::shared_ptr<const CNodeSnapshot> m_pBefore;
    std::shared_ptr<const CNodeSnapshot> m_pAfter;
    CDeviceNode* m_pTarget = nullptr;  // live node whose subtree is copied (first run only)
    COutside m_outsideBefore;
    COutside m_outsideAfter;
    int m_nSelectedId = 0;       // the node selected before the first run
    int m_nSelectedAfterId = 0;  // and after it
};
