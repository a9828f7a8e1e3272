#include "DiagramPrint.h"

#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>

#include "DiagramExport.h"
#include "DiagramPainter.h"
#include "model/DeviceNode.h"
#include "model/SubAirConditionSystem.h"

bool PrintDiagrams(QPagedPaintDevice& device, CDiagramPainter& painter,
                   const std::vector<const CSubAirConditionSystem*>& subsystems, const CDiagramPageTitle& title) {
    QPainter p;
    if (!p.begin(&device)) return false;
    const int count = static_cast<int>(subsystems.size());
    for (int i = 0; i < count; ++i) {
        const CSubAirConditionSystem& sub = *subsystems[static_cast<size_t>(i)];
        if (i > 0 && !device.newPage()) return false;
        const QRect page(0, 0, device.width(), device.height());
        // The title line in the diagram's font, a tenth of an inch high.
        QFont font = CDiagramPainter::DiagramFont();
        font.setPixelSize(std::max(8, device.logicalDpiY() / 7));
        p.setFont(font);
        p.setPen(Qt::black);
        const int line = QFontMetrics(font, &device).height();
        const QString name = QString::fromStdString(sub.m_strName);
        p.drawText(QRect(page.left(), page.top(), page.width(), line), Qt::AlignLeft | Qt::AlignVCenter,
                   title.m_strProject + "  —  " + name);
        p.drawText(QRect(page.left(), page.top(), page.width(), line), Qt::AlignRight | Qt::AlignVCenter,
                   title.m_strDate + "    " + title.m_strPageFormat.arg(i + 1).arg(count));
        p.drawLine(page.left(), page.top() + line + line / 4, page.right(), page.top() + line + line / 4);
        if (!sub.m_pRoot) continue;
        // The diagram fitted below the title, never enlarged past the screen's size on paper.
        const QRect area = page.adjusted(0, line * 2, 0, 0);
        const QRect extent = DiagramExtent(*sub.m_pRoot);
        if (extent.isEmpty() || area.isEmpty()) continue;
        const double atScreenSize = device.logicalDpiX() / 96.0;
        const double scale = std::min({double(area.width()) / extent.width(), double(area.height()) / extent.height(), atScreenSize});
        p.save();
        p.translate(area.topLeft());
        p.scale(scale, scale);
        painter.Paint(p, *sub.m_pRoot, nullptr);
        p.restore();
    }
    return p.end();
}
