#pragma once
// What the output dialog does and shows: the texts of its controls and its OK action.
#include <string>

class CEngineContext;
class CVeliskDoc;
class CDiagramPictureProvider;
class CDrawingPreviewWriter;

struct COutputDialogTexts {
    std::string m_strCaption;  // language text 34
    std::string m_strReport;   // 187
    std::string m_strCad;      // 188
    std::string m_strOk;       // 74
    std::string m_strCancel;   // 75
};
COutputDialogTexts GetOutputDialogTexts(const CEngineContext& context);

struct COutputRunResult {
    bool m_bReportWritten = false;
    bool m_bCadRefused = false;  // the CAD program path failed its test (language text 189 shown)
    bool m_bCadStarted = false;
    std::string m_strPdfOpened;  // the drawing's PDF opened when no CAD program is configured
    std::string m_strCadError;   // a drawing file that could not be written
};

// The dialog's OK: the report (then its template) and the CAD export, as the two boxes ask. The CAD
// export writes the DXF drawings and their PDF previews (painted by pPreview when given) into the
// work folder; with a CAD program configured it writes the script too and starts the program with
// it, otherwise it opens the first subsystem's PDF with the desktop's default application.
COutputRunResult RunOutput(CEngineContext& context, CVeliskDoc& document, bool bReport, bool bCad,
                           CDiagramPictureProvider* pPictures, CDrawingPreviewWriter* pPreview = nullptr);
