#pragma once
// The report as a document of sheets (a cover, the design conditions, one sheet per subsystem …),
// each a title, tables and maybe a picture. Built from the report data in the run's language and
// units; the XLSX writer makes one worksheet per sheet and the PDF writer starts a page per sheet,
// so both carry the same content.
#include <string>
#include <vector>

#include "report/ReportData.h"

class CEngineContext;
class CDeviceIDUInfo;
class CDeviceODUInfo;

struct CReportCell {
    bool m_bNumber = false;
    std::string m_strText;  // the shown text, also of a number
    double m_dValue = 0;
    int m_nDecimals = 0;

    static CReportCell Text(std::string strText);
    // An absent figure is the text "-".
    static CReportCell Figure(const CReportFigure& figure);
    static CReportCell Integer(int nValue);
};

struct CReportTable {
    std::string m_strTitle;
    std::vector<std::string> m_headers;  // units in brackets
    std::vector<std::vector<CReportCell>> m_rows;
};

struct CReportSheet {
    std::string m_strName;   // worksheet tab
    std::string m_strTitle;  // first line of the sheet or page
    std::vector<CReportTable> m_tables;
    bool m_bLogo = false;               // the logo goes at the top
    std::string m_strPictureSubsystem;  // the diagram of this subsystem closes the sheet
    std::string m_strPictureTitle;
    std::string m_strPng;  // that diagram encoded, for the XLSX writer (filled by the caller)
    int m_nPictureWidth = 0, m_nPictureHeight = 0;
};

struct CReportDocument {
    std::string m_strTitle;     // document title (PDF metadata, page header)
    std::string m_strSubtitle;  // project name and date
    std::string m_strLogoPng;   // the program folder's logo as PNG, when there is one (filled by the caller)
    int m_nLogoWidth = 0, m_nLogoHeight = 0;
    std::string m_strPageFormat;  // "Page %1 of %2"
    bool m_bChinese = false;      // the texts are Chinese (the PDF then takes a CJK font throughout)
    std::vector<CReportSheet> m_sheets;
};

// Headings of the report in the run's language (English, or Chinese).
enum class EReportText {
    ReportTitle, ParameterTitle, PageOf, Cover, Project, ContractNo, ProjectName, Date, Proposal, Count, Model,
    Description, Conditions, Item, Value, CoolInDry, CoolInWet, CoolInHumidity, CoolOutDry, HeatInDry, HeatOutDry,
    HeatOutWet, HeatOutHumidity, Frequency, Refrigerant, OutdoorUnit, Horsepower, Mode, Cooling, Heating,
    RatedCapacity, CorrectedCapacity, PowerInput, CorrectedPowerInput, IndoorUnits, RatedCooling, CorrectedCooling,
    RatedSensible, CorrectedSensible, RatedHeating, CorrectedHeating, BranchJoints, Piping, Pipe, Liquid, Gas,
    HighPressureGas, LowPressureGas, Length, Elbows, PipeSummary, PipeSize, Charge, AdditionalCharge,
    IndoorSupply, Unit, Breaker, CableSection, Conductors, Phases, Conductor, CommonSupply, OutdoorSupply, Modules,
    Diagram, Remote, Component, Quantity, Parameter, IndoorParameters, OutdoorParameters, Series, Class,
    HeaterPower, HeaterCurrent, FanPower, FanCurrent, AirVolume, StaticPressure, AdjustablePressure, HighPressure,
    DrainThickness, DrainDiameter, Dimensions, Weight, PowerSupply, Cable, LowTempHeating, FactoryCharge,
    RatedCoolCurrent, RatedHeatCurrent, MaxIndoorUnits, ModulesList, CannotWriteFolder, CoolingInput, HeatingInput
};
const char* ReportText(EReportText text, bool bChinese);

// The project report from its figures.
CReportDocument BuildReportDocument(const CEngineContext& context, const CReportData& data);

// Parameter sheets: the catalogue data of the listed models, one sheet for the indoor and one for
// the outdoor units (a sheet only when it has models); a model per column.
CReportDocument BuildParameterDocument(const CEngineContext& context, const CReportHeader& header,
                                       const std::vector<const CDeviceIDUInfo*>& indoor,
                                       const std::vector<const CDeviceODUInfo*>& outdoor);

// A worksheet name Excel accepts: at most 31 characters (a cut one ends in "…"), none of []:*?/\ nor
// control characters, no apostrophe at either end, and unique in the list without case in any script.
std::string SafeSheetName(const std::string& strName, const std::vector<std::string>& taken);
