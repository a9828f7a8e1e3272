#pragma once
// The report's figures, computed once from the project: temp.csv, the XLSX and the PDF report are
// all written from this, so no figure is worked out twice. Values are display values (the unit
// system and language of the run are applied here).
#include <string>
#include <vector>

class CEngineContext;
class CVeliskDoc;
class CProjectSettings;

// A figure as the report shows it: the value and its decimals, or absent (written "-").
struct CReportFigure {
    double m_dValue = 0;
    int m_nDecimals = 2;
    bool m_bPresent = false;

    static CReportFigure Of(double dValue, int nDecimals = 2) { return {dValue, nDecimals, true}; }
    static CReportFigure None() { return {}; }
    // "%.<decimals>f", or "-" when absent.
    std::string Text() const;
    // The value of the shown text, so every writer holds exactly the figure temp.csv shows.
    double Shown() const;
};

struct CReportHeader {
    std::string m_strLogoPath;  // "<program folder>/Logo.bmp", named whether or not it exists
    std::string m_strContractNo;
    std::string m_strProjectName;
    std::string m_strDate;
};

struct CReportProposalLine {
    int m_nCount = 0;
    std::string m_strModel;
    std::string m_strDescription;
};

struct CReportCondition {
    bool m_bMetric = true;
    CReportFigure m_inCoolDry, m_inCoolWet, m_inCoolHumidity;
    CReportFigure m_outCoolDry;
    CReportFigure m_inHeatDry;
    CReportFigure m_outHeatDry, m_outHeatWet, m_outHeatHumidity;
    int m_nFrequency = 0;
    std::string m_strRefrigerant;
};

// Rated and corrected figures of one mode (cooling or heating) of the outdoor unit.
struct CReportOutdoorMode {
    CReportFigure m_capacity, m_correctedCapacity, m_power, m_correctedPower;
};

struct CReportOutdoor {
    std::string m_strModel;
    int m_nHorsepower = 0;
    CReportOutdoorMode m_cool, m_heat;
};

struct CReportIndoorLine {
    std::string m_strModel;
    int m_nCount = 0;
    CReportFigure m_cool, m_correctedCool, m_sensible, m_correctedSensible, m_heat, m_correctedHeat;
};

struct CReportCountLine {
    std::string m_strModel;
    int m_nCount = 0;
};

// A pipe line: name, up to three size texts ("-" when unused), summed length and elbows.
struct CReportPipeLine {
    std::string m_strName;
    std::string m_strSize1, m_strSize2, m_strSize3;
    CReportFigure m_length;
    bool m_bHasElbows = false;
    int m_nElbows = 0;
};

struct CReportPipeTotal {
    std::string m_strSize;
    CReportFigure m_length;
    int m_nElbows = 0;
    double m_dDiameter = 0;  // mm; the data file orders by the size text, documents by this
};

// A cable: its section in mm² and number of conductors ("%fx%d").
struct CReportCable {
    CReportFigure m_section;
    int m_nConductors = 0;
};

struct CReportIndoorSupply {
    std::string m_strName, m_strModel, m_strBreaker;
    CReportCable m_cable;
    int m_nPhases = 0;
    std::string m_strPhase;
};

struct CReportModuleSupply {
    std::string m_strModel, m_strBreaker;
    CReportCable m_cable;
};

struct CReportElectrical {
    bool m_bHasIndoorList = false;  // the subsystem has indoor units (the section is written, maybe empty)
    std::vector<CReportIndoorSupply> m_indoor;
    std::string m_strCommonBreaker;  // the indoor units' common supply
    CReportCable m_commonCable;
    bool m_bHasOutdoor = false;
    std::string m_strOutdoorName;
    CReportModuleSupply m_outdoor;
    bool m_bCombination = false;
    std::vector<CReportModuleSupply> m_modules;
};

struct CReportSystem {
    std::string m_strName;
    bool m_bHasTree = false;
    CReportOutdoor m_outdoor;
    std::vector<CReportIndoorLine> m_indoor;
    std::vector<CReportCountLine> m_branches;
    std::vector<CReportPipeLine> m_piping;
    std::vector<CReportPipeTotal> m_pipeTotals;
    std::string m_strRefrigerant;
    CReportFigure m_charge;  // additional refrigerant charge, kg
    bool m_bHasElectrical = false;
    CReportElectrical m_electrical;
    std::string m_strPicturePath;
};

struct CReportRemoteLine {
    std::string m_strComponent, m_strModel;
    int m_nQuantity = 0;
};

struct CReportData {
    bool m_bMetric = true;
    bool m_bHeatRecovery = false;
    CReportHeader m_header;
    std::vector<CReportProposalLine> m_proposal;
    CReportCondition m_condition;
    std::vector<CReportSystem> m_systems;
    bool m_bHasRemote = false;
    std::vector<CReportRemoteLine> m_remote;
};

// The report gate: every unit has its model (and a hot-water series project has its hot-water
// set-up confirmed); otherwise language text 226 is shown and false returned.
bool CheckReportGate(CEngineContext& context, CVeliskDoc& document);

// Computes every figure of the report. Pictures are named "<work folder><subsystem>.bmp" (with the
// characters that would leave the folder or that file systems refuse made '_'); the
// electrical figures may show their messages (251, 276) as they are worked out, once.
CReportData BuildReportData(CEngineContext& context, CVeliskDoc& document, const std::string& strWorkFolder);

CReportHeader BuildReportHeader(const CEngineContext& context, const CProjectSettings& settings);

// A text field of temp.csv and models.csv as a spreadsheet reads it: one line (control characters
// become spaces), never a formula (a text starting with = + - or @ gets a leading apostrophe) and
// one field (a text holding a comma, or starting with a quote, is quoted with its quotes doubled).
// Any other text is written as it is. Numbers and the "-" of an absent figure are not text fields.
std::string CsvTextField(const std::string& text);

// temp.csv as UTF-8 text ("\r\n" line ends); the caller converts it to the output code set.
std::string ReportCsvText(const CReportData& data);
// The header lines shared with models.csv.
std::string ReportHeaderCsvText(const CReportHeader& header);
// The electrical sections of one subsystem and the remote-monitoring section, as in temp.csv.
std::string ElectricalCsvText(const CReportElectrical& electrical);
std::string RemoteCsvText(const std::vector<CReportRemoteLine>& lines);
