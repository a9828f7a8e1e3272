#pragma once
// The diagram view: a scrolling canvas that draws the current subsystem with the diagram painter.
// Left click selects the node under the mouse.
#include <QAbstractScrollArea>

#include "diagram/DiagramLayout.h"

class CAppContext;
class CBitmapLibrary;
class CDeviceNode;
class CDiagramPainter;
class CVeliskDoc;

class CVeliskView : public QAbstractScrollArea {
    Q_OBJECT
public:
    CVeliskView(CVeliskDoc& doc, CBitmapLibrary& bitmaps, QWidget* parent = nullptr);
    ~CVeliskView() override;

    // The tree drawn now (the current subsystem's root), or null.
    CDeviceNode* Root() const;
    // Recomputes the scroll sizes and repaints (after every change of the document).
    void OnUpdate();
    // Initial update: selects the current root and computes the scroll sizes.
    void OnInitialUpdate();
    const CScrollSizes& ScrollSizes() const { return m_sizes; }
    QPoint ScrollPosition() const;
    void ScrollTo(const QPoint& topLeft);
    CDiagramPainter& Painter() { return *m_pPainter; }

    // The node whose box holds the canvas point (pipes too), the deepest first; null on empty canvas.
    static CDeviceNode* HitTest(CDeviceNode* pRoot, const QPoint& canvasPoint);

signals:
    void scrolled();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void UpdateScrollBars();

    CVeliskDoc& m_doc;
    CAppContext& m_context;
    CDiagramPainter* m_pPainter;
    CScrollSizes m_sizes;
};
