#include "ui/PrintLayout.h"

#include <algorithm>
#include <cmath>

#include "base/Format.h"

int PrintScaleFromSetting(const std::string& strValue) {
    if (strValue.empty() || strValue.find_first_not_of("0123456789") != std::string::npos || strValue.size() > 3)
        return kPrintScaleFit;
    const int nPercent = ParseInt(strValue);
    return nPercent >= kPrintScaleMin && nPercent <= kPrintScaleMax ? nPercent : kPrintScaleFit;
}

std::string PrintScaleSetting(int nPercent) {
    return nPercent >= kPrintScaleMin && nPercent <= kPrintScaleMax ? std::to_string(nPercent) : "fit";
}

namespace {
// Sheets along one direction and the step between them.
int SheetsAlong(double dLength, double dArea, double dOverlap, double& dStep) {
    dStep = dArea - dOverlap;
    if (dLength <= dArea || dStep <= 0) return 1;
    // A hair of drawing past a sheet's edge (rounding of the extent) needs no sheet of its own.
    return 1 + static_cast<int>(std::ceil((dLength - dArea) / dStep - 1e-9));
}
}  // namespace

CPageTiling TilePages(double dWidth, double dHeight, double dAreaWidth, double dAreaHeight, double dOverlap) {
    CPageTiling tiling;
    if (!(dAreaWidth > 0) || !(dAreaHeight > 0)) return tiling;
    tiling.m_dOverlap = std::clamp(dOverlap, 0.0, std::min(dAreaWidth, dAreaHeight) / 4);
    tiling.m_nColumns = SheetsAlong(dWidth, dAreaWidth, tiling.m_dOverlap, tiling.m_dStepX);
    tiling.m_nRows = SheetsAlong(dHeight, dAreaHeight, tiling.m_dOverlap, tiling.m_dStepY);
    return tiling;
}

std::string SheetReference(int nRow, int nColumn) {
    std::string letters;
    for (int n = nRow + 1; n > 0; n = (n - 1) / 26) letters.insert(letters.begin(), char('A' + (n - 1) % 26));
    return letters + std::to_string(nColumn + 1);
}
