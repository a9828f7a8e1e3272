#pragma once
// What the outdoor-unit dialog shows, checks and writes: the connected indoor capacity and the
// capacity ratio, the recommended models and the one chosen with its data and modules (whose order
// the user confirms in heat-recovery projects), the main pipe and the identifiers. The window and
// the tests drive it; OnOK checks in order and writes the outdoor unit.
#include <memory>
#include <string>
#include <vector>

class CEngineContext;
class CDeviceNode;
class CDeviceODUInfo;
class CEditDialogs;
class CProjectSettings;
class CSelectorDocumentScope;
class CSelectorLogic;
struct COduRecommendation;

class CAddODUDlgModel {
public:
    // Mode 1 opens and 3 shows the properties of the subsystem's outdoor unit: both show its stored
    // values and recommend silently once. Opening resets the capacity-ratio settings.
    CAddODUDlgModel(CEngineContext& context, CDeviceNode& root, int nMode);
    ~CAddODUDlgModel();
    CAddODUDlgModel(const CAddODUDlgModel&) = delete;
    CAddODUDlgModel& operator=(const CAddODUDlgModel&) = delete;

    int Mode() const { return m_nMode; }
    CDeviceNode& Node() { return m_node; }

    // ---- texts of the window ----
    std::string Caption() const;
    // 173, or 296 when the subsystem has a fresh-air unit (the ratio then stops at 100).
    std::string RatioLabel() const;
    std::string ModelListLabel() const { return Text(174); }
    std::string ConnectedLabel() const { return Text(142); }
    std::string SelectedLabel() const { return Text(139); }
    std::string ParametersLabel() const { return Text(149); }
    std::string CoolingLabel() const { return Text(150); }
    std::string HeatingLabel() const { return Text(151); }
    std::string MaxIdusLabel() const { return Text(175); }
    std::string ModulesLabel() const { return Text(176) + ":"; }
    std::string LengthLabel() const { return Text(177); }
    std::string ElbowsLabel() const { return Text(178); }
    std::string SubsystemLabel() const { return Text(131); }
    std::string NameLabel() const { return Text(152); }
    std::string RecommendText() const { return Text(153); }
    std::string OtherText() const { return Text(154); }
    std::string ParameterTableText() const { return Text(155); }
    std::string OkText() const { return Text(74); }
    std::string CancelText() const { return Text(75); }
    std::string CapacityUnit() const;
    std::string LengthUnit() const;

    // ---- capacity ratio (percent) ----
    // Hidden for the hot-water series, whose models are chosen by their own capacity band.
    bool ShowsRatio() const { return !m_bHotWaterSeries; }
    // "50", "55", … "135" ("100" with a fresh-air unit).
    const std::vector<std::string>& RatioChoices() const { return m_ratios; }
    std::string m_strRatio = "100";
    // Typing: a last character that is not a digit clears the field.
    void SetRatioText(const std::string& strText);
    // A ratio picked from the list becomes the engine's chosen ratio.
    void PickRatio(const std::string& strText);

    // ---- the models ----
    // Connected indoor capacity in the display unit ("%.2f").
    std::string ConnectedText() const;
    // The model list: the candidates of the last recommendation (and a model taken otherwise).
    const std::vector<std::string>& Models() const { return m_models; }
    // The selected model ("" for none) and what the window shows of it.
    const std::string& SelectedModel() const { return m_strModel; }
    std::string Description() const;
    std::string CoolingText() const;
    std::string HeatingText() const;
    std::string MaxIdusText() const;
    // The modules of a combination in the order that OK stores.
    const std::vector<std::string>& Modules() const { return m_modules; }
    // Full path of the model's picture, "" when there is none.
    std::string PicturePath() const;
    bool CanShowParameters() const { return !m_strModel.empty(); }

    // Recommend: the connected capacity from the units, then the candidates for the chosen ratio.
    void OnRecommend();
    // A model chosen in the list.
    void ChooseModel(const std::string& strModel);
    // Other...: the other-model dialog for the outdoor series; a model chosen there replaces the
    // selection. True when one was taken.
    bool OnOther(CEditDialogs& dialogs);
    // Parameter table: the model list file for the parameter template, which is opened.
    int OnParameterTable();

    // ---- module order (heat-recovery combinations) ----
    bool CanReorderModules() const;
    bool CanMoveModule(int nIndex, int nStep) const;
    // Moves module nIndex one place up (nStep −1) or down (+1); returns its new index. Any move
    // confirms the order.
    int MoveModule(int nIndex, int nStep);
    bool IsModuleOrderConfirmed() const { return m_bOrderConfirmed; }

    // ---- main pipe and identifiers ----
    std::string m_strLength;  // display unit, "%.2f" ("" for 0)
    std::string m_strElbows;
    std::string m_strSubsystem;
    std::string m_strName;
    void SetLengthText(const std::string& strText);
    // Typing: a last character that is not a digit clears the field, so does a count above 1000000.
    void SetElbowsText(const std::string& strText);
    // Leaving the length or elbows (unless the focus goes to Cancel) decides whether the main pipe changed.
    void LeaveLength(bool bToCancel);
    void LeaveElbows(bool bToCancel);
    bool IsMainPipeChanged() const { return m_bPipeChanged; }
    // Leaving an identifier (unless the focus goes to Cancel): false when another unit has the text
    // (language text 128 shown; the focus goes back to the field).
    bool LeaveName(bool bToCancel);
    bool LeaveSubsystem(bool bToCancel);

    // OK: the checks in order (empty subsystem identifier, main pipe length, module order, capacity
    // ratio, branch distribution); false with the message shown and nothing written when one fails.
    // Otherwise the outdoor unit gets the model, the main pipe, its load and identifiers, the model's
    // performance and its module connections in the order shown.
    bool OnOK();

    // After OK: the confirmed model has several adapter boards (the units are to be assigned to them).
    bool HasSeveralBoards() const;

private:
    enum class EShown { Opened, Recommended, List, Other };

    const std::string& Text(int n) const;
    CSelectorLogic& Selector() const;
    const CProjectSettings* Project() const;
    const CDeviceODUInfo* Record(const std::string& strModel) const;
    bool IsCooling() const;
    bool IsHeatRecovery() const;
    // Reads the ratio field into the engine's settings.
    void ReadRatio();
    void TakeRecommendation(const COduRecommendation& result, EShown how);
    // Shows a model's data; a heat-recovery combination newly chosen asks for its module order.
    void ShowModel(const std::string& strModel, EShown how);
    bool IsClashingName(const std::string& strText, const std::string& strShown) const;
    // The subsystem of the unit takes the new name, and so do the settings that go by it.
    void RenameSubsystem(const std::string& strNew);

    CEngineContext& m_context;
    CDeviceNode& m_node;
    int m_nMode;
    std::unique_ptr<CSelectorDocumentScope> m_pEngine;
    std::string m_strSeries;  // the project's main series
    bool m_bHotWaterSeries = false;
    bool m_bFreshAir = false;
    int m_nIdus = 0;
    std::vector<std::string> m_ratios;
    double m_dConnected = 0;       // display unit, as shown
    double m_dConnectedModel = 0;  // kW, as worked out (what OK checks and stores)
    std::vector<std::string> m_models;
    std::string m_strModel;
    std::vector<std::string> m_modules;
    bool m_bOrderConfirmed = true;
    // The units changed since the outdoor unit was confirmed (or lack models): until Recommend has
    // worked the connected capacity out again, the unit stays marked for re-selection.
    bool m_bRecommendPending = false;
    double m_dShownLength = 0;
    int m_nShownElbows = 0;
    bool m_bPipeChanged = false;
    std::string m_strShownSubsystem;
    std::string m_strShownName;
};
