#include "ui/ViewInfoBar.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include "DiagramPainter.h"
#include "app/AppContext.h"
#include "diagram/VeliskView.h"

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
    {
        // The visible part shows inverted: highlight fill and red outline combined by exclusive or.
        QPainter p(&image);
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        QRect r = VisibleRect();
        p.fillRect(r, palette().color(QPalette::Highlight));
        p.setPen(QPen(QColor(255, 0, 0), 0));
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
    } else if (VisibleRect().contains(pos)) {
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
