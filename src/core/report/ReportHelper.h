#pragma once
// The report data file (temp.csv) that the spreadsheet template turns into the project report, the
// diagram pictures it names, and the model list (models.csv) for the parameter-table templates.
// The figures come from the report data (ReportData.h), which the XLSX and PDF reports share.
#include <functional>
#include <string>
#include <vector>

#include "report/ReportData.h"

class CEngineContext;
class CVeliskDoc;
class CProject;
class CProjectSettings;
class CAirConditionSystem;
class CDiagramPictureProvider;
struct CDiagramPicture;

// Writes UTF-8 text converted to the code set as the file's whole new content (ReplaceFile.h).
bool WriteOutputText(const std::string& strPath, const std::string& utf8, const std::string& strCodeSet);

class CReportHelper {
public:
    // Pictures come from the provider; without one the "<bitmap>" sections name files that are not written.
    CReportHelper(CEngineContext& context, CVeliskDoc& document, CDiagramPictureProvider* pPictures = nullptr);
    ~CReportHelper();
    CReportHelper(const CReportHelper&) = delete;
    CReportHelper& operator=(const CReportHelper&) = delete;

    // Every unit has its model (and a hot-water series project has its hot-water set-up confirmed);
    // otherwise language text 226 is shown and false returned.
    bool CheckReportGate();
    // 1 when temp.csv and every picture were written, 0 when the gate failed, there is no system
    // list or a file could not be written (FailedPath() names it).
    int WriteReport();
    // The two halves of WriteReport: the gate and the figures, then temp.csv with the pictures.
    bool BuildData();
    bool WriteCsv();
    // Called on a worker thread with each subsystem's index and painted picture after its BMP is
    // written, so that other formats can use the picture without painting it again.
    void AlsoWithPictures(std::function<void(size_t, const CDiagramPicture&)> use) { m_alsoWithPicture = std::move(use); }
    const CReportData& Data() const { return m_data; }

    // Opens the report template of the language with the desktop's default application.
    void OpenReportTemplate();
    std::string ReportTemplatePath() const;
    // The model list for the parameter-table templates (nKind 0 indoor, 1 outdoor), then its template.
    int WriteModelList(const std::vector<std::string>& idus, const std::vector<std::string>& odus, int nKind);
    // models.csv alone; false (FailedPath() names it) when it cannot be written.
    bool WriteModelListFile(const std::vector<std::string>& idus, const std::vector<std::string>& odus);
    std::string ModelListTemplatePath(int nKind) const;

    // Where the files go; default: the work folder of the program folder.
    void SetWorkFolder(const std::string& strFolder);
    const std::string& GetWorkFolder() const { return m_strWorkFolder; }
    const std::string& ReportPath() const { return m_strReportPath; }
    const std::string& ModelListPath() const { return m_strModelListPath; }
    const std::string& FailedPath() const { return m_strFailedPath; }
    // Why it failed, as the system says it ("No space left on device"); "" when unknown.
    const std::string& FailedReason() const { return m_strFailedReason; }

private:
    CEngineContext& m_context;
    CVeliskDoc& m_document;
    CProject* m_pProject = nullptr;
    CProjectSettings* m_pSettings = nullptr;
    CAirConditionSystem* m_pSystemList = nullptr;
    CDiagramPictureProvider* m_pPictures = nullptr;
    std::function<void(size_t, const CDiagramPicture&)> m_alsoWithPicture;
    CReportData m_data;
    std::string m_strCodeSet;
    std::string m_strWorkFolder;
    std::string m_strReportPath;
    std::string m_strModelListPath;
    std::string m_strFailedReason;
    std::string m_strFailedPath;
};
