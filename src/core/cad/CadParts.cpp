/*
 * Holds drawing helpers that need no project. A block reference's connection points are its
 * insertion point plus offsets that ParseConnectionPoints reads, and DefaultConnectionPointText
 * gives text that reads back as all-zero offsets. CPipeSpecList gathers each distinct pipe size
 * through GetPipeLabel, and DrawPipeTables later reads that list as two tables.
 */
#include "cad/CadParts.h"

#include <cmath>

#include "base/Format.h"
#include "cad/DrawingSink.h"

CCadPoint CCadBlockRef::Point(int i) const {
    // Any index outside 0..24, such as -1 or 25, yields the bare insertion point.
    if (i < 0 || i >= kPointCount) return {m_dX, m_dY};
    // E.g. insertion (100, 50) with offset (3, -2) gives (103, 48).
    return {m_dX + m_offsets[static_cast<size_t>(i)].x, m_dY + m_offsets[static_cast<size_t>(i)].y};
}

std::string CadBlockFileName(int nKind, int nBoards, bool bModule) {
    switch (nKind) {
        // Only kind 0 uses the arguments: 3 boards give "MultiODU_3.dwg" as a module and
        // "SigODU_3.dwg" otherwise. Kind 6 and any unlisted kind fall to the empty default.
        case 0: return StrFormat(bModule ? "MultiODU_%d.dwg" : "SigODU_%d.dwg", nBoards);
        case 1: return "IDU.dwg";
        case 2: return "NULL.dwg";
        case 3: return "BRH-2.dwg";
        case 4: return "BRH-4.dwg";
        case 5: return "BRH-10.dwg";
        case 7: return "CHS.dwg";
        case 8: return "HydroBox.dwg";
        case 9: return "WaterTank.dwg";
        default: return {};
    }
}

std::string DefaultConnectionPointText() {
    std::string text;
    for (int i = 0; i < CCadBlockRef::kPointCount; ++i) text += "0,0;";
    return text;
}

std::array<CCadPoint, CCadBlockRef::kPointCount> ParseConnectionPoints(std::string text) {
    std::array<CCadPoint, CCadBlockRef::kPointCount> points{};
    // The final ';' lets the last pair be found: "1.5,2;3" becomes "1.5,2;3;", which reads as
    // (1.5, 2) and then an x from "3" with y 0.
    if (text.empty() || text.back() != ';') text += ';';
    size_t start = 0;
    for (int k = 0; k < CCadBlockRef::kPointCount; ++k) {
        size_t end = text.find(';', start);
        // Fewer pairs leave the remaining points at (0, 0); pairs past the 25th are ignored.
        if (end == std::string::npos) break;
        std::string pair = text.substr(start, end - start);
        size_t comma = pair.find(',');
        points[static_cast<size_t>(k)].x = ParseDouble(pair.substr(0, comma));
        points[static_cast<size_t>(k)].y = comma == std::string::npos ? 0.0 : ParseDouble(pair.substr(comma + 1));
        start = end + 1;
    }
    return points;
}

// All four values must match within 1e-6. The returned reference lives in m_specs and is valid
// only until a later call appends.
const std::string& CPipeSpecList::GetPipeLabel(double dDia1, double dDia2, double dLength, double dDia3) {
    auto near = [](double a, double b) { return std::fabs(a - b) < 1e-6; };
    for (const CPipeSpec& spec : m_specs)
        if (near(spec.m_dDia1, dDia1) && near(spec.m_dDia2, dDia2) && near(spec.m_dLength, dLength) &&
            near(spec.m_dDia3, dDia3))
            return spec.m_strLabel;
    // The number is the new count: the first size gets "P001" and the twelfth "P012".
    m_specs.push_back({dDia1, dDia2, dLength, dDia3, StrFormat("P%.3d", static_cast<int>(m_specs.size()) + 1)});
    return m_specs.back().m_strLabel;
}

void DrawPipeTables(CDrawingSink& scr, const CPipeSpecList& specs, double x, double y, const CPipeTableTexts& texts) {
    int c = 0;
    int t = 0;
    // c counts two-pipe sizes (third diameter zero or less) and t counts three-pipe sizes.
    for (const CPipeSpec& spec : specs.Specs()) (spec.m_dDia3 <= 0 ? c : t)++;
    const int xi = static_cast<int>(x);
    auto header = [&](const std::string& text, int yi) {
        if (texts.m_bChinese)
            scr.FitTextChinese(text, xi, yi + 0.5, 4, 0, 60);
        else
            scr.FitTextLatin(text, xi, yi + 0.5, 4, 0, 60);
        scr.Line(xi, yi, xi + 60, yi);
    };

    // The box is ten units for the two header rows plus five per row, drawn downward: with c = 3
    // and y = 100 it spans 100 down to 75.
    scr.Rectangle(x, y, x + 60, y - (5 * c + 10));
    scr.Color(253);
    header(texts.m_strHeader1, static_cast<int>(y - 5));
    const int yHeader2 = static_cast<int>(y - 10);
    header(texts.m_strHeader2, yHeader2);
    scr.Color(106);
    // With no two-pipe rows, yLast stays on the second header, so the three-pipe table starts
    // there.
    int yLast = yHeader2;
    int k = 0;
    for (const CPipeSpec& spec : specs.Specs()) {
        if (spec.m_dDia3 > 0) continue;
        ++k;
        // Row k sits at y - 10 - 5k, so at y = 100 the first row is at 85.
        yLast = static_cast<int>(y - 10 - 5 * k);
        scr.FitTextLatin(StrFormat("%s %.2f / %.2f %.2f", spec.m_strLabel.c_str(), spec.m_dDia1, spec.m_dDia2,
                                   spec.m_dLength),
                         xi, yLast + 0.5, 4, 0, 60);
    }
    if (t < 1) return;

    const int x2 = xi;
    const int y2 = yLast;
    scr.Color(5);
    // The second table hangs below the first table's last row: five units for its header plus five
    // per row.
    scr.Rectangle(x2, y2, x2 + 60, y2 - (5 * t + 5));
    scr.Color(253);
    header(texts.m_strThreePipeHeader, static_cast<int>(y2 - 5));
    scr.Color(106);
    k = 0;
    for (const CPipeSpec& spec : specs.Specs()) {
        if (spec.m_dDia3 <= 0) continue;
        ++k;
        const int yRow = static_cast<int>(y2 - 5 - 5 * k);
        // Three-pipe rows print the third diameter first.
        scr.FitTextLatin(StrFormat("%s %.2f / %.2f / %.2f %.2f", spec.m_strLabel.c_str(), spec.m_dDia3, spec.m_dDia1,
                                   spec.m_dDia2, spec.m_dLength),
                         x2, yRow + 0.5, 4, 0, 60);
    }
}

