#pragma once
// What the hot-water dialog shows and checks: the function option, the generator and tank models
// the catalogue offers for it, and an optional floor-heating load (typed, or area × index) that
// chooses the generator. The dialog always opens on option 1 without floor heating; opening it
// leaves the subsystem's hot-water configuration unconfirmed until OK.
#include <string>
#include <vector>

#include "dialogs/HydroBoxConfig.h"

class CEngineContext;
class CDeviceNode;

class CAddHydroBoxDlgModel {
public:
    // generator: the hot-water generator the dialog was opened on (mode 1 open, 3 properties).
    CAddHydroBoxDlgModel(CEngineContext& context, CDeviceNode& generator, int nMode);

    // ---- texts of the window ----
    std::string Caption() const { return Text(66); }
    std::string OptionText(int nOption) const { return Text(66 + nOption); }  // options 1 to 5
    std::string GeneratorLabel() const { return Text(72); }
    std::string TankLabel() const { return Text(73); }
    std::string FloorHeatingText() const { return Text(315); }
    std::string LoadRadioText() const { return Text(311); }
    std::string AreaRadioText() const { return Text(312); }
    std::string IndexLabel() const { return Text(313); }
    std::string CalculateText() const { return Text(314); }
    std::string OkText() const { return Text(74); }
    std::string CancelText() const { return Text(75); }
    std::string LoadUnit() const;
    std::string AreaUnit() const;
    std::string IndexUnit() const;

    // ---- what the window shows ----
    const std::string& OutdoorModel() const { return m_strOutdoorModel; }
    int Option() const { return m_nOption; }
    // Options 2 to 5 exist for the two outdoor models with floor heating only.
    bool IsOptionEnabled(int nOption) const;
    const std::vector<std::string>& Generators() const { return m_generators; }
    const std::vector<std::string>& Tanks() const { return m_tanks; }
    int SelectedGenerator() const { return m_nGenerator; }  // -1 with an empty list
    int SelectedTank() const { return m_nTank; }
    bool ShowsTank() const { return m_nOption != 5; }
    int ValveCount() const { return m_nValveCount; }
    bool IsFloorHeating() const { return m_bFloorHeating; }
    bool IsFloorHeatingEnabled() const { return m_bFloorHeatingEnabled; }
    bool IsLoadMode() const { return m_bLoadRadio; }   // load typed
    bool IsAreaMode() const { return m_bAreaRadio; }   // load from area × index
    // The two load radios and Calculate.
    bool AreLoadChoicesEnabled() const { return m_bFloorHeating; }
    // The load field with its unit; the area and index fields with their labels.
    bool IsLoadInputEnabled() const { return m_bFloorHeating && m_bLoadRadio; }
    bool AreAreaInputsEnabled() const { return m_bFloorHeating && m_bAreaRadio; }
    bool IsLoadConfirmed() const { return m_bLoadConfirmed; }

    std::string m_strLoad;   // display capacity unit
    std::string m_strArea;   // display area unit
    std::string m_strIndex;  // display capacity per display area

    // ---- what the user does ----
    void SetOption(int nOption);
    void SetFloorHeating(bool bChecked);
    void SetLoadMode(bool bLoad);  // true: load typed, false: area × index
    void SelectGenerator(int nIndex);
    void SelectTank(int nIndex);
    // Typing: a field whose last character is neither a digit nor "." is cleared.
    void SetLoadText(const std::string& strText);
    void SetAreaText(const std::string& strText);
    void SetIndexText(const std::string& strText);
    // Works the load out and checks it against the outdoor model's range (the range message shown
    // when outside); a load within it chooses the generator. Returns whether it did.
    bool Calculate();
    // OK: false while floor heating is checked without a load calculated within the range
    // (language text 316 shown). Otherwise the generator, its water tank and the subsystem's
    // confirmation are written.
    bool OnOK();

    // What OK took (valid after OnOK succeeded).
    const std::string& GeneratorText() const { return m_strGenerator; }
    const std::string& TankText() const { return m_strTank; }
    int Mode() const { return m_nMode; }
    CDeviceNode& Node() { return m_generator; }

private:
    const std::string& Text(int n) const;
    void FillHotWaterLists(int nOption);
    // Load range of the outdoor model in the display unit; false for models without floor heating.
    bool LoadRange(double& dLow, double& dMiddle, double& dHigh) const;

    CEngineContext& m_context;
    CDeviceNode& m_generator;
    CDeviceNode* m_pRoot;  // the outdoor unit above the generator
    int m_nMode;
    std::string m_strOutdoorModel;
    int m_nOption = 1;
    CHotWaterOffer m_offer;
    std::vector<std::string> m_generators;
    std::vector<std::string> m_tanks;
    int m_nGenerator = -1;
    int m_nTank = -1;
    int m_nValveCount = 0;
    bool m_bFloorHeating = false;
    bool m_bFloorHeatingEnabled = false;
    bool m_bLoadRadio = true;
    bool m_bAreaRadio = false;
    bool m_bLoadConfirmed = false;
    std::string m_strGenerator;
    std::string m_strTank;
};
