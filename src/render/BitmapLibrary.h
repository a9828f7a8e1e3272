#pragma once
// The numbered bitmaps of the diagram and the unit palette, the files under res/ they come from,
// and a cache that loads each file once. Missing files give a null image and are simply not drawn.
#include <QImage>

#include <map>
#include <memory>
#include <string>
#include <vector>

class QSvgRenderer;

// One numbered bitmap: its file, the small variant the diagram draws, and what it shows.
struct CBitmapEntry {
    int m_nId;
    const char* m_szFile;
    int m_nSmallId;           // -1 when the diagram draws the file itself
    const char* m_szSmallFile;
    const char* m_szUse;      // unit type word or the thing shown
};

// Numbers used outside the indoor-type table.
enum EBitmapNumber {
    BMP_ODU_ROOT = 151,
    BMP_BRANCH = 166,
    BMP_SWITCHBOX = 236,
    BMP_WELCOME = 283,
    BMP_HYDROBOX = 300,
    BMP_WATERTANK = 301,
    BMP_MODULE_JOINT = 306,
};

// The twelve palette pictures with their small variants, in the table's order.
const std::vector<CBitmapEntry>& PaletteBitmaps();

// File name under res/ for a bitmap number (language-specific numbers take the language word);
// "" for a number that names no file.
std::string BitmapFileName(int nId, const std::string& strLanguage);

// The number the diagram draws for a node's bitmap number: its small variant when it has one.
int DiagramBitmapId(int nId);

class CBitmapLibrary {
public:
    // strProgramDir: the program folder holding res/ and Pictures/.
    CBitmapLibrary(std::string strProgramDir, std::string strLanguage);
    ~CBitmapLibrary();

    // The bitmap of that number (null image when unknown or missing).
    const QImage& Bitmap(int nId);
    // A picture under Pictures/ by its catalogue file name (null when missing or unreadable).
    // pstrError receives, on the first request only, "code - description" of a file that exists
    // but cannot be read; otherwise it is left empty.
    const QImage& Picture(const std::string& strName, std::string* pstrError = nullptr);

    // The same drawings as vectors: the SVG beside the file ("x.bmp" → "x.svg"), or null when there
    // is none or it cannot be read (the bitmap is drawn then).
    QSvgRenderer* Vector(int nId);
    QSvgRenderer* VectorPicture(const std::string& strName);

    const std::string& Language() const { return m_strLanguage; }
    void SetLanguage(const std::string& strLanguage);

private:
    std::string m_strProgramDir;
    std::string m_strLanguage;
    std::map<int, QImage> m_bitmaps;
    std::map<std::string, QImage> m_pictures;
    std::map<int, std::unique_ptr<QSvgRenderer>> m_vectors;
    std::map<std::string, std::unique_ptr<QSvgRenderer>> m_vectorPictures;
};
