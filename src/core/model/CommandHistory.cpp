/*
 * Keeps a linear undo history: Push cuts off whatever lies after the current command and appends
 * the new one, Undo runs the current command's Unexecute and steps back, and Redo steps forward
 * and runs Execute. m_nCurrent indexes the last command in effect, and m_bAllUndone marks the
 * position before the first command.
 */
#include "model/CommandHistory.h"

void CCommandHistory::Push(std::unique_ptr<CUndoCmd> pCmd) {
    if (!pCmd) return;
    // With three commands and index 1 current, keep is 2, so the old third command is dropped and
    // the pushed one becomes index 2.
    size_t keep = m_nCurrent < 0 ? 0 : static_cast<size_t>(m_nCurrent) + 1;
    if (m_bAllUndone) {
        keep = 0;
        m_bAllUndone = false;
    }
    m_cmdList.resize(keep);
    m_cmdList.push_back(std::move(pCmd));
    m_nCurrent = static_cast<int>(m_cmdList.size()) - 1;
}

bool CCommandHistory::Undo() {
    if (!CanUndo() || m_nCurrent < 0) return false;
    CUndoCmd* pCmd = m_cmdList[static_cast<size_t>(m_nCurrent)].get();
    // The position moves before Unexecute runs, so CurrentIndex already reports the command as
    // undone while it is being taken back.
    --m_nCurrent;
    pCmd->Unexecute();
    if (m_nCurrent < 0) m_bAllUndone = true;
    return true;
}

bool CCommandHistory::CanRedo() const {
    if (m_cmdList.empty()) return false;
    size_t next = m_bAllUndone ? 0 : static_cast<size_t>(m_nCurrent + 1);
    return next < m_cmdList.size();
}

bool CCommandHistory::Redo() {
    if (!CanRedo()) return false;
    int next = m_bAllUndone ? 0 : m_nCurrent + 1;
    m_nCurrent = next;
    m_cmdList[static_cast<size_t>(next)]->Execute();
    m_bAllUndone = false;
    return true;
}

const CEditLabel* CCommandHistory::UndoLabel() const {
    if (!CanUndo() || m_nCurrent < 0) return nullptr;
    return &m_cmdList[static_cast<size_t>(m_nCurrent)]->m_label;
}

const CEditLabel* CCommandHistory::RedoLabel() const {
    if (!CanRedo()) return nullptr;
    return &m_cmdList[static_cast<size_t>(m_bAllUndone ? 0 : m_nCurrent + 1)]->m_label;
}

void CCommandHistory::Clear() {
    m_cmdList.clear();
    m_nCurrent = -1;
    m_bAllUndone = true;
}

size_t CCommandHistory::MemoryBytes() const {
    // The vector's pointer storage plus each command's share; the shared seen set makes data that
    // several commands hold count once.
    size_t n = m_cmdList.capacity() * sizeof(m_cmdList[0]);
    std::unordered_set<const void*> seen;
    for (const auto& cmd : m_cmdList) n += cmd->MemoryBytes(seen);
    return n;
}
