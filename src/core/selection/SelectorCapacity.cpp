// Required capacity: room loads, the condition coefficient and the length and height corrections.
#include <cmath>

#include "base/Format.h"
#include "base/Psychrometrics.h"
#include "model/DeviceNode.h"
#include "model/ModelContext.h"
#include "model/ProjectSettings.h"
#include "selection/SelectorLogic.h"
#include "selection/SelectorTree.h"

// The cooling load is the room type's cooling rate times the area, and heating raises it: a rate
// of 150 on an area of 20 gives 3000 for cooling and 3300 for heating. An unknown room type gives
// 0.
double CSelectorLogic::GetRoomLoad(bool bCooling, double dArea, const std::string& strRoom) const {
    int nCool = 0, nWind = 0;
    if (!FindRoomType(strRoom, nCool, nWind)) return 0;
    double dLoad = nCool * dArea;
    if (!bCooling) dLoad *= 1.1;  // heating loads are taken 10 % above the cooling load
    return dLoad;
}

// The room type's second rate times the area; CalAndSetLoad uses it for fresh-air units. An
// unknown room type gives 0.
double CSelectorLogic::GetRoomLoad(double dArea, const std::string& strRoom) const {
    int nCool = 0, nWind = 0;
    if (!FindRoomType(strRoom, nCool, nWind)) return 0;
    return nWind * dArea;
}

double CSelectorLogic::GetRelativeHumidity(double dDryBulb, double dWetBulb) const {
    return ::GetRelativeHumidity(dDryBulb, dWetBulb);
}

// A negative humidity shows message 268 and yields class 0 without looking up a class.
double CSelectorLogic::GetHumidityClass(double dRH) {
    if (dRH < 0) {
        m_context.ShowText(268);
        return 0;
    }
    return CSelectorTables::HumidityClassOf(dRH);
}

double CSelectorLogic::GetConditionCoefficient(bool bHeating, double dOutdoor, double dIndoorDry, double dClass) {
    // The catalogue keys its coefficient columns and rows by whole degrees.
    int nIndoor = static_cast<int>(dIndoorDry);
    int nOutdoor = static_cast<int>(dOutdoor);
    std::string strColumn = StrFormat("InDBT_%d", nIndoor);
    std::string sql;
    if (bHeating) {
        sql = StrFormat("Select InDBT_%d From HeatingCoefficient where O_RelHumid=%f and Odoor_WBT=%d", nIndoor,
                        dClass, nOutdoor);
    } else {
        // Cooling rows are matched by indoor humidity within 0.0001 either side of the class and
        // by outdoor dry bulb; heating rows by outdoor humidity written with %f and by outdoor wet
        // bulb.
        sql = StrFormat("Select InDBT_%d From CoolingCoefficient where I_RelHumid>%f and I_RelHumid<%f and Odoor_DBT=%d",
                        nIndoor, dClass - 0.0001, dClass + 0.0001, nOutdoor);
    }
    return FirstDouble(sql, strColumn, {});
}

double CSelectorLogic::GetLengthFactor(double dLength) const {
    return CSelectorTables::GetLengthFactor(Settings().m_strRefrigerant, IsCooling(), dLength);
}

double CSelectorLogic::GetHeightFactor(double dHeight) const {
    return CSelectorTables::GetHeightFactor(Settings().m_strRefrigerant, dHeight);
}

// Public form that always shows messages.
double CSelectorLogic::GetRequiredCapacity(double dLoad, double dEquivLength, double dHeight) {
    return RequiredCapacity(dLoad, dEquivLength, dHeight, true);
}

// Divides the load by the condition coefficient and by the gap between the length and height
// factors: load 10, coefficient 1.0, L 0.95 and H 0.05 give 10 / 1.0 / 0.9, about 11.11. Cooling
// takes humidity from the indoor dry and wet bulbs, heating from the outdoor ones.
double CSelectorLogic::RequiredCapacity(double dLoad, double dEquivLength, double dHeight, bool bMessages) {
    const CProjectSettings& s = Settings();
    double c;
    if (IsCooling()) {
        double dClass = GetHumidityClass(GetRelativeHumidity(s.m_fInCoolDry, s.m_fInCoolWet));
        c = GetConditionCoefficient(false, s.m_fOutCoolDry, s.m_fInCoolDry, dClass);
    } else {
        double dClass = GetHumidityClass(GetRelativeHumidity(s.m_fOutHeatDry, s.m_fOutHeatWet));
        c = GetConditionCoefficient(true, s.m_fOutHeatWet, s.m_fInHeatDry, dClass);
    }
    double L = GetLengthFactor(dEquivLength);
    double H = GetHeightFactor(dHeight);
    // A zero coefficient or equal factors would divide by zero, so 0 is returned, with message 262
    // only when bMessages is set.
    if (c == 0 || L - H == 0) {
        if (bMessages) m_context.ShowText(262);
        return 0;
    }
    return dLoad / c / std::fabs(L - H);
}

double CSelectorLogic::GetRequiredCapacity(const std::string& strRoom, double dArea, double dEquivLength,
                                           double dHeight) {
    return GetRequiredCapacity(GetRoomLoad(IsCooling(), dArea, strRoom), dEquivLength, dHeight);
}

// Select mode 0 means the value is an area and goes to CalAndSetLoad; any other mode takes the
// value as a capacity, or as an airflow for fresh-air units.
bool CSelectorLogic::CalIDUCapability(CDeviceNode* pUnit, const CIduLoadInput& input, bool bMessages,
                                      double& dCalculated) {
    if (input.m_nSelectMode == 0) return CalAndSetLoad(pUnit, input, bMessages, dCalculated);

    // Nothing is computed while the unit's piping is incomplete.
    double dEquiv = 0, dHeight = 0;
    if (!CheckUnitPath(pUnit, input, bMessages, dEquiv, dHeight)) return false;
    if (input.m_strType == "NewWind") {
        // Fresh air is sized by volume: no correction, only the unit round trip.
        dCalculated = RoundTo2(AirflowToDisplay(AirflowToModel(input.m_dValue)));
        return true;
    }
    // The capacity is converted to model units, corrected, converted back and rounded to two
    // decimals.
    double dRequired = RequiredCapacity(CapacityToModel(input.m_dValue), dEquiv, dHeight, bMessages);
    dCalculated = RoundTo2(CapacityToDisplay(dRequired));
    return true;
}

// Derives the load from the room type and the area; a fresh-air unit gets the room's airflow with
// no correction.
bool CSelectorLogic::CalAndSetLoad(CDeviceNode* pUnit, const CIduLoadInput& input, bool bMessages,
                                   double& dCalculated) {
    double dEquiv = 0, dHeight = 0;
    if (!CheckUnitPath(pUnit, input, bMessages, dEquiv, dHeight)) return false;
    double dArea = AreaToModel(input.m_dValue);
    if (input.m_strType == "NewWind") {
        dCalculated = RoundTo2(AirflowToDisplay(GetRoomLoad(dArea, input.m_strRoom)));
        return true;
    }
    double dRequired = RequiredCapacity(GetRoomLoad(IsCooling(), dArea, input.m_strRoom), dEquiv, dHeight, bMessages);
    // The corrected capacity is divided by 1000 before rounding, which the capacity path in
    // CalIDUCapability does not do.
    dCalculated = RoundTo2(CapacityToDisplay(dRequired) / 1000);
    return true;
}

// Fills the equivalent length and the height that the corrections need; any fault from
// GetEquivalentLengths shows message 117 and stops the calculation.
bool CSelectorLogic::CheckUnitPath(const CDeviceNode* pUnit, const CIduLoadInput& input, bool bMessages, double& dEquiv,
                                   double& dHeight) {
    std::vector<std::string> faults;
    CEquivalentLengths lengths = GetEquivalentLengths(pUnit, true, &faults);
    if (!faults.empty()) {
        if (bMessages) m_context.ShowText(117, EMsgIcon::Error);
        return false;
    }
    // Only heat-recovery units have a pipe from a switch box; elsewhere the field does not exist.
    const bool bHeatRecovery = IsHeatRecovery();
    // A heat-recovery unit must first pass the switch-box pipe check, and that pipe's length is
    // then added to the equivalent length.
    if (bHeatRecovery && !CheckSwitchBoxPipe(lengths.m_dAfterFirst, input.m_dChsLength, bMessages)) return false;
    dEquiv = (bHeatRecovery ? LengthToModel(input.m_dChsLength) : 0) + lengths.m_dEquivalent;
    // Only the size of the height is kept, so a unit the same distance above or below gives the
    // same correction.
    dHeight = std::fabs(LengthToModel(input.m_dHeight));
    return true;
}
