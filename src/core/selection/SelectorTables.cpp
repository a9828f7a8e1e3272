/*
 * Holds the fixed tables and lookups that the selection code sizes against: length and height
 * correction factors, pipe diameters by capacity band, elbow and joint allowances, switch-box
 * ratings, module and module-joint pipes, charge per metre, installation limits and the
 * performance temperature grids. FromRows and FromBands read the capacity tables; each bound is
 * inclusive, and the first bound not below the value wins. Diameters are matched to nominal sizes
 * within ±0.1 mm.
 */
#include "selection/SelectorTables.h"

#include "catalogue/PerformanceGrids.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>

namespace {

// Holds the cooling and heating factors for one length key; keys rise in steps of 5.
struct CLengthRow {
    int nKey;
    double dCool;
    double dHeat;
};
// The same values serve both refrigerant families.
const CLengthRow kLengthFactors[] = {
    {5, 1.00, 1.0},    {10, 0.99, 1.0},   {15, 0.98, 1.0},   {20, 0.97, 1.0},   {25, 0.96, 1.0},
    {30, 0.95, 0.995}, {35, 0.94, 0.995}, {40, 0.93, 0.99},  {45, 0.92, 0.99},  {50, 0.91, 0.99},
    {55, 0.90, 0.985}, {60, 0.89, 0.985}, {65, 0.88, 0.985}, {70, 0.87, 0.98},  {75, 0.86, 0.98},
    {80, 0.85, 0.98},  {85, 0.84, 0.975}, {90, 0.83, 0.975}, {95, 0.82, 0.975}, {100, 0.80, 0.965},
    {105, 0.79, 0.965}, {110, 0.78, 0.965}, {115, 0.77, 0.96}, {120, 0.76, 0.96}, {125, 0.75, 0.96},
    {130, 0.74, 0.955}, {135, 0.73, 0.955}, {140, 0.72, 0.95}, {145, 0.71, 0.95}, {150, 0.70, 0.95},
    {155, 0.69, 0.945}, {160, 0.68, 0.945}, {165, 0.67, 0.94}, {170, 0.66, 0.94}, {175, 0.65, 0.94}};

const double kHeightFactors[] = {0.01, 0.02, 0.03, 0.04, 0.05, 0.06, 0.07, 0.08, 0.09, 0.10};  // keys 5..50

// One row of a capacity table: applies to values above the previous bound up to and including its own.
struct CSizeRow {
    double dUpTo;
    CPipeSizes sizes;
};
// Serves as the last bound, so every larger finite value falls into the final row.
constexpr double kAbove = 1e300;

const CSizeRow kTableA[] = {
    {8, {15.9, 9.52}},     {18, {19.05, 12.7}},  {22.4, {25.4, 12.7}},  {33.5, {28.6, 12.7}},
    {50.4, {34.9, 15.9}},  {78.4, {41.3, 19.05}}, {100.5, {41.3, 22.2}}, {135, {54.1, 22.2}},
    {150, {63.5, 25.4}},   {kAbove, {69.9, 25.4}}};

const CSizeRow kTableB[] = {
    {5.6, {12.7, 9.52, 12.7}},  {14.2, {15.9, 9.52, 12.7}}, {22, {19.1, 9.52, 15.9}},
    {30, {22.2, 9.52, 19.1}},   {50, {28.6, 12.7, 25.4}},   {68, {28.6, 15.9, 28.6}},
    {96, {34.9, 19.1, 28.6}},   {135, {41.3, 19.1, 34.9}},  {158, {44.5, 22.2, 41.3}},
    {kAbove, {44.5, 25.4, 41.3}}};

// Here, in kTableC2 and in kModuleOther, values past the last real bound fall into a row of zero
// diameters.
const CSizeRow kTableC1[] = {
    {5.6, {12.7, 6.35}},  {14.2, {15.9, 9.52}}, {22, {19.05, 9.52}}, {30, {22.2, 9.52}},
    {45, {28.6, 12.7}},   {67, {28.6, 15.9}},   {95, {34.9, 19.05}}, {135, {41.3, 19.05}},
    {160, {44.5, 22.2}},  {210, {54.1, 25.4}},  {kAbove, {0, 0}}};

const CSizeRow kTableC2[] = {
    {5, {12.7, 6.35}},    {7, {15.9, 9.52}},    {18, {19.05, 9.52}}, {30, {22.2, 9.52}},
    {45, {28.6, 12.7}},   {67, {28.6, 15.9}},   {95, {34.9, 19.05}}, {135, {41.3, 19.05}},
    {160, {44.5, 22.2}},  {210, {54.1, 25.4}},  {kAbove, {0, 0}}};

const CSizeRow kModuleR410A[] = {
    {22, {25.4, 12.7}}, {35, {28.6, 12.7}}, {45, {34.9, 15.9}}, {55, {34.9, 19.05}}, {kAbove, {41.3, 19.05}}};
const CSizeRow kModuleOther[] = {{28, {22.2, 9.52}}, {45, {28.6, 12.7}}, {67, {28.6, 15.9}}, {kAbove, {0, 0}}};

const CSizeRow kJointHeatRecovery[] = {
    {45, {28.6, 12.7, 28.6}}, {96, {34.9, 19.1, 34.9}}, {158, {41.3, 22.2, 41.3}}, {kAbove, {54.1, 25.4, 41.3}}};
const CSizeRow kJointR410A[] = {
    {45, {34.9, 15.9}}, {55, {34.9, 19.05}}, {72, {41.3, 19.05}}, {95, {41.3, 22.2}}, {kAbove, {54.1, 22.2}}};
const CSizeRow kJointOther[] = {
    {28, {22.2, 9.52}}, {45, {28.6, 12.7}}, {67, {28.6, 15.9}},
    {95, {34.9, 19.1}}, {135, {41.3, 19.1}}, {kAbove, {41.3, 22.2}}};

template <size_t N>
CPipeSizes FromRows(const CSizeRow (&rows)[N], double v) {
    for (const CSizeRow& row : rows)
        if (v <= row.dUpTo) return row.sizes;
    return rows[N - 1].sizes;
}

// Capacity bands mapped to a result; the last band takes everything above.
template <typename T, size_t N>
T FromBands(const double (&bounds)[N], const T (&values)[N + 1], double v) {
    for (size_t i = 0; i < N; ++i)
        if (v <= bounds[i]) return values[i];
    return values[N];
}

// A diameter matches a nominal size inside the open interval of +-0.1 mm.
bool Matches(double d, double nominal) { return nominal - 0.1 < d && d < nominal + 0.1; }

// Field order follows the limit names that GetLimit reads, from total length through the indoor
// height difference.
struct CLimits {
    double dTotal, dMax, dFromFirst, dUp, dDown, dIdus;
};

}  // namespace

// Truncates toward zero and rounds down to a multiple of 5, then steps up when the whole part ends
// in 4 or 9: 23.9 gives 20, 24.2 gives 25 and 29 gives 30. C++ gives negative values a negative
// remainder, so the step-up never applies to them.
int CSelectorTables::GetLengthKey(double x) {
    int c = static_cast<int>(x);  // truncation toward zero
    int key = 5 * (c / 5);
    if (c % 5 == 4) key += 5;
    return key;
}

double CSelectorTables::GetLengthFactor(const std::string& /*strRefrigerant*/, bool bCooling, double dLength) {
    // Both refrigerant families share the values, so the refrigerant chooses nothing here.
    if (dLength <= 5) return 1.0;
    // Lengths above 5 are looked up by key, so 42 m in cooling uses key 40 and a factor of 0.93. A
    // key past 175, which the table lacks, gives 0.
    int key = GetLengthKey(dLength);
    for (const CLengthRow& row : kLengthFactors)
        if (row.nKey == key) return bCooling ? row.dCool : row.dHeat;
    return 0;
}

// Uses the absolute height, so rises and drops are treated alike. For example, 12 m gives key 10
// and 0.02, and 4 m rounds up to key 5 and 0.01. Under 4 m, or a key past 50, gives 0.
double CSelectorTables::GetHeightFactor(const std::string& /*strRefrigerant*/, double dHeight) {
    int key = GetLengthKey(std::fabs(dHeight));
    if (key < 5 || key > 50) return 0;
    return kHeightFactors[key / 5 - 1];
}

// Rounds a relative humidity up to the next tenth from 0.5 upward: 0.3 gives 0.5 and 0.55 gives
// 0.6. Zero or less, and anything above 0.9, give 1.0.
double CSelectorTables::HumidityClassOf(double dRH) {
    if (0 < dRH && dRH <= 0.5) return 0.5;
    if (0.5 < dRH && dRH <= 0.6) return 0.6;
    if (0.6 < dRH && dRH <= 0.7) return 0.7;
    if (0.7 < dRH && dRH <= 0.8) return 0.8;
    if (0.8 < dRH && dRH <= 0.9) return 0.9;
    return 1.0;
}

// Diameters missing from the list, such as 6.35 and 9.52, get no elbow length.
double CSelectorTables::GetElbowLength(double d) {
    struct CElbow {
        double dNominal;
        double dLength;
    };
    static const CElbow elbows[] = {{12.7, 0.1},  {15.9, 0.1},  {19.05, 0.15}, {22.2, 0.15}, {25.4, 0.15},
                                     {28.6, 0.2},  {34.9, 0.25}, {41.3, 0.25},  {54.1, 0.3},  {63.5, 0.4},
                                     {69.9, 0.5}};
    for (const CElbow& e : elbows)
        if (Matches(d, e.dNominal)) return e.dLength;
    return 0;
}

double CSelectorTables::GetJointAllowance(int nKind) {
    if (nKind == 3) return 0.5;
    if (nKind == 4 || nKind == 5) return 1.0;
    return 0;
}

CPipeSizes CSelectorTables::GetR410APipeSizes(double v) { return FromRows(kTableA, v); }
CPipeSizes CSelectorTables::GetHeatRecoveryPipeSizes(double v) { return FromRows(kTableB, v); }
CPipeSizes CSelectorTables::GetVenoPipeSizes(double v) { return FromRows(kTableC1, v); }
CPipeSizes CSelectorTables::GetKtPipeSizes(double v) { return FromRows(kTableC2, v); }

// Refrigerant outranks heat recovery, which outranks the series; a series matching neither
// substring gets a default-constructed CPipeSizes.
CPipeSizes CSelectorTables::GetBranchPipeSizes(const std::string& strRefrigerant, bool bHeatRecovery,
                                               const std::string& strSeries, double v) {
    if (strRefrigerant == "R410A") return GetR410APipeSizes(v);
    if (bHeatRecovery) return GetHeatRecoveryPipeSizes(v);
    // "Venom" and "Venos" contain "Veno"; "Ktm" contains "Kt".
    if (strSeries.find("Veno") != std::string::npos) return GetVenoPipeSizes(v);
    if (strSeries.find("Kt") != std::string::npos) return GetKtPipeSizes(v);
    return {};
}

// Each case has one more row than bounds, and the last row catches everything above. R410A gives
// rows 0 to 5 and heat recovery gives 6 to 12, while the remaining case reuses 0 to 4. R410A at v
// = 20 falls in the third band and gives 2.
int CSelectorTables::GetYBranchRow(const std::string& strRefrigerant, bool bHeatRecovery, double v) {
    if (strRefrigerant == "R410A") {
        static const double bounds[] = {9, 18, 33.5, 78.4, 135};
        static const int rows[] = {0, 1, 2, 3, 4, 5};
        return FromBands(bounds, rows, v);
    }
    if (bHeatRecovery) {
        static const double bounds[] = {5.6, 22, 30, 68, 96, 135};
        static const int rows[] = {6, 7, 8, 9, 10, 11, 12};
        return FromBands(bounds, rows, v);
    }
    static const double bounds[] = {20, 30, 70, 135};
    static const int rows[] = {0, 1, 2, 3, 4};
    return FromBands(bounds, rows, v);
}

// Only R410A has 4-outlet header models, and only up to 30; anything else gives an empty model.
std::string CSelectorTables::GetHeader4Model(const std::string& strRefrigerant, double v) {
    if (strRefrigerant != "R410A") return "";
    if (v <= 15) return "BR10";
    if (v <= 30) return "BR11";
    return "";
}

// Works in truncated tenths, so 4.0 becomes 40 and CHS36. Values in the gaps, such as 3.0 or 15,
// give an empty model.
std::string CSelectorTables::GetSwitchBoxModel(double dCapacity) {
    int k = static_cast<int>(dCapacity * 10);
    if (22 <= k && k <= 28) return "CHS22";
    if (32 <= k && k <= 50) return "CHS36";
    if (56 <= k && k <= 80) return "CHS71";
    if (90 <= k && k <= 140) return "CHS90";
    if (224 <= k && k <= 280) return "CHS224";
    return "";
}

// Returns the capacity itself when its truncated tenths are a listed rating, and 0 otherwise: 8
// passes as 80, while 8.5 (85) does not.
double CSelectorTables::GetSwitchBoxCapacity(double dCapacity) {
    static const int ratings[] = {22, 25, 28, 32, 36, 40, 45, 50, 56, 63, 71, 80, 90, 100, 112, 125, 140, 224, 280};
    int k = static_cast<int>(dCapacity * 10);
    for (int r : ratings)
        if (k == r) return dCapacity;
    return 0;
}

// Heat-recovery modules must equal a listed rating exactly, so any other capacity gets a default
// CPipeSizes. The rest go through the banded tables, where an R410A module of 33.5 takes
// 28.6/12.7.
CPipeSizes CSelectorTables::GetModulePipeSizes(const std::string& strRefrigerant, bool bHeatRecovery, double x) {
    if (bHeatRecovery) {
        // Heat-recovery modules come in fixed ratings: the catalogue value must match exactly.
        if (x == 22.4 || x == 28) return {22.2, 9.5, 19.1};
        if (x == 33.5) return {28.6, 12.7, 19.1};
        if (x == 40 || x == 45) return {28.6, 12.7, 22.2};
        return {};
    }
    if (strRefrigerant == "R410A") return FromRows(kModuleR410A, x);
    return FromRows(kModuleOther, x);
}

CPipeSizes CSelectorTables::GetModuleJointPipeSizes(const std::string& strRefrigerant, bool bHeatRecovery, double c) {
    if (bHeatRecovery) return FromRows(kJointHeatRecovery, c);
    if (strRefrigerant == "R410A") return FromRows(kJointR410A, c);
    return FromRows(kJointOther, c);
}

std::string CSelectorTables::GetHeatRecoveryBranchKit(double dCumulative) {
    return (22.4 <= dCumulative && dCumulative <= 96) ? "VK51P" : "VK52P";
}

bool CSelectorTables::LookUpChargePerMetre(const std::string& strRefrigerant, double d, double& dKgPerMetre) {
    struct CCharge {
        double dNominal;
        double dR22;
        double dOther;  // negative: not offered
    };
    static const CCharge charges[] = {{6.35, 0.03, 0.022}, {9.52, 0.06, 0.054}, {12.7, 0.12, 0.11},
                                      {15.9, 0.2, 0.17},   {19.05, 0.28, 0.25}, {22.2, 0.4, 0.35},
                                      {25.4, 0.53, 0.45},  {28.6, 0.75, -1}};
    bool bR22 = IsR22Family(strRefrigerant);
    for (const CCharge& c : charges) {
        double value = bR22 ? c.dR22 : c.dOther;
        if (value >= 0 && Matches(d, c.dNominal)) {
            dKgPerMetre = value;
            return true;
        }
    }
    dKgPerMetre = 0;
    return false;
}

// Classes split at 20 and 60. A zero, negative or NaN capacity gives an empty class, which
// GetLimit answers with 0.
std::string CSelectorTables::GetOutdoorClass(double c) {
    if (0 < c && c < 20) return "0kw";
    if (20 <= c && c < 60) return "20kw";
    if (c >= 60) return "60kw";
    return "";
}

// The two families differ only in the maximum length of the 60kw class (150 against 175). An
// unknown class or limit name gives 0.
double CSelectorTables::GetLimit(const std::string& strRefrigerant, const std::string& strClass,
                                 const std::string& strLimit) {
    static const std::map<std::string, CLimits> r22 = {
        {"60kw", {500, 150, 40, 50, 40, 15}}, {"20kw", {300, 150, 40, 50, 40, 15}}, {"0kw", {150, 80, 25, 30, 25, 10}}};
    static const std::map<std::string, CLimits> other = {
        {"60kw", {500, 175, 40, 50, 40, 15}}, {"20kw", {300, 150, 40, 50, 40, 15}}, {"0kw", {150, 80, 25, 30, 25, 10}}};
    const auto& table = IsR22Family(strRefrigerant) ? r22 : other;
    auto it = table.find(strClass);
    if (it == table.end()) return 0;
    const CLimits& l = it->second;
    if (strLimit == "Total_PipeLength") return l.dTotal;
    if (strLimit == "Max_PipeLength") return l.dMax;
    if (strLimit == "Max_PipeLengthFromFirBranch") return l.dFromFirst;
    if (strLimit == "ODUUp_HeightDelta") return l.dUp;
    if (strLimit == "ODUDown_HeightDelta") return l.dDown;
    if (strLimit == "IDUs_HeightDelta") return l.dIdus;
    return 0;
}

// Each grid is copied once into a static vector; HeatIndoor, and any value outside the listed
// cases, returns heatIn.
const std::vector<double>& CSelectorTables::GetGrid(EGrid grid) {
    // The catalogue holds rows for exactly these temperatures.
    using G = CPerformanceGrids;
    auto make = [](const auto& a) { return std::vector<double>(a.begin(), a.end()); };
    static const std::vector<double> oduCoolOut = make(G::kOduCoolOutdoor);
    static const std::vector<double> oduCoolIn = make(G::kOduCoolIndoorWB);
    static const std::vector<double> iduCoolOut = make(G::kIduCoolOutdoor);
    static const std::vector<double> iduCoolIn = make(G::kIduCoolIndoorDB);
    static const std::vector<double> heatOut = make(G::kHeatOutdoor);
    static const std::vector<double> heatIn = make(G::kHeatIndoorDB);
    switch (grid) {
        case EGrid::OduCoolOutdoor: return oduCoolOut;
        case EGrid::OduCoolIndoor: return oduCoolIn;
        case EGrid::IduCoolOutdoor: return iduCoolOut;
        case EGrid::IduCoolIndoor: return iduCoolIn;
        case EGrid::HeatOutdoor: return heatOut;
        case EGrid::HeatIndoor: break;
    }
    return heatIn;
}

// Clamps the value to the grid ends and marks it as on the grid when it lies outside the grid or
// equals a point in float precision. Any other value gets the nearest points below and above,
// found by stepping outward from its truncated value. On a grid with only 20 and 25 between them,
// 22.7 starts at 22 and 23 and ends with 20 and 25.
CGridNeighbours CSelectorTables::LocateOnGrid(EGrid grid, double dValue) {
    const std::vector<double>& g = GetGrid(grid);
    CGridNeighbours result;
    double first = g.front(), last = g.back();
    result.m_dValue = dValue < first ? first : (dValue > last ? last : dValue);
    if (dValue < first || dValue > last) {
        result.m_bOnGrid = true;
        return result;
    }
    for (double v : g) {
        if (static_cast<float>(v) == static_cast<float>(dValue)) {
            result.m_bOnGrid = true;
            return result;
        }
    }
    if (grid == EGrid::HeatOutdoor) {
        // The heating outdoor grid has tenths: search in whole tenths.
        auto isPoint = [&](long t) {
            for (double v : g)
                if (std::lround(v * 10) == t) return true;
            return false;
        };
        // The same bracket search runs in tenths against rounded grid values, so a point at 2.5 is
        // found as 25.
        long t = static_cast<long>(dValue * 10);
        long lo = t, hi = t + 1;
        const long lowest = std::lround(first * 10), highest = std::lround(last * 10);
        while (lo > lowest && !isPoint(lo)) --lo;
        while (hi < highest && !isPoint(hi)) ++hi;
        result.m_dLower = lo / 10.0;
        result.m_dUpper = hi / 10.0;
        return result;
    }
    auto isPoint = [&](long t) {
        for (double v : g)
            if (static_cast<long>(v) == t) return true;
        return false;
    };
    // Grid values are truncated to whole numbers when compared, so this search moves in unit
    // steps.
    long t = static_cast<long>(dValue);
    long lo = t, hi = t + 1;
    // The searches stop at the grid ends, which are points themselves.
    while (lo > static_cast<long>(first) && !isPoint(lo)) --lo;
    while (hi < static_cast<long>(last) && !isPoint(hi)) ++hi;
    result.m_dLower = static_cast<double>(lo);
    result.m_dUpper = static_cast<double>(hi);
    return result;
}
