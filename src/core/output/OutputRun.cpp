/*
 * Carries out the output dialog's OK. The report is written through CReportHelper and the CAD
 * export follows, each only when its box is ticked and independently of the other. RunCadOutput
 * checks the configured CAD program, writes the drawings into the work folder, then starts the
 * program with the script or opens the first PDF. What happened is collected in COutputRunResult.
 */
#include "output/OutputRun.h"

#include <set>

#include "cad/CadExporter.h"
#include "cad/DrawingFiles.h"
#include "cad/ScrMan.h"
#include "document/VeliskDoc.h"
#include "output/OutputFile.h"
#include "output/OutputText.h"
#include "report/ReportHelper.h"
#include "selection/EngineContext.h"

namespace {
void RunCadOutput(CEngineContext& context, CVeliskDoc& document, CDrawingPreviewWriter* pPreview,
                  COutputRunResult& result) {
    const std::string& strCadPath = document.m_strCadPath;
    const bool bProgram = !strCadPath.empty();
    // A refused program path stops the export before any file is written.
    if (bProgram && !CadProgramPathPasses(strCadPath)) {
        context.ShowText(189, EMsgIcon::Error);
        result.m_bCadRefused = true;
        return;
    }
    // DXF is always written; PDF only with a preview painter, and the script only with a CAD
    // program.
    std::set<EDrawingFormat> formats{EDrawingFormat::Dxf};
    if (pPreview) formats.insert(EDrawingFormat::Pdf);
    if (bProgram) formats.insert(EDrawingFormat::Script);
    CCadExporter exporter(context, strCadPath);
    exporter.SetFooterTexts(context.Text(190), context.Text(191), "", "");
    // The work folder is the program folder's, or the user's when the program folder is installed.
    const std::string strWork = FileInFolder(context.WorkDir(), "");
    const CDrawingRunResult run =
        WriteDrawings(exporter, *document.GetProject(), strWork, formats, pPreview, OutputCodeSet(context));
    // A failed drawing is shown and recorded, but the export still goes on to start the program.
    if (!run.Ok()) {
        result.m_strCadError = run.m_strError;
        context.ShowMessage(run.m_strError, EMsgIcon::Error, EMsgButtons::Ok, -1);
    }
    if (bProgram) {
        // The CAD program is started even when the script could not be written, as it always was.
        context.Shell().StartDetached(strCadPath, {"-b", strWork + "temp.scr"});
        result.m_bCadStarted = true;
    } else if (run.Ok() && !run.m_strFirstPdf.empty()) {
        context.Shell().OpenDocument(run.m_strFirstPdf);
        result.m_strPdfOpened = run.m_strFirstPdf;
    }
}
}  // namespace

COutputDialogTexts GetOutputDialogTexts(const CEngineContext& context) {
    // The order follows the struct: caption, report box, CAD box, OK, Cancel.
    return {context.Text(34), context.Text(187), context.Text(188), context.Text(74), context.Text(75)};
}

COutputRunResult RunOutput(CEngineContext& context, CVeliskDoc& document, bool bReport, bool bCad,
                           CDiagramPictureProvider* pPictures, CDrawingPreviewWriter* pPreview) {
    COutputRunResult result;
    if (bReport) {
        CReportHelper report(context, document, pPictures);
        if (report.WriteReport() == 1) {
            result.m_bReportWritten = true;
            // The template is opened only after the data file was written.
            report.OpenReportTemplate();
        }
    }
    if (bCad) RunCadOutput(context, document, pPreview, result);
    return result;
}
