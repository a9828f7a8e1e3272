#pragma once
// The overview pane: the current subsystem's diagram scaled down, with the view's visible part
// marked by an outlined rectangle; dragging that rectangle pans the diagram view.
#include <QWidget>

class CVeliskView;

class CViewInfoBar : public QWidget {
    Q_OBJECT
public:
    explicit CViewInfoBar(CVeliskView& view, QWidget* parent = nullptr);

    // Diagram units per pane pixel: 1.0, or larger so that the whole diagram fits the pane.
    double Scale() const { return m_dScale; }
    // The view's visible part in pane coordinates.
    QRect VisibleRect() const;
    // The scaled diagram's extent in pane coordinates (empty without a tree).
    QRect DiagramRect() const;
    // What the pane marks: the visible part, clipped to the diagram.
    QRect HighlightRect() const;
    bool IsDragging() const { return m_bDragging; }
    QSize sizeHint() const override { return {200, 200}; }

    static double FitScale(const QSize& diagram, const QSize& pane);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void UpdateScale();
    void DragTo(const QPoint& pos);

    CVeliskView& m_view;
    double m_dScale = 1.0;
    bool m_bDragging = false;
    QPoint m_lastPos;
};
