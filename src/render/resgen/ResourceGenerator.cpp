// velisk-resgen OUTDIR [LOGO]: draws every bitmap of res/ (palette pictures and their small variants,
// switch box, hydro box, water tank, module joint, outdoor root and welcome pictures per language),
// and the program folder's logo into LOGO when given.
// One drawing per unit type serves both sizes, so the palette and the diagram always agree.
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QSvgGenerator>

#include <cstdio>
#include <functional>
#include <string>

#include "BitmapLibrary.h"
#include "Logo.h"
#include "WelcomeLayout.h"

namespace {

// These colours are shared by every drawing: kInk for outlines and text, kBody for unit fills,
// kAir for air slots, kCopper for refrigerant pipes, and kWater for water connections.
const QColor kInk(0x37, 0x47, 0x4f);
const QColor kBody(0xf1, 0xf4, 0xf6);
const QColor kAir(0x1e, 0x88, 0xe5);
const QColor kCopper(0xc8, 0x6b, 0x1f);
const QColor kWater(0x00, 0x97, 0xa7);

using DrawFn = std::function<void(QPainter&, const QRectF&)>;

// Round caps and joins keep line ends from looking clipped at the small palette sizes.
QPen InkPen(double width) { return QPen(kInk, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

// A unit body with rounded corners, the common base of every indoor drawing.
void Body(QPainter& p, const QRectF& r, double radius, double pen) {
    // The body is outlined in ink and filled with kBody, with equal corner radii on both axes.
    p.setPen(InkPen(pen));
    p.setBrush(kBody);
    p.drawRoundedRect(r, radius, radius);
}

// Small palette variants have 14-pixel-high areas and get a 1.0 pen. The large ones, at 28 pixels,
// get 1.4.
double PenFor(const QRectF& r) { return r.height() < 20 ? 1.0 : 1.4; }

void Slot(QPainter& p, const QRectF& r) {
    // Slots are flat fills with no outline, so thin slots keep their exact thickness.
    p.setPen(Qt::NoPen);
    p.setBrush(kAir);
    p.drawRect(r);
}

void DrawCassette(QPainter& p, const QRectF& area, int nSlots, bool compact) {
    // The square body is centred in the area. For the large area (2,2,44,28), side = 28 and the
    // body is (10,2,28,28). The compact variant shrinks it to 22.4.
    double side = std::min(area.width(), area.height());
    if (compact) side *= 0.8;
    QRectF r(area.center().x() - side / 2, area.center().y() - side / 2, side, side);
    Body(p, r, side * 0.08, PenFor(area));
    // For the large area, the slot thickness is t = max(1.5, 3.08) = 3.08 and the margin from the
    // corners is m = 5.6. The 1.5 floor keeps slots visible in the small variant, where 14 × 0.11
    // = 1.54.
    double t = std::max(1.5, side * 0.11), m = side * 0.2;
    Slot(p, QRectF(r.left() + m, r.top() + side * 0.12, side - 2 * m, t));
    if (nSlots == 4) {
        Slot(p, QRectF(r.left() + m, r.bottom() - side * 0.12 - t, side - 2 * m, t));
        Slot(p, QRectF(r.left() + side * 0.12, r.top() + m, t, side - 2 * m));
        Slot(p, QRectF(r.right() - side * 0.12 - t, r.top() + m, t, side - 2 * m));
    }
    p.setPen(InkPen(PenFor(area)));
    p.setBrush(Qt::white);
    double g = side * 0.3;
    p.drawRect(QRectF(r.center().x() - g / 2, r.center().y() - g / 2, g, g));
    // The label appears only on the large compact picture (side 22.4). On the small one, side is
    // 11.2, which is too small. It sits in the strip between the body's right edge (35.2) and the
    // area's right edge (46).
    if (compact && side > 14) {
        p.setPen(kCopper);
        QFont f("Arial");
        // For side 22.4, int(4.9) gives 4, so the 6-pixel floor applies.
        f.setPixelSize(std::max(6, int(side * 0.22)));
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRectF(r.right() + 1, r.top(), area.right() - r.right(), r.height()), Qt::AlignCenter, "HR");
    }
}

void DrawDuct(QPainter& p, const QRectF& area, double heightShare, bool arrow) {
    // The body spans 88% of the area width with 6% margins. Its height is heightShare of the area,
    // for example 28 × 0.62 = 17.36 for a large duct.
    double h = area.height() * heightShare;
    QRectF r(area.left() + area.width() * 0.06, area.center().y() - h / 2, area.width() * 0.88, h);
    Body(p, r, 1.5, PenFor(area));
    // Grilles at both ends.
    p.setPen(QPen(kAir, std::max(1.0, h * 0.12)));
    // Three grille lines at quarter heights are drawn at each end, each covering 16% of the body
    // width inset by 2 pixels.
    for (int i = 1; i <= 3; ++i) {
        double y = r.top() + r.height() * i / 4.0;
        p.drawLine(QPointF(r.left() + 2, y), QPointF(r.left() + r.width() * 0.16, y));
        p.drawLine(QPointF(r.right() - r.width() * 0.16, y), QPointF(r.right() - 2, y));
    }
    if (arrow) {
        // Fresh air: an arrow through the body.
        p.setPen(QPen(QColor(0x43, 0xa0, 0x47), std::max(1.2, h * 0.14), Qt::SolidLine, Qt::RoundCap));
        double y = r.center().y();
        p.drawLine(QPointF(r.left() + r.width() * 0.3, y), QPointF(r.right() - r.width() * 0.3, y));
        // Both arrowhead legs run back a = 28% of the body height along each axis, so they meet
        // the shaft at 45°.
        double a = h * 0.28;
        p.drawLine(QPointF(r.right() - r.width() * 0.3, y), QPointF(r.right() - r.width() * 0.3 - a, y - a));
        p.drawLine(QPointF(r.right() - r.width() * 0.3, y), QPointF(r.right() - r.width() * 0.3 - a, y + a));
    } else {
        p.setPen(InkPen(PenFor(area) * 0.8));
        p.drawLine(QPointF(r.left() + r.width() * 0.3, r.center().y()), QPointF(r.right() - r.width() * 0.3, r.center().y()));
    }
}

void DrawWall(QPainter& p, const QRectF& area) {
    // The body is 70% of the area height and has a radius of 35% of its own height, which gives
    // nearly round ends.
    double h = area.height() * 0.7;
    QRectF r(area.left() + area.width() * 0.08, area.center().y() - h / 2, area.width() * 0.84, h);
    Body(p, r, h * 0.35, PenFor(area));
    // A slot runs along the lower part of the body, and a filled green dot sits at the upper
    // right.
    Slot(p, QRectF(r.left() + r.width() * 0.12, r.bottom() - h * 0.3, r.width() * 0.76, std::max(1.5, h * 0.12)));
    p.setPen(QPen(QColor(0x43, 0xa0, 0x47), 1));
    p.setBrush(QColor(0x43, 0xa0, 0x47));
    double d = std::max(1.5, h * 0.1);
    p.drawEllipse(QPointF(r.right() - r.width() * 0.12, r.top() + h * 0.3), d, d);
}

void DrawCeiling(QPainter& p, const QRectF& area) {
    // The body hangs from 20% down the area, below a line along the area's top edge.
    double h = area.height() * 0.5;
    QRectF r(area.left() + area.width() * 0.05, area.top() + area.height() * 0.2, area.width() * 0.9, h);
    Body(p, r, 2, PenFor(area));
    p.setPen(InkPen(PenFor(area)));
    p.drawLine(QPointF(area.left() + 1, area.top() + 1), QPointF(area.right() - 1, area.top() + 1));
    Slot(p, QRectF(r.left() + r.width() * 0.1, r.bottom() - h * 0.3, r.width() * 0.8, std::max(1.5, h * 0.18)));
}

void DrawUpright(QPainter& p, const QRectF& area, double widthShare, double heightShare) {
    // The width is capped by height × widthShare. For a large console, h = 19.6 and w = min(44,
    // 29.4) = 29.4. For a floor unit, h = 26.32 and w = 14.48. The body rests 4% of the area
    // height above the bottom.
    double h = area.height() * heightShare, w = std::min(area.width(), h * widthShare);
    QRectF r(area.center().x() - w / 2, area.bottom() - h - area.height() * 0.04, w, h);
    Body(p, r, 1.5, PenFor(area));
    double t = std::max(1.2, h * 0.07);
    // Three slots are stacked from 12% down the body, with a step of 1.8 slot thicknesses.
    for (int i = 0; i < 3; ++i) Slot(p, QRectF(r.left() + w * 0.18, r.top() + h * 0.12 + i * t * 1.8, w * 0.64, t));
    p.setPen(InkPen(PenFor(area) * 0.8));
    p.drawLine(QPointF(r.left() + w * 0.18, r.bottom() - h * 0.22), QPointF(r.right() - w * 0.18, r.bottom() - h * 0.22));
}

void DrawAirHandler(QPainter& p, const QRectF& area) {
    double h = area.height() * 0.84;
    QRectF r(area.left() + area.width() * 0.1, area.center().y() - h / 2, area.width() * 0.8, h);
    Body(p, r, 1.5, PenFor(area));
    // The fan circle sits at 32% of the body width with a radius of 34% of its height. The cross
    // inside it reaches 70% of that radius.
    double d = h * 0.34;
    QPointF c(r.left() + r.width() * 0.32, r.center().y());
    p.setPen(QPen(kAir, std::max(1.0, h * 0.07)));
    p.setBrush(Qt::white);
    p.drawEllipse(c, d, d);
    p.drawLine(QPointF(c.x() - d * 0.7, c.y()), QPointF(c.x() + d * 0.7, c.y()));
    p.drawLine(QPointF(c.x(), c.y() - d * 0.7), QPointF(c.x(), c.y() + d * 0.7));
    // Coil.
    p.setPen(QPen(kCopper, std::max(1.0, h * 0.06)));
    for (int i = 0; i < 4; ++i) {
        // Four coil lines are drawn at 62%, 70%, 78% and 86% of the body width.
        double x = r.left() + r.width() * (0.62 + 0.08 * i);
        p.drawLine(QPointF(x, r.top() + h * 0.18), QPointF(x, r.bottom() - h * 0.18));
    }
}

// Y-branch joint: one pipe in, two out.
void DrawBranch(QPainter& p, const QRectF& area) {
    // The pipe width follows the area height: 3.64 for the large area, and the 1.5 floor gives
    // 1.82 for the small one.
    double w = std::max(1.5, area.height() * 0.13);
    p.setPen(QPen(kCopper, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    double x0 = area.left() + area.width() * 0.1, xm = area.left() + area.width() * 0.45, x1 = area.right() - area.width() * 0.1;
    double yc = area.center().y(), yt = area.top() + area.height() * 0.22, yb = area.bottom() - area.height() * 0.22;
    p.drawLine(QPointF(x0, yc), QPointF(xm, yc));
    // Both branches leave the split point horizontally and end at x1, at 22% in from the top and
    // bottom. Their control points lie 40% of the way from xm to x1.
    QPainterPath up(QPointF(xm, yc));
    up.cubicTo(QPointF(xm + (x1 - xm) * 0.4, yc), QPointF(xm + (x1 - xm) * 0.4, yt), QPointF(x1, yt));
    QPainterPath down(QPointF(xm, yc));
    down.cubicTo(QPointF(xm + (x1 - xm) * 0.4, yc), QPointF(xm + (x1 - xm) * 0.4, yb), QPointF(x1, yb));
    p.drawPath(up);
    p.drawPath(down);
    p.setPen(InkPen(1));
    p.setBrush(kInk);
    // The dot marks where the single pipe splits into two.
    p.drawEllipse(QPointF(xm, yc), w * 0.9, w * 0.9);
}

QImage Canvas(int w, int h) {
    // Every bitmap starts as opaque white, so parts a drawing leaves unpainted are white in the
    // BMP.
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

bool Save(const QImage& image, const QString& dir, const std::string& file) {
    QString path = dir + "/" + QString::fromStdString(file);
    // The BMP format is forced whatever the file's extension. A failure is reported on stderr and
    // returned, so main can exit with 1.
    if (!image.save(path, "BMP")) {
        std::fprintf(stderr, "velisk-resgen: cannot write %s\n", path.toLocal8Bit().constData());
        return false;
    }
    return true;
}

// The SVG twin of a bitmap file ("x.bmp" → "x.svg"): the diagram draws it where the bitmap would
// be magnified (zoom, print, high-density screens). No background: the node's box is its ground.
bool SaveVector(const QString& dir, const std::string& file, int w, int h, const std::function<void(QPainter&)>& draw) {
    const QString bitmap = QString::fromStdString(file);
    // The extension is cut at the last dot. A name without a dot gives lastIndexOf −1, and
    // left(−1) returns the whole name, so "x" becomes "x.svg".
    const QString path = dir + "/" + bitmap.left(bitmap.lastIndexOf('.')) + ".svg";
    QSvgGenerator svg;
    svg.setFileName(path);
    svg.setSize(QSize(w, h));
    // The view box equals the size, so drawing coordinates are the same units as the bitmap's
    // pixels.
    svg.setViewBox(QRect(0, 0, w, h));
    svg.setResolution(96);
    QPainter p;
    // begin fails when the SVG file cannot be opened.
    if (!p.begin(&svg)) {
        std::fprintf(stderr, "velisk-resgen: cannot write %s\n", path.toLocal8Bit().constData());
        return false;
    }
    draw(p);
    // end's result is returned, so a failure while finishing the file also counts as a failure.
    return p.end();
}

// One drawing as the bitmap on white and as its SVG twin.
bool SaveArt(const QString& dir, const std::string& file, int w, int h, const std::function<void(QPainter&)>& draw) {
    QImage image = Canvas(w, h);
    {
        QPainter p(&image);
        draw(p);
    }
    // Short-circuit: no SVG is written when the BMP could not be saved.
    return Save(image, dir, file) && SaveVector(dir, file, w, h, draw);
}

bool SaveDrawing(const QString& dir, const std::string& file, int w, int h, const DrawFn& draw, const QRectF& area) {
    // Antialiasing is set inside the shared draw, so both the bitmap and the SVG get it. draw and
    // area are captured by reference because SaveArt calls the lambda before returning.
    return SaveArt(dir, file, w, h, [&draw, &area](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        draw(p, area);
    });
}

DrawFn DrawingFor(const std::string& use) {
    // Uses are matched exactly. Any use not listed here, however it is spelled, gets the branch
    // joint drawing.
    if (use == "FourWayCassette") return [](QPainter& p, const QRectF& r) { DrawCassette(p, r, 4, false); };
    if (use == "OneWayCassette") return [](QPainter& p, const QRectF& r) { DrawCassette(p, r, 1, false); };
    if (use == "Compact cassette(Heat recovery series)") return [](QPainter& p, const QRectF& r) { DrawCassette(p, r, 4, true); };
    if (use == "Duct") return [](QPainter& p, const QRectF& r) { DrawDuct(p, r, 0.62, false); };
    if (use == "LowPresDuct") return [](QPainter& p, const QRectF& r) { DrawDuct(p, r, 0.4, false); };
    if (use == "NewWind") return [](QPainter& p, const QRectF& r) { DrawDuct(p, r, 0.62, true); };
    if (use == "WallMounted") return DrawWall;
    if (use == "CeilingStanding") return DrawCeiling;
    if (use == "Console") return [](QPainter& p, const QRectF& r) { DrawUpright(p, r, 1.5, 0.7); };
    if (use == "FloorStanding") return [](QPainter& p, const QRectF& r) { DrawUpright(p, r, 0.55, 0.94); };
    if (use == "Airhandle") return DrawAirHandler;
    return DrawBranch;
}

void DrawFan(QPainter& p, QPointF c, double radius) {
    p.setPen(InkPen(1.4));
    p.setBrush(QColor(0xcf, 0xd8, 0xdc));
    p.drawEllipse(c, radius, radius);
    p.setBrush(QColor(0x90, 0xa4, 0xae));
    // Each blade is drawn after translating to the centre and rotating by another 120°. save and
    // restore keep the rotations from adding up across blades.
    for (int i = 0; i < 3; ++i) {
        p.save();
        p.translate(c);
        p.rotate(i * 120.0);
        QPainterPath blade;
        blade.moveTo(0, 0);
        // A blade is a closed cubic curve from the hub out to about three quarters of the radius.
        blade.cubicTo(radius * 0.2, -radius * 0.7, radius * 0.8, -radius * 0.6, radius * 0.75, -radius * 0.1);
        blade.closeSubpath();
        p.drawPath(blade);
        p.restore();
    }
    p.setBrush(kInk);
    p.drawEllipse(c, radius * 0.12, radius * 0.12);
}

// The picture a new outdoor unit shows until a model with its own picture is chosen.
void DrawOutdoorRoot(QPainter& p, const QString& caption) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // These are fixed coordinates for the 176 × 106 canvas. The body covers x 10–166 and y 6–76,
    // and the fans, of radius 27, span x 23–77 and 83–137.
    QRectF body(10, 6, 156, 70);
    QLinearGradient g(body.topLeft(), body.bottomLeft());
    g.setColorAt(0, QColor(0xfa, 0xfb, 0xfc));
    g.setColorAt(1, QColor(0xdd, 0xe3, 0xe7));
    p.setPen(InkPen(1.6));
    p.setBrush(g);
    p.drawRoundedRect(body, 5, 5);
    DrawFan(p, QPointF(50, 41), 27);
    DrawFan(p, QPointF(110, 41), 27);
    p.setPen(InkPen(1.2));
    // Five vent lines run at x 146–158, 10 pixels apart from y 18, to the right of the second fan.
    for (int i = 0; i < 5; ++i) p.drawLine(QPointF(146, 18 + i * 10), QPointF(158, 18 + i * 10));
    // Two short feet hang below the body. The caption band starts at y 84, just below them.
    p.drawLine(QPointF(20, 76), QPointF(20, 82));
    p.drawLine(QPointF(156, 76), QPointF(156, 82));
    QFont f("Arial");
    f.setPixelSize(13);
    f.setBold(true);
    p.setFont(f);
    p.setPen(kInk);
    p.drawText(QRectF(0, 84, 176, 20), Qt::AlignCenter, caption);
}

// Cool/heat switch box: a small box with three pipe stubs (30 × 20 node box).
void DrawSwitchBox(QPainter& p) {
    // These coordinates fit the 26 × 16 canvas main gives this drawing. Two coloured stubs leave
    // on the left and a copper stub on the right, and an ink arrow in the box points right.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(InkPen(1));
    p.setBrush(kBody);
    p.drawRect(QRectF(5.5, 2.5, 15, 11));
    p.setPen(QPen(QColor(0xd3, 0x2f, 0x2f), 2));
    p.drawLine(QPointF(1, 5), QPointF(5, 5));
    p.setPen(QPen(kAir, 2));
    p.drawLine(QPointF(1, 11), QPointF(5, 11));
    p.setPen(QPen(kCopper, 2));
    p.drawLine(QPointF(21, 8), QPointF(25, 8));
    p.setPen(InkPen(1));
    p.drawLine(QPointF(9, 8), QPointF(17, 8));
    p.drawLine(QPointF(14, 5.5), QPointF(17, 8));
    p.drawLine(QPointF(14, 10.5), QPointF(17, 8));
}

// Hydro box (65 × 40 node box): a cabinet with a plate heat exchanger and water connections.
void DrawHydroBox(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(InkPen(1.2));
    p.setBrush(kBody);
    // These coordinates fit a 60 × 36 canvas. The cabinet covers x 8–52, and its water stubs reach
    // x 59 on the right while the copper stub starts at x 1 on the left.
    p.drawRoundedRect(QRectF(8, 2, 44, 32), 3, 3);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(14, 7, 12, 22));
    p.setPen(QPen(kCopper, 1));
    for (int i = 0; i < 5; ++i) p.drawLine(QPointF(15, 10 + i * 4), QPointF(25, 10 + i * 4));
    p.setPen(QPen(kWater, 2.2));
    p.drawLine(QPointF(52, 11), QPointF(59, 11));
    p.drawLine(QPointF(52, 25), QPointF(59, 25));
    p.setPen(QPen(kCopper, 2.2));
    p.drawLine(QPointF(1, 18), QPointF(8, 18));
    p.setPen(InkPen(1));
    p.setBrush(kWater);
    p.drawEllipse(QPointF(39, 18), 6, 6);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(39, 18), 2, 2);
}

// Water tank (40 × 40 + 40 node box): an upright cylinder.
void DrawWaterTank(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient runs across the tank's width, x 4 to 30, so the cylinder is shaded from side to
    // side.
    QLinearGradient g(QPointF(4, 0), QPointF(30, 0));
    g.setColorAt(0, QColor(0xb2, 0xeb, 0xf2));
    g.setColorAt(0.5, QColor(0xf5, 0xfd, 0xfe));
    g.setColorAt(1, QColor(0x80, 0xde, 0xea));
    p.setPen(InkPen(1.2));
    p.setBrush(g);
    QPainterPath tank;
    // The outline has curved caps at the top and bottom, joined by straight sides from y 10 to 66.
    // The lowest point, about y 71, stays inside the 74-pixel canvas.
    tank.moveTo(4, 10);
    tank.cubicTo(4, 1, 30, 1, 30, 10);
    tank.lineTo(30, 66);
    tank.cubicTo(30, 73, 4, 73, 4, 66);
    tank.closeSubpath();
    p.drawPath(tank);
    // A dashed level line crosses at y 24, and two water stubs leave the left side at y 32 and y
    // 56.
    p.setPen(QPen(kWater, 1.2, Qt::DashLine));
    p.drawLine(QPointF(6, 24), QPointF(28, 24));
    p.setPen(QPen(kWater, 2.2));
    p.drawLine(QPointF(0, 32), QPointF(4, 32));
    p.drawLine(QPointF(0, 56), QPointF(4, 56));
}

// Joint between outdoor modules (drawn centred in a 60 × 20 box).
void DrawModuleJoint(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kCopper, 2.2, Qt::SolidLine, Qt::RoundCap));
    // A 36 × 16 canvas holds a copper line with a branch rising at x 18 and a dot at the junction.
    p.drawLine(QPointF(2, 8), QPointF(34, 8));
    p.drawLine(QPointF(18, 1), QPointF(18, 8));
    p.setPen(InkPen(1));
    p.setBrush(kInk);
    p.drawEllipse(QPointF(18, 8), 2.5, 2.5);
}

struct CWelcomeTexts {
    // main fills these in declaration order through aggregate initialisation, so the order of its
    // strings must follow these members.
    QString title, subtitle, newText, newHint, openText, openHint, helpText, helpHint, leaveText, leaveHint;
};

void Area(QPainter& p, const QRect& r, const QString& text, const QString& hint, const QColor& accent, int glyph) {
    p.setPen(Qt::NoPen);
    // A translucent black copy, offset by (2,3), serves as a drop shadow under the nearly opaque
    // white card.
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawRoundedRect(QRectF(r).translated(2, 3), 10, 10);
    p.setBrush(QColor(0xff, 0xff, 0xff, 235));
    p.setPen(QPen(QColor(0xff, 0xff, 0xff), 1));
    p.drawRoundedRect(QRectF(r), 10, 10);
    // The badge is inset 12 pixels. For NewArea (48,150,260,64), it is (60,162,40,40) with its
    // centre at (80,182).
    QRectF badge(r.left() + 12, r.top() + 12, 40, 40);
    p.setPen(Qt::NoPen);
    p.setBrush(accent);
    p.drawEllipse(badge);
    p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPointF c = badge.center();
    // Glyphs 0 to 2 pick plus, folder and question mark. Any other value draws the door arrow.
    switch (glyph) {
        case 0:  // plus
            p.drawLine(c + QPointF(-9, 0), c + QPointF(9, 0));
            p.drawLine(c + QPointF(0, -9), c + QPointF(0, 9));
            break;
        case 1: {  // folder
            QPainterPath f;
            f.moveTo(c + QPointF(-10, 8));
            f.lineTo(c + QPointF(-10, -7));
            f.lineTo(c + QPointF(-3, -7));
            f.lineTo(c + QPointF(0, -4));
            f.lineTo(c + QPointF(10, -4));
            f.lineTo(c + QPointF(10, 8));
            f.closeSubpath();
            p.drawPath(f);
            break;
        }
        case 2: {  // question mark
            QFont q("Arial");
            q.setPixelSize(24);
            q.setBold(true);
            p.setFont(q);
            // The question mark is text, so it needs a filled white pen rather than the stroke pen
            // the other glyphs use. The font and pen set below replace these for the labels.
            p.setPen(Qt::white);
            p.drawText(badge, Qt::AlignCenter, "?");
            break;
        }
        default:  // door arrow
            p.drawLine(c + QPointF(-9, 0), c + QPointF(7, 0));
            p.drawLine(c + QPointF(7, 0), c + QPointF(1, -6));
            p.drawLine(c + QPointF(7, 0), c + QPointF(1, 6));
            break;
    }
    QFont f("Arial");
    f.setPixelSize(17);
    f.setBold(true);
    p.setFont(f);
    p.setPen(kInk);
    // The text column starts 64 pixels in, clear of the badge's right edge at 52. For NewArea, the
    // title box is (112,159,190,24) and the hint box starts at y 184.
    p.drawText(QRectF(r.left() + 64, r.top() + 9, r.width() - 70, 24), Qt::AlignLeft | Qt::AlignVCenter, text);
    QFont s("Arial");
    s.setPixelSize(12);
    p.setFont(s);
    p.setPen(QColor(0x60, 0x70, 0x78));
    p.drawText(QRectF(r.left() + 64, r.top() + 34, r.width() - 70, 20), Qt::AlignLeft | Qt::AlignVCenter, hint);
}

QImage Welcome(const CWelcomeTexts& t) {
    // The canvas uses the shared layout size, so the areas drawn below land where the dialog tests
    // the mouse. fillRect then covers the white with the gradient.
    QImage image = Canvas(CWelcomeLayout::nWidth, CWelcomeLayout::nHeight);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.fillRect(image.rect(), CWelcomeLayout::Background());
    // Refrigerant lines running across the background.
    p.setPen(QPen(QColor(255, 255, 255, 28), 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Each line starts left of the canvas (−10) and ends past its right edge (660 > 640), so it
    // runs off both sides. For i = 0, it runs (−10,110) → (420,110) → (420,40) → (660,40).
    for (int i = 0; i < 4; ++i) {
        QPainterPath line;
        line.moveTo(-10, 110 + i * 70);
        line.lineTo(420 + i * 30, 110 + i * 70);
        line.lineTo(420 + i * 30, 40 + i * 20);
        line.lineTo(660, 40 + i * 20);
        p.drawPath(line);
    }
    QFont title("Arial");
    title.setPixelSize(34);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRectF(48, 36, 560, 44), Qt::AlignLeft | Qt::AlignVCenter, t.title);
    QFont sub("Arial");
    sub.setPixelSize(15);
    p.setFont(sub);
    p.setPen(QColor(0xe3, 0xf2, 0xfd));
    p.drawText(QRectF(50, 82, 560, 26), Qt::AlignLeft | Qt::AlignVCenter, t.subtitle);
    Area(p, CWelcomeLayout::NewArea(), t.newText, t.newHint, QColor(0x43, 0xa0, 0x47), 0);
    Area(p, CWelcomeLayout::OpenArea(), t.openText, t.openHint, QColor(0x1e, 0x88, 0xe5), 1);
    Area(p, CWelcomeLayout::HelpArea(), t.helpText, t.helpHint, QColor(0xfb, 0x8c, 0x00), 2);
    Area(p, CWelcomeLayout::LeaveArea(), t.leaveText, t.leaveHint, QColor(0x78, 0x90, 0x9c), 3);
    // A quiet band behind the language and unit choices.
    p.setPen(Qt::NoPen);
    // The band (40,326,292,72) surrounds the label and combo boxes, which span x 48–320 and y
    // 334–390, with an 8-pixel margin. The controls themselves are left to the dialog.
    p.setBrush(QColor(0, 0, 0, 45));
    p.drawRoundedRect(QRectF(40, 326, 292, 72), 8, 8);
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    // A QGuiApplication is created first so that fonts and painting work. Exit status is 2 for bad
    // arguments and 1 for any folder or file failure.
    QGuiApplication app(argc, argv);
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: velisk-resgen OUTDIR [LOGO]\n");
        return 2;
    }
    QString dir = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(dir)) {
        std::fprintf(stderr, "velisk-resgen: cannot create %s\n", argv[1]);
        return 1;
    }
    bool ok = true;
    // Each palette entry gets a 48 × 32 bitmap drawn in a 2-pixel-inset area and a 44 × 16 small
    // variant with a 1-pixel inset, both from the same drawing.
    for (const CBitmapEntry& e : PaletteBitmaps()) {
        DrawFn draw = DrawingFor(e.m_szUse);
        // Results are combined with &= so that every file is still attempted after a failure, and
        // the exit status reports whether any failed.
        ok &= SaveDrawing(dir, e.m_szFile, 48, 32, draw, QRectF(2, 2, 44, 28));
        ok &= SaveDrawing(dir, e.m_szSmallFile, 44, 16, draw, QRectF(1, 1, 42, 14));
    }
    // The canvas sizes match the fixed coordinates inside each drawing function. The empty
    // language argument gives the language-independent file names.
    ok &= SaveArt(dir, BitmapFileName(BMP_SWITCHBOX, ""), 26, 16, DrawSwitchBox);
    ok &= SaveArt(dir, BitmapFileName(BMP_HYDROBOX, ""), 60, 36, DrawHydroBox);
    ok &= SaveArt(dir, BitmapFileName(BMP_WATERTANK, ""), 34, 74, DrawWaterTank);
    ok &= SaveArt(dir, BitmapFileName(BMP_MODULE_JOINT, ""), 36, 16, DrawModuleJoint);
    // The outdoor root is drawn once per language, differing only in its caption and the file name
    // BitmapFileName gives for that language.
    ok &= SaveArt(dir, BitmapFileName(BMP_ODU_ROOT, "English"), 176, 106, [](QPainter& p) { DrawOutdoorRoot(p, "Outdoor unit"); });
    ok &= SaveArt(dir, BitmapFileName(BMP_ODU_ROOT, "Chinese"), 176, 106,
                  [](QPainter& p) { DrawOutdoorRoot(p, QString::fromUtf8("室外机")); });
    // Welcome pictures go through Save, not SaveArt, so they get a BMP but no SVG twin.
    ok &= Save(Welcome({"Velisk", "Multi-split VRF system design", "New project", "Start a design from scratch",
                        "Open project", "Continue a saved design (*.qvp)", "User guide", "Read the manual",
                        "Exit", "Leave the program"}),
               dir, BitmapFileName(BMP_WELCOME, "English"));
    ok &= Save(Welcome({"Velisk", QString::fromUtf8("多联机空调系统设计"), QString::fromUtf8("新建工程"),
                        QString::fromUtf8("从头开始一个新设计"), QString::fromUtf8("打开工程"),
                        QString::fromUtf8("继续已保存的设计 (*.qvp)"), QString::fromUtf8("使用指南"),
                        QString::fromUtf8("阅读用户手册"), QString::fromUtf8("退出"), QString::fromUtf8("离开程序")}),
               dir, BitmapFileName(BMP_WELCOME, "Chinese"));
    // The logo is written only when a second argument is given, and always as BMP whatever its
    // extension.
    if (argc == 3 && !LogoImage().save(QString::fromLocal8Bit(argv[2]), "BMP")) {
        std::fprintf(stderr, "velisk-resgen: cannot write %s\n", argv[2]);
        ok = false;
    }
    return ok ? 0 : 1;
}
