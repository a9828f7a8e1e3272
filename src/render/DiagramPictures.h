#pragma once
// The report's diagram pictures, painted by the diagram painter into an image of the tree's measured
// size. The desktop application and the command line hand this provider to the report writer.
#include <QImage>
#include <QSize>

#include <memory>

#include "DiagramPainter.h"
#include "report/DiagramPicture.h"

class CBitmapLibrary;
class CDeviceNode;
class CVeliskDoc;

class CRenderPictureProvider : public CDiagramPictureProvider {
public:
    // Paints with the caller's bitmaps (the application shares the view's library).
    CRenderPictureProvider(CVeliskDoc& doc, CBitmapLibrary& bitmaps);
    // Paints with a library of its own over the context's program folder and language.
    explicit CRenderPictureProvider(CVeliskDoc& doc);
    ~CRenderPictureProvider() override;

    bool PaintSubsystem(const CSubAirConditionSystem& subsystem, CDiagramPicture& picture) override;

    // The tree painted on white at the picture size, nothing selected; a null image when the tree
    // has no extent or is too large for a picture.
    QImage PaintImage(const CDeviceNode& root);

    // Width max x + 8 and height max y of the whole tree's measure walk.
    static QSize PictureSize(const CDeviceNode& root);
    // Largest pixel block painted (a BMP's total size must stay a 32-bit number).
    static constexpr int kMaxPictureBytes = 0x7FFFFFFF - 54;
    // A size with extent whose pixels stay within that limit.
    static bool Paintable(const QSize& size);

    // Unreadable outdoor pictures are reported through the context's messages unless told otherwise.
    CDiagramPainter& Painter() { return m_painter; }

private:
    void PaintOn(QImage& image, const CDeviceNode& root);

    std::unique_ptr<CBitmapLibrary> m_pOwnBitmaps;
    CDiagramPainter m_painter;
};
