#include "DiagramExport.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <algorithm>

#include "DiagramPainter.h"
#include "ShownText.h"
#include "base/ReplaceFile.h"
#include "base/TextUtil.h"
#include "diagram/DiagramLayout.h"
#include "model/DeviceNode.h"

namespace {
void UniteBoxes(const CDeviceNode& node, QRect& extent) {
    const CDeviceNode* boxes[] = {&node, node.m_pPipe.get()};
    for (const CDeviceNode* pNode : boxes) {
        if (!pNode) continue;
        const CRect& r = pNode->m_rcNode;
        extent |= QRect(QPoint(r.left, r.top), QPoint(r.right, r.bottom)).adjusted(-8, -8, 8, 24);
    }
    for (const auto& pChild : node.m_childList) UniteBoxes(*pChild, extent);
}

// The view's resolution: one diagram unit is one pixel at 96 per inch.
constexpr int kScreenDpi = 96;
}  // namespace

bool ParsePictureFormat(const std::string& strWord, EPictureFormat& format) {
    if (EqualsNoCase(strWord, "png")) format = EPictureFormat::Png;
    else if (EqualsNoCase(strWord, "svg")) format = EPictureFormat::Svg;
    else if (EqualsNoCase(strWord, "pdf")) format = EPictureFormat::Pdf;
    else return false;
    return true;
}

QRect DiagramExtent(const CDeviceNode& root) {
    // What is drawn: every box with the texts around it, and the measured width (the capacity texts
    // run right of the units). The measured height reserves room below a large tree that nothing
    // is drawn in, so the boxes alone give the height.
    QRect boxes;
    UniteBoxes(root, boxes);
    const CDiagramMeasure measure = MeasureTree(root);
    return QRect(0, 0, std::max(measure.m_nMaxX + 8, boxes.right() + 1), boxes.bottom() + 1);
}

bool WriteDiagramPicture(CDiagramPainter& painter, const CDeviceNode& root, EPictureFormat format,
                         const std::string& strPath, std::string& strError) {
    // Painted into memory first, then written whole with every write and the close checked: a full
    // disk leaves no cut-off file under the name, and the message says why.
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    const QRect extent = DiagramExtent(root);
    bool bPainted = false;
    auto paint = [&](QPaintDevice& device) {
        QPainter p;
        if (!p.begin(&device)) return false;
        p.fillRect(extent, Qt::white);
        painter.Paint(p, root, nullptr);
        return p.end();
    };
    if (format == EPictureFormat::Png) {
        QImage image(extent.size(), QImage::Format_RGB32);
        image.setDotsPerMeterX(qRound(kScreenDpi / 0.0254));
        image.setDotsPerMeterY(qRound(kScreenDpi / 0.0254));
        bPainted = paint(image) && image.save(&file, "PNG");
    } else if (format == EPictureFormat::Svg) {
        QSvgGenerator generator;
        generator.setOutputDevice(&file);
        generator.setSize(extent.size());
        generator.setViewBox(extent);
        generator.setResolution(kScreenDpi);
        generator.setTitle(SvgTitle(root.m_strSubsystem));
        bPainted = paint(generator);
    } else {
        QPdfWriter writer(&file);
        writer.setTitle(ShownText(root.m_strSubsystem));
        writer.setCreator("Velisk");
        writer.setResolution(kScreenDpi);
        writer.setPageSize(QPageSize(QSizeF(extent.size()) * 72.0 / kScreenDpi, QPageSize::Point, QString(),
                                     QPageSize::ExactMatch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        bPainted = paint(writer);
    }
    if (!bPainted) {
        strError = "cannot paint " + strPath;
        return false;
    }
    return ReplaceFileContents(strPath, std::string_view(file.data().constData(), static_cast<size_t>(file.data().size())), strError);
}
