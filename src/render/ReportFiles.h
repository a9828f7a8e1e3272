#pragma once
// The report and the parameter sheets in every format: temp.csv with its pictures (and models.csv)
// for anyone's own templates, and the finished XLSX and PDF documents. The command line and the
// desktop output run these, so both write the same files from the same figures.
#include <string>
#include <vector>

class CEngineContext;
class QImage;
class CVeliskDoc;
class CRenderPictureProvider;
class CDiagramPictureProvider;

struct CReportFormats {
    bool m_bCsv = true;
    bool m_bXlsx = true;
    bool m_bPdf = true;
};

struct CReportFilesResult {
    enum EStatus { Written, Refused, WriteFailed };
    EStatus m_status = Written;  // Refused: the report gate failed or there is no project
    std::vector<std::string> m_written;  // the files written, temp.csv or models.csv first
    std::string m_strFailedPath;         // the file that could not be written
    std::string m_strError;
    std::string m_strXlsxPath;           // the XLSX written, when one was asked for
};

// The image as PNG bytes (RGB, or RGBA when it has alpha); empty when it cannot be encoded.
std::string EncodePng(const QImage& image);

// File names in the work folder.
inline constexpr const char* kReportXlsxName = "report.xlsx";
inline constexpr const char* kReportPdfName = "report.pdf";
inline constexpr const char* kParametersXlsxName = "parameters.xlsx";
inline constexpr const char* kParametersPdfName = "parameters.pdf";

// The report of the document into the work folder ("" = the program folder's) in the formats asked.
CReportFilesResult WriteReportFiles(CEngineContext& context, CVeliskDoc& document, const std::string& strWorkFolder,
                                    const CReportFormats& formats, CRenderPictureProvider& pictures);

// Parameter sheets of catalogue models: models.csv (as the parameter-table templates read it) and the
// catalogue data as XLSX and PDF. Unknown models are left out of the XLSX and PDF and named in
// unknownModels.
CReportFilesResult WriteParameterFiles(CEngineContext& context, CVeliskDoc& document, const std::string& strWorkFolder,
                                       const std::vector<std::string>& idus, const std::vector<std::string>& odus,
                                       const CReportFormats& formats, std::vector<std::string>* pUnknownModels = nullptr);

// The desktop's report output: every format into the work folder, then the language's spreadsheet
// template when the program folder has it, else the XLSX report, opened with the desktop's default
// application. A file that cannot be written shows a message naming the folder and opens nothing.
// Pictures come from the given provider when it paints with the diagram painter, else from one of
// its own. True when the report was written.
bool RunReportOutput(CEngineContext& context, CVeliskDoc& document, CDiagramPictureProvider* pPictures);

// The parameter-table buttons: models.csv and the language's template when the program folder has
// it (as before); else models.csv, parameters.xlsx and parameters.pdf, and the XLSX is opened.
bool ShowParameterSheets(CEngineContext& context, CVeliskDoc& document, const std::vector<std::string>& idus,
                         const std::vector<std::string>& odus, int nKind);
