/*
 * Reads, writes and applies the print set-up. Settings text is parsed into a CPrintSetup, and
 * anything unreadable falls back to its default. PrintScaleFactor turns the set-up into a factor
 * from screen to page, TilePages splits the scaled drawing into overlapping sheets, and
 * SheetReference names each sheet. PrintScaleText produces the Scale value that ParsePrintScale
 * reads back.
 */
#include "ui/PrintLayout.h"

#include <algorithm>
#include <cmath>

#include "base/AppSettings.h"
#include "base/Format.h"
#include "base/TextUtil.h"

// Only one to three plain digits are accepted, so signs, spaces and decimals fall back to fit and
// ParseInt never sees more than 999. "150" gives 150, "5" gives fit because it is below 10, and
// "1000" gives fit because it is too long.
int PrintScaleFromSetting(const std::string& strValue) {
    if (strValue.empty() || strValue.find_first_not_of("0123456789") != std::string::npos || strValue.size() > 3)
        return kPrintScaleFit;
    const int nPercent = ParseInt(strValue);
    return nPercent >= kPrintScaleMin && nPercent <= kPrintScaleMax ? nPercent : kPrintScaleFit;
}

// Any value outside 10 to 400, including kPrintScaleFit (0), is written as "fit".
std::string PrintScaleSetting(int nPercent) {
    return nPercent >= kPrintScaleMin && nPercent <= kPrintScaleMax ? std::to_string(nPercent) : "fit";
}

namespace {
// Sheets along one direction and the step between them.
int SheetsAlong(double dLength, double dArea, double dOverlap, double& dStep) {
    // The step is set before the early return, so the caller gets it even when one sheet is
    // enough.
    dStep = dArea - dOverlap;
    if (dLength <= dArea || dStep <= 0) return 1;
    // A hair of drawing past a sheet's edge (rounding of the extent) needs no sheet of its own.
    return 1 + static_cast<int>(std::ceil((dLength - dArea) / dStep - 1e-9));
}
}  // namespace

CPageTiling TilePages(double dWidth, double dHeight, double dAreaWidth, double dAreaHeight, double dOverlap) {
    CPageTiling tiling;
    // The negated comparisons also reject NaN; such areas get the default tiling of one sheet with
    // zero steps.
    if (!(dAreaWidth > 0) || !(dAreaHeight > 0)) return tiling;
    // The overlap is capped at a quarter of the smaller side. A 200 × 100 area allows at most 25,
    // so each step stays at least three quarters of the area.
    tiling.m_dOverlap = std::clamp(dOverlap, 0.0, std::min(dAreaWidth, dAreaHeight) / 4);
    tiling.m_nColumns = SheetsAlong(dWidth, dAreaWidth, tiling.m_dOverlap, tiling.m_dStepX);
    tiling.m_nRows = SheetsAlong(dHeight, dAreaHeight, tiling.m_dOverlap, tiling.m_dStepY);
    return tiling;
}

std::string SheetReference(int nRow, int nColumn) {
    std::string letters;
    // Letters count in base 26 with no zero digit: row 0 is "A", row 25 is "Z", and row 26 gives n
    // = 27, which makes 'A' and then n = 1, which makes 'A' again, so "AA".
    for (int n = nRow + 1; n > 0; n = (n - 1) / 26) letters.insert(letters.begin(), char('A' + (n - 1) % 26));
    return letters + std::to_string(nColumn + 1);
}

const std::vector<std::string>& PrintPaperSizes() {
    static const std::vector<std::string> sizes = {"A5", "A4", "A3", "A2", "A1", "A0", "Letter", "Legal", "Tabloid"};
    return sizes;
}

std::string PrintScaleText(const CPrintSetup& setup) {
    switch (setup.m_mode) {
        case EPrintScaleMode::Percent: return PrintScaleSetting(setup.m_nPercent);
        case EPrintScaleMode::PagesWide: return std::to_string(setup.m_nPagesWide) + " wide";
        case EPrintScaleMode::Fit: break;
    }
    return "fit";
}

void ParsePrintScale(const std::string& strValue, CPrintSetup& setup) {
    // Mode starts at Fit, so every path that returns without an accepted value leaves Fit.
    setup.m_mode = EPrintScaleMode::Fit;
    const std::string value = TrimText(strValue);
    const size_t space = value.find(' ');
    // Accepts one or two digits, then a space, then "wide" in any case: "3 wide" gives PagesWide
    // 3. "25 wide" is well formed but over 20, so it stays Fit. "3 x" goes on to the percent path,
    // which rejects it.
    if (space != std::string::npos && space > 0 && space <= 2 && EqualsNoCase(TrimText(value.substr(space)), "wide") &&
        value.find_first_not_of("0123456789") == space) {
        const int nPages = ParseInt(value.substr(0, space));
        if (nPages >= 1 && nPages <= kPrintMaxPagesWide) {
            setup.m_mode = EPrintScaleMode::PagesWide;
            setup.m_nPagesWide = nPages;
        }
        // A well-formed "N wide" never reaches the percent parsing, even when its count is
        // rejected.
        return;
    }
    const int nPercent = PrintScaleFromSetting(value);
    if (nPercent != kPrintScaleFit) {
        setup.m_mode = EPrintScaleMode::Percent;
        setup.m_nPercent = nPercent;
    }
}

CPrintSetup ReadPrintSetup(const CAppSettings& settings) {
    CPrintSetup setup;
    const std::string paper = settings.ReadProFileValue("Print", "Paper", setup.m_strPaper);
    for (const std::string& known : PrintPaperSizes())
        if (EqualsNoCase(known, TrimText(paper))) setup.m_strPaper = known;
    // Any value other than "landscape", in any case, means portrait.
    setup.m_bLandscape = EqualsNoCase(TrimText(settings.ReadProFileValue("Print", "Orientation", "portrait")), "landscape");
    // Four numbers, each within its range, or the defaults as a whole.
    const std::vector<std::string> margins = SplitText(settings.ReadProFileValue("Print", "Margins", ""), ',');
    if (margins.size() == 4) {
        // The numbers are parsed into a scratch array, so one bad number keeps all four defaults.
        std::array<double, 4> read{};
        bool bGood = true;
        for (size_t i = 0; i < 4 && bGood; ++i)
            bGood = ParsePlainDecimal(TrimText(margins[i]), read[i]) && read[i] >= 0 && read[i] <= kPrintMaxMarginMm;
        if (bGood) setup.m_marginsMm = read;
    }
    ParsePrintScale(settings.ReadProFileValue("Print", "Scale", "fit"), setup);
    return setup;
}

bool WritePrintSetup(CAppSettings& settings, const CPrintSetup& setup) {
    const auto& m = setup.m_marginsMm;
    bool ok = settings.WriteProFileValue("Print", "Paper", setup.m_strPaper);
    // Each write is attempted even after an earlier one fails; the result is false if any write
    // failed.
    ok = settings.WriteProFileValue("Print", "Orientation", setup.m_bLandscape ? "landscape" : "portrait") && ok;
    ok = settings.WriteProFileValue("Print", "Margins", StrFormat("%g,%g,%g,%g", m[0], m[1], m[2], m[3])) && ok;
    return settings.WriteProFileValue("Print", "Scale", PrintScaleText(setup)) && ok;
}

double PrintScaleFactor(const CPrintSetup& setup, double dWidth, double dHeight, double dAreaWidth, double dAreaHeight,
                        double dOverlap) {
    // If any size is non-positive or NaN, the factor is 1.
    if (!(dWidth > 0) || !(dHeight > 0) || !(dAreaWidth > 0) || !(dAreaHeight > 0)) return 1;
    switch (setup.m_mode) {
        case EPrintScaleMode::Percent: return setup.m_nPercent / 100.0;
        case EPrintScaleMode::PagesWide: {
            // N sheets across cover N areas less the N - 1 strips they share.
            const double overlap = std::clamp(dOverlap, 0.0, std::min(dAreaWidth, dAreaHeight) / 4);
            const int n = std::clamp(setup.m_nPagesWide, 1, kPrintMaxPagesWide);
            // Two pages wide, area 180, overlap 10, drawing 700: (360 − 10) / 700 = 0.5. The tiny
            // shrink keeps the scaled width of 350 just under two sheets, so TilePages counts 2
            // and not 3.
            return (n * dAreaWidth - (n - 1) * overlap) / dWidth * (1 - 1e-9);
        }
        case EPrintScaleMode::Fit: break;
    }
    // Fit never enlarges the drawing: 400 × 300 on a 200 × 200 area gives min(0.5, 0.667, 1) =
    // 0.5.
    return std::min({dAreaWidth / dWidth, dAreaHeight / dHeight, 1.0});
}
