#include "DiagramPrint.h"

#include <QFontMetrics>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>

#include "DiagramPainter.h"
#include "model/DeviceNode.h"
#include "model/SubAirConditionSystem.h"
#include "ui/PrintLayout.h"

namespace {
// One subsystem's pages: the scale from canvas to device and the sheets.
struct CSubsystemPages {
    const CSubAirConditionSystem* m_pSub = nullptr;
    QRect m_extent;  // what is drawn, in canvas units
    double m_dScale = 1;
    CPageTiling m_tiling;
    std::vector<bool> m_printed;  // per sheet, row by row: false for a sheet with no part of the drawing of its own
    int Printed() const { return static_cast<int>(std::count(m_printed.begin(), m_printed.end(), true)); }
};

// Room a little outside what is drawn: the frames' pens and the texts' smoothing.
constexpr int kExtentMargin = 4;

// A sheet is printed when the part of the drawing only it shows — inside the strips it shares
// with its neighbours — has ink; a sheet whose only drawing lies in a strip a printed neighbour
// shows would hold fragments and nothing new. Ink that only strips hold is printed on the first
// sheet that shows it, so nothing drawn is left out. The diagram is painted once at half its
// screen size and looked at there.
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
        p.translate(-pages.m_extent.topLeft());
        painter.Paint(p, root, nullptr);
    }
    const double toImage = kLook / pages.m_dScale;
    // Sheets along one direction covering a coordinate (at most two where they overlap), and
    // whether it lies in the sheet's interior.
    auto covering = [](double at, int count, double step, double length, int* sheets) {
        int n = 0;
        for (int k = std::max(0, int(at / step) - 1); k < count && n < 2; ++k)
            if (at >= k * step && at < k * step + length) sheets[n++] = k;
        return n;
    };
    auto interior = [](double at, int k, int count, double step, double length, double overlap) {
        const double from = k * step + (k > 0 ? overlap : 0);
        const double to = k * step + length - (k + 1 < count ? overlap : 0);
        return at >= from && at < to;
    };
    const double stepX = tiling.m_dStepX * toImage, stepY = tiling.m_dStepY * toImage;
    const double width = area.width() * toImage, height = area.height() * toImage;
    const double overlap = tiling.m_dOverlap * toImage;
    std::fill(printed.begin(), printed.end(), false);
    std::vector<QPoint> stripInk;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if ((line[x] & 0xFFFFFF) == 0xFFFFFF) continue;
            const double cx = x + 0.5, cy = y + 0.5;
            int columns[2], rows[2];
            const int nc = covering(cx, tiling.m_nColumns, stepX, width, columns);
            const int nr = covering(cy, tiling.m_nRows, stepY, height, rows);
            bool bInterior = false;
            for (int a = 0; a < nr; ++a)
                for (int b = 0; b < nc; ++b)
                    if (interior(cx, columns[b], tiling.m_nColumns, stepX, width, overlap) &&
                        interior(cy, rows[a], tiling.m_nRows, stepY, height, overlap)) {
                        printed[static_cast<size_t>(rows[a] * tiling.m_nColumns + columns[b])] = true;
                        bInterior = true;
                    }
            if (!bInterior) stripInk.emplace_back(x, y);
        }
    }
    for (const QPoint& at : stripInk) {
        int columns[2], rows[2];
        const int nc = covering(at.x() + 0.5, tiling.m_nColumns, stepX, width, columns);
        const int nr = covering(at.y() + 0.5, tiling.m_nRows, stepY, height, rows);
        bool bShown = false;
        for (int a = 0; a < nr && !bShown; ++a)
            for (int b = 0; b < nc && !bShown; ++b) bShown = printed[static_cast<size_t>(rows[a] * tiling.m_nColumns + columns[b])];
        if (!bShown && nr > 0 && nc > 0) printed[static_cast<size_t>(rows[0] * tiling.m_nColumns + columns[0])] = true;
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

// The title line in the diagram's font, a tenth of an inch high, and the page below it.
struct CPageFrame {
    QFont m_font;
    int m_nLine = 0;
    QRect m_page;
    QRect m_area;
    int m_nOverlap = 0;
};

CPageFrame FrameOf(const QPaintDevice& device) {
    CPageFrame frame;
    frame.m_font = CDiagramPainter::DiagramFont();
    frame.m_font.setPixelSize(std::max(8, device.logicalDpiY() / 7));
    frame.m_nLine = QFontMetrics(frame.m_font, const_cast<QPaintDevice*>(&device)).height();
    frame.m_page = QRect(0, 0, device.width(), device.height());
    frame.m_area = frame.m_page.adjusted(0, frame.m_nLine * 2, 0, 0);
    frame.m_nOverlap = static_cast<int>(kPrintOverlapMm / 25.4 * device.logicalDpiX());
    return frame;
}

std::vector<CSubsystemPages> PlanPages(const QPaintDevice& device, const CPageFrame& frame, CDiagramPainter& painter,
                                       const std::vector<const CSubAirConditionSystem*>& subsystems,
                                       const CPrintSetup& setup) {
    const double atScreenSize = device.logicalDpiX() / 96.0;
    const QRect& area = frame.m_area;
    std::vector<CSubsystemPages> plan;
    for (const CSubAirConditionSystem* sub : subsystems) {
        CSubsystemPages pages;
        pages.m_pSub = sub;
        if (sub->m_pRoot) {
            pages.m_extent = painter.DrawnExtent(*sub->m_pRoot);
            if (!pages.m_extent.isEmpty()) pages.m_extent.adjust(-kExtentMargin, -kExtentMargin, kExtentMargin, kExtentMargin);
        }
        if (!pages.m_extent.isEmpty() && !area.isEmpty()) {
            pages.m_dScale = atScreenSize * PrintScaleFactor(setup, pages.m_extent.width() * atScreenSize,
                                                             pages.m_extent.height() * atScreenSize, area.width(),
                                                             area.height(), frame.m_nOverlap);
            if (setup.m_mode != EPrintScaleMode::Fit)
                pages.m_tiling = TilePages(pages.m_extent.width() * pages.m_dScale, pages.m_extent.height() * pages.m_dScale,
                                           area.width(), area.height(), frame.m_nOverlap);
        }
        pages.m_printed.assign(static_cast<size_t>(pages.m_tiling.Sheets()), true);
        if (sub->m_pRoot && !pages.m_extent.isEmpty()) pages.m_printed = SheetsWithInk(painter, *sub->m_pRoot, pages, area.size());
        // A subsystem keeps at least its first page, for its title.
        if (pages.Printed() == 0) pages.m_printed[0] = true;
        plan.push_back(pages);
    }
    return plan;
}

int Count(const std::vector<CSubsystemPages>& plan) {
    int count = 0;
    for (const CSubsystemPages& pages : plan) count += pages.Printed();
    return count;
}
}  // namespace

int CountPrintedSheets(const QPagedPaintDevice& device, CDiagramPainter& painter,
                       const std::vector<const CSubAirConditionSystem*>& subsystems, const CPrintSetup& setup) {
    return Count(PlanPages(device, FrameOf(device), painter, subsystems, setup));
}

bool PrintDiagrams(QPagedPaintDevice& device, CDiagramPainter& painter,
                   const std::vector<const CSubAirConditionSystem*>& subsystems, const CDiagramPageTitle& title,
                   const CPrintSetup& setup, int nFromPage, int nToPage) {
    const CPageFrame frame = FrameOf(device);
    const std::vector<CSubsystemPages> plan = PlanPages(device, frame, painter, subsystems, setup);
    const int count = Count(plan);
    auto wanted = [&](int number) { return nFromPage <= 0 || (number >= nFromPage && number <= std::max(nFromPage, nToPage)); };
    QPainter p;
    if (!p.begin(&device)) return false;
    const QRect& page = frame.m_page;
    const QRect& area = frame.m_area;
    const int line = frame.m_nLine;
    int number = 0;
    int painted = 0;
    for (const CSubsystemPages& pages : plan) {
        const CPageTiling& tiling = pages.m_tiling;
        for (int row = 0; row < tiling.m_nRows; ++row) {
            for (int column = 0; column < tiling.m_nColumns; ++column) {
                if (!pages.m_printed[static_cast<size_t>(row * tiling.m_nColumns + column)]) continue;
                if (!wanted(++number)) continue;
                if (painted++ > 0 && !device.newPage()) {
                    p.end();
                    return false;
                }
                p.setFont(frame.m_font);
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
                p.translate(-pages.m_extent.topLeft());
                painter.Paint(p, *pages.m_pSub->m_pRoot, nullptr);
                p.restore();
                if (tiling.Sheets() > 1) MarkOverlaps(p, area, tiling, row, column, static_cast<int>(tiling.m_dOverlap));
            }
        }
    }
    return p.end();
}
