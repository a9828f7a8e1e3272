/*
 * Keeps every field of the new-project wizard as text: the project and contact texts, six
 * temperatures in whole degrees of the display unit, and two relative humidities with two
 * decimals. The series page loads the series names, then the outdoor ranges of the chosen series
 * and the parameter text of the chosen range. OnSeriesNext checks only the temperature group of
 * the chosen load. ConfirmationText builds the summary from the same texts. OnFinish converts the
 * temperatures back to model units and writes them, the info texts, the humidities and the range
 * parameters into the settings.
 */
#include "dialogs/ProjWizardModel.h"

#include <cmath>

#include "base/Format.h"
#include "base/LocaleInfo.h"
#include "base/TextUtil.h"
#include "catalogue/DatabaseManager.h"
#include "dialogs/DialogTexts.h"
#include "model/ProjectSettings.h"
#include "selection/EngineContext.h"
#include "selection/SelectorLogic.h"

namespace {
// The checked ranges: °C, then °F, inclusive.
struct CTempRange {
    // Bounds are compared against the value in the unit shown, so each range carries both Celsius
    // and Fahrenheit limits.
    int m_nLowC, m_nHighC, m_nLowF, m_nHighF;
};
constexpr CTempRange kInCoolDryRange{20, 34, 68, 93};
constexpr CTempRange kOutCoolDryRange{10, 54, 50, 129};
constexpr CTempRange kInHeatDryRange{16, 24, 60, 75};
constexpr CTempRange kOutHeatDryRange{-15, 15, 5, 59};

// Relies on the cooling fields being numbered at or below OutCoolDry.
bool IsCoolingField(int nField) { return nField <= CProjWizardModel::OutCoolDry; }
}  // namespace

CProjWizardModel::CProjWizardModel(CEngineContext& context, const CProjectSettings& defaults) : m_context(context) {
    m_info = {defaults.m_strProjectName, defaults.m_strLocation, defaults.m_strContractNo,
              defaults.m_strCustName, defaults.m_strCustTitle, defaults.m_strCustCompany,
              defaults.m_strCustAddress, defaults.m_strCustPhone, defaults.m_strCustFax,
              defaults.m_strDesName, defaults.m_strDesTitle, defaults.m_strDesCompany,
              defaults.m_strDesAddress, defaults.m_strDesPhone, defaults.m_strDesFax};
    m_dtDesign = defaults.m_dtDesign;
    // Stored as an int; any non-zero value means cooling load.
    m_bCoolingLoad = defaults.m_bCoolingLoad != 0;
    const float values[kTempCount] = {defaults.m_fInCoolDry, defaults.m_fInCoolWet, defaults.m_fOutCoolDry,
                                      defaults.m_fInHeatDry, defaults.m_fOutHeatDry, defaults.m_fOutHeatWet};
    const CLocaleInfo& locale = context.Locale();
    for (int i = 0; i < kTempCount; ++i) {
        // Whole degrees of the unit shown; the small addition keeps 27 °C from showing as 80.59… → 80
        // turning into 79 through float error. Truncated towards zero on the magnitude.
        const double dShown = locale.TempToDisplay(values[i]);
        const double dWhole = std::trunc(std::fabs(dShown) + 0.00001);
        // For example, a shown value of -3.7 becomes "-3", not "-4".
        m_temps[i] = StrFormat("%d", static_cast<int>(dShown < 0 ? -dWhole : dWhole));
    }
    m_strInCoolRH = StrFormat("%.2f", defaults.m_fInCoolRH);
    m_strOutHeatRH = StrFormat("%.2f", defaults.m_fOutHeatRH);
}

const std::string& CProjWizardModel::Text(int n) const { return m_context.Text(n); }

std::string CProjWizardModel::InfoLabel(int nField) const {
    // Customer and designer fields share the labels 21 to 26.
    static const int kTexts[kInfoCount] = {15, 16, 18, 21, 22, 23, 24, 25, 26, 21, 22, 23, 24, 25, 26};
    return nField >= 0 && nField < kInfoCount ? Text(kTexts[nField]) : std::string();
}

std::string CProjWizardModel::TempLabel(int nField) const {
    switch (nField) {
        case InCoolDry: case InHeatDry: return Text(8) + "-" + Text(9);
        case OutCoolDry: case OutHeatDry: return Text(12) + "-" + Text(9);
        case InCoolWet: return Text(8) + "-" + Text(10);
        case OutHeatWet: return Text(12) + "-" + Text(10);
        default: return {};
    }
}

std::string CProjWizardModel::TempUnit() const { return m_context.Locale().GetUnitLabels().m_strTemperature; }

bool CProjWizardModel::IsPhoneField(int nField) {
    return nField == CustPhone || nField == CustFax || nField == DesPhone || nField == DesFax;
}

void CProjWizardModel::SetInfoText(int nField, const std::string& strText) {
    if (nField < 0 || nField >= kInfoCount) return;
    std::string& field = m_info[nField];
    field = strText;
    // Only the last character is tested. "123a" is emptied entirely, while a field such as "12a3",
    // ending in a digit, is kept.
    if (IsPhoneField(nField) && !field.empty()) {
        const char c = field.back();
        if (!(c >= '0' && c <= '9') && c != '(' && c != ')' && c != '-' && c != '+') field.clear();
    }
}

void CProjWizardModel::OpenSeriesPage() {
    // Only the first opening fills the lists: coming back from the confirmation page keeps the choice.
    if (!m_series.empty()) return;
    m_context.Database().GetSeriesNames(m_series);
    // Selecting the first series also selects its first range, if it has one.
    if (!m_series.empty()) SelectSeries(0);
}

void CProjWizardModel::SelectSeries(int nIndex) {
    if (nIndex < 0 || nIndex >= static_cast<int>(m_series.size())) return;
    m_nSeries = nIndex;
    // Cleared before reloading, so a series without ranges leaves no range and no parameters.
    m_ranges.clear();
    m_nRange = -1;
    m_strParameters.clear();
    m_context.Database().GetOutdoorNames(m_series[nIndex], m_ranges);
    if (!m_ranges.empty()) SelectRange(0);
}

void CProjWizardModel::SelectRange(int nIndex) {
    if (nIndex < 0) {
        // No range chosen: Finish leaves the range settings as they are.
        m_nRange = -1;
        m_strParameters.clear();
        return;
    }
    // An index past the list, or no series chosen, is ignored and the previous range stays.
    if (m_nSeries < 0 || nIndex >= static_cast<int>(m_ranges.size())) return;
    m_nRange = nIndex;
    m_strParameters.clear();
    m_context.Database().GetOutdoorParameter(m_ranges[nIndex], m_series[m_nSeries], m_strParameters);
}

namespace {
int IndexOf(const std::vector<std::string>& names, const std::string& strName) {
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == strName) return static_cast<int>(i);
    return -1;
}
}  // namespace

bool CProjWizardModel::SelectSeries(const std::string& strName) {
    // Loads the lists first, so selecting by name works before the page was shown; an unknown name
    // returns false and leaves the selection unchanged.
    OpenSeriesPage();
    const int nIndex = IndexOf(m_series, strName);
    if (nIndex >= 0) SelectSeries(nIndex);
    return nIndex >= 0;
}

bool CProjWizardModel::SelectRange(const std::string& strName) {
    OpenSeriesPage();
    const int nIndex = IndexOf(m_ranges, strName);
    if (nIndex >= 0) SelectRange(nIndex);
    return nIndex >= 0;
}

// Only the fields of the chosen load are enabled.
bool CProjWizardModel::IsTempEnabled(int nField) const { return IsCoolingField(nField) == m_bCoolingLoad; }

double CProjWizardModel::TempValue(int nField) const { return ParseDecimal(m_temps[nField]); }

void CProjWizardModel::SetTempText(int nField, const std::string& strText) {
    if (nField < 0 || nField >= kTempCount) return;
    m_temps[nField] = FilterNumberText(strText, true, true);
    // When filtering empties a non-empty input, the humidity keeps its previous value. Any field
    // refreshes its load's humidity, which always uses that load's dry and wet pair.
    if (!m_temps[nField].empty() || strText.empty()) RefreshHumidity(IsCoolingField(nField));
}

void CProjWizardModel::RefreshHumidity(bool bCooling) {
    const CLocaleInfo& locale = m_context.Locale();
    // Shown values are turned back into model units before the humidity is worked out; the
    // fraction returned is scaled to percent.
    const double dDry = locale.TempToModel(TempValue(bCooling ? InCoolDry : OutHeatDry));
    const double dWet = locale.TempToModel(TempValue(bCooling ? InCoolWet : OutHeatWet));
    const double dRH = m_context.Selector().GetRelativeHumidity(dDry, dWet) * 100.0;
    (bCooling ? m_strInCoolRH : m_strOutHeatRH) = StrFormat("%.2f", dRH);
}

bool CProjWizardModel::CheckRange(int nField, int nLow, int nHigh, const std::string& strLabel) {
    const double dValue = TempValue(nField);
    // Inclusive bounds. Example: an indoor cooling dry bulb of 35 in Celsius fails against 20..34,
    // the message shows 20 and 34 through text 275, and focus goes to the field.
    if (dValue >= nLow && dValue <= nHigh) return true;
    m_context.ShowMessage(strLabel + ": " + StrFormat(Text(275).c_str(), nLow, nHigh), EMsgIcon::Information,
                          EMsgButtons::Ok, 85, 275);
    m_nFocus = nField;
    return false;
}

bool CProjWizardModel::OnSeriesNext() {
    // Reset so that -1 means every check passed.
    m_nFocus = -1;
    const bool bMetric = m_context.Locale().IsMetric();
    auto low = [bMetric](const CTempRange& r) { return bMetric ? r.m_nLowC : r.m_nLowF; };
    auto high = [bMetric](const CTempRange& r) { return bMetric ? r.m_nHighC : r.m_nHighF; };
    const std::string strIndoor = Text(8) + "-" + Text(9), strOutdoor = Text(12) + "-" + Text(9);
    const int group[3] = {m_bCoolingLoad ? InCoolDry : OutHeatDry, m_bCoolingLoad ? InCoolWet : OutHeatWet,
                          m_bCoolingLoad ? OutCoolDry : InHeatDry};
    for (int nField : group)
        if (m_temps[nField].empty()) {
            m_context.ShowText(254);
            m_nFocus = nField;
            return false;
        }
    // The dry bulb must not lie below its wet bulb; a wet bulb at or above the top of the dry-bulb
    // range is the field at fault.
    auto checkWet = [this](int nDry, int nWet, int nHigh, int nFocusOtherwise) {
        if (TempValue(nDry) >= TempValue(nWet)) return true;
        m_context.ShowText(252);
        // Example for heating in Celsius: outdoor dry 5 and wet 15 put focus on the wet bulb (15
        // is at the top of -15..15); wet 8 puts it on OutHeatDry. For cooling, focus stays -1 in
        // the second case.
        m_nFocus = TempValue(nWet) >= nHigh ? nWet : nFocusOtherwise;
        return false;
    };
    if (m_bCoolingLoad) {
        if (!CheckRange(InCoolDry, low(kInCoolDryRange), high(kInCoolDryRange), strIndoor)) return false;
        if (!checkWet(InCoolDry, InCoolWet, high(kInCoolDryRange), -1)) return false;
        return CheckRange(OutCoolDry, low(kOutCoolDryRange), high(kOutCoolDryRange), strOutdoor);
    }
    if (!CheckRange(InHeatDry, low(kInHeatDryRange), high(kInHeatDryRange), strIndoor)) return false;
    if (!CheckRange(OutHeatDry, low(kOutHeatDryRange), high(kOutHeatDryRange), strOutdoor)) return false;
    // Heating checks both dry-bulb ranges before the wet bulb, while cooling checks the wet bulb
    // between its two range checks.
    return checkWet(OutHeatDry, OutHeatWet, high(kOutHeatDryRange), OutHeatDry);
}

std::string CProjWizardModel::RangeToken(size_t nIndex) const {
    const std::vector<std::string> tokens = SplitText(m_strParameters, ',');
    // Token 0 and token 1 of the comma-separated parameter text appear in the summary; a missing
    // token is empty.
    return nIndex < tokens.size() ? tokens[nIndex] : std::string();
}

std::string CProjWizardModel::ConfirmationText() const {
    const std::string strUnit = TempUnit();
    // Temperatures appear with two decimals and the unit label. Every line, the last included,
    // ends with CR LF.
    auto temp = [&](int nField) { return StrFormat("%.2f", TempValue(nField)) + strUnit; };
    std::string text;
    auto line = [&text](const std::string& strLine) { text += strLine + "\r\n"; };
    line(Text(15) + ":" + m_info[ProjectName]);
    line(Text(221) + ":" + RangeToken(0));
    line(Text(220) + ":" + RangeToken(1));
    line(Text(3) + ":" + Text(m_bCoolingLoad ? 4 : 5));
    line(Text(8) + ":");
    if (m_bCoolingLoad) {
        line(Text(9) + ":" + temp(InCoolDry));
        line(Text(10) + ":" + temp(InCoolWet));
        line(Text(11) + ":" + m_strInCoolRH + "%");
        line(Text(12) + ":");
        line(Text(9) + ":" + temp(OutCoolDry));
    } else {
        line(Text(9) + ":" + temp(InHeatDry));
        line(Text(12) + ":");
        line(Text(9) + ":" + temp(OutHeatDry));
        line(Text(10) + ":" + temp(OutHeatWet));
        line(Text(11) + ":" + m_strOutHeatRH + "%");
    }
    return text;
}

void CProjWizardModel::OnFinish(CProjectSettings& settings) const {
    std::string* const texts[kInfoCount] = {
        &settings.m_strProjectName, &settings.m_strLocation, &settings.m_strContractNo,
        &settings.m_strCustName, &settings.m_strCustTitle, &settings.m_strCustCompany,
        &settings.m_strCustAddress, &settings.m_strCustPhone, &settings.m_strCustFax,
        &settings.m_strDesName, &settings.m_strDesTitle, &settings.m_strDesCompany,
        &settings.m_strDesAddress, &settings.m_strDesPhone, &settings.m_strDesFax};
    // The info texts are copied as they are, empty ones included.
    for (int i = 0; i < kInfoCount; ++i) *texts[i] = m_info[i];
    settings.m_dtDesign = m_dtDesign;
    settings.m_bCoolingLoad = m_bCoolingLoad ? 1 : 0;
    float* const temps[kTempCount] = {&settings.m_fInCoolDry, &settings.m_fInCoolWet, &settings.m_fOutCoolDry,
                                      &settings.m_fInHeatDry, &settings.m_fOutHeatDry, &settings.m_fOutHeatWet};
    const CLocaleInfo& locale = m_context.Locale();
    // Only the chosen group was checked: an emptied field of the other group keeps its value
    // rather than becoming 0 °C.
    for (int i = 0; i < kTempCount; ++i)
        if (!m_temps[i].empty()) *temps[i] = static_cast<float>(locale.TempToModel(TempValue(i)));
    // The humidity belongs to the two temperatures stored: where one of them kept its value because
    // its field was emptied, the humidity shown was worked out from another pair and is worked out again.
    auto humidity = [&](int nDry, int nWet, const std::string& strShown, float fDry, float fWet, float& fRH) {
        if (m_temps[nDry].empty() || m_temps[nWet].empty())
            fRH = static_cast<float>(ParseDecimal(StrFormat("%.2f", m_context.Selector().GetRelativeHumidity(fDry, fWet) * 100.0)));
        else if (!strShown.empty())
            fRH = static_cast<float>(ParseDecimal(strShown));
    };
    // Called after the temperature loop, so fDry and fWet are the values now stored. The
    // recomputed humidity is rounded to two decimals, like a shown one; if both fields are filled
    // but the shown humidity is empty, the stored humidity stays.
    humidity(InCoolDry, InCoolWet, m_strInCoolRH, settings.m_fInCoolDry, settings.m_fInCoolWet, settings.m_fInCoolRH);
    humidity(OutHeatDry, OutHeatWet, m_strOutHeatRH, settings.m_fOutHeatDry, settings.m_fOutHeatWet, settings.m_fOutHeatRH);
    settings.ApplyRangeParameters(m_strParameters);
}
