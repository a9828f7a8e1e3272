#include "diagram/VeliskView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "DiagramPainter.h"
#include "app/AppContext.h"
#include "model/SubAirConditionSystem.h"
#include "model/VeliskDoc.h"

CVeliskView::CVeliskView(CVeliskDoc& doc, CBitmapLibrary& bitmaps, QWidget* parent)
    : QAbstractScrollArea(parent), m_doc(doc), m_context(*doc.m_pContext),
      m_pPainter(new CDiagramPainter(doc, bitmaps)) {
    setObjectName("diagram");
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    QPalette pal = viewport()->palette();
    pal.setColor(QPalette::Base, Qt::white);
    viewport()->setPalette(pal);
}

CVeliskView::~CVeliskView() { delete m_pPainter; }

CDeviceNode* CVeliskView::Root() const {
    CSubAirConditionSystem* sub = m_context.CurrentSubsystem();
    return sub ? sub->m_pRoot.get() : nullptr;
}

void CVeliskView::OnInitialUpdate() {
    m_context.SetSelectedNode(Root());
    OnUpdate();
}

void CVeliskView::OnUpdate() {
    UpdateScrollBars();
    viewport()->update();
}

void CVeliskView::UpdateScrollBars() {
    QSize client = viewport()->size();
    m_sizes = ComputeScrollSizes(Root(), client.width(), client.height());
    horizontalScrollBar()->setRange(0, std::max(0, m_sizes.m_nWidth - client.width()));
    horizontalScrollBar()->setPageStep(client.width());
    horizontalScrollBar()->setSingleStep(std::max(1, client.width() / 10));
    verticalScrollBar()->setRange(0, std::max(0, m_sizes.m_nHeight - client.height()));
    if (m_sizes.m_nPageY > 0) {
        verticalScrollBar()->setPageStep(m_sizes.m_nPageY);
        verticalScrollBar()->setSingleStep(m_sizes.m_nLineY);
    }
}

QPoint CVeliskView::ScrollPosition() const {
    return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

void CVeliskView::ScrollTo(const QPoint& topLeft) {
    horizontalScrollBar()->setValue(topLeft.x());
    verticalScrollBar()->setValue(topLeft.y());
}

void CVeliskView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), Qt::white);
    CDeviceNode* root = Root();
    if (!root) return;
    painter.translate(-ScrollPosition());
    m_pPainter->Paint(painter, *root, m_context.SelectedNode());
}

void CVeliskView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

void CVeliskView::scrollContentsBy(int, int) {
    viewport()->update();
    emit scrolled();
}

static bool Holds(const CRect& rc, const QPoint& pt) {
    return pt.x() >= rc.left && pt.x() < rc.right && pt.y() >= rc.top && pt.y() < rc.bottom;
}

CDeviceNode* CVeliskView::HitTest(CDeviceNode* pRoot, const QPoint& pt) {
    if (!pRoot) return nullptr;
    for (const auto& child : pRoot->m_childList) {
        if (CDeviceNode* hit = HitTest(child.get(), pt)) return hit;
    }
    if (pRoot->m_pPipe && Holds(pRoot->m_pPipe->m_rcNode, pt)) return pRoot->m_pPipe.get();
    if (Holds(pRoot->m_rcNode, pt)) return pRoot;
    return nullptr;
}

void CVeliskView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    CDeviceNode* hit = HitTest(Root(), event->position().toPoint() + ScrollPosition());
    if (hit) {
        m_context.SetSelectedNode(hit);
        viewport()->update();
    }
}
