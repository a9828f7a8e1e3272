#pragma once
// Control identity and selected model of one node (every node owns exactly one).
#include <string>

class CControlUnitInfo {
public:
    std::string m_strAddress;     // control address of the unit
    std::string m_strSystemCode;  // taken from the subsystem by the outdoor unit, inherited by new indoor units
    std::string m_strUnitCode;    // taken from the system list by the outdoor unit, inherited by new indoor units
    std::string m_strModel;       // catalogue model name; empty means no model selected
    int m_nValveCount = 0;        // hot-water generator: solenoid valves
    double m_dWaterDia1 = 0.0;    // hot-water generator: water-pipe diameters in mm
    double m_dWaterDia2 = 0.0;
    bool m_bHasSizes = false;     // water tank: the two size texts are present
    std::string m_strSizeMm;
    std::string m_strSizeInch;
    bool m_bFlag = false;         // outdoor root of the hot-water series: hot-water configuration confirmed

    // Back to the state of a new node.
    void Clear() { *this = CControlUnitInfo(); }
    bool operator==(const CControlUnitInfo&) const = default;
};
