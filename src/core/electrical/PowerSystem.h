#pragma once
// Power-supply model of a project: for every subsystem, which indoor units are single-phase and on
// which conductor ("L1", "L2", "L3") each of them hangs, and which are three-phase. Single-phase
// units need a conductor only in subsystems that also have three-phase units.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/Archive.h"

class CTreeDocument;
class CAirConditionSystem;
class CSubAirConditionSystem;
class CPowerSystem;

class CSubsystemElectricSettings {
public:
    CSubAirConditionSystem* m_pSubsystem = nullptr;
    std::string m_strSubsystem;
    std::map<std::string, std::string, CUtf16Less> m_mapPhase;  // single-phase unit → conductor
    std::vector<std::string> m_listThreePhase;                  // three-phase units in tree order

    bool HasThreePhase() const { return !m_listThreePhase.empty(); }
};

// The electrical configuration dialog; the GUI implements it. DoModal edits the model and
// returns true when the user confirmed.
class CElectricalDialog {
public:
    virtual ~CElectricalDialog() = default;
    virtual bool DoModal(CPowerSystem& power) = 0;
};

class CPowerSystem {
public:
    // The document (for its flags and texts) and the subsystem list the model describes; either may be null.
    explicit CPowerSystem(CTreeDocument* pDocument = nullptr, CAirConditionSystem* pSystemList = nullptr)
        : m_pDocument(pDocument), m_pSystemList(pSystemList) {}
    virtual ~CPowerSystem();
    CPowerSystem(const CPowerSystem&) = delete;
    CPowerSystem& operator=(const CPowerSystem&) = delete;

    CTreeDocument* m_pDocument = nullptr;
    CAirConditionSystem* m_pSystemList = nullptr;
    std::vector<std::unique_ptr<CSubsystemElectricSettings>> m_settingsList;
    std::vector<std::unique_ptr<CSubsystemElectricSettings>> m_previousSettings;  // only while rebuilding

    CAirConditionSystem* GetSystemList() const;

    // A fresh entry built from the subsystem's tree (not added to the list).
    std::unique_ptr<CSubsystemElectricSettings> CreateSettings(CSubAirConditionSystem* pSub) const;
    CSubsystemElectricSettings* FindSettings(const std::string& strSubsystem) const;
    // The entry of the subsystem; built from the tree and appended when there is none.
    CSubsystemElectricSettings* FindOrCreateSettings(CSubAirConditionSystem* pSub);
    // Fresh entries for every subsystem, keeping the conductors of units that still exist.
    void Rebuild();
    bool IsComplete(const CSubsystemElectricSettings& entry) const;
    bool IsConsistent() const;
    void SetPhase(CSubsystemElectricSettings& entry, const std::vector<std::string>& units, const std::string& strPhase);
    // The dialog's check on OK: every entry with three-phase units is complete.
    bool Validate() const;
    // The electrical command (bForce, with the dialog) and the output gate's silent run (without).
    // 0 when configured, 1 when the silent validation failed (language text 205 shown).
    int OpenElectrical(bool bForce, CElectricalDialog* pDialog = nullptr);
    // Whether any subsystem's tree holds a three-phase indoor unit, whether or not it has an entry yet.
    bool HasThreePhaseUnits() const;
    // Output gate 6: true when the project may pass.
    bool PassOutputGate();
    // What PassOutputGate answers, without its message and without rebuilding the configuration.
    bool WouldPassOutputGate() const;

    // Phase text of a single-phase unit in a subsystem without three-phase units.
    std::string NoConductorText() const;
    static bool IsPhaseText(const std::string& strPhase) { return strPhase == "L1" || strPhase == "L2" || strPhase == "L3"; }
};
