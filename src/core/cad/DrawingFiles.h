#pragma once
// One export run of the CAD drawing into the work folder, in the chosen formats: the script
// (temp.scr), and per subsystem a DXF drawing and its PDF and SVG preview (<subsystem>.dxf …).
// Every file is written beside its place and renamed into it, so a failed run leaves no half file.
#include <set>
#include <string>
#include <vector>

class CBlockLibrary;
class CCadExporter;
class CProject;
struct CRecordedDrawing;

enum class EDrawingFormat { Script, Dxf, Pdf, Svg };

// Paints the previews; the render layer implements it (core has no painter).
class CDrawingPreviewWriter {
public:
    virtual ~CDrawingPreviewWriter() = default;
    // Writes the drawing as PDF or SVG to path. False with a reason. Called for several drawings
    // at once, from worker threads.
    virtual bool Write(const CRecordedDrawing& drawing, const CBlockLibrary& blocks, EDrawingFormat format,
                       const std::string& path, std::string& strError) = 0;
};

struct CDrawingRunResult {
    std::vector<std::string> m_files;  // written, in order
    std::string m_strScript;           // the script's path when one was written
    std::string m_strFirstPdf;         // the first subsystem's PDF, when PDF was asked for
    std::string m_strError;            // the first failure; empty when everything was written
    std::string m_strWarning;          // e.g. the block library could not be read
    bool Ok() const { return m_strError.empty(); }
};

// The file name (without extension) of a subsystem's drawing: characters that would leave the
// folder or that file systems refuse become '_', a leading dot too (no "..", no hidden files),
// and a name already used in this run gets "_2", "_3" …
std::string DrawingFileName(const std::string& subsystemName, std::set<std::string>& used);


// Fails with a message naming the folder when no file can be created in it (it is created first).
bool CheckWritableFolder(const std::string& folder, std::string& strError);

// Runs the exporter once and writes the chosen formats into folder (with a trailing '/').
CDrawingRunResult WriteDrawings(CCadExporter& exporter, CProject& project, const std::string& folder,
                                const std::set<EDrawingFormat>& formats, CDrawingPreviewWriter* pPreview,
                                const std::string& codeSet);
