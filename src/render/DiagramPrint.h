#pragma once
// Diagrams on pages (a printer, a print preview or a PDF) below a title line — project name,
// subsystem, date and "page n of N": one subsystem a page, fitted to it, or at a chosen scale over
// as many pages as each needs, adjoining pages overlapping by a strip whose edges are marked.
#include <QString>

#include <vector>

#include "ui/PrintLayout.h"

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

// How many sheets the subsystems take on the device at the set-up's scale (the device's page
// layout — paper, orientation, margins — is the caller's): only sheets that hold part of a drawing
// count, and each subsystem keeps at least one.
int CountPrintedSheets(const QPagedPaintDevice& device, CDiagramPainter& painter,
                       const std::vector<const CSubAirConditionSystem*>& subsystems, const CPrintSetup& setup);

// Paints the subsystems in order at the set-up's scale (100 %: as on screen at 100 %); with a page
// range (1-based, nFromPage > 0) only those sheets. False when the device could not be painted on
// or a page not be added.
bool PrintDiagrams(QPagedPaintDevice& device, CDiagramPainter& painter,
                   const std::vector<const CSubAirConditionSystem*>& subsystems, const CDiagramPageTitle& title,
                   const CPrintSetup& setup, int nFromPage = 0, int nToPage = 0);
