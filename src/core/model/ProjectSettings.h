#pragma once
// What the new-project wizard collects: identification texts for the report, the outdoor range the
// project is built on, the load basis and the design conditions (always °C).
#include <string>

#include "model/OleDate.h"

class CTreeDocument;
class CSelectorLogic;

class CProjectSettings {
public:
    explicit CProjectSettings(CTreeDocument* pDocument = nullptr);

    CTreeDocument* m_pDocument = nullptr;
    std::string m_strProjectName = "default";
    std::string m_strContractNo;
    COleDate m_dtDesign;  // creation time
    std::string m_strLocation;
    std::string m_strCustName, m_strCustTitle, m_strCustCompany, m_strCustAddress, m_strCustPhone, m_strCustFax;
    std::string m_strDesName, m_strDesTitle, m_strDesCompany, m_strDesAddress, m_strDesPhone, m_strDesFax;
    int m_nFrequency = 0;
    int m_nPreserved1 = 0;  // kept from project files, no further use
    std::string m_strRefrigerant;
    int m_nPreserved2 = 0;
    std::string m_strClimate = "T1";
    float m_fPreserved = 0.0f;
    std::string m_strSeries;  // "Venos": the hot-water capable series
    int m_nSystemType = 0;    // 0 cooling only, 1 heat pump, 3 heat recovery, 4 other
    std::string m_strPendingFirst;  // set by the wizard: the next subsystem is "System1" without asking
    float m_fInCoolDry = 27.0f;
    float m_fInCoolRH;  // percent, from 27/19
    float m_fInCoolWet = 19.0f;
    float m_fOutCoolDry = 35.0f;
    float m_fInHeatDry = 20.0f;
    float m_fOutHeatDry = 7.0f;
    float m_fOutHeatRH;  // percent, from 7/6
    float m_fOutHeatWet = 6.0f;
    int m_bCoolingLoad = 1;  // 1 select by cooling load, 0 by heating load
    CSelectorLogic* m_pSelector = nullptr;

    const std::string& GetProjectName() const { return m_strProjectName; }
    const std::string& GetContractNo() const { return m_strContractNo; }
    const std::string& GetLocation() const { return m_strLocation; }
    const std::string& GetRefrigerant() const { return m_strRefrigerant; }
    const std::string& GetClimate() const { return m_strClimate; }
    const std::string& GetSeries() const { return m_strSeries; }
    int GetSystemType() const { return m_nSystemType; }
    int GetFrequency() const { return m_nFrequency; }
    bool IsCoolingLoad() const { return m_bCoolingLoad != 0; }
    bool IsHeatRecovery() const { return m_nSystemType == 3; }
    float GetInCoolDry() const { return m_fInCoolDry; }
    float GetInCoolRH() const { return m_fInCoolRH; }
    float GetInCoolWet() const { return m_fInCoolWet; }
    float GetOutCoolDry() const { return m_fOutCoolDry; }
    float GetInHeatDry() const { return m_fInHeatDry; }
    float GetOutHeatDry() const { return m_fOutHeatDry; }
    float GetOutHeatRH() const { return m_fOutHeatRH; }
    float GetOutHeatWet() const { return m_fOutHeatWet; }

    // Takes over an outdoor range's parameter text "50Hz,R410A,T1,Kt,Heat Pump": frequency,
    // refrigerant, climate class, series (also the pending first-subsystem mark) and system type.
    // Missing tokens leave their members as they are.
    void ApplyRangeParameters(const std::string& strParameters);
    // System type of a range's type text: "Heat Pump" 1, "Cooling Only" 0, "Heat Recovery" 3, else 4.
    static int SystemTypeFromText(const std::string& strText);
};
