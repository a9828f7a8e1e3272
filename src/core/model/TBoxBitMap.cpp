/*
 * Holds the indoor sub-kind table, the lookups over it and the palette tool list built from it.
 * Each lookup scans the rows in table order and returns the address of the first match, which
 * stays valid for the whole run because the table is a function-local static.
 */
#include "model/TBoxBitMap.h"

#include "model/DeviceNode.h"

const std::vector<CIduSubKind>& IduSubKinds() {
    // Built once on the first call; sub-kind 5 has no row, so looking it up finds nothing and
    // IduTypeWord falls back to its default word.
    static const std::vector<CIduSubKind> kinds = {
        {0, "OneWayCassette", 159, 32830, 32845},
        {1, "FourWayCassette", 158, 32831, 32844},
        {2, "Duct", 160, 32832, 32841},
        {3, "LowPresDuct", 161, 32833, 32842},
        {4, "WallMounted", 162, 32834, 32843},
        {6, "CeilingStanding", 203, 32835, 32846},
        {7, "NewWind", 311, 32836, 32847},
        {8, "Console", 312, 32864, 32866},
        {9, "FloorStanding", 314, 32867, 32868},
        {10, "Airhandle", 316, 32870, 32871},
        {11, "Compact cassette(Heat recovery series)", 318, 32873, 32875},
    };
    return kinds;
}

const CIduSubKind* FindIduSubKind(int nSubKind) {
    for (const CIduSubKind& k : IduSubKinds())
        if (k.m_nSubKind == nSubKind) return &k;
    return nullptr;
}

const CIduSubKind* FindIduSubKindByCommand(int nCommandId, bool bReplace) {
    for (const CIduSubKind& k : IduSubKinds())
        if ((bReplace ? k.m_nReplaceCommand : k.m_nAddCommand) == nCommandId) return &k;
    return nullptr;
}

const CIduSubKind* FindIduSubKindByType(const std::string& strType) {
    for (const CIduSubKind& k : IduSubKinds())
        if (strType == k.m_szType) return &k;
    return nullptr;
}

std::string IduTypeWord(int nSubKind) {
    const CIduSubKind* k = FindIduSubKind(nSubKind);
    return k ? k->m_szType : "FloorStand";
}

std::vector<CTBoxBitMap> MakePaletteTools() {
    std::vector<CTBoxBitMap> tools;
    // Every number listed here has a row in the table, so these lookups are never null.
    for (int nSubKind : {0, 1, 2, 3, 4, 6}) tools.emplace_back(FindIduSubKind(nSubKind)->m_nBitmapId, NODE_IDU, nSubKind);
    tools.emplace_back(kBranchBitmap, NODE_BRANCH2, -1);
    for (int nSubKind : {7, 8, 9, 10, 11}) tools.emplace_back(FindIduSubKind(nSubKind)->m_nBitmapId, NODE_IDU, nSubKind);
    for (size_t i = 0; i < tools.size(); ++i) {
        // Example: tool 0 gets {0, 2, 80, 22}; the joint at index 6 gets top 134 and bottom 154.
        const int top = 2 + 22 * static_cast<int>(i);
        tools[i].m_rc = {0, top, 80, top + 20};
    }
    return tools;
}
