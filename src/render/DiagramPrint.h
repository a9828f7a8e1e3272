#pragma once
// Diagrams on pages (a printer, a print preview or a PDF): one subsystem a page, fitted to the
// page below a title line — project name, subsystem, date and "page n of N".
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

// Paints the subsystems in order, one a page; false when the device could not be painted on.
bool PrintDiagrams(QPagedPaintDevice& device, CDiagramPainter& painter,
                   const std::vector<const CSubAirConditionSystem*>& subsystems, const CDiagramPageTitle& title);
