#pragma once
// Tool descriptors of the unit palette and of the add commands: which bitmap a new unit shows,
// which kind of node it becomes and, for indoor units, its sub-kind (type word).
#include <string>
#include <vector>

#include "model/Rect.h"

class CTBoxBitMap {
public:
    CTBoxBitMap() = default;
    CTBoxBitMap(int nBitmapId, int nKind, int nSubKind) : m_nBitmapId(nBitmapId), m_nKind(nKind), m_nSubKind(nSubKind) {}

    int m_nBitmapId = -1;
    CRect m_rc;           // the palette item's place
    int m_nKind = 1;      // node kind to create: 1 indoor unit, 3 Y-branch joint
    int m_nSubKind = -1;  // indoor sub-kind (-1 for the joint)
    bool m_bVisible = true;
};

// One indoor sub-kind: its type word, bitmap and the command numbers that add or replace it.
struct CIduSubKind {
    int m_nSubKind;
    const char* m_szType;
    int m_nBitmapId;
    int m_nAddCommand;
    int m_nReplaceCommand;
};

// The eleven indoor sub-kinds in palette order of their add commands.
const std::vector<CIduSubKind>& IduSubKinds();
// The sub-kind's row, or null for a number that names none.
const CIduSubKind* FindIduSubKind(int nSubKind);
const CIduSubKind* FindIduSubKindByCommand(int nCommandId, bool bReplace);
const CIduSubKind* FindIduSubKindByType(const std::string& strType);
// The type word of a sub-kind; "FloorStand" for any number without one.
std::string IduTypeWord(int nSubKind);

// The document's twelve palette tools in palette order (the joint is the seventh), at their
// 80 × 20 places on a 22-pixel pitch.
std::vector<CTBoxBitMap> MakePaletteTools();

// Joint tool: bitmap 166, kind 3.
constexpr int kBranchBitmap = 166;
