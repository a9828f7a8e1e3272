/*
 * Gathers the report figures, then writes temp.csv with one diagram BMP per subsystem, and
 * separately models.csv for the parameter-table templates, all converted to the run's code set.
 * BuildData must run before WriteCsv, because WriteCsv reads m_data and the system list;
 * WriteReport runs both in that order. Each report file is first written whole under a reserved
 * name and renamed into place only once all of them succeed. Pictures are painted on the calling
 * thread and handed to COrderedWorkers, whose callback collects the reserved files and the first
 * failure. A failure leaves its path in m_strFailedPath and its cause in m_strFailedReason.
 */
#include "report/ReportHelper.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include "base/OrderedWorkers.h"
#include "base/ProgramFolder.h"
#include "base/ReplaceFile.h"
#include "base/ShellService.h"
#include "document/Project.h"
#include "document/VeliskDoc.h"
#include "model/AirConditionSystem.h"
#include "model/SubAirConditionSystem.h"
#include "output/OutputFile.h"
#include "output/OutputText.h"
#include "report/DiagramPicture.h"
#include "selection/EngineContext.h"

bool WriteOutputText(const std::string& strPath, const std::string& utf8, const std::string& strCodeSet) {
    std::string strError;
    return ReplaceFileContents(strPath, ConvertToCodeSet(utf8, strCodeSet), strError);
}

CReportHelper::CReportHelper(CEngineContext& context, CVeliskDoc& document, CDiagramPictureProvider* pPictures)
    : m_context(context), m_document(document), m_pPictures(pPictures) {
    // Without a project, the settings and system list stay null, so BuildData returns false.
    m_pProject = document.GetProject();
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
    // Both file paths are derived from the folder, so calling this after construction moves them
    // too.
    m_strWorkFolder = JoinPath(strFolder, "");
    m_strReportPath = JoinPath(m_strWorkFolder, "temp.csv");
    m_strModelListPath = JoinPath(m_strWorkFolder, "models.csv");
}

CReportHelper::~CReportHelper() = default;

bool CReportHelper::CheckReportGate() { return ::CheckReportGate(m_context, m_document); }

bool CReportHelper::BuildData() {
    // Clears any failed path from an earlier run; m_strFailedReason is cleared in WriteCsv
    // instead.
    m_strFailedPath.clear();
    if (!m_pSystemList) return false;
    if (!CheckReportGate()) return false;
    m_data = BuildReportData(m_context, m_document, m_strWorkFolder);
    return true;
}

bool CReportHelper::WriteCsv() {
    // Writing begins here, so the work folder is made ready now, as the constructor comment
    // describes.
    FileInFolder(m_strWorkFolder, "");
    m_strFailedReason.clear();
    auto fail = [this](const std::string& strPath, const std::string& strReason) {
        m_strFailedPath = strPath;
        // The cause alone: the caller names the file.
        const std::string named = "cannot write " + strPath + ": ";
        // For example, "cannot write /w/temp.csv: No space left on device" becomes "No space left
        // on device"; a reason without that prefix is kept whole.
        m_strFailedReason = strReason.compare(0, named.size(), named) == 0 ? strReason.substr(named.size()) : strReason;
        return false;
    };
    // The data file and its pictures are written together or not at all: each first whole under a
    // reserved name, and renamed into place only when every one of them was written.
    std::vector<std::unique_ptr<CReplacingFile>> reserved;
    if (m_pPictures) {
        // Painting stays on this thread (the provider's painter is not shared); each painted picture
        // is written by a worker while the next is painted.
        struct CWritten {
            CDiagramPicture m_picture;
            std::unique_ptr<CReplacingFile> m_pFile;
            std::string m_strFailedPath, m_strReason;
        };
        CPicturePool pool;
        std::string failed, reason;
        // Keeps only the first failure delivered, collects each reserved file, and returns every
        // picture to the pool for reuse.
        COrderedWorkers<CWritten> writers([&](CWritten written) {
            if (failed.empty() && !written.m_strFailedPath.empty()) {
                failed = std::move(written.m_strFailedPath);
                reason = std::move(written.m_strReason);
            }
            if (written.m_pFile) reserved.push_back(std::move(written.m_pFile));
            pool.Give(std::move(written.m_picture));
        });
        // Bounded by both lists; once a failure has been delivered, no more subsystems are
        // painted.
        for (size_t i = 0; i < m_pSystemList->m_subsystemList.size() && i < m_data.m_systems.size() && failed.empty(); ++i) {
            CDiagramPicture picture = pool.Take();
            // A subsystem the provider cannot paint gets no file, although temp.csv still names
            // its picture.
            if (!m_pPictures->PaintSubsystem(*m_pSystemList->m_subsystemList[i], picture)) {
                pool.Give(std::move(picture));
                continue;
            }
            // The path is captured by value and the picture is moved in, so the worker reads
            // nothing from m_data.
            writers.Add([this, i, picture = std::move(picture), strPath = m_data.m_systems[i].m_strPicturePath]() mutable {
                auto file = std::make_unique<CReplacingFile>(strPath);
                std::string strError;
                bool bOk = file->Reserve(strError);
                if (bOk) {
                    errno = 0;
                    bOk = WriteBmpFile(file->TempPath(), picture);
                    // errno is reset first so that a leftover value is not reported; if the write
                    // sets none, EIO's text is used.
                    if (!bOk) strError = std::strerror(errno ? errno : EIO);
                }
                if (bOk && m_alsoWithPicture) m_alsoWithPicture(i, picture);
                // On failure the reservation is not handed back; its path and error are reported
                // instead.
                return CWritten{std::move(picture), bOk ? std::move(file) : nullptr, bOk ? std::string() : strPath, strError};
            });
        }
        writers.Finish();
        // Read only after Finish, so every result has already passed through the callback.
        if (!failed.empty()) return fail(failed, reason);
    }
    auto csv = std::make_unique<CReplacingFile>(m_strReportPath);
    std::string strError;
    if (!csv->Reserve(strError) || !WriteReservedFile(*csv, ConvertToCodeSet(ReportCsvText(m_data), m_strCodeSet), strError))
        return fail(m_strReportPath, strError);
    // The data file last: it never names a picture that is not there.
    reserved.push_back(std::move(csv));
    // Commits the pictures first and temp.csv last; if a commit fails partway, the files already
    // renamed stay in place.
    for (const auto& file : reserved)
        if (!file->Commit(strError)) return fail(file->Path(), strError);
    return true;
}

int CReportHelper::WriteReport() {
    // Returns 0 with FailedPath empty when the gate or the system list failed, and with it set
    // when a write failed.
    if (!BuildData()) return 0;
    return WriteCsv() ? 1 : 0;
}

void CReportHelper::OpenReportTemplate() { m_context.Shell().OpenDocument(ReportTemplatePath()); }

std::string CReportHelper::ReportTemplatePath() const {
    // ProgramDir is joined without a separator: "/opt/v/" with language "EN" gives
    // "/opt/v/Lang_EN.xls".
    return m_context.ProgramDir() + "Lang_" + m_context.Settings().GetLanguage() + ".xls";
}

// Any nKind other than 0 selects the outdoor template.
std::string CReportHelper::ModelListTemplatePath(int nKind) const {
    return m_context.ProgramDir() + (nKind == 0 ? "IDUParamsTable_" : "ODUParamsTable_") +
           m_context.Settings().GetLanguage() + ".xls";
}

bool CReportHelper::WriteModelListFile(const std::vector<std::string>& idus, const std::vector<std::string>& odus) {
    m_strFailedPath.clear();
    // Layout: header CSV, then "<models>", the total count, a section only for each non-empty
    // list, then "</models>", each line ending in CRLF.
    std::string text = ReportHeaderCsvText(BuildReportHeader(m_context, *m_pSettings));
    auto line = [&](const std::string& s) { text += s + "\r\n"; };
    line("<models>");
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
    // An empty selection counts as success; nothing is written or opened.
    if (idus.empty() && odus.empty()) return 1;
    if (!m_pProject) return 0;
    // The write result is ignored, so the template opens even when models.csv failed; FailedPath
    // tells which.
    WriteModelListFile(idus, odus);
    m_context.Shell().OpenDocument(ModelListTemplatePath(nKind));
    return 1;
}
