#pragma once
// The readable block source (data/blocks/blocks.txt) and what the build makes of it: the block
// library of each language folder, one DXF file per block, and the [dwg] connection-point
// section of config/pro.dll. Everything comes from the one source, so the drawings and the
// points the exporter reads cannot disagree.
#include <string>
#include <string_view>
#include <vector>

#include "cad/BlockLibrary.h"

// The blocks of one language folder.
struct SBlockLanguage {
    std::string m_strFolder;  // "ENG", "CHS"
    std::vector<SBlockDefinition> m_blocks;
};

// Expands the source into the English and the Chinese blocks. False with "line N: reason".
bool ParseBlockSource(std::string_view source, SBlockLanguage& english, SBlockLanguage& chinese, std::string& error);

// The library text CBlockLibrary reads.
std::string BlockLibraryText(const std::vector<SBlockDefinition>& blocks);

// One block as a DXF drawing (R12, the block's geometry and attribute definitions in model space,
// base point 0,0), so that a CAD program can insert the file as a block. Texts in the language's
// code page: Western for English, GBK for Chinese.
std::string BlockDxfText(const SBlockDefinition& block, bool bChinese);

// "dx,dy;dx,dy;…;" as the exporter reads it from [dwg].
std::string ConnectionPointText(const SBlockDefinition& block);

// The settings text with its [dwg] section replaced by one key "<block>.dwg" per block with
// connection points (appended when there is none); every other byte stays as it was.
std::string ReplaceDwgSection(const std::string& settings, const std::vector<SBlockDefinition>& blocks);
