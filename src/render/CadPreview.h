#pragma once
// The preview of a CAD drawing: painted with Qt from the same recorded drawing the DXF file is
// written from, with the unit symbols of the block library. 1 drawing unit = 1 mm on the page.
#include <QRectF>
#include <QString>

#include "cad/DrawingFiles.h"

class QPainter;
class CBlockLibrary;
struct CRecordedDrawing;

// The area the drawing covers (limits, entities and the symbols' extents), in drawing units.
QRectF CadDrawingBounds(const CRecordedDrawing& drawing, const CBlockLibrary& blocks);

// Paints the drawing scaled into target (device coordinates), keeping its proportions.
void PaintCadDrawing(QPainter& painter, const CRecordedDrawing& drawing, const CBlockLibrary& blocks,
                     const QRectF& target);

// Writes PDF (one page) and SVG previews, each through a temporary file renamed into place.
class CCadPreviewWriter : public CDrawingPreviewWriter {
public:
    bool Write(const CRecordedDrawing& drawing, const CBlockLibrary& blocks, EDrawingFormat format,
               const std::string& path, std::string& strError) override;
};
