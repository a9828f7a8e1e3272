#include "DiagramPictures.h"

#include <QPainter>

#include "BitmapLibrary.h"
#include "app/AppContext.h"
#include "app/MessageService.h"
#include "diagram/DiagramLayout.h"
#include "model/DeviceNode.h"
#include "model/SubAirConditionSystem.h"
#include "model/VeliskDoc.h"

namespace {
void ReportPictureErrors(CDiagramPainter& painter, CAppContext& context) {
    painter.m_onPictureError = [&context](const std::string& text) {
        CMessage message;
        message.m_strText = text;
        message.m_icon = EMsgIcon::Error;
        context.Messages().Show(message);
    };
}
}  // namespace

CRenderPictureProvider::CRenderPictureProvider(CVeliskDoc& doc, CBitmapLibrary& bitmaps) : m_painter(doc, bitmaps) {
    ReportPictureErrors(m_painter, *doc.m_pContext);
}

CRenderPictureProvider::CRenderPictureProvider(CVeliskDoc& doc)
    : m_pOwnBitmaps(std::make_unique<CBitmapLibrary>(doc.m_pContext->ProgramDir(),
                                                     doc.m_pContext->Settings().GetLanguage())),
      m_painter(doc, *m_pOwnBitmaps) {
    ReportPictureErrors(m_painter, *doc.m_pContext);
}

CRenderPictureProvider::~CRenderPictureProvider() = default;

QSize CRenderPictureProvider::PictureSize(const CDeviceNode& root) {
    const CDiagramMeasure measure = MeasureTree(root);
    return QSize(measure.m_nMaxX + 8, measure.m_nMaxY);
}

QImage CRenderPictureProvider::PaintImage(const CDeviceNode& root) {
    const QSize size = PictureSize(root);
    if (size.width() <= 0 || size.height() <= 0) return {};
    // A tree spread over absurd coordinates (a damaged file) gives a null image rather than a crash.
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull()) return {};
    image.fill(Qt::white);
    QPainter painter(&image);
    m_painter.Paint(painter, root, nullptr);
    painter.end();
    return image;
}

bool CRenderPictureProvider::PaintSubsystem(const CSubAirConditionSystem& subsystem, CDiagramPicture& picture) {
    picture = CDiagramPicture{};
    if (!subsystem.m_pRoot) return false;
    const QImage image = PaintImage(*subsystem.m_pRoot);
    if (image.isNull()) return false;
    const int nWidth = image.width();
    const int nHeight = image.height();
    picture.m_pixels.resize(static_cast<size_t>(nWidth) * static_cast<size_t>(nHeight));
    uint32_t* dst = picture.m_pixels.data();
    for (int y = 0; y < nHeight; ++y) {
        const QRgb* src = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < nWidth; ++x) *dst++ = src[x] & 0x00FFFFFFu;
    }
    picture.m_nWidth = nWidth;
    picture.m_nHeight = nHeight;
    return true;
}
