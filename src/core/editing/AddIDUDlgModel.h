#pragma once
// The indoor-unit dialog's values and its OK step: what a unit's node receives when the dialog is
// confirmed. The window (and the edit script) fill the fields; OnOK checks and writes them.
#include <string>

class CAppContext;
class CDeviceIDUInfo;
class CDeviceNode;

class CAddIDUDlgModel {
public:
    // Mode 0 adds a unit (fields start empty, the type from the tool), 1 opens and 3 shows the
    // properties of an existing unit (fields show its stored values).
    CAddIDUDlgModel(CAppContext& context, CDeviceNode& node, int nMode, const std::string& strType = "");

    // ---- fields, in display units ----
    std::string m_strType;       // type word
    std::string m_strRoom;
    int m_nSelectMode = 0;       // 0 by area, 1 by load
    double m_dValue = 0;         // area, load or (fresh air) air volume
    double m_dCalculated = 0;    // calculated load
    std::string m_strModel;
    double m_dLength = 0;        // pipe from the branch
    int m_nElbows = 0;
    double m_dChsLength = 0;     // pipe from the switch box (heat recovery)
    int m_nChsElbows = 0;
    double m_dHeight = 0;
    std::string m_strSubsystem;  // name prefix of a new unit
    std::string m_strName;       // unit identifier; empty: named automatically

    // Set by the window's recommendation logic: the values changed since first shown / since the
    // last recommendation.
    bool m_bChangedSinceShown = false;
    bool m_bChangedSinceRecommended = false;

    // Leaving the unit identifier, unless the focus goes to Cancel: false when another unit has the
    // name (language text 128 shown; the focus goes back to the identifier).
    bool LeaveName(bool bToCancel);

    // OK: false when the pipe length is not positive (language text 117; the dialog stays open) or
    // no model is chosen; otherwise the node holds the values and the model's performance is stored.
    bool OnOK();

    int Mode() const { return m_nMode; }
    CDeviceNode& Node() { return m_node; }

    // Diameters of a unit's feeding pipe for its model: the record's sizes, or in heat-recovery
    // projects the three sizes of its capacity class.
    static void SetFeedingPipeSizes(CDeviceNode& unit, const CDeviceIDUInfo& record, bool bHeatRecovery);

private:
    CAppContext& m_context;
    CDeviceNode& m_node;
    int m_nMode;
    std::string m_strShownName;
};
