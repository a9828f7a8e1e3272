#pragma once
// The engine's fixed engineering tables: correction factors, pipe sizes, joint rows, refrigerant
// charge, installation limits and performance grids. Pure look-ups without project state; the
// engine (CSelectorLogic) combines them with the project and the catalogue.
#include <string>
#include <vector>

#include "model/ModuleConnection.h"

// A temperature grid of the catalogue's performance tables and how a value falls on it.
struct CGridNeighbours {
    bool m_bOnGrid = false;  // true: use m_dValue directly
    double m_dValue = 0;     // the clamped value
    double m_dLower = 0;     // neighbours when not on the grid
    double m_dUpper = 0;
};

enum class EGrid {
    OduCoolOutdoor,   // outdoor unit, cooling, outdoor dry-bulb
    OduCoolIndoor,    // outdoor unit, cooling, indoor wet-bulb
    IduCoolOutdoor,   // indoor unit, cooling, outdoor dry-bulb
    IduCoolIndoor,    // indoor unit, cooling, indoor dry-bulb
    HeatOutdoor,      // both kinds, heating, outdoor (tenths grid)
    HeatIndoor        // both kinds, heating, indoor dry-bulb
};

class CSelectorTables {
public:
    // Length/height key: truncated whole metres rounded down to a multiple of 5, except that
    // a remainder of 4 rounds up (23.9 -> 20, 24.0 -> 25).
    static int GetLengthKey(double x);
    // Factor for the equivalent pipe length (1.0 up to 5 m, 0 beyond the table).
    static double GetLengthFactor(const std::string& strRefrigerant, bool bCooling, double dLength);
    // Capacity reduction for the height difference (sign ignored; 0 outside the table).
    static double GetHeightFactor(const std::string& strRefrigerant, double dHeight);
    // Condition-coefficient class of a relative humidity (0..1); the caller handles negative input.
    static double HumidityClassOf(double dRH);

    // Extra equivalent length of one elbow by the pipe's gas diameter.
    static double GetElbowLength(double dDiameter);
    // Extra equivalent length of a joint by node kind (Y-branch 0.5 m, headers 1.0 m).
    static double GetJointAllowance(int nKind);

    // Pipe sizes downstream of a joint by the capacity it serves (kW).
    static CPipeSizes GetR410APipeSizes(double v);              // R410A
    static CPipeSizes GetHeatRecoveryPipeSizes(double v);       // other refrigerants, heat recovery
    static CPipeSizes GetVenoPipeSizes(double v);               // other refrigerants, "Veno" series
    static CPipeSizes GetKtPipeSizes(double v);                 // other refrigerants, "Kt" series
    // Chooses among the tables above by refrigerant, heat recovery and series code.
    static CPipeSizes GetBranchPipeSizes(const std::string& strRefrigerant, bool bHeatRecovery,
                                         const std::string& strSeries, double v);

    // Branch-type row (0..12) of a Y-branch joint for the capacity it serves.
    static int GetYBranchRow(const std::string& strRefrigerant, bool bHeatRecovery, double v);
    // Model of a 4-outlet header ("" for none).
    static std::string GetHeader4Model(const std::string& strRefrigerant, double v);

    // Cool/heat switch box for an indoor cooling capacity (kW); "" when none fits.
    static std::string GetSwitchBoxModel(double dCapacity);
    // The capacity itself when a switch box exists for exactly that rating, else 0.
    static double GetSwitchBoxCapacity(double dCapacity);

    // Pipes of a combined outdoor unit: a module's own pipe by its capacity, the joint pipe by
    // the cumulative capacity, and the branch kit of a heat-recovery combination.
    static CPipeSizes GetModulePipeSizes(const std::string& strRefrigerant, bool bHeatRecovery, double x);
    static CPipeSizes GetModuleJointPipeSizes(const std::string& strRefrigerant, bool bHeatRecovery, double c);
    static std::string GetHeatRecoveryBranchKit(double dCumulative);

    // Additional charge in kg per metre of liquid pipe; false when the diameter is not in the table.
    static bool LookUpChargePerMetre(const std::string& strRefrigerant, double dLiquidDia, double& dKgPerMetre);

    // Capacity class of an outdoor unit by its cooling capacity: "0kw", "20kw", "60kw" or "".
    static std::string GetOutdoorClass(double dCoolCap);
    // Installation limit in m by refrigerant, class and limit name; 0 when not in the table.
    static double GetLimit(const std::string& strRefrigerant, const std::string& strClass, const std::string& strLimit);

    // Performance grids: the values of a grid and where a temperature falls on it.
    static const std::vector<double>& GetGrid(EGrid grid);
    static CGridNeighbours LocateOnGrid(EGrid grid, double dValue);

    static bool IsR22Family(const std::string& strRefrigerant) {
        return strRefrigerant == "R22" || strRefrigerant == "R407C";
    }
};
