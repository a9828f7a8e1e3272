#pragma once
// What the new-project wizard shows and checks on its three pages (project information, series
// and design conditions, confirmation). Nothing reaches the project settings before Finish; the
// caller then applies the model lists and creates the first subsystem.
#include <array>
#include <string>
#include <vector>

#include "model/OleDate.h"

class CEngineContext;
class CProjectSettings;

class CProjWizardModel {
public:
    // The six design temperatures, as shown in the current unit system.
    enum ETemp { InCoolDry, InCoolWet, OutCoolDry, InHeatDry, OutHeatDry, OutHeatWet, kTempCount };
    // The project-information texts, in the order of the page.
    enum EInfo {
        ProjectName, Location, ContractNo,
        CustName, CustTitle, CustCompany, CustAddress, CustPhone, CustFax,
        DesName, DesTitle, DesCompany, DesAddress, DesPhone, DesFax,
        kInfoCount
    };

    // The start values are taken from defaults (a fresh project's settings).
    CProjWizardModel(CEngineContext& context, const CProjectSettings& defaults);

    // ---- texts of the window ----
    std::string Caption() const { return Text(14); }
    std::string InfoLabel(int nField) const;
    std::string TempLabel(int nField) const;
    std::string TempUnit() const;
    const std::string& Text(int n) const;

    // ---- project-information page ----
    std::array<std::string, kInfoCount> m_info;
    COleDate m_dtDesign;
    static bool IsPhoneField(int nField);
    // Typing: phone and fax fields are cleared when the last character is none of 0-9 ( ) - +.
    void SetInfoText(int nField, const std::string& strText);

    // ---- series page ----
    // Opening the page fills the series list the first time and selects the first series.
    void OpenSeriesPage();
    const std::vector<std::string>& SeriesNames() const { return m_series; }
    const std::vector<std::string>& RangeNames() const { return m_ranges; }
    int SeriesIndex() const { return m_nSeries; }
    int RangeIndex() const { return m_nRange; }
    // Choosing a series refills the ranges and chooses the first; choosing a range reads its
    // parameters (a negative index chooses none).
    void SelectSeries(int nIndex);
    void SelectRange(int nIndex);
    // By name (scripts); false when the name is not listed.
    bool SelectSeries(const std::string& strName);
    bool SelectRange(const std::string& strName);
    const std::string& RangeParameters() const { return m_strParameters; }

    bool IsCoolingLoad() const { return m_bCoolingLoad; }
    void SetCoolingLoad(bool bCooling) { m_bCoolingLoad = bCooling; }
    // The fields of the group the load basis does not use are disabled.
    bool IsTempEnabled(int nField) const;
    const std::string& TempText(int nField) const { return m_temps[nField]; }
    // Typing: a last character other than a digit, "." or "-" clears the field; otherwise the
    // humidity of that season is worked out again.
    void SetTempText(int nField, const std::string& strText);
    const std::string& InCoolRH() const { return m_strInCoolRH; }
    const std::string& OutHeatRH() const { return m_strOutHeatRH; }

    // Next on the series page: checks the chosen group; false (message shown) keeps the page.
    // FocusField() then names the field to focus, -1 to leave the focus where it is.
    bool OnSeriesNext();
    int FocusField() const { return m_nFocus; }

    // ---- confirmation page ----
    std::string ConfirmationText() const;

    // Finish: writes everything into the settings.
    void OnFinish(CProjectSettings& settings) const;

private:
    void RefreshHumidity(bool bCooling);
    bool CheckRange(int nField, int nLow, int nHigh, const std::string& strLabel);
    double TempValue(int nField) const;
    std::string RangeToken(size_t nIndex) const;

    CEngineContext& m_context;
    std::vector<std::string> m_series, m_ranges;
    int m_nSeries = -1, m_nRange = -1;
    std::string m_strParameters;
    bool m_bCoolingLoad = true;
    std::array<std::string, kTempCount> m_temps;
    std::string m_strInCoolRH, m_strOutHeatRH;
    int m_nFocus = -1;
};
