#pragma once
// Diagrams on paper: each fitted to one page, or at a chosen scale over as many pages as it needs,
// adjoining pages repeating a strip of the drawing so the sheets can be laid edge over edge.
#include <string>

constexpr int kPrintScaleFit = 0;
constexpr int kPrintScaleMin = 10;
constexpr int kPrintScaleMax = 400;

// [Print] Scale: a whole percent from 10 to 400 prints at that scale (100: the size the diagram has
// on screen at 100 %); "fit", nothing or anything else fits each diagram to its page (0).
int PrintScaleFromSetting(const std::string& strValue);
std::string PrintScaleSetting(int nPercent);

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
