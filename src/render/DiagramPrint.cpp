#include "DiagramPrint.h"

#include <QFontMetrics>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>

#include "DiagramExport.h"
#include "DiagramPainter.h"
#include "model/DeviceNode.h"
#include "model/SubAirConditionSystem.h"
#include "ui/PrintLayout.h"

namespace {
// One subsystem's pages: the scale from canvas to device and the sheets.
struct CSubsystemPages {
    const CSubAirConditionSystem* m_pSub = nullptr;
    QRect m_extent;
    double m_dScale = 1;
    CPageTiling m_tiling;
    std::vector<bool> m_printed;  // per sheet, row by row: false for a sheet with nothing on it
    int Printed() const { return static_cast<int>(std::count(m_printed.begin(), m_printed.end(), true)); }
};

// Sheets with nothing drawn on them are left out: the diagram is painted once at half its screen
// size and each sheet's part of it looked at.
std::vector<bool> SheetsWithInk(CDiagramPainter& painter, const CDeviceNode& root, const CSubsystemPages& pages,
                                const QSize& area) {
    const CPageTiling& tiling = pages.m_tiling;
    std::vector<bool> printed(static_cast<size_t>(tiling.Sheets()), true);
    if (tiling.Sheets() == 1) return printed;
    constexpr double kLook = 0.5;
    QImage image((pages.m_extent.size() * kLook).expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.scale(kLook, kLook);
        painter.Paint(p, root, nullptr);
    }
    const double toImage = kLook / pages.m_dScale;
    for (int row = 0; row < tiling.m_nRows; ++row) {
        for (int column = 0; column < tiling.m_nColumns; ++column) {
            const QRect sheet = QRectF(column * tiling.m_dStepX * toImage, row * tiling.m_dStepY * toImage,
                                       area.width() * toImage, area.height() * toImage)
                                    .toAlignedRect()
                                    .intersected(image.rect());
            bool bInk = false;
            for (int y = sheet.top(); y <= sheet.bottom() && !bInk; ++y) {
                const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
                for (int x = sheet.left(); x <= sheet.right(); ++x) {
                    if ((line[x] & 0xFFFFFF) != 0xFFFFFF) {
                        bInk = true;
                        break;
                    }
                }
            }
            printed[static_cast<size_t>(row * tiling.m_nColumns + column)] = bInk;
        }
    }
    return printed;
}

// Where the overlap a sheet shares with its neighbours begins and ends: thin dashed lines across
// the area, so two sheets laid over each other line up on them.
void MarkOverlaps(QPainter& p, const QRect& area, const CPageTiling& tiling, int row, int column, int overlap) {
    QPen pen(QColor(128, 128, 128));
    pen.setStyle(Qt::DashLine);
    pen.setWidth(std::max(1, overlap / 40));
    p.setPen(pen);
    if (column > 0) p.drawLine(area.left() + overlap, area.top(), area.left() + overlap, area.bottom());
    if (column + 1 < tiling.m_nColumns) p.drawLine(area.right() - overlap, area.top(), area.right() - overlap, area.bottom());
    if (row > 0) p.drawLine(area.left(), area.top() + overlap, area.right(), area.top() + overlap);
    if (row + 1 < tiling.m_nRows) p.drawLine(area.left(), area.bottom() - overlap, area.right(), area.bottom() - overlap);
}
}  // namespace

bool PrintDiagrams(QPagedPaintDevice& device, CDiagramPainter& painter,
                   const std::vector<const CSubAirConditionSystem*>& subsystems, const CDiagramPageTitle& title,
                   int nScalePercent) {
    QPainter p;
    if (!p.begin(&device)) return false;
    // The title line in the diagram's font, a tenth of an inch high; the diagram below it.
    QFont font = CDiagramPainter::DiagramFont();
    font.setPixelSize(std::max(8, device.logicalDpiY() / 7));
    const int line = QFontMetrics(font, &device).height();
    const QRect page(0, 0, device.width(), device.height());
    const QRect area = page.adjusted(0, line * 2, 0, 0);
    const double atScreenSize = device.logicalDpiX() / 96.0;
    const int overlap = static_cast<int>(kPrintOverlapMm / 25.4 * device.logicalDpiX());

    std::vector<CSubsystemPages> plan;
    int count = 0;
    for (const CSubAirConditionSystem* sub : subsystems) {
        CSubsystemPages pages;
        pages.m_pSub = sub;
        if (sub->m_pRoot) pages.m_extent = DiagramExtent(*sub->m_pRoot);
        if (nScalePercent == kPrintScaleFit) {
            // Fitted, never enlarged past the screen's size on paper.
            if (!pages.m_extent.isEmpty() && !area.isEmpty())
                pages.m_dScale = std::min({double(area.width()) / pages.m_extent.width(),
                                           double(area.height()) / pages.m_extent.height(), atScreenSize});
        } else {
            pages.m_dScale = atScreenSize * nScalePercent / 100.0;
            pages.m_tiling = TilePages(pages.m_extent.width() * pages.m_dScale, pages.m_extent.height() * pages.m_dScale,
                                       area.width(), area.height(), overlap);
        }
        pages.m_printed.assign(static_cast<size_t>(pages.m_tiling.Sheets()), true);
        if (sub->m_pRoot) pages.m_printed = SheetsWithInk(painter, *sub->m_pRoot, pages, area.size());
        // A subsystem keeps at least its first page, for its title.
        if (pages.Printed() == 0) pages.m_printed[0] = true;
        count += pages.Printed();
        plan.push_back(pages);
    }

    int number = 0;
    for (const CSubsystemPages& pages : plan) {
        const CPageTiling& tiling = pages.m_tiling;
        for (int row = 0; row < tiling.m_nRows; ++row) {
            for (int column = 0; column < tiling.m_nColumns; ++column) {
                if (!pages.m_printed[static_cast<size_t>(row * tiling.m_nColumns + column)]) continue;
                if (number++ > 0 && !device.newPage()) return false;
                p.setFont(font);
                p.setPen(Qt::black);
                QString heading = title.m_strProject + "  —  " + QString::fromStdString(pages.m_pSub->m_strName);
                if (tiling.Sheets() > 1) heading += "  —  " + QString::fromStdString(SheetReference(row, column));
                const QRect titleLine(page.left(), page.top(), page.width(), line);
                p.drawText(titleLine, Qt::AlignLeft | Qt::AlignVCenter, heading);
                p.drawText(titleLine, Qt::AlignRight | Qt::AlignVCenter,
                           title.m_strDate + "    " + title.m_strPageFormat.arg(number).arg(count));
                p.drawLine(page.left(), page.top() + line + line / 4, page.right(), page.top() + line + line / 4);
                if (!pages.m_pSub->m_pRoot || pages.m_extent.isEmpty() || area.isEmpty()) continue;
                p.save();
                p.setClipRect(area);
                p.translate(area.left() - column * tiling.m_dStepX, area.top() - row * tiling.m_dStepY);
                p.scale(pages.m_dScale, pages.m_dScale);
                painter.Paint(p, *pages.m_pSub->m_pRoot, nullptr);
                p.restore();
                if (tiling.Sheets() > 1) MarkOverlaps(p, area, tiling, row, column, static_cast<int>(tiling.m_dOverlap));
            }
        }
    }
    return p.end();
}
