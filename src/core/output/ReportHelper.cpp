/*
 * Writes a project's report files into a work folder. The constructor takes the project's settings
 * and system list, the output code set and the file paths. WriteReport runs the gate, builds the
 * report data and writes temp.csv, then paints and writes one BMP per subsystem. The model list is
 * a separate text file followed by its template. A file that could not be written is named in
 * m_strFailedPath.
 */
#include "output/ReportHelper.h"

#include <vector>

#include "base/OrderedWorkers.h"
#include "base/ProgramFolder.h"
#include "base/ReplaceFile.h"
#include "base/ShellService.h"
#include "document/Project.h"
#include "document/VeliskDoc.h"
#include "model/AirConditionSystem.h"
#include "model/SubAirConditionSystem.h"
#include "output/DiagramPicture.h"
#include "output/OutputFile.h"
#include "output/OutputText.h"
#include "selection/EngineContext.h"

bool WriteOutputText(const std::string& strPath, const std::string& utf8, const std::string& strCodeSet) {
    std::string strError;
    // The whole text is converted first and the file's contents are replaced in one call; the
    // error text is dropped.
    return ReplaceFileContents(strPath, ConvertToCodeSet(utf8, strCodeSet), strError);
}

CReportHelper::CReportHelper(CEngineContext& context, CVeliskDoc& document, CDiagramPictureProvider* pPictures)
    : m_context(context), m_document(document), m_pPictures(pPictures) {
    m_pProject = document.GetProject();
    // Without a project, the settings and system list stay null and BuildData returns false.
    if (m_pProject) {
        m_pSettings = m_pProject->GetSettings();
        m_pSystemList = m_pProject->GetSystemList();
    }
    m_strCodeSet = OutputCodeSet(context);
    // Only named here: the folder is made when something is written into it, so a report sent
    // elsewhere leaves no empty folder in the program folder.
    SetWorkFolder(context.WorkDir());
}

void CReportHelper::SetWorkFolder(const std::string& strFolder) {
    // The three paths are derived together, so calling this again redirects every file.
    m_strWorkFolder = JoinPath(strFolder, "");
    m_strReportPath = JoinPath(m_strWorkFolder, "temp.csv");
    m_strModelListPath = JoinPath(m_strWorkFolder, "models.csv");
}

CReportHelper::~CReportHelper() = default;

bool CReportHelper::CheckReportGate() { return ::CheckReportGate(m_context, m_document); }

bool CReportHelper::BuildData() {
    m_strFailedPath.clear();
    if (!m_pSystemList) return false;
    // The gate, with its message, runs only when there is a system list.
    if (!CheckReportGate()) return false;
    m_data = BuildReportData(m_context, m_document, m_strWorkFolder);
    return true;
}

bool CReportHelper::WriteCsv() {
    FileInFolder(m_strWorkFolder, "");
    if (!WriteOutputText(m_strReportPath, ReportCsvText(m_data), m_strCodeSet)) {
        m_strFailedPath = m_strReportPath;
        return false;
    }
    if (!m_pPictures) return true;
    // Painting stays on this thread (the provider's painter is not shared); each painted picture is
    // written by a worker while the next is painted.
    struct CWritten {
        CDiagramPicture m_picture;
        std::string m_strFailedPath;
    };
    CPicturePool pool;
    std::string failed;
    COrderedWorkers<CWritten> writers([&](CWritten written) {
        // Only the first failed path is kept; it also ends the painting loop.
        if (failed.empty()) failed = std::move(written.m_strFailedPath);
        pool.Give(std::move(written.m_picture));
    });
    // Stops at the end of the shorter list or at the first failed write; picture buffers come from
    // the pool and go back to it, so they are reused.
    for (size_t i = 0; i < m_pSystemList->m_subsystemList.size() && i < m_data.m_systems.size() && failed.empty(); ++i) {
        CDiagramPicture picture = pool.Take();
        if (!m_pPictures->PaintSubsystem(*m_pSystemList->m_subsystemList[i], picture)) {
            // A subsystem the provider cannot paint is skipped and not counted as a failure.
            pool.Give(std::move(picture));
            continue;
        }
        writers.Add([this, i, picture = std::move(picture), strPath = m_data.m_systems[i].m_strPicturePath]() mutable {
            CReplacingFile file(strPath);
            std::string strError;
            // The picture goes to the reserved temporary path and is committed only when fully
            // written; a false step records the subsystem's path.
            const bool bOk = file.Reserve(strError) && WriteBmpFile(file.TempPath(), picture) && file.Commit(strError);
            // When set, the extra callback sees the index and picture only after a successful
            // write.
            if (bOk && m_alsoWithPicture) m_alsoWithPicture(i, picture);
            return CWritten{std::move(picture), bOk ? std::string() : strPath};
        });
    }
    writers.Finish();
    m_strFailedPath = failed;
    return failed.empty();
}

int CReportHelper::WriteReport() {
    if (!BuildData()) return 0;
    return WriteCsv() ? 1 : 0;
}

void CReportHelper::OpenReportTemplate() { m_context.Shell().OpenDocument(ReportTemplatePath()); }

std::string CReportHelper::ReportTemplatePath() const {
    // ProgramDir is joined without a separator; for language "en" the file is "Lang_en.xls" in it.
    return m_context.ProgramDir() + "Lang_" + m_context.Settings().GetLanguage() + ".xls";
}

std::string CReportHelper::ModelListTemplatePath(int nKind) const {
    // nKind 0 gives the indoor table; any other value gives the outdoor one.
    return m_context.ProgramDir() + (nKind == 0 ? "IDUParamsTable_" : "ODUParamsTable_") +
           m_context.Settings().GetLanguage() + ".xls";
}

bool CReportHelper::WriteModelListFile(const std::vector<std::string>& idus, const std::vector<std::string>& odus) {
    m_strFailedPath.clear();
    std::string text = ReportHeaderCsvText(BuildReportHeader(m_context, *m_pSettings));
    auto line = [&](const std::string& s) { text += s + "\r\n"; };
    line("<models>");
    // The count is the total of both lists: 2 indoor and 0 outdoor give "2" and only an <idus>
    // section.
    line(std::to_string(idus.size() + odus.size()));
    if (!idus.empty()) {
        line("<idus>");
        for (const auto& name : idus) line(CsvTextField(name));
        line("</idus>");
    }
    if (!odus.empty()) {
        line("<odus>");
        for (const auto& name : odus) line(CsvTextField(name));
        line("</odus>");
    }
    line("</models>");
    FileInFolder(m_strWorkFolder, "");
    if (WriteOutputText(m_strModelListPath, text, m_strCodeSet)) return true;
    m_strFailedPath = m_strModelListPath;
    return false;
}

int CReportHelper::WriteModelList(const std::vector<std::string>& idus, const std::vector<std::string>& odus,
                                  int nKind) {
    // Two empty lists write nothing and still return 1.
    if (idus.empty() && odus.empty()) return 1;
    if (!m_pProject) return 0;
    WriteModelListFile(idus, odus);
    m_context.Shell().OpenDocument(ModelListTemplatePath(nKind));
    return 1;
}
