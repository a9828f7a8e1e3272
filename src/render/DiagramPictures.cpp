#include "DiagramPictures.h"

#include <QPainter>

#include <cstdint>

#include "BitmapLibrary.h"
#include "base/MessageService.h"
#include "diagram/DiagramLayout.h"
#include "document/VeliskDoc.h"
#include "model/DeviceNode.h"
#include "model/SubAirConditionSystem.h"
#include "selection/EngineContext.h"

namespace {
void ReportPictureErrors(CDiagramPainter& painter, CEngineContext& context) {
    painter.m_onPictureError = [&context](const std::string& text) {
        context.ShowMessage(text, EMsgIcon::Error, EMsgButtons::Ok, -1);
    };
}
}  // namespace

CRenderPictureProvider::CRenderPictureProvider(CVeliskDoc& doc, CBitmapLibrary& bitmaps) : m_painter(doc, bitmaps) {
    ReportPictureErrors(m_painter, *doc.Engine());
}

CRenderPictureProvider::CRenderPictureProvider(CVeliskDoc& doc)
    : m_pOwnBitmaps(std::make_unique<CBitmapLibrary>(doc.Engine()->ProgramDir(),
                                                     doc.Engine()->Settings().GetLanguage())),
      m_painter(doc, *m_pOwnBitmaps) {
    ReportPictureErrors(m_painter, *doc.Engine());
}

CRenderPictureProvider::~CRenderPictureProvider() = default;

QSize CRenderPictureProvider::PictureSize(const CDeviceNode& root) {
    const CDiagramMeasure measure = MeasureTree(root);
    return QSize(measure.m_nMaxX + 8, measure.m_nMaxY);
}

bool CRenderPictureProvider::Paintable(const QSize& size) {
    // A BMP's sizes are 32-bit, and a tree spread over absurd coordinates (a damaged file) must not
    // ask for gigabytes: such a tree gets no picture.
    if (size.width() <= 0 || size.height() <= 0) return false;
    return int64_t(size.width()) * size.height() * 4 <= int64_t(kMaxPictureBytes);
}

void CRenderPictureProvider::PaintOn(QImage& image, const CDeviceNode& root) {
    QPainter painter(&image);
    m_painter.Paint(painter, root, nullptr);
}

QImage CRenderPictureProvider::PaintImage(const CDeviceNode& root) {
    const QSize size = PictureSize(root);
    if (!Paintable(size)) return {};
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull()) return {};
    image.fill(Qt::white);
    PaintOn(image, root);
    return image;
}

bool CRenderPictureProvider::PaintSubsystem(const CSubAirConditionSystem& subsystem, CDiagramPicture& picture) {
    picture.m_nWidth = picture.m_nHeight = 0;
    picture.m_pixels.clear();
    if (!subsystem.m_pRoot) return false;
    const QSize size = PictureSize(*subsystem.m_pRoot);
    if (!Paintable(size)) return false;
    // The painter draws straight into the picture's pixels, which saves a copy of a picture that
    // easily holds ten megabytes; a 32-bit RGB image keeps 0xffRRGGBB, so the top byte is cleared after.
    picture.m_pixels.assign(static_cast<size_t>(size.width()) * static_cast<size_t>(size.height()), 0xFFFFFFFFu);
    QImage image(reinterpret_cast<uchar*>(picture.m_pixels.data()), size.width(), size.height(),
                 qsizetype(size.width()) * 4, QImage::Format_RGB32);
    PaintOn(image, *subsystem.m_pRoot);
    for (uint32_t& pixel : picture.m_pixels) pixel &= 0x00FFFFFFu;
    picture.m_nWidth = size.width();
    picture.m_nHeight = size.height();
    return true;
}
