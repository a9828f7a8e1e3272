/*
 * Generates the performance and coefficient tables of the catalogue from the rated values of the
 * units. GeneratePerformanceTables reads each outdoor and indoor unit, walks the temperature grids
 * of CPerformanceGrids, and multiplies the rated capacity and power by the linear factor functions
 * below, writing one row per unit and grid point through a reused CInserter. It then adds one
 * InDBT_n column per indoor dry bulb to the two coefficient tables and fills one row per humidity
 * class and outdoor temperature. It has to run after the odus and idus rows are loaded, and every
 * generated number is rounded to three decimals.
 */
#include "PerformanceModel.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "base/Format.h"
#include "catalogue/PerformanceGrids.h"

namespace {
// Rounds to three decimals: 12.34567 gives 12.346.
double Round3(double value) { return std::round(value * 1000.0) / 1000.0; }

bool Exec(sqlite3* db, const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        // Only the first 200 characters of the failing statement are printed, enough to identify a
        // generated ALTER or INSERT.
        std::fprintf(stderr, "catalogue builder: %s\n  in: %.200s\n", error ? error : "error", sql.c_str());
        sqlite3_free(error);
        return false;
    }
    return true;
}

// Rated values of one unit; indoor units are read with both power fields 0.
struct CUnit {
    std::string m_strName;
    double m_dCool = 0, m_dHeat = 0, m_dCoolPower = 0, m_dHeatPower = 0;
};

// Columns are read by position: name, cooling capacity, heating capacity, cooling power, heating
// power. A query that fails to prepare yields an empty list, and no rows are then generated for
// it.
std::vector<CUnit> ReadUnits(sqlite3* db, const char* sql) {
    std::vector<CUnit> units;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) return units;
    while (sqlite3_step(st) == SQLITE_ROW) {
        CUnit unit;
        unit.m_strName = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        unit.m_dCool = sqlite3_column_double(st, 1);
        unit.m_dHeat = sqlite3_column_double(st, 2);
        unit.m_dCoolPower = sqlite3_column_double(st, 3);
        unit.m_dHeatPower = sqlite3_column_double(st, 4);
        units.push_back(unit);
    }
    sqlite3_finalize(st);
    return units;
}

// One prepared INSERT reused for every row of a table.
class CInserter {
public:
    // A failed prepare leaves m_bOk false, so every later Run skips stepping and Ok reports the
    // failure.
    CInserter(sqlite3* db, const std::string& sql) { m_bOk = sqlite3_prepare_v2(db, sql.c_str(), -1, &m_pStmt, nullptr) == SQLITE_OK; }
    ~CInserter() { sqlite3_finalize(m_pStmt); }
    CInserter(const CInserter&) = delete;
    CInserter& operator=(const CInserter&) = delete;
    void Text(int i, const std::string& text) { sqlite3_bind_text(m_pStmt, i, text.c_str(), -1, SQLITE_TRANSIENT); }
    void Real(int i, double value) { sqlite3_bind_double(m_pStmt, i, value); }
    void Int(int i, int value) { sqlite3_bind_int(m_pStmt, i, value); }
    // Failure is sticky: once a step fails, later Runs do not step again, so a single Ok check
    // after the loop covers every row of the table. Bindings survive the reset, so each row must
    // rebind all its parameters.
    bool Run() {
        m_bOk = m_bOk && sqlite3_step(m_pStmt) == SQLITE_DONE;
        sqlite3_reset(m_pStmt);
        return m_bOk;
    }
    bool Ok() const { return m_bOk; }

private:
    sqlite3_stmt* m_pStmt = nullptr;
    bool m_bOk = false;
};
}  // namespace

// Outdoor units: capacity falls 0.85 %/K as the outdoor air warms and rises 2.5 %/K with the indoor
// wet bulb; the compressor works harder in hot air (+1.1 %/K) and a little more for wetter air.
double OduCoolCapacityFactor(double outdoorDB, double indoorWB) { return 1.0 - 0.0085 * (outdoorDB - 35.0) + 0.025 * (indoorWB - 19.0); }
// At 40 °C outdoor and 19 °C wet bulb: capacity factor 1 − 0.0085 × 5 = 0.9575, power factor 1 +
// 0.011 × 5 = 1.055.
double OduCoolPowerFactor(double outdoorDB, double indoorWB) { return 1.0 + 0.011 * (outdoorDB - 35.0) + 0.006 * (indoorWB - 19.0); }
// Heating capacity rises 2.2 %/K with the outdoor temperature (never below 35 % of rated) and falls
// slightly with a warmer room; power input falls as the outdoor air warms and rises with the room temperature.
double OduHeatCapacityFactor(double outdoor, double indoorDB) { return std::max(0.35, 1.0 + 0.022 * (outdoor - 7.0) - 0.006 * (indoorDB - 20.0)); }
// At −15 °C outdoor and 20 °C indoor: capacity 1 − 0.022 × 22 = 0.516 and power 1 + 0.004 × 22 =
// 1.088; at −25 °C capacity would be 0.296 and is held at 0.35.
double OduHeatPowerFactor(double outdoor, double indoorDB) { return std::max(0.5, 1.0 - 0.004 * (outdoor - 7.0) + 0.012 * (indoorDB - 20.0)); }
// Indoor units: total cooling rises 3 %/K with the room's dry bulb and falls slowly with the outdoor air;
// the sensible share grows with a warmer, drier room.
double IduCoolTotalFactor(double outdoorDB, double indoorDB) { return 1.0 + 0.03 * (indoorDB - 27.0) - 0.004 * (outdoorDB - 35.0); }
// 0.72 at 27 °C, rising 0.012 per kelvin up to the cap of 0.95, reached above about 46 °C; with no
// lower limit, 20 °C gives 0.636.
double IduSensibleRatio(double indoorDB) { return std::min(0.95, 0.72 + 0.012 * (indoorDB - 27.0)); }
// Heating counterpart of the indoor factor, floored at 35 % of rated like the outdoor heating
// capacity.
double IduHeatFactor(double outdoor, double indoorDB) { return std::max(0.35, 1.0 + 0.018 * (outdoor - 7.0) - 0.008 * (indoorDB - 20.0)); }
// Condition coefficients at the rating point (27 °C indoor, 35 °C outdoor, humidity class 0.5; heating
// 20 °C indoor, 6 °C outdoor wet bulb) are 1.0.
double CoolingCoefficientValue(double humidityClass, int outdoorDB, int indoorDB) {
    // Reference point 0.5 / 35 / 27 gives 1.0; at 43 °C outdoor and 24 °C indoor with class 0.5: 1
    // − 0.075 − 0.064 = 0.861. Never below 0.3.
    return Round3(std::max(0.3, 1.0 + 0.025 * (indoorDB - 27) - 0.008 * (outdoorDB - 35) + 0.15 * (humidityClass - 0.5)));
}
double HeatingCoefficientValue(double humidityClass, int outdoorWB, int indoorDB) {
    // The heating reference humidity class is 0.8: class 0.8 at 6 °C wet bulb and 20 °C indoor
    // gives 1.0, and −4 °C wet bulb at 22 °C indoor gives 1 − 0.22 − 0.024 = 0.756.
    return Round3(std::max(0.3, 1.0 + 0.022 * (outdoorWB - 6) - 0.012 * (indoorDB - 20) - 0.1 * (humidityClass - 0.8)));
}

bool GeneratePerformanceTables(sqlite3* db) {
    using G = CPerformanceGrids;
    // "order by ID" keeps the generated rows in catalogue order, so repeated builds write
    // identical rows.
    std::vector<CUnit> odus = ReadUnits(db, "select Name, CoolCap, HeatCap, RatedCoPower, RatedHtPower from odus order by ID");
    std::vector<CUnit> idus = ReadUnits(db, "select Name, CoolCap, HeatCap, 0, 0 from idus order by ID");

    {
        // Type "0" marks cooling rows and "1" heating rows; Capacity is the literal '100' on every
        // row. Temperatures are stored as text with fixed decimals, e.g. 35 becomes "35.00" and 19
        // becomes "19.0".
        CInserter ins(db, "insert into odusmodify (OutName, Type, Capacity, OutTemp, InTemp, Q, P) values (?, ?, '100', ?, ?, ?, ?)");
        for (const CUnit& u : odus) {
            for (double out : G::kOduCoolOutdoor)
                for (double in : G::kOduCoolIndoorWB) {
                    ins.Text(1, u.m_strName), ins.Text(2, "0"), ins.Text(3, StrFormat("%.2f", out)), ins.Text(4, StrFormat("%.1f", in));
                    // A unit rated at 10 cooling at 40 °C outdoor and 19 °C wet bulb gets Q = 10 ×
                    // 0.9575 = 9.575.
                    ins.Real(5, Round3(u.m_dCool * OduCoolCapacityFactor(out, in)));
                    ins.Real(6, Round3(u.m_dCoolPower * OduCoolPowerFactor(out, in)));
                    ins.Run();
                }
            for (double out : G::kHeatOutdoor)
                for (double in : G::kHeatIndoorDB) {
                    ins.Text(1, u.m_strName), ins.Text(2, "1"), ins.Text(3, StrFormat("%.2f", out)), ins.Text(4, StrFormat("%.1f", in));
                    ins.Real(5, Round3(u.m_dHeat * OduHeatCapacityFactor(out, in)));
                    ins.Real(6, Round3(u.m_dHeatPower * OduHeatPowerFactor(out, in)));
                    ins.Run();
                }
        }
        // Checked once per table, since a failed Run makes Ok false for good.
        if (!ins.Ok()) return false;
    }
    {
        // Indoor rows use other text formats than outdoor rows: outdoor "%.1f" and indoor "%.0f",
        // e.g. "35.0" and "27".
        CInserter ins(db, "insert into idusmodify (InName, Type, OutTemp, InTempDB, TC, SC) values (?, ?, ?, ?, ?, ?)");
        for (const CUnit& u : idus) {
            for (double out : G::kIduCoolOutdoor)
                for (double in : G::kIduCoolIndoorDB) {
                    // TC is rounded first and SC is computed from the rounded TC: rated 5.6 at 35
                    // °C / 27 °C gives TC 5.6 and SC 5.6 × 0.72 = 4.032.
                    double tc = Round3(u.m_dCool * IduCoolTotalFactor(out, in));
                    ins.Text(1, u.m_strName), ins.Text(2, "0"), ins.Text(3, StrFormat("%.1f", out)), ins.Text(4, StrFormat("%.0f", in));
                    ins.Real(5, tc), ins.Real(6, Round3(tc * IduSensibleRatio(in)));
                    ins.Run();
                }
            for (double out : G::kHeatOutdoor)
                for (double in : G::kHeatIndoorDB) {
                    double tc = Round3(u.m_dHeat * IduHeatFactor(out, in));
                    ins.Text(1, u.m_strName), ins.Text(2, "1"), ins.Text(3, StrFormat("%.1f", out)), ins.Text(4, StrFormat("%.0f", in));
                    ins.Real(5, tc), ins.Real(6, tc);  // heating has no latent part
                    ins.Run();
                }
        }
        if (!ins.Ok()) return false;
    }
    // Coefficient tables: one column per indoor dry bulb.
    for (int t = G::kCoolIndoorMin; t <= G::kCoolIndoorMax; ++t)
        if (!Exec(db, StrFormat("alter table CoolingCoefficient add column InDBT_%d REAL NOT NULL DEFAULT 0", t))) return false;
    // ALTER TABLE fails on a column name that already exists, so schema.sql must not declare the
    // InDBT_n columns itself, and this step runs once per fresh database.
    for (int t = G::kHeatIndoorMin; t <= G::kHeatIndoorMax; ++t)
        if (!Exec(db, StrFormat("alter table HeatingCoefficient add column InDBT_%d REAL NOT NULL DEFAULT 0", t))) return false;
    {
        std::string cols, marks;
        // Column names and placeholders are built in the same loop, so their counts always match;
        // the two leading "?" are the humidity class and the outdoor temperature.
        for (int t = G::kCoolIndoorMin; t <= G::kCoolIndoorMax; ++t) cols += StrFormat(", InDBT_%d", t), marks += ", ?";
        CInserter ins(db, "insert into CoolingCoefficient (I_RelHumid, Odoor_DBT" + cols + ") values (?, ?" + marks + ")");
        for (double rh : G::kHumidityClasses)
            for (int out = G::kCoolOutdoorMin; out <= G::kCoolOutdoorMax; ++out) {
                ins.Real(1, rh), ins.Int(2, out);
                // Parameter 3 takes the first indoor temperature, kCoolIndoorMin, and each
                // following degree takes the next parameter, in the same order as the added
                // columns.
                for (int t = G::kCoolIndoorMin; t <= G::kCoolIndoorMax; ++t) ins.Real(3 + t - G::kCoolIndoorMin, CoolingCoefficientValue(rh, out, t));
                ins.Run();
            }
        if (!ins.Ok()) return false;
    }
    {
        std::string cols, marks;
        for (int t = G::kHeatIndoorMin; t <= G::kHeatIndoorMax; ++t) cols += StrFormat(", InDBT_%d", t), marks += ", ?";
        // Heating rows key on O_RelHumid and the outdoor wet bulb Odoor_WBT instead of a dry bulb.
        CInserter ins(db, "insert into HeatingCoefficient (O_RelHumid, Odoor_WBT" + cols + ") values (?, ?" + marks + ")");
        for (double rh : G::kHumidityClasses)
            for (int out = G::kHeatOutdoorWBMin; out <= G::kHeatOutdoorWBMax; ++out) {
                ins.Real(1, rh), ins.Int(2, out);
                for (int t = G::kHeatIndoorMin; t <= G::kHeatIndoorMax; ++t) ins.Real(3 + t - G::kHeatIndoorMin, HeatingCoefficientValue(rh, out, t));
                ins.Run();
            }
        if (!ins.Ok()) return false;
    }
    return true;
}
