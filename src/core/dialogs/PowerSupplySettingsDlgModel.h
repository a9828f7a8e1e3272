#pragma once
// What the electrical configuration dialog shows and checks: per subsystem, the single-phase
// indoor units with their conductor and the three-phase units. It edits a working copy of the
// power-supply settings; only OK writes the copy back, Cancel drops it.
#include <string>
#include <vector>

#include "electrical/PowerSystem.h"

class CEngineContext;

struct CElectricRow {
    std::string m_strUnit;
    std::string m_strModel;
    std::string m_strPhase;  // single-phase list only
};

class CPowerSupplySettingsDlgModel {
public:
    CPowerSupplySettingsDlgModel(CEngineContext& context, CPowerSystem& power, const std::string& strCurSubsystem);

    // ---- texts of the window ----
    std::string Caption() const { return Text(63); }
    std::string SubsystemLabel() const { return Text(101); }
    std::string SinglePhaseLabel() const { return Text(207); }
    std::string ThreePhaseLabel() const { return Text(203); }
    std::string HintLabel() const { return Text(327); }
    std::string OkText() const { return Text(74); }
    std::string CancelText() const { return Text(75); }
    std::vector<std::string> SinglePhaseColumns() const { return {Text(207), Text(186), Text(204)}; }
    std::vector<std::string> ThreePhaseColumns() const { return {Text(203), Text(186)}; }
    static std::vector<std::string> PhaseChoices() { return {"L1", "L2", "L3"}; }

    // ---- subsystem chooser ----
    std::vector<std::string> SubsystemNames() const;
    int CurrentSubsystem() const { return m_nCurrent; }
    void SelectSubsystem(int nIndex);

    // ---- the two lists of the chosen subsystem ----
    std::vector<CElectricRow> SinglePhaseRows() const;
    std::vector<CElectricRow> ThreePhaseRows() const;

    // L1 / L2 / L3 radio: the phase of every given row of the single-phase list.
    void SetPhaseOfRows(const std::vector<int>& rows, const std::string& strPhase);
    // Double-click on a cell of the single-phase list: true when the in-place chooser opens (last
    // column of a row whose unit needs a conductor). Leaving the chooser stores its text.
    bool BeginChoose(int nRow, int nColumn);
    int EditedRow() const { return m_nEditRow; }
    const std::string& ChooserText() const { return m_strPending; }
    void SetChooserText(const std::string& strPhase) { m_strPending = strPhase; }
    void LeaveChooser();

    // OK: takes over a pending chooser edit, then checks every subsystem with three-phase units is
    // fully assigned. False: language text 205 shown, nothing written. True: the copy is written.
    bool OnOK();
    bool Validate() const;

    const std::vector<CSubsystemElectricSettings>& WorkingCopy() const { return m_copy; }

private:
    const std::string& Text(int n) const;
    CSubsystemElectricSettings* Current();
    const CSubsystemElectricSettings* Current() const;
    std::string ModelOf(const CSubsystemElectricSettings& entry, const std::string& strUnit) const;

    CEngineContext& m_context;
    CPowerSystem& m_power;
    std::vector<CSubsystemElectricSettings> m_copy;
    int m_nCurrent = -1;
    int m_nEditRow = -1;
    std::string m_strPending;
};
