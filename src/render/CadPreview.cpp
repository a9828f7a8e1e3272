/*
 * Paints a recorded CAD drawing with Qt and writes it as a one-page PDF or an SVG preview.
 * CadDrawingBounds gathers the area from the limits, every entity point, a rough text extent and
 * the inserted blocks' corners, plus a margin. PaintCadDrawing fills the target white and hands
 * the drawing to CPreviewPainter, which maps drawing units (y up) into the target (y down),
 * centred at one uniform scale. Lines and block curves of one pen collect in a pending path in
 * device coordinates, which is drawn whenever the pen changes, a text or solid comes, or painting
 * ends. CCadPreviewWriter paints into a memory buffer and only then replaces the file with it.
 */
#include "CadPreview.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>

#include "ShownText.h"
#include "base/ReplaceFile.h"
#include "cad/BlockLibrary.h"
#include "cad/DrawingRecord.h"

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kMargin = 8;         // mm around the drawing
constexpr double kLineWidth = 0.2;    // mm
constexpr double kFontPixels = 100;   // texts are shaped at this size and scaled to their height

// Colour of an index of the CAD palette, as it shows on white paper: light colours are darkened
// so that yellow and cyan stay legible, white becomes black.
QColor PaletteColor(int index) {
    static const QColor fixed[] = {Qt::black,         QColor(255, 0, 0),   QColor(255, 255, 0), QColor(0, 255, 0),
                                   QColor(0, 255, 255), QColor(0, 0, 255), QColor(255, 0, 255), Qt::black,
                                   QColor(128, 128, 128), QColor(192, 192, 192)};
    QColor c;
    // Negative indices, 0 and anything from 256 up fall back to black.
    if (index <= 0 || index >= 256) {
        c = Qt::black;
    } else if (index < 10) {
        c = fixed[index];
    } else if (index >= 250) {
        // Six greys from 250 upwards, 41 apart: index 252 gives 51 + 2 × 41 = 133.
        const int grey = 51 + (index - 250) * 41;
        c = QColor(grey, grey, grey);
    } else {
        // Each block of ten indices shares one hue, 15° apart. Index 23 gives hue 15°, row 3, so
        // saturation 0.5 (odd row) and value 0.8; index 10 is full red.
        const int hue = ((index / 10) - 1) * 15;
        const int row = index % 10;
        static const double values[] = {1.0, 1.0, 0.8, 0.8, 0.6, 0.6, 0.5, 0.5, 0.3, 0.3};
        c = QColor::fromHsvF(hue / 360.0, row % 2 ? 0.5 : 1.0, values[row]);
    }
    // Any colour brighter than 0.5 is scaled down to exactly 0.5: yellow has 0.886, so k = 0.564
    // and it becomes (0.564, 0.564, 0).
    const double luminance = 0.299 * c.redF() + 0.587 * c.greenF() + 0.114 * c.blueF();
    if (luminance > 0.5) {
        const double k = 0.5 / luminance;
        c = QColor::fromRgbF(c.redF() * k, c.greenF() * k, c.blueF() * k);
    }
    return c;
}

QFont CadFont() {
    QFont font;
    font.setFamilies({"Liberation Sans", "Arial", "WenQuanYi Micro Hei"});
    font.setPixelSize(static_cast<int>(kFontPixels));
    // Unhinted glyphs keep their shapes when the text transform scales them far from the 100-pixel
    // size they were shaped at.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// Draws one drawing's entities in order, so that later entities lie over earlier ones; used once
// per paint by PaintCadDrawing.
class CPreviewPainter {
public:
    CPreviewPainter(QPainter& painter, const CBlockLibrary& blocks, const QRectF& bounds, const QRectF& target)
        : m_p(painter), m_blocks(blocks), m_font(CadFont()), m_metrics(m_font) {
        // The smaller ratio lets the whole bounds fit; the leftover room is split evenly. Bounds
        // 200 × 100 into 400 × 400 give scale 2, a 400 × 200 drawing and 100 free above and below.
        m_dScale = std::min(target.width() / bounds.width(), target.height() / bounds.height());
        m_world.translate(target.left() + (target.width() - bounds.width() * m_dScale) / 2,
                          target.top() + (target.height() - bounds.height() * m_dScale) / 2);
        m_world.scale(m_dScale, -m_dScale);
        // QTransform applies the last call first: a point is moved so the bounds' left and top
        // (largest y) edges are at the origin, then y is flipped, then placed in the target.
        m_world.translate(-bounds.left(), -bounds.bottom());
        // A font reporting no cap height is assumed to have capitals 0.72 em tall.
        m_dCapHeight = m_metrics.capHeight() > 0 ? m_metrics.capHeight() : kFontPixels * 0.72;
        // The painter's transform on entry; texts are composed onto it and paths are drawn in it.
        m_base = m_p.transform();
        m_p.setFont(m_font);
    }

    void Paint(const CRecordedDrawing& drawing) {
        // A missing or non-positive line type scale counts as 1.
        m_dLinetypeScale = drawing.m_dLinetypeScale > 0 ? drawing.m_dLinetypeScale : 1;
        for (const CDrawingEntity& e : drawing.m_entities) {
            const QColor color = PaletteColor(e.m_nColor);
            switch (e.m_kind) {
                case CDrawingEntity::EKind::Line:
                    // A line takes its first two points only.
                    Stroke(color, e.m_bDashed, QPolygonF({ToQ(e.m_points[0]), ToQ(e.m_points[1])}), false);
                    break;
                case CDrawingEntity::EKind::Polyline: {
                    QPolygonF outline;
                    for (const CCadPoint& pt : e.m_points) outline << ToQ(pt);
                    Stroke(color, e.m_bDashed, outline, true);
                    break;
                }
                case CDrawingEntity::EKind::Text: PaintText(e, color); break;
                case CDrawingEntity::EKind::Insert: PaintInsert(e, color); break;
            }
        }
        // Draws the last batch, which no pen change or text has flushed.
        Flush();
    }

private:
    // Lines and areas are mapped to the device by m_world; texts bring their own transform.
    void Untransformed() {
        // Restoring only after a text avoids a transform change for every batch.
        if (!m_bTextTransform) return;
        m_p.setTransform(m_base);
        m_bTextTransform = false;
    }

    static QPointF ToQ(const CCadPoint& p) { return {p.x, p.y}; }

    // Consecutive lines of one pen are stroked as one path: a drawing has tens of thousands of
    // segments, and a pen change per segment would make up most of a PDF page.
    void Stroke(const QColor& color, bool bDashed, const QPolygonF& world, bool bClosed) {
        QPainterPath path;
        path.addPolygon(world);
        if (bClosed) path.closeSubpath();
        Stroke(color, bDashed, path);
    }

    void Stroke(const QColor& color, bool bDashed, const QPainterPath& world) {
        // A batch holds a single pen, so a colour or dash change draws what came before first.
        if (!m_pending.isEmpty() && (color != m_pendingColor || bDashed != m_bPendingDashed)) Flush();
        m_pendingColor = color;
        m_bPendingDashed = bDashed;
        m_pending.addPath(m_world.map(world));
    }

    void Flush() {
        if (m_pending.isEmpty()) return;
        // 0.2 mm on paper expressed in device units, since the path is already in device
        // coordinates.
        QPen pen(m_pendingColor, kLineWidth * m_dScale);
        pen.setCapStyle(Qt::FlatCap);
        if (m_bPendingDashed) {
            // The DASHED line type: 6.35 on, 3.175 off, times the drawing's line type scale.
            const double unit = kLineWidth;
            // Qt measures dashes in pen widths, and the pen is kLineWidth × scale wide, so the
            // page gets 6.35 mm on and 3.175 mm off at line type scale 1 (31.75 and 15.875 pen
            // widths).
            pen.setDashPattern({6.35 * m_dLinetypeScale / unit, 3.175 * m_dLinetypeScale / unit});
        }
        // The pending path is in device coordinates, so a text's transform must not apply to it.
        Untransformed();
        m_p.setPen(pen);
        m_p.setBrush(Qt::NoBrush);
        m_p.drawPath(m_pending);
        m_pending.clear();
    }

    // A Latin text's capitals are as tall as its height; a Chinese character fills about its em square.
    // A drawing repeats its texts (block labels, models, sizes): each is measured once.
    double Advance(const QString& text) {
        auto it = m_advances.constFind(text);
        if (it == m_advances.constEnd()) it = m_advances.insert(text, m_metrics.horizontalAdvance(text));
        return *it;
    }

    double UnitsPerFontPixel(const QString& text, double height) const {
        // One code point from U+2E80 upwards makes the whole text sized by its em. Height 3.5 with
        // a cap height of 72 gives 0.0486 drawing units per font pixel.
        const bool bCjk = std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x2E80; });
        return height / (bCjk ? kFontPixels : m_dCapHeight);
    }

    // A text with its baseline starting (Left), centred (Center) at pos, or stretched to length (Fit).
    void DrawText(const QString& text, QPointF pos, double height, double rotation, double widthFactor,
                  CDrawingEntity::EAlign align, double fitLength, const QColor& color) {
        if (text.isEmpty() || height <= 0) return;
        // Lines batched before the text are drawn first, keeping the drawing's order.
        Flush();
        const double advance = Advance(text);
        if (advance <= 0) return;
        const double k = UnitsPerFontPixel(text, height) * m_dScale;  // font pixels → device
        double sx = k * widthFactor;
        double x0 = 0;
        // Fit stretches only horizontally: an advance of 500 font pixels fitted to 50 units at
        // scale 2 gives sx = 0.2, while the height stays at k.
        if (align == CDrawingEntity::EAlign::Fit && fitLength > 0)
            sx = fitLength * m_dScale / advance;
        else if (align == CDrawingEntity::EAlign::Center)
            x0 = -advance / 2;
        // One transform per text instead of saving and restoring the painter: a drawing has thousands.
        QTransform local;
        local.translate(m_world.map(pos).x(), m_world.map(pos).y());
        // The device's y runs down, so the negative angle turns the text counter-clockwise on the
        // page as the drawing means.
        local.rotate(-rotation);
        local.scale(sx, k);
        // local is applied first, then the painter's own transform.
        m_p.setTransform(local * m_base);
        m_bTextTransform = true;
        m_p.setPen(color);
        m_p.drawText(QPointF(x0, 0), text);
    }

    void PaintText(const CDrawingEntity& e, const QColor& color) {
        double fitLength = 0;
        // The fit length is the distance from the first point to the second.
        if (e.m_align == CDrawingEntity::EAlign::Fit && e.m_points.size() > 1)
            fitLength = std::hypot(e.m_points[1].x - e.m_points[0].x, e.m_points[1].y - e.m_points[0].y);
        DrawText(ShownText(e.m_strText), ToQ(e.m_points[0]), e.m_dHeight, e.m_dRotation,
                 e.m_dWidthFactor, e.m_align, fitLength, color);
    }

    void PaintInsert(const CDrawingEntity& e, const QColor& insertColor) {
        const SBlockDefinition* pBlock = m_blocks.Find(e.m_strText);
        if (!pBlock) return;
        QTransform block;
        // A block point is scaled, then rotated, then moved to the insertion point, giving drawing
        // units that Stroke then maps to the device.
        block.translate(e.m_points[0].x, e.m_points[0].y);
        block.rotate(e.m_dRotation);
        block.scale(e.m_dXScale, e.m_dYScale);
        // Colour index 0 in a block takes the insert's colour.
        auto colorOf = [&](int index) { return index == 0 ? insertColor : PaletteColor(index); };
        auto map = [&](const SBlockPoint& pt) { return block.map(QPointF(pt.x, pt.y)); };
        // Block texts grow with the insert's y scale, whatever its sign.
        const double scale = std::fabs(e.m_dYScale);
        for (const SBlockEntity& be : pBlock->m_entities) {
            const QColor color = colorOf(be.m_nColor);
            QPolygonF outline;
            switch (be.m_kind) {
                case SBlockEntity::EKind::Line:
                case SBlockEntity::EKind::Polyline:
                    for (const SBlockPoint& pt : be.m_points) outline << map(pt);
                    // Fewer than two points draw nothing.
                    if (outline.size() >= 2) Stroke(color, false, outline, be.m_bClosed);
                    break;
                case SBlockEntity::EKind::Circle:
                case SBlockEntity::EKind::Arc: {
                    if (be.m_points.empty()) break;
                    double a0 = be.m_kind == SBlockEntity::EKind::Circle ? 0 : be.m_dStartAngle;
                    double a1 = be.m_kind == SBlockEntity::EKind::Circle ? 360 : be.m_dEndAngle;
                    while (a1 <= a0) a1 += 360;
                    // Curves rather than segments; angles turn counter-clockwise with y up, which is
                    // clockwise in the painter's y-down sense, hence the signs.
                    const double r = be.m_dRadius;
                    const QRectF box(be.m_points[0].x - r, be.m_points[0].y - r, 2 * r, 2 * r);
                    QPainterPath arc;
                    arc.arcMoveTo(box, -a0);
                    arc.arcTo(box, -a0, -(a1 - a0));
                    // The arc is built in block units, taken through the block transform here and
                    // through m_world inside Stroke.
                    Stroke(color, false, block.map(arc));
                    break;
                }
                case SBlockEntity::EKind::Solid: {
                    // Solids are filled at once in device coordinates, after the batched lines so
                    // they cover them as the order demands.
                    for (const SBlockPoint& pt : be.m_points) outline << m_world.map(map(pt));
                    Flush();
                    Untransformed();
                    m_p.setPen(Qt::NoPen);
                    m_p.setBrush(color);
                    m_p.drawPolygon(outline);
                    break;
                }
                case SBlockEntity::EKind::Text:
                    if (be.m_points.empty()) break;
                    DrawText(ShownText(be.m_strText), map(be.m_points[0]), be.m_dHeight * scale,
                             be.m_dRotation + e.m_dRotation, 1, CDrawingEntity::EAlign::Left, 0, color);
                    break;
            }
        }
        for (size_t i = 0; i < pBlock->m_attributes.size(); ++i) {
            const SBlockAttribute& a = pBlock->m_attributes[i];
            // Attributes pair with the insert's values by position; those without a value show
            // their default.
            const QString value = ShownText(i < e.m_values.size() ? e.m_values[i] : a.m_strDefault);
            const double height = a.m_dHeight * scale;
            double widthFactor = 1;
            const double maxWidth = a.m_dWidth * std::fabs(e.m_dXScale);
            const double width = Advance(value) * UnitsPerFontPixel(value, height);
            // A value 30 units wide in room for 20 gets width factor 0.667.
            if (maxWidth > 0 && width > maxWidth) widthFactor = maxWidth / width;  // squeezed, never cut
            DrawText(value, map(a.m_position), height, a.m_dRotation + e.m_dRotation, widthFactor,
                     CDrawingEntity::EAlign::Left, 0, insertColor);
        }
    }

    QPainter& m_p;
    const CBlockLibrary& m_blocks;
    QFont m_font;
    QFontMetricsF m_metrics;
    QHash<QString, double> m_advances;
    QTransform m_world;
    QTransform m_base;  // the painter's own transform
    bool m_bTextTransform = false;
    double m_dScale = 1;
    double m_dCapHeight = 72;
    double m_dLinetypeScale = 1;
    QPainterPath m_pending;  // device coordinates
    QColor m_pendingColor;
    bool m_bPendingDashed = false;
};
}  // namespace

QRectF CadDrawingBounds(const CRecordedDrawing& drawing, const CBlockLibrary& blocks) {
    QRectF bounds(QPointF(drawing.m_limitsMin.x, drawing.m_limitsMin.y),
                  QPointF(drawing.m_limitsMax.x, drawing.m_limitsMax.y));
    bounds = bounds.normalized();
    // A zero-sized rectangle would leave the bounds unchanged, hence the tiny square for each
    // point.
    auto add = [&](double x, double y) { bounds |= QRectF(x, y, 0.001, 0.001); };
    for (const CDrawingEntity& e : drawing.m_entities) {
        for (const CCadPoint& p : e.m_points) add(p.x, p.y);
        if (e.m_kind == CDrawingEntity::EKind::Text && !e.m_points.empty()) {
            // Rough extent of the text, so that a long label near the edge is not cut off.
            const double len = Utf8CharacterCount(e.m_strText) * e.m_dHeight * e.m_dWidthFactor;
            const double a = e.m_dRotation * kPi / 180;
            add(e.m_points[0].x + len * std::cos(a), e.m_points[0].y + len * std::sin(a) + e.m_dHeight);
        }
        if (e.m_kind == CDrawingEntity::EKind::Insert) {
            if (const SBlockDefinition* pBlock = blocks.Find(e.m_strText)) {
                const double x = e.m_points[0].x, y = e.m_points[0].y;
                // The block's stored corners, scaled by the insert and moved to its insertion
                // point.
                add(x + pBlock->m_min.x * e.m_dXScale, y + pBlock->m_min.y * e.m_dYScale);
                add(x + pBlock->m_max.x * e.m_dXScale, y + pBlock->m_max.y * e.m_dYScale);
            }
        }
    }
    // kMargin millimetres are added on every side.
    return bounds.adjusted(-kMargin, -kMargin, kMargin, kMargin);
}

void PaintCadDrawing(QPainter& painter, const CRecordedDrawing& drawing, const CBlockLibrary& blocks,
                     const QRectF& target) {
    const QRectF bounds = CadDrawingBounds(drawing, blocks);
    // Saved and restored so the hints and fill do not stay on the caller's painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.fillRect(target, Qt::white);
    CPreviewPainter(painter, blocks, bounds, target).Paint(drawing);
    painter.restore();
}

bool CCadPreviewWriter::Write(const CRecordedDrawing& drawing, const CBlockLibrary& blocks, EDrawingFormat format,
                              const std::string& path, std::string& strError) {
    // Painted into memory first, then written whole with every write and the close checked: a full
    // disk leaves no cut-off file under the name, and the message says why.
    QBuffer file;
    // The buffer collects the whole file before anything reaches the disk.
    file.open(QIODevice::WriteOnly);
    const QRectF bounds = CadDrawingBounds(drawing, blocks);
    bool bPainted = false;
    if (format == EDrawingFormat::Pdf) {
        QPdfWriter writer(&file);
        writer.setTitle(ShownText(drawing.m_strName));
        writer.setCreator("Velisk");
        writer.setResolution(600);
        // The page is exactly the bounds in millimetres, so one drawing unit is one millimetre and
        // the target is the whole page in device pixels.
        writer.setPageSize(QPageSize(bounds.size(), QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter;
        if (painter.begin(&writer)) {
            PaintCadDrawing(painter, drawing, blocks, QRectF(0, 0, writer.width(), writer.height()));
            bPainted = painter.end();
        }
    } else {
        // 4 px per mm: the SVG's user units keep the drawing's proportions at a readable size.
        const QSize size(static_cast<int>(std::ceil(bounds.width() * 4)), static_cast<int>(std::ceil(bounds.height() * 4)));
        QSvgGenerator generator;
        generator.setOutputDevice(&file);
        generator.setSize(size);
        generator.setViewBox(QRect(QPoint(0, 0), size));
        generator.setResolution(102);
        generator.setTitle(SvgTitle(drawing.m_strName));
        QPainter painter;
        if (painter.begin(&generator)) {
            PaintCadDrawing(painter, drawing, blocks, QRectF(QPointF(0, 0), QSizeF(size)));
            bPainted = painter.end();
        }
    }
    // Either begin or end failed; the buffer is then never written.
    if (!bPainted) {
        strError = "cannot paint " + path;
        return false;
    }
    // The buffer's bytes replace the file's contents; that call's result and message are returned.
    return ReplaceFileContents(path, std::string_view(file.data().constData(), static_cast<size_t>(file.data().size())), strError);
}
