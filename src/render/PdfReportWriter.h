#pragma once
// The report document as a PDF for printing and sending: A4 pages through QPdfWriter, a page header
// with the document title, page numbers, tables whose headers repeat on every page they continue
// on, and each subsystem's diagram painted as vectors, scaled to the page.
#include <functional>
#include <string>

#include <QSizeF>

class QPainter;
struct CReportDocument;

// What a sheet's diagram needs: its natural size, and painting it at that size.
struct CPdfPictureSource {
    std::function<QSizeF(const std::string& strSubsystem)> m_size;
    std::function<void(QPainter& painter, const std::string& strSubsystem)> m_paint;
};

// Writes through a temporary file beside the target, renamed over it when complete; false with a
// message naming the file when it cannot be written.
bool WriteReportPdf(const CReportDocument& document, const std::string& strPath, const CPdfPictureSource& pictures,
                    std::string& strError);
