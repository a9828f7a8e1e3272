/*
 * Maps numeric picture ids to file names under res/ and caches loaded images and SVG renderers in
 * a CBitmapLibrary. Palette entries pair a large and a small picture; other ids use fixed names,
 * two of which carry the language. Every lookup stores its result even when nothing loads, so a
 * missing file is tried once per cache. SetLanguage empties only the id-based caches, since only
 * those names depend on the language. An SVG twin is a file with the same path and stem but an
 * .svg extension.
 */
#include "BitmapLibrary.h"

#include <QFileInfo>
#include <QImageReader>
#include <QString>
#include <QSvgRenderer>

#include "base/Format.h"
#include "base/ProgramFolder.h"

const std::vector<CBitmapEntry>& PaletteBitmaps() {
    // Each row gives a large id and file, then a small id and file, then a name. The static table
    // is built once, on the first call.
    static const std::vector<CBitmapEntry> entries = {
        {158, "fourpati.bmp", 268, "fourpati_s.bmp", "FourWayCassette"},
        {159, "singlepa.bmp", 267, "singlepa_s.bmp", "OneWayCassette"},
        {160, "windpipe.bmp", 265, "windpipe_s.bmp", "Duct"},
        {161, "lowpresw.bmp", 307, "bmp00019.bmp", "LowPresDuct"},
        {162, "wallplac.bmp", 266, "wallplac_s.bmp", "WallMounted"},
        {166, "bmp00001.bmp", 270, "bmp00001_s.bmp", "Branch"},
        {203, "ceilings.bmp", 269, "ceilings_s.bmp", "CeilingStanding"},
        {311, "newwind.bmp", 310, "newwind_s.bmp", "NewWind"},
        {312, "CONSOLE.bmp", 313, "CONSOLE_S.bmp", "Console"},
        {314, "cabinet.bmp", 315, "cabinet_s.bmp", "FloorStanding"},
        {316, "airhandle.bmp", 317, "airhandle_s.bmp", "Airhandle"},
        {318, "CompactCassette.bmp", 319, "CompactCassette_s.bmp", "Compact cassette(Heat recovery series)"},
    };
    return entries;
}

std::string BitmapFileName(int nId, const std::string& strLanguage) {
    for (const CBitmapEntry& e : PaletteBitmaps()) {
        // A small id also resolves, to its small file. The first matching row in table order wins.
        if (e.m_nId == nId) return e.m_szFile;
        if (e.m_nSmallId == nId) return e.m_szSmallFile;
    }
    switch (nId) {
        // Language-dependent names insert the language into the file name; for example, "English"
        // gives "bitmapun_English.bmp". Unknown ids give "", which the loaders treat as no file.
        case BMP_ODU_ROOT: return "bitmapun_" + strLanguage + ".bmp";
        case BMP_WELCOME: return "welbk_" + strLanguage + ".bmp";
        case BMP_SWITCHBOX: return "Cool_Hot_ConversionX.bmp";
        case BMP_HYDROBOX: return "Hydro_box.bmp";
        case BMP_WATERTANK: return "water_tank.bmp";
        case BMP_MODULE_JOINT: return "ModulesBranch.bmp";
        default: return "";
    }
}

int DiagramBitmapId(int nId) {
    for (const CBitmapEntry& e : PaletteBitmaps()) {
        // Only a palette large id is replaced, by its small id. Every other id, small ids
        // included, comes back unchanged.
        if (e.m_nId == nId) return e.m_nSmallId;
    }
    return nId;
}

CBitmapLibrary::CBitmapLibrary(std::string strProgramDir, std::string strLanguage)
    : m_strProgramDir(std::move(strProgramDir)), m_strLanguage(std::move(strLanguage)) {}

CBitmapLibrary::~CBitmapLibrary() = default;

void CBitmapLibrary::SetLanguage(const std::string& strLanguage) {
    // The same language returns early, so loaded pictures are kept.
    if (strLanguage == m_strLanguage) return;
    m_strLanguage = strLanguage;
    m_bitmaps.clear();  // the language-specific pictures change with it
    m_vectors.clear();
}

namespace {
// The SVG twin of a file under the program folder, loaded once; null when missing or unreadable.
std::unique_ptr<QSvgRenderer> LoadTwin(const std::string& strProgramDir, const std::string& strFile) {
    const size_t dot = strFile.rfind('.');
    // Rejects names with no dot, and names whose last dot sits in a folder part. For
    // "dir.v2/file", the '/' after the dot would otherwise cut the path inside the folder name.
    if (strFile.empty() || dot == std::string::npos || strFile.find('/', dot) != std::string::npos) return nullptr;
    const std::string twin = strFile.substr(0, dot) + ".svg";
    // A name that already ends in .svg has no separate twin.
    if (twin == strFile) return nullptr;
    const QString path = QString::fromStdString(JoinPath(strProgramDir, twin));
    if (!QFileInfo(path).isFile()) return nullptr;
    auto renderer = std::make_unique<QSvgRenderer>(path);
    // An unreadable SVG becomes null, so callers see the same result as for a missing file.
    return renderer->isValid() ? std::move(renderer) : nullptr;
}
}  // namespace

QSvgRenderer* CBitmapLibrary::Vector(int nId) {
    auto it = m_vectors.find(nId);
    if (it == m_vectors.end()) {
        const std::string file = BitmapFileName(nId, m_strLanguage);
        // A null is stored for ids without a file name or twin, so later calls hit the cache
        // instead of the disk.
        it = m_vectors.emplace(nId, file.empty() ? nullptr : LoadTwin(m_strProgramDir, "res/" + file)).first;
    }
    return it->second.get();
}

QSvgRenderer* CBitmapLibrary::VectorPicture(const std::string& strName) {
    auto it = m_vectorPictures.find(strName);
    if (it == m_vectorPictures.end()) {
        std::unique_ptr<QSvgRenderer> renderer;
        // Only a plain file name inside Pictures/, as the bitmap.
        if (!strName.empty() && strName.find('/') == std::string::npos) renderer = LoadTwin(m_strProgramDir, "Pictures/" + strName);
        it = m_vectorPictures.emplace(strName, std::move(renderer)).first;
    }
    return it->second.get();
}

const QImage& CBitmapLibrary::Bitmap(int nId) {
    auto it = m_bitmaps.find(nId);
    if (it != m_bitmaps.end()) return it->second;
    QImage image;
    std::string file = BitmapFileName(nId, m_strLanguage);
    // A failed or skipped load leaves a null QImage, which is cached as it is; callers see isNull.
    if (!file.empty()) image.load(QString::fromStdString(JoinPath(m_strProgramDir, "res/" + file)));
    return m_bitmaps.emplace(nId, std::move(image)).first->second;
}

const QImage& CBitmapLibrary::Picture(const std::string& strName, std::string* pstrError) {
    // The error is cleared first, so a cache hit reports nothing and a read error is reported only
    // on the first lookup.
    if (pstrError) pstrError->clear();
    auto it = m_pictures.find(strName);
    if (it != m_pictures.end()) return it->second;
    // Told once per file: a box on every repaint would never let the user get past it.
    QImage image;
    if (!strName.empty()) {
        QString path = QString::fromStdString(JoinPath(m_strProgramDir, "Pictures/" + strName));
        // A missing file gives a null image with no error text. Only a failed read fills the
        // error, with the reader's error code in hex and its message.
        if (QFileInfo(path).isFile()) {
            QImageReader reader(path);
            if (!reader.read(&image) && pstrError) {
                *pstrError = StrFormat("%x - %s", static_cast<unsigned>(reader.error()),
                                       reader.errorString().toStdString().c_str());
            }
        }
    }
    return m_pictures.emplace(strName, std::move(image)).first->second;
}
