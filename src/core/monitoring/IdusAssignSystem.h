#pragma once
// Adapter-board assignment of indoor units: board names of a subsystem's outdoor side, the check
// of an assignment with its problem entries and messages, the default assignment, and the grid
// model the assignment dialog edits.
#include <map>
#include <string>
#include <vector>

class CAirConditionSystem;
class CSubAirConditionSystem;
class CModelContext;

// Board name → indoor units on that board (the subsystem's stored form).
using CBoardAssignment = std::map<std::string, std::vector<std::string>>;

enum EBoardCheckFlag {
    BOARD_UNIT_MISSING = 1,  // an indoor unit of the tree is on no board
    BOARD_UNIT_UNKNOWN = 2,  // a listed name is not an indoor unit of the tree
    BOARD_COUNT_CHANGED = 4, // the outdoor side changed since the assignment
    BOARD_NOT_ASSIGNED = 8,
};

struct CBoardCheckEntry {
    std::string m_strSubsystem;
    std::string m_strKind;             // "subsystem", "connboardchange", or "" for unit problems
    std::vector<std::string> m_units;  // the offending names of a unit problem
};

class CIdusAssignSystem {
public:
    static constexpr int kUnitsPerBoard = 16;

    explicit CIdusAssignSystem(CAirConditionSystem* pSystemList = nullptr) : m_pSystemList(pSystemList) {}
    virtual ~CIdusAssignSystem() = default;

    CAirConditionSystem* m_pSystemList = nullptr;

    // Board names: CB0, CB1 … for a single unit; "<unit>__CB<j>" per module of a combination.
    static std::vector<std::string> BoardNames(const CSubAirConditionSystem& sub);
    // Flags of one subsystem's assignment; problem entries are appended.
    static int CheckBoardAssignment(const CSubAirConditionSystem& sub, const CBoardAssignment& assignment,
                                    std::vector<CBoardCheckEntry>& entries);
    // Every subsystem with its stored assignment; the OR of all flags.
    int CheckAll(std::vector<CBoardCheckEntry>* pEntries = nullptr) const;
    // The lines of the message list, in the dialog's order.
    static std::vector<std::string> MessageLines(const std::vector<CBoardCheckEntry>& entries, CModelContext& context);
    // Units in tree order fill the boards from the first, 16 each; the rest stay unassigned.
    static CBoardAssignment DefaultAssignment(const std::vector<std::string>& boards, const std::vector<std::string>& units);
    // The same for a subsystem's own boards and indoor units.
    static CBoardAssignment DefaultAssignment(const CSubAirConditionSystem& sub);
    // Output gate 5: true when no flag is set, else language text 270 is shown.
    bool PassOutputGate(CModelContext& context) const;
};

// The grid of the assignment dialog for one subsystem: rows are its indoor units, columns 1..n its
// boards; a row sits in at most one column.
class CIdusAssignGrid {
public:
    void Fill(const CSubAirConditionSystem& sub, const CBoardAssignment* pPending);
    void Load(const CBoardAssignment& assignment);
    // A click on a board cell (column ≥ 1). False when it was refused (language text 269 due).
    bool Click(int nRow, int nColumn);
    CBoardAssignment Commit() const;
    bool IsAssigned(int nRow, int nColumn) const;

    std::vector<std::string> m_columns;        // board names (column i+1)
    std::vector<std::string> m_rows;           // indoor-unit names
    std::map<int, int> m_mapCells;             // row → column
    bool m_bLastAssigned = false;
};
