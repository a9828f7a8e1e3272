#include "ReportFiles.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>

#include <memory>

#include "DiagramPictures.h"
#include "PdfReportWriter.h"
#include "app/AppContext.h"
#include "app/MessageService.h"
#include "app/ProgramFolder.h"
#include "model/AirConditionSystem.h"
#include "model/Project.h"
#include "model/SubAirConditionSystem.h"
#include "model/VeliskDoc.h"
#include "output/OutputFile.h"
#include "output/ReportDocument.h"
#include "output/ReportHelper.h"
#include "output/XlsxReportWriter.h"

namespace {
std::string EncodePng(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Diagrams are line drawings on white: the fastest compression (zlib level 1, which Qt's PNG
    // writer makes of quality 80; 90 and above would store the pixels uncompressed) makes them small.
    image.save(&buffer, "PNG", 80);
    return bytes.toStdString();
}

// The program folder's logo, when it has one that can be read.
void AttachLogo(CReportDocument& document, const std::string& strLogoPath) {
    QImage logo(QString::fromStdString(strLogoPath));
    if (logo.isNull()) return;
    document.m_strLogoPng = EncodePng(logo);
    document.m_nLogoWidth = logo.width();
    document.m_nLogoHeight = logo.height();
}

const CDeviceNode* RootOf(CVeliskDoc& document, const std::string& strSubsystem) {
    const CSubAirConditionSystem* pSub = document.GetSystemList()->FindSubsystem(strSubsystem);
    return pSub && pSub->m_pRoot ? pSub->m_pRoot.get() : nullptr;
}

CReportFilesResult& Failed(CReportFilesResult& result, const std::string& strPath, const std::string& strError) {
    result.m_status = CReportFilesResult::WriteFailed;
    result.m_strFailedPath = strPath;
    result.m_strError = strError;
    return result;
}

// The message of a file that could not be written names its folder.
void ShowWriteFailure(CAppContext& context, const CReportFilesResult& result) {
    const bool bChinese = context.Settings().GetLanguage() == "Chinese";
    const QFileInfo file(QString::fromStdString(result.m_strFailedPath));
    CMessage message;
    message.m_strText = QString::fromUtf8(ReportText(EReportText::CannotWriteFolder, bChinese))
                            .arg(file.absolutePath(), file.fileName())
                            .toStdString();
    message.m_nCaptionId = 85;
    message.m_strCaption = context.Text(85);
    message.m_icon = EMsgIcon::Error;
    context.Messages().Show(message);
}

bool Exists(const std::string& strPath) { return QFileInfo::exists(QString::fromStdString(strPath)); }

// Writes the XLSX and PDF of the document as asked; false with the result filled on a failure.
bool WriteDocuments(CReportDocument& document, const std::string& strFolder, const char* pszXlsx, const char* pszPdf,
                    const CReportFormats& formats, const CPdfPictureSource& pictures, CReportFilesResult& result) {
    auto fail = [&](const std::string& strPath, const std::string& strError) {
        Failed(result, strPath, strError);
        return false;
    };
    if (formats.m_bXlsx) {
        const std::string strPath = FileInFolder(strFolder, pszXlsx);
        std::string strError;
        if (!WriteReportXlsx(document, strPath, strError)) return fail(strPath, strError);
        result.m_written.push_back(strPath);
        result.m_strXlsxPath = strPath;
    }
    if (formats.m_bPdf) {
        const std::string strPath = FileInFolder(strFolder, pszPdf);
        std::string strError;
        if (!WriteReportPdf(document, strPath, pictures, strError)) return fail(strPath, strError);
        result.m_written.push_back(strPath);
    }
    return true;
}
}  // namespace

CReportFilesResult WriteReportFiles(CAppContext& context, CVeliskDoc& document, const std::string& strWorkFolder,
                                    const CReportFormats& formats, CRenderPictureProvider& pictures) {
    CReportFilesResult result;
    CReportHelper report(context, document, formats.m_bCsv ? &pictures : nullptr);
    if (!strWorkFolder.empty()) report.SetWorkFolder(strWorkFolder);
    if (!report.BuildData()) {
        result.m_status = CReportFilesResult::Refused;
        return result;
    }
    if (formats.m_bCsv) {
        if (!report.WriteCsv()) return Failed(result, report.FailedPath(), "cannot write " + report.FailedPath());
        result.m_written.push_back(report.ReportPath());
    }
    if (!formats.m_bXlsx && !formats.m_bPdf) return result;

    CReportDocument doc = BuildReportDocument(context, report.Data());
    AttachLogo(doc, report.Data().m_header.m_strLogoPath);
    if (formats.m_bXlsx) {
        for (CReportSheet& sheet : doc.m_sheets) {
            const CDeviceNode* pRoot = sheet.m_strPictureSubsystem.empty() ? nullptr : RootOf(document, sheet.m_strPictureSubsystem);
            if (!pRoot) continue;
            const QImage image = pictures.PaintImage(*pRoot);
            if (image.isNull()) continue;
            sheet.m_strPng = EncodePng(image);
            sheet.m_nPictureWidth = image.width();
            sheet.m_nPictureHeight = image.height();
        }
    }
    CPdfPictureSource source;
    source.m_size = [&](const std::string& strSubsystem) {
        const CDeviceNode* pRoot = RootOf(document, strSubsystem);
        if (!pRoot) return QSizeF();
        const QSize size = CRenderPictureProvider::PictureSize(*pRoot);
        return CRenderPictureProvider::Paintable(size) ? QSizeF(size) : QSizeF();
    };
    source.m_paint = [&](QPainter& painter, const std::string& strSubsystem) {
        if (const CDeviceNode* pRoot = RootOf(document, strSubsystem)) pictures.Painter().Paint(painter, *pRoot, nullptr);
    };
    WriteDocuments(doc, report.GetWorkFolder(), kReportXlsxName, kReportPdfName, formats, source, result);
    return result;
}

CReportFilesResult WriteParameterFiles(CAppContext& context, CVeliskDoc& document, const std::string& strWorkFolder,
                                       const std::vector<std::string>& idus, const std::vector<std::string>& odus,
                                       const CReportFormats& formats, std::vector<std::string>* pUnknownModels) {
    CReportFilesResult result;
    CReportHelper report(context, document, nullptr);
    if (!strWorkFolder.empty()) report.SetWorkFolder(strWorkFolder);
    if (!document.GetProject()) {
        result.m_status = CReportFilesResult::Refused;
        return result;
    }
    if (formats.m_bCsv) {
        if (!report.WriteModelListFile(idus, odus))
            return Failed(result, report.FailedPath(), "cannot write " + report.FailedPath());
        result.m_written.push_back(report.ModelListPath());
    }
    if (!formats.m_bXlsx && !formats.m_bPdf) return result;
    // Only models read from a catalogue row: the indoor cache answers every name with a record.
    CAirConditionSystem& list = *document.GetSystemList();
    std::vector<const CDeviceIDUInfo*> indoor;
    std::vector<const CDeviceODUInfo*> outdoor;
    for (const std::string& strModel : idus) {
        const CDeviceIDUInfo* pRecord = list.GetIDURecord(strModel);
        if (pRecord && !pRecord->m_strName.empty()) indoor.push_back(pRecord);
        else if (pUnknownModels) pUnknownModels->push_back(strModel);
    }
    for (const std::string& strModel : odus) {
        const CDeviceODUInfo* pRecord = list.GetODURecord(strModel);
        if (pRecord && !pRecord->m_strName.empty()) outdoor.push_back(pRecord);
        else if (pUnknownModels) pUnknownModels->push_back(strModel);
    }
    CReportDocument doc =
        BuildParameterDocument(context, BuildReportHeader(context, *document.GetSettings()), indoor, outdoor);
    AttachLogo(doc, BuildReportHeader(context, *document.GetSettings()).m_strLogoPath);
    if (!doc.m_sheets.empty()) doc.m_sheets.front().m_bLogo = true;
    WriteDocuments(doc, report.GetWorkFolder(), kParametersXlsxName, kParametersPdfName, formats, CPdfPictureSource{},
                   result);
    return result;
}

bool RunReportOutput(CAppContext& context, CVeliskDoc& document, CDiagramPictureProvider* pPictures) {
    auto* pRender = dynamic_cast<CRenderPictureProvider*>(pPictures);
    std::unique_ptr<CRenderPictureProvider> pOwn;
    if (!pRender) pRender = (pOwn = std::make_unique<CRenderPictureProvider>(document)).get();
    const CReportFilesResult result = WriteReportFiles(context, document, "", CReportFormats{}, *pRender);
    if (result.m_status == CReportFilesResult::Refused) return false;
    if (result.m_status == CReportFilesResult::WriteFailed) {
        ShowWriteFailure(context, result);
        return false;
    }
    CReportHelper report(context, document);
    if (Exists(report.ReportTemplatePath())) report.OpenReportTemplate();
    else context.Shell().OpenDocument(result.m_strXlsxPath);
    return true;
}

bool ShowParameterSheets(CAppContext& context, CVeliskDoc& document, const std::vector<std::string>& idus,
                         const std::vector<std::string>& odus, int nKind) {
    if (idus.empty() && odus.empty()) return true;
    CReportHelper report(context, document);
    const bool bTemplate = Exists(report.ModelListTemplatePath(nKind));
    CReportFormats formats;
    formats.m_bXlsx = formats.m_bPdf = !bTemplate;
    const CReportFilesResult result = WriteParameterFiles(context, document, "", idus, odus, formats);
    if (result.m_status == CReportFilesResult::Refused) return false;
    if (result.m_status == CReportFilesResult::WriteFailed) {
        ShowWriteFailure(context, result);
        return false;
    }
    context.Shell().OpenDocument(bTemplate ? report.ModelListTemplatePath(nKind) : result.m_strXlsxPath);
    return true;
}
