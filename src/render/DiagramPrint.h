#pragma once
// Diagrams on pages (a printer, a print preview or a PDF) below a title line — project name,
// subsystem, date and "page n of N": one subsystem a page, fitted to it, or at a chosen scale over
// as many pages as each needs, adjoining pages overlapping by a strip whose edges are marked.
#include <QString>

#include <vector>

class CDiagramPainter;
class CSubAirConditionSystem;
class QPagedPaintDevice;

struct CDiagramPageTitle {
    QString m_strProject;
    QString m_strDate;
    QString m_strPageFormat = "Page %1 of %2";  // %1 the page, %2 the page count
};

// The strip adjoining sheets share, in millimetres.
constexpr double kPrintOverlapMm = 10.0;

// Paints the subsystems in order; nScalePercent 0 fits each to one page, 10–400 prints at that
// scale (100: as on screen at 100 %). False when the device could not be painted on.
bool PrintDiagrams(QPagedPaintDevice& device, CDiagramPainter& painter,
                   const std::vector<const CSubAirConditionSystem*>& subsystems, const CDiagramPageTitle& title,
                   int nScalePercent = 0);
