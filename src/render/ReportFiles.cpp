/*
 * Builds the report and the parameter sheets of a document and writes them as CSV (through
 * CReportHelper), XLSX and PDF into the work folder, returning a CReportFilesResult that lists the
 * files written or names the one that failed. WriteReportFiles gathers the data, writes the CSV
 * with its BMPs, then builds a CReportDocument and gives each sheet a PNG, reusing pictures
 * captured while the BMPs were written and otherwise painting and encoding new ones.
 * WriteDocuments then packs the XLSX on a worker thread while the PDF is painted on the calling
 * thread. RunReportOutput and ShowParameterSheets wrap these for the desktop: they show a message
 * on failure and open the result.
 */
#include "ReportFiles.h"

#include <QFileInfo>
#include <QImage>

#include <png.h>

#include <future>
#include <map>
#include <memory>
#include <utility>

#include "DiagramPictures.h"
#include "PdfReportWriter.h"
#include "base/MessageService.h"
#include "base/OrderedWorkers.h"
#include "base/ProgramFolder.h"
#include "document/Project.h"
#include "document/VeliskDoc.h"
#include "model/AirConditionSystem.h"
#include "model/SubAirConditionSystem.h"
#include "output/OutputFile.h"
#include "report/ReportDocument.h"
#include "report/ReportHelper.h"
#include "report/XlsxReportWriter.h"
#include "selection/EngineContext.h"

namespace {
// Writes rows through libpng with one fixed row filter: Qt's writer lets libpng try every filter
// on every row, which took most of an XLSX report's time. Diagrams are line drawings on white, so
// "up" (identical rows become zeros) with the fastest compression keeps them small. False when
// libpng gives up.
bool WritePngRows(const QImage& image, bool bAlpha, std::string* pOut) {
    // 32-bit RGB rows lie in memory as blue, green, red, unused: libpng takes them as they are.
    const bool bFromRgb32 = image.format() == QImage::Format_RGB32 && Q_BYTE_ORDER == Q_LITTLE_ENDIAN;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // Once setjmp is armed, any libpng error in the calls below jumps back into this branch, which
    // frees both structs. Bytes already appended to pOut are discarded, because EncodePng returns
    // an empty string on false.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    // The write callback appends each chunk libpng emits to the std::string given as the io
    // pointer, so the whole PNG builds up in memory. No flush callback is needed.
    png_set_write_fn(
        png, pOut,
        [](png_structp p, png_bytep data, png_size_t size) {
            static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<const char*>(data), size);
        },
        nullptr);
    // The image is written at 8 bits per channel: RGB at 3 bytes per pixel, or RGBA at 4. This
    // must match the row layout EncodePng hands over, or the rows would be misread.
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width()), static_cast<png_uint_32>(image.height()), 8,
                 bAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_compression_level(png, 1);
    png_write_info(png, info);
    // These transforms apply only to the direct RGB32 case. png_set_bgr swaps blue and red, and
    // png_set_filler with PNG_FILLER_AFTER drops the fourth byte of each pixel, so a 4-byte BGRX
    // row goes out as 3-byte RGB.
    if (bFromRgb32) {
        png_set_bgr(png);
        png_set_filler(png, 0, PNG_FILLER_AFTER);
    }
    // Each row is passed as stored. libpng reads only width × channels bytes of it, so any padding
    // at the end of a Qt scan line is ignored.
    for (int y = 0; y < image.height(); ++y) png_write_row(png, image.constScanLine(y));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}
}  // namespace

std::string EncodePng(const QImage& source) {
    // A null image, such as a logo file that failed to load, gives an empty string.
    if (source.isNull()) return {};
    const bool bAlpha = source.hasAlphaChannel();
    // A picture painted for the report is encoded from its own pixels; anything else as RGB(A) bytes.
    const bool bDirect = !bAlpha && source.format() == QImage::Format_RGB32 && Q_BYTE_ORDER == Q_LITTLE_ENDIAN;
    const QImage image = bDirect ? source : source.convertToFormat(bAlpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    std::string out;
    if (!WritePngRows(image, bAlpha, &out)) return {};
    return out;
}

namespace {
// A report picture (rows from the top, 0x??RRGGBB) as PNG bytes, read in place.
std::string EncodePicturePng(const CDiagramPicture& picture) {
    // This QImage wraps the picture's pixel buffer without copying it, with rows of width × 4
    // bytes. The buffer outlives the image, which dies at the end of this function. Because the
    // format is RGB32 without alpha, EncodePng on a little-endian host encodes these pixels in
    // place.
    const QImage image(reinterpret_cast<const uchar*>(picture.m_pixels.data()), picture.m_nWidth, picture.m_nHeight,
                       qsizetype(picture.m_nWidth) * 4, QImage::Format_RGB32);
    return EncodePng(image);
}

struct CPicturePng {
    // The PNG bytes captured while the picture's BMP was written, with its pixel size for the
    // sheet. The string stays empty when no picture was captured for that subsystem.
    std::string m_strPng;
    int m_nWidth = 0;
    int m_nHeight = 0;
};

// The program folder's logo, when it has one that can be read.
void AttachLogo(CReportDocument& document, const std::string& strLogoPath) {
    // A missing or unreadable logo file gives a null image, and the document keeps no logo.
    QImage logo(QString::fromStdString(strLogoPath));
    if (logo.isNull()) return;
    document.m_strLogoPng = EncodePng(logo);
    document.m_nLogoWidth = logo.width();
    document.m_nLogoHeight = logo.height();
}

// Returns null both when the subsystem name is not found and when the subsystem has no root node.
const CDeviceNode* RootOf(CVeliskDoc& document, const std::string& strSubsystem) {
    const CSubAirConditionSystem* pSub = document.GetSystemList()->FindSubsystem(strSubsystem);
    return pSub && pSub->m_pRoot ? pSub->m_pRoot.get() : nullptr;
}

CReportFilesResult& Failed(CReportFilesResult& result, const std::string& strPath, const std::string& strError) {
    // Marks the result WriteFailed with the path and message, and returns it so that callers can
    // write return Failed(...).
    result.m_status = CReportFilesResult::WriteFailed;
    result.m_strFailedPath = strPath;
    result.m_strError = strError;
    return result;
}

// The message of a file that could not be written names its folder.
void ShowWriteFailure(CEngineContext& context, const CReportFilesResult& result) {
    // The language decides which CannotWriteFolder text is used. Its two arguments are the
    // absolute folder and the file name of the failed path.
    const bool bChinese = context.Settings().GetLanguage() == "Chinese";
    const QFileInfo file(QString::fromStdString(result.m_strFailedPath));
    context.ShowMessage(QString::fromUtf8(ReportText(EReportText::CannotWriteFolder, bChinese))
                            .arg(file.absolutePath(), file.fileName())
                            .toStdString(),
                        EMsgIcon::Error);
}

bool Exists(const std::string& strPath) { return QFileInfo::exists(QString::fromStdString(strPath)); }

// Writes the XLSX and PDF of the document as asked; false with the result filled on a failure.
bool WriteDocuments(CReportDocument& document, const std::string& strFolder, const char* pszXlsx, const char* pszPdf,
                    const CReportFormats& formats, const CPdfPictureSource& pictures, CReportFilesResult& result) {
    auto fail = [&](const std::string& strPath, const std::string& strError) {
        Failed(result, strPath, strError);
        return false;
    };
    // Paths are built only for the formats asked for and stay empty otherwise.
    const std::string strXlsx = formats.m_bXlsx ? FileInFolder(strFolder, pszXlsx) : std::string();
    const std::string strPdf = formats.m_bPdf ? FileInFolder(strFolder, pszPdf) : std::string();
    // The XLSX is packed on a worker (no painting: it holds finished pictures) while the PDF is
    // painted here; each reads the document only.
    std::future<std::pair<bool, std::string>> xlsx;
    // When no XLSX is asked for, the future stays empty. get() below is called only under the same
    // flag.
    if (formats.m_bXlsx)
        xlsx = std::async(std::launch::async, [&document, &strXlsx] {
            std::string strError;
            const bool bOk = WriteReportXlsx(document, strXlsx, strError);
            return std::make_pair(bOk, strError);
        });
    std::string strPdfError;
    // Short-circuit: WriteReportPdf runs only when a PDF is asked for. Otherwise bPdf is false but
    // is never read.
    const bool bPdf = formats.m_bPdf && WriteReportPdf(document, strPdf, pictures, strPdfError);
    if (formats.m_bXlsx) {
        // Waits for the XLSX even when the PDF failed. When both fail, the XLSX failure is the one
        // reported.
        const auto [bOk, strError] = xlsx.get();
        if (!bOk) return fail(strXlsx, strError);
        // Files are appended XLSX first, then PDF, after any CSV the caller pushed earlier.
        result.m_written.push_back(strXlsx);
        result.m_strXlsxPath = strXlsx;
    }
    if (formats.m_bPdf) {
        if (!bPdf) return fail(strPdf, strPdfError);
        result.m_written.push_back(strPdf);
    }
    return true;
}
}  // namespace

CReportFilesResult WriteReportFiles(CEngineContext& context, CVeliskDoc& document, const std::string& strWorkFolder,
                                    const CReportFormats& formats, CRenderPictureProvider& pictures) {
    CReportFilesResult result;
    // The helper gets the picture provider only when CSV is asked for, because the BMPs are
    // written with the CSV. If BuildData fails, the result is Refused and nothing is written.
    CReportHelper report(context, document, formats.m_bCsv ? &pictures : nullptr);
    if (!strWorkFolder.empty()) report.SetWorkFolder(strWorkFolder);
    if (!report.BuildData()) {
        result.m_status = CReportFilesResult::Refused;
        return result;
    }
    // The XLSX shows the pictures the BMPs hold: when both are written, each picture is encoded as
    // its BMP is written instead of being painted again.
    const auto& subsystems = document.GetSystemList()->m_subsystemList;
    // Indexed like the subsystem list. An entry stays empty when no picture was captured for it,
    // and that sheet is painted again below.
    std::vector<CPicturePng> painted(subsystems.size());
    if (formats.m_bCsv && formats.m_bXlsx)
        report.AlsoWithPictures([&painted](size_t i, const CDiagramPicture& picture) {
            if (i < painted.size()) painted[i] = {EncodePicturePng(picture), picture.m_nWidth, picture.m_nHeight};
        });
    if (formats.m_bCsv) {
        if (!report.WriteCsv())
            return Failed(result, report.FailedPath(),
                          "cannot write " + report.FailedPath() + (report.FailedReason().empty() ? "" : ": " + report.FailedReason()));
        result.m_written.push_back(report.ReportPath());
    }
    // With only CSV asked for, the work ends here with the CSV listed in m_written.
    if (!formats.m_bXlsx && !formats.m_bPdf) return result;

    CReportDocument doc = BuildReportDocument(context, report.Data());
    AttachLogo(doc, report.Data().m_header.m_strLogoPath);
    if (formats.m_bXlsx) {
        // Only successful encodings enter the map, so a subsystem whose PNG came out empty falls
        // through to painting below.
        std::map<std::string, const CPicturePng*> byName;
        for (size_t i = 0; i < subsystems.size(); ++i)
            if (!painted[i].m_strPng.empty()) byName.emplace(subsystems[i]->m_strName, &painted[i]);
        // Painting stays on this thread (the painter shares its bitmaps); the pictures are encoded
        // side by side.
        struct CEncoded {
            CReportSheet* m_pSheet;
            std::string m_strPng;
            CDiagramPicture m_picture;
        };
        // The pool recycles picture buffers. Take hands one out, and the completion callback gives
        // it back after its PNG is stored in the sheet, so later paintings can reuse the memory.
        CPicturePool pool;
        COrderedWorkers<CEncoded> encoders([&pool](CEncoded done) {
            done.m_pSheet->m_strPng = std::move(done.m_strPng);
            pool.Give(std::move(done.m_picture));
        });
        // Sheets are iterated by reference, and encoders keep pointers to them. doc.m_sheets must
        // therefore not change size before encoders.Finish().
        for (CReportSheet& sheet : doc.m_sheets) {
            if (sheet.m_strPictureSubsystem.empty()) continue;
            if (auto it = byName.find(sheet.m_strPictureSubsystem); it != byName.end()) {
                sheet.m_nPictureWidth = it->second->m_nWidth;
                sheet.m_nPictureHeight = it->second->m_nHeight;
                // The captured PNG string is copied into the sheet. painted keeps its own copy
                // until this function returns.
                sheet.m_strPng = it->second->m_strPng;
                continue;
            }
            const CSubAirConditionSystem* pSub = document.GetSystemList()->FindSubsystem(sheet.m_strPictureSubsystem);
            // A sheet naming a subsystem that no longer exists keeps no picture.
            if (!pSub) continue;
            CDiagramPicture picture = pool.Take();
            // If painting fails, the buffer goes back to the pool and the sheet is left without a
            // picture or size.
            if (!pictures.PaintSubsystem(*pSub, picture)) {
                pool.Give(std::move(picture));
                continue;
            }
            sheet.m_nPictureWidth = picture.m_nWidth;
            sheet.m_nPictureHeight = picture.m_nHeight;
            // The task owns the painted picture by move. It is mutable so the picture can be moved
            // on into CEncoded and returned to the pool afterwards.
            encoders.Add([pSheet = &sheet, picture = std::move(picture)]() mutable {
                std::string png = EncodePicturePng(picture);
                return CEncoded{pSheet, std::move(png), std::move(picture)};
            });
        }
        encoders.Finish();
    }
    CPdfPictureSource source;
    // An empty QSizeF means no diagram: there is no root, or the natural size is one the provider
    // will not paint. These lambdas capture document and pictures by reference and are used only
    // during WriteDocuments below.
    source.m_size = [&](const std::string& strSubsystem) {
        const CDeviceNode* pRoot = RootOf(document, strSubsystem);
        if (!pRoot) return QSizeF();
        const QSize size = CRenderPictureProvider::PictureSize(*pRoot);
        return CRenderPictureProvider::Paintable(size) ? QSizeF(size) : QSizeF();
    };
    source.m_paint = [&](QPainter& painter, const std::string& strSubsystem) {
        if (const CDeviceNode* pRoot = RootOf(document, strSubsystem)) pictures.Painter().Paint(painter, *pRoot, nullptr);
    };
    // WriteDocuments fills result itself on failure, so its bool is not needed here.
    WriteDocuments(doc, report.GetWorkFolder(), kReportXlsxName, kReportPdfName, formats, source, result);
    return result;
}

CReportFilesResult WriteParameterFiles(CEngineContext& context, CVeliskDoc& document, const std::string& strWorkFolder,
                                       const std::vector<std::string>& idus, const std::vector<std::string>& odus,
                                       const CReportFormats& formats, std::vector<std::string>* pUnknownModels) {
    CReportFilesResult result;
    // The helper is built without a picture provider, and a document without a project is Refused
    // before anything is written.
    CReportHelper report(context, document, nullptr);
    if (!strWorkFolder.empty()) report.SetWorkFolder(strWorkFolder);
    if (!document.GetProject()) {
        result.m_status = CReportFilesResult::Refused;
        return result;
    }
    if (formats.m_bCsv) {
        // Only the model-list CSV goes through the helper. The XLSX and PDF are built from
        // catalogue records below.
        if (!report.WriteModelListFile(idus, odus))
            return Failed(result, report.FailedPath(), "cannot write " + report.FailedPath());
        result.m_written.push_back(report.ModelListPath());
    }
    if (!formats.m_bXlsx && !formats.m_bPdf) return result;
    // Only models read from a catalogue row: the indoor cache answers every name with a record.
    CAirConditionSystem& list = *document.GetSystemList();
    std::vector<const CDeviceIDUInfo*> indoor;
    std::vector<const CDeviceODUInfo*> outdoor;
    // Unknown names are collected in input order, indoor models before outdoor ones, with
    // duplicates kept as given.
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
    // Only the first sheet carries the logo.
    if (!doc.m_sheets.empty()) doc.m_sheets.front().m_bLogo = true;
    // An empty picture source is passed, so the parameter documents get no diagram sizes or
    // painting.
    WriteDocuments(doc, report.GetWorkFolder(), kParametersXlsxName, kParametersPdfName, formats, CPdfPictureSource{},
                   result);
    return result;
}

bool RunReportOutput(CEngineContext& context, CVeliskDoc& document, CDiagramPictureProvider* pPictures) {
    // dynamic_cast of a null or different provider gives null. In that case a provider is built
    // over the document, owned by pOwn and freed on return.
    auto* pRender = dynamic_cast<CRenderPictureProvider*>(pPictures);
    std::unique_ptr<CRenderPictureProvider> pOwn;
    if (!pRender) pRender = (pOwn = std::make_unique<CRenderPictureProvider>(document)).get();
    // The default CReportFormats asks for CSV, XLSX and PDF.
    const CReportFilesResult result = WriteReportFiles(context, document, "", CReportFormats{}, *pRender);
    if (result.m_status == CReportFilesResult::Refused) return false;
    if (result.m_status == CReportFilesResult::WriteFailed) {
        ShowWriteFailure(context, result);
        return false;
    }
    CReportHelper report(context, document);
    // A template in the program folder is opened in preference to the XLSX that was just written.
    if (Exists(report.ReportTemplatePath())) report.OpenReportTemplate();
    else context.Shell().OpenDocument(result.m_strXlsxPath);
    return true;
}

bool ShowParameterSheets(CEngineContext& context, CVeliskDoc& document, const std::vector<std::string>& idus,
                         const std::vector<std::string>& odus, int nKind) {
    // With no models to show, nothing is written and the call counts as success.
    if (idus.empty() && odus.empty()) return true;
    CReportHelper report(context, document);
    const bool bTemplate = Exists(report.ModelListTemplatePath(nKind));
    CReportFormats formats;
    // With a template, only models.csv is written (CSV stays on by default) and the template is
    // opened. Without one, all three formats are written and the XLSX is opened.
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
