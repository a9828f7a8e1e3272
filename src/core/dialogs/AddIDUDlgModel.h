#pragma once
// The indoor-unit dialog without its window: the series, room and model lists, the selection mode,
// the number fields with their typing filters, the recommendation, the other-model and
// parameter-table buttons, the identifiers and what OK writes into the unit's node. The window, the
// edit script and the tests drive it alike.
#include <string>
#include <vector>

class CEngineContext;
class CDeviceIDUInfo;
class CDeviceNode;
class CEditDialogs;
struct CIduLoadInput;

class CAddIDUDlgModel {
public:
    // Mode 0 adds a unit (fields start empty, the type from the tool), 1 opens and 3 shows the
    // properties of an existing unit (fields show its stored values).
    CAddIDUDlgModel(CEngineContext& context, CDeviceNode& node, int nMode, const std::string& strType = "");
    // Leaving the length and elbows fields writes them into the unit's pipe at once; a dialog that
    // is not confirmed puts the pipe back as it was.
    ~CAddIDUDlgModel();
    CAddIDUDlgModel(const CAddIDUDlgModel&) = delete;
    CAddIDUDlgModel& operator=(const CAddIDUDlgModel&) = delete;

    // ---- texts of the window ----
    std::string Caption() const;
    const std::string& Text(int n) const;
    std::string ValueLabel() const;       // area or load, by the mode
    std::string ValueUnit() const;        // area, capacity or (fresh air in load mode) air-volume unit
    std::string CalculatedUnit() const;   // capacity, or air volume for fresh-air units
    std::string LengthUnit() const;
    std::string CapacityUnit() const;
    // The pipe from the switch box exists in heat-recovery projects only.
    bool ShowsSwitchBoxPipe() const { return m_bHeatRecovery; }

    // ---- series (type words shown by their language texts) ----
    // Display names of the types the project's model lists offer, in the dialog's order.
    const std::vector<std::string>& SeriesNames() const { return m_series; }
    std::string SeriesName() const { return SeriesNameOf(m_strType); }
    std::string SeriesNameOf(const std::string& strType) const;
    // A display name back to its type word; names of no other type give "FloorStand".
    std::string TypeWordOf(const std::string& strSeriesName) const;
    // Another type: the model list and the chosen model belong to the old one and are cleared.
    void SelectType(const std::string& strType);

    // ---- room type ----
    const std::vector<std::string>& RoomNames() const { return m_rooms; }
    // In area mode with an area entered, the calculated load follows the room at once (no messages).
    void SelectRoom(const std::string& strRoom);

    // ---- selection mode: 0 by area, 1 by load ----
    void SetSelectMode(int nMode);

    // ---- number fields, as shown (display units); typing a character a field does not take empties it ----
    void SetValueText(const std::string& strText);
    void SetLengthText(const std::string& strText);
    void SetElbowsText(const std::string& strText);
    void SetChsLengthText(const std::string& strText);
    void SetChsElbowsText(const std::string& strText);
    void SetHeightText(const std::string& strText);
    // Leaving the length or elbows field (unless the focus goes to Cancel) writes it into the
    // unit's pipe, which the capacity correction walks.
    void LeaveLength(bool bToCancel);
    void LeaveElbows(bool bToCancel);

    // ---- recommendation and models ----
    bool CanRecommend() const;
    // The first half of Recommend: checks the unit's piping (and in heat-recovery projects its
    // switch-box pipe) and computes the calculated load; false after the fault's message.
    bool CalculateLoad();
    // Computes the calculated load and recommends a model of the series; false when a check or the
    // recommendation stopped (with its message) or no model was picked.
    bool Recommend();
    const std::vector<std::string>& Models() const { return m_models; }
    void SelectModel(const std::string& strModel);
    // The chosen model's capacities in the display unit ("%.2f"), empty without a model.
    std::string CoolingText() const;
    std::string HeatingText() const;
    // "Other...": any model the lists offer for the series, through the other-model dialog; true
    // when one was taken.
    bool ChooseOther(CEditDialogs& dialogs);
    bool CanShowParameters() const { return !m_strModel.empty(); }
    // "Parameter table": the chosen model into the model list file, then its template is opened.
    void ShowParameters();

    // Leaving the unit identifier, unless the focus goes to Cancel: false when another unit has the
    // name (language text 128 shown; the focus goes back to the identifier).
    bool LeaveName(bool bToCancel);

    // OK: false when the pipe length is not positive (language text 117; the dialog stays open);
    // otherwise the node holds the values and the model's performance is stored.
    bool OnOK();

    int Mode() const { return m_nMode; }
    CDeviceNode& Node() { return m_node; }

    // Diameters of a unit's feeding pipe for its model: the record's sizes, or in heat-recovery
    // projects the three sizes of its capacity class; there the unit's own pipe from its switch box
    // takes the record's two sizes.
    static void SetFeedingPipeSizes(CDeviceNode& unit, const CDeviceIDUInfo& record, bool bHeatRecovery);

    // ---- what the window shows (display units, as text) ----
    std::string m_strType;        // type word
    std::string m_strRoom;
    int m_nSelectMode = 0;
    std::string m_strValue;       // area, load or (fresh air, load mode) air volume
    std::string m_strCalculated;  // calculated load (read-only)
    std::string m_strModel;
    std::string m_strLength;      // pipe from the branch
    std::string m_strElbows;
    std::string m_strChsLength;   // pipe from the switch box (heat recovery)
    std::string m_strChsElbows;
    std::string m_strHeight;
    std::string m_strSubsystem;   // subsystem identifier (name prefix of a new unit)
    std::string m_strName;        // unit identifier; empty: named automatically
    std::string m_strNote;        // language text 294 when the recommended model is undersized

    // The entered values (value, pipes, height) differ from those first shown / from those the
    // model was recommended or chosen for. On OK a unit whose values changed since its model was
    // chosen waits for re-selection, and the outdoor unit does when the unit's values or its model
    // changed since shown (the connected capacity may differ).
    bool m_bChangedSinceShown = false;
    bool m_bChangedSinceRecommended = false;

private:
    struct CValues {
        double m_dValue = 0, m_dLength = 0, m_dChsLength = 0, m_dHeight = 0;
        int m_nElbows = 0, m_nChsElbows = 0;
        // The calculated load depends on them too: the mode, and the room type when chosen by area.
        int m_nSelectMode = 0;
        std::string m_strRoom;
        bool operator==(const CValues&) const = default;
    };
    // The number fields and what they depend on as first shown.
    struct CShownTexts {
        std::string m_strValue, m_strCalculated, m_strLength, m_strChsLength, m_strHeight, m_strType;
        int m_nSelectMode = 0;
    };
    CValues Entered() const;
    // Whether a field of an existing unit still shows what it showed at first.
    bool AsShown(const std::string& strNow, const std::string& strShown) const;
    // The pipe length to write (m): the stored one while the field is as shown.
    double EnteredPipeLength() const;
    void TypeInto(std::string& strField, const std::string& strText, bool bDecimal, bool bSigned = false);
    const CDeviceIDUInfo* ChosenRecord() const;
    CIduLoadInput LoadInput() const;
    void UpdateChangeFlags();
    // A model was chosen for the values entered now.
    void ModelChosen();
    bool IsFreshAir() const { return m_strType == "NewWind"; }

    CEngineContext& m_context;
    CDeviceNode& m_node;
    int m_nMode;
    bool m_bHeatRecovery;
    std::vector<std::string> m_series;
    std::vector<std::string> m_rooms;
    std::vector<std::string> m_models;
    std::string m_strShownName;
    std::string m_strShownModel;
    CValues m_shown;          // first shown
    CValues m_chosenFor;      // the values the model was chosen for
    CShownTexts m_shownTexts;
    double m_dPipeLength;     // the unit's pipe as it was, put back unless OK succeeds
    int m_nPipeElbows;
    bool m_bConfirmed = false;
};
