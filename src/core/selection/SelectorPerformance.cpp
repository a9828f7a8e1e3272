// Unit performance at the design conditions: bilinear interpolation of the catalogue's grids.
#include <array>

#include "base/Format.h"
#include "catalogue/DeviceInfo.h"
#include "model/ModelContext.h"
#include "model/ProjectSettings.h"
#include "selection/SelectorLogic.h"
#include "selection/SelectorTree.h"

double CSelectorLogic::GetOduValue(const std::string& strColumn, const std::string& strModel, int nType, double dOut,
                                   double dIn) {
    // Only the model name is bound; the column and numbers go into the text. Temperatures are
    // formatted as text at fixed precision, so a grid point must match the stored text, e.g. 35
    // becomes '35.00' and 19 becomes '19.0'. Capacity='100' restricts rows to full capacity.
    std::string sql = StrFormat("Select DISTINCT %s FROM odusmodify where OutName=? and Type='%d' and "
                                "Capacity='100' and OutTemp='%.2f' and InTemp ='%.1f'",
                                strColumn.c_str(), nType, dOut, dIn);
    return FirstDouble(sql, strColumn, {strModel});
}

double CSelectorLogic::GetIduValue(const std::string& strColumn, const std::string& strModel, int nType, double dOut,
                                   double dIn) {
    // The indoor table formats the outdoor temperature to one decimal and the indoor dry bulb to
    // none, e.g. 27 becomes '27', and has no capacity filter.
    std::string sql = StrFormat("Select DISTINCT %s FROM idusmodify where InName=? and Type='%d' and OutTemp='%.1f' "
                                "and InTempDB='%.0f'",
                                strColumn.c_str(), nType, dOut, dIn);
    return FirstDouble(sql, strColumn, {strModel});
}

double CSelectorLogic::Interpolate(bool bOutdoorUnit, const std::string& strColumn, const std::string& strModel,
                                   int nType, double dOut, double dIn, EGrid outGrid, EGrid inGrid) {
    auto f = [&](double o, double i) {
        return bOutdoorUnit ? GetOduValue(strColumn, strModel, nType, o, i)
                            : GetIduValue(strColumn, strModel, nType, o, i);
    };
    // Each temperature is placed on its own grid, so outdoor and indoor may each be on a point or
    // between two.
    CGridNeighbours out = CSelectorTables::LocateOnGrid(outGrid, dOut);
    CGridNeighbours in = CSelectorTables::LocateOnGrid(inGrid, dIn);
    // Along the indoor axis at one outdoor temperature.
    auto alongIndoor = [&](double o) {
        if (in.m_bOnGrid) return f(o, in.m_dValue);
        double f0 = f(o, in.m_dLower), f1 = f(o, in.m_dUpper);
        // Linear blend between the bracketing points, e.g. values 10 at 19 and 13 at 22 give 10 +
        // 3 × (20 − 19) / 3 = 11 at 20.
        return f0 + (f1 - f0) * (in.m_dValue - in.m_dLower) / (in.m_dUpper - in.m_dLower);
    };
    // Both on grid costs one query; both off grid costs four, two per outdoor neighbour.
    if (out.m_bOnGrid) return alongIndoor(out.m_dValue);
    double f1 = alongIndoor(out.m_dUpper);
    double f0 = alongIndoor(out.m_dLower);
    return f0 + (f1 - f0) * (out.m_dValue - out.m_dLower) / (out.m_dUpper - out.m_dLower);
}

void CSelectorLogic::StoreOutdoorPerformance(const std::string& strModel) {
    if (strModel.empty()) return;
    const CProjectSettings& s = Settings();
    const CDeviceODUInfo* pRecord = OduRecord(strModel);
    std::vector<std::string> modules;
    // A combination is looked up module by module; a model without a component list is treated as
    // one module of itself.
    if (pRecord && !pRecord->m_componentList.empty())
        modules = pRecord->m_componentList;
    else
        modules.push_back(strModel);
    // Slots 0..2 stay zero for an outdoor model; slots 3..6 take the Q and P columns, cooling
    // (type 0, outdoor dry bulb and indoor wet bulb) then heating (type 1, both dry bulbs), summed
    // over the modules.
    std::array<double, 7> values{};
    for (const std::string& module : modules) {
        values[3] += Interpolate(true, "Q", module, 0, s.m_fOutCoolDry, s.m_fInCoolWet, EGrid::OduCoolOutdoor,
                                 EGrid::OduCoolIndoor);
        values[4] += Interpolate(true, "P", module, 0, s.m_fOutCoolDry, s.m_fInCoolWet, EGrid::OduCoolOutdoor,
                                 EGrid::OduCoolIndoor);
        values[5] += Interpolate(true, "Q", module, 1, s.m_fOutHeatDry, s.m_fInHeatDry, EGrid::HeatOutdoor,
                                 EGrid::HeatIndoor);
        values[6] += Interpolate(true, "P", module, 1, s.m_fOutHeatDry, s.m_fInHeatDry, EGrid::HeatOutdoor,
                                 EGrid::HeatIndoor);
    }
    // The sums are stored under the combination's own name, not the module names.
    StoreCorrection(strModel, values);
}

void CSelectorLogic::StoreIndoorPerformance(const std::string& strModel) {
    if (strModel.empty()) return;
    const CProjectSettings& s = Settings();
    std::array<double, 7> values{};
    // Indoor cooling uses the indoor dry bulb, unlike the outdoor unit's wet bulb; slots 3..6 stay
    // zero, and because StoreCorrection replaces the whole entry, this overwrites any outdoor
    // values stored under the same name.
    values[0] = Interpolate(false, "TC", strModel, 0, s.m_fOutCoolDry, s.m_fInCoolDry, EGrid::IduCoolOutdoor,
                            EGrid::IduCoolIndoor);
    values[1] = Interpolate(false, "SC", strModel, 0, s.m_fOutCoolDry, s.m_fInCoolDry, EGrid::IduCoolOutdoor,
                            EGrid::IduCoolIndoor);
    values[2] = Interpolate(false, "TC", strModel, 1, s.m_fOutHeatDry, s.m_fInHeatDry, EGrid::HeatOutdoor,
                            EGrid::HeatIndoor);
    StoreCorrection(strModel, values);
}
