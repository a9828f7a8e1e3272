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
    connect(&m_view, &CVeliskView::scrolled, this, qOverload<>(&QWidget::update));
}

double CViewInfoBar::FitScale(const QSize& diagram, const QSize& pane) {
    if (pane.width() <= 0 || pane.height() <= 0) return 1.0;
    return std::max({1.0, double(diagram.width()) / pane.width(), double(diagram.height()) / pane.height()});
}

void CViewInfoBar::UpdateScale() {
    const CScrollSizes& sizes = m_view.ScrollSizes();
    m_dScale = FitScale(QSize(sizes.m_nWidth, sizes.m_nHeight), size());
}

QRect CViewInfoBar::VisibleRect() const {
    QPoint pos = m_view.ScrollPosition();
    QSize client = m_view.viewport()->size();
    return QRect(int(pos.x() / m_dScale), int(pos.y() / m_dScale), int(client.width() / m_dScale),
                 int(client.height() / m_dScale));
}

namespace {
// Every box of the tree, widened for the name below it and the texts beside it.
void UniteBoxes(const CDeviceNode& node, QRect& extent) {
    const CDeviceNode* boxes[] = {&node, node.m_pPipe.get()};
    for (const CDeviceNode* pNode : boxes) {
        if (!pNode) continue;
        const CRect& r = pNode->m_rcNode;
        extent |= QRect(QPoint(r.left, r.top), QPoint(r.right, r.bottom)).adjusted(-8, -8, 8, 24);
    }
    for (const auto& pChild : node.m_childList) UniteBoxes(*pChild, extent);
}
}  // namespace

QRect CViewInfoBar::DiagramRect() const {
    CDeviceNode* root = m_view.Root();
    if (!root) return {};
    // What is drawn: the measured size (as for the report's picture) and every box; the scroll
    // size is no measure, since it also covers the empty client area around a small tree.
    const CDiagramMeasure measure = MeasureTree(*root);
    QRect extent(0, 0, measure.m_nMaxX + 8, measure.m_nMaxY);
    UniteBoxes(*root, extent);
    extent.setTopLeft(QPoint(0, 0));
    return QRect(0, 0, int(std::ceil(extent.right() / m_dScale)), int(std::ceil(extent.bottom() / m_dScale)));
}

QRect CViewInfoBar::HighlightRect() const { return VisibleRect().intersected(DiagramRect()); }

void CViewInfoBar::paintEvent(QPaintEvent*) {
    if (!m_bDragging) UpdateScale();
    QImage image(size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        if (CDeviceNode* root = m_view.Root()) {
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
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
    QPainter(this).drawImage(0, 0, image);
}

void CViewInfoBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    QPoint pos = event->position().toPoint();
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
    QRect r = VisibleRect().translated(pos - m_lastPos);
    m_lastPos = pos;
    m_view.ScrollTo(QPoint(int(r.left() * m_dScale), int(r.top() * m_dScale)));
    m_view.viewport()->update();
    update();
}
