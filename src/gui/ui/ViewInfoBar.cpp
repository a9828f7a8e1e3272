/*
 * Draws a scaled-down copy of the view's diagram into an offscreen image, washes over the part the
 * view currently shows, and lets the user drag that part to scroll the view. UpdateScale picks the
 * shrink factor on each paint. VisibleRect, DiagramRect and HighlightRect divide canvas
 * coordinates by that factor, so they match the last painted picture. DragTo multiplies pane
 * offsets back by the same factor before scrolling the view.
 */
#include "ui/ViewInfoBar.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

#include "DiagramPainter.h"
#include "diagram/DiagramLayout.h"
#include "diagram/VeliskView.h"
#include "model/DeviceNode.h"
#include "selection/EngineContext.h"

CViewInfoBar::CViewInfoBar(CVeliskView& view, QWidget* parent) : QWidget(parent), m_view(view) {
    setObjectName("overview");
    setMouseTracking(true);
    setMinimumSize(80, 80);
    // Each scroll of the view repaints the pane, so the marked rectangle follows the view however
    // it was scrolled.
    connect(&m_view, &CVeliskView::scrolled, this, qOverload<>(&QWidget::update));
}

double CViewInfoBar::FitScale(const QSize& diagram, const QSize& pane) {
    if (pane.width() <= 0 || pane.height() <= 0) return 1.0;
    // Takes the largest ratio of diagram to pane size. For example, a 1000×400 diagram in a
    // 200×200 pane gives max(1, 5, 2) = 5. A diagram smaller than the pane keeps 1.0 and is never
    // enlarged. An empty pane returns 1.0, which also avoids dividing by zero.
    return std::max({1.0, double(diagram.width()) / pane.width(), double(diagram.height()) / pane.height()});
}

void CViewInfoBar::UpdateScale() {
    const CScrollSizes& sizes = m_view.ScrollSizes();
    // Zoomed out, the scroll sizes take in the wide empty canvas around the diagram: the pane shows
    // the diagram itself then.
    const QSize canvas = m_view.Zoom() < 1.0 ? m_view.DiagramExtent().size() : QSize(sizes.m_nWidth, sizes.m_nHeight);
    m_dScale = FitScale(canvas, size());
}

QRect CViewInfoBar::VisibleRect() const {
    const QRect canvas = m_view.VisibleCanvasRect();
    return QRect(int(canvas.left() / m_dScale), int(canvas.top() / m_dScale), int(canvas.width() / m_dScale),
                 int(canvas.height() / m_dScale));
}

QRect CViewInfoBar::DiagramRect() const {
    const QRect extent = m_view.DiagramExtent();
    // Starts at the pane origin and rounds the far edges up. A right edge at 1001 at scale 5 gives
    // ceil(200.2) = 201 pixels, so the last partial column is still marked.
    return QRect(0, 0, int(std::ceil(extent.right() / m_dScale)), int(std::ceil(extent.bottom() / m_dScale)));
}

QRect CViewInfoBar::HighlightRect() const { return VisibleRect().intersected(DiagramRect()); }

void CViewInfoBar::paintEvent(QPaintEvent*) {
    // The scale is frozen while dragging because DragTo converts pane offsets with m_dScale. A new
    // scale mid-drag would make the rectangle jump under the pointer.
    if (!m_bDragging) UpdateScale();
    QImage image(size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        if (CDeviceNode* root = m_view.Root()) {
            // Drawing at 1/scale maps diagram units onto pane pixels, the same mapping VisibleRect
            // uses.
            p.scale(1.0 / m_dScale, 1.0 / m_dScale);
            m_view.Painter().Paint(p, *root, nullptr);
        }
    }
    QRect r = HighlightRect();
    if (!r.isEmpty()) {
        // The visible part: a light wash of the highlight colour under a red outline, kept inside
        // the diagram, so the drawing stays readable however large the view is.
        QPainter p(&image);
        QColor wash = palette().color(QPalette::Highlight);
        wash.setAlpha(40);
        p.fillRect(r, wash);
        p.setPen(QPen(QColor(255, 0, 0), 1));
        p.setBrush(Qt::NoBrush);
        // Shrinking by one pixel keeps the one-pixel outline inside r.
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
    QPainter(this).drawImage(0, 0, image);
}

void CViewInfoBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    QPoint pos = event->position().toPoint();
    // Dragging toggles on presses, not on release. The first left press inside the marked part
    // starts it, and mouse tracking moves it with no button held. The next left press moves there
    // once more and ends it.
    if (m_bDragging) {
        DragTo(pos);
        m_bDragging = false;
    } else if (HighlightRect().contains(pos)) {
        m_bDragging = true;
        m_lastPos = pos;
    }
}

void CViewInfoBar::mouseMoveEvent(QMouseEvent* event) {
    if (m_bDragging) DragTo(event->position().toPoint());
}

void CViewInfoBar::DragTo(const QPoint& pos) {
    // Moves the visible rectangle by the pointer's offset since the last event, then scales its
    // corner back to canvas units. At scale 5, a 10-pixel move scrolls 50 canvas units.
    QRect r = VisibleRect().translated(pos - m_lastPos);
    m_lastPos = pos;
    m_view.ScrollToCanvas(QPoint(int(r.left() * m_dScale), int(r.top() * m_dScale)));
    m_view.viewport()->update();
    update();
}
