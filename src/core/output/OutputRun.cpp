#include "output/OutputRun.h"

#include "app/AppContext.h"
#include "model/VeliskDoc.h"
#include "output/CadExporter.h"
#include "output/ReportHelper.h"
#include "output/ScrMan.h"

COutputDialogTexts GetOutputDialogTexts(const CAppContext& context) {
    return {context.Text(34), context.Text(187), context.Text(188), context.Text(74), context.Text(75)};
}

COutputRunResult RunOutput(CAppContext& context, CVeliskDoc& document, bool bReport, bool bCad,
                           CDiagramPictureProvider* pPictures) {
    COutputRunResult result;
    if (bReport) {
        CReportHelper report(context, document, pPictures);
        if (report.WriteReport() == 1) {
            result.m_bReportWritten = true;
            report.OpenReportTemplate();
        }
    }
    if (bCad) {
        if (!CadProgramPathPasses(document.m_strCadPath)) {
            context.ShowText(189, EMsgIcon::Error);
            result.m_bCadRefused = true;
        } else {
            CCadExporter exporter(context, document.m_strCadPath);
            exporter.SetFooterTexts(context.Text(190), context.Text(191), "", "");
            exporter.Export(*document.GetProject());
            result.m_bCadStarted = true;
        }
    }
    return result;
}
