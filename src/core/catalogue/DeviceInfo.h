#pragma once
// One catalogue row of a unit model. Members are named after the catalogue columns; the records are
// loaded on demand and cached by model name in the subsystem list, never stored in the project file.
#include <string>
#include <vector>

class CDeviceInfo {
public:
    virtual ~CDeviceInfo() = default;

    std::string m_strSeriesName;
    std::string m_strRefrigerant;
    std::string m_strName;
    double m_dCoolCap = 0.0;
    double m_dHeatCap = 0.0;
    double m_dGasPipeDia = 0.0;
    double m_dLiPipeDia = 0.0;
    int m_nLength = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nWeight = 0;
    int m_nPhaseType = 3;
    int m_nVolt = 0;
    int m_nFreq = 0;
    int m_nPhases = 0;
    double m_dPLineDia = 0.0;
    int m_nPLineCount = 0;
    std::string m_strGPipe_Unit;
    std::string m_strBreaker;
    std::string m_strPDF_Name;
};

// Function type codes 0..3 are kept; everything else is held as 4.
int NormaliseFuncType(int nFuncType);

class CDeviceIDUInfo : public CDeviceInfo {
public:
    double m_dHighPressure = 0.0;
    std::string m_strClass;
    int m_nFuncType = 4;
    double m_dAiHeatPower = -1.0;
    double m_dAiHeat_Curr = 0.0;
    double m_dFan_Power = 0.0;
    double m_dFan_Curr = 0.0;
    int m_nWindVol = -1;
    int m_nStaSurPres = -1;
    int m_nAdjSurPres = -1;
    double m_dDrPipeThickness = -1.0;
    double m_dDrPipeODia = -1.0;
    std::string m_strDPipe_Unit;

    void SetFuncType(int nFuncType) { m_nFuncType = NormaliseFuncType(nFuncType); }
};

class CDeviceODUInfo : public CDeviceInfo {
public:
    double m_dHPGasPipeDia = 0.0;
    double m_dRefVol = -1.0;
    double m_dLtHtCap = -1.0;
    double m_dRatedCoPower = -1.0;
    double m_dRatedHtPower = -1.0;
    double m_dLtHtRatedPow = -1.0;
    double m_dRatedCoCurr = -1.0;
    double m_dRatedHtCurr = -1.0;
    double m_dLtHtRatedCurr = -1.0;
    int m_nCon_Boards = -1;
    int m_nMaxIDUs = -1;
    std::string m_strPic_Name;
    std::string m_strComponents;
    int m_nFuncType = 4;
    bool m_bCombination = false;              // the model is a combination of outdoor modules
    std::vector<std::string> m_componentList;  // module model names of a combination, in catalogue order

    void SetFuncType(int nFuncType) { m_nFuncType = NormaliseFuncType(nFuncType); }
    // Keeps the text and rebuilds the module list: "" and "-" mean a single unit, otherwise the
    // text is split at every ',' and the model is a combination.
    void SetComponents(const std::string& strComponents);
    // Adapter boards of the unit: "Con_Boards", or 1 when the catalogue says 0.
    int BoardCount() const { return m_nCon_Boards == 0 ? 1 : m_nCon_Boards; }
};
