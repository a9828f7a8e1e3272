// Indoor and outdoor model recommendation: the catalogue queries and the nearest-model picks.
#include <cmath>

#include "base/Format.h"
#include "catalogue/DeviceInfo.h"
#include "model/DeviceNode.h"
#include "model/ModelContext.h"
#include "model/ProjectSettings.h"
#include "model/SubAirConditionSystem.h"
#include "model/TBoxBitMap.h"
#include "selection/SelectorLogic.h"
#include "selection/SelectorTree.h"

namespace {
// Checks only the descendants of pNode, not pNode itself, and returns at the first NewWind type
// found.
bool ContainsFreshAir(const CDeviceNode* pNode) {
    for (const CDeviceNode* pChild : Children(pNode)) {
        if (pChild->m_strType == "NewWind" || ContainsFreshAir(pChild)) return true;
    }
    return false;
}

// Every Name of a result, in record order (the count bounds the loop, as for every catalogue read).
std::vector<std::string> NamesOf(const CRecordsetPtr& rs) {
    std::vector<std::string> names;
    if (!rs) return names;
    long n = rs->GetRecordCount();
    // The recordset is rewound first, so the same result can be read again, as CommendIDU does
    // before handing it to PickIndoorModel.
    rs->MoveFirst();
    for (long i = 0; i < n; ++i) {
        names.push_back(rs->GetString("Name"));
        rs->MoveNext();
    }
    return names;
}

// Nearest candidate from above and from below; ties keep the earlier one.
struct CNearest {
    // Because the fields start at ±1000, a candidate 1000 or more away on either side is never
    // kept. An exact match (d = 0) counts as coming from above.
    double m_dOver = 1000;
    double m_dUnder = -1000;
    std::string m_strOver;
    std::string m_strUnder;
    void Add(const std::string& name, double d) {
        if (d < 0 && d > m_dUnder) {
            m_dUnder = d;
            m_strUnder = name;
        }
        if (d >= 0 && d < m_dOver) {
            m_dOver = d;
            m_strOver = name;
        }
    }
};
}  // namespace

// Connected indoor capacity may run from 50 to 135 percent of the outdoor capacity, with 100 as
// the target. BuildRecommendQuery divides by these, so with v = 28 the outdoor range is 20.74 to
// 56 and the target is 28.
void CSelectorLogic::ResetCapacityRatios() {
    m_nMinRatio = 50;
    m_nMaxRatio = 135;
    m_nChosenRatio = 100;
}

void CSelectorLogic::PickCapacityRatio(int nPercent) {
    m_nChosenRatio = nPercent;
    m_nMinRatio = 50;
    m_nMaxRatio = 135;
}

bool CSelectorLogic::SubsystemHasFreshAir() const { return SubsystemHasFreshAir(CurrentSubsystem()); }

bool CSelectorLogic::SubsystemHasFreshAir(const CSubAirConditionSystem* pSub) {
    return pSub && pSub->m_pRoot && ContainsFreshAir(pSub->m_pRoot.get());
}

// Maps the project system type to the FuncType searched. Type 0 searches type 1, type 4 is refused
// with message 266 and -1, and any other value is searched as it is.
int CSelectorLogic::QueryFuncType() {
    int ft = Settings().m_nSystemType;
    if (ft == 0) return 1;  // cooling-only projects query the heat-pump models
    if (ft == 4) {
        m_context.ShowText(266);
        return -1;
    }
    return ft;
}

// Returns the SQL and fills params in placeholder order; an empty string means no query. Indoor
// ranges are wind volume from v/1.2 to v/0.8 for NewWind, and v/1.35 to 2v otherwise. Fresh air in
// the subsystem raises every lower bound to v.
std::string CSelectorLogic::BuildRecommendQuery(const std::string& strSeries, bool bOutdoor, int nMaxIdus,
                                                double v, CSqlParams& params) {
    params.clear();
    const CProjectSettings& s = Settings();
    bool bFreshAir = SubsystemHasFreshAir();
    double upper, lower;
    if (bOutdoor) {
        upper = v / m_nMinRatio * 100;
        lower = v / m_nMaxRatio * 100;
    } else if (strSeries == "NewWind") {
        upper = v / 0.8;
        lower = v / 1.2;
    } else {
        upper = v + v;
        lower = v / 1.35;
    }
    if (bFreshAir) lower = v;  // fresh air needs at least the full value

    int ft = QueryFuncType();
    if (ft < 0) return "";

    // Texts are bound; the numbers are formatted exactly as the catalogue compares them.
    if (!bOutdoor) {
        const char* column = strSeries == "NewWind" ? "WindVol" : (IsCooling() ? "CoolCap" : "HeatCap");
        std::string sql = StrFormat("Select Name From idus where %s between %f and %f and SeriesName=? and Freq=%d "
                                    "and Refrigerant=? and ",
                                    column, lower, upper, s.m_nFrequency);
        // When cooling-side indoor units are chosen and the type is not 3, any FuncType but 3
        // matches; otherwise the exact type is required.
        if (ChooseCoolingIdu() && ft != 3)
            sql += "FuncType <> 3";
        else
            sql += StrFormat("FuncType=%d", ft);
        params = {strSeries, s.m_strRefrigerant};
        return sql;
    }

    const char* column = IsCooling() ? "CoolCap" : "HeatCap";
    std::string condition = StrFormat("%s between %f and %f and SeriesName=? and Freq=%d and Refrigerant=? and "
                                      "MaxIDUs>=%d and FuncType=%d and Climate=?",
                                      column, lower, upper, s.m_nFrequency, nMaxIdus, ft);
    if (bFreshAir) condition += " and FitTFA=1";
    // The outdoor query keeps two capacity levels in range: the largest at or below the target and
    // the smallest above it. With target 28 and in-range capacities of 25.2, 28 and 33.5, models
    // at 28 and 33.5 come back.
    double target = v / m_nChosenRatio * 100;
    std::string sql = StrFormat("select Name from odus where %s in(select max(%s) as %s from odus where %s<=%f and ",
                                column, column, column, column, target) +
                      condition + ") and " + condition +
                      StrFormat(" union select Name from odus where %s in(select min(%s) from odus where %s>%f and ",
                                column, column, column, target) +
                      condition + ") and " + condition + " ";
    // condition appears four times, each copy with the series, refrigerant and climate
    // placeholders, so the three texts are pushed once per copy in that order.
    for (int i = 0; i < 4; ++i) {
        params.push_back(strSeries);
        params.push_back(s.m_strRefrigerant);
        params.push_back(s.m_strClimate);
    }
    return sql;
}

CRecordsetPtr CSelectorLogic::RecommendIDUs(float fValue, const std::string& strSeries) {
    CSqlParams params;
    std::string sql = BuildRecommendQuery(strSeries, false, 0, static_cast<double>(fValue), params);
    if (sql.empty()) return nullptr;
    return Query(sql, params);
}

// Returns the FuncType text of the last row read, or an empty text when the model has no row;
// callers compare it with "0" to drop models.
std::string CSelectorLogic::ModelFuncTypeText(const std::string& strModel) {
    CRecordsetPtr rs = Query("SELECT DISTINCT FuncType FROM idus WHERE Name = ?", {strModel});
    std::string text;
    if (!rs) return text;
    long n = rs->GetRecordCount();
    rs->MoveFirst();
    for (long i = 0; i < n; ++i) {
        text = rs->GetString("FuncType");
        rs->MoveNext();
    }
    return text;
}

// Takes the nearest smaller model only when its gap is strictly smaller than the gap above, and
// flags it as undersized when the shortfall is 5 percent of v or more. With v = 10 and candidates
// at 9.0 and 11.2, the gaps of 1 and 1.2 pick 9.0, and since 1 ≥ 0.5, bUndersized is set.
std::string CSelectorLogic::PickIndoorModel(const std::string& strSeries, const CRecordsetPtr& candidates, double v,
                                            bool& bUndersized) {
    CNearest nearest;
    for (const std::string& name : NamesOf(candidates)) {
        if (ModelFuncTypeText(name) == "0") continue;  // never offered
        const CDeviceIDUInfo* pRecord = IduRecord(name);
        double c = 0;
        if (pRecord) {
            if (strSeries == "NewWind")
                c = pRecord->m_nWindVol;
            else
                c = IsCooling() ? pRecord->m_dCoolCap : pRecord->m_dHeatCap;
        }
        nearest.Add(name, c - v);
    }
    if (std::fabs(nearest.m_dUnder) < nearest.m_dOver) {
        if (v * 5 / 100 <= std::fabs(nearest.m_dUnder)) bUndersized = true;
        return nearest.m_strUnder;
    }
    return nearest.m_strOver;
}

// The value is converted from display units first, as airflow for NewWind and as capacity
// otherwise. A non-positive value shows message 118 only when bMessages is set, but an empty
// result shows 119 regardless. m_bRan is set only once rows come back.
CIduRecommendation CSelectorLogic::CommendIDU(const std::string& strSeries, bool bMessages, double dDisplayValue) {
    CIduRecommendation result;
    double v = strSeries == "NewWind" ? AirflowToModel(dDisplayValue) : CapacityToModel(dDisplayValue);
    if (v <= 0) {
        if (bMessages) m_context.ShowText(118);
        return result;
    }
    CRecordsetPtr rs = RecommendIDUs(static_cast<float>(v), strSeries);
    if (!rs || rs->GetRecordCount() < 1) {
        m_context.ShowText(119);
        return result;
    }
    result.m_bRan = true;
    for (const std::string& name : NamesOf(rs)) {
        if (ModelFuncTypeText(name) != "0") result.m_models.push_back(name);
    }
    bool bUndersized = false;
    result.m_strPick = PickIndoorModel(strSeries, rs, v, bUndersized);
    if (bUndersized) result.m_strNote = m_context.Text(294);
    return result;
}

std::string CSelectorLogic::TypeWordOfPaletteKind(int nKind) { return IduTypeWord(nKind); }

bool CSelectorLogic::IsTypeAvailable(int nPaletteKind) { return IsTypeAvailable(TypeWordOfPaletteKind(nPaletteKind)); }

// ---- outdoor ----

double CSelectorLogic::GetTotalIndoorCapacity() {
    // Refuses the total when fresh-air units make up more than 30 percent of it. With 50 in all
    // and 16 of fresh air, 0.32 exceeds 0.3, so message 237 is shown and 0 returned.
    double dFreshAir = 0;
    const double dTotal = TotalIndoorCapacity(CurrentSubsystem(), dFreshAir);
    if (dFreshAir > 0 && dFreshAir / dTotal > 0.3) {
        m_context.ShowText(237);
        return 0;
    }
    return dTotal;
}

// Sums UnitCapacity in the current mode over every descendant of the root. Fresh-air capacity is
// part of the total and is also returned on its own through dFreshAir.
double CSelectorLogic::TotalIndoorCapacity(const CSubAirConditionSystem* pSub, double& dFreshAir) const {
    dFreshAir = 0;
    if (!pSub || !pSub->m_pRoot) return 0;
    bool bCooling = IsCooling();
    double dTotal = 0;
    // Every node below the root counts by its model; joints, slots and boxes read 0.
    auto walk = [&](auto& self, const CDeviceNode* pNode) -> void {
        for (const CDeviceNode* pChild : Children(pNode)) {
            double c = UnitCapacity(pChild, bCooling);
            dTotal += c;
            if (pChild->m_strType == "NewWind") dFreshAir += c;
            self(self, pChild);
        }
    };
    walk(walk, pSub->m_pRoot.get());
    return dTotal;
}

// Connected over outdoor capacity must lie from 0.5 to 1.35, or only up to 1.0 with fresh air. For
// example, 30 on 28 gives 1.07, which is accepted without fresh air and refused with it.
bool CSelectorLogic::CapacityRatioWithin(double dConnected, double dOutdoorCapacity, bool bFreshAir) {
    const double dRatio = dConnected / dOutdoorCapacity;
    return dRatio >= 0.5 && dRatio <= (bFreshAir ? 1.0 : 1.35);
}

// The Venos series skips the capacity query and returns every model of that series; CommendODU
// filters them through CheckVenosRange when the project series is Venos.
CRecordsetPtr CSelectorLogic::RecommendODUs(float fValue, const std::string& strSeries, int nIdus) {
    if (strSeries == "Venos") return Query("Select Name From odus where SeriesName=?", {strSeries});
    CSqlParams params;
    std::string sql = BuildRecommendQuery(strSeries, true, nIdus, static_cast<double>(fValue), params);
    if (sql.empty()) return nullptr;
    return Query(sql, params);
}

// Takes the smallest gap at or above the target, and falls back to the closest smaller model only
// when none is at or above it. With target 28 and candidates at 25.2, 28 and 33.5, the gap of 0
// picks 28. A model without a record counts as capacity 0.
std::string CSelectorLogic::PickOutdoorModel(const std::vector<std::string>& candidates, double dTarget) {
    bool bCooling = IsCooling();
    CNearest nearest;
    for (const std::string& name : candidates) {
        const CDeviceODUInfo* pRecord = OduRecord(name);
        double c = pRecord ? (bCooling ? pRecord->m_dCoolCap : pRecord->m_dHeatCap) : 0;
        nearest.Add(name, c - dTarget);
    }
    // A larger model is always preferred, however close a smaller one is.
    return nearest.m_strOver.empty() ? nearest.m_strUnder : nearest.m_strOver;
}

std::string CSelectorLogic::PickOutdoorModel(const CRecordsetPtr& candidates, double dTarget) {
    return PickOutdoorModel(NamesOf(candidates), dTarget);
}

// Accepts the connected capacity only strictly between LoLim and HiLim percent of the model's
// catalogue capacity: with capacity 28 and limits of 50 and 130, that means 14 < connected < 36.4.
// A missing or zero limit, system type 4, or no matching odus row gives false. The system type
// serves as FuncType directly, without QueryFuncType's mapping of 0 to 1.
bool CSelectorLogic::CheckVenosRange(const std::string& strModel, double dConnected, int nIdus) {
    auto limit = [&](const char* column) {
        CRecordsetPtr rs = Query(StrFormat("SELECT DISTINCT %s FROM Venos WHERE Name=?", column), {strModel});
        if (!rs || rs->GetRecordCount() < 1) return 0;
        rs->MoveFirst();
        return rs->GetInt(column);
    };
    int nLo = limit("LoLim");
    int nHi = limit("HiLim");
    if (nLo == 0 || nHi == 0) return false;
    const CProjectSettings& s = Settings();
    if (s.m_nSystemType == 4) {
        m_context.ShowText(266);
        return false;
    }
    const char* column = IsCooling() ? "CoolCap" : "HeatCap";
    CRecordsetPtr rs = Query(StrFormat("Select %s From odus where Name=? and Freq=%d and Refrigerant=? and "
                                       "MaxIDUs>=%d and FuncType=%d and Climate=?",
                                       column, s.m_nFrequency, nIdus, s.m_nSystemType),
                             {strModel, s.m_strRefrigerant, s.m_strClimate});
    if (!rs || rs->GetRecordCount() < 1) return false;
    rs->MoveFirst();
    double dCap = rs->GetDouble(column);
    return dCap * nLo / 100 < dConnected && dConnected < dCap * nHi / 100;
}

// m_bListCleared is always set. A value that is not positive (NaN included) or a refused query
// returns with nothing else set. An empty result shows the failure text unless silent and sets
// m_bClearSelection. Otherwise the non-empty names are listed, with Venos ones filtered by range.
COduRecommendation CSelectorLogic::CommendODU(const std::string& strSeries, bool bSilent, double dDisplayCapacity,
                                              int nIdus) {
    COduRecommendation result;
    result.m_bListCleared = true;
    double v = CapacityToModel(dDisplayCapacity);
    if (!(v > 0)) return result;
    CRecordsetPtr rs = RecommendODUs(static_cast<float>(v), strSeries, nIdus);
    if (!rs) return result;
    if (rs->GetRecordCount() == 0) {
        if (!bSilent) {
            m_context.ShowMessage(m_context.Text(180) + "\n" + m_context.Text(322) + "\n(1) " +
                                  m_context.Text(SubsystemHasFreshAir() ? 295 : 179) + "\n(2) " + m_context.Text(321));
        }
        result.m_bClearSelection = true;
        return result;
    }
    bool bVenos = Settings().m_strSeries == "Venos";
    for (const std::string& name : NamesOf(rs)) {
        if (name.empty()) continue;
        if (bVenos && !CheckVenosRange(name, v, nIdus)) continue;
        result.m_models.push_back(name);
    }
    if (bVenos) {
        // A silent call with no Venos model left does not return here. It goes on to
        // PickOutdoorModel, which gives an empty pick for an empty list.
        if (result.m_models.empty() && !bSilent) {
            m_context.ShowText(180);
            result.m_bClearSelection = true;
            return result;
        }
        result.m_strPick = PickOutdoorModel(result.m_models, v);
    } else {
        result.m_strPick = PickOutdoorModel(rs, v);
    }
    return result;
}
