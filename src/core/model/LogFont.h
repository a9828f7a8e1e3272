#pragma once
// A font description as the project file stores it (height, weight, flags, precision bytes, face name).
#include <cstdint>
#include <string>

struct CLogFont {
    int m_nHeight = -10;
    int m_nWidth = 0;
    int m_nEscapement = 0;
    int m_nOrientation = 0;
    int m_nWeight = 0;
    uint8_t m_bItalic = 0;
    uint8_t m_bUnderline = 0;
    uint8_t m_bStrikeOut = 0;
    uint8_t m_nCharSet = 0;
    uint8_t m_nOutPrecision = 4;
    uint8_t m_nClipPrecision = 0;
    uint8_t m_nQuality = 2;
    uint8_t m_nPitchAndFamily = 0x22;
    std::string m_strFaceName = "Arial";

    bool operator==(const CLogFont&) const = default;
};
