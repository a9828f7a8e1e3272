#pragma once
// The diagram view: a scrolling canvas that draws the current subsystem with the diagram painter
// and turns mouse and keys into editing commands. The editing itself (commands, undo, copy
// buffer, enabling) is the core editor's; the view selects, pans, offers the context menu and
// takes units dropped from the palette.
#include <QAbstractScrollArea>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>

#include "diagram/DiagramLayout.h"
#include "editing/DiagramInteraction.h"

class CEngineContext;
class CBitmapLibrary;
class CDeviceNode;
class CDiagramDialogs;
class CDiagramEditor;
class CDiagramPainter;
class CTBoxBitMap;
class CVeliskDoc;
class QAction;
class QMenu;
class QMimeData;

class CVeliskView : public QAbstractScrollArea {
    Q_OBJECT
public:
    // Drags from the unit palette carry the tool's bitmap number under this type.
    static constexpr const char* szToolMimeType = "application/x-velisk-tool";
    // Drags out of the view carry the node's id.
    static constexpr const char* szNodeMimeType = "application/x-velisk-node";

    CVeliskView(CVeliskDoc& doc, CBitmapLibrary& bitmaps, QWidget* parent = nullptr);
    ~CVeliskView() override;

    // The tree drawn now (the current subsystem's root), or null.
    CDeviceNode* Root() const;
    // Recomputes the scroll sizes, the commands' enabling and repaints (after every change of the document).
    void OnUpdate();
    // Initial update (new or opened document): an empty copy buffer, the current root selected.
    void OnInitialUpdate();
    // The scroll sizes in canvas units (the diagram's own coordinates, unzoomed).
    const CScrollSizes& ScrollSizes() const { return m_sizes; }
    // Scroll bar positions: view pixels, the canvas times the zoom.
    QPoint ScrollPosition() const;
    void ScrollTo(const QPoint& topLeft);

    // Zoom of the current subsystem (each keeps its own while the program runs; 1 = 100 %).
    static constexpr double kMinZoom = 0.1;
    static constexpr double kMaxZoom = 4.0;
    double Zoom() const;
    // Sets the zoom (held within 10 % to 400 %), keeping the canvas point under the viewport point
    // anchor in place (default: the viewport's centre).
    void SetZoom(double dZoom, const QPoint* pAnchor = nullptr);
    void ZoomIn(const QPoint* pAnchor = nullptr);
    void ZoomOut(const QPoint* pAnchor = nullptr);
    void ZoomActualSize();
    // All that is drawn of the diagram fills the viewport, with a small margin, from its top-left corner.
    void ZoomToFit();
    // The same for the selected node and everything below it.
    void ZoomToSelection();
    // The zoom at which a canvas rectangle fills the viewport (within the zoom's limits), scrolled to it.
    void FitCanvasRect(const QRect& rect);
    // What the diagram covers: every box with the texts around it, from the canvas origin.
    QRect DiagramExtent() const;
    // The canvas part the viewport shows, and scrolling that puts a canvas point at the top left.
    QRect VisibleCanvasRect() const;
    void ScrollToCanvas(const QPoint& canvasTopLeft);
    QPoint ToCanvas(const QPoint& viewportPoint) const;
    QPoint FromCanvas(const QPoint& canvasPoint) const;
    CDiagramPainter& Painter() { return *m_pPainter; }
    CDiagramEditor& Editor() { return *m_pEditor; }
    // The dialogs the commands open (tests answer them through its hooks).
    CDiagramDialogs& Dialogs() { return *m_pDialogs; }

    // The node under a canvas point, with every hit zone of the diagram; null on empty canvas.
    CDeviceNode* HitTest(const QPoint& canvasPoint) const;
    CDeviceNode* Selected() const;
    // Makes the node the selected one (null: none) and repaints when that changes.
    void SetSelection(CDeviceNode* pNode);

    // The editing commands by number; the context menu, the main menu, the toolbar and the keys
    // share these actions.
    QAction* Action(int nCommandId) const;
    const std::map<int, QAction*>& Actions() const { return m_actions; }
    // Whether a command can run now (the editor's rule, narrowed to the dialogs that exist).
    bool IsCommandEnabled(int nCommandId) const;
    void UpdateActions();
    // The context menu for the selected node (its entries are the shared actions).
    std::unique_ptr<QMenu> CreateContextMenu();
    // Runs the context menu at a screen point (tests look at it here instead); default: exec.
    std::function<void(QMenu&, const QPoint&)> m_execContextMenu;

    // The text a hovered node shows as its tip ("" for none): its problems.
    std::function<QString(const CDeviceNode&)> m_tipFor;
    // The tip for a viewport point ("" where there is none).
    QString TipAt(const QPoint& viewportPoint) const;

    bool IsPanning() const { return m_bPanning; }
    // The answer to the last drag over the view.
    EDropEffect DropEffect() const { return m_dropEffect; }

signals:
    void scrolled();
    // The zoom of the view changed (a zoom command, the wheel, or another subsystem shown).
    void zoomChanged(double dZoom);
    void selectionChanged();
    // The tree changed through a command: the document has unsaved changes.
    void documentChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* event) override;

private:
    void UpdateScrollBars();
    void CreateActions();
    void RunCommand(int nCommandId);
    void OnEditorChanged();
    void ShowContextMenu(const QPoint& globalPos);
    void StopPanning();
    void PanStep();
    void StartDrag(CDeviceNode& node);
    // The palette tool a drag carries (one of the document's tools), or null.
    const CTBoxBitMap* DraggedTool(const QMimeData* pMime) const;
    EDropEffect DragOver(QDropEvent& event);

    CVeliskDoc& m_doc;
    CEngineContext& m_context;
    CDiagramPainter* m_pPainter;
    std::unique_ptr<CDiagramDialogs> m_pDialogs;
    std::unique_ptr<CDiagramEditor> m_pEditor;
    CScrollSizes m_sizes;
    std::map<int, QAction*> m_actions;
    bool m_bQuietChange = false;  // a change that leaves the document as it is (copy)

    // Panning: on while the left button holds on empty canvas; the timer follows the mouse.
    bool m_bPanning = false;
    QPoint m_ptPan;
    QTimer m_panTimer;
    int m_nWheelDelta = 0;  // wheel turn not yet worth a notch
    int m_nZoomWheelDelta = 0;  // the same with Ctrl held, for the zoom
    double m_dShownZoom = 1.0;  // the zoom last announced

    CDeviceNode* m_pDragCandidate = nullptr;  // pressed on, dragged once the mouse moves far enough
    QPoint m_ptDragStart;
    CDeviceNode* m_pDragSource = nullptr;  // being dragged out of the view
    EDropEffect m_dropEffect = DROPEFFECT_NONE;
};
