#pragma once
// The report data file (temp.csv) that the spreadsheet template turns into the project report, the
// diagram pictures it names, and the model list (models.csv) for the parameter-table templates.
#include <memory>
#include <string>
#include <vector>

class CAppContext;
class CVeliskDoc;
class CProject;
class CProjectSettings;
class CAirConditionSystem;
class CSubAirConditionSystem;
class CDeviceNode;
class CSelectorLogic;
class CSelectorDocumentScope;
class COutputTextFile;
class CDiagramPictureProvider;
class CPowerSupplyReportHelper;
class CRemoteMonitorReportHelper;

class CReportHelper {
public:
    // Pictures come from the provider; without one the "<bitmap>" sections name files that are not written.
    CReportHelper(CAppContext& context, CVeliskDoc& document, CDiagramPictureProvider* pPictures = nullptr);
    ~CReportHelper();
    CReportHelper(const CReportHelper&) = delete;
    CReportHelper& operator=(const CReportHelper&) = delete;

    // Every unit has its model (and a hot-water series project has its hot-water set-up confirmed);
    // otherwise language text 226 is shown and false returned.
    bool CheckReportGate();
    // 1 when the report was written, 0 when the gate failed or there is no system list.
    int WriteReport();
    // Opens the report template of the language with the desktop's default application.
    void OpenReportTemplate();
    // The model list for the parameter-table templates (nKind 0 indoor, 1 outdoor), then its template.
    int WriteModelList(const std::vector<std::string>& idus, const std::vector<std::string>& odus, int nKind);

    // Where the files go; default: the work folder of the program folder.
    void SetWorkFolder(const std::string& strFolder);
    const std::string& ReportPath() const { return m_strReportPath; }
    const std::string& ModelListPath() const { return m_strModelListPath; }
    // Full path of a subsystem's diagram picture.
    std::string PicturePath(const std::string& strSubsystem) const;

private:
    bool OpenSection(COutputTextFile& file) const;
    void WriteHeaderLines(COutputTextFile& file) const;
    void WriteHeader() const;
    void WriteCover() const;
    void WriteCondition() const;
    void WriteSystemSection();
    void WriteSystemBlock(CSubAirConditionSystem& subsystem);
    void WriteOutdoorUnit(CSubAirConditionSystem& subsystem, COutputTextFile& file) const;
    void WriteIndoorUnits(CSubAirConditionSystem& subsystem, COutputTextFile& file) const;
    void WriteBranches(CSubAirConditionSystem& subsystem, COutputTextFile& file) const;
    void WritePiping(CSubAirConditionSystem& subsystem, COutputTextFile& file) const;
    void WritePipeSummary(CSubAirConditionSystem& subsystem, COutputTextFile& file) const;
    void WritePicture(CSubAirConditionSystem& subsystem) const;
    std::string Capacity(double dKw) const;
    std::string DateText() const;
    std::string Describe(const std::string& strModel, const std::string& strType) const;

    CAppContext& m_context;
    CVeliskDoc& m_document;
    CProject* m_pProject = nullptr;
    CProjectSettings* m_pSettings = nullptr;
    CAirConditionSystem* m_pSystemList = nullptr;
    CDiagramPictureProvider* m_pPictures = nullptr;
    CSelectorLogic* m_pSelector = nullptr;
    std::unique_ptr<CSelectorDocumentScope> m_pSelectorBinding;
    std::unique_ptr<CPowerSupplyReportHelper> m_pPowerWriter;
    std::unique_ptr<CRemoteMonitorReportHelper> m_pRemoteWriter;
    std::string m_strCodeSet;
    std::string m_strWorkFolder;
    std::string m_strReportPath;
    std::string m_strModelListPath;
};
