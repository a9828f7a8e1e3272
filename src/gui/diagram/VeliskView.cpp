#include "diagram/VeliskView.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QHelpEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>
#include <cmath>

#include "DiagramExport.h"
#include "DiagramPainter.h"
#include "dialogs/DiagramDialogs.h"
#include "document/VeliskDoc.h"
#include "editing/DiagramEditor.h"
#include "model/DeviceNode.h"
#include "model/SubAirConditionSystem.h"
#include "model/TBoxBitMap.h"
#include "selection/EngineContext.h"

namespace {
constexpr int kPanPeriodMs = 16;
constexpr int kPanMargin = 120;
constexpr int kWheelStep = 10;
// The zoom commands step through these (10 % to 400 %).
// The usual ladder of drawing programs for the menu and keys: a step is a visible change.
constexpr double kZoomSteps[] = {0.1, 0.25, 0.33, 0.5, 0.67, 0.75, 0.9, 1.0, 1.25, 1.5, 2.0, 3.0, 4.0};
// The wheel's notches are finer: a turn of the wheel zooms smoothly about the pointer.
constexpr double kWheelSteps[] = {0.1, 0.25, 0.33, 0.5, 0.67, 0.75, 0.9, 1.0, 1.1, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0, 4.0};

// The next step of a ladder above (or below) a zoom; the zoom itself at the ladder's end.
template <size_t N>
double NextStep(const double (&steps)[N], double zoom, bool bIn) {
    if (bIn) {
        for (double step : steps)
            if (step > zoom + 1e-6) return step;
    } else {
        for (auto it = std::rbegin(steps); it != std::rend(steps); ++it)
            if (*it < zoom - 1e-6) return *it;
    }
    return zoom;
}
// Room left around what a fit shows, in viewport pixels.
constexpr int kFitMargin = 12;

// The indoor types in the order of the Add and Replace submenus, with the language text of each.
struct CMenuUnit {
    int m_nSubKind;
    int m_nText;
    const char* m_szFallback;
};
constexpr CMenuUnit kMenuUnits[] = {
    {2, 158, "Duct"},          {3, 159, "Low static pressure duct"},
    {4, 160, "Wall mounted"},  {1, 157, "Four-way cassette"},
    {0, 156, "One-way cassette"}, {6, 161, "Ceiling and floor"},
    {7, 163, "Fresh-air unit"}, {8, 297, "Console"},
    {9, 298, "Floor standing"}, {10, 299, "Air handling unit"},
    {11, 320, "Compact cassette"},
};

// Whether the node's open and properties dialog exists in the program. The outdoor unit, pipes,
// joints and indoor units have theirs; the hydro-box dialog comes later, and until then the
// commands that would open it stay disabled.
bool HasNodeDialog(const CDeviceNode* pNode) {
    if (!pNode) return false;
    switch (pNode->m_nKind) {
        case NODE_ODU:
        case NODE_PIPE:
        case NODE_IDU:
        case NODE_BRANCH2:
        case NODE_HEADER4:
        case NODE_HEADER10:
        case NODE_HYDROBOX: return true;
        default: return false;
    }
}


// Scroll position along one axis for the mouse at pos over a client of that length: the margins
// reach the two ends, the middle maps linearly.
int PanTarget(int pos, int client, int maximum) {
    const int margin = std::min(kPanMargin, client / 4);
    const int span = client - 2 * margin;
    if (maximum <= 0 || span <= 0) return 0;
    const double fraction = std::clamp(double(pos - margin) / span, 0.0, 1.0);
    return int(std::lround(fraction * maximum));
}
}  // namespace

CVeliskView::CVeliskView(CVeliskDoc& doc, CBitmapLibrary& bitmaps, QWidget* parent)
    : QAbstractScrollArea(parent), m_doc(doc), m_context(*doc.Engine()),
      m_pPainter(new CDiagramPainter(doc, bitmaps)), m_pDialogs(std::make_unique<CDiagramDialogs>(this)),
      m_pEditor(std::make_unique<CDiagramEditor>(*doc.Engine(), doc)) {
    setObjectName("diagram");
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    viewport()->setAcceptDrops(true);
    QPalette pal = viewport()->palette();
    pal.setColor(QPalette::Base, Qt::white);
    viewport()->setPalette(pal);

    m_pEditor->SetDialogs(m_pDialogs.get());
    m_pEditor->m_onChanged = [this] { OnEditorChanged(); };
    m_panTimer.setInterval(kPanPeriodMs);
    connect(&m_panTimer, &QTimer::timeout, this, &CVeliskView::PanStep);
    CreateActions();
}

CVeliskView::~CVeliskView() {
    m_pEditor->SetDialogs(nullptr);
    m_pEditor->m_onChanged = nullptr;
    delete m_pPainter;
}

CDeviceNode* CVeliskView::Root() const {
    CSubAirConditionSystem* sub = m_context.CurrentSubsystem();
    return sub ? sub->m_pRoot.get() : nullptr;
}

CDeviceNode* CVeliskView::Selected() const { return m_context.SelectedNode(); }

void CVeliskView::OnInitialUpdate() {
    StopPanning();
    m_pDragCandidate = nullptr;
    m_pDragSource = nullptr;
    m_pEditor->InitialUpdate();
    OnUpdate();
    emit selectionChanged();
}

void CVeliskView::OnUpdate() {
    UpdateScrollBars();
    UpdateActions();
    viewport()->update();
    if (Zoom() != m_dShownZoom) {
        m_dShownZoom = Zoom();
        emit zoomChanged(m_dShownZoom);
    }
}

void CVeliskView::UpdateScrollBars() {
    const QSize client = viewport()->size();
    const double zoom = Zoom();
    // The layout's sizes are canvas units, at least the client area as the canvas sees it zoomed
    // out, and the client area at 100 % zoomed in (so the magnified canvas scrolls about the pointer).
    const double seen = std::min(zoom, 1.0);
    m_sizes = ComputeScrollSizes(Root(), int(std::ceil(client.width() / seen)), int(std::ceil(client.height() / seen)));
    const int width = int(std::ceil(m_sizes.m_nWidth * zoom));
    const int height = int(std::ceil(m_sizes.m_nHeight * zoom));
    horizontalScrollBar()->setRange(0, std::max(0, width - client.width()));
    horizontalScrollBar()->setPageStep(client.width());
    horizontalScrollBar()->setSingleStep(std::max(1, client.width() / 10));
    verticalScrollBar()->setRange(0, std::max(0, height - client.height()));
    if (m_sizes.m_nPageY > 0) {
        verticalScrollBar()->setPageStep(std::max(1, int(m_sizes.m_nPageY * zoom)));
        verticalScrollBar()->setSingleStep(std::max(1, int(m_sizes.m_nLineY * zoom)));
    }
}

QPoint CVeliskView::ScrollPosition() const {
    return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

void CVeliskView::ScrollTo(const QPoint& topLeft) {
    horizontalScrollBar()->setValue(topLeft.x());
    verticalScrollBar()->setValue(topLeft.y());
}

// A viewport pixel stands for the canvas point under its centre; a canvas point lies in the pixel
// that covers it. At 100 % both are the scroll offset.
QPoint CVeliskView::ToCanvas(const QPoint& viewportPoint) const {
    const QPointF canvas = (QPointF(viewportPoint + ScrollPosition()) + QPointF(0.5, 0.5)) / Zoom();
    return {int(std::floor(canvas.x())), int(std::floor(canvas.y()))};
}

QPoint CVeliskView::FromCanvas(const QPoint& canvasPoint) const {
    const QPointF view = QPointF(canvasPoint) * Zoom();
    return QPoint(int(std::floor(view.x())), int(std::floor(view.y()))) - ScrollPosition();
}

double CVeliskView::Zoom() const {
    CSubAirConditionSystem* sub = m_context.CurrentSubsystem();
    const CSubsystemImageItem* tab = sub ? m_doc.FindSubsystemTab(sub->m_strName) : nullptr;
    return tab ? tab->m_dZoom : 1.0;
}

void CVeliskView::SetZoom(double dZoom, const QPoint* pAnchor) {
    CSubAirConditionSystem* sub = m_context.CurrentSubsystem();
    CSubsystemImageItem* tab = sub ? m_doc.FindSubsystemTab(sub->m_strName) : nullptr;
    if (!tab) return;
    dZoom = std::clamp(dZoom, kMinZoom, kMaxZoom);
    const QPoint anchor = pAnchor ? *pAnchor : viewport()->rect().center();
    const QPointF canvas = QPointF(anchor + ScrollPosition()) / tab->m_dZoom;
    tab->m_dZoom = dZoom;
    UpdateScrollBars();
    ScrollTo((canvas * dZoom).toPoint() - anchor);
    OnUpdate();
    emit scrolled();
}

void CVeliskView::ZoomIn(const QPoint* pAnchor) { SetZoom(NextStep(kZoomSteps, Zoom(), true), pAnchor); }

void CVeliskView::ZoomOut(const QPoint* pAnchor) { SetZoom(NextStep(kZoomSteps, Zoom(), false), pAnchor); }

void CVeliskView::ZoomActualSize() { SetZoom(1.0); }

QRect CVeliskView::DiagramExtent() const {
    CDeviceNode* root = Root();
    return root ? ::DiagramExtent(*root) : QRect();
}

void CVeliskView::ZoomToFit() {
    CDeviceNode* root = Root();
    if (root) FitCanvasRect(m_pPainter->DrawnExtent(*root));
}

void CVeliskView::ZoomToSelection() {
    CDeviceNode* selected = Selected();
    const CDeviceNode* owner = selected && selected->m_nKind == NODE_PIPE ? selected->m_pParent : selected;
    if (!owner || !Root() || !Root()->Contains(owner)) return;
    // A pipe draws nothing of its own: its strip is what is shown.
    QRect extent = m_pPainter->DrawnExtent(*selected);
    const CRect& rc = selected->m_rcNode;
    if (extent.isEmpty()) extent = QRect(rc.left, rc.top, rc.Width(), rc.Height()).adjusted(-40, -20, 40, 20);
    FitCanvasRect(extent);
}

void CVeliskView::FitCanvasRect(const QRect& rect) {
    const QSize client = viewport()->size() - QSize(2 * kFitMargin, 2 * kFitMargin);
    if (rect.isEmpty() || client.isEmpty()) return;
    SetZoom(std::min(double(client.width()) / rect.width(), double(client.height()) / rect.height()));
    ScrollTo((QPointF(rect.topLeft()) * Zoom()).toPoint() - QPoint(kFitMargin, kFitMargin));
    emit scrolled();
}

QRect CVeliskView::VisibleCanvasRect() const {
    const double zoom = Zoom();
    const QPointF topLeft = QPointF(ScrollPosition()) / zoom;
    const QSizeF size = QSizeF(viewport()->size()) / zoom;
    return QRectF(topLeft, size).toAlignedRect();
}

void CVeliskView::ScrollToCanvas(const QPoint& canvasTopLeft) { ScrollTo((QPointF(canvasTopLeft) * Zoom()).toPoint()); }

void CVeliskView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), Qt::white);
    CDeviceNode* root = Root();
    if (!root) return;
    // Drawn as vectors at the zoom: text and lines stay sharp at every scale. Only the nodes that
    // reach into the exposed part are drawn (a pixel more around it for the smoothing of texts).
    const double zoom = Zoom();
    const QRect exposed = QRectF(QRectF(event->rect()).translated(ScrollPosition()).topLeft() / zoom,
                                 QSizeF(event->rect().size()) / zoom)
                              .toAlignedRect()
                              .adjusted(-2, -2, 2, 2);
    painter.translate(-ScrollPosition());
    painter.scale(zoom, zoom);
    m_pPainter->Paint(painter, *root, Selected(), exposed);
}

void CVeliskView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

QString CVeliskView::TipAt(const QPoint& viewportPoint) const {
    // A label drawn cut short tells its whole text; a node its problems.
    const QPoint canvas = ToCanvas(viewportPoint);
    if (const CDeviceNode* root = Root()) {
        const QString whole = m_pPainter->CutTextAt(*root, canvas);
        if (!whole.isEmpty()) return whole;
    }
    const CDeviceNode* pNode = m_tipFor ? HitTest(canvas) : nullptr;
    return pNode ? m_tipFor(*pNode) : QString();
}

bool CVeliskView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString tip = TipAt(help->pos());
        if (tip.isEmpty()) QToolTip::hideText();
        else QToolTip::showText(help->globalPos(), tip, viewport());
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void CVeliskView::scrollContentsBy(int, int) {
    viewport()->update();
    emit scrolled();
}

// ---- selection ----

CDeviceNode* CVeliskView::HitTest(const QPoint& pt) const {
    return HitTestNode(Root(), pt.x(), pt.y(), m_doc.IsHeatRecovery());
}

void CVeliskView::SetSelection(CDeviceNode* pNode) {
    if (pNode == Selected()) return;
    m_context.SetSelectedNode(pNode);
    viewport()->update();
    UpdateActions();
    emit selectionChanged();
}

// ---- commands ----

void CVeliskView::CreateActions() {
    auto text = [this](int number, const char* fallback, const char* suffix = "") {
        const std::string& s = m_context.Text(number);
        return (s.empty() ? QString::fromUtf8(fallback) : QString::fromStdString(s)) + QString::fromUtf8(suffix);
    };
    auto add = [this](int id, const QString& label, const QList<QKeySequence>& keys = {}) {
        auto* action = new QAction(label, this);
        action->setObjectName(QString("cmd%1").arg(id));
        action->setData(id);
        action->setShortcuts(keys);
        connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
        addAction(action);
        m_actions[id] = action;
    };
    add(ID_EDIT_OPEN, text(31, "Open", "..."));
    add(ID_EDIT_ADDBRANCH, text(123, "Branch joint"));
    for (const CMenuUnit& unit : kMenuUnits) {
        const CIduSubKind* kind = FindIduSubKind(unit.m_nSubKind);
        add(kind->m_nAddCommand, text(unit.m_nText, unit.m_szFallback));
        add(kind->m_nReplaceCommand, text(unit.m_nText, unit.m_szFallback));
    }
    add(ID_EDIT_INSERT, text(48, "Insert", "..."));
    add(ID_EDIT_DELETE_UNIT, text(56, "Delete", "..."), {QKeySequence(Qt::Key_Delete)});
    add(ID_EDIT_COPY_UNIT, text(218, "Copy"), {QKeySequence(Qt::CTRL | Qt::Key_C)});
    add(ID_EDIT_CUT_UNIT, text(219, "Cut"), {QKeySequence(Qt::CTRL | Qt::Key_X)});
    add(ID_EDIT_PASTE_UNIT, text(222, "Paste"), {QKeySequence(Qt::CTRL | Qt::Key_V)});
    add(ID_EDIT_UNDO_CMD, text(49, "Undo"), {QKeySequence(Qt::CTRL | Qt::Key_Z)});
    add(ID_EDIT_REDO_CMD, text(50, "Redo"),
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    add(ID_EDIT_PROPERTIES, text(51, "Properties", "..."));
    // These keys mean something else in other panes (a list, a text field): they act on the
    // diagram only while it has the keyboard. The menus still run them from anywhere.
    for (int id : {ID_EDIT_DELETE_UNIT, ID_EDIT_COPY_UNIT, ID_EDIT_CUT_UNIT, ID_EDIT_PASTE_UNIT})
        m_actions[id]->setShortcutContext(Qt::WidgetWithChildrenShortcut);
}

QAction* CVeliskView::Action(int nCommandId) const {
    auto it = m_actions.find(nCommandId);
    return it == m_actions.end() ? nullptr : it->second;
}

bool CVeliskView::IsCommandEnabled(int nCommandId) const {
    if (nCommandId == ID_EDIT_OPEN || nCommandId == ID_EDIT_PROPERTIES)
        return HasNodeDialog(Selected()) && m_pEditor->IsEnabled(nCommandId);
    return m_pEditor->IsEnabled(nCommandId);
}

void CVeliskView::UpdateActions() {
    for (auto& [id, action] : m_actions) action->setEnabled(IsCommandEnabled(id));
}

void CVeliskView::RunCommand(int nCommandId) {
    // A key or a stale menu may ask for a command the current state does not allow.
    if (!IsCommandEnabled(nCommandId)) return;
    const bool bQuiet = nCommandId == ID_EDIT_COPY_UNIT;  // copying changes no project data
    m_bQuietChange = bQuiet;
    m_pEditor->Run(nCommandId);
    m_bQuietChange = false;
    UpdateActions();
}

void CVeliskView::OnEditorChanged() {
    OnUpdate();
    emit selectionChanged();
    if (!m_bQuietChange) emit documentChanged();
}

std::unique_ptr<QMenu> CVeliskView::CreateContextMenu() {
    UpdateActions();
    auto text = [this](int number, const char* fallback) {
        const std::string& s = m_context.Text(number);
        return s.empty() ? QString::fromUtf8(fallback) : QString::fromStdString(s);
    };
    auto menu = std::make_unique<QMenu>(this);
    menu->setObjectName("contextMenu");
    menu->addAction(Action(ID_EDIT_OPEN));
    menu->addSeparator();
    QMenu* add = menu->addMenu(text(93, "Add"));
    add->setObjectName("addMenu");
    add->addAction(Action(ID_EDIT_ADDBRANCH));
    for (const CMenuUnit& unit : kMenuUnits) add->addAction(Action(FindIduSubKind(unit.m_nSubKind)->m_nAddCommand));
    menu->addAction(Action(ID_EDIT_INSERT));
    QMenu* replace = menu->addMenu(text(223, "Replace"));
    replace->setObjectName("replaceMenu");
    for (const CMenuUnit& unit : kMenuUnits)
        replace->addAction(Action(FindIduSubKind(unit.m_nSubKind)->m_nReplaceCommand));
    menu->addAction(Action(ID_EDIT_DELETE_UNIT));
    menu->addSeparator();
    for (int id : {ID_EDIT_COPY_UNIT, ID_EDIT_CUT_UNIT, ID_EDIT_PASTE_UNIT}) menu->addAction(Action(id));
    menu->addSeparator();
    for (int id : {ID_EDIT_UNDO_CMD, ID_EDIT_REDO_CMD}) menu->addAction(Action(id));
    menu->addSeparator();
    menu->addAction(Action(ID_EDIT_PROPERTIES));
    return menu;
}

void CVeliskView::ShowContextMenu(const QPoint& globalPos) {
    if (!HasContextMenu(Selected())) return;
    std::unique_ptr<QMenu> menu = CreateContextMenu();
    if (m_execContextMenu) {
        m_execContextMenu(*menu, globalPos);
        return;
    }
    // Centred on the point, as the menu has always opened.
    menu->exec(globalPos - QPoint(menu->sizeHint().width() / 2, 0));
}

// ---- mouse ----

void CVeliskView::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    CDeviceNode* hit = HitTest(ToCanvas(pos));
    if (event->button() == Qt::LeftButton) {
        SetSelection(hit);
        if (!hit) {
            m_bPanning = true;
            m_ptPan = pos;
        } else if (CanStartDrag(hit)) {
            m_pDragCandidate = hit;
            m_ptDragStart = pos;
        }
    } else if (event->button() == Qt::RightButton) {
        SetSelection(hit);
        viewport()->repaint();
        ShowContextMenu(event->globalPosition().toPoint());
    }
}

void CVeliskView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (m_bPanning) {
        viewport()->setCursor(Qt::ClosedHandCursor);
        m_ptPan = pos;
        m_panTimer.start();
        return;
    }
    if (m_pDragCandidate && (event->buttons() & Qt::LeftButton) &&
        (pos - m_ptDragStart).manhattanLength() >= QApplication::startDragDistance()) {
        CDeviceNode* node = m_pDragCandidate;
        m_pDragCandidate = nullptr;
        StartDrag(*node);
    }
}

void CVeliskView::mouseReleaseEvent(QMouseEvent*) {
    StopPanning();
    m_pDragCandidate = nullptr;
}

void CVeliskView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    StopPanning();
    m_pDragCandidate = nullptr;
    CDeviceNode* hit = HitTest(ToCanvas(event->position().toPoint()));
    SetSelection(hit);
    // Double click opens the node's dialog, also a pipe's, which the Open command does not offer.
    if (HasNodeDialog(hit)) m_pEditor->Open();
}

void CVeliskView::StopPanning() {
    m_bPanning = false;
    m_panTimer.stop();
    viewport()->unsetCursor();
}

void CVeliskView::PanStep() {
    const QRect client = viewport()->rect();
    if (!client.contains(m_ptPan)) {
        StopPanning();
        return;
    }
    ScrollTo({PanTarget(m_ptPan.x(), client.width(), horizontalScrollBar()->maximum()),
              PanTarget(m_ptPan.y(), client.height(), verticalScrollBar()->maximum())});
}

void CVeliskView::wheelEvent(QWheelEvent* event) {
    if (event->modifiers() & Qt::ControlModifier) {
        // Ctrl with the wheel zooms about the pointer, a step a notch.
        m_nZoomWheelDelta += event->angleDelta().y();
        const int notches = m_nZoomWheelDelta / 120;
        m_nZoomWheelDelta %= 120;
        const QPoint anchor = event->position().toPoint();
        for (int i = 0; i < std::abs(notches); ++i) SetZoom(NextStep(kWheelSteps, Zoom(), notches > 0), &anchor);
        event->accept();
        return;
    }
    // A few pixels of our own per notch, then the scroll area's usual wheel scrolling.
    m_nWheelDelta += event->angleDelta().y();
    const int notches = m_nWheelDelta / 120;
    m_nWheelDelta %= 120;
    if (notches != 0) {
        QScrollBar* bar = verticalScrollBar();
        bar->setValue(std::max(0, bar->value() - notches * kWheelStep));
        viewport()->update();
    }
    QAbstractScrollArea::wheelEvent(event);
}

void CVeliskView::contextMenuEvent(QContextMenuEvent* event) {
    // The right button opened the menu when it went down; the menu key opens it for the selection.
    event->accept();
    if (event->reason() != QContextMenuEvent::Keyboard || !Selected()) return;
    const CRect& rc = Selected()->m_rcNode;
    const QPoint centre = FromCanvas(QPoint((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2));
    ShowContextMenu(viewport()->mapToGlobal(centre));
}

// ---- drag and drop ----

void CVeliskView::StartDrag(CDeviceNode& node) {
    m_pDragSource = &node;
    auto* mime = new QMimeData;
    mime->setData(szNodeMimeType, QByteArray::number(node.m_nNodeId));
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    const CRect& rc = node.m_rcNode;
    drag->setPixmap(viewport()->grab(QRect(FromCanvas(QPoint(rc.left, rc.top)), FromCanvas(QPoint(rc.right, rc.bottom)))));
    // Only copying is offered; a drop back onto the view is ignored.
    drag->exec(Qt::CopyAction);
    m_pDragSource = nullptr;
}

const CTBoxBitMap* CVeliskView::DraggedTool(const QMimeData* pMime) const {
    if (!pMime || !pMime->hasFormat(szToolMimeType)) return nullptr;
    bool ok = false;
    const int bitmap = pMime->data(szToolMimeType).toInt(&ok);
    if (!ok) return nullptr;
    for (const CTBoxBitMap& tool : m_doc.m_toolList)
        if (tool.m_nBitmapId == bitmap) return &tool;
    return nullptr;
}

EDropEffect CVeliskView::DragOver(QDropEvent& event) {
    SetSelection(HitTest(ToCanvas(event.position().toPoint())));
    const CTBoxBitMap* tool = m_pDragSource ? nullptr : DraggedTool(event.mimeData());
    EDropEffect effect = DROPEFFECT_NONE;
    if (m_pDragSource || tool) {
        const Qt::KeyboardModifiers keys = event.modifiers();
        effect = DragOverEffect(Selected(), tool, m_pDragSource, keys & Qt::ControlModifier, keys & Qt::AltModifier,
                                [this](const std::string& type) { return m_pEditor->IsTypeAvailable(type); });
    }
    if (effect == DROPEFFECT_NONE) {
        event.ignore();
    } else {
        event.setDropAction(effect == DROPEFFECT_COPY ? Qt::CopyAction : Qt::MoveAction);
        event.accept();
    }
    return effect;
}

void CVeliskView::dragEnterEvent(QDragEnterEvent* event) {
    m_dropEffect = DragOver(*event);
    // Taken in even where it cannot drop yet: the moves that follow (onto an outlet) are only
    // delivered to a view that accepted the drag when it came in.
    if (m_pDragSource || DraggedTool(event->mimeData())) event->accept();
}

void CVeliskView::dragMoveEvent(QDragMoveEvent* event) { m_dropEffect = DragOver(*event); }

void CVeliskView::dragLeaveEvent(QDragLeaveEvent*) { m_dropEffect = DROPEFFECT_NONE; }

void CVeliskView::dropEvent(QDropEvent* event) {
    const EDropEffect effect = DragOver(*event);
    m_dropEffect = DROPEFFECT_NONE;
    const CTBoxBitMap* tool = DraggedTool(event->mimeData());
    if (effect == DROPEFFECT_NONE || m_pDragSource || !tool) {
        event->ignore();
        return;
    }
    if (m_pEditor->Drop(*tool)) event->accept();
    setFocus(Qt::OtherFocusReason);
}
