#pragma once
// The adapter-board dialog: a subsystem chosen in the combo, the grid of its indoor units against
// its boards, the check of the assignments with its message lines, and the pending assignments
// that OK stores. Opened for every subsystem from the main window, or for the current subsystem
// only after the outdoor dialog confirms a model with several boards.
#include <map>
#include <string>
#include <vector>

#include "monitoring/IdusAssignSystem.h"

class CEngineContext;
class CAirConditionSystem;
class CSubAirConditionSystem;
class CVeliskDoc;

enum class EIdusAssignMode { AllSubsystems, CurrentSubsystem };

class CIdusAssignDlgModel {
public:
    CIdusAssignDlgModel(CEngineContext& context, CVeliskDoc& doc, EIdusAssignMode mode = EIdusAssignMode::AllSubsystems);

    // ---- texts of the window ----
    std::string Caption() const { return Text(100); }
    std::string SubsystemLabel() const { return Text(101); }
    std::string CheckText() const { return Text(102); }
    std::string MessagesLabel() const { return Text(103); }
    std::string UnitsColumnTitle() const { return Text(261); }
    std::string OkText() const { return Text(74); }
    std::string CancelText() const { return Text(75); }

    EIdusAssignMode Mode() const { return m_mode; }
    // The subsystem names of the combo and the entry shown (-1 when there is none).
    const std::vector<std::string>& Entries() const { return m_entries; }
    int Shown() const { return m_nShown; }
    // The grid of the shown subsystem: rows its indoor units, columns 1.. its boards.
    const CIdusAssignGrid& Grid() const { return m_grid; }
    bool IsAssigned(int nRow, int nColumn) const { return m_grid.IsAssigned(nRow, nColumn); }
    // The lines of the message list.
    const std::vector<std::string>& Messages() const { return m_messages; }
    const std::map<std::string, CBoardAssignment>& Pending() const { return m_pending; }

    // A click on a board cell; a seventeenth unit on a board is refused (language text 269 shown).
    // False when refused.
    bool ClickCell(int nRow, int nColumn);
    // The check button: the grid is committed, then the assignments are checked and listed.
    void Check();
    // Another combo entry: the grid is committed and the entry's subsystem shown.
    void SelectEntry(int nEntry);
    // OK: the grid is committed and every pending assignment replaces its subsystem's stored one.
    // (Cancel simply drops the model: the pending assignments go with it.)
    void OnOK();

private:
    const std::string& Text(int n) const;
    CSubAirConditionSystem* ShownSubsystem() const;
    void FillGrid();
    void Commit();
    // Checks the listed subsystems (pending assignments first when bPending) and lists the messages.
    void CheckAndList(bool bPending);

    CEngineContext& m_context;
    CAirConditionSystem& m_list;
    EIdusAssignMode m_mode;
    std::vector<std::string> m_entries;
    int m_nShown = -1;
    CIdusAssignGrid m_grid;
    std::map<std::string, CBoardAssignment> m_pending;
    std::vector<std::string> m_messages;
};
