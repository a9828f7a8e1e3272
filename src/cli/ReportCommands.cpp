/*
 * Command-line side of report and parameter-sheet output. AddReportFormatOption collects the
 * --format values, FormatsOf turns them into CReportFormats, and Finish turns the writer's result
 * into printed file names and an exit code. RunReportCommand serves commands that already hold a
 * document. CParamsCommand loads an optional project, sorts the named models into outdoor and
 * indoor lists and writes their sheets.
 */
#include "ReportCommands.h"

#include <iostream>

#include "DiagramPictures.h"
#include "OffscreenPainting.h"
#include "ReportFiles.h"
#include "app/AppContext.h"
#include "base/ProgramFolder.h"
#include "document/ProjectFile.h"
#include "document/VeliskDoc.h"
#include "model/AirConditionSystem.h"
#include "output/OutputFile.h"

namespace {
// An empty list returns default-constructed formats; otherwise all three start false and only the
// named ones are set. For example, {"pdf", "csv"} gives csv and pdf without xlsx, and a duplicate
// name changes nothing.
CReportFormats FormatsOf(const std::vector<std::string>& names) {
    if (names.empty()) return {};
    CReportFormats formats{false, false, false};
    for (const std::string& name : names) {
        if (name == "csv") formats.m_bCsv = true;
        if (name == "xlsx") formats.m_bXlsx = true;
        if (name == "pdf") formats.m_bPdf = true;
    }
    return formats;
}

// Every written file is listed on standard output, even after a failed write. Then WriteFailed
// gives 2 with the error on standard error, Refused gives 1, and any other status gives 0.
int Finish(const CReportFilesResult& result) {
    for (const std::string& file : result.m_written) std::cout << file << '\n';
    if (result.m_status == CReportFilesResult::WriteFailed) {
        std::cerr << "velisk-cli: " << result.m_strError << '\n';
        return 2;
    }
    return result.m_status == CReportFilesResult::Refused ? 1 : 0;
}
}  // namespace

// expected(1) together with allow_extra_args(false) takes exactly one value per --format, so in
// "--format pdf p.qvp" the p.qvp stays positional. TakeAll keeps every repetition, as in "--format
// csv --format pdf".
void AddReportFormatOption(CLI::App& command, std::vector<std::string>& formats) {
    command.add_option("--format", formats, "csv, xlsx or pdf; repeat for several; default: all three")
        ->check(CLI::IsMember({"csv", "xlsx", "pdf"}))
        ->expected(1)
        ->allow_extra_args(false)  // one value per --format, so the project may follow it
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
}

// The offscreen painting object lives for the whole call, so the pictures can be painted while the
// report is written.
int RunReportCommand(CAppContext& context, CVeliskDoc& document, const std::string& strWork,
                     const std::vector<std::string>& formats) {
    // Pictures are painted with Qt offscreen; only this command pays for starting it.
    COffscreenPainting painting;
    CRenderPictureProvider pictures(document);
    return Finish(WriteReportFiles(context, document, strWork, FormatsOf(formats), pictures));
}

CParamsCommand::CParamsCommand(CLI::App& app) {
    m_pCommand = app.add_subcommand("params", "Write the parameter sheets of catalogue models: models.csv, "
                                              "parameters.xlsx and parameters.pdf in the work folder");
    m_pCommand->add_option("models", m_models, "Indoor and outdoor unit models of the catalogue")->required();
    m_pCommand->add_option("--work", m_strWorkFolder, "Folder for the output files; default: <program folder>/work, or ~/.local/share/velisk/work when the program folder is installed");
    m_pCommand->add_option("--project", m_strProject, "Project file whose contract number, name and date head the sheets");
    AddReportFormatOption(*m_pCommand, m_formats);
}

bool CParamsCommand::Run(CAppContext& context, int& nExitCode) {
    if (!m_pCommand->parsed()) return false;
    // Catalogue texts are loaded only when none are loaded yet.
    if (context.Language().Count() == 0) context.LoadCatalogueTexts();
    CVeliskDoc doc(&context);
    std::string strError;
    // An unreadable project stops the run with exit 2 before any model is looked up.
    if (!m_strProject.empty() && !LoadProjectFile(doc, m_strProject, strError)) {
        std::cerr << "velisk-cli: cannot read " << m_strProject << ": " << strError << '\n';
        nExitCode = 2;
        return true;
    }
    // Outdoor models are those of the outdoor table; indoor ones must come from a catalogue row
    // (the indoor record cache answers any name).
    CAirConditionSystem& list = *doc.GetSystemList();
    std::vector<std::string> idus, odus, unknown;
    // Each model is tried as outdoor first, and the indoor table is asked only when there is no
    // outdoor record. A record with an empty name counts as not found, so such a model lands in
    // unknown.
    for (const std::string& strModel : m_models) {
        const CDeviceODUInfo* pOutdoor = list.GetODURecord(strModel);
        const CDeviceIDUInfo* pIndoor = pOutdoor ? nullptr : list.GetIDURecord(strModel);
        if (pOutdoor && !pOutdoor->m_strName.empty()) odus.push_back(strModel);
        else if (pIndoor && !pIndoor->m_strName.empty()) idus.push_back(strModel);
        else unknown.push_back(strModel);
    }
    // Any unknown model aborts the run with exit 2 after all of them are named; nothing is
    // written.
    if (!unknown.empty()) {
        for (const std::string& strModel : unknown) std::cerr << "velisk-cli: no catalogue model " << strModel << '\n';
        nExitCode = 2;
        return true;
    }
    COffscreenPainting painting;
    // A given work folder is made to end in exactly one '/' through JoinPath(folder, ""), so "out"
    // becomes "out/". An empty folder is passed on unchanged.
    const std::string strWork = m_strWorkFolder.empty() ? std::string() : JoinPath(m_strWorkFolder, "");
    nExitCode = Finish(WriteParameterFiles(context, doc, strWork, idus, odus, FormatsOf(m_formats)));
    return true;
}
