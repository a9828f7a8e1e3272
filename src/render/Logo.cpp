/*
 * Draws the logo from pens, brushes and text, with every position and size a fraction of the box
 * height h so it scales to any area. LogoImage sizes a white image to the same proportions and
 * paints the logo inside a margin.
 */
#include "Logo.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {
constexpr double kAspect = 3.2;
const QColor kUnit(0x15, 0x65, 0xc0);
const QColor kPipe(0xc8, 0x6b, 0x1f);
const QColor kWord(0x26, 0x32, 0x38);
}  // namespace

void PaintLogo(QPainter& p, const QRectF& area) {
    // h is the tallest height whose box, kAspect times as wide, still fits. For example, a 320×200
    // area gives h = min(200, 100) = 100.
    const double h = std::min(area.height(), area.width() / kAspect);
    const QRectF box(area.left(), area.center().y() - h / 2, h * kAspect, h);
    // Maps logo units, where the height is 1 and the width is kAspect, to device points.
    auto at = [&](double x, double y) { return QPointF(box.left() + x * h, box.top() + y * h); };
    // Saved so the caller's pen, brush, font and render hints come back at restore.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // The tree: main pipe from the outdoor unit to a joint, risers to three indoor units.
    QPen pipe(kPipe, h * 0.055, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pipe);
    p.drawLine(at(0.36, 0.5), at(0.62, 0.5));
    p.drawLine(at(0.62, 0.18), at(0.62, 0.82));
    for (double y : {0.18, 0.5, 0.82}) p.drawLine(at(0.62, y), at(0.80, y));
    p.setPen(Qt::NoPen);
    p.setBrush(kPipe);
    p.drawEllipse(at(0.62, 0.5), h * 0.055, h * 0.055);

    // Outdoor unit with its fan.
    p.setBrush(kUnit);
    p.drawRoundedRect(QRectF(at(0.04, 0.26), at(0.38, 0.74)), h * 0.06, h * 0.06);
    p.setBrush(Qt::white);
    p.drawEllipse(at(0.21, 0.5), h * 0.15, h * 0.15);
    p.setBrush(kUnit);
    p.drawEllipse(at(0.21, 0.5), h * 0.045, h * 0.045);

    // Indoor units.
    p.setPen(QPen(kUnit, h * 0.035));
    p.setBrush(Qt::white);
    for (double y : {0.18, 0.5, 0.82}) p.drawRoundedRect(QRectF(at(0.80, y - 0.09), at(1.06, y + 0.09)), h * 0.03, h * 0.03);

    // Wordmark.
    QFont font("Arial");
    font.setBold(true);
    // At least one pixel, so a tiny area still gets a valid font size.
    font.setPixelSize(std::max(1, int(h * 0.62)));
    p.setFont(font);
    p.setPen(kWord);
    p.drawText(QRectF(at(1.22, 0.0), at(kAspect, 1.0)), Qt::AlignLeft | Qt::AlignVCenter, "Velisk");
    p.restore();
}

QImage LogoImage(int nWidth) {
    // Rounded to the nearest pixel. A width of 360 gives 113 rows.
    const int nHeight = std::max(1, int(nWidth / kAspect + 0.5));
    QImage image(nWidth, nHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    const double margin = nHeight * 0.08;
    PaintLogo(p, QRectF(margin, margin, nWidth - 2 * margin, nHeight - 2 * margin));
    return image;
}
