#pragma once
// Diagrams on paper: each fitted to one page, or at a chosen scale over as many pages as it needs,
// adjoining pages repeating a strip of the drawing so the sheets can be laid edge over edge.
#include <array>
#include <string>
#include <vector>

class CAppSettings;

constexpr int kPrintScaleFit = 0;
constexpr int kPrintScaleMin = 10;
constexpr int kPrintScaleMax = 400;

// [Print] Scale: a whole percent from 10 to 400 prints at that scale (100: the size the diagram has
// on screen at 100 %); "fit", nothing or anything else fits each diagram to its page (0).
int PrintScaleFromSetting(const std::string& strValue);
std::string PrintScaleSetting(int nPercent);

// The one page set-up preview and print use, remembered per user in the settings file's [Print]
// section: Paper (a size below), Orientation (portrait, landscape), Margins (left, top, right,
// bottom in mm, e.g. "10,10,10,10"), Scale ("fit", a percent "150", or "2 wide": fitted to that
// many pages across). Anything unreadable falls back to its default.
enum class EPrintScaleMode { Fit, Percent, PagesWide };
struct CPrintSetup {
    std::string m_strPaper = "A4";
    bool m_bLandscape = false;
    std::array<double, 4> m_marginsMm = {10, 10, 10, 10};  // left, top, right, bottom
    EPrintScaleMode m_mode = EPrintScaleMode::Fit;
    int m_nPercent = 100;   // for Percent
    int m_nPagesWide = 1;   // for PagesWide
    bool operator==(const CPrintSetup&) const = default;
};
constexpr int kPrintMaxPagesWide = 20;
constexpr double kPrintMaxMarginMm = 50;
// The paper sizes offered, by their usual names.
const std::vector<std::string>& PrintPaperSizes();
CPrintSetup ReadPrintSetup(const CAppSettings& settings);
bool WritePrintSetup(CAppSettings& settings, const CPrintSetup& setup);
// The Scale value of the set-up ("fit", "150", "2 wide") and back.
std::string PrintScaleText(const CPrintSetup& setup);
void ParsePrintScale(const std::string& strValue, CPrintSetup& setup);

// The factor from a drawing's size on screen to the page: fitted (never larger than on screen),
// the percent, or as many pages wide as asked (sheets sharing the overlap strip).
double PrintScaleFactor(const CPrintSetup& setup, double dWidth, double dHeight, double dAreaWidth, double dAreaHeight,
                        double dOverlap);

// The sheets of a drawing of dWidth × dHeight on printable areas of dAreaWidth × dAreaHeight (one
// unit throughout): each next column (row) starts dStepX (dStepY) further into the drawing, the
// area less the overlap, so neighbouring sheets share a strip of dOverlap.
struct CPageTiling {
    int m_nColumns = 1;
    int m_nRows = 1;
    double m_dStepX = 0;
    double m_dStepY = 0;
    double m_dOverlap = 0;  // as used: never more than a quarter of the area
    int Sheets() const { return m_nColumns * m_nRows; }
};
CPageTiling TilePages(double dWidth, double dHeight, double dAreaWidth, double dAreaHeight, double dOverlap);

// A sheet's place in the grid as on a map: row letter(s) and column number ("A1", "B3", "AA2").
std::string SheetReference(int nRow, int nColumn);
