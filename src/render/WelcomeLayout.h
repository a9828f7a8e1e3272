#pragma once
// Geometry of the welcome screen, shared by the picture generator and the dialog: the picture is
// drawn with its four hot areas where the dialog tests the mouse.
#include <QColor>
#include <QLinearGradient>
#include <QRect>

struct CWelcomeLayout {
    static constexpr int nWidth = 640;
    static constexpr int nHeight = 420;
    static QRect NewArea() { return {48, 150, 260, 64}; }
    static QRect OpenArea() { return {332, 150, 260, 64}; }
    static QRect HelpArea() { return {48, 232, 260, 64}; }
    static QRect LeaveArea() { return {332, 232, 260, 64}; }
    // Where the language and unit-system choices sit, below the areas.
    static QRect LanguageLabel() { return {48, 334, 120, 24}; }
    static QRect LanguageCombo() { return {170, 334, 150, 24}; }
    static QRect UnitLabel() { return {48, 366, 120, 24}; }
    static QRect UnitCombo() { return {170, 366, 150, 24}; }
    // The background behind everything (the dialog repaints it over an area it hides).
    static QLinearGradient Background() {
        QLinearGradient g(QPointF(0, 0), QPointF(nWidth, nHeight));
        g.setColorAt(0, QColor(0x0d, 0x47, 0xa1));
        g.setColorAt(1, QColor(0x00, 0x83, 0x8f));
        return g;
    }
};
