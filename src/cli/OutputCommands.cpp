/*
 * Runs the check, report and cad subcommands of the command-line program against one project file.
 * The constructor binds all three subcommands to shared fields: the project path, the work folder
 * and the format lists. Run installs a synthetic record loader and a message service that prints,
 * calls RunChosen, then puts the previous loader back and clears the message service. RunChosen
 * loads the project once and dispatches it. check prints either the gate result or every finding
 * as JSON, report hands over to RunReportCommand, and cad writes drawings through WriteDrawings.
 * An unreadable project or a failed drawing gives exit code 2, and a failing check gives 1.
 */
#include "OutputCommands.h"

#include <nlohmann/json.hpp>

#include <iostream>
#include <memory>
#include <set>

#include "app/AppContext.h"
#include "base/ProgramFolder.h"
#include "check/OutputValidation.h"
#include "check/ProjectFindings.h"
#include "document/ProjectFile.h"
#include "document/ProjectGenerator.h"
#include "document/VeliskDoc.h"
#include "CadPreview.h"
#include "DiagramPictures.h"
#include "OffscreenPainting.h"
#include "ReportCommands.h"
#include "cad/CadExporter.h"
#include "cad/DrawingFiles.h"
#include "output/OutputFile.h"
#include "output/OutputText.h"
#include "report/ReportHelper.h"

namespace {
// Messages of the gates go to standard output with their language text number.
class CPrintingMessages : public CMessageService {
public:
    // Prints "message", then the text number when it is not negative, then the text. Every YesNo
    // or YesNoCancel question is answered Yes and every other message Ok, so no gate waits for a
    // person to answer.
    EMsgAnswer Show(const CMessage& message) override {
        std::cout << "message";
        if (message.m_nTextId >= 0) std::cout << ' ' << message.m_nTextId;
        std::cout << ": " << message.m_strText << '\n';
        switch (message.m_buttons) {
            case EMsgButtons::YesNo:
            case EMsgButtons::YesNoCancel: return EMsgAnswer::Yes;
            default: return EMsgAnswer::Ok;
        }
    }
};

// Prints a violation table as a title line carrying its text number, then one indented line per
// row with the key, the actual value and the limit.
class CPrintingErrorList : public CSystemErrorListView {
public:
    void ShowSystemErrors(int nTitleId, const std::string& strTitle, const std::vector<CSystemErrorRow>& rows) override {
        std::cout << "violations " << nTitleId << ": " << strTitle << '\n';
        for (const CSystemErrorRow& row : rows)
            std::cout << "  " << row.m_strKey << ", " << row.m_strActual << ", " << row.m_strLimit << '\n';
    }
};
}  // namespace

// All three subcommands write the same m_strProject, and report and cad share m_strWorkFolder, so
// only the chosen subcommand's values are meaningful when Run is called. For cad, expected(1)
// together with TakeAll gathers repeated --format options into m_cadFormats. An empty list is
// widened to all four formats later, in RunCad.
COutputCommands::COutputCommands(CLI::App& app) {
    m_pCheck = app.add_subcommand("check", "Run the output gates and the system check; exit 1 when the project fails");
    m_pReport = app.add_subcommand("report", "Write the report into the work folder: temp.csv with the diagram "
                                             "pictures, report.xlsx and report.pdf");
    AddReportFormatOption(*m_pReport, m_reportFormats);
    m_pCad = app.add_subcommand(
        "cad", "Write the CAD drawing into the work folder: the script temp.scr and, per subsystem, <subsystem>.dxf, "
               ".pdf and .svg (no CAD program is started)");
    for (CLI::App* pCommand : {m_pCheck, m_pReport, m_pCad})
        pCommand->add_option("project", m_strProject, "Project file (*.qvp)")->required();
    m_pCheck->add_flag("--json", m_bJson,
                       "Print every finding of the project as JSON (subsystem, node, severity, gate, text number, "
                       "text, figures) instead of stopping at the first failing gate; exit 1 when one blocks output");
    for (CLI::App* pCommand : {m_pReport, m_pCad})
        pCommand->add_option("--work", m_strWorkFolder, "Folder for the output files; default: <program folder>/work, or ~/.local/share/velisk/work when the program folder is installed");
    m_pCad->add_option("--format", m_cadFormats, "scr, dxf, pdf or svg; repeat for several; default: all four")
        ->check(CLI::IsMember({"scr", "dxf", "pdf", "svg"}))
        ->expected(1)
        ->allow_extra_args(false)  // one value per --format, so the project may follow it
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
}

// Returns false without touching the context when none of the three subcommands was parsed.
bool COutputCommands::Run(CAppContext& context, int& nExitCode) {
    if (!m_pCheck->parsed() && !m_pReport->parsed() && !m_pCad->parsed()) return false;
    // Generated projects use synthetic "GEN-" models; every other model goes to the catalogue.
    CRecordLoader* pPrevious = context.RecordLoader();
    // The synthetic loader wraps the previous one and lives on this stack frame, so the context is
    // pointed back at pPrevious before returning and never keeps a pointer to a dead loader.
    CSyntheticRecordLoader loader(pPrevious);
    context.SetRecordLoader(&loader);
    CPrintingMessages messages;
    context.SetMessageService(&messages);
    // Catalogue texts are loaded only when the language table is still empty, so a context that
    // already holds texts is not reloaded.
    if (context.Language().Count() == 0) context.LoadCatalogueTexts();
    nExitCode = RunChosen(context);
    context.SetMessageService(nullptr);
    context.SetRecordLoader(pPrevious);
    return true;
}

int COutputCommands::RunChosen(CAppContext& context) {
    CVeliskDoc doc(&context);
    std::string strError;
    // Exit code 2 for a project that cannot be read, before any gate or writer runs.
    if (!LoadProjectFile(doc, m_strProject, strError)) {
        std::cerr << "velisk-cli: cannot read " << m_strProject << ": " << strError << '\n';
        return 2;
    }

    // With --json the check goes through FindProblems instead of the gate sequence, so it reports
    // every finding rather than stopping at the first failing gate.
    if (m_pCheck->parsed() && m_bJson) return PrintFindings(context, doc);
    if (m_pCheck->parsed()) {
        CPrintingErrorList errorList;
        const COutputGateResult gate = ValidateProjectForOutput(context, doc, &errorList);
        // The unit names collected by the gate are printed before the verdict. A failing gate then
        // prints its number and gives exit code 1.
        for (const std::string& name : gate.m_units) std::cout << "  " << name << '\n';
        if (!gate.Passed()) {
            std::cout << "failed at gate " << gate.m_nGate << '\n';
            return 1;
        }
        std::cout << "passed\n";
        return 0;
    }

    // The writers run as the output dialog runs them: the report keeps its own gate, the drawing has none.
    const std::string strWork =
        m_strWorkFolder.empty() ? FileInFolder(context.WorkDir(), "") : JoinPath(m_strWorkFolder, "");
    if (m_pReport->parsed()) return RunReportCommand(context, doc, strWork, m_reportFormats);
    return RunCad(context, doc, strWork);
}

int COutputCommands::PrintFindings(CAppContext& context, CVeliskDoc& doc) {
    // Every key is written into an ordered_json, so the output keeps the order it was written in:
    // blocks_output first, then the findings list. Each finding carries subsystem, node, severity,
    // gate, text_id, text and figures in that order. The exit code follows blocks_output, so a
    // list holding only warnings exits 0.
    const std::vector<CFinding> findings = FindProblems(context, doc);
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const CFinding& finding : findings) {
        nlohmann::ordered_json item;
        item["subsystem"] = finding.m_strSubsystem;
        item["node"] = finding.m_strNode;
        item["severity"] = finding.m_severity == EFindingSeverity::BlocksOutput ? "blocks-output" : "warning";
        item["gate"] = finding.m_nGate;
        item["text_id"] = finding.m_nTextId;
        item["text"] = finding.m_strText;
        item["figures"] = finding.m_figures;
        list.push_back(std::move(item));
    }
    nlohmann::ordered_json out;
    out["blocks_output"] = BlocksOutput(findings);
    out["findings"] = std::move(list);
    std::cout << out.dump(2) << '\n';
    return BlocksOutput(findings) ? 1 : 0;
}

int COutputCommands::RunCad(CAppContext& context, CVeliskDoc& doc, const std::string& strWork) {
    std::set<EDrawingFormat> formats;
    for (const std::string& name : m_cadFormats)
        formats.insert(name == "scr" ? EDrawingFormat::Script
                       : name == "dxf" ? EDrawingFormat::Dxf
                       : name == "pdf" ? EDrawingFormat::Pdf
                                       : EDrawingFormat::Svg);
    if (formats.empty()) formats = {EDrawingFormat::Script, EDrawingFormat::Dxf, EDrawingFormat::Pdf, EDrawingFormat::Svg};
    // The previews are painted with Qt offscreen, only when they are asked for.
    std::unique_ptr<COffscreenPainting> pPainting;
    // The offscreen painting object is created only for PDF or SVG previews and stays alive until
    // WriteDrawings has finished with them. A run that asks only for scr and dxf never starts it.
    if (formats.count(EDrawingFormat::Pdf) || formats.count(EDrawingFormat::Svg))
        pPainting = std::make_unique<COffscreenPainting>();
    CCadPreviewWriter preview;
    CCadExporter exporter(context, doc.m_strCadPath);
    // Language texts 190 and 191 fill the first two footer fields, and the last two are left
    // empty.
    exporter.SetFooterTexts(context.Text(190), context.Text(191), "", "");
    const CDrawingRunResult result =
        WriteDrawings(exporter, *doc.GetProject(), strWork, formats, &preview, OutputCodeSet(context));
    // A warning is printed even when the run succeeds. Only a result that is not Ok gives exit
    // code 2.
    if (!result.m_strWarning.empty()) std::cerr << "velisk-cli: " << result.m_strWarning << '\n';
    if (!result.Ok()) {
        std::cerr << "velisk-cli: " << result.m_strError << '\n';
        return 2;
    }
    // On success each written file is listed on standard output, one per line.
    for (const std::string& file : result.m_files) std::cout << file << '\n';
    return 0;
}
