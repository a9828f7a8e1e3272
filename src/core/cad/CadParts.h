#pragma once
// Pieces of the CAD drawing that need no project: block references with their connection points,
// the pipe size labels and the pipe tables.
#include <array>
#include <string>
#include <vector>

#include "base/TextUtil.h"

class CDrawingSink;

struct CCadPoint {
    double x = 0;
    double y = 0;
    bool operator==(const CCadPoint&) const = default;
};

// One inserted block: where it stands and its 25 connection points as offsets from there.
struct CCadBlockRef {
    static constexpr int kPointCount = 25;
    int m_nKind = -1;
    std::string m_strFile;
    double m_dX = 0;
    double m_dY = 0;
    std::array<CCadPoint, kPointCount> m_offsets{};

    // Absolute position of connection point i; (insertion point) for an index out of range.
    CCadPoint Point(int i) const;
};

// Block file name of a node kind; the outdoor unit's name depends on its board count and on
// whether it is a single unit or a module. Empty for kinds without a block.
std::string CadBlockFileName(int nKind, int nBoards = 1, bool bModule = false);

// Connection-point text of the block settings: "dx,dy;dx,dy;…" — at most 25 pairs, missing
// points and unreadable numbers are 0.
std::array<CCadPoint, CCadBlockRef::kPointCount> ParseConnectionPoints(std::string text);
// The text used when the settings hold nothing for a block: every point at the insertion point.
std::string DefaultConnectionPointText();

struct CPipeSpec {
    double m_dDia1 = 0;
    double m_dDia2 = 0;
    double m_dLength = 0;
    double m_dDia3 = 0;
    std::string m_strLabel;
};

// Distinct pipe sizes of one drawing, labelled P001, P002 … in order of first use.
class CPipeSpecList {
public:
    const std::string& GetPipeLabel(double dDia1, double dDia2, double dLength, double dDia3);
    void Clear() { m_specs.clear(); }
    const std::vector<CPipeSpec>& Specs() const { return m_specs; }

private:
    std::vector<CPipeSpec> m_specs;
};

// The two pipe tables (two-pipe records, then three-pipe records) with their headers.
struct CPipeTableTexts {
    std::string m_strHeader1;       // first header line
    std::string m_strHeader2;       // second header line
    std::string m_strThreePipeHeader;
    bool m_bChinese = false;        // the headers use the Chinese text style
};
void DrawPipeTables(CDrawingSink& scr, const CPipeSpecList& specs, double x, double y, const CPipeTableTexts& texts);

