#pragma once
// Undo and redo of one subsystem: an ordered list of executed commands, the position of the last
// command in effect and the flag telling that everything has been undone.
#include <cstddef>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

// What a command did, for the "Undo: …" and "Redo: …" tips: the kind of edit and the names it
// concerns (the front end words it in its language).
enum class EEditKind { None, AddJoint, AddUnit, Insert, Replace, Delete, Cut, Paste, Edit, Rename, Propose };
struct CEditLabel {
    EEditKind m_kind = EEditKind::None;
    std::string m_strName;     // the node the edit concerns (the new node for an addition)
    std::string m_strNewName;  // a rename's new name
};

// Base of every undoable command. Execute runs a command the first time and on redo; Unexecute undoes it.
class CUndoCmd {
public:
    virtual ~CUndoCmd() = default;
    virtual void Execute() = 0;
    virtual void Unexecute() = 0;
    // Memory the command keeps for undo and redo, not counting what seen already holds (commands
    // may share what they keep).
    virtual size_t MemoryBytes(std::unordered_set<const void*>& /*seen*/) const { return 0; }

    CEditLabel m_label;
};

class CCommandHistory {
public:
    // Discards every command after the current position, appends the command and makes it current.
    void Push(std::unique_ptr<CUndoCmd> pCmd);
    // Steps back over the current command and undoes it; nothing when there is nothing to undo.
    bool Undo();
    // Re-executes the command after the current position; nothing when there is none.
    bool Redo();
    bool CanUndo() const { return !m_cmdList.empty() && !(m_nCurrent < 0 && m_bAllUndone); }
    bool CanRedo() const;
    // What Undo would take back and Redo bring again; null when there is nothing.
    const CEditLabel* UndoLabel() const;
    const CEditLabel* RedoLabel() const;
    void Clear();

    size_t Count() const { return m_cmdList.size(); }
    int CurrentIndex() const { return m_nCurrent; }  // -1: none
    bool IsAllUndone() const { return m_bAllUndone; }
    // What the kept commands hold for undo and redo.
    size_t MemoryBytes() const;

private:
    std::vector<std::unique_ptr<CUndoCmd>> m_cmdList;
    int m_nCurrent = -1;
    bool m_bAllUndone = true;
};
