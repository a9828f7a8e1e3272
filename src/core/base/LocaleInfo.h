#pragma once
// Unit conversions and labels by the unit-system flag. The model is always metric; values are
// converted at the edges (dialogs, texts) only.
#include <string>

class CAppSettings;

struct CUnitLabels {
    std::string m_strLength;
    std::string m_strArea;
    std::string m_strCapacity;
    std::string m_strTemperature;
    std::string m_strAirflow;
};

class CLocaleInfo {
public:
    explicit CLocaleInfo(const CAppSettings& settings) : m_settings(settings) {}

    bool IsMetric() const;

    // Every conversion returns its argument unchanged in metric mode.
    double LengthToModel(double dFeet) const;        // ft → m
    double LengthToDisplay(double dMetres) const;    // m → ft
    double AreaToDisplay(double dSqm) const;         // m² → ft², 2 decimals
    double AreaToModel(double dSqft) const;          // ft² → m², 2 decimals
    double CapacityToDisplay(double dKw) const;      // kW → kBtu/h, 2 decimals
    double CapacityToModel(double dKbtu) const;      // kBtu/h → kW, 2 decimals
    double AirflowToDisplay(double dCmh) const;      // m³/h → cfm, 2 decimals
    double AirflowToModel(double dCfm) const;        // cfm → m³/h, 2 decimals
    double TempToModel(double dDegrees) const;       // °F → °C
    double TempToDisplay(double dCelsius) const;     // °C → °F

    CUnitLabels GetUnitLabels() const;

    // Text of a pipe diameter in mm: the table's metric or inch text, else its "%.2f" text.
    std::string PipeSizeText(double dDiameter) const;
    static std::string PipeSizeText(double dDiameter, bool bMetric);

private:
    const CAppSettings& m_settings;
};
