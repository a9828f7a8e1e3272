#include "cad/DrawingFiles.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/CompoundFile.h"
#include "base/OrderedWorkers.h"
#include "base/ReplaceFile.h"
#include "base/TextUtil.h"
#include "cad/BlockLibrary.h"
#include "cad/CadExporter.h"
#include "cad/DrawingRecord.h"
#include "cad/DxfWriter.h"
#include "cad/ScrMan.h"

namespace {
// Cuts a UTF-8 text to at most n bytes without splitting a character.
std::string CutUtf8(const std::string& text, size_t n) {
    if (text.size() <= n) return text;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    return text.substr(0, n);
}
}  // namespace

std::string DrawingFileName(const std::string& subsystemName, std::set<std::string>& used) {
    // Control characters of every kind, as temp.csv names the picture with them made blanks.
    std::string name = ReplaceControlCharacters(subsystemName, "_");
    for (char& c : name)
        if (std::strchr("/\\:*?\"<>|", c) != nullptr) c = '_';
    // Trailing blanks and dots vanish on some file systems; a leading dot hides the file or climbs up.
    while (!name.empty() && (name.back() == ' ' || name.back() == '.')) name.pop_back();
    if (!name.empty() && name.front() == '.') name.front() = '_';
    name = CutUtf8(name, 120);
    if (name.empty()) name = "_";
    std::string candidate = name;
    // Compared without case in every script: "Étage" and "étage" are one file where case is ignored.
    for (int n = 2; used.count(FoldCase(candidate)); ++n) candidate = name + "_" + std::to_string(n);
    used.insert(FoldCase(candidate));
    return candidate;
}

bool CheckWritableFolder(const std::string& folder, std::string& strError) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::string probe = CreateTempFileBeside(folder + (folder.empty() || folder.back() == '/' ? "" : "/") +
                                                   ".velisk-write-test");
    if (probe.empty()) {
        const int nError = errno;
        strError = "cannot write into the work folder " + folder + ": " +
                   (ec ? ec.message() : std::string(std::strerror(nError)));
        return false;
    }
    ::unlink(probe.c_str());
    return true;
}

CDrawingRunResult WriteDrawings(CCadExporter& exporter, CProject& project, const std::string& folder,
                                const std::set<EDrawingFormat>& formats, CDrawingPreviewWriter* pPreview,
                                const std::string& codeSet) {
    CDrawingRunResult result;
    if (!CheckWritableFolder(folder, result.m_strError)) return result;

    CBlockLibrary blocks;
    const bool bDrawings = formats.count(EDrawingFormat::Dxf) || formats.count(EDrawingFormat::Pdf) ||
                           formats.count(EDrawingFormat::Svg);
    if (bDrawings) {
        std::string strError;
        if (!blocks.LoadFolder(exporter.BlockFolder(), &strError))
            result.m_strWarning = "the drawings have no unit symbols: " + strError;
    }

    // What one subsystem's files came to; merged in drawing order once every drawing is written.
    struct SDrawingFiles {
        std::vector<std::string> files;
        std::string firstPdf, error;
    };
    auto writeFiles = [&blocks, &formats, pPreview](const CRecordedDrawing& drawing, const std::string& base) {
        SDrawingFiles out;
        if (formats.count(EDrawingFormat::Dxf)) {
            const std::string path = base + ".dxf";
            const std::string text = DxfText(drawing, blocks);
            if (!WriteFileAtomically(path, std::vector<uint8_t>(text.begin(), text.end()), out.error)) return out;
            out.files.push_back(path);
        }
        for (EDrawingFormat format : {EDrawingFormat::Pdf, EDrawingFormat::Svg}) {
            if (!formats.count(format)) continue;
            if (!pPreview) {
                out.error = "no painter for the PDF and SVG previews";
                return out;
            }
            const std::string path = base + (format == EDrawingFormat::Pdf ? ".pdf" : ".svg");
            if (!pPreview->Write(drawing, blocks, format, path, out.error)) return out;
            out.files.push_back(path);
            if (format == EDrawingFormat::Pdf) out.firstPdf = path;
        }
        return out;
    };
    // Subsystems are written side by side: a page of PDF costs many times its script, and the
    // drawings do not depend on each other.
    bool bFailed = false;
    COrderedWorkers<SDrawingFiles> workers([&](SDrawingFiles done) {
        if (bFailed) return;
        result.m_files.insert(result.m_files.end(), done.files.begin(), done.files.end());
        if (result.m_strFirstPdf.empty()) result.m_strFirstPdf = done.firstPdf;
        if (!done.error.empty()) {
            result.m_strError = done.error;
            bFailed = true;
        }
    });
    std::set<std::string> usedNames;
    auto write = [&](const CRecordedDrawing& drawing) {
        if (bFailed) return;
        const std::string base = folder + DrawingFileName(drawing.m_strName, usedNames);
        workers.Add([&writeFiles, drawing, base]() { return writeFiles(drawing, base); });
    };

    CDrawingFanOut fanOut;
    CScrMan scr(codeSet);
    const std::string strScript = folder + "temp.scr";
    if (formats.count(EDrawingFormat::Script)) {
        if (!scr.Open(strScript)) {
            result.m_strError = "cannot write " + strScript + ": " + std::strerror(errno);
            return result;
        }
        fanOut.Add(scr);
    }
    CDrawingRecorder recorder(write);
    if (bDrawings) fanOut.Add(recorder);
    exporter.Draw(project, fanOut);
    workers.Finish();
    if (formats.count(EDrawingFormat::Script)) {
        // A run that failed elsewhere keeps no script either: the destructor removes the half file.
        if (!result.Ok()) return result;
        if (!scr.Close()) {
            result.m_strError = "cannot write " + strScript;
            return result;
        }
        result.m_strScript = strScript;
        result.m_files.insert(result.m_files.begin(), strScript);
    }
    return result;
}
