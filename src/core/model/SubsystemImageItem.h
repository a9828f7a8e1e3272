#pragma once
// The entry that stands for one subsystem in the view's subsystem strip.
#include <string>

#include "model/LogFont.h"
#include "model/Rect.h"

class CSubsystemImageItem {
public:
    explicit CSubsystemImageItem(std::string strName = {}) : m_strName(std::move(strName)) {
        m_font.m_nWeight = 700;
        m_font.m_bItalic = 1;
        m_font.m_bUnderline = 1;
    }

    int m_nBitmapId = 175;
    CRect m_rc;
    std::string m_strName;
    CLogFont m_font;  // Arial, height -10, bold, italic, underlined
    double m_dZoom = 1.0;  // the view's zoom of the subsystem while the program runs (never stored)
};
