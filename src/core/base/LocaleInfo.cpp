/*
 * Converts values between the metric model and what dialogs show, by the unit-system flag of the
 * settings, and supplies the matching unit labels and pipe-size texts. Area, capacity and airflow
 * pass through RoundTo2, while length and temperature keep full precision.
 */
#include "base/LocaleInfo.h"

#include <cstring>

#include "base/AppSettings.h"
#include "base/Format.h"

// The flag is read from the settings on each call, so a change of unit system affects the next
// conversion.
bool CLocaleInfo::IsMetric() const { return m_settings.IsMetric(); }

double CLocaleInfo::LengthToModel(double x) const { return IsMetric() ? x : x * 0.3048; }
double CLocaleInfo::LengthToDisplay(double x) const { return IsMetric() ? x : x / 0.3048; }
// Example: AreaToDisplay(10) is RoundTo2(107.636) = 107.64, and AreaToModel(107.64) is
// RoundTo2(9.999756) = 10.00.
double CLocaleInfo::AreaToDisplay(double x) const { return IsMetric() ? x : RoundTo2(x * 10.7636); }
double CLocaleInfo::AreaToModel(double x) const { return IsMetric() ? x : RoundTo2(x * 0.0929); }
double CLocaleInfo::CapacityToDisplay(double x) const { return IsMetric() ? x : RoundTo2(x * 3.412); }
double CLocaleInfo::CapacityToModel(double x) const { return IsMetric() ? x : RoundTo2(x * 0.2931); }
double CLocaleInfo::AirflowToDisplay(double x) const { return IsMetric() ? x : RoundTo2(x * 0.5836); }
double CLocaleInfo::AirflowToModel(double x) const { return IsMetric() ? x : RoundTo2(x / 0.5836); }
// Example: TempToModel(212) gives 100 and TempToDisplay(100) gives 212; LengthToModel(10) gives
// 3.048.
double CLocaleInfo::TempToModel(double x) const { return IsMetric() ? x : (x - 32.0) * 5.0 / 9.0; }
double CLocaleInfo::TempToDisplay(double x) const { return IsMetric() ? x : x * 9.0 / 5.0 + 32.0; }

CUnitLabels CLocaleInfo::GetUnitLabels() const {
    // Only the temperature label depends on the language, and only for the exact setting
    // "Chinese".
    const bool bChinese = m_settings.GetLanguage() == "Chinese";
    CUnitLabels labels;
    if (IsMetric()) {
        // The braces fill the fields in declaration order: length, area, capacity, temperature,
        // airflow.
        labels = {"m", "sq.m.", "kW", bChinese ? "℃" : "°C", "cu.m/h"};
    } else {
        labels = {"ft", "sq.ft.", "kBtu/h", bChinese ? "℉" : "°F", "cfm{cu.ft/min}"};
    }
    return labels;
}

namespace {
struct CPipeSize {
    const char* formatted;
    const char* metric;
    const char* inch;
};

// Several diameters share one inch text; for example, 9.50 and 9.52 both give " 3/8". Every inch
// text starts with a space.
const CPipeSize kPipeSizes[] = {
    {"6.00", "6", " 1/4"},       {"6.35", "6.35", " 1/4"},     {"6.53", "6.53", " 1/4"},
    {"9.50", "9.5", " 3/8"},     {"9.52", "9.52", " 3/8"},     {"12.70", "12.7", " 1/2"},
    {"15.90", "15.9", " 5/8"},   {"16.00", "16", " 5/8"},      {"19.00", "19", " 3/4"},
    {"19.05", "19.05", " 3/4"},  {"19.10", "19.1", " 3/4"},    {"22.00", "22", " 7/8"},
    {"22.20", "22.2", " 7/8"},   {"22.23", "22.23", " 7/8"},   {"25.40", "25.4", " 1"},
    {"28.60", "28.6", " 1 1/8"}, {"34.90", "34.9", " 1 3/8"},  {"41.30", "41.3", " 1 5/8"},
    {"44.50", "44.5", " 1 3/4"}, {"54.10", "54.1", " 2 1/8"},  {"63.50", "63.5", " 2 1/2"},
    {"69.60", "69.6", " 2 3/4"}, {"69.90", "69.9", " 2 3/4"},
};
}  // namespace

std::string CLocaleInfo::PipeSizeText(double dDiameter, bool bMetric) {
    // The small addition lifts values stored just below a nominal size (6.3499…) onto it.
    std::string formatted = StrFormat("%.2f", dDiameter + 0.001);
    // Example: 6.3499 becomes "6.35" and gives "6.35" or " 1/4"; 7 is not in the table and gives
    // "7.00" in both modes.
    for (const CPipeSize& size : kPipeSizes) {
        if (formatted == size.formatted) return bMetric ? size.metric : size.inch;
    }
    return formatted;
}

std::string CLocaleInfo::PipeSizeText(double dDiameter) const { return PipeSizeText(dDiameter, IsMetric()); }
